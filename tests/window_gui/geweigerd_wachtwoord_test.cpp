// A password the open database refuses is never kept: neither its hash in
// the configuration nor the password in the key ring (a private
// gnome-keyring). Where the database holds a hash it decides, also beside a
// configuration that holds none, and a key ring's password it refuses is
// forgotten, so the next unlock asks instead of locking the user out.
#include <wx/tglbtn.h>

#include "desktop/h/desktopBotan.h"
#include "desktop/platform/secretService.h"
#include "venster_omgeving.h"

using namespace venstertest;

namespace {

const char* const hashSleutel = "/Configuratie/Botan/HashedPWD";
const char* const eerstePoging = "What is the master password for accessing your data?";

class GeweigerdWachtwoord : public VensterTest {
protected:
    // An existing database under the test's master password; the
    // configuration holds `configuratieHash` (empty: none), the key ring
    // `opgeslagen` (empty: nothing).
    ProefVenster& bouw(const wxString& configuratieHash, const wxString& opgeslagen) {
        schrijfConfiguratie(hashSleutel, configuratieHash);
        bouwApp(false);
        openBestand("kluis.dbso");
        EXPECT_EQ(app->startDatabase(), 0) << log.alles();
        app->ExecuteUpdate("update Informatie set sleutelhash='" + meesterHash() + "'");
        EXPECT_EQ(app->commitTransaktie(), 0) << log.alles();
        app->zetSecretStoreToegestaan(true);
        EXPECT_EQ(app->verwijderUitOSSleutelBibliotheek(), 0) << log.alles();
        if (!opgeslagen.empty()) {
            EXPECT_EQ(app->voegToeAanOSSleutelBibliotheek(opgeslagen), 0) << log.alles();
        }
        ProefVenster& v = bouwVenster();
        log.wis();
        return v;
    }
    // What the key ring holds, read without the application's side effects.
    wxString inSleutelring() {
        SorvekPlatform::SecretServiceOpslag opslag;
        wxString geheim, fout;
        if (!opslag.laad(app->geefApplicatieNaam(), geheim, fout)) {
            EXPECT_EQ(fout, "") << fout;
        }
        return geheim;
    }
    wxString databaseHash() {
        wxSQLite3ResultSet rij = app->ExecuteQuery("select sleutelhash from Informatie");
        return rij.NextRow() ? rij.GetString(0) : wxString();
    }
};

}  // namespace

// A new configuration beside an existing database: no first use, and the
// database decides which typed password opens it.
TEST_F(GeweigerdWachtwoord, AConfigurationWithoutHashLetsTheDatabaseDecide) {
    struct Geval {
        const char* wat;
        const char* getypt;
        bool ontgrendeld;
    };
    const Geval gevallen[] = {
        {"a wrong password: nothing is offered", "fout wachtwoord", false},
        {"the database's password", meesterWachtwoord, true},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.wat);
        ProefVenster& v = bouw(wxEmptyString, wxEmptyString);
        GeschrevenWachtwoorden invoer;
        sorvektest::GeschrevenVragen berichten;
        invoer.geef(g.getypt).annuleer();
        klikSlot();

        ASSERT_FALSE(invoer.gevraagd().empty());
        EXPECT_EQ(invoer.gevraagd()[0].vraag, eerstePoging)
            << "no first use beside a database with a hash";
        EXPECT_EQ(invoer.gevraagd()[0].titel, "Enter Password");
        EXPECT_FALSE(log.bevat("This is the first time")) << log.alles();
        EXPECT_EQ(v.isOntgrendeld(), g.ontgrendeld) << log.alles();
        EXPECT_TRUE(app->isDBOpen()) << "a refused password closes nothing";
        EXPECT_EQ(databaseHash(), meesterHash());
        EXPECT_TRUE(berichten.gesteld().empty()) << "the database decides: no choice is offered";
        if (g.ontgrendeld) {
            EXPECT_EQ(leesConfiguratie(hashSleutel), meesterHash());
            EXPECT_EQ(v.toegangKnop->GetLabel(), "Unlocked");
        } else {
            EXPECT_EQ(leesConfiguratie(hashSleutel), "")
                << "the refused password's hash was stored";
            EXPECT_EQ(inSleutelring(), "") << "the refused password went into the key ring";
            EXPECT_EQ(v.toegangKnop->GetLabel(), "Unlock");
        }
        sluitVenster();
        sluitApp();
    }
}

// The state the refused password left behind: its hash in the
// configuration and the password in the key ring. The key ring's password
// is refused by the database, forgotten, and the password entry says why.
TEST_F(GeweigerdWachtwoord, AKeyRingPasswordTheDatabaseRefusesIsForgotten) {
    DesktopBotan ander(nullptr, 1);
    const wxString foutHash = ander.maakWachtwoordHash("fout wachtwoord", false);
    struct Geval {
        const char* wat;
        bool typtJuist;  // otherwise the entry is cancelled
    };
    for (const Geval& g :
         {Geval{"the entry cancelled", false}, Geval{"the right password typed", true}}) {
        SCOPED_TRACE(g.wat);
        ProefVenster& v = bouw(foutHash, "fout wachtwoord");
        GeschrevenWachtwoorden invoer;
        sorvektest::GeschrevenVragen berichten;
        if (g.typtJuist)
            invoer.geef(meesterWachtwoord);
        else
            invoer.annuleer();
        klikSlot();

        EXPECT_TRUE(app->isDBOpen()) << log.alles();
        EXPECT_TRUE(berichten.gesteld().empty())
            << "the database was closed: " << berichten.gesteld()[0].tekst;
        ASSERT_EQ(invoer.gevraagd().size(), 1u) << log.alles();
        EXPECT_EQ(
            invoer.gevraagd()[0].vraag,
            std::string(
                "The password loaded from the computer's key chain does not fit the open database.\n"
                "Please type the master password.\n") +
                eerstePoging);
        EXPECT_TRUE(log.bevat("It was removed from the key chain.")) << log.alles();
        EXPECT_EQ(v.isOntgrendeld(), g.typtJuist) << log.alles();
        if (!g.typtJuist) {
            EXPECT_EQ(inSleutelring(), "");
        } else {
            // The database's password takes the place of the refused one,
            // and the next unlock needs no typing.
            EXPECT_EQ(inSleutelring(), meesterWachtwoord);
            EXPECT_EQ(leesConfiguratie(hashSleutel), meesterHash());
            klikSlot();
            ASSERT_FALSE(v.isOntgrendeld());
            klikSlot();
            EXPECT_TRUE(v.isOntgrendeld()) << log.alles();
            EXPECT_EQ(invoer.gevraagd().size(), 1u);
            EXPECT_TRUE(app->isDBOpen());
        }
        sluitVenster();
        sluitApp();
    }
}
