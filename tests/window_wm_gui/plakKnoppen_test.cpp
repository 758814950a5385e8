// The account entry dialog with text on the clipboard (the generator's Copy),
// typed at as a user does under the window manager, as New Login opens it
// and as the CSV import opens it for an account: Tab never stops on a paste
// button, so a note typed after the URL stays in the remarks (its space and
// Return pressed no button) and the URL never gets the password.
#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/filepicker.h>
#include <wx/grid.h>
#include <wx/modalhook.h>
#include <wx/tglbtn.h>

#include <fstream>
#include <functional>
#include <memory>
#include <utility>

#include "dialoog_hulp.h"
#include "echte_toetsen.h"
#include "op_scherm.h"
#include "toepassing/vensters/gebeurtenisIngaveDialog.h"
#include "toepassing/vensters/importeerCSVBestand.h"
#include "toepassing/vensters/sorvekVensterIds.h"

using namespace opscherm;
using echtetoetsen::wachtOp;
using D = GebeurtenisIngaveDialog;

namespace {

// Runs `actie` in the modal loop of the first account entry dialog that
// opens, then cancels it.
class IngaveBestuurder : public wxModalDialogHook {
public:
    explicit IngaveBestuurder(std::function<void(D&, const bool&)> a) : actie(std::move(a)) {
        Register();
    }
    ~IngaveBestuurder() override { Unregister(); }
    int Enter(wxDialog* dialoog) override {
        auto* ingave = dynamic_cast<D*>(dialoog);
        if (!ingave || geopend) return wxID_NONE;
        geopend = true;
        // The dialog measures itself again in a call it queues as it shows.
        const std::shared_ptr<bool> gemeten = dialoogtest::naHetTonen(*ingave);
        ingave->CallAfter([this, ingave, gemeten] {
            actie(*ingave, *gemeten);
            if (ingave->IsModal()) ingave->EndModal(wxID_CANCEL);
        });
        return wxID_NONE;
    }
    bool geopend = false;

private:
    std::function<void(D&, const bool&)> actie;
};

// A real click in the middle of a control of the active window (no --sync:
// see OpSchermTest::klikOp).
void klikIn(wxWindow* w) {
    EXPECT_TRUE(wijsAan(w)) << "the pointer never came onto the control";
    xdotool("click 1");
}

bool isPlakKnop(const wxWindow* w) {
    return w && (w->GetId() == wxID_PASTE || w->GetId() == D::ID_PLAKHULPWACHTWOORD ||
                 w->GetId() == D::ID_PLAKURL);
}

// The user's steps in the open dialog: a generated password copied, Tab all
// round the form, then the URL, Tab and a note of two lines. The texts are
// typed by another process, as a user's keys come; every check waits on
// what the keys bring about.
void typMetKlembord(D& d, const bool& gemeten) {
    ASSERT_TRUE(wachtOp([&] { return d.IsActive(); })) << "the dialog never got the keyboard";
    // Once on the screen it measures itself again (each click then waits
    // until it has drawn itself at its new size).
    ASSERT_TRUE(wachtOp([&] { return gemeten; })) << "the dialog never measured itself again";

    klikIn(dialoogtest::zoek<wxWindow>(d, D::ID_GENEREERKNOP));
    ASSERT_TRUE(
        wachtOp([&] { return !dialoogtest::tekst(d, D::ID_GEGENEREERDWACHTWOORD).empty(); }));
    const std::string wachtwoord = dialoogtest::tekst(d, D::ID_GEGENEREERDWACHTWOORD);
    klikIn(dialoogtest::zoek<wxWindow>(d, wxID_COPY));
    // Until the dialog has learnt that the clipboard holds text.
    wxWindow* plakUrl = dialoogtest::zoek<wxWindow>(d, D::ID_PLAKURL);
    ASSERT_TRUE(wachtOp([&] { return plakUrl->IsEnabled(); }))
        << "the paste buttons never saw the copied password";
    ASSERT_TRUE(dialoogtest::aan(d, wxID_PASTE));
    ASSERT_TRUE(dialoogtest::aan(d, D::ID_PLAKHULPWACHTWOORD));

    // Round the whole form from the Label field.
    wxWindow* label = dialoogtest::zoek<wxWindow>(d, D::ID_LABEL);
    echtetoetsen::geefFocus(label);
    for (int stap = 0; stap < 60; ++stap) {
        wxWindow* vorige = wxWindow::FindFocus();
        echtetoetsen::toets(WXK_TAB);
        ASSERT_TRUE(wachtOp([&] { return wxWindow::FindFocus() != vorige; }))
            << "Tab left the focus on " << vorige->GetId();
        wxWindow* focus = wxWindow::FindFocus();
        if (focus == label) break;
        EXPECT_FALSE(isPlakKnop(focus)) << "Tab stopped on the paste button " << focus->GetId();
    }
    EXPECT_EQ(wxWindow::FindFocus(), label) << "Tab did not come round";

    // The URL typed, Tab, a note with a space and a line break.
    wxWindow* urlVeld = dialoogtest::zoek<wxWindow>(d, D::ID_URL);
    wxWindow* kommentaar = dialoogtest::zoek<wxWindow>(d, D::ID_KOMMENTAAR);
    klikIn(urlVeld);
    ASSERT_TRUE(wachtOp([&] { return wxWindow::FindFocus() == urlVeld; }));
    const std::string url = dialoogtest::tekst(d, D::ID_URL) + "example.org";
    echtetoetsen::toets(WXK_END);
    echtetoetsen::typVanBuiten("example.org");
    EXPECT_TRUE(wachtOp([&] { return dialoogtest::tekst(d, D::ID_URL) == url; }))
        << dialoogtest::tekst(d, D::ID_URL);
    echtetoetsen::toets(WXK_TAB);
    ASSERT_TRUE(wachtOp([&] { return wxWindow::FindFocus() == kommentaar; }))
        << "Tab from the URL went to " << wxWindow::FindFocus()->GetId();
    echtetoetsen::typVanBuiten("my note");
    ASSERT_TRUE(wachtOp([&] { return dialoogtest::tekst(d, D::ID_KOMMENTAAR) == "my note"; }))
        << dialoogtest::tekst(d, D::ID_KOMMENTAAR);
    echtetoetsen::toets(WXK_RETURN);
    echtetoetsen::typVanBuiten("more");
    EXPECT_TRUE(wachtOp([&] { return dialoogtest::tekst(d, D::ID_KOMMENTAAR) == "my note\nmore"; }))
        << dialoogtest::tekst(d, D::ID_KOMMENTAAR);
    EXPECT_EQ(dialoogtest::tekst(d, D::ID_URL), url)
        << (dialoogtest::tekst(d, D::ID_URL) == wachtwoord ? "the password was pasted into the URL"
                                                           : "");
    EXPECT_TRUE(d.IsModal()) << "a key pressed a button of the dialog";
}

}  // namespace

class PlakKnoppen : public OpSchermTest {
protected:
    // The window on a database file, shown and unlocked.
    void toonOntgrendeld() {
        bouwApp();
        openBestand("kluis.dbso");
        toonVenster();
        wachtwoorden.geef(venstertest::meesterWachtwoord);
        klikOp(venster->toegangKnop, [this] { return venster->isOntgrendeld(); });
        ASSERT_TRUE(venster->isOntgrendeld()) << log.alles();
    }
};

TEST_F(PlakKnoppen, TabPassesThemByInNewLogin) {
    toonOntgrendeld();
    IngaveBestuurder bestuurder(typMetKlembord);
    {
        dialoogtest::Waakhond waakhond(std::chrono::seconds(120));
        echtetoetsen::geefFocus(venster->accountsLijst);
        echtetoetsen::toets('n', wxMOD_CONTROL);
        ASSERT_TRUE(wachtOp([&] { return bestuurder.geopend; }));
    }
}

TEST_F(PlakKnoppen, TabPassesThemByInTheCsvImportsEntryDialog) {
    toonOntgrendeld();
    const std::string csv = pad("accounts.csv");
    std::ofstream(csv, std::ios::binary) << "my bank;me;geheim7\n";
    IngaveBestuurder bestuurder(typMetKlembord);
    vragen.antwoord(wxID_CANCEL);  // the unchanged row is no account: abandon the import
    venster->importDialoogVervanger = [&](ImporteerCSVBestand& import) {
        return dialoogtest::toonModaal(import, [&] {
            import.geefBestandKiezer()->SetPath(wxString::FromUTF8(csv));
            wxCommandEvent lees(wxEVT_BUTTON, wxID_OPEN);
            import.OnParseClick(lees);
            ASSERT_GT(import.geefGrid()->GetNumberRows(), 0) << log.alles();
            import.geefGrid()->SelectRow(0);
            import.geefBewerkElkAccount()->SetValue(true);
            import.importGridInVerzameling();
        });
    };
    {
        dialoogtest::Waakhond waakhond(std::chrono::seconds(120));
        wxCommandEvent opdracht(wxEVT_MENU, sorvekvenster::ID_IMPORTEERCSVBESTAND);
        venster->ProcessWindowEvent(opdracht);
    }
    venster->importDialoogVervanger = nullptr;
    EXPECT_TRUE(bestuurder.geopend) << "the import opened no entry dialog";
}
