// Log messages on the screen: held back until the main window stands, then
// shown modally over it with the reason first.
#include "desktop/h/desktopMeldingen.h"

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/toplevel.h>

#include <vector>

namespace {
bool vastgehouden = false;
}

DesktopMeldingen::Indeling DesktopMeldingen::deelIn(const wxArrayString& meldingen,
                                                    const wxArrayInt& niveaus) {
    Indeling indeling;
    if (meldingen.empty()) return indeling;
    size_t kop = 0;
    for (size_t i = 1; i < meldingen.size() && i < niveaus.size(); ++i)
        if (niveaus[i] < niveaus[kop]) kop = i;
    indeling.kop = meldingen[kop];
    for (size_t i = 0; i < meldingen.size(); ++i) {
        if (i == kop) continue;
        if (!indeling.rest.empty()) indeling.rest << "\n\n";
        indeling.rest << meldingen[i];
    }
    return indeling;
}

void DesktopLogGui::houdVast(bool vast) { vastgehouden = vast; }


void DesktopLogGui::Flush() {
    if (vastgehouden) return;
    wxLogGui::Flush();
}

void DesktopLogGui::DoShowSingleLogMessage(const wxString& melding, const wxString& titel, int stijl) {
    DesktopMeldingen::Indeling indeling;
    indeling.kop = melding;
    toon(indeling, titel, stijl);
}

void DesktopLogGui::DoShowMultipleLogMessages(const wxArrayString& meldingen, const wxArrayInt& niveaus,
                                              const wxArrayLong& tijden, const wxString& titel,
                                              int stijl) {
    toon(DesktopMeldingen::deelIn(meldingen, niveaus), titel, stijl);
}

void DesktopLogGui::toon(const DesktopMeldingen::Indeling& indeling, const wxString& titel, int stijl) {
    // The main window once it is on the screen; before that (a start that
    // ends early) the box stands alone.
    wxWindow* ouder = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    if (ouder && !ouder->IsShown()) ouder = nullptr;
    wxMessageDialog dialoog(ouder, indeling.kop, titel, wxOK | wxCENTRE | stijl);
    if (!indeling.rest.empty()) dialoog.SetExtendedMessage(indeling.rest);
    dialoog.ShowModal();
}

namespace {

struct BewaardeMelding {
    wxLogLevel niveau;
    wxString melding;
    wxLogRecordInfo info;
};

// What a BouwLog kept: the toolkit deletes the target before the
// application starts, the messages stay for the screen log.
std::vector<BewaardeMelding>& bewaard() {
    static std::vector<BewaardeMelding> meldingen;
    return meldingen;
}

}  // namespace

BouwLog::~BouwLog() { delete vorige; }

void BouwLog::vangOp() {
    // Without a target set, the messages go on to standard error as the
    // toolkit's default would write them.
    wxLog* vorige = wxLog::SetActiveTarget(nullptr);
    wxLog::SetActiveTarget(new BouwLog(vorige ? vorige : new wxLogStderr));
}

void BouwLog::geefDoor(wxLog& doel) {
    std::vector<BewaardeMelding> meldingen;
    meldingen.swap(bewaard());
    for (const BewaardeMelding& m : meldingen) doel.LogRecord(m.niveau, m.melding, m.info);
}

void BouwLog::DoLogRecord(wxLogLevel niveau, const wxString& melding, const wxLogRecordInfo& info) {
    bewaard().push_back({niveau, melding, info});
    if (vorige) vorige->LogRecord(niveau, melding, info);
}
