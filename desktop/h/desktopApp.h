// The desktop library's application class for the toolkit: the toolkit
// application joined with the desktop support base. Adds the names given
// to the toolkit, the tooltip setting, the main window and its geometry,
// the about box, the language change with restart, and the operating
// system's credential store for the master password.
#pragma once

#include "desktop/h/desktopAppBasis.h"
#include "desktop/support/drieStandVlag.h"

#include <wx/app.h>
#include <wx/arrstr.h>
#include <wx/gdicmn.h>

#include <memory>

class wxAboutDialogInfo;
class wxCloseEvent;
class wxLog;
class wxHtmlEasyPrinting;
class wxIcon;
class wxTopLevelWindow;
class AfsluitVerzoek;
class SleutelringWachter;

class DesktopApp : public wxApp, public DesktopAppBasis {
public:
    DesktopApp(const wxString& applicatieNaam, const wxString& standaardExtensie);
    // Writes the settings back; the support base then writes its statistics.
    ~DesktopApp() override;

    // Asks whether to restart in the new language and does so on Yes.
    void taalGewijzigd(int taalId) override;
    bool isGrafischeApplicatie() override { return true; }

    // Main window and geometry.
    void zetHoofdVenster(wxTopLevelWindow* venster, bool metPrinten);
    wxTopLevelWindow* geefHoofdVenster() const { return hoofdVenster; }
    void bewaarVensterGeometrie();
    void herstelVensterGeometrie();
    bool isTaalGekozen() const { return taalGekozen; }

    // Start-up questions wait for the main window: the screen log holds its
    // messages until then. Call right after showing the main window: waits
    // until it is on the screen, applies the stored geometry again (a
    // window manager may place a new window where it likes), then shows
    // what was logged meanwhile, modal over the window. Keys and clicks of
    // the user meanwhile act only after it; a close request is refused.
    void zetHoofdVensterOpScherm();
    // Makes the screen log of DesktopMeldingen the active log target; what
    // the toolkit's own target still holds is shown once the window stands.
    void neemSchermLogOver();

    // About box.
    void toonOver(const wxString& webAdres, const wxIcon& icoon, const wxArrayString& extraRegels);
    void toonToolkitInfo(wxAboutDialogInfo& info, const wxString& productBeschrijving,
                         const wxArrayString& extraRegels);

    // Credential store: the master password kept by the desktop's Secret
    // Service (service = application name, user = login name).
    void vraagGebruikSecretStore();
    bool magSecretStoreGebruiken();
    bool isSecretStoreToegestaan() const { return secretStoreToegestaan; }
    bool isSecretStoreGevraagd() const { return secretStoreGevraagd; }
    void zetSecretStoreToegestaan(bool toegestaan);
    // 0 saved, 1 not allowed or no usable store, 2 saving failed.
    int voegToeAanOSSleutelBibliotheek(const wxString& wachtwoord);
    // The stored master password, or an empty text.
    wxString haalUitOSSleutelBibliotheek();
    // 0 deleted, 1 not allowed or no usable store, 2 deleting failed.
    int verwijderUitOSSleutelBibliotheek();
    // Whether the last of the three calls above gave up because the key
    // ring did not answer in time (a prompt that never shows); the use
    // stays allowed, the caller goes on without the key ring.
    bool isSleutelBibliotheekVerlopen() const { return sleutelBibliotheekVerlopen; }
    // Whether that was because the user stopped waiting for it.
    bool isSleutelBibliotheekGestopt() const { return sleutelBibliotheekGestopt; }

    // From now on SIGTERM, SIGHUP and SIGINT close the program as Exit does
    // (sluitOpVerzoek, AfsluitVerzoek), and a lost display still keeps what
    // must be kept (bewaarZonderScherm) before the program ends. Called at
    // the start, once the toolkit has opened the display.
    void vangAfsluitVerzoeken();

    // Whether an own restart has started the next copy and this one is ending.
    bool isHerstartBegonnen() const { return herstartBegonnen; }
    // No main loop once a restart chosen during the start has begun.
    int OnRun() override;

    bool isTooltipsAan() const { return tooltips.isAan(); }
    wxHtmlEasyPrinting* geefHtmlPrinten() const { return htmlPrinten; }

protected:
    void leesInstellingen();
    // A restart ends this copy with success: the main loop ends; chosen
    // during the start (before any main loop), OnRun runs none.
    void eindigNaHerstart() override;
    // True while data that closing the main window should have put away is
    // still open (SQLite3App: the database). A language change restarts
    // only when nothing is: a new copy would start without it.
    virtual bool houdtGegevensOpen() const { return false; }
    // The rectangle herstelVensterGeometrie applies: the stored one when it
    // is valid, else the current one, else the middle of the display; at
    // least the window's minimum size, kept on the visible part of its
    // display.
    wxRect kiesVensterGeometrie();
    // herstelVensterGeometrie for a window on the screen, until the frame
    // holds the rectangle with its borders.
    void herstelVensterGeometrieOpScherm();
    // Refuses a close request of the main window while the start places it.
    void weigerSluiten(wxCloseEvent& event);
    void pasGeometrieToe(const wxRect& gekozen);

    // A request to end (a signal), once only the main loop runs: closes the
    // program as Exit does, every question answered the keeping way; true
    // when it goes, false when it stays to keep the user's work (said
    // why). Here: the main window closes without a veto.
    virtual bool sluitOpVerzoek();
    // The display is gone: keeps what can be kept without it (no call may
    // reach the X server), each layer its own part, and then writes these
    // settings; the program ends afterwards. The configuration is flushed
    // by the caller.
    virtual void bewaarZonderScherm();
    // The settings the destructor writes back.
    void schrijfInstellingen();

    DrieStandVlag tooltips;
    wxHtmlEasyPrinting* htmlPrinten;
    bool secretStoreGevraagd;
    bool secretStoreToegestaan;
    bool sleutelBibliotheekVerlopen = false;
    bool sleutelBibliotheekGestopt = false;
    // Shows the wait for the key ring and lets the user stop it.
    std::unique_ptr<SleutelringWachter> sleutelringWachter;
    bool herstartBegonnen = false;
    // The log target before the screen log, kept until its messages are shown.
    wxLog* vorigeLog = nullptr;

private:
    static void opSchermVerlies();
    std::unique_ptr<AfsluitVerzoek> afsluitVerzoek;
};
