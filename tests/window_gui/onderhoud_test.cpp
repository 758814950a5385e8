// The maintenance commands of the main window: the master-password change
// (refusals, a restart), plain and protected backups, the clean-up of
// old-form blocks, file protection, the two options and the texts about the
// program.
#include <sys/stat.h>

#include <deque>
#include <fstream>
#include <random>

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/srchctrl.h>
#include <wx/timer.h>
#include <wx/statusbr.h>

#include "db_omgeving.h"
#include "desktop/h/desktopBotan.h"
#include "desktop/h/desktopVersnipperaar.h"
#include "desktop/h/productInfo.h"
#include "geschreven_dialogen.h"
#include "toepassing/taalKeuzeDialoog.h"
#include "toepassing/vensters/sorvekVensterIds.h"
#include "toepassing/vensters/vensterDiensten.h"
#include "venster_omgeving.h"

using namespace venstertest;
using namespace sorvekvenster;

namespace {

// Number entries and browser starts from a script; nothing else is used here.
class GeschrevenDiensten : public VensterDiensten {
public:
    // Constructing the object makes it the active service and keeps the one installed before; the
    // destructor puts that one back. As a fixture member it is in place before SetUp runs and is
    // gone again after the test.
    GeschrevenDiensten() : vorige(VensterDiensten::installeer(this)) {}
    ~GeschrevenDiensten() override { VensterDiensten::installeer(vorige); }
    // Text entry and the choice below answer Cancel at once and leave the result argument
    // untouched, so a command that asks for either ends as if the user backed out instead of
    // waiting for input.
    int tekstInvoer(wxWindow*, const wxString&, const wxString&, const wxString&, wxString&) override {
        return wxID_CANCEL;
    }
    int enkeleKeuze(wxWindow*, const wxString&, const wxString&, const wxArrayString&, wxString&) override {
        return wxID_CANCEL;
    }
    int naarKlembord(const wxString&) override { return 1; }
    wxDragResult sleepTekst(wxWindow*, const wxString&) override { return wxDragNone; }
    // Records the address and reports success without starting a browser; the tests compare the
    // recorded addresses.
    bool openInBrowser(const wxString& adres) override {
        geopend.push_back(adres);
        return true;
    }
    // Plays the minutes dialog from the script. With {7} queued it fills in 7 and returns OK; with
    // {-1} it returns Cancel, though getal already holds -1 by then, so the caller has to go by
    // the return value. An empty queue is Cancel too and leaves getal alone.
    int getalInvoer(wxWindow*, const wxString&, const wxString&, const wxString&, long begin, long minimum,
                    long maximum, long& getal) override {
        // Noted before the answer is chosen, so a cancelled dialog adds its proposed value as
        // well.
        voorgesteld.push_back(begin);
        EXPECT_EQ(minimum, 1);
        EXPECT_EQ(maximum, 59);
        if (getallen.empty()) return wxID_CANCEL;
        getal = getallen.front();
        getallen.pop_front();
        return getal < 0 ? wxID_CANCEL : wxID_OK;
    }
    std::deque<long> getallen;  // a negative number is Cancel
    std::vector<long> voorgesteld;
    std::vector<wxString> geopend;

private:
    // Borrowed for the time of the test: it is handed back in the destructor and not deleted here.
    VensterDiensten* vorige;
};

const char* const nieuw = "Nieuw meesterwachtwoord";

// A splitter that keeps a restored file after a CRC mismatch (the user's
// worst answer) and counts the questions.
class BewarendeVersnipperaar : public DesktopVersnipperaar {
public:
    using DesktopVersnipperaar::DesktopVersnipperaar;
    // Starts at zero in a new splitter, so after zetSplitter the count covers the restores done
    // since that call.
    int gevraagd = 0;

protected:
    // Saying yes to keeping a damaged file is the hard case for the caller: the file stays, yet
    // the command must still report a failure.
    bool vraagOpslaanOndanksCRCFout() override {
        ++gevraagd;
        return true;
    }
};

// Scripted dialogs and services around a real window and a real database file. Answers have to be
// queued before a command is sent, because the command runs to its end inside opdracht.
class OnderhoudTest : public VensterTest {
protected:
    // A file database with two accounts, unlocked in the window.
    void bouwKluis() {
        // The order matters: the application has to exist before a file can be opened in it, and
        // the window is built on the opened file. The accounts come after the unlock because their
        // secrets are encrypted with the master password.
        bouwApp();
        openBestand("kluis.dbso");
        bouwVenster();
        ontgrendel();
        voegAccountToe("Bank", "jan", "geheim-1");
        voegAccountToe("Mail", "jan", "geheim-2");
        // Committed so that a test starts without a pending change; what
        // heeftOnbevestigdeWijziging reports later then comes from the test's own steps.
        ASSERT_EQ(app->commitTransaktie(), 0);
        venster->verversLijst();
        // Put in after the unlock, so the window works with the splitter that counts its CRC
        // questions instead of the one it had.
        zetSplitter(meesterWachtwoord);
    }
    // The window's splitter, answering its own CRC question.
    void zetSplitter(const wxString& wachtwoord) {
        // The window holds a plain pointer, so the old splitter has to be deleted before the
        // pointer is overwritten or it would leak. From then on the window's pointer and the
        // fixture's refer to the same object.
        delete venster->versnipperaar;
        splitter = new BewarendeVersnipperaar(venster, wachtwoord);
        venster->versnipperaar = splitter;
    }
    // A second pointer to the window's splitter, not an owner. A change of the master password
    // gives the window another splitter, so after one this pointer must not be used until
    // zetSplitter has been called again.
    BewarendeVersnipperaar* splitter = nullptr;
    // ProcessEvent handles the event synchronously, so the effects can be checked as soon as this
    // returns. The event carries the integer 0; a command that reads a check mark from it needs an
    // event of its own with SetInt.
    void opdracht(int id) {
        wxCommandEvent e(wxEVT_MENU, id);
        venster->GetEventHandler()->ProcessEvent(e);
    }
    // The secret of an account as the current pass phrase decrypts it.
    wxString geheim(const wxString& label) {
        // The lookup is by collection, label and login, so it serves the accounts bouwKluis makes,
        // both with login "jan". Decryption works on the local record; a failure gives a marker
        // text that matches none of the expected secrets.
        AccountRecord a = app->geefAccount("The default collection", label, "jan");
        if (app->ontsleutel(a) != 0) return "<niet leesbaar>";
        return a.geefSleutelveld(0);
    }
    // Queues the answers in the order the command asks for them: Yes to the warning, the current
    // password, the new one and its repetition. It checks nothing itself; the caller looks at the
    // status or the log.
    void veranderNaar(const std::string& huidig, const std::string& nieuwe, const std::string& herhaling) {
        vragen.antwoord(wxID_YES);
        wachtwoorden.geef(huidig).geef(nieuwe).geef(herhaling);
        opdracht(ID_VERANDERHOOFDWACHTWOORD);
    }
    // The same button locks and unlocks. The password is queued after the first click, as locking
    // asks for none. A failing ASSERT here leaves this helper but not the test, so callers check
    // isOntgrendeld again.
    void vergrendelEnOntgrendelMet(const std::string& wachtwoord) {
        klikSlot();
        ASSERT_FALSE(venster->isOntgrendeld());
        wachtwoorden.geef(wachtwoord);
        klikSlot();
    }
    sorvektest::GeschrevenDialogen dialogen;
    GeschrevenDiensten diensten;
};

}  // namespace

// Each refusal must come at its own point in the dialogue and leave the password, the secrets and
// the splitter as they were.
TEST_F(OnderhoudTest, TheChangeIsRefusedWithoutChangingAnything) {
    bouwKluis();
    struct Geval {
        const char* naam;
        // Exactly the passwords asked for up to the refusal: one when the current password is
        // wrong, two when the new one equals it, three when the repetition differs.
        std::vector<std::string> antwoorden;
        const char* fout;
    };
    const Geval gevallen[] = {
        {"wrong current password", {"fout"}, "The entered password does not match the master password. Aborting."},
        {"new equals current", {meesterWachtwoord, meesterWachtwoord}, "The new password matches the old password."},
        {"repeat differs", {meesterWachtwoord, nieuw, "iets anders"}, "The two passwords do not match."},
    };
    // Compared by address after each case: a refused change must not have replaced the splitter.
    DesktopVersnipperaar* oudeSplitter = venster->versnipperaar;
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.naam);
        log.wis();
        vragen.antwoord(wxID_YES);
        for (const std::string& a : g.antwoorden) wachtwoorden.geef(a);
        opdracht(ID_VERANDERHOOFDWACHTWOORD);
        EXPECT_TRUE(log.bevat(g.fout)) << log.alles();
        EXPECT_EQ(wachtwoorden.overgebleven(), 0u) << "nothing asked after the refusal";
        // Zero means the password matches, so the old master password is still the valid one.
        EXPECT_EQ(app->geefBotan().controleerWachtwoord(meesterWachtwoord), 0);
        EXPECT_EQ(geheim("Bank"), "geheim-1");
        EXPECT_EQ(venster->versnipperaar, oudeSplitter);
        // No progress dialog was opened, so the re-encryption of the accounts had not begun.
        EXPECT_TRUE(dialogen.voortgangen().empty());
    }
    // No to the warning asks nothing at all.
    const size_t gevraagd = wachtwoorden.gevraagd().size();
    // The list of asked passwords keeps growing over the test, hence the comparison with the size
    // noted just before.
    vragen.antwoord(wxID_NO);
    opdracht(ID_VERANDERHOOFDWACHTWOORD);
    EXPECT_EQ(wachtwoorden.gevraagd().size(), gevraagd);
}

// A change, the unlock with the new password, and the same after a restart.
TEST_F(OnderhoudTest, ChangeUnlockAndRestart) {
    bouwKluis();
    DesktopVersnipperaar* oudeSplitter = venster->versnipperaar;
    // A revealed row and an empty search field: the list is read again all
    // the same and the reveal ends.
    venster->geselecteerdeRij = 0;
    // Reveals the selected row first; without a reveal in force the checks after the change could
    // not show that the change ends it.
    opdracht(ID_TOONWACHTWOORDEN);
    ASSERT_EQ(venster->accountsLijst->geefOnthuldeRij(), 0);
    ASSERT_TRUE(venster->zoekVeld->IsEmpty());
    veranderNaar(meesterWachtwoord, nieuw, nieuw);
    ASSERT_EQ(venster->status(), "The new master password is initialized and ready for usage.") << log.alles();
    EXPECT_EQ(venster->accountsLijst->geefAantalAccounts(), 2);
    EXPECT_EQ(venster->accountsLijst->geefOnthuldeRij(), -1);
    EXPECT_FALSE(venster->toonWachtwoorden.isAan()) << "the button offers to show again";
    EXPECT_EQ(venster->accountsLijst->OnGetItemText(0, 2), "**********");
    EXPECT_TRUE(log.bevat("All accounts were re-encrypted with the new master password.")) << log.alles();
    EXPECT_EQ(venster->statusBalk->GetForegroundColour(), wxColour(0, 50, 225));
    EXPECT_NE(venster->versnipperaar, oudeSplitter) << "the splitter follows the new password";
    // The prefix match finds the log book entry whatever follows it, and the count of one rules
    // out a second entry for the same change.
    EXPECT_EQ(tel("select count(*) from LogBoekMeldingen where melding like 'The new master password%'"), 1);
    EXPECT_FALSE(app->heeftOnbevestigdeWijziging())
        << "committed: Undo cannot bring the old encryption back";

    // First within the running application, which still has its state in memory; the restart
    // further down then proves that what was written to disk is enough.
    vergrendelEnOntgrendelMet(nieuw);
    ASSERT_TRUE(venster->isOntgrendeld()) << log.alles();
    EXPECT_EQ(geheim("Mail"), "geheim-2");

    sluitVenster();
    sluitApp();
    // The file is not opened by name again: the restarted application has to come up with the same
    // database by itself, as the secret read at the end is stored in it.
    bouwApp(false);
    bouwVenster();
    wachtwoorden.geef(nieuw);
    klikSlot();
    ASSERT_TRUE(venster->isOntgrendeld()) << log.alles();
    EXPECT_EQ(geheim("Bank"), "geheim-1");
}

// No to the first question gives a plain copy, Yes a protected one. Both have to hold the two
// accounts, the protected one after a trip through the decrypt command.
TEST_F(OnderhoudTest, PlainAndProtectedBackupsRestoreAndOpen) {
    bouwKluis();
    vragen.antwoord(wxID_NO).kiesBestand(pad("kopie.dbso"));
    opdracht(wxID_SAVEAS);
    EXPECT_EQ(venster->status(), "The current database was saved in a backup copy.") << log.alles();
    // Read over a separate connection, so the count comes from the copy on disk and not from the
    // database the application has open.
    EXPECT_EQ(dbtest::RuweVerbinding(pad("kopie.dbso")).getal("select count(*) from Accounts"), 2);

    const wxString tijdelijk = wxFileName::GetTempDir();
    // The private folders and any plain copy left beside them.
    auto tijdelijkeMappen = [&] {
        // The system's temporary folder is shared and may hold matching names from elsewhere, so
        // the number is compared before and after instead of with zero. Files are counted along
        // with folders, to catch a copy left outside its folder.
        wxDir tijdelijkeMap(tijdelijk);
        wxString naam;
        size_t gevonden = 0;
        bool verder = tijdelijkeMap.GetFirst(&naam, "SorvekTijdelijk*", wxDIR_DIRS | wxDIR_FILES);
        for (; verder; verder = tijdelijkeMap.GetNext(&naam)) ++gevonden;
        return gevonden;
    };
    const size_t voor = tijdelijkeMappen();
    vragen.antwoord(wxID_YES).kiesBestand(pad("kluis_encrypted__dbso.zip"));
    opdracht(wxID_SAVEAS);
    EXPECT_EQ(venster->status(), "The current database was saved in an encrypted backup copy.") << log.alles();
    // The last dialog of the command is the save dialog. Its recorded text has the proposed name
    // after a bar; the extension of kluis.dbso is folded into that name, giving
    // kluis_encrypted__dbso, because the real extension becomes zip.
    const auto& vraag = vragen.gesteld().back();
    EXPECT_EQ(vraag.filter, "zip|*.zip");
    EXPECT_NE(vraag.tekst.find("|kluis_encrypted__dbso"), std::string::npos) << vraag.tekst;
    EXPECT_EQ(tijdelijkeMappen(), voor) << "the plain copy went with its private folder";
    struct stat info {};
    ASSERT_EQ(::stat(pad("kluis_encrypted__dbso.zip").c_str(), &info), 0);
    // The mask keeps the nine permission bits; 0600 is read and write for the owner and nothing
    // for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Cancel in the save dialog leaves nothing behind either.
    vragen.antwoord(wxID_YES).annuleerBestand();
    opdracht(wxID_SAVEAS);
    EXPECT_EQ(tijdelijkeMappen(), voor);

    // Restored with the window's decrypt command, compression on.
    venster->menuBalk->Check(ID_GEBRUIKKOMPRESSIE, true);
    // The first file chosen is the protected source, the second the target to write.
    vragen.kiesBestand(pad("kluis_encrypted__dbso.zip")).kiesBestand(pad("terug.dbso"));
    opdracht(ID_ONTSLEUTELBESTAND);
    EXPECT_TRUE(log.bevat("The decryption of your file was executed succesfully.")) << log.alles();
    dbtest::RuweVerbinding terug(pad("terug.dbso"));
    EXPECT_EQ(terug.getal("select count(*) from Accounts"), 2);
    EXPECT_EQ(terug.voerUit("pragma integrity_check"), SQLITE_OK);
}

TEST_F(OnderhoudTest, CleanUpReSavesOldFormBlocksAsOneUndoableUnit) {
    bouwKluis();
    // An old-form block: AES without the version tag line.
    DesktopBotan oud(nullptr, 0);
    // A separate cipher object with the same master password, so the application can decrypt the
    // block although it did not make it.
    oud.zetWachtwoord(meesterWachtwoord);
    wxString blok = oud.Encrypt("geheim-oud");
    wxArrayString regels = wxSplit(blok, '\n', '\0');
    // Index 2 is the third line of the block. The zero escape character turns escaping off in
    // wxSplit and wxJoin, so the other lines go back together unchanged.
    regels.RemoveAt(2);
    blok = wxJoin(regels, '\n', '\0');
    // The old date is there to be kept: a clean-up re-saves the block but must not make the
    // account look newly edited. This update is not committed, yet the undo further on is expected
    // to stop at it and leave the old block in place.
    app->ExecuteUpdate("update Accounts set pwd='" + blok + "', datum='2019-05-04' where label=='Bank'");
    // Makes sure the block without its tag line is readable to begin with; otherwise the clean-up
    // would be tested on a broken account.
    ASSERT_EQ(geheim("Bank"), "geheim-oud");
    const int logVoor = tel("select count(*) from LogBoekMeldingen");

    opdracht(ID_MAAKSCHOONDATABASE);
    EXPECT_TRUE(log.bevat("The current database has been cleaned up.")) << log.alles();
    EXPECT_EQ(tel("select count(*) from Accounts where pwd like 'AES-256%'"), 0) << "every block in the new format";
    EXPECT_EQ(tel("select count(*) from Accounts where label=='Bank' and datum=='2019-05-04'"), 1);
    EXPECT_EQ(geheim("Bank"), "geheim-oud");
    EXPECT_EQ(geheim("Mail"), "geheim-2");
    // One entry for the whole clean-up, not one for each account.
    EXPECT_EQ(tel("select count(*) from LogBoekMeldingen"), logVoor + 1);
    ASSERT_TRUE(app->heeftOnbevestigdeWijziging());

    // A single undo has to take back both the re-saved blocks and the log entry, which shows that
    // they belong to one unit.
    opdracht(wxID_UNDO);
    ASSERT_FALSE(app->heeftOnbevestigdeWijziging());
    EXPECT_EQ(tel("select count(*) from Accounts where pwd like 'AES-256%'"), 1) << "the old block is back";
    EXPECT_EQ(tel("select count(*) from LogBoekMeldingen"), logVoor);

    // Abort leaves every account as it was.
    dialogen.bijWerkBij = [](int) { return false; };
    // The progress callback set above returns false, which is the user pressing Abort, so the
    // clean-up stops at a progress step and the old block is still counted afterwards.
    opdracht(ID_MAAKSCHOONDATABASE);
    EXPECT_TRUE(log.bevat("The cleanup action was aborted.")) << log.alles();
    EXPECT_EQ(tel("select count(*) from Accounts where pwd like 'AES-256%'"), 1);
}

// The accounts are re-encrypted on the workers; every one that fails is
// still named, in order, and nothing is re-saved.
TEST_F(OnderhoudTest, CleanUpNamesEveryUndecryptableAccountAndSavesNothing) {
    bouwKluis();
    // There is no where clause, so both accounts get a block that starts like a real one but
    // cannot be decrypted. The commit after it matters for the last check: a pending change could
    // then only come from the clean-up.
    app->ExecuteUpdate("update Accounts set pwd='Threefish-512\nkapot\n'");
    ASSERT_EQ(app->commitTransaktie(), 0);
    // Joins the columns of the rows, in id order, into one text, so a single comparison before and
    // after shows any changed field.
    auto rijen = [&] {
        wxString alles;
        wxSQLite3ResultSet r = app->ExecuteQuery("select * from Accounts order by id");
        while (r.NextRow())
            for (int k = 0; k < r.GetColumnCount(); ++k) alles << r.GetAsString(k) << "|";
        return alles;
    };
    const wxString voor = rijen();
    const int logVoor = tel("select count(*) from LogBoekMeldingen");

    opdracht(ID_MAAKSCHOONDATABASE);
    EXPECT_TRUE(log.bevat("The decryption of some accounts was not possible.")) << log.alles();
    const std::string alles = log.alles();
    // Searched as positions in the whole log to compare the order. The line break after the comma
    // is part of the message.
    const size_t bank = alles.find("Decryption failed for this account:\"The default collection\",\n\"Bank\"");
    const size_t mail = alles.find("Decryption failed for this account:\"The default collection\",\n\"Mail\"");
    EXPECT_NE(bank, std::string::npos) << alles;
    // Needed besides the order check: npos is the largest size_t, so a missing "Mail" message
    // would still count as coming after "Bank".
    EXPECT_NE(mail, std::string::npos) << alles;
    EXPECT_LT(bank, mail) << "in the order of the accounts";
    EXPECT_FALSE(log.bevat("The current database has been cleaned up.")) << alles;
    EXPECT_EQ(rijen(), voor);
    EXPECT_EQ(tel("select count(*) from LogBoekMeldingen"), logVoor);
    EXPECT_FALSE(app->heeftOnbevestigdeWijziging());
}

TEST_F(OnderhoudTest, FileProtectionRoundTripsAndRefusesTheWrongModeOrPassword) {
    bouwKluis();
    // One MiB, 1048576 bytes. The bytes at 0, 3, 6 and so on are 'a' and the rest are
    // pseudo-random, so compression has something to gain but not much. The fixed seed gives the
    // same content on each run.
    std::string inhoud(1 << 20, '\0');
    std::mt19937 rng(7);
    for (size_t i = 0; i < inhoud.size(); ++i) inhoud[i] = static_cast<char>(i % 3 ? rng() : 'a');
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the command reads it.
    std::ofstream(pad("rapport.pdf"), std::ios::binary).write(inhoud.data(), inhoud.size());

    for (const bool comprimeren : {true, false}) {
        SCOPED_TRACE(comprimeren ? "compressed" : "plain");
        venster->menuBalk->Check(ID_GEBRUIKKOMPRESSIE, comprimeren);
        // With compression the old extension moves into the name and zip takes its place; without
        // it the extension stays and the name gets the suffix.
        const std::string beschermd = comprimeren ? "rapport_encrypted__pdf.zip" : "rapport_encrypted.pdf";
        log.wis();
        vragen.kiesBestand(pad("rapport.pdf")).kiesBestand(pad("uit.bin"));  // the extension is forced
        opdracht(ID_VERSLEUTELBESTAND);
        EXPECT_TRUE(log.bevat("The encryption of your file was executed succesfully.")) << log.alles();
        const auto& voorstel = vragen.gesteld().back();
        EXPECT_NE(voorstel.tekst.find("|" + beschermd), std::string::npos) << voorstel.tekst;
        const std::string uitvoer = comprimeren ? "uit.zip" : "uit.pdf";
        ASSERT_TRUE(wxFileName::FileExists(pad(uitvoer)));

        log.wis();
        vragen.kiesBestand(pad(uitvoer)).kiesBestand(pad("terug.pdf"));
        opdracht(ID_ONTSLEUTELBESTAND);
        EXPECT_TRUE(log.bevat("The decryption of your file was executed succesfully.")) << log.alles();
        // Compared inside EXPECT_TRUE, so a mismatch does not print a megabyte of binary data.
        EXPECT_TRUE(sorvektest::leesHeelBestand(pad("terug.pdf")) == inhoud);
        // The log book is not emptied between the passes: the compressed pass comes first and
        // leaves 1, the plain pass makes it 2. A failed decryption in the first pass that logged a
        // success would make it 3.
        EXPECT_EQ(tel("select count(*) from LogBoekMeldingen where melding like 'This file was decrypted:%'"),
                  comprimeren ? 1 : 2);

        // The other compression setting: a failure, never a success.
        log.wis();
        venster->menuBalk->Check(ID_GEBRUIKKOMPRESSIE, !comprimeren);
        vragen.kiesBestand(pad(uitvoer)).kiesBestand(pad("verkeerd.pdf"));
        opdracht(ID_ONTSLEUTELBESTAND);
        EXPECT_TRUE(log.bevat("The decryption of your file failed.")) << log.alles();
        EXPECT_FALSE(log.bevat("executed succesfully")) << log.alles();
        venster->menuBalk->Check(ID_GEBRUIKKOMPRESSIE, comprimeren);
    }

    // A splitter of another master password: the CRC check fails, also
    // when the user keeps the result.
    venster->menuBalk->Check(ID_GEBRUIKKOMPRESSIE, true);
    // Only the splitter gets another password; the master password and uit.zip, left by the first
    // pass, stay as they are. This splitter answers its CRC question with yes.
    zetSplitter("heel iets anders");
    log.wis();
    vragen.kiesBestand(pad("uit.zip")).kiesBestand(pad("verkeerd.pdf"));
    opdracht(ID_ONTSLEUTELBESTAND);
    EXPECT_EQ(splitter->gevraagd, 1);
    EXPECT_TRUE(log.bevat("The decryption of your file failed.")) << log.alles();
    EXPECT_FALSE(log.bevat("executed succesfully")) << log.alles();
}

// A protected backup made before a change of the master password, restored
// after it with the window's own splitter: its question says that the
// password does not match the one the file was protected with and that such
// a backup needs the password of that time; the compression setting is
// named only where the file shows it was the wrong one. Under the earlier
// password the backup restores whole.
TEST_F(OnderhoudTest, ABackupFromBeforeAPasswordChangeIsSaidToNeedThatPassword) {
    // The protected files are made first, then the password is changed, and then they are restored
    // with the splitter the window made for itself.
    bouwKluis();
    vragen.antwoord(wxID_YES).kiesBestand(pad("kluis_encrypted__dbso.zip"));
    opdracht(wxID_SAVEAS);
    ASSERT_EQ(venster->status(), "The current database was saved in an encrypted backup copy.")
        << log.alles();
    std::ofstream(pad("notities.txt")) << "iets om te beschermen\n";
    // Protected without compression, so that the table below has a file for which the
    // decompression setting is the wrong one.
    venster->menuBalk->Check(ID_GEBRUIKKOMPRESSIE, false);
    vragen.kiesBestand(pad("notities.txt")).kiesBestand(pad("notities_encrypted.txt"));
    opdracht(ID_VERSLEUTELBESTAND);
    ASSERT_TRUE(log.bevat("The encryption of your file was executed succesfully.")) << log.alles();
    // This also replaces the counting splitter. From here on the CRC question goes through the
    // scripted message boxes, so it can be answered with No and its text can be read.
    veranderNaar(meesterWachtwoord, nieuw, nieuw);
    ASSERT_EQ(venster->status(), "The new master password is initialized and ready for usage.")
        << log.alles();

    // The other two messages begin with this one, so the last error is compared as a whole below;
    // a search for this text would accept any of the three.
    const std::string mislukt = "The decryption of your file failed.";
    const std::string vergeten = mislukt + " Did you forget to select the decompression option?";
    const std::string nietIngepakt =
        mislukt +
        " The file is not compressed: if it was protected without compression, clear the "
        "decompression option.";
    // The CRC question comes when the compression setting fits the file and the password is the
    // wrong one. With the wrong setting the restore fails before that question, and the message
    // then speaks of the setting.
    const struct {
        const char* naam;
        const char* bestand;
        bool comprimeren;
        bool gevraagd;  // the CRC question
        std::string fout;
    } gevallen[] = {
        {"the backup, decompressed", "kluis_encrypted__dbso.zip", true, true, mislukt},
        {"the backup, not decompressed", "kluis_encrypted__dbso.zip", false, false, vergeten},
        {"a plain file", "notities_encrypted.txt", false, true, mislukt},
        {"a plain file, decompressed", "notities_encrypted.txt", true, false, nietIngepakt},
    };
    for (const auto& geval : gevallen) {
        SCOPED_TRACE(geval.naam);
        log.wis();
        venster->menuBalk->Check(ID_GEBRUIKKOMPRESSIE, geval.comprimeren);
        // Earlier dialogs stay in the record, so the search for the CRC question starts at the
        // first dialog of this case.
        const size_t gesteld = vragen.gesteld().size();
        vragen.kiesBestand(pad(geval.bestand)).kiesBestand(pad("terug.bin"));
        // Queued only when the question is expected; an answer left in the queue would show up in
        // the check after the command and would be taken by the next case.
        if (geval.gevraagd) vragen.antwoord(wxID_NO);
        opdracht(ID_ONTSLEUTELBESTAND);
        EXPECT_EQ(vragen.overgebleven(), 0u);
        size_t crcVragen = 0;
        for (size_t i = gesteld; i < vragen.gesteld().size(); ++i) {
            const auto& vraag = vragen.gesteld()[i];
            // The two file dialogs are in the same record and are passed over by their titles.
            if (vraag.titel != "Assembled file has a CRC mismatch") continue;
            ++crcVragen;
            EXPECT_NE(vraag.tekst.find(
                          "The master password does not match the one the file was protected "
                          "with, or the file is damaged."),
                      std::string::npos)
                << vraag.tekst;
            EXPECT_NE(
                vraag.tekst.find("A backup made before a change of the master password needs the "
                                 "master password of that time."),
                std::string::npos)
                << vraag.tekst;
            // Being damaged is one of two possible causes, so the text must not put it forward as
            // the likely one.
            EXPECT_EQ(vraag.tekst.find("probably corrupted"), std::string::npos) << vraag.tekst;
        }
        EXPECT_EQ(crcVragen, geval.gevraagd ? 1u : 0u);
        // An ASSERT, because back() on an empty list is undefined.
        ASSERT_FALSE(log.fouten().empty()) << log.alles();
        EXPECT_EQ(log.fouten().back(), geval.fout) << log.alles();
        // After No to the CRC question, or a failure before it, nothing may be left under the
        // target name, which the next case uses again.
        EXPECT_FALSE(wxFileName::FileExists(pad("terug.bin")));
    }

    // The backup is whole: the password of its time restores it.
    zetSplitter(meesterWachtwoord);
    log.wis();
    venster->menuBalk->Check(ID_GEBRUIKKOMPRESSIE, true);
    vragen.kiesBestand(pad("kluis_encrypted__dbso.zip")).kiesBestand(pad("terug.dbso"));
    opdracht(ID_ONTSLEUTELBESTAND);
    EXPECT_TRUE(log.bevat("The decryption of your file was executed succesfully.")) << log.alles();
    EXPECT_EQ(splitter->gevraagd, 0);
    dbtest::RuweVerbinding terug(pad("terug.dbso"));
    EXPECT_EQ(terug.getal("select count(*) from Accounts"), 2);
}

// Walks through the clock and the credential store in turn; each step builds on the state the one
// before it left.
TEST_F(OnderhoudTest, OptionsAreSavedAndDoWhatTheirMarksSay) {
    bouwKluis();
    // Time-out clock: ticking asks the minutes, starts the clock and is saved.
    venster->aftelTeller.zetAantal(50);
    diensten.getallen = {7};
    // A real click on a check item carries its new state in the event's integer. Setting the mark
    // from code sends no event, so the mark and the event are set up separately here.
    wxCommandEvent aan(wxEVT_MENU, ID_ZETAUTOLOGOUT);
    aan.SetInt(1);
    venster->menuBalk->Check(ID_ZETAUTOLOGOUT, true);
    venster->GetEventHandler()->ProcessEvent(aan);
    // The proposal is the current period in minutes: 50 ticks of 6 seconds are 300 seconds, which
    // is 5 minutes.
    EXPECT_EQ(diensten.voorgesteld, std::vector<long>{5});
    EXPECT_TRUE(venster->timer.IsRunning());
    // Seven minutes are 70 ticks. The countdown runs from one less, 69, while the configuration
    // keeps the full 70.
    EXPECT_EQ(venster->aftelTeller.geefMaximum(), 69u);
    EXPECT_EQ(leesConfiguratie("/Operationeel/AutoLoguit"), "70");
    EXPECT_EQ(leesConfiguratie("/Operationeel/AutoLoguitAktief"), "1");

    // Cancel in the minutes dialog: off, unmarked, the period kept.
    diensten.getallen = {-1};
    // The same event again still says "checked", so the minutes are asked once more. On Cancel the
    // command itself has to take the mark off, and the earlier 69 stays.
    venster->GetEventHandler()->ProcessEvent(aan);
    EXPECT_FALSE(venster->timer.IsRunning());
    EXPECT_FALSE(venster->menuBalk->IsChecked(ID_ZETAUTOLOGOUT));
    EXPECT_EQ(leesConfiguratie("/Operationeel/AutoLoguitAktief"), "0");
    EXPECT_EQ(venster->aftelTeller.geefMaximum(), 69u);

    // Credential store: on, then the next unlock saves the password even
    // after an empty key ring had switched the use off.
    wxCommandEvent opslag(wxEVT_MENU, ID_GEBRUIKSECRETSTORE);
    opslag.SetInt(1);
    venster->GetEventHandler()->ProcessEvent(opslag);
    EXPECT_TRUE(app->isSecretStoreToegestaan());
    EXPECT_EQ(leesConfiguratie("/Gebruikersinstellingen/GebruikSecretStoreToegangToegestaan"), "1");
    // Switching the option on saves no password by itself in this test; the unlock that follows is
    // what puts it in the key ring.
    vergrendelEnOntgrendelMet(meesterWachtwoord);
    ASSERT_TRUE(venster->isOntgrendeld()) << log.alles();
    EXPECT_EQ(app->haalUitOSSleutelBibliotheek(), meesterWachtwoord) << log.alles();

    // Off with Yes: deleted from the key ring and no longer used.
    opslag.SetInt(0);
    vragen.antwoord(wxID_YES);
    venster->GetEventHandler()->ProcessEvent(opslag);
    EXPECT_TRUE(log.bevat("Your Sorvek authentication password was deleted")) << log.alles();
    EXPECT_FALSE(app->isSecretStoreToegestaan());
    EXPECT_EQ(leesConfiguratie("/Gebruikersinstellingen/GebruikSecretStoreToegangToegestaan"), "0");
    // The mark is not set by hand: the handler for menu updates has to derive it from the state
    // the application now has.
    wxUpdateUIEvent merk(ID_GEBRUIKSECRETSTORE);
    venster->OnOpdrachtUpdate(merk);
    EXPECT_FALSE(merk.GetChecked());
    // An unlock while the use is off, to see that it does not quietly save the password again.
    vergrendelEnOntgrendelMet(meesterWachtwoord);
    EXPECT_TRUE(venster->isOntgrendeld());
    // Allowed again before reading, so that the empty answer speaks for the key ring and not for
    // the switch that was off.
    app->zetSecretStoreToegestaan(true);
    EXPECT_EQ(app->haalUitOSSleutelBibliotheek(), "") << "nothing was saved while the use was off";
}

TEST_F(OnderhoudTest, AboutUpdateWebSiteAndLanguage) {
    bouwKluis();
    ProductInfo product;
    // The parts are packed from the lowest byte up: 5, then 0, then 1, and the letter 'e' in the
    // top byte, which the message must show as 5.0.1.e.
    product.vul("Sorvek", VersieNummer(5u | (0u << 8) | (1u << 16) | (uint32_t('e') << 24)), "test");
    const wxString bericht = SorvekVenster::maakUpdateBericht(product, "Linux");
    EXPECT_NE(bericht.Find("\n\nYou are running the following version:\nSorvek version 5.0.1.e\nLinux\n\n"
                           "Do you want to visit the website in your default web browser?"),
              wxNOT_FOUND)
        << bericht;
    EXPECT_TRUE(bericht.StartsWith("Sorvek does not contain any networking"));

    vragen.antwoord(wxID_NO);
    opdracht(ID_CONTROLEERUPDATES);
    EXPECT_TRUE(diensten.geopend.empty());
    EXPECT_EQ(vragen.gesteld().back().titel, "Sorvek update information");
    vragen.antwoord(wxID_YES);
    opdracht(ID_CONTROLEERUPDATES);
    // An ASSERT, since the next line indexes the list. The earlier No left it empty, so this one
    // entry belongs to the Yes.
    ASSERT_EQ(diensten.geopend.size(), 1u);
    EXPECT_EQ(diensten.geopend[0], SorvekVenster::geefDownloadAdres());

    wxCommandEvent web(wxEVT_BUTTON, ID_WEBSITE);
    venster->GetEventHandler()->ProcessEvent(web);
    ASSERT_EQ(diensten.geopend.size(), 2u);
    EXPECT_EQ(diensten.geopend[1], SorvekVenster::geefWebAdres());
    // The two addresses have to differ, or the checks above could not tell which one a command
    // opened.
    EXPECT_NE(SorvekVenster::geefWebAdres(), SorvekVenster::geefDownloadAdres());

    // With the window unlocked this lets the clock run, so the last check can tell whether the box
    // gave it back running.
    venster->aftelTeller.schakel(true);
    opdracht(wxID_ABOUT);
    // The box is not shown but its contents are recorded, which is what the next checks read.
    ASSERT_EQ(vragen.overVensters().size(), 1u);
    const wxAboutDialogInfo& over = vragen.overVensters()[0].second;
    EXPECT_EQ(over.GetWebSiteURL(), SorvekVenster::geefWebAdres());
    ASSERT_TRUE(over.HasIcon()) << "the box would show the theme's missing-image picture";
    EXPECT_EQ(over.GetIcon().GetSize(), wxSize(32, 34));  // the program's own icon
    const wxArrayString ontwikkelaars = over.GetDevelopers();
    EXPECT_NE(wxJoin(ontwikkelaars, '|'), wxString());
    EXPECT_NE(wxJoin(ontwikkelaars, '|').Find("SQlite  - the most widely used database in the world."), wxNOT_FOUND);
    EXPECT_TRUE(venster->timer.IsRunning()) << "the clock runs again after the box";
}

namespace {

// Answers the language dialog as soon as it is shown: the named language and
// OK, or Cancel for an empty name. A dialog that never comes fails the test
// instead of hanging it.
class TaalAntwoord {
public:
    // Must be constructed before the command that opens the dialog: that command blocks in the
    // modal loop, and the timer events delivered by that loop are what gets kijk called, about 20
    // times a second.
    explicit TaalAntwoord(const wxString& naam_) : naam(naam_) {
        klok.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { kijk(); });
        klok.Start(50);
    }
    bool beantwoord = false;

private:
    // Looks through the open top-level windows for the dialog and answers it; a tick without a
    // dialog just counts towards the limit.
    void kijk() {
        for (wxWindow* w : wxTopLevelWindows) {
            auto* dialoog = dynamic_cast<TaalKeuzeDialoog*>(w);
            // A dialog that exists but is not yet modal is left for a later tick, because EndModal
            // needs the modal loop to be running.
            if (!dialoog || !dialoog->IsModal()) continue;
            // Stopped before the answer, so no later tick can answer the dialog a second time.
            klok.Stop();
            beantwoord = true;
            if (naam.empty()) {
                dialoog->EndModal(wxID_CANCEL);
                return;
            }
            auto* lijst = wxStaticCast(dialoog->FindWindow(TaalKeuzeDialoog::ID_TAALLIJST), wxListCtrl);
            for (long i = 0; i < lijst->GetItemCount(); ++i)
                if (lijst->GetItemText(i) == naam) {
                    // Selecting is done by handing the dialog the event its list would send. A
                    // name that is not in the list selects nothing, and OK then confirms what the
                    // dialog already had.
                    wxListEvent e(wxEVT_LIST_ITEM_SELECTED, TaalKeuzeDialoog::ID_TAALLIJST);
                    e.m_itemIndex = i;
                    dialoog->OnTaalLijstSelected(e);
                }
            dialoog->EndModal(wxID_OK);
            return;
        }
        // 600 ticks of 50 ms. The failure is recorded from inside the timer handler, and
        // beantwoord stays false for the test to see.
        if (++tikken > 600) {  // 30 s
            klok.Stop();
            ADD_FAILURE() << "the language dialog was not shown";
        }
    }
    wxString naam;
    wxTimer klok;
    int tikken = 0;
};

}  // namespace

TEST_F(OnderhoudTest, SetLanguageForgetsTheRowAndAsksToRestart) {
    bouwKluis();
    {
        SCOPED_TRACE("cancelled");
        // A row is selected first, since the command must forget it even when the dialog is
        // cancelled.
        venster->geselecteerdeRij = 1;
        TaalAntwoord antwoord("");
        opdracht(ID_WIJZIGTAAL);
        EXPECT_TRUE(antwoord.beantwoord);
        EXPECT_EQ(venster->geselecteerdeRij, -1);
        // The empty check comes first because back() may not be called on an empty list; with no
        // dialogs at all there was no restart question either.
        EXPECT_TRUE(vragen.gesteld().empty() || vragen.gesteld().back().titel != "Restart the application");
    }
    {
        SCOPED_TRACE("German, restart declined");
        venster->geselecteerdeRij = 0;
        // Queued before the command, as the restart question comes up inside it once the language
        // has been chosen.
        vragen.antwoord(wxID_NO);
        TaalAntwoord antwoord("German");
        opdracht(ID_WIJZIGTAAL);
        EXPECT_TRUE(antwoord.beantwoord);
        EXPECT_EQ(venster->geselecteerdeRij, -1);
        ASSERT_FALSE(vragen.gesteld().empty());
        EXPECT_EQ(vragen.gesteld().back().titel, "Restart the application");
        // The No was really used, so the question was answered by the script.
        EXPECT_EQ(vragen.overgebleven(), 0u);
        EXPECT_TRUE(app->isDBOpen()) << "declined: nothing closed";
        // A window closed for a restart would be waiting for its deferred deletion; declining must
        // leave it out of that list.
        EXPECT_FALSE(app->IsScheduledForDestruction(venster));
    }
}

// The double-click action and the compression mark are kept at once and
// confirmed in the status bar.
TEST_F(OnderhoudTest, DoubleClickAndCompressionChoicesAreSavedAtOnce) {
    bouwKluis();
    // The two choices are each taken in both directions, so the second value has to overwrite the
    // first under the same key.
    const struct {
        int id;
        int vink;
        const char* sleutel;
        const char* waarde;
        const char* status;
    } gevallen[] = {
        {ID_DUBBELKLIKBEWERK, 1, "/Configuratie/Gui/DubbelKlikAktie", "1", "A double click on an account now edits it."},
        {ID_DUBBELKLIKTOON, 1, "/Configuratie/Gui/DubbelKlikAktie", "0",
         "A double click on an account now shows its passwords."},
        {ID_GEBRUIKKOMPRESSIE, 1, "/Operationeel/BestandEnkryptieMetKompressie", "1",
         "Files are now protected and restored with compression."},
        {ID_GEBRUIKKOMPRESSIE, 0, "/Operationeel/BestandEnkryptieMetKompressie", "0",
         "Files are now protected and restored without compression."},
    };
    for (const auto& geval : gevallen) {
        SCOPED_TRACE(geval.status);
        // Sets the mark the way a click would before the event arrives; the event then carries the
        // same state in its integer.
        venster->menuBalk->Check(geval.id, geval.vink != 0);
        wxCommandEvent klik(wxEVT_MENU, geval.id);
        klik.SetInt(geval.vink);
        venster->GetEventHandler()->ProcessEvent(klik);
        // Read while the window and the application are still open, so the value cannot come from
        // a save at closing time.
        EXPECT_EQ(leesConfiguratie(geval.sleutel), geval.waarde);
        EXPECT_EQ(venster->GetStatusBar()->GetStatusText(1), geval.status);
    }
}
