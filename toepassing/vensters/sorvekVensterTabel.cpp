// The static event table of the main window: command ids to their command
// and update-UI handlers. Ids that a button and a menu item share appear
// once per event type with the same handlers.
#include "toepassing/vensters/sorvekVenster.h"

#include <wx/listctrl.h>
#include <wx/tglbtn.h>

#include "toepassing/vensters/sorvekVensterIds.h"

using namespace sorvekvenster;

// clang-format off
wxBEGIN_EVENT_TABLE(SorvekVenster, wxFrame)
    EVT_CLOSE(SorvekVenster::OnCloseWindow)
    EVT_MENU_HIGHLIGHT(ID_SORVEKVENSTER, SorvekVenster::OnMenuHighlight)

    EVT_TOGGLEBUTTON(ID_VERKRIJGTOEGANG, SorvekVenster::OnVerkrijgToegangIDClick)
    EVT_MENU(ID_VERKRIJGTOEGANG, SorvekVenster::OnVerkrijgToegangIDClick)
    EVT_UPDATE_UI(ID_VERKRIJGTOEGANG, SorvekVenster::OnDatabaseOpenUpdate)

    EVT_UPDATE_UI(ID_SCHAKELSLECHTSLEZEN, SorvekVenster::OnDatabaseOpenUpdate)
    EVT_UPDATE_UI(ID_TOONWACHTWOORDEN, SorvekVenster::OnToonWachtwoordenIDUpdate)
    EVT_UPDATE_UI(ID_TOONKOMMENTAAR, SorvekVenster::OnToonKommentaarIDUpdate)
    EVT_UPDATE_UI(ID_OPENURL, SorvekVenster::OnOpenURLIDUpdate)
    EVT_UPDATE_UI(wxID_ADD, SorvekVenster::OnAddUpdate)
    EVT_UPDATE_UI(ID_BEWERKACCOUNT, SorvekVenster::OnBewerkAccountIDUpdate)
    EVT_UPDATE_UI(wxID_DUPLICATE, SorvekVenster::OnBewerkAccountIDUpdate)
    EVT_UPDATE_UI(ID_VERPLAATSITEM, SorvekVenster::OnVerplaatsItemNaarAndereVerzamelingIDUpdate)
    EVT_UPDATE_UI(wxID_DELETE, SorvekVenster::OnDeleteUpdate)
    EVT_UPDATE_UI(wxID_REFRESH, SorvekVenster::OnOntgrendeldUpdate)
    EVT_UPDATE_UI(wxID_EXIT, SorvekVenster::OnExitUpdate)
    EVT_UPDATE_UI(ID_VERZAMELINGENLIJST, SorvekVenster::OnVerzamelingenLijstIDUpdate)
    EVT_UPDATE_UI(wxID_UNDO, SorvekVenster::OnUndoUpdate)
    EVT_UPDATE_UI(ID_COMMIT, SorvekVenster::OnUndoUpdate)
    EVT_UPDATE_UI(ID_COMMITDATABASE, SorvekVenster::OnUndoUpdate)
    EVT_UPDATE_UI(ID_VEILIGMODE, SorvekVenster::OnVeiligModeIDUpdate)
    EVT_UPDATE_UI(ID_ZOEKCRITERIA, SorvekVenster::OnClearUpdate)
    EVT_UPDATE_UI(ID_ZOEKEXACT, SorvekVenster::OnClearUpdate)
    EVT_UPDATE_UI(ID_ZOEKVELD, SorvekVenster::OnOntgrendeldUpdate)
    EVT_UPDATE_UI(wxID_CLEAR, SorvekVenster::OnClearUpdate)
    EVT_UPDATE_UI(wxID_NEW, SorvekVenster::OnGeenDatabaseUpdate)
    EVT_UPDATE_UI(ID_SORVEKTEMPDB, SorvekVenster::OnGeenDatabaseUpdate)
    EVT_UPDATE_UI(wxID_OPEN, SorvekVenster::OnGeenDatabaseUpdate)
    EVT_UPDATE_UI(ID_OPENDBSLECHTSLEZEN, SorvekVenster::OnGeenDatabaseUpdate)
    EVT_UPDATE_UI(wxID_SAVEAS, SorvekVenster::OnDatabaseOpenUpdate)
    EVT_UPDATE_UI(wxID_CLOSE, SorvekVenster::OnDatabaseOpenUpdate)
    EVT_UPDATE_UI(ID_EXPORTDUMPBESTAND, SorvekVenster::OnExportDumpBestandIDUpdate)
    EVT_UPDATE_UI(ID_IMPORTDUMPBESTAND, SorvekVenster::OnImportDumpBestandIDUpdate)
    EVT_UPDATE_UI(ID_EXPORTEERCSVBESTAND, SorvekVenster::OnExportDumpBestandIDUpdate)
    EVT_UPDATE_UI(ID_IMPORTEERCSVBESTAND, SorvekVenster::OnImportDumpBestandIDUpdate)
    EVT_UPDATE_UI(ID_TOONDATABASEBESTAND, SorvekVenster::OnDatabaseOpenUpdate)
    EVT_UPDATE_UI(ID_TOONLOGBOEK, SorvekVenster::OnDatabaseOpenUpdate)
    EVT_UPDATE_UI(ID_MAAKSCHOONDATABASE, SorvekVenster::OnMaakSchoonDatabaseIDUpdate)
    EVT_UPDATE_UI(ID_KOPIEERLOGIN, SorvekVenster::OnKopieerLoginIDUpdate)
    EVT_UPDATE_UI(ID_KOPIEERWACHTWOORD, SorvekVenster::OnKopieerLoginIDUpdate)
    EVT_UPDATE_UI(ID_KOPIEERSLEUTELVELD2, SorvekVenster::OnKopieerLoginIDUpdate)
    EVT_UPDATE_UI(ID_KOPIEERGEHELEACCOUNT, SorvekVenster::OnKopieerLoginIDUpdate)
    EVT_UPDATE_UI(ID_VOEGTOEVERZAMELING, SorvekVenster::OnVoegToeVerzamelingIDUpdate)
    EVT_UPDATE_UI(ID_VERWIJDERVERZAMELING, SorvekVenster::OnVoegToeVerzamelingIDUpdate)
    EVT_UPDATE_UI(ID_VERANDERVERZAMELING, SorvekVenster::OnVoegToeVerzamelingIDUpdate)
    EVT_UPDATE_UI(ID_VERSLEUTELBESTAND, SorvekVenster::OnOntgrendeldUpdate)
    EVT_UPDATE_UI(ID_ONTSLEUTELBESTAND, SorvekVenster::OnOntgrendeldUpdate)
    EVT_UPDATE_UI(ID_GEBRUIKKOMPRESSIE, SorvekVenster::OnOntgrendeldUpdate)
    EVT_UPDATE_UI(ID_TOONAPPLICATIEINFO, SorvekVenster::OnDatabaseOpenUpdate)
    EVT_UPDATE_UI(ID_DUBBELKLIKTOON, SorvekVenster::OnDatabaseOpenUpdate)
    EVT_UPDATE_UI(ID_DUBBELKLIKBEWERK, SorvekVenster::OnDatabaseOpenUpdate)
    EVT_UPDATE_UI(ID_ZETAUTOLOGOUT, SorvekVenster::OnDatabaseOpenUpdate)
    EVT_UPDATE_UI(ID_VERANDERHOOFDWACHTWOORD, SorvekVenster::OnOntgrendeldUpdate)
    EVT_UPDATE_UI(ID_GEBRUIKSECRETSTORE, SorvekVenster::OnGebruikSecretStoreIDUpdate)
    EVT_UPDATE_UI(ID_VBSSTATUS, SorvekVenster::OnVBSActiefUpdate)
    EVT_UPDATE_UI(ID_VBSUPDATE, SorvekVenster::OnVBSActiefUpdate)
    EVT_UPDATE_UI(ID_VBSCOMMIT, SorvekVenster::OnVBSActiefUpdate)
    EVT_UPDATE_UI(ID_VBSREVERT, SorvekVenster::OnVBSActiefUpdate)
    EVT_UPDATE_UI(ID_VBSCUSTOM, SorvekVenster::OnVBSActiefUpdate)
    EVT_UPDATE_UI(ID_AUTOVBS, SorvekVenster::OnVBSActiefUpdate)
wxEND_EVENT_TABLE()
    // clang-format on
