// The reference of the start benchmark: the least a toolkit program does to
// put a window on the screen (an application object and one shown frame).
#include <wx/app.h>
#include <wx/frame.h>

class KaalFrameApp : public wxApp {
public:
    bool OnInit() override {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "Bare frame", wxDefaultPosition, wxSize(800, 600));
        frame->Show();
        return true;
    }
};

wxIMPLEMENT_APP(KaalFrameApp);
