// The application object: construction, start-up from the command line,
// the exit hook and the language choice.
#include "toepassing/sorvek.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/utils.h>

#include "desktop/h/desktopFunkties.h"
#include "desktop/h/desktopMeldingen.h"
#include "desktop/platform/achtergeblevenKopieen.h"
#include "desktop/platform/ansiCodePagina.h"
#include "desktop/platform/bestandsGrootteSignaal.h"
#include "desktop/platform/modusHerstel.h"
#include "toepassing/opdrachtRegel.h"
#include "toepassing/sorvekSchema.h"
#include "toepassing/taalKeuzeDialoog.h"

Sorvek& wxGetApp() { return *static_cast<Sorvek*>(wxApp::GetInstance()); }

Sorvek::Sorvek()
    : SQLite3App("Sorvek", "dbso", false, wxEmptyString),
      botan(geefConfiguratie(), 1),
      alleenVersie(false) {
    // The code page in which secrets become bytes: the one of the machine
    // that wrote the blocks (Windows-1252 unless the configuration says
    // otherwise).
    const wxString codePagina =
        geefConfiguratie()->Read("/Configuratie/AnsiCodePagina", AnsiCodePagina::standaardNaam);
    if (!AnsiCodePagina::kiesHuidige(codePagina))
        wxLogError("%s", _("Unknown code page in the configuration:") +
                             DesktopFunkties::tussenAanhalingstekens(codePagina, true));
}

Sorvek::~Sorvek() = default;

int Sorvek::afsluitRoutine() {
    commitTransaktie();
    return 0;
}

int Sorvek::OnExit() { return afsluitRoutine(); }

int Sorvek::stopDatabase() {
    afsluitRoutine();
    // A change that could not be committed (another process holds the file,
    // the file became read-only) is still pending: the caller must not go on
    // as if the database had stopped cleanly.
    return heeftOnbevestigdeWijziging() ? 2 : 0;
}

bool Sorvek::heeftWerkgeheugenWerk() {
    return isDBOpen() && isWerkgeheugenDB() && bestaatTabel(tabelInformatie) &&
           botan.heeftWachtwoordHash() != 0;
}

void Sorvek::bewaarZonderScherm() {
    if (heeftWerkgeheugenWerk()) bewaarWerkgeheugenInBestand();
    botan.bewaarHash();
    SQLite3App::bewaarZonderScherm();
}

bool Sorvek::OnInit() {
    // Above the file-size limit a write then fails with a reported error
    // instead of ending the program on the spot.
    BestandsGrootteSignaal::negeer();
    wxCmdLineParser parser(argc, argv);
    beschrijfOpdrachtRegel(parser);
    const StartBesluit besluit = besluitStart(parser);
    if (besluit.gebruikTonen) parser.Usage();
    if (besluit.versieTonen) {
        delete wxLog::SetActiveTarget(new wxLogStderr);
        wxLogMessage("%s", _("Sorvek, copyright (C) 2025 Velmora. All rights reserved."));
        wxLogMessage("%s", _("Release date and version :") + " " + geefVersieTekst(true));
        // The version was asked for and shown: the program ends with success
        // (OnRun runs no main loop).
        alleenVersie = true;
        return true;
    }
    if (besluit.stoppen) return false;

    // Nothing logged from here on is shown before the main window stands.
    neemSchermLogOver();
    DesktopLogGui::houdVast(true);
    // A logout, a shutdown, `kill` or Ctrl+C in the terminal closes the
    // program as Exit does; a lost display still closes the database.
    vangAfsluitVerzoeken();
    if (onInitRoutines(800, 600, true) != 0) {
        zetHoofdVensterOpScherm();  // no window: the messages come alone
        return false;
    }
    AchtergeblevenKopieen::ruimOp();  // what a backup killed earlier left behind
    ModusHerstel::herstelAchtergelaten();  // a file's mode a killed client run left changed
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG)) wxImage::AddHandler(new wxJPEGHandler);

    const bool getoond = maakHoofdVenster();
    // Every question from here on comes modal over the window, one at a time.
    zetHoofdVensterOpScherm();

    // The configured database is opened only now that the window stands (its
    // notices and questions need the display), and only when it is the one
    // to use: a memory database or a file from the command line replaces it.
    switch (besluit.database) {
        case StartBesluit::geheugen:
            openWerkgeheugenDB(wxEmptyString);
            startHoofdVenster();
            return getoond;
        case StartBesluit::bestandOpenen:
            if (openNieuwPad(wxFileName(besluit.bestand), false, wxEmptyString) != 0)
                wxLogError("%s", _("The presented file is not a Sorvek DB file.") + "\n" +
                                     _("Loading the file was cancelled."));
            break;
        case StartBesluit::onleesbaar:
            wxLogError("%s", _("The presented path is not a readable file."));
            openGeconfigureerdeDB(wxEmptyString);
            break;
        case StartBesluit::geconfigureerd:
            openGeconfigureerdeDB(wxEmptyString);
            if (!isTaalGekozen()) {
                // The database's notices first, then the language question.
                wxLog::FlushActive();
                kiesTaal();
                // Restarted in the chosen language: this copy ends here.
                if (isHerstartBegonnen()) return true;
            }
            break;
    }
    if (getoond && startHoofdVenster() != 0) sluitDB();
    return getoond;
}

int Sorvek::OnRun() { return alleenVersie ? 0 : SQLite3App::OnRun(); }

bool Sorvek::maakHoofdVenster() { return false; }

int Sorvek::startHoofdVenster() { return 0; }

void Sorvek::kiesTaal() {
    wxArrayInt talen;
    for (int taal : {wxLANGUAGE_GERMAN, wxLANGUAGE_ENGLISH, wxLANGUAGE_DUTCH, wxLANGUAGE_FRENCH,
                     wxLANGUAGE_HEBREW_ISRAEL, wxLANGUAGE_ITALIAN, wxLANGUAGE_SPANISH,
                     wxLANGUAGE_SWEDISH_SWEDEN, wxLANGUAGE_JAPANESE_JAPAN, wxLANGUAGE_KOREAN_KOREA})
        talen.Add(taal);
    auto* dialoog = new TaalKeuzeDialoog(geefHoofdVenster(), talen, wxID_ANY,
                                         _("Please select the application language"),
                                         wxDefaultPosition, wxSize(200, 150),
                                         wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    if (dialoog->ShowModal() == wxID_OK) taalGewijzigd(dialoog->geefGekozenTaal());
    dialoog->Destroy();
}
