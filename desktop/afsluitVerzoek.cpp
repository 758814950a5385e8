#include "desktop/h/afsluitVerzoek.h"

#include <glib.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgout.h>
#include <wx/timer.h>

#include <algorithm>
#include <utility>

#include "desktop/h/desktopMeldingen.h"
#include "desktop/platform/afsluitSignalen.h"
#include "desktop/platform/dialoogEinde.h"

namespace {

AfsluitVerzoek* huidig = nullptr;

// How often the close looks whether it may go on (milliseconds).
const int tikMs = 50;
// Ticks a dialog gets to end after its keeping answer; then Cancel ends it.
const int ticksVoorAnnuleren = 3;

}  // namespace

class AfsluitVerzoek::Klok : public wxTimer {
public:
    explicit Klok(AfsluitVerzoek& v) : verzoek(v) {}
    void Notify() override { verzoek.tik(); }

private:
    AfsluitVerzoek& verzoek;
};

// While the program closes on a request, every message goes to standard
// error (the session's log, or the terminal the program runs in) and on to
// the target it replaced, which holds it for the screen.
class AfsluitVerzoek::Log : public wxLog {
public:
    Log(wxLog* vorige_, bool doorgeven_) : vorige(vorige_), doorgeven(doorgeven_) { actief = this; }
    ~Log() override {
        if (actief == this) actief = nullptr;
        delete vorige;
    }
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    // The target it replaced, handed back (no longer deleted with this one).
    wxLog* geefVorigeTerug() {
        wxLog* terug = vorige;
        vorige = nullptr;
        return terug;
    }

    static Log* actief;

protected:
    void DoLogRecord(wxLogLevel niveau, const wxString& melding,
                     const wxLogRecordInfo& info) override {
        if (niveau <= wxLOG_Message)
            wxMessageOutputStderr().Output(
                (wxTheApp ? wxTheApp->GetAppName() : wxString("Sorvek")) + ": " + melding);
        if (vorige && doorgeven) vorige->LogRecord(niveau, melding, info);
    }

private:
    wxLog* vorige;
    bool doorgeven;
};

AfsluitVerzoek::Log* AfsluitVerzoek::Log::actief = nullptr;

AfsluitVerzoek::AfsluitVerzoek(std::function<bool()> sluit_)
    : sluit(std::move(sluit_)), klok(std::make_unique<Klok>(*this)) {
    huidig = this;
}

AfsluitVerzoek::~AfsluitVerzoek() {
    klok->Stop();
    if (gevangen) SorvekPlatform::AfsluitSignalen::vang(nullptr);
    geefLogTerug();
    if (huidig == this) huidig = nullptr;
}

void AfsluitVerzoek::vang() {
    if (gevangen) return;
    gevangen = true;
    // Every modal dialog from the first on: those open when a request comes
    // are ended, those opened after it are not shown.
    Register();
    SorvekPlatform::AfsluitSignalen::vang([](int signaal) {
        if (huidig) huidig->ontvang(signaal);
    });
}

void AfsluitVerzoek::zonderScherm() {
    geenScherm = true;
    bezig = true;
    klok->Stop();
    neemLogOver(false);
}

bool AfsluitVerzoek::isBezig() { return huidig && huidig->bezig; }

int AfsluitVerzoek::Enter(wxDialog* dialoog) {
    if (bezig) return wxID_CANCEL;
    open.push_back({dialoog, static_cast<int>(g_main_depth())});
    return wxID_NONE;
}

void AfsluitVerzoek::Exit(wxDialog* dialoog) {
    open.erase(std::remove_if(open.begin(), open.end(),
                              [dialoog](const OpenDialoog& o) { return o.dialoog == dialoog; }),
               open.end());
}

void AfsluitVerzoek::ontvang(int signaal) {
    const wxString naam = SorvekPlatform::AfsluitSignalen::naam(signaal);
    if (geenScherm) return;
    if (bezig) {
        // What the first request began goes on: nothing is given up for it.
        wxLogMessage("%s",
                     wxString::Format(_("%s came again while Sorvek closes: it goes on closing "
                                        "and keeps your work."),
                                      naam));
        return;
    }
    bezig = true;
    laatstGeeindigd = nullptr;
    neemLogOver(true);
    wxLogMessage("%s",
                 wxString::Format(_("Sorvek was asked to end (%s): it closes as Exit does and "
                                    "keeps your work."),
                                  naam));
    klok->Start(tikMs);
}

void AfsluitVerzoek::tik() {
    if (!open.empty()) {
        // Only from the dialog's own loop: a run inside it (a progress
        // dialog's, a wait) ends first, stopped by this request.
        const OpenDialoog binnenste = open.back();
        if (static_cast<int>(g_main_depth()) == binnenste.diepte + 1) eindig(binnenste.dialoog);
        return;
    }
    SorvekPlatform::sluitOpenMenus();
    if (!isVeiligMoment()) return;
    klok->Stop();
    if (sluit && sluit()) return;
    // The program stays: questions are shown again, with what the close
    // said, and a later request tries again.
    bezig = false;
    geefLogTerug();
    wxLogError("%s",
               _("Sorvek was asked to end, but it stays open so that your work is not lost (see "
                 "above). Close it once that is solved."));
}

void AfsluitVerzoek::eindig(wxDialog* dialoog) {
    if (dialoog == laatstGeeindigd) {
        // Its loop ends once the tick that ended it has returned: it is
        // given a few ticks, then ended with Cancel.
        if (++ticksSindsEinde < ticksVoorAnnuleren) return;
        ticksSindsEinde = 0;
        if (!SorvekPlatform::beantwoordAlsGesloten(dialoog) && dialoog->IsModal())
            dialoog->EndModal(wxID_CANCEL);
        return;
    }
    laatstGeeindigd = dialoog;
    ticksSindsEinde = 0;
    if (auto* bewarend = dynamic_cast<BewarendEinde*>(dialoog))
        bewarend->eindigBewarend();
    else if (!SorvekPlatform::beantwoordAlsGesloten(dialoog))
        dialoog->Close();
}

bool AfsluitVerzoek::isVeiligMoment() const {
    // The main loop itself dispatched this tick: no handler, modal loop,
    // native box, wait or run is in the middle of its work beneath it.
    return open.empty() && wxTheApp && wxTheApp->IsMainLoopRunning() &&
           wxEventLoopBase::GetActive() == wxTheApp->GetMainLoop() && g_main_depth() == 1;
}

void AfsluitVerzoek::neemLogOver(bool doorgeven) {
    if (!Log::actief) {
        vorigeVastgehouden = DesktopLogGui::isVastgehouden();
        wxLog* vorige = wxLog::SetActiveTarget(nullptr);
        wxLog::SetActiveTarget(new Log(vorige, doorgeven));
    }
    DesktopLogGui::houdVast(true);
}

void AfsluitVerzoek::geefLogTerug() {
    Log* log = Log::actief;
    if (!log) return;
    if (wxLog::GetActiveTarget() == log) {
        wxLog* vorige = log->geefVorigeTerug();
        delete wxLog::SetActiveTarget(vorige);
    }
    DesktopLogGui::houdVast(vorigeVastgehouden);
}
