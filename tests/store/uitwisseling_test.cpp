// CSV export, dump export and dump import: exact round trips of awkward
// values, private all-or-nothing files, refused and failing exports, the
// reading of malformed dumps and the undo of a cancelled import.
#include "winkel_omgeving.h"

#include <csignal>
#include <fstream>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/dir.h>
#include <wx/filename.h>

#include "desktop/h/desktopGrid.h"
#include "toepassing/accountUitwisseling.h"
#include "toepassing/sorvekSchema.h"

using namespace winkeltest;

namespace {

// Asks only whether the path exists, so a file that may not be read still counts as present.
bool bestaat(const std::string& pad) { return access(pad.c_str(), F_OK) == 0; }

// Gives the permission bits without the file type: a regular file with mode 0100600 gives 0600.
// When the file cannot be examined the result is 0, which cannot pass for the expected 0600.
unsigned modus(const std::string& pad) {
    struct stat st {};
    if (stat(pad.c_str(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

// The names in a folder, apart from the given one.
std::vector<std::string> inhoudVan(const std::string& map) {
    std::vector<std::string> namen;
    wxDir dir(map);
    wxString naam;
    // Hidden files are included so that a temporary file whose name starts with a dot shows up as
    // a leftover. Subfolders are not listed.
    for (bool ok = dir.GetFirst(&naam, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); ok; ok = dir.GetNext(&naam))
        namen.push_back(naam.utf8_string());
    return namen;
}

// Runs werk in a child process (a copy of this one) and gives its exit code;
// -1 when it did not end normally.
int inKind(const std::function<int()>& werk) {
    const pid_t kind = fork();
    // The child leaves through _exit, so it runs no exit handlers or static destructors of the
    // copied test process. Only the low eight bits of the result arrive, and a failed expectation
    // in the child is not seen by the parent, so werk must put its findings into a number from 0
    // to 255.
    if (kind == 0) _exit(werk());
    int status = 0;
    // The test for a failed fork has to come first: waitpid with -1 would wait for any child. A
    // child ended by a signal also gives -1, which no normal exit code can equal.
    if (kind < 0 || waitpid(kind, &status, 0) != kind || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Values that trip naive CSV and dump writers.
struct Lastig {
    // The texts are UTF-8 and become wide strings in lastig(). Labels must differ between the
    // rows, because the tests pair accounts by label.
    const char* label;
    const char* login;
    const char* wachtwoord;
    const char* tweede;
    const char* url;
    const char* commentaar;
    bool versleuteld;
};
// The rows cover quotes, semicolons and line breaks, then outer blanks, a lone tab and empty
// values, then non-ASCII text. The last url is split into two literals because the c of cher is a
// hexadecimal digit and would otherwise be read as part of the escape before it.
const Lastig lastige[] = {
    {"quote \"in\" label", "semi;colon", "pw\";cut", "\"\"", "https://x.test/?a=1;b=\"2\"",
     "line one\nline two;\n\"quoted\"", true},
    {"  blanks  ", " login ", "  pw with blanks  ", "\t", "", "", false},
    // Characters of the ANSI code page only: the cipher refuses others.
    {"caf\xC3\xA9 \xE2\x82\xAC", "gr\xC3\xBC\xC3\x9F", "\xC2\xA3 key \xC3\xA6", "\xC3\xA9\n\n",
     "https://b\xC3\xBC" "cher.test", "remark \xC3\xA9\n", false},
};

// Each test has its own in-memory store, while the exported files are real ones in a temporary
// folder. Passwords and choices that the exports ask for are queued in dialogen before the call.
class UitwisselTest : public WinkelTest {
protected:
    void SetUp() override {
        WinkelTest::SetUp();
        startGeheugen();
    }

    // A failed ASSERT leaves only this helper and not the test that called it, hence the captured
    // messages in the output. The same holds for slaOp().
    void voegVerzamelingToe(const wxString& naam) {
        ASSERT_EQ(app->voegToe(CollectionRecord(naam, "test"), true), 0) << log.alles();
    }
    // The fixed date in February 2024 makes it visible when an export or import puts the current
    // day in its place.
    AccountRecord lastig(const wxString& verzameling, const Lastig& l) {
        return AccountRecord(verzameling, wxString::FromUTF8(l.label), wxString::FromUTF8(l.login),
                             wxString::FromUTF8(l.wachtwoord), wxString::FromUTF8(l.tweede),
                             wxString::FromUTF8(l.url), wxString::FromUTF8(l.commentaar), l.versleuteld,
                             wxDateTime(3, wxDateTime::Feb, 2024));
    }
    // Takes the record by value, so the encryption changes a copy and the caller keeps the
    // readable one.
    void slaOp(AccountRecord a) {
        ASSERT_EQ(app->versleutel(a), 0);
        ASSERT_EQ(app->voegToe(a, true), 0) << log.alles();
    }
    void vulLastig(const wxString& verzameling) {
        voegVerzamelingToe(verzameling);
        for (const Lastig& l : lastige) slaOp(lastig(verzameling, l));
    }
    // The accounts of a collection, decrypted, in label order.
    std::vector<AccountRecord> leesTerug(const wxString& verzameling) {
        AccountRecordArray rijen;
        EXPECT_EQ(app->geefAccounts(verzameling, "", "", rijen), 0);
        std::vector<AccountRecord> uit;
        for (size_t i = 0; i < rijen.size(); ++i) {
            // Works on a copy of the row, which is decrypted in place. A result of 2 counts as a
            // failure; other results are accepted.
            AccountRecord a(rijen[i]);
            EXPECT_NE(app->ontsleutel(a), 2);
            uit.push_back(a);
        }
        // The fixed order lets a caller compare two collections index by index, whatever order the
        // store returned.
        std::sort(uit.begin(), uit.end(), [](const auto& a, const auto& b) { return a.label < b.label; });
        return uit;
    }
    wxFileName bestand(const std::string& naam) const { return wxFileName(wxString::FromUTF8(pad(naam))); }
};

// Leaves out the collection, since an imported copy lives in another one, and the encryption flag.
// Dates are compared by day only, so a time of day has no influence.
void vergelijk(const AccountRecord& a, const AccountRecord& b, const std::string& wat) {
    EXPECT_EQ(a.label, b.label) << wat;
    EXPECT_EQ(a.login, b.login) << wat;
    for (int i = 0; i < 2; ++i) EXPECT_EQ(a.geefSleutelveld(i), b.geefSleutelveld(i)) << wat << " field " << i;
    EXPECT_EQ(a.url, b.url) << wat;
    EXPECT_EQ(a.commentaar, b.commentaar) << wat;
    EXPECT_EQ(a.datum.Format("%Y-%m-%d"), b.datum.Format("%Y-%m-%d")) << wat;
}

}  // namespace

TEST_F(UitwisselTest, CSVExportReadsBackExactlyThroughTheImportReader) {
    vulLastig("Tricky");
    // The choice is given as a position in the list of collection names, so it is looked up at
    // this moment; adding a collection later could shift it.
    dialogen.wachtwoord(meesterWachtwoord).kies({static_cast<int>(app->geefVerzamelingNamen().Index("Tricky"))});
    ASSERT_EQ(app->exporteerCSV(bestand("tricky.csv")), 0) << log.alles();
    EXPECT_EQ(modus(pad("tricky.csv")), 0600u);
    // The folder holds the export and nothing else, so no temporary file remained beside it.
    EXPECT_EQ(inhoudVan(map.path()), std::vector<std::string>{"tricky.csv"});

    const std::string bytes = sorvektest::leesHeelBestand(pad("tricky.csv"));
    const DesktopGrid::CSVInhoud inhoud = DesktopGrid::leesCSVBytes(bytes.data(), bytes.size(), 0);
    EXPECT_TRUE(inhoud.onafgeslotenRijen.empty());
    // Title, collection line, header and separator rows come first; the
    // accounts stand between the two separator rows.
    std::vector<std::vector<wxString>> rijen;
    // Flips at each separator row, and the separator itself is skipped. The first one starts the
    // accounts and the second ends them, so title, header and anything after the second are not
    // collected.
    bool tussen = false;
    for (const auto& rij : inhoud.alsTeksten()) {
        if (!rij.empty() && rij[0] == "=========") {
            tussen = !tussen;
            continue;
        }
        if (tussen) rijen.push_back(rij);
    }
    const std::vector<AccountRecord> opgeslagen = leesTerug("Tricky");
    ASSERT_EQ(rijen.size(), opgeslagen.size());
    for (const auto& rij : rijen) {
        // The columns are label, login, both passwords, url, remarks and date, in the order used
        // to build the record below.
        ASSERT_EQ(rij.size(), 7u);
        // Matched by label because the rows of the file need not stand in the sorted order of
        // leesTerug().
        const auto it = std::find_if(opgeslagen.begin(), opgeslagen.end(),
                                     [&](const AccountRecord& a) { return a.label == rij[0]; });
        ASSERT_NE(it, opgeslagen.end()) << rij[0].utf8_string();
        AccountRecord gelezen("Tricky", rij[0], rij[1], rij[2], rij[3], rij[4], rij[5], false, wxDateTime());
        gelezen.datum.ParseISODate(rij[6]);
        vergelijk(gelezen, *it, rij[0].utf8_string());
    }
    EXPECT_EQ(tel("select count(*) from " + tabelLogboek + " where melding like 'Database export CSV to file%'"), 1);
}

TEST_F(UitwisselTest, FailedOrCancelledExportsLeaveNothingAndKeepAnExistingFile) {
    vulLastig("Tricky");
    const int index = app->geefVerzamelingNamen().Index("Tricky");
    // The collection choice cancelled.
    {
        // The stream is a temporary that closes at the end of this statement, so the old content
        // is on disk before the export starts.
        std::ofstream(pad("oud.csv")) << "earlier";
        dialogen.wachtwoord(meesterWachtwoord).annuleerKeuze();
        EXPECT_EQ(app->exporteerCSV(bestand("oud.csv")), 1);
        // An empty selection ends with 1 just like a cancelled one, but it also leaves a message.
        dialogen.wachtwoord(meesterWachtwoord).kies({});
        EXPECT_EQ(app->exporteerDump(bestand("oud.csv")), 1);
        EXPECT_TRUE(log.bevat("Nothing was selected."));
    }
    // Cancel in the progress dialog (its first update is the only certain one).
    dialogen.wachtwoord(meesterWachtwoord).kies({index}).breekAfBijUpdate(1);
    EXPECT_EQ(app->exporteerCSV(bestand("oud.csv")), 1);
    dialogen.wachtwoord(meesterWachtwoord).kies({index}).breekAfBijUpdate(1);
    EXPECT_EQ(app->exporteerDump(bestand("oud.csv")), 1);
    // Four exports aimed at this file have ended early by now, and its old content must have
    // survived all of them.
    EXPECT_EQ(sorvektest::leesHeelBestand(pad("oud.csv")), "earlier");

    // An account that cannot be decrypted fails the export: no partial file
    // and never a placeholder in place of a password.
    voerUit("update " + tabelAccounts + " set pwd='Threefish-512\ngarbage\nEV-2\nAAAA\nAAAA\n' where label like 'caf%'");
    log.wis();
    dialogen.wachtwoord(meesterWachtwoord).kies({index});
    EXPECT_EQ(app->exporteerCSV(bestand("oud.csv")), 2);
    EXPECT_TRUE(log.bevat("Decryption failed for this account:")) << log.alles();
    EXPECT_TRUE(log.bevat("nothing was written")) << log.alles();
    dialogen.wachtwoord(meesterWachtwoord).kies({index});
    // The dump goes to a name that does not exist yet, so the listing below also proves that a
    // failed export leaves no new file.
    EXPECT_EQ(app->exporteerDump(bestand("nieuw.dbsod")), 2);
    EXPECT_EQ(sorvektest::leesHeelBestand(pad("oud.csv")), "earlier");
    EXPECT_EQ(inhoudVan(map.path()), std::vector<std::string>{"oud.csv"});
    // Failed and cancelled exports must not appear in the log book as if they had taken place.
    EXPECT_EQ(tel("select count(*) from " + tabelLogboek + " where melding like 'Database export%'"), 0);
    // A queued answer left over would mean that an export stopped before it asked its question, so
    // that a check above passed for the wrong reason.
    EXPECT_EQ(dialogen.overgebleven(), 0u);
}

TEST_F(UitwisselTest, ExportIntoAReadOnlyFolderOrAFullDiskLeavesNothingAndSaysSo) {
    vulLastig("Tricky");
    // Plain remarks make the file long without more key derivations.
    for (int i = 0; i < 3; ++i) slaOp(account("Tricky", wxString::Format("filler %d", i), "me", "https://",
                                                  wxString('x', 1000)));
    const int index = app->geefVerzamelingNamen().Index("Tricky");
    sorvektest::TempDir alleenLezen{"sorvek-alleenlezen"};
    // The owner may list and enter the folder but not create files in it, and inhoudVan() can
    // still read it afterwards.
    chmod(alleenLezen.path().c_str(), 0500);

    struct Geval {
        const char* naam;
        std::string doel;
        bool volleSchijf;
        const char* melding;
    };
    const Geval gevallen[] = {
        {"read-only folder", alleenLezen.file("x.csv"), false, "for writing."},
        {"full disk", pad("vol.csv"), true, "nothing was written"},
    };
    for (const Geval& g : gevallen) {
        // Both exports write through the same private writer: one of each
        // per case keeps the test short (every export checks the password).
        for (bool dump : {g.volleSchijf, !g.volleSchijf}) {
            // The full disk runs the dump and then the CSV export. The read-only folder runs the
            // CSV export only, so there are three child processes in all.
            if (dump && !g.volleSchijf) continue;
            // A child is needed because the lowered hard limit and the change of user cannot be
            // taken back by an ordinary process and would spoil the tests that follow.
            const int code = inKind([&] {
                if (g.volleSchijf) {
                    // By default this signal ends the process when a file passes its size limit.
                    // Ignored, it lets the write fail with an error that the export can report.
                    std::signal(SIGXFSZ, SIG_IGN);
                    // The limit is 2000 bytes for each file, and the three filler remarks alone
                    // hold 3000 characters, so neither export can fit.
                    const rlimit grens{2000, 2000};
                    setrlimit(RLIMIT_FSIZE, &grens);
                } else if (geteuid() == 0 && setuid(65534) != 0) {
                    return 90;  // root writes anywhere: become nobody first
                }
                log.wis();
                // The answers are queued in the child's own copy of dialogen; the queue of the
                // parent stays as it was.
                dialogen.wachtwoord(meesterWachtwoord).kies({index});
                const wxFileName doel(wxString::FromUTF8(g.doel));
                const int resultaat = dump ? app->exporteerDump(doel) : app->exporteerCSV(doel);
                // Packs both findings into one exit code: result 2 with the expected message gives
                // 2 * 10 + 1 = 21, and the same failure without the message gives 20.
                return resultaat * 10 + (log.bevat(g.melding) ? 1 : 0);
            });
            EXPECT_EQ(code, 21) << g.naam << (dump ? " dump" : " CSV");
        }
    }
    // The children wrote into the real folders, so the parent can look for leftovers after they
    // have ended.
    EXPECT_TRUE(inhoudVan(map.path()).empty());
    EXPECT_TRUE(inhoudVan(alleenLezen.path()).empty());
    chmod(alleenLezen.path().c_str(), 0700);
}

TEST_F(UitwisselTest, DumpOfTwoCollectionsImportsIntoImportedCollectionsFieldByField) {
    vulLastig("Alpha");
    voegVerzamelingToe("Beta");
    slaOp(account("Beta", "Web", "me", "https://b.test", "multi\nline\nremark"));
    slaOp(account("Beta", "Mail", "you"));
    const wxArrayString namen = app->geefVerzamelingNamen();
    dialogen.wachtwoord(meesterWachtwoord).kies({namen.Index("Alpha"), namen.Index("Beta")});
    ASSERT_EQ(app->exporteerDump(bestand("twee.dbsod")), 0) << log.alles();
    EXPECT_EQ(modus(pad("twee.dbsod")), 0600u);

    // Also with CR LF line ends: the same entries.
    std::string crlf;
    // Also changes the line breaks inside the values. The reader has to turn them back into LF, or
    // the multi-line remarks would differ.
    for (char c : sorvektest::leesHeelBestand(pad("twee.dbsod")))
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    std::ofstream(pad("crlf.dbsod"), std::ios::binary) << crlf;

    const int accountsVoorImport = tel("select count(*) from " + tabelAccounts);
    ASSERT_EQ(app->importeerDump(bestand("twee.dbsod")), 0) << log.alles();
    for (const char* naam : {"Alpha", "Beta"}) {
        // The import puts each collection under its old name with imported_ in front, so the
        // originals are still there to compare with.
        const std::vector<AccountRecord> bron = leesTerug(naam), kopie = leesTerug(wxString("imported_") + naam);
        ASSERT_EQ(bron.size(), kopie.size()) << naam;
        for (size_t i = 0; i < bron.size(); ++i) vergelijk(kopie[i], bron[i], bron[i].label.utf8_string());
    }
    EXPECT_EQ(tel("select count(*) from " + tabelVerzamelingen + " where naam like 'imported_%'"), 2);
    // The import is left pending as a whole, which is what makes the single undo below possible.
    EXPECT_TRUE(app->heeftOnbevestigdeWijziging());

    // Undo takes the whole import back in one step.
    ASSERT_EQ(app->rollbackTransaktie(wxEmptyString), 0);
    EXPECT_EQ(tel("select count(*) from " + tabelVerzamelingen + " where naam like 'imported_%'"),
              0);
    EXPECT_EQ(tel("select count(*) from " + tabelAccounts), accountsVoorImport);
    EXPECT_FALSE(app->heeftOnbevestigdeWijziging());
    // Stored again after the undo, so that the next import meets accounts that already exist.
    ASSERT_EQ(app->importeerDump(bestand("twee.dbsod")), 0) << log.alles();

    // A second import stores nothing new and names every refused entry.
    log.wis();
    const int voor = tel("select count(*) from " + tabelAccounts);
    EXPECT_EQ(app->importeerDump(bestand("crlf.dbsod")), 5);
    EXPECT_EQ(tel("select count(*) from " + tabelAccounts), voor);
    int fouten = 0;
    // Each comparison adds 0 or 1, so only messages with exactly this text are counted. Alpha has
    // three accounts and Beta two, which makes five refused entries.
    for (const std::string& f : log.fouten()) fouten += f == "Error writing entry to file.";
    EXPECT_EQ(fouten, 5);
}

TEST_F(UitwisselTest, DumpExportRefusesValuesThatWouldNotReadBack) {
    voegVerzamelingToe("Odd");
    slaOp(account("Odd", "fine", "me"));
    // The remark contains the text that closes a value in a dump; a reader would stop there and
    // lose the rest.
    AccountRecord a = account("Odd", "end marker", "me", "https://", "a ##>> b");
    slaOp(a);
    // Here the opening marker stands in a password, so the key fields need the same check as the
    // readable ones.
    AccountRecord b("Odd", "start marker", "me", "pw<<##", "", "", "", false, wxDateTime::Today());
    slaOp(b);
    // A line inside the remark looks like the end of an entry and would cut the account short when
    // read back.
    slaOp(account("Odd", "marker line", "me", "https://", "first\n#*# [End of Entry 1]\nlast"));
    log.wis();
    dialogen.wachtwoord(meesterWachtwoord).kies({static_cast<int>(app->geefVerzamelingNamen().Index("Odd"))});
    EXPECT_EQ(app->exporteerDump(bestand("odd.dbsod")), 2);
    EXPECT_FALSE(bestaat(pad("odd.dbsod")));
    // All three labels must be reported, so the export may not stop at the first value it refuses.
    // The harmless account is not named, yet one bad value is enough to prevent the file.
    for (const char* label : {"end marker", "start marker", "marker line"})
        EXPECT_TRUE(log.bevat(label)) << label << "\n" << log.alles();
    EXPECT_FALSE(log.bevat("\"fine\""));
}

// Needs no fixture: the reader takes plain bytes and a length and touches no store.
TEST(DumpLezer, MalformedDumpsAreReadWithoutTrustingTheirNumbers) {
    using uitwisseling::DumpOnderdeel;
    auto lees = [](const std::string& tekst) { return uitwisseling::leesDumpBytes(tekst.data(), tekst.size()); };
    // A complete entry has eight values: collection, label, login, two passwords, url, remarks and
    // date. The url is empty here and the remark, at index 6, runs over two lines.
    const std::string ingave =
        "#*# [Start of Entry 1]\n<<##C##>>\n<<##L##>>\n<<##me##>>\n<<##p##>>\n<<##q##>>\n<<####>>\n<<##r\nr2##>>\n"
        "<<##2024-01-02##>>\n#*# [End of Entry 1]\n";
    struct Geval {
        const char* naam;
        std::string grootte;
        int32_t verwacht;
    };
    // A size that is negative, not a number or too large for 32 bits signed becomes 0, and
    // 2147483647 is the largest that is kept. Blanks before the number and words after it are
    // ignored.
    for (const Geval& g : {Geval{"negative", "-5", 0}, Geval{"huge", "99999999999999999999", 0},
                           Geval{"beyond 32 bits", "4294967296", 0}, Geval{"text", "many", 0},
                           Geval{"empty", "", 0}, Geval{"largest", "2147483647", 2147483647},
                           Geval{"plain", "  3 elements.", 3}}) {
        const auto delen = lees("#*# Dump of collection \"C\" .\n#*# Size:" + g.grootte + "\n" + ingave);
        // Title, size line and entry each give one part. The entry is read in full even where the
        // size came out as 0, so the number does not decide how much is read.
        ASSERT_EQ(delen.size(), 3u) << g.naam;
        EXPECT_EQ(delen[0].tekst, "\"C\" .") << g.naam;
        EXPECT_EQ(delen[1].grootte, g.verwacht) << g.naam;
        ASSERT_TRUE(delen[2].isVolledig()) << g.naam;
        EXPECT_EQ(delen[2].velden[6], "r\nr2") << g.naam;
    }
    // CR LF and CR read as LF; a value line starting "#*#" closes early.
    std::string crlf, cr;
    for (char c : ingave) {
        // Builds the same entry twice, once with CR LF and once with CR alone, including the break
        // inside the remark.
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        cr += c == '\n' ? '\r' : c;
    }
    EXPECT_EQ(lees(crlf)[0].velden, lees(ingave)[0].velden);
    EXPECT_EQ(lees(cr)[0].velden, lees(ingave)[0].velden);
    // The second value is still open when the end line of the entry arrives. The entry closes
    // there as incomplete, and the text after it forms no part of its own.
    const auto kort = lees("#*# [Start of Entry 1]\n<<##a##>>\n<<##b\n#*# [End of Entry 1]\nrest##>>\n");
    ASSERT_EQ(kort.size(), 1u);
    EXPECT_FALSE(kort[0].isVolledig());
    EXPECT_TRUE(lees("no markers at all\n<<##x##>>\n").empty());
}

TEST_F(UitwisselTest, DumpImportCountsIncompleteEntriesAndUndoesACancelledImport) {
    // Three complete entries, L1 to L3, that differ only in label. Their date is unreadable on
    // purpose, which must not stop the import.
    const std::string geldig = [] {
        std::string t = "#*# Dump of collection \"C\" .\n#*# Size: 3 elements.\n";
        for (int e = 1; e <= 3; ++e)
            t += "#*# [Start of Entry " + std::to_string(e) + "]\n<<##C##>>\n<<##L" + std::to_string(e) +
                 "##>>\n<<##me##>>\n<<##p##>>\n<<##q##>>\n<<####>>\n<<####>>\n<<##bad date##>>\n"
                 "#*# [End of Entry " + std::to_string(e) + "]\n";
        return t;
    }();
    std::ofstream(pad("drie.dbsod")) << geldig;
    std::ofstream(pad("leeg.dbsod")) << "#*#\tThis is a dumpfile\n#*# Size: -1 elements.\n";
    std::ofstream(pad("half.dbsod")) << "#*# [Start of Entry 1]\n<<##C##>>\n<<##L##>>\n#*# [End of Entry 1]\n";

    // The three small files give three different results: 5 for a dump without entries, 1 for an
    // entry that lacks values and 2 for a file that does not exist.
    EXPECT_EQ(app->importeerDump(bestand("leeg.dbsod")), 5);
    EXPECT_EQ(app->importeerDump(bestand("half.dbsod")), 1);
    EXPECT_TRUE(log.bevat("not all required markers were encountered"));
    EXPECT_EQ(app->importeerDump(bestand("missing.dbsod")), 2);

    // Cancel after the second entry is stored (the second progress dialog:
    // the first one is the encryption's): none of the three stays.
    dialogen.breekAfBijUpdate(2, 2);
    EXPECT_EQ(app->importeerDump(bestand("drie.dbsod")), 1);
    EXPECT_EQ(tel("select count(*) from " + tabelAccounts), 0);
    // The collection made for the import must vanish along with its accounts; otherwise an empty
    // imported_C would remain.
    EXPECT_EQ(app->geefVerzamelingId("imported_C"), -1);

    // In safe mode the cancelled import undoes its own rows only.
    ASSERT_EQ(app->zetTransaktie(1, "SorvekVeiligeMode"), 0);
    voegVerzamelingToe("Own");
    slaOp(account("Own", "kept", "me"));
    // The cancel comes at the third update this time, so more of the import's work is there to be
    // undone.
    dialogen.breekAfBijUpdate(3, 2);
    EXPECT_EQ(app->importeerDump(bestand("drie.dbsod")), 1);
    EXPECT_EQ(tel("select count(*) from " + tabelAccounts), 1);
    // The savepoint of safe mode must still be open, and the import may not leave one of its own
    // behind.
    EXPECT_EQ(app->geefSavepoints().size(), 1u);
    ASSERT_EQ(app->importeerDump(bestand("drie.dbsod")), 0) << log.alles();
    // The account in Own plus the three imported ones. The cancelled attempt left nothing that
    // could make these entries duplicates.
    EXPECT_EQ(tel("select count(*) from " + tabelAccounts), 4);
    // An unreadable date becomes the import's date.
    EXPECT_EQ(tekst("select datum from " + tabelAccounts + " where label='L1'").Left(10),
              wxDateTime::Now().Format("%Y-%m-%d"));
    ASSERT_EQ(app->zetTransaktie(0, "SorvekVeiligeMode"), 0);
}
