// An application object for one test. The test programs already run their
// own toolkit application object; building another one makes it the
// toolkit's current application, so the holder gives the previous one back
// when the test's object is gone.
#pragma once

#include <wx/app.h>

#include <memory>

namespace sorvektest {

// When the holder builds its object: at once, or at the first maak().
enum class Start { nu, later };

template <class App>
class AppHouder {
public:
    explicit AppHouder(Start start = Start::nu) {
        if (start == Start::nu) maak();
    }
    ~AppHouder() { sluit(); }
    AppHouder(const AppHouder&) = delete;
    AppHouder& operator=(const AppHouder&) = delete;

    // Ends the object held, if any, and builds a new one.
    App& maak() {
        sluit();
        vorige = wxApp::GetInstance();
        app = std::make_unique<App>();
        return *app;
    }
    // Ends the test's application object (writing its settings).
    void sluit() {
        if (!app) return;
        app.reset();
        wxApp::SetInstance(vorige);
    }

    explicit operator bool() const { return app != nullptr; }
    App& operator*() { return *app; }
    App* operator->() { return app.get(); }

private:
    wxAppConsole* vorige = nullptr;
    std::unique_ptr<App> app;
};

}  // namespace sorvektest
