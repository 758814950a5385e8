// Quitting the first start: a memory database before any master password
// was set holds nothing a file could keep, so neither Exit nor the close box
// offers to save it; once the master password is set, both do.
#include "toepassing/vensters/sorvekVensterIds.h"
#include "venster_omgeving.h"

using namespace venstertest;

namespace {

const char* const bewaarTitel = "Database is a memory database";

class EersteStart : public VensterTest {
protected:
    size_t bewaarVragen() const {
        size_t n = 0;
        for (const auto& vraag : vragen.gesteld()) n += vraag.titel == bewaarTitel;
        return n;
    }
};

struct Afsluiting {
    const char* naam;
    void (*doe)(ProefVenster&);
};

const Afsluiting afsluitingen[] = {
    {"Exit",
     [](ProefVenster& v) {
         wxCommandEvent klik(wxEVT_MENU, wxID_EXIT);
         v.ProcessWindowEvent(klik);
     }},
    {"close box", [](ProefVenster& v) { v.Close(false); }},
};

}  // namespace

TEST_F(EersteStart, QuittingOffersTheMemoryDatabaseOnlyOnceAMasterPasswordWasSet) {
    for (const Afsluiting& afsluiting : afsluitingen) {
        SCOPED_TRACE(afsluiting.naam);
        {
            SCOPED_TRACE("no master password yet");
            sorvektest::nieuweConfiguratieMap();
            bouwApp(false);  // the first start: no hash anywhere
            ProefVenster& v = bouwVenster();
            ASSERT_TRUE(app->isWerkgeheugenDB());
            const size_t voor = bewaarVragen();
            afsluiting.doe(v);
            EXPECT_EQ(bewaarVragen(), voor);
            EXPECT_FALSE(app->isDBOpen());
            sluitVenster();
        }
        {
            SCOPED_TRACE("master password set at the first start");
            bouwApp(false);
            ProefVenster& v = bouwVenster();
            wachtwoorden.geef("eerste").geef("eerste");
            klikSlot();
            ASSERT_TRUE(v.isOntgrendeld()) << log.alles();
            const size_t voor = bewaarVragen();
            vragen.antwoord(wxID_NO);  // no file wanted
            afsluiting.doe(v);
            EXPECT_EQ(bewaarVragen(), voor + 1);
            EXPECT_FALSE(app->isDBOpen());
            sluitVenster();
        }
    }
}
