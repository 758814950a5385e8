// A walk through the account entry dialog prints no GTK criticals or
// warnings: the pointer over every control (a single-line field with the
// URL style printed one on every hover), typing, closing.
#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "dialoog_hulp.h"
#include "toepassing/vensters/gebeurtenisIngaveDialog.h"

using namespace dialoogtest;

namespace {
// GTK's complaints go to standard error (GTK logs them structured, past
// any handler): standard error goes to a file while a test runs.
class GtkMeldingen {
public:
    GtkMeldingen() : bestand(map.file("stderr")) {
        std::fflush(stderr);
        bewaard = dup(2);
        const int fd = open(bestand.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 2);
        close(fd);
    }
    ~GtkMeldingen() { herstel(); }
    // The GTK criticals and warnings printed so far.
    std::string teksten() {
        herstel();
        std::ifstream in(bestand);
        std::string regel, gevonden;
        while (std::getline(in, regel))
            if (regel.find("Gtk-CRITICAL") != std::string::npos || regel.find("Gtk-WARNING") != std::string::npos)
                gevonden += regel + "\n";
        return gevonden;
    }

private:
    void herstel() {
        if (bewaard < 0) return;
        std::fflush(stderr);
        dup2(bewaard, 2);
        close(bewaard);
        bewaard = -1;
    }
    sorvektest::TempDir map{"sorvek-gtk"};
    std::string bestand;
    int bewaard = -1;
};
}  // namespace

TEST(IngaveWandeling, LeavesNoGtkCriticalsOrWarnings) {
    GtkMeldingen gtk;
    ProefConfiguratie configuratie;
    GebeurtenisIngaveDialog dialoog(
        nullptr, [](const wxString&, const wxString&, const wxString&) { return false; }, configuratie.get());
    dialoog.Show();
    auto wacht = [] {
        for (int i = 0; i < 5; ++i) {
            wxTheApp->Yield(true);
            wxMilliSleep(10);
        }
    };
    wacht();
    typ(dialoog, GebeurtenisIngaveDialog::ID_LABEL, "web");
    typ(dialoog, GebeurtenisIngaveDialog::ID_URL, "https://example.org");
    // The pointer over every control, the URL field among them, and over
    // OK and Cancel below the form.
    wxUIActionSimulator muis;
    auto* paneel = dialoog.GetChildren().GetFirst()->GetData();
    std::vector<wxWindow*> kinderen(paneel->GetChildren().begin(), paneel->GetChildren().end());
    for (wxWindow* kind : dialoog.GetChildren())
        if (kind != paneel) kinderen.push_back(kind);
    for (wxWindow* kind : kinderen) {
        if (!kind->IsShownOnScreen()) continue;
        muis.MouseMove(kind->GetScreenRect().GetPosition() + wxPoint(3, 3));
        wacht();
        muis.MouseMove(kind->GetScreenRect().GetPosition() + wxPoint(6, 4));
        wacht();
    }
    dialoog.Hide();
    wacht();
    EXPECT_EQ(gtk.teksten(), "");
}
