#include "desktop/h/desktopAppBasis.h"

#include "desktop/h/desktopFunkties.h"
#include "desktop/h/desktopTeksten.h"
#include "desktop/platform/besturingssysteem.h"
#include "desktop/platform/procesStart.h"
#include "desktop/platform/xdgMappen.h"

#include <wx/app.h>
#include <wx/datetime.h>
#include <wx/gdicmn.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/stdpaths.h>
#include <wx/translation.h>
#include <wx/uilocale.h>
#include <wx/utils.h>
#include <wx/versioninfo.h>

namespace {

const uint32_t productVersie = 0x65010005;  // 5.0.1.e
const char* const productNaam = "Sorvek";
const char* const datumFormaat = "%Y-%m-%d";
const char* const tijdFormaat = "%H:%M:%S";

// The product name between double quotes with a blank on each side, as
// every start-up message names it.
wxString productTussenAanhalingstekens() {
    return DesktopFunkties::tussenAanhalingstekens(productNaam, true);
}

// Before anything is read: the copy that started this one for an own
// restart writes its settings until its very end, so its configuration is
// read only once it has gone.
const wxString& naVertrekVorigeKopie(const wxString& naam) {
    SorvekPlatform::wachtOpVorigeKopie();
    return naam;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction and destruction

DesktopAppBasis::DesktopAppBasis(const wxString& naam, const wxString& standaardExtensie)
    : applicatieNaam(naVertrekVorigeKopie(naam)),
      configuratie(naam, DesktopTeksten::leverancier, wxString()),
      taalGekozen(false),
      vertalingen(nullptr),
      taalId(wxLANGUAGE_UNKNOWN),
      lokaliteitStatus(5),
      standaardPaden(&wxStandardPaths::Get()),
      rtos(0, 0),
      processor(&rtos),
      versie(productVersie),
      lokaliteit(nullptr),
      hoofdVenster(nullptr) {
    // The running-instance lock lives in the user's private runtime folder.
    instantieControle.Create(instantieNaam(), SorvekPlatform::runtimeMap());

    const wxDateTime nu = wxDateTime::Now();
    const wxString startDatum = nu.Format(datumFormaat);
    const wxString startTijd = nu.Format(tijdFormaat);

    // Everything goes through geefConfiguratie(); the toolkit must not make
    // a global configuration object of its own.
    wxConfigBase::DontCreateOnDemand();

    const long voorkeur = configuratie.ReadLong("/Gebruikersinstellingen/Encoding", geefSysteemTaal());
    laatsteDataPad = configuratie.Read("/Operationeel/LaatsteDataPad", standaardPaden->GetDocumentsDir());
    configuratie.Write("/Statistiek/StartDatum", startDatum);
    configuratie.Write("/Statistiek/StartTijd", startTijd);

    wxUILocale::UseDefault();

    // The preferred language, then the system language, then English. The
    // texts are logged untranslated: no catalogue may be available yet.
    const int kandidaten[] = {static_cast<int>(voorkeur), geefSysteemTaal(), wxLANGUAGE_ENGLISH};
    const char* const mislukt[] = {
        "The application locale could not be set according to your preferences! A reset to the "
        "default system language will be attempted.",
        "The application locale could not be set according to the system language! The "
        "application will be reset to using the English language.",
        "The application locale could not be set according to the English language! Is your "
        "computer configured properly?"};
    // Installing the language at start is not the user's choice: the
    // first-start language question must still come.
    const bool doorGebruikerGekozen =
        configuratie.ReadBool("/Operationeel/EersteKeer/TaalGekozen", false);
    for (size_t i = 0; i < WXSIZEOF(kandidaten); ++i) {
        if (initLokaliteit(kandidaten[i]) == 0) {
            taalId = kandidaten[i];
            break;
        }
        wxLogError("%s", mislukt[i]);
    }
    configuratie.Write("/Operationeel/EersteKeer/TaalGekozen", doorGebruikerGekozen);

    dataExtensies.Add(standaardExtensie);
    applicatieNamen.Add(applicatieNaam);

    zetHuidigeProcessor(&processor);
    zetHuidigeRTOS(&rtos);
}

DesktopAppBasis::~DesktopAppBasis() {
    schrijfStopStatistiek();
    zetHuidigeProcessor(nullptr);
    zetHuidigeRTOS(nullptr);
    delete lokaliteit;
    lokaliteit = nullptr;
}

int DesktopAppBasis::afsluitRoutine() { return 0; }

void DesktopAppBasis::schrijfStopStatistiek() {
    const wxDateTime nu = wxDateTime::Now();
    configuratie.Write("/Gebruikersinstellingen/Encoding", static_cast<long>(taalId));
    configuratie.Write("/Operationeel/LaatsteDataPad", laatsteDataPad);
    configuratie.Write("/Statistiek/StopDatum", nu.Format(datumFormaat));
    configuratie.Write("/Statistiek/StopTijd", nu.Format(tijdFormaat));
    configuratie.Write("/Statistiek/OS", static_cast<long>(SorvekPlatform::besturingssysteemId()));
}

wxString DesktopAppBasis::instantieNaam() const { return applicatieNaam + "-" + wxGetUserId(); }

int DesktopAppBasis::geefSysteemTaal() {
    static const int systeemTaal = wxLocale::GetSystemLanguage();
    return systeemTaal;
}

// ---------------------------------------------------------------------------
// Configuration, names and paths

wxConfigBase* DesktopAppBasis::geefConfiguratie() { return &configuratie; }

wxString DesktopAppBasis::geefApplicatieNaam() const { return applicatieNaam; }

wxString DesktopAppBasis::geefVolledigeHostNaam() const { return wxGetFullHostName(); }

wxString DesktopAppBasis::geefGebruikersId() const { return wxGetUserId(); }

wxString DesktopAppBasis::geefGebruikersNaam() const { return wxGetUserName(); }

wxFileName DesktopAppBasis::geefDataBestandsNaam(const wxString& bestandsNaam) const {
    return wxFileName(laatsteDataPad, bestandsNaam, wxPATH_NATIVE);
}

void DesktopAppBasis::zetLaatsteDataPad(const wxFileName& pad) {
    if (pad.HasName() || pad.HasExt())
        laatsteDataPad = pad.GetPath(wxPATH_GET_VOLUME);
    else
        laatsteDataPad = pad.GetFullPath();
}

// ---------------------------------------------------------------------------
// Descriptions and the write marker

const wxPlatformInfo& DesktopAppBasis::geefPlatformInfo() const {
    if (!platformInfo) platformInfo = std::make_unique<wxPlatformInfo>();
    return *platformInfo;
}

wxString DesktopAppBasis::geefOSBeschrijving() const {
    return geefPlatformInfo().GetOperatingSystemDescription();
}

wxString DesktopAppBasis::geefPlatformOmschrijving(bool metToolkit) const {
    const wxPlatformInfo& platform = geefPlatformInfo();
    wxString tekst;
    if (metToolkit) {
        const wxVersionInfo toolkit = wxGetLibraryVersionInfo();
        tekst << "wxWidgets" << " (" << platform.GetPortIdName() << ") "
              << wxString::Format("%d.%d.%d", toolkit.GetMajor(), toolkit.GetMinor(),
                                  toolkit.GetMicro())
              << " ";
    }
    tekst << platform.GetOperatingSystemIdName() << " "
          << platform.GetOperatingSystemFamilyName() << " "
          << "(" << platform.GetCpuArchitectureName() << " - "
          << platform.GetBitnessName() << ")";
    return tekst;
}

uint32_t DesktopAppBasis::geefProcesId() const {
    return static_cast<uint32_t>(wxGetProcessId());
}

uint32_t DesktopAppBasis::geefSchrijfMarkering() const {
    return geefProcesId() | (static_cast<uint32_t>(SorvekPlatform::besturingssysteemId()) << 20);
}

// The marker holds the process id in its low bits and the operating-system
// id (one bit of the toolkit's table) shifted left by 20. A Linux process id
// can reach 2^22 and then runs into bits 20 and 21; the operating-system
// ids from 4 upwards sit above those, so they are still told apart.
uint32_t DesktopAppBasis::geefOSUitMarkering(uint32_t markering) {
    const uint32_t hoog = markering >> 20;
    const uint32_t os = hoog & ~3u;
    if (os != 0 && (os & (os - 1)) == 0) return os;
    return hoog;
}

uint32_t DesktopAppBasis::geefProcesIdUitMarkering(uint32_t markering) {
    const uint32_t os = geefOSUitMarkering(markering);
    if (os != (markering >> 20)) return markering & ~(os << 20);
    return markering & 0xFFFFF;
}

// ---------------------------------------------------------------------------
// Product and version

wxString DesktopAppBasis::geefProductBeschrijving() {
    return _("Sorvek is an encrypted password database with version control capabilities.\n\n"
             "With Sorvek, the search for a login, a password or other authentication "
             "information can be performed swiftly and with ease.\n"
             "The passwords are saved in an AES-256 encrypted word, which means that they are "
             "virtually inaccessible except by the rightful owner.\n"
             "The version control capability enables easy storing and retrieving the database "
             "across a network.");
}

ProductInfo DesktopAppBasis::maakProductInfo() const {
    ProductInfo info;
    info.vul(productNaam, versie, geefProductBeschrijving());
    return info;
}

wxString DesktopAppBasis::versieNaarTekst(VersieNummer versie) {
    return wxString::Format("%d.%d.%d.%c", static_cast<int>(versie.geefDeel(0)),
                            static_cast<int>(versie.geefDeel(1)), static_cast<int>(versie.geefDeel(2)),
                            static_cast<char>(versie.geefDeel(3)));
}

wxString DesktopAppBasis::geefVersieTekst(bool lang) const {
    if (lang) return "11.01.2025_" + versieNaarTekst(versie);
    return wxString::Format("%d.%d.%d", static_cast<int>(versie.geefDeel(0)),
                            static_cast<int>(versie.geefDeel(1)), static_cast<int>(versie.geefDeel(2)));
}

// ---------------------------------------------------------------------------
// Start-up checks and restart

int DesktopAppBasis::onInitRoutines(int minimumBreedte, int minimumHoogte,
                                    bool controleerInstantie) {
    const bool herstartMerk = configuratie.ReadBool("/Operationeel/EigenHerstart", false);

    if (!instantieControle.isGemaakt()) instantieControle.Create(instantieNaam(), SorvekPlatform::runtimeMap());
    const bool anderActief = instantieControle.IsAnotherRunning();

    if (herstartMerk) {
        // On disk at once: the mark skips the instance check of one start only.
        configuratie.Write("/Operationeel/EigenHerstart", false);
        configuratie.Flush();
        // The copy that started this one is on its way out; become the
        // running instance as soon as it has gone.
        if (anderActief) instantieControle.neemOverNaVertrek();
        wxLogMessage("%s", _("Application") + productTussenAanhalingstekens() +
                               _("was restarted successfully."));
    } else if (anderActief && controleerInstantie) {
        wxLogError("%s", _("A running instance of this application was detected.") + "\n" +
                             _("The starting of") + productTussenAanhalingstekens() +
                             _("is cancelled."));
        return 2;
    }

    if (!isGrafischeApplicatie()) return 0;

    const wxSize scherm = wxGetDisplaySize();
    if (scherm.GetWidth() >= minimumBreedte && scherm.GetHeight() >= minimumHoogte) return 0;

    wxLogError("%s", productTussenAanhalingstekens() +
                         wxString::Format(_("requires a minimum screen resolution of %dx%d pixels."),
                                          minimumBreedte, minimumHoogte) +
                         "\n" + _("The starting of") + productTussenAanhalingstekens() +
                         _("is cancelled."));
    return 2;
}

int DesktopAppBasis::herstart(bool afsluiten) {
    configuratie.Write("/Operationeel/EigenHerstart", true);
    configuratie.Flush();

    wxString reden;
    if (SorvekPlatform::startVolgendeKopie(reden) != 0) {
        // No new copy runs: take the mark back, so the next start is checked
        // as usual, and keep this copy running.
        configuratie.Write("/Operationeel/EigenHerstart", false);
        configuratie.Flush();
        wxLogError("%s", _("The application could not be restarted:") +
                             DesktopFunkties::tussenAanhalingstekens(reden, true));
        return 2;
    }
    if (afsluiten) eindigNaHerstart();
    return 0;
}

void DesktopAppBasis::eindigNaHerstart() { wxExit(); }

// ---------------------------------------------------------------------------
// Interface language

int DesktopAppBasis::zetLokaliteit(int taal, bool bewaar) {
    delete lokaliteit;
    lokaliteit = nullptr;

    if (wxLocale::GetLanguageInfo(taal) == nullptr) {
        wxLogError("%s", _("Could not initialise the Locale for") +
                             DesktopFunkties::tussenAanhalingstekens(wxLocale::GetLanguageName(taal), true) +
                             ".");
        return 2;
    }

    // The system's locale for the language (formats of dates and numbers),
    // when the system has one. Many systems have only C.UTF-8: the language
    // is then used all the same, since the translations below find their
    // catalogues by the language's name, not through the system locale.
    auto* nieuw = new wxLocale;
    {
        wxLogNull stil;  // the toolkit's own warning would come at every start
        nieuw->Init(taal, wxLOCALE_DONT_LOAD_DEFAULT);
    }
    if (nieuw->IsOk()) {
        lokaliteit = nieuw;
    } else {
        delete nieuw;  // puts the previous C library locale back
    }
    systeemLokaliteitOntbreekt = lokaliteit == nullptr;

    vertalingen = new wxTranslations;
    vertalingen->SetLanguage(static_cast<wxLanguage>(taal));
    wxTranslations::Set(vertalingen);  // the toolkit owns it from here

    markeerTaalGekozen();
    taalId = taal;
    configuratie.Write("/Gebruikersinstellingen/Encoding", static_cast<long>(taal));
    if (bewaar) configuratie.Flush();
    return 0;
}

void DesktopAppBasis::markeerTaalGekozen() {
    taalGekozen = true;
    configuratie.Write("/Operationeel/EersteKeer/TaalGekozen", true);
}

bool DesktopAppBasis::heeftVertaling(int taal) const {
    if (taal == wxLANGUAGE_ENGLISH || taal == wxLANGUAGE_ENGLISH_US) return true;
    const wxLanguageInfo* info = wxLocale::GetLanguageInfo(taal);
    wxTranslations* huidige = wxTranslations::Get();
    if (!info || !huidige) return false;
    const wxString naam = info->CanonicalName;
    for (const wxString& beschikbaar : huidige->GetAvailableTranslations(applicatieNaam))
        if (beschikbaar == naam || beschikbaar == naam.BeforeFirst('_')) return true;
    return false;
}

int DesktopAppBasis::initLokaliteit(int taal) {
    // Generic languages whose catalogues and locales exist per country.
    switch (taal) {
        case wxLANGUAGE_CHINESE: taal = wxLANGUAGE_CHINESE_TAIWAN; break;
        case wxLANGUAGE_HEBREW: taal = wxLANGUAGE_HEBREW_ISRAEL; break;
        case wxLANGUAGE_JAPANESE: taal = wxLANGUAGE_JAPANESE_JAPAN; break;
        case wxLANGUAGE_KOREAN: taal = wxLANGUAGE_KOREAN_KOREA; break;
        case wxLANGUAGE_SWEDISH: taal = wxLANGUAGE_SWEDISH_SWEDEN; break;
        default: break;
    }

    if (zetLokaliteit(taal, false) != 0) {
        wxLogError("%s", "Could not initialise the Internationalization Locale system for " +
                             DesktopFunkties::tussenAanhalingstekens(applicatieNaam, false) + ".");
        lokaliteitStatus = 2;
        return 2;
    }

    // Folders searched for message catalogues.
    const wxString bronnen = standaardPaden->GetResourcesDir();
    const wxString programmaMap =
        wxFileName(standaardPaden->GetExecutablePath()).GetPath(wxPATH_GET_VOLUME);
    wxArrayString mappen;
    mappen.Add(bronnen);
    const int os = SorvekPlatform::besturingssysteemId();
    if (os & wxOS_WINDOWS) {
        wxLocale::AddCatalogLookupPathPrefix(programmaMap);
        mappen.Add(programmaMap + "\\share\\locale");
        mappen.Add(programmaMap + "\\..\\share\\locale");
    } else if (os & wxOS_UNIX) {
        mappen.Add(bronnen + "/Velmora/" + applicatieNaam + "/locale");
        mappen.Add(bronnen + "/../Velmora/" + applicatieNaam + "/locale");
        mappen.Add(bronnen + "/locale");
        mappen.Add(programmaMap + "/../share/Velmora/" + applicatieNaam + "/locale");
        // The build tree keeps the catalogues next to the executable.
        mappen.Add(programmaMap + "/locale");
    }
    for (const wxString& map : mappen) wxLocale::AddCatalogLookupPathPrefix(map);

    if (taal == wxLANGUAGE_ENGLISH) return 0;

    int resultaat = 0;
    const wxString naam = wxLocale::GetLanguageName(taal);
    const wxString naamTussenAanhalingstekens = DesktopFunkties::tussenAanhalingstekens(naam, false);
    if (!vertalingen->AddStdCatalog()) {
        wxLogError("%s", "Could not add the standard wxWidgets catalog for language " +
                             naamTussenAanhalingstekens);
        lokaliteitStatus = 2;
        resultaat = 2;
    }
    if (!vertalingen->AddCatalog("Velmoradesktop", wxLANGUAGE_ENGLISH_US)) {
        wxLogError("%s", "Could not add Velmora catalog for language " + naamTussenAanhalingstekens);
        lokaliteitStatus = 2;
        resultaat = 2;
    }

    wxArrayString catalogi;
    catalogi.Add(applicatieNaam);
    const int positie = applicatieNaam.Find("Applikatie");
    if (positie >= 2) catalogi.Add(applicatieNaam.Left(static_cast<size_t>(positie)));
    bool toegevoegd = false;
    for (const wxString& catalogus : catalogi) {
        if (vertalingen->AddCatalog(catalogus, wxLANGUAGE_ENGLISH_US)) {
            toegevoegd = true;
            break;
        }
    }
    if (toegevoegd) {
        lokaliteitStatus = 0;
    } else {
        wxLogError("%s", "Could not add language catalogs for application" +
                             DesktopFunkties::tussenAanhalingstekens(applicatieNaam, true) +
                             "and language" + DesktopFunkties::tussenAanhalingstekens(naam, true));
        resultaat = 2;
    }
    return resultaat;
}
