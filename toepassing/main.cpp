// Program entry: hands over to the toolkit, which creates the application
// object.
#include <wx/app.h>
#include <wx/frame.h>

class SorvekStart : public wxApp {
public:
    bool OnInit() override {
        auto* venster = new wxFrame(nullptr, wxID_ANY, "Sorvek");
        venster->Show();
        return true;
    }
};

wxIMPLEMENT_APP(SorvekStart);
