#include "desktop/h/desktopApp.h"

#include "desktop/h/afsluitVerzoek.h"
#include "desktop/h/desktopBotan.h"
#include "desktop/h/desktopFunkties.h"
#include "desktop/h/desktopMeldingen.h"
#include "desktop/h/desktopTeksten.h"
#include "desktop/h/desktopVragen.h"
#include "desktop/h/sleutelringWachter.h"
#include "desktop/platform/besturingssysteem.h"
#include "desktop/platform/schermVerlies.h"
#include "desktop/platform/secretService.h"
#include "desktop/platform/vensterOpScherm.h"

#include <wx/aboutdlg.h>
#include <wx/display.h>
#include <wx/gdicmn.h>
#include <wx/intl.h>
#include <wx/html/htmprint.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/stopwatch.h>
#include <wx/tooltip.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <algorithm>

namespace {
const char* const vensterGroep = "/Gebruikersinstellingen/Venster/";

// The application whose display loss is handled (none once it goes).
DesktopApp* zonderSchermApp = nullptr;
}  // namespace

// ---------------------------------------------------------------------------
// Construction and settings

DesktopApp::DesktopApp(const wxString& naam, const wxString& standaardExtensie)
    : wxApp(),
      DesktopAppBasis(naam, standaardExtensie),
      tooltips(0u),
      htmlPrinten(nullptr),
      secretStoreGevraagd(false),
      secretStoreToegestaan(false) {
    hoofdVenster = nullptr;
    SetAppName(naam);
    SetAppDisplayName(naam);
    SetVendorName(DesktopTeksten::leverancier);
    SetVendorDisplayName(DesktopTeksten::leverancier);
    leesInstellingen();
    DesktopBotan::zetBezigAanwijzer([] { wxBeginBusyCursor(); }, [] { wxEndBusyCursor(); });
    sleutelringWachter = std::make_unique<SleutelringWachter>();
    SorvekPlatform::SecretServiceOpslag::zetWachter(sleutelringWachter.get());
}

void DesktopApp::leesInstellingen() {
    wxConfigBase* config = geefConfiguratie();
    tooltips.zetStand(config->ReadBool("/Gebruikersinstellingen/toonHulptoolTips", true) ? 1 : 0);
    wxToolTip::Enable(tooltips.isAan());
    wxToolTip::SetAutoPop(tooltips.isAan() ? 2000 : 0);
    taalGekozen = config->ReadBool("/Operationeel/EersteKeer/TaalGekozen", false);
    secretStoreGevraagd = config->ReadBool("/Operationeel/GebruikSecretStoreAlGevraagd", false);
    secretStoreToegestaan =
        config->ReadBool("/Gebruikersinstellingen/GebruikSecretStoreToegangToegestaan", false);
}

DesktopApp::~DesktopApp() {
    if (zonderSchermApp == this) {
        zonderSchermApp = nullptr;
        SorvekPlatform::vangSchermVerlies(nullptr);
    }
    afsluitVerzoek.reset();
    DesktopBotan::zetBezigAanwijzer(nullptr, nullptr);
    SorvekPlatform::SecretServiceOpslag::zetWachter(nullptr);
    delete vorigeLog;
    vorigeLog = nullptr;
    delete htmlPrinten;
    htmlPrinten = nullptr;
    schrijfInstellingen();
}

void DesktopApp::schrijfInstellingen() {
    wxConfigBase* config = geefConfiguratie();
    config->Write("/Gebruikersinstellingen/toonHulptoolTips", tooltips.isAan());
    config->Write("/Operationeel/GebruikSecretStoreAlGevraagd", secretStoreGevraagd);
    config->Write("/Gebruikersinstellingen/GebruikSecretStoreToegangToegestaan", secretStoreToegestaan);
}

// ---------------------------------------------------------------------------
// Main window and geometry

void DesktopApp::zetHoofdVenster(wxTopLevelWindow* venster, bool metPrinten) {
    if (!venster) return;
    hoofdVenster = venster;
    herstelVensterGeometrie();
    SetTopWindow(venster);
    if (metPrinten) {
        delete htmlPrinten;
        htmlPrinten = new wxHtmlEasyPrinting("Gemakkelijk Html Easy printen", venster);
    }
}

void DesktopApp::bewaarVensterGeometrie() {
    if (!hoofdVenster) return;
    // Where the frame really is: after a dialog of its own and then a
    // message box (as the own restart shows them) the toolkit holds the
    // position of the window's inside, and the window would come back lower
    // by the title bar at every start.
    wxPoint positie = hoofdVenster->GetPosition();
    SorvekPlatform::kaderPositie(hoofdVenster, positie);
    const wxSize grootte = hoofdVenster->GetSize();
    if (grootte.GetWidth() <= 100 || grootte.GetHeight() <= 100) return;
    wxConfigBase* config = geefConfiguratie();
    config->Write(wxString(vensterGroep) + "KoordinaatX", static_cast<long>(positie.x));
    config->Write(wxString(vensterGroep) + "KoordinaatY", static_cast<long>(positie.y));
    config->Write(wxString(vensterGroep) + "GrootteX", static_cast<long>(grootte.GetWidth()));
    config->Write(wxString(vensterGroep) + "GrootteY", static_cast<long>(grootte.GetHeight()));
}

wxRect DesktopApp::kiesVensterGeometrie() {
    const wxPoint positie = hoofdVenster->GetPosition();
    const wxSize grootte = hoofdVenster->GetSize();
    wxConfigBase* config = geefConfiguratie();
    const long x = config->ReadLong(wxString(vensterGroep) + "KoordinaatX", positie.x);
    const long y = config->ReadLong(wxString(vensterGroep) + "KoordinaatY", positie.y);
    const long breedte = config->ReadLong(wxString(vensterGroep) + "GrootteX", grootte.GetWidth());
    const long hoogte = config->ReadLong(wxString(vensterGroep) + "GrootteY", grootte.GetHeight());

    const wxSize scherm = wxGetDisplaySize();
    auto geldig = [&](long gx, long gy, long gb, long gh) {
        return gx >= 0 && gx <= scherm.GetWidth() && gb >= 0 && gb <= scherm.GetWidth() &&
               gy >= 0 && gy <= scherm.GetHeight() && gh >= 0 && gh <= scherm.GetHeight();
    };
    wxRect gekozen;
    if (geldig(x, y, breedte, hoogte))  // within the screen, so each fits an int
        gekozen = wxRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(breedte),
                         static_cast<int>(hoogte));
    else if (geldig(positie.x, positie.y, grootte.GetWidth(), grootte.GetHeight()))
        gekozen = wxRect(positie, grootte);
    else
        gekozen = wxRect(scherm.GetWidth() / 4, scherm.GetHeight() / 4, scherm.GetWidth() / 2,
                         scherm.GetHeight() / 2);
    // Never smaller than the window's minimum, which its contents set (the
    // toolkit would not make it smaller; a stored size below it is no
    // longer a size the window can have). Kept inside the visible part of
    // the screen (panels and docks left out): a window placed at the
    // display's edge would be out of sight.
    const wxSize minimum = hoofdVenster->GetMinSize();
    gekozen.width = std::max(gekozen.width, minimum.x);
    gekozen.height = std::max(gekozen.height, minimum.y);
    const int nummer = wxDisplay::GetFromPoint(gekozen.GetPosition());
    const wxRect zichtbaar = wxDisplay(nummer == wxNOT_FOUND ? 0u : unsigned(nummer)).GetClientArea();
    gekozen.width = std::min(gekozen.width, zichtbaar.width);
    gekozen.height = std::min(gekozen.height, zichtbaar.height);
    gekozen.x = std::max(zichtbaar.x, std::min(gekozen.x, zichtbaar.GetRight() + 1 - gekozen.width));
    gekozen.y = std::max(zichtbaar.y, std::min(gekozen.y, zichtbaar.GetBottom() + 1 - gekozen.height));
    return gekozen;
}

void DesktopApp::herstelVensterGeometrie() {
    if (!hoofdVenster) return;
    pasGeometrieToe(kiesVensterGeometrie());
}

void DesktopApp::pasGeometrieToe(const wxRect& gekozen) {
    // The stored size is no minimum: the window's minimum stays what its
    // contents need, so the user can make it smaller again.
    hoofdVenster->SetSize(gekozen.x, gekozen.y, gekozen.width, gekozen.height, wxSIZE_AUTO);
}

void DesktopApp::herstelVensterGeometrieOpScherm() {
    const wxRect gekozen = kiesVensterGeometrie();
    // Until the window manager has told the frame's borders, the toolkit
    // takes the size for the inside of the window; once it learns them, it
    // keeps that inside and makes the frame (and a minimum equal to it)
    // larger by the borders. The rectangle is applied again until the frame
    // has kept it for a while (the borders are known by then).
    wxStopWatch klok;
    int stabiel = 0;
    while (stabiel < 15 && klok.Time() < 2000) {
        if (hoofdVenster->GetRect() == gekozen) {
            ++stabiel;
        } else {
            stabiel = 0;
            pasGeometrieToe(gekozen);
        }
        SorvekPlatform::verwerkSchermBerichten();
        wxMilliSleep(15);
    }
}

void DesktopApp::weigerSluiten(wxCloseEvent& event) {
    if (event.CanVeto())
        event.Veto();
    else
        event.Skip();
}


void DesktopApp::zetHoofdVensterOpScherm() {
    if (hoofdVenster && hoofdVenster->IsShown()) {
        // The waits for the window manager run no command of the user: keys
        // and clicks wait for the event loop after them, and a close request
        // (the close box) is refused. A command could close the window that
        // is still being placed.
        hoofdVenster->Bind(wxEVT_CLOSE_WINDOW, &DesktopApp::weigerSluiten, this);
        SorvekPlatform::wachtTotOpScherm(hoofdVenster, 3000);
        herstelVensterGeometrieOpScherm();
        hoofdVenster->Unbind(wxEVT_CLOSE_WINDOW, &DesktopApp::weigerSluiten, this);
        hoofdVenster->Raise();
    }
    DesktopLogGui::houdVast(false);
    if (vorigeLog) {
        vorigeLog->Flush();
        delete vorigeLog;
        vorigeLog = nullptr;
    }
    wxLog::FlushActive();
}

void DesktopApp::neemSchermLogOver() {
    if (dynamic_cast<DesktopLogGui*>(wxLog::GetActiveTarget())) return;
    auto* schermLog = new DesktopLogGui;
    wxLog* vorige = wxLog::SetActiveTarget(schermLog);
    // What was logged while the application object was built (the
    // configuration's report on its file) joins the start's messages.
    BouwLog::geefDoor(*schermLog);
    // A message box of the toolkit's own target would come before the
    // window: its messages wait as well.
    if (vorige) {
        delete vorigeLog;
        vorigeLog = vorige;
    }
}

// ---------------------------------------------------------------------------
// About box

void DesktopApp::toonOver(const wxString& webAdres, const wxIcon& icoon,
                          const wxArrayString& extraRegels) {
    wxAboutDialogInfo info;
    info.SetName("Sorvek");
    info.SetVersion(geefVersieTekst(true));
    info.SetDescription(geefProductBeschrijving());
    info.SetCopyright(_("Copyright (C) 2025 Velmora. All rights reserved."));
    if (icoon.IsOk())
        info.SetIcon(icoon);
    else if (hoofdVenster && hoofdVenster->GetIcon().IsOk())
        info.SetIcon(hoofdVenster->GetIcon());
    info.SetWebSite(webAdres, webAdres);
    toonToolkitInfo(info, geefProductBeschrijving(), extraRegels);
}

void DesktopApp::toonToolkitInfo(wxAboutDialogInfo& info, const wxString& productBeschrijving,
                                 const wxArrayString& extraRegels) {
    const wxString platform = geefPlatformOmschrijving(true);
    wxArrayString regels;
    regels.Add(_("The wxWidgets cross-platform GUI toolkit.") +
               DesktopFunkties::tussenHaakjes("https://www.wxwidgets.org", true));
    for (const wxString& regel : extraRegels) regels.Add("\n" + regel);
    info.SetDescription(platform + "\n\n" + productBeschrijving);
    info.SetDevelopers(regels);
    DesktopVragen::huidige().overVenster(hoofdVenster, info);
}

// ---------------------------------------------------------------------------
// Language change

void DesktopApp::taalGewijzigd(int taal) {
    const wxString naam = DesktopFunkties::tussenAanhalingstekens(wxLocale::GetLanguageName(taal), true);
    if (!heeftVertaling(taal)) {
        // Said once, now: a restart would only fall back to the language in
        // use. The question is answered all the same.
        markeerTaalGekozen();
        geefConfiguratie()->Flush();
        DesktopVragen::huidige().berichtVenster(
            hoofdVenster, _("No translation into") + naam + _("is installed.") + "\n" +
                              _("The application keeps its current language."),
            _("Language"), wxOK | wxICON_WARNING);
        return;
    }
    const wxString vraag = _("A new application language was selected.") + "\n" +
                           _("Do you want to proceed (Any unsaved data might be lost) ?") + "\n" +
                           _("Please select YES to put the changes into effect and restart the application.") +
                           "\n";
    if (DesktopVragen::huidige().berichtVenster(hoofdVenster, vraag, _("Restart the application"),
                                                wxYES_NO) != wxID_YES)
        return;
    // With a database open the main window only closes that and stays; the
    // restart below ends this copy all the same.
    if (hoofdVenster && !hoofdVenster->Close(false)) return;
    // The window does not refuse the close, but the database may have stayed
    // open (the copy of a memory database cancelled, a change that could not
    // be committed, safe mode kept): the close has said why, and this copy
    // goes on with its data instead of starting a new one without it.
    if (houdtGegevensOpen()) return;
    if (zetLokaliteit(taal, true) != 0) return;
    // English is the program's own language: its texts need no catalogue
    // and the program needs no system locale for it.
    const wxLanguageInfo* info = wxLocale::GetLanguageInfo(taal);
    const bool eigenTaal = info && info->CanonicalName.BeforeFirst('_') == "en";
    if (isSysteemLokaliteitAfwezig() && !eigenTaal)
        DesktopVragen::huidige().berichtVenster(
            hoofdVenster, _("This system has no locale for") + " " +
                              DesktopFunkties::tussenAanhalingstekens(wxLocale::GetLanguageName(taal), false) +
                              "." + "\n" +
                              _("The texts will be translated; dates and numbers keep the system's format."),
            _("Language"), wxOK | wxICON_INFORMATION);
    herstart(true);
}

void DesktopApp::eindigNaHerstart() {
    herstartBegonnen = true;
    // Not wxExit: without a running main loop (the first start's language
    // question comes before it) the toolkit ends the process with exit(-1),
    // status 255 for a restart that went as asked.
    if (IsMainLoopRunning()) ExitMainLoop();
}

int DesktopApp::OnRun() { return herstartBegonnen ? 0 : wxApp::OnRun(); }

// ---------------------------------------------------------------------------
// Requests to end from outside: signals and the loss of the display

void DesktopApp::vangAfsluitVerzoeken() {
    if (afsluitVerzoek) return;
    afsluitVerzoek = std::make_unique<AfsluitVerzoek>([this] { return sluitOpVerzoek(); });
    afsluitVerzoek->vang();
    zonderSchermApp = this;
    SorvekPlatform::vangSchermVerlies(&DesktopApp::opSchermVerlies);
}

bool DesktopApp::sluitOpVerzoek() {
    if (hoofdVenster) return hoofdVenster->Close(true);
    ExitMainLoop();
    return true;
}

void DesktopApp::opSchermVerlies() {
    DesktopApp* app = zonderSchermApp;
    if (!app) return;
    // Nothing from here on may reach the X server: no dialog is shown (each
    // gives Cancel), messages go to standard error, no busy cursor.
    if (app->afsluitVerzoek) app->afsluitVerzoek->zonderScherm();
    DesktopBotan::zetBezigAanwijzer(nullptr, nullptr);
    app->bewaarZonderScherm();
    app->geefConfiguratie()->Flush();
}

void DesktopApp::bewaarZonderScherm() {
    schrijfInstellingen();
    schrijfStopStatistiek();
}

// ---------------------------------------------------------------------------
// Credential store

void DesktopApp::vraagGebruikSecretStore() {
    if (secretStoreToegestaan || secretStoreGevraagd) return;
    SorvekPlatform::SecretServiceOpslag opslag;
    if (!opslag.isOk()) {
        // A key ring that did not answer in time is asked about next time.
        if (opslag.isVerlopen()) {
            sleutelBibliotheekVerlopen = true;
            sleutelBibliotheekGestopt = opslag.isGestopt();
            return;
        }
        secretStoreGevraagd = true;
        secretStoreToegestaan = false;
        return;
    }

    wxString titel = geefApplicatieNaam() + " ";
    wxString vraag;
    const int os = SorvekPlatform::besturingssysteemId();
    if (os & wxOS_MAC) {
        titel += _("is able to use Apple's Keychain to store credentials.");
        vraag = _("Would you like to use the Mac OS X keychain to store authentication data for this application?");
    } else if (os & wxOS_WINDOWS) {
        titel += _("is able to use Microsoft's WCM to store credentials.");
        vraag = _("Would you like to use the Windows Credential Manager (WCM) to store authentication data for this application?") +
                "\n\n" +
                _("Please note that WCM will not request additional authentication after you log on,so don't use WCM in an unsafe environment where multiple people can access your Windows environment.");
    } else {
        titel += _("is able to use the system's password manager to store credentials.");
        vraag = _("Would you like to use the system's native key chain manager to store authentication data for this application?");
    }

    switch (DesktopVragen::huidige().berichtVenster(
        hoofdVenster, vraag, titel, wxYES_NO | wxCANCEL | wxICON_QUESTION | wxCENTRE)) {
        case wxID_YES:
            secretStoreGevraagd = true;
            secretStoreToegestaan = true;
            break;
        case wxID_NO:
            secretStoreGevraagd = true;
            secretStoreToegestaan = false;
            break;
        default:  // Cancel or closed: ask again next time
            break;
    }
}

bool DesktopApp::magSecretStoreGebruiken() {
    // Declined (the question answered No, or the option switched off): the
    // key ring is not even connected to, so the unlock never waits for it.
    if (secretStoreGevraagd && !secretStoreToegestaan) return false;
    const bool bruikbaar = SorvekPlatform::SecretServiceOpslag().isOk();
    if (bruikbaar && !secretStoreToegestaan) {
        vraagGebruikSecretStore();
        return secretStoreToegestaan;
    }
    return bruikbaar;
}

void DesktopApp::zetSecretStoreToegestaan(bool toegestaan) {
    secretStoreGevraagd = true;
    secretStoreToegestaan = toegestaan;
}

namespace {
// True when the store answers; otherwise reports why it cannot be used.
bool opslagBruikbaar(const SorvekPlatform::SecretServiceOpslag& opslag) {
    wxString reden;
    if (opslag.isOk(&reden)) return true;
    if (opslag.isVerlopen())
        DesktopFunkties::wxErrorVeilig(reden);
    else
        DesktopFunkties::wxErrorVeilig(
            _("This operating system doesn't support storing passwords securely:") +
            wxString::Format("(%s).", reden));
    return false;
}
}  // namespace

int DesktopApp::voegToeAanOSSleutelBibliotheek(const wxString& wachtwoord) {
    sleutelBibliotheekVerlopen = false;
    sleutelBibliotheekGestopt = false;
    vraagGebruikSecretStore();
    if (!secretStoreToegestaan) return 1;
    SorvekPlatform::SecretServiceOpslag opslag;
    sleutelBibliotheekVerlopen = opslag.isVerlopen();
    sleutelBibliotheekGestopt = opslag.isGestopt();
    if (!opslagBruikbaar(opslag)) return 1;
    wxString fout;
    if (!opslag.bewaar(geefApplicatieNaam(), geefGebruikersId(), wachtwoord, fout)) {
        sleutelBibliotheekVerlopen = opslag.isVerlopen();
        sleutelBibliotheekGestopt = opslag.isGestopt();
        wxString melding = _("Failed to save credentials to the system secret store.");
        if (sleutelBibliotheekVerlopen) melding += " " + fout;
        wxLogError("%s", melding);
        return 2;
    }
    return 0;
}

wxString DesktopApp::haalUitOSSleutelBibliotheek() {
    sleutelBibliotheekVerlopen = false;
    sleutelBibliotheekGestopt = false;
    vraagGebruikSecretStore();
    if (sleutelBibliotheekVerlopen) return wxString();  // the question's connection gave up
    if (secretStoreGevraagd && !secretStoreToegestaan) return wxString();
    SorvekPlatform::SecretServiceOpslag opslag;
    // A key ring that did not answer in time (or that the user stopped
    // waiting for) has not said that it holds nothing: the use stays as it
    // is, and the caller asks for the password.
    if (opslag.isVerlopen()) {
        sleutelBibliotheekVerlopen = true;
        sleutelBibliotheekGestopt = opslag.isGestopt();
        return wxString();
    }
    // Only fails when the use was allowed and the store went away.
    if (!opslagBruikbaar(opslag)) return wxString();
    wxString wachtwoord, fout;
    if (!opslag.laad(geefApplicatieNaam(), wachtwoord, fout)) {
        if (opslag.isVerlopen()) {
            sleutelBibliotheekVerlopen = true;
            sleutelBibliotheekGestopt = opslag.isGestopt();
            return wxString();
        }
        secretStoreGevraagd = true;
        secretStoreToegestaan = false;
        return wxString();
    }
    return wachtwoord;
}

int DesktopApp::verwijderUitOSSleutelBibliotheek() {
    sleutelBibliotheekVerlopen = false;
    sleutelBibliotheekGestopt = false;
    vraagGebruikSecretStore();
    if (!secretStoreToegestaan) return 1;
    SorvekPlatform::SecretServiceOpslag opslag;
    sleutelBibliotheekVerlopen = opslag.isVerlopen();
    sleutelBibliotheekGestopt = opslag.isGestopt();
    if (!opslagBruikbaar(opslag)) return 1;
    wxString fout;
    if (!opslag.verwijder(geefApplicatieNaam(), fout)) {
        sleutelBibliotheekVerlopen = opslag.isVerlopen();
        sleutelBibliotheekGestopt = opslag.isGestopt();
        wxString melding = _("Failed to delete credentials from the system secret store.");
        if (sleutelBibliotheekVerlopen) melding += " " + fout;
        wxLogError("%s", melding);
        return 2;
    }
    return 0;
}
