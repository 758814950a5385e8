// A period of the auto-logout clock in the configuration that the options
// never offer (1 to 59 minutes) is taken as the nearest period they offer.
#include <wx/gauge.h>
#include <wx/menu.h>

#include <string>

#include "toepassing/vensters/sorvekVensterIds.h"
#include "venster_omgeving.h"

using namespace venstertest;

namespace {

class KlokPeriode : public VensterTest {
protected:
    void tik() {
        wxTimerEvent gebeurtenis(venster->timer);
        venster->timerUpdateHandler(gebeurtenis);
    }
};

}  // namespace

TEST_F(KlokPeriode, StoredPeriodOutsideTheOfferedRangeIsClamped) {
    const struct {
        const char* opgeslagen;
        int tikken;  // the period the clock runs with
    } gevallen[] = {
        {"0", 10},           {"1", 10},           {"-20", 10},          {"9", 10},  {"600", 590},
        {"2147483648", 590}, {"4294967296", 590}, {"99999999999", 590}, {"10", 10}, {"590", 590},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.opgeslagen);
        schrijfConfiguratie("/Operationeel/AutoLoguit", g.opgeslagen);
        schrijfConfiguratie("/Operationeel/AutoLoguitAktief", "1");
        bouwApp();
        ProefVenster& v = bouwVenster();
        ontgrendel();
        EXPECT_TRUE(v.menuBalk->IsChecked(sorvekvenster::ID_ZETAUTOLOGOUT));
        ASSERT_TRUE(v.timer.IsRunning());
        EXPECT_EQ(v.tijdslimietMeter->GetRange(), g.tikken - 1);
        EXPECT_EQ(v.tijdslimietMeter->GetToolTipText(),
                  wxString::Format("Remaining time: %d seconds.", (g.tikken - 1) * 6));

        for (int i = 1; i < g.tikken - 1; ++i) tik();
        ASSERT_TRUE(v.isOntgrendeld());
        log.wis();
        tik();
        EXPECT_FALSE(v.isOntgrendeld());
        EXPECT_TRUE(log.bevat("Auto lock out after " + std::to_string(g.tikken / 10) +
                              " minutes inactivity."))
            << log.alles();
        sluitVenster();
        sluitApp();  // the application writes its configuration back
        // What the window keeps is a period the options offer.
        EXPECT_EQ(leesConfiguratie("/Operationeel/AutoLoguit"), wxString::Format("%d", g.tikken));
    }
}
