// The auto-logout clock, driven by calling its tick handler (no real timer
// is waited for).
#include <wx/gauge.h>

#include "venster_omgeving.h"

using namespace venstertest;

namespace {

class Klok : public VensterTest {
protected:
    // A window with the clock switched on for the given number of ticks.
    ProefVenster& bouwMetKlok(int tikken) {
        schrijfConfiguratie("/Operationeel/AutoLoguit", wxString::Format("%d", tikken));
        schrijfConfiguratie("/Operationeel/AutoLoguitAktief", "1");
        bouwApp();
        return bouwVenster();
    }
    void tik() {
        wxTimerEvent gebeurtenis(venster->timer);
        venster->timerUpdateHandler(gebeurtenis);
    }
};

}  // namespace

TEST_F(Klok, LocksAfterThePeriodLessOneTick) {
    ProefVenster& v = bouwMetKlok(10);
    EXPECT_FALSE(v.timer.IsRunning());
    EXPECT_FALSE(v.tijdslimietMeter->IsShown());
    ontgrendel();
    EXPECT_TRUE(v.timer.IsRunning());
    EXPECT_TRUE(v.tijdslimietMeter->IsShown());
    EXPECT_EQ(v.tijdslimietMeter->GetRange(), 9);
    EXPECT_EQ(v.tijdslimietMeter->GetValue(), 9);
    EXPECT_EQ(v.tijdslimietMeter->GetToolTipText(), "Remaining time: 54 seconds.");

    for (int i = 1; i <= 8; ++i) {
        tik();
        ASSERT_TRUE(v.isOntgrendeld()) << "tick " << i;
        EXPECT_EQ(v.tijdslimietMeter->GetValue(), 9 - i);
        EXPECT_EQ(v.tijdslimietMeter->GetToolTipText(), wxString::Format("Remaining time: %d seconds.", (9 - i) * 6));
    }
    log.wis();
    tik();
    EXPECT_FALSE(v.isOntgrendeld());
    EXPECT_TRUE(log.bevat("Auto lock out after 1 minutes inactivity."));
    EXPECT_FALSE(v.timer.IsRunning());
    EXPECT_FALSE(v.tijdslimietMeter->IsShown());
    EXPECT_EQ(v.accountsLijst->GetItemCount(), 0);
    EXPECT_EQ(v.accountsLijst->GetBackgroundColour(), SorvekVenster::rood);

    // A tick that arrives while locked only stops the timer.
    v.timer.Start(6000);
    tik();
    EXPECT_FALSE(v.timer.IsRunning());
}

TEST_F(Klok, DefaultPeriodTellsFiveMinutesAndUserCommandsRestartIt) {
    ProefVenster& v = bouwMetKlok(50);
    wachtwoorden.geef(meesterWachtwoord);
    v.schakelAutoLogout(false);
    wxCommandEvent leeg;
    v.verkrijgToegang(leeg);
    v.toonToegangStatus();
    EXPECT_EQ(v.status(1), "Auto logout will occur after 5 minutes inactivity.");
    EXPECT_EQ(v.tijdslimietMeter->GetToolTipText(), "Remaining time: 294 seconds.");

    for (int i = 0; i < 48; ++i) tik();
    EXPECT_EQ(v.tijdslimietMeter->GetValue(), 1);
    v.verversLijst();  // every fill of the list counts as a user command
    EXPECT_EQ(v.tijdslimietMeter->GetValue(), 49);
    for (int i = 0; i < 48; ++i) tik();
    v.herstartTimer();
    EXPECT_EQ(v.tijdslimietMeter->GetValue(), 49);
    EXPECT_TRUE(v.isOntgrendeld());

    // Pause and resume around a dialog: stopped in between, full after.
    for (int i = 0; i < 10; ++i) tik();
    v.pauzeerAutoLogout();
    EXPECT_FALSE(v.timer.IsRunning());
    EXPECT_TRUE(v.tijdslimietMeter->IsShown());
    v.hervatAutoLogout();
    EXPECT_TRUE(v.timer.IsRunning());
    EXPECT_EQ(v.tijdslimietMeter->GetValue(), 49);
}

TEST_F(Klok, DisabledClockStaysOffWhenUnlocking) {
    ProefVenster& v = bouwVenster();  // "AutoLoguitAktief" defaults to false
    ontgrendel();
    EXPECT_FALSE(v.timer.IsRunning());
    EXPECT_FALSE(v.tijdslimietMeter->IsShown());
    EXPECT_EQ(v.schakelAutoLogout(true), 1);
    v.pauzeerAutoLogout();
    v.hervatAutoLogout();
    EXPECT_FALSE(v.timer.IsRunning());
    const uint32_t voor = v.aftelTeller.geefWaarde();
    tik();
    EXPECT_EQ(v.aftelTeller.geefWaarde(), voor);  // a disabled countdown does not move
    EXPECT_TRUE(v.isOntgrendeld());
}
