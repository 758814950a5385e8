// Test surroundings for the main window: a Sorvek application object built
// without OnInit on a fresh private configuration, the real main window on
// it, scripted answers for every message box, file dialog and password
// entry, and the log captured.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "geschreven_vragen.h"
#include "geschreven_wachtwoorden.h"
#include "log_capture.h"
#include "sorvek_omgeving.h"
#include "test_env.h"
#include "toepassing/sorvek.h"
#include "toepassing/vensters/sorvekListCtrl.h"
#include "toepassing/vensters/sorvekVenster.h"

namespace venstertest {

// The tests' master password, its hash and the configuration helpers are
// shared with the store tests.
using sorvektest::leesConfiguratie;
using sorvektest::meesterHash;
using sorvektest::meesterWachtwoord;
using sorvektest::schrijfConfiguratie;

// The window with its state open to the tests.
class ProefVenster : public SorvekVenster {
public:
    ProefVenster() : SorvekVenster(nullptr) {}
    using SorvekVenster::accountsLijst;
    using SorvekVenster::aftelTeller;
    using SorvekVenster::bestandMenu;
    using SorvekVenster::bestandsGeschiedenis;
    using SorvekVenster::geselecteerdeRij;
    using SorvekVenster::huidigeVerzameling;
    using SorvekVenster::menuBalk;
    using SorvekVenster::popupMenu;
    using SorvekVenster::slechtsLezenKnop;
    using SorvekVenster::sorteerKolom;
    using SorvekVenster::sorteerRichting;
    using SorvekVenster::statusBalk;
    using SorvekVenster::tijdslimietMeter;
    using SorvekVenster::timer;
    using SorvekVenster::toegangKnop;
    using SorvekVenster::toegangPaneel;
    using SorvekVenster::toonWachtwoorden;
    using SorvekVenster::veiligeModeVlag;
    using SorvekVenster::versnipperaar;
    using SorvekVenster::verzamelingenLijst;
    using SorvekVenster::zoekTekst;
    using SorvekVenster::zoekVeld;
    using SorvekVenster::GetEventTable;
    using SorvekVenster::hoofdPaneel;
    using SorvekVenster::veiligeModeKnop;
    using SorvekVenster::volgVervangen;

    wxString status(int veld = 1) const { return GetStatusBar()->GetStatusText(veld); }

    // A state set by the test for the update-UI handler; the real one when unset.
    std::optional<Toestand> vasteToestand;
    Toestand geefToestand() const override {
        return vasteToestand ? *vasteToestand : SorvekVenster::geefToestand();
    }
    bool isOntgrendeld() { return wxGetApp().geefBotan().isWachtwoordGezet() == 1; }
};

class VensterTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the application object on the configuration written so far; it
    // opens the configured database (a memory database unless told
    // otherwise). With a hash, the test's master password is the stored one.
    Sorvek& bouwApp(bool metHash = true);
    // Builds the window and starts the open database.
    ProefVenster& bouwVenster();
    void sluitVenster();
    void sluitApp();
    // Unlocks through the lock command with the test's master password.
    void ontgrendel();
    // A lock toggle click, as the toolkit sends it.
    void klikSlot();
    // Stores an account through the store, encrypted under the pass phrase.
    void voegAccountToe(const wxString& label, const wxString& login, const wxString& wachtwoord,
                        const wxString& url = "https://example.org", const wxString& commentaar = wxString(),
                        bool commentaarVersleuteld = false);
    int tel(const wxString& sql);
    // Closes the open database and opens (creating it when missing) a file
    // in the test folder read-write, before the window is built.
    void openBestand(const std::string& naam);
    std::string pad(const std::string& naam) const { return map.file(naam); }
    // Makes the file (in the test folder) a database with one account
    // (post, ik, geheim) and leaves no application or window behind.
    void maakDatabaseMetAccount(const std::string& naam);

    sorvektest::TempDir map{"sorvek-venster"};
    sorvektest::LogCapture log;
    sorvektest::GeschrevenVragen vragen;
    GeschrevenWachtwoorden wachtwoorden;
    std::unique_ptr<Sorvek> app;
    ProefVenster* venster = nullptr;

private:
    wxAppConsole* vorigeApp = nullptr;
};

}  // namespace venstertest
