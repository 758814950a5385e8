// The auto-logout clock: a repeating 6 s timer that counts the countdown
// down while the accounts are unlocked, shows the remaining time in the
// gauge and locks the accounts at zero.
#include "toepassing/vensters/sorvekVenster.h"

#include <algorithm>

#include <wx/gauge.h>
#include <wx/log.h>

#include "toepassing/sorvek.h"

namespace {
const int tikMilliseconden = 6000;
const int secondenPerTik = 6;
const long tikkenPerMinuut = 60 / secondenPerTik;

wxString resterendeTijd(int tikken) {
    return _("Remaining time") + wxString::Format(": %d ", tikken * secondenPerTik) + _("seconds.");
}
}  // namespace

unsigned SorvekVenster::geefAutoLogoutTikken(long opgeslagen) {
    // The configuration may hold any number (0 made a countdown of 2^32 - 1
    // ticks, whose gauge range and tooltip went negative): the clock runs
    // only with a period the option itself could have set.
    return static_cast<unsigned>(std::clamp(opgeslagen, autoLogoutMinuutMinimum * tikkenPerMinuut,
                                            autoLogoutMinuutMaximum * tikkenPerMinuut));
}

int SorvekVenster::schakelAutoLogout(bool aan) {
    if (aan && app->geefBotan().isWachtwoordGezet() == 1) {
        if (aftelTeller.isUitgeschakeld()) return 1;
        timer.Start(tikMilliseconden, wxTIMER_CONTINUOUS);
        aftelTeller.herstart();
        const int maximum = static_cast<int>(aftelTeller.geefMaximum());
        if (tijdslimietMeter->Show()) herschikPaneel();
        tijdslimietMeter->SetRange(maximum);
        tijdslimietMeter->SetValue(maximum);
        tijdslimietMeter->SetToolTip(resterendeTijd(maximum));
        SetStatusText(wxString::Format(_("Auto logout will occur after %d minutes inactivity."), (maximum + 1) / 10),
                      1);
    } else {
        timer.Stop();
        if (tijdslimietMeter->Hide()) herschikPaneel();
        tijdslimietMeter->SetValue(0);
        tijdslimietMeter->SetToolTip(wxEmptyString);
    }
    return 0;
}

void SorvekVenster::timerUpdateHandler(wxTimerEvent& event) {
    if (app->geefBotan().isWachtwoordGezet() != 1) {
        timer.Stop();
        return;
    }
    uint32_t waarde = 0;
    const bool verlopen = aftelTeller.tikMetWaarde(waarde, true);
    tijdslimietMeter->SetValue(static_cast<int>(waarde));
    tijdslimietMeter->SetToolTip(resterendeTijd(static_cast<int>(waarde)));
    if (verlopen) {
        wxLogMessage(_("Auto lock out after %d minutes inactivity."),
                     static_cast<int>((aftelTeller.geefMaximum() + 1) / 10));
        wxCommandEvent leeg;
        OnVerkrijgToegangIDClick(leeg);
        verversLijst();
    }
}

void SorvekVenster::herstartTimer() {
    if (!aftelTeller.isIngeschakeld()) return;
    aftelTeller.herstart();
    tijdslimietMeter->SetValue(static_cast<int>(aftelTeller.geefMaximum()));
}

void SorvekVenster::pauzeerAutoLogout() {
    if (aftelTeller.isIngeschakeld()) timer.Stop();
}

void SorvekVenster::hervatAutoLogout() {
    if (!aftelTeller.isIngeschakeld()) return;
    timer.Start(tikMilliseconden, wxTIMER_CONTINUOUS);
    herstartTimer();
}
