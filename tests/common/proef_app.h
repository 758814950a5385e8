// A DesktopApp for one test. The test programs already run their own
// toolkit application object; building another one makes it the toolkit's
// current application, so this holder gives the previous one back when the
// test's object is gone.
#pragma once

#include "desktop/h/desktopApp.h"

#include <memory>

class ProefApp : public DesktopApp {
public:
    ProefApp() : DesktopApp("Sorvek", "dbso") {}
};

class ProefAppHouder {
public:
    ProefAppHouder() : vorige(wxApp::GetInstance()), app(std::make_unique<ProefApp>()) {}
    ~ProefAppHouder() { sluit(); }
    ProefAppHouder(const ProefAppHouder&) = delete;
    ProefAppHouder& operator=(const ProefAppHouder&) = delete;

    ProefApp& operator*() { return *app; }
    ProefApp* operator->() { return app.get(); }
    // Ends the test's application object (writing its settings).
    void sluit() {
        if (!app) return;
        app.reset();
        wxApp::SetInstance(vorige);
    }

private:
    wxAppConsole* vorige;
    std::unique_ptr<ProefApp> app;
};
