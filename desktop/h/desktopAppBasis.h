// The desktop support base under the application class: the one
// configuration object, the platform and product descriptions, the
// interface language, the last data folder, the start-up checks, the own
// restart and the start and exit statistics. Exactly one exists per
// process, inside the application object; it is not a toolkit class.
#pragma once

#include <memory>

#include "desktop/h/productInfo.h"
#include "desktop/h/velmoraWxConfig.h"
#include "desktop/platform/enkeleInstantie.h"
#include "desktop/support/intelProcessor.h"
#include "desktop/support/simpelRTOS.h"
#include "desktop/support/versieNummer.h"

#include <wx/arrstr.h>
#include <wx/filename.h>
#include <wx/platinfo.h>
#include <wx/string.h>

#include <cstdint>

class wxLocale;
class wxStandardPaths;
class wxTopLevelWindow;
class wxTranslations;

class DesktopAppBasis {
public:
    // Builds the configuration, reads the preferred language and installs
    // it (falling back to the system language, then English), writes the
    // start statistics. Never fails; a language that cannot be installed is
    // logged.
    DesktopAppBasis(const wxString& applicatieNaam, const wxString& standaardExtensie);
    DesktopAppBasis(const DesktopAppBasis&) = delete;
    DesktopAppBasis& operator=(const DesktopAppBasis&) = delete;

    // Puts a newly chosen interface language into effect.
    virtual void taalGewijzigd(int taalId) = 0;
    // True for a windowed application.
    virtual bool isGrafischeApplicatie() = 0;
    // Writes the exit statistics, then releases the locale.
    virtual ~DesktopAppBasis();
    // The application's exit routine; 0 = done.
    virtual int afsluitRoutine();

    // Configuration, names and paths.
    wxConfigBase* geefConfiguratie();
    wxString geefApplicatieNaam() const;
    wxString geefVolledigeHostNaam() const;
    wxString geefGebruikersId() const;
    wxString geefGebruikersNaam() const;
    wxFileName geefDataBestandsNaam(const wxString& bestandsNaam) const;
    void zetLaatsteDataPad(const wxFileName& pad);

    // Descriptions and the database write marker.
    wxString geefOSBeschrijving() const;
    wxString geefPlatformOmschrijving(bool metToolkit) const;
    uint32_t geefProcesId() const;
    uint32_t geefSchrijfMarkering() const;
    static uint32_t geefOSUitMarkering(uint32_t markering);
    static uint32_t geefProcesIdUitMarkering(uint32_t markering);

    // Product and version.
    ProductInfo maakProductInfo() const;
    static wxString versieNaarTekst(VersieNummer versie);
    wxString geefVersieTekst(bool lang) const;
    // The translated product description (about box, product record).
    static wxString geefProductBeschrijving();

    // Start-up checks: own restart, second instance, minimum display size.
    // 0 = the start goes on, 2 = it stops (the message was shown).
    int onInitRoutines(int minimumBreedte, int minimumHoogte, bool controleerInstantie);
    // Marks an own restart (on disk at once) and starts a new copy of the
    // program; with `afsluiten` the running copy then ends. The new copy
    // reads the configuration only once this copy has ended, so the settings
    // this copy writes on its way out reach it and none comes after. 0 when
    // the copy was started, 2 when it could not be (reported; the mark is
    // taken back).
    int herstart(bool afsluiten);

    // Interface language (locale and message catalogues).
    int initLokaliteit(int taalId);
    int zetLokaliteit(int taalId, bool bewaar);
    // Whether the application's catalogue exists for the language (English
    // needs none).
    bool heeftVertaling(int taalId) const;
    // Whether the last installed language had no system locale (it is then
    // used through its translations alone).
    bool isSysteemLokaliteitAfwezig() const { return systeemLokaliteitOntbreekt; }

    // Read-only views for the application class and tests.
    int geefTaalId() const { return taalId; }
    int geefLokaliteitStatus() const { return lokaliteitStatus; }
    bool isTaalGekozenVeld() const { return taalGekozen; }
    wxLocale* geefLokaliteit() const { return lokaliteit; }
    const wxString& geefLaatsteDataPad() const { return laatsteDataPad; }
    // The toolkit's platform description, made on first use (it starts
    // child processes; only the about box and the update message need it).
    const wxPlatformInfo& geefPlatformInfo() const;
    const EnkeleInstantieControle& geefInstantieControle() const { return instantieControle; }

    // The system language of this process, worked out once.
    static int geefSysteemTaal();

protected:
    // Ends this copy once herstart has started the next one: at once here;
    // the toolkit application ends its main loop instead.
    virtual void eindigNaHerstart();

    // Marks the interface language as chosen, here and in the configuration
    // (written, not flushed).
    void markeerTaalGekozen();

    // The application's name as given at construction.
    wxString applicatieNaam;
    // The one configuration object.
    VelmoraWxConfig configuratie;
    // True once an interface language was installed.
    bool taalGekozen;
    // The toolkit's global translations object made by zetLokaliteit.
    wxTranslations* vertalingen;
    // The toolkit language id in use (1 = unknown).
    int taalId;
    // 5 no locale yet, 0 application catalogue added, 2 a step failed.
    int lokaliteitStatus;
    mutable std::unique_ptr<wxPlatformInfo> platformInfo;
    wxStandardPaths* standaardPaden;
    SimpelRTOS rtos;
    IntelProcessor processor;
    VersieNummer versie;
    wxLocale* lokaliteit;
    bool systeemLokaliteitOntbreekt = false;
    wxString laatsteDataPad;
    wxArrayString dataExtensies;
    wxArrayString applicatieNamen;
    // The running-instance lock ($XDG_RUNTIME_DIR).
    EnkeleInstantieControle instantieControle;
    // Registered by the toolkit application class; parent of message boxes.
    wxTopLevelWindow* hoofdVenster;

    // The exit statistics, the language and the last data folder (the
    // destructor's first step; also written when the display is lost).
    void schrijfStopStatistiek();

private:
    wxString instantieNaam() const;
};
