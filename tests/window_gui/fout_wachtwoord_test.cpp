// A wrong password where the open database holds a hash: the database
// decides which password opens it, so no other password can become the
// master password. The unlock offers no such choice; the next entry says
// that the password was wrong, as its count of the attempts left does.
#include "desktop/h/desktopBotan.h"
#include "venster_omgeving.h"

using namespace venstertest;

namespace {

const char* const hashSleutel = "/Configuratie/Botan/HashedPWD";

class FoutWachtwoord : public VensterTest {};

}  // namespace

TEST_F(FoutWachtwoord, WhereTheDatabaseDecidesAWrongPasswordIsSaidWrongAndNothingIsOffered) {
    DesktopBotan ander(nullptr, 1);
    const wxString anderHash = ander.maakWachtwoordHash("een ander wachtwoord", false);
    struct Geval {
        const char* wat;
        wxString configuratieHash;  // empty: none
    };
    const Geval gevallen[] = {
        {"the configuration holds the database's hash", meesterHash()},
        {"the configuration holds no hash", wxEmptyString},
        {"the configuration holds another hash", anderHash},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.wat);
        schrijfConfiguratie(hashSleutel, g.configuratieHash);
        bouwApp(false);
        wxRemoveFile(pad("kluis.dbso"));
        openBestand("kluis.dbso");
        ASSERT_EQ(app->startDatabase(), 0) << log.alles();
        app->ExecuteUpdate("update Informatie set sleutelhash='" + meesterHash() + "'");
        ASSERT_EQ(app->commitTransaktie(), 0) << log.alles();
        ProefVenster& v = bouwVenster();
        log.wis();
        GeschrevenWachtwoorden invoer;
        sorvektest::GeschrevenVragen berichten;  // no question may be asked
        invoer.geef("fout 1").geef("fout 2").geef(meesterWachtwoord);
        klikSlot();

        EXPECT_TRUE(berichten.gesteld().empty()) << berichten.gesteld().front().tekst;
        ASSERT_EQ(invoer.gevraagd().size(), 3u);
        EXPECT_EQ(invoer.gevraagd()[0].vraag,
                  "What is the master password for accessing your data?");
        EXPECT_EQ(invoer.gevraagd()[1].vraag,
                  "The entered password is wrong.\n"
                  "What is the master password for accessing your data (4 attempts remaining) ?");
        EXPECT_EQ(invoer.gevraagd()[2].vraag,
                  "The entered password is wrong.\n"
                  "What is the master password for accessing your data (3 attempts remaining) ?");
        EXPECT_FALSE(log.bevat("It was not taken as the new master password.")) << log.alles();
        EXPECT_TRUE(v.isOntgrendeld()) << log.alles();
        EXPECT_TRUE(app->isDBOpen());
        // The database's password opened it, and its hash is the one kept.
        EXPECT_EQ(leesConfiguratie(hashSleutel), meesterHash());
        sluitVenster();
        sluitApp();
    }
}
