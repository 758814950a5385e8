// Maintenance commands of the main window: the change of the master
// password, the plain or protected backup and the clean-up that re-saves
// every account in the current encrypted format.
#include "toepassing/vensters/sorvekVenster.h"
#include "toepassing/vensters/klokPauze.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/progdlg.h>
#include <wx/srchctrl.h>
#include <wx/statusbr.h>

#include "desktop/h/desktopFunkties.h"
#include "desktop/h/desktopVersnipperaar.h"
#include "desktop/h/desktopVragen.h"
#include "desktop/platform/achtergeblevenKopieen.h"
#include "desktop/platform/eigenDatabase.h"
#include "desktop/platform/xdgMappen.h"
#include "toepassing/accountUitwisseling.h"
#include "toepassing/sorvek.h"
#include "toepassing/sorvekDialogen.h"
#include "toepassing/vensters/sorvekListCtrl.h"
#include "desktop/support/geheim.h"

namespace {

const wxColour statusBlauw(0, 50, 225);

// The texts of one dialog round, overwritten when they go.
struct Geheimen {
    GeheimeTekst huidig, nieuw, herhaling;
};

// A private folder (0700) for the plain copy of a protected backup; it and
// everything in it go when the object goes, on every path. This process
// holds it while it exists: after a kill, the next start removes it.
class PriveMap {
public:
    PriveMap()
        : map(std::string(wxFileName::GetTempDir().utf8_str())),
          pad(wxString::FromUTF8(map.pad())) {}
    ~PriveMap() {
        if (!pad.empty()) wxFileName::Rmdir(pad, wxPATH_RMDIR_RECURSIVE);
    }
    bool isOk() const { return !pad.empty(); }
    wxString geefPad() const { return pad; }

private:
    AchtergeblevenKopieen::PriveMap map;  // released after the folder went
    wxString pad;
};

}  // namespace

void SorvekVenster::OnVeranderHoofdWachtwoordIDClick(wxCommandEvent&) {
    const KlokPauze pauze(*this);
    veranderHoofdWachtwoord();
}

void SorvekVenster::veranderHoofdWachtwoord() {
    // Refused in safe mode before anything is asked (the store says why).
    if (!app->magMasterPasswordVeranderen()) return;
    const int antwoord = vraagJaNee(
        _("All passwords in the database will be decrypted and re-encrypted with a new password.") + "\n" +
            _("Making a backup copy prior to doing this is recommended.") + "\n" +
            _("Do you really want to proceed?"),
        _("Re-encryption of the entire database."), wxYES_NO | wxCENTRE | wxICON_EXCLAMATION | wxICON_QUESTION);
    if (antwoord != wxID_YES) return;

    Geheimen g;
    if (!vraagWachtwoord(_("What is the current master password for accessing your data?"), "Enter Password",
                         WachtwoordVragen::wachtwoordDialoog, g.huidig.tekst()))
        return;
    if (app->geefBotan().controleerWachtwoord(g.huidig.tekst()) != 0) {
        wxLogError("%s", _("The entered password does not match the master password. Aborting."));
        return;
    }
    if (!vraagWachtwoord(_("Please provide a new master password here:"),
                         _("A master password for protecting your database"), WachtwoordVragen::tekstDialoog, g.nieuw.tekst()))
        return;
    if (g.nieuw.tekst() == g.huidig.tekst()) {
        wxLogError("%s", _("The new password matches the old password. Aborting."));
        return;
    }
    if (!vraagWachtwoord(_("Please provide the new master password again"), "Input Text",
                         WachtwoordVragen::tekstDialoog, g.herhaling.tekst()))
        return;
    if (g.herhaling.tekst() != g.nieuw.tekst()) {
        wxLogError("%s", _("The two passwords do not match."));
        return;
    }

    const int resultaat = app->veranderMasterPassword(g.nieuw.tekst());
    if (resultaat == 1) return;  // aborted: nothing changed, reported by the store
    if (resultaat != 0) {
        // The store changed nothing: the old password stays in force for the
        // cipher, the configuration, the database and the file splitter.
        wxLogError("%s", _("An error occurred whilst changing the master password.") + "\n" +
                             _("Nothing was changed; the current master password stays in force."));
        return;
    }
    // The change is committed: now the file splitter follows the new
    // password as well.
    maakVersnipperaar(g.nieuw.tekst());
    const wxString klaar = _("The new master password is initialized and ready for usage.");
    app->doeLogMelding(klaar, true);
    wxLogMessage("%s", _("All accounts were re-encrypted with the new master password."));
    // The old rows and any reveal go (the button offers to show again);
    // setting the search text raises the text event, whose search reads the
    // list again.
    toonWachtwoorden.zetUit();
    accountsLijst->wisAccounts();
    zoekVeld->SetValue(wxEmptyString);
    // After the refill, which writes its own status line.
    SetStatusText(klaar, 1);
    statusBalk->SetForegroundColour(statusBlauw);
}

void SorvekVenster::OnSaveasClick(wxCommandEvent&) {
    const KlokPauze pauze(*this);
    bool beschermd = false;
    if (app->geefBotan().isWachtwoordGezet() == 1 && versnipperaar) {
        const int antwoord = vraagJaNee(
            _("It is recommended to encrypt the backup copy and compress it to a zip file.") + "\n" +
                _("The encrypted backup copy can be later be decrypted using Sorvek's \"Decrypt any file\" "
                  "operation.") +
                "\n" +
                _("Would you like to do that? Otherwise, the copy will be saved as a standard database file."),
            _("Encrypt the backup file now."), wxYES_NO | wxICON_QUESTION | wxCENTRE);
        beschermd = antwoord == wxID_YES;
    }
    if (beschermd)
        maakBeschermdeBackup();
    else if (app->opslaanDB(false) == 0) {
        SetStatusText(_("The current database was saved in a backup copy."), 1);
        SetStatusText(app->geefDBPadOmschrijving(), 2);
    }
}

int SorvekVenster::maakBeschermdeBackup() {
    const wxString voorstel = app->geefDBNaam(false, false) + "_" + _("encrypted") + "__dbso";
    wxString gekozen;
    if (DesktopVragen::huidige().bestandsDialoog(
            this, _("Export of the database to an encrypted and compressed file."),
            app->geefDataBestandsNaam(wxEmptyString).GetPath(), voorstel, "zip|*.zip",
            wxFD_SAVE | wxFD_OVERWRITE_PROMPT | wxFD_CHANGE_DIR, gekozen) != wxID_OK)
        return 1;
    // Neither the open database nor one another copy has open is replaced.
    if (EigenDatabase::weigerUitvoer(gekozen)) return 1;

    // The plain copy of the database lives only in a folder of our own that
    // nobody else can read, and goes with it on every path.
    PriveMap map;
    if (!map.isOk()) {
        wxLogError("%s", _("No private temporary folder could be made for the backup copy."));
        return 2;
    }
    wxFileName kopie(map.geefPad(), "SorvekTijdelijk");
    kopie.SetExt(app->geefDBExtensie());
    if (app->backupDB(kopie) != 0) return 2;
    const int resultaat = versnipperaar->versnipper(kopie, wxFileName(gekozen), wxFileName(),
                                                   DesktopVersnipperaar::modusZlib);
    if (resultaat == 0) SetStatusText(_("The current database was saved in an encrypted backup copy."), 1);
    return resultaat;
}

void SorvekVenster::OnMaakSchoonDatabaseIDClick(wxCommandEvent&) {
    const KlokPauze pauze(*this);
    maakDatabaseSchoon();
}

int SorvekVenster::maakDatabaseSchoon() {
    AccountRecordArray alle = app->geefAlleAccounts();
    const int n = static_cast<int>(alle.GetCount());

    // SQLite compacts only outside a transaction: the pending change is
    // committed first. Safe mode holds its savepoint open, so there the file
    // is not compacted. A compaction that fails (a full disk) stops the
    // clean-up before anything is re-saved.
    bool gecomprimeerd = false;
    if (app->geefTransaktieModus() == 2) {
        wxLogWarning("%s", _("The database file is not compacted in safe mode."));
    } else if (app->schoonDB() == 0) {
        gecomprimeerd = true;
    } else {
        wxLogError("%s", _("The database file could not be compacted.") + "\n" +
                             _("The clean-up was stopped; no account was re-saved."));
        return 2;
    }

    std::unique_ptr<Voortgang> voortgang = SorvekDialogen::huidige().voortgang(
        this, _("Cleanung up all account records"), _("Progress of the cleaning action"), n + 1,
        SorvekDialogen::voortgangStijl);
    DesktopBotan& botan = app->geefBotan();
    // Every account is decrypted and encrypted again on every core; nothing
    // is written before all of them are done.
    std::vector<AccountRecord> omgezet;
    omgezet.reserve(alle.GetCount());
    for (size_t i = 0; i < alle.GetCount(); ++i) omgezet.push_back(alle[i]);
    const uitwisseling::WisBijEinde wisOmgezet{omgezet};  // failed ones may hold decrypted fields
    std::vector<int> uitkomsten;
    const bool klaar = app->herversleutelAlle(botan, botan, omgezet, uitkomsten, [&](size_t k) {
        const int i = static_cast<int>(k);
        return voortgang->werkBij(i, _("Progress of the cleaning action") + " : " +
                                         wxString::Format(_("%d out of %d entries completed."), i, n));
    });
    if (!klaar) {
        wxLogMessage("%s", _("The cleanup action was aborted."));
        return 1;
    }
    bool mislukt = false;
    for (size_t i = 0; i < alle.GetCount(); ++i) {
        if (uitkomsten[i] == 0) continue;
        // Reported on this thread, account by account, as the store reports it.
        mislukt = true;
        AccountRecord kopie(alle[i]);
        app->herversleutel(botan, botan, kopie);
        kopie.wisGeheimeVelden();
    }
    if (mislukt) {
        wxLogWarning("%s", _("The decryption of some accounts was not possible.") + "\n" +
                               _("Please correct these accounts manually (enter the passwords again) or remove them "
                                 "from the collection."));
        return 2;
    }
    AccountRecordArray nieuw;
    for (const AccountRecord& a : omgezet) nieuw.Add(a);
    // One pending modification: the re-saved accounts (each keeps its date)
    // and the log book entry; Undo takes both back. Without accounts there
    // is nothing to re-save (5), and the log book entry is the modification.
    const int resultaat = app->vervangAlle(alle, nieuw, true);
    voortgang->werkBij(n, wxEmptyString);
    if (resultaat != 0 && resultaat != 5) return resultaat;
    app->doeLogMelding(_("The current database has been cleaned up."), false);
    wxString bericht =
        _("The current database has been cleaned up.") + "\n" +
        (gecomprimeerd
             ? _("All passwords have been saved in the new format and the database has been "
                 "vacuum cleaned.")
             : _("All passwords have been saved in the new format; the database file was not "
                 "compacted."));
    // Undo is offered only where it is enabled (not in safe mode).
    if (isIngeschakeld(wxID_UNDO, geefToestand()))
        bericht
            << "\n"
            << _("If you are unsatisfied with the update, you may revert the entire modification now by pressing")
            << DesktopFunkties::tussenAanhalingstekens(_("Undo"), true) << ".";
    wxLogMessage("%s", bericht);
    wxCommandEvent ververs;
    OnRefreshClick(ververs);
    return 0;
}
