// Log messages on the screen: held back until the main window stands, then
// shown modally over it with the reason first.
#include "desktop/h/desktopMeldingen.h"

#include "desktop/h/desktopVragen.h"

#include <wx/app.h>
#include <wx/display.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <vector>

namespace {
bool vastgehouden = false;
}

size_t DesktopMeldingen::telRegels(const wxString& tekst) {
    size_t regels = 0;
    for (const wxString& regel : wxSplit(tekst, '\n', '\0'))
        regels += std::max<size_t>(1, (regel.length() + tekensPerRegel - 1) / tekensPerRegel);
    return regels;
}

namespace {

// The first lines of a text, as many as take at most `maximum` lines in
// the box, and a last line that says how many more there were.
wxString eersteRegels(const wxString& tekst, size_t maximum) {
    const wxArrayString regels = wxSplit(tekst, '\n', '\0');
    wxString uit;
    size_t gebruikt = 0, genomen = 0;
    for (; genomen < regels.size(); ++genomen) {
        const size_t nodig = DesktopMeldingen::telRegels(regels[genomen]);
        if (gebruikt + nodig > maximum) break;
        if (genomen > 0) uit << "\n";
        uit << regels[genomen];
        gebruikt += nodig;
    }
    if (genomen == 0) {  // one line longer than all of them: its start
        uit =
            regels[0].Left(std::max<size_t>(1, maximum) * DesktopMeldingen::tekensPerRegel) + "...";
        genomen = 1;
    }
    if (genomen < regels.size())
        uit << "\n"
            << wxString::Format(_("... and %lu more lines"),
                                static_cast<unsigned long>(regels.size() - genomen));
    return uit;
}

}  // namespace

DesktopMeldingen::Indeling DesktopMeldingen::deelIn(const wxArrayString& meldingen,
                                                    const wxArrayInt& niveaus,
                                                    size_t maximumRegels) {
    Indeling indeling;
    if (meldingen.empty()) return indeling;
    size_t kop = 0;
    for (size_t i = 1; i < meldingen.size() && i < niveaus.size(); ++i)
        if (niveaus[i] < niveaus[kop]) kop = i;
    // The headline takes at most half of the lines, the rest what is left
    // but the two lines of the closing count.
    const size_t kopRuimte = std::max<size_t>(1, maximumRegels / 2);
    indeling.kop = telRegels(meldingen[kop]) > kopRuimte
                       ? eersteRegels(meldingen[kop], kopRuimte - 1)
                       : meldingen[kop];
    size_t over = maximumRegels - std::min(maximumRegels, telRegels(indeling.kop));
    over -= std::min<size_t>(over, 2);
    for (size_t i = 0; i < meldingen.size(); ++i) {
        if (i == kop) continue;
        const size_t nodig = telRegels(meldingen[i]) + (indeling.rest.empty() ? 0 : 1);
        if (nodig > over) {
            const size_t weggelaten = meldingen.size() - i - (kop > i ? 1 : 0);
            if (!indeling.rest.empty()) indeling.rest << "\n\n";
            indeling.rest << wxString::Format(_("... and %lu more"),
                                              static_cast<unsigned long>(weggelaten));
            break;
        }
        over -= nodig;
        if (!indeling.rest.empty()) indeling.rest << "\n\n";
        indeling.rest << meldingen[i];
    }
    return indeling;
}

void DesktopLogGui::houdVast(bool vast) { vastgehouden = vast; }

bool DesktopLogGui::isVastgehouden() { return vastgehouden; }


void DesktopLogGui::Flush() {
    if (vastgehouden) return;
    wxLogGui::Flush();
}

void DesktopLogGui::DoShowSingleLogMessage(const wxString& melding, const wxString& titel, int stijl) {
    wxArrayString meldingen;
    meldingen.Add(melding);
    toon(DesktopMeldingen::deelIn(meldingen, wxArrayInt(), regelsOpScherm(ouderVanBox())), titel,
         stijl);
}

void DesktopLogGui::DoShowMultipleLogMessages(const wxArrayString& meldingen, const wxArrayInt& niveaus,
                                              const wxArrayLong& tijden, const wxString& titel,
                                              int stijl) {
    toon(DesktopMeldingen::deelIn(meldingen, niveaus, regelsOpScherm(ouderVanBox())), titel, stijl);
}

wxWindow* DesktopLogGui::ouderVanBox() {
    // The open dialog whose action logged the message, over it; else the
    // main window once it is on the screen; before that (a start that ends
    // early) the box stands alone.
    wxWindow* ouder = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    return DesktopVragen::ouderVoor(ouder && ouder->IsShown() ? ouder : nullptr);
}

void DesktopLogGui::toon(const DesktopMeldingen::Indeling& indeling, const wxString& titel,
                         int stijl) {
    wxWindow* ouder = ouderVanBox();
    wxMessageDialog dialoog(ouder, indeling.kop, titel,
                            DesktopVragen::boxStijl(ouder, wxOK | wxCENTRE | stijl));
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

size_t DesktopLogGui::regelsOpScherm(wxWindow* ouder) {
    // The box never grows past the screen: its title, icon, margins and
    // buttons take some 200 pixels, every line of text the font's height
    // and its spacing (the headline is larger).
    const int nummer = ouder ? wxDisplay::GetFromWindow(ouder) : wxNOT_FOUND;
    const wxRect scherm = wxDisplay(nummer == wxNOT_FOUND ? 0u : unsigned(nummer)).GetClientArea();
    // (The font's size alone: a screen context is not made for it.)
    const int regelHoogte =
        std::max(8, wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetPixelSize().y * 2);
    return static_cast<size_t>(std::max(6, (scherm.height - 200) / regelHoogte));
}
