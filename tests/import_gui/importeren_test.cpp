// The CSV import: the column-type map, the import dialog run by the main
// window's command with real files, the marking of stored rows, the undo
// of a cancelled import, and the window's export and dump commands.
#include <fstream>

#include <wx/filepicker.h>
#include <wx/grid.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/listbox.h>

#include "account_hulp.h"
#include "desktop/h/geheimeGridTabel.h"
#include "geschreven_dialogen.h"
#include "import_dialoog_hulp.h"
#include "toepassing/vensters/kolomTypeMap.h"

using namespace accounttest;
using importtest::I;

TEST(KolomTypeMap, BindsSevenTypesToTheFirstColumnsAndSwapsOnAChoice) {
    KolomTypeMap m(6, 0, 127, 0);
    for (int t = 0; t < 7; ++t) EXPECT_EQ(m.geefKolom(t), 127) << t;  // nothing bound yet
    for (int t = 0; t < 6; ++t) m.koppel(t, t, true);
    for (int k = 6; k < 9; ++k) m.koppel(6, k, true);  // three added columns
    for (int k = 0; k < 9; ++k) EXPECT_EQ(m.geefType(k), k < 6 ? k : 6) << k;

    m.kenToe(3, 0);  // column 3 becomes the label column, column 0 takes its type
    EXPECT_EQ(m.geefType(3), 0);
    EXPECT_EQ(m.geefType(0), 3);
    EXPECT_EQ(m.geefKolom(0), 3);
    m.kenToe(7, 1);  // an untyped column takes the login: column 1 has no type now
    EXPECT_EQ(m.geefType(7), 1);
    EXPECT_EQ(m.geefType(1), 6);
    m.kenToe(7, 6);  // back to no type: the login goes to the column that last lost its type
    EXPECT_EQ(m.geefType(7), 6);
    EXPECT_EQ(m.geefKolom(1), 1);
    m.kenToe(2, 6);  // column 2 gives up the password: column 7, untyped last, takes it
    EXPECT_EQ(m.geefType(7), 2);

    // Nothing is ever bound beyond the map's columns or types.
    for (int kolom : {127, 128, 200, 100000, -1}) {
        m.kenToe(kolom, 2);
        m.koppel(2, kolom, true);
        EXPECT_EQ(m.geefType(kolom), 6) << kolom;
    }
    m.koppel(7, 10, true);
    m.koppel(-1, 10, true);
    EXPECT_EQ(m.zoekKolom(7), -1);
    EXPECT_EQ(m.geefType(10), 6);
    EXPECT_EQ(m.geefKolom(2), 7);
}

namespace {

class ImportTest : public importtest::ImportDialoogTest {
protected:
    // The import command with the auto-logout clock on and running: the
    // dialog runs with the clock paused.
    void importeer(std::function<void(I&)> actie) {
        venster->aftelTeller.schakel(true);
        venster->hervatAutoLogout();
        ASSERT_TRUE(venster->timer.IsRunning());
        ImportDialoogTest::importeer(
            [&](I& d) {
                EXPECT_FALSE(venster->timer.IsRunning()) << "the clock runs under the dialog";
                actie(d);
            },
            std::chrono::seconds(30));
    }
    // Gives each column its type through the double click's choice.
    void typeer(I& d, const std::vector<std::pair<int, std::string>>& kolommen) {
        for (const auto& [kolom, type] : kolommen) {
            diensten.antwoorden.push_back(type);
            d.kiesKolomType(kolom);
        }
    }
};

// An export the way password managers and browsers write one: a header row,
// every field quoted, quotes doubled, line breaks inside values, UTF-8 with
// a mark, CR LF line ends.
const char* const anderManager =
    "\xEF\xBB\xBF\"name\",\"url\",\"username\",\"password\",\"note\"\r\n"
    "\"Bank\",\"https://bank.test/login?x=1,y=2\",\"j.doe\",\"p\"\"a;ss,\"\"w\",\"PIN \"\"1234\"\"\r\nsecond line\"\r\n"
    "\"Caf\xC3\xA9 \xE2\x82\xAC\",\"\",\"m\xC3\xBCller\",\"  blanks  \",\"\"\r\n"
    "\"Mail\",\"https://mail.test\",\"me@mail.test\",\"\"\"\"\";\"\"\",\"a\nb\n\"\r\n";

struct Verwacht {
    const char* label;
    const char* login;
    const char* wachtwoord;
    const char* url;
    const char* commentaar;
};
const Verwacht verwachtAnder[] = {
    {"Bank", "j.doe", "p\"a;ss,\"w", "https://bank.test/login?x=1,y=2", "PIN \"1234\"\nsecond line"},
    {"Caf\xC3\xA9 \xE2\x82\xAC", "m\xC3\xBCller", "  blanks  ", "", ""},
    {"Mail", "me@mail.test", "\"\";\"", "https://mail.test", "a\nb\n"},
};

}  // namespace

TEST_F(ImportTest, AnotherManagersExportImportsEveryFieldByteForByte) {
    voegCollectieToe("Imported");
    schrijf("ander.csv", anderManager);
    importeer([&](I& d) {
        EXPECT_EQ(d.geefToestand(), I::toestandLeeg);
        EXPECT_NE(dynamic_cast<GeheimeGridTabel*>(d.geefGrid()->GetTable()), nullptr)
            << "the imported passwords live in the wiping table";
        leesIn(d, pad("ander.csv"), 1);
        ASSERT_EQ(d.geefToestand(), I::toestandGelezen) << log.alles();
        ASSERT_EQ(d.geefGrid()->GetNumberRows(), 4) << log.alles() << d.geefGrid()->GetCellValue(1, 3) << "|"
                                                    << d.geefGrid()->GetCellValue(3, 3);
        {
            // The columns are as wide as their cells.
            wxClientDC dc(d.geefGrid()->GetGridWindow());
            dc.SetFont(d.geefGrid()->GetDefaultCellFont());
            EXPECT_GE(d.geefGrid()->GetColSize(1),
                      dc.GetTextExtent("https://bank.test/login?x=1,y=2").x);
        }
        // name, url, username, password, note
        typeer(d, {{0, "Label"}, {1, "Associated URL"}, {2, "Login"}, {3, "Main password"}, {4, "Remarks"}});
        EXPECT_EQ(d.geefGrid()->GetColLabelValue(1), "Associated URL");
        EXPECT_EQ(d.geefGrid()->GetColLabelValue(5), "Auxiliary password");
        d.geefGrid()->SelectBlock(1, 1, 2, 5);  // cells, not whole rows
        EXPECT_FALSE(d.heeftGeselecteerdeRijen());
        EXPECT_TRUE(d.geefGeselecteerdeRijen().empty());
        selecteerRijen(d, 1, 3);  // not the header row
        EXPECT_TRUE(d.heeftGeselecteerdeRijen());
        kiesVerzameling(d, "Imported");
        d.importGridInVerzameling();
        EXPECT_EQ(d.geefToestand(), I::toestandGeimporteerd);
        for (int r = 1; r <= 3; ++r) EXPECT_EQ(d.geefGrid()->GetCellValue(r, 2), "imported") << r;
        EXPECT_EQ(d.geefGrid()->GetCellValue(0, 0), "name");
        EXPECT_TRUE(d.geefGeselecteerdeRijen().empty());
        EXPECT_FALSE(d.heeftGeselecteerdeRijen());
        ok(d);
    });
    ASSERT_EQ(aantal(), 3) << log.alles();
    for (const Verwacht& v : verwachtAnder) {
        const AccountRecord a = opgeslagen(wxString::FromUTF8(v.label), "Imported");
        EXPECT_EQ(a.login.utf8_string(), v.login) << v.label;
        EXPECT_EQ(a.geefSleutelveld(0).utf8_string(), v.wachtwoord) << v.label;
        EXPECT_EQ(a.geefSleutelveld(1), "No data entered") << v.label;
        EXPECT_EQ(a.url.utf8_string(), v.url) << v.label;
        EXPECT_EQ(a.commentaar.utf8_string(), v.commentaar) << v.label;
    }
    EXPECT_TRUE(app->heeftOnbevestigdeWijziging());
    EXPECT_TRUE(venster->timer.IsRunning()) << "the clock runs again after the import";
}

TEST_F(ImportTest, CSVExportOfAwkwardValuesComesBackThroughTheDialog) {
    voegCollectieToe("Copy");
    const char* const waarden[][4] = {
        {"semi;colon \"q\"", " lead and trail ", "pw\";cut", "one\ntwo;\n\"three\""},
        {"caf\xC3\xA9 \xE2\x82\xAC", "\"", "\";\"\"", ""},
    };
    for (const auto& w : waarden) {
        AccountRecord a(standaard, wxString::FromUTF8(w[0]), wxString::FromUTF8(w[1]), wxString::FromUTF8(w[2]),
                        "aux;\"", "https://x.test/;\"", wxString::FromUTF8(w[3]), true, wxDateTime::Today());
        ASSERT_EQ(app->versleutel(a), 0);
        ASSERT_EQ(app->voegToe(a, true), 0) << log.alles();
    }
    dialogen.wachtwoord(venstertest::meesterWachtwoord).kies({static_cast<int>(app->geefVerzamelingNamen().Index(standaard))});
    ASSERT_EQ(app->exporteerCSV(wxFileName(wxString::FromUTF8(pad("uit.csv")))), 0) << log.alles();

    importeer([&](I& d) {
        leesIn(d, pad("uit.csv"));
        // The export's own column order: label, login, passwords, URL, remarks.
        int eerste = -1;
        for (int r = 0; r < d.geefGrid()->GetNumberRows(); ++r)
            if (d.geefGrid()->GetCellValue(r, 0) == "=========") {
                eerste = r + 1;
                break;
            }
        ASSERT_GT(eerste, 0);
        selecteerRijen(d, eerste, eerste + 1);
        kiesVerzameling(d, "Copy");
        d.importGridInVerzameling();
        ok(d);
    });
    for (const auto& w : waarden) {
        const AccountRecord bron = opgeslagen(wxString::FromUTF8(w[0]));
        const AccountRecord kopie = opgeslagen(wxString::FromUTF8(w[0]), "Copy");
        EXPECT_EQ(kopie.login, bron.login) << w[0];
        for (int i = 0; i < 2; ++i) EXPECT_EQ(kopie.geefSleutelveld(i), bron.geefSleutelveld(i)) << w[0];
        EXPECT_EQ(kopie.url, bron.url) << w[0];
        EXPECT_EQ(kopie.commentaar, bron.commentaar) << w[0];
    }
}

TEST_F(ImportTest, InvalidAndExistingRowsAndOnlyStoredRowsAreMarked) {
    voegCollectieToe("Work");
    schrijf("drie.csv", "a;one;pw1\nb;;pw2\nc;three;pw3\n");
    // Row 2 has no login: answered No, it is skipped and keeps its texts.
    vragen.antwoord(wxID_NO);
    importeer([&](I& d) {
        leesIn(d, pad("drie.csv"));
        selecteerRijen(d, 0, 2);
        kiesVerzameling(d, "Work");
        d.importGridInVerzameling();
        EXPECT_EQ(d.geefGrid()->GetCellValue(0, 0), "imported");
        EXPECT_EQ(d.geefGrid()->GetCellValue(1, 0), "b");
        EXPECT_EQ(d.geefGrid()->GetCellValue(2, 1), "imported");
        EXPECT_EQ(d.geefToestand(), I::toestandGeimporteerd);

        // The same rows again: each exists; Yes replaces, Cancel on the
        // second abandons everything of this run.
        leesIn(d, pad("drie.csv"));
        EXPECT_EQ(d.geefToestand(), I::toestandGelezen);
        selecteerRijen(d, 0, 2);
        vragen.antwoord(wxID_YES).antwoord(wxID_NO).antwoord(wxID_CANCEL);
        d.importGridInVerzameling();
        EXPECT_EQ(d.geefGrid()->GetCellValue(0, 0), "a");
        EXPECT_EQ(d.geefGeselecteerdeRijen().size(), 3u);
        EXPECT_EQ(d.geefToestand(), I::toestandGelezen);

        // A store that refuses the second row: only the rows really stored
        // are marked.
        std::ofstream(pad("dubbel.csv")) << "x;same;1\nx;same;2\n";
        leesIn(d, pad("dubbel.csv"));
        selecteerRijen(d, 0, 1);
        d.importGridInVerzameling();
        EXPECT_EQ(d.geefGrid()->GetCellValue(0, 0), "imported");
        EXPECT_EQ(d.geefGrid()->GetCellValue(1, 0), "x");
        ok(d);
    });
    EXPECT_EQ(tel("select count(*) from Accounts"), 3) << log.alles();
    EXPECT_EQ(opgeslagen("x", "Work").geefSleutelveld(0), "1");
}

// A password the code page cannot hold stops the storing at its row: the
// rows stored before it are marked and leave the selection, the user is
// told how far the import came, and a second run stores the rest once.
TEST_F(ImportTest, AStopAtAPasswordTheCodePageCannotHoldSaysWhatWasStored) {
    voegCollectieToe("Work");
    schrijf("vijf.csv",
            "a;one;pw1\nb;two;pw2\nc;three;\xD0\xBF\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C\n"
            "d;four;pw4\ne;five;pw5\n");
    importeer([&](I& d) {
        leesIn(d, pad("vijf.csv"));
        selecteerRijen(d, 0, 4);
        kiesVerzameling(d, "Work");
        d.importGridInVerzameling();
        EXPECT_TRUE(
            log.bevat("The import stopped at row 3: the account with label \"c\" and login "
                      "\"three\" could not be encrypted."))
            << log.alles();
        EXPECT_TRUE(
            log.bevat("2 of the 5 selected rows were stored; the rest of the selection was "
                      "not stored and stays selected."))
            << log.alles();
        // What becomes of the stored rows: OK keeps them, Cancel undoes them.
        EXPECT_TRUE(log.bevat("OK keeps the rows stored in this dialog; Cancel undoes them."))
            << log.alles();
        EXPECT_TRUE(log.bevat("cannot represent a character")) << log.alles();
        for (int r = 0; r < 2; ++r) EXPECT_EQ(d.geefGrid()->GetCellValue(r, 0), "imported") << r;
        EXPECT_EQ(d.geefGrid()->GetCellValue(2, 0), "c");
        EXPECT_EQ(geselecteerd(d), (std::vector<int>{2, 3, 4}));
        EXPECT_EQ(d.geefToestand(), I::toestandGeimporteerd);
        EXPECT_EQ(tel("select count(*) from Accounts"), 2);

        // Without the row that stopped it, the next run stores the rest, once.
        log.wis();
        d.geefGrid()->DeselectRow(2);
        d.importGridInVerzameling();
        EXPECT_FALSE(log.bevat("The import stopped")) << log.alles();
        EXPECT_EQ(d.geefGrid()->GetCellValue(3, 0), "imported");
        EXPECT_EQ(d.geefGrid()->GetCellValue(4, 0), "imported");
        EXPECT_TRUE(d.geefGeselecteerdeRijen().empty());
        ok(d);
    });
    EXPECT_EQ(tel("select count(*) from Accounts"), 4) << log.alles();
    EXPECT_EQ(tel("select count(*) from Accounts where label = 'c'"), 0);
}

TEST_F(ImportTest, CancelUndoesTheImportAloneAlsoInSafeMode) {
    voegCollectieToe("Work");
    schrijf("twee.csv", "a;one;pw1\nb;two;pw2\n");
    auto importeerEnAnnuleer = [&] {
        importeer([&](I& d) {
            leesIn(d, pad("twee.csv"));
            selecteerRijen(d, 0, 1);
            kiesVerzameling(d, "Work");
            d.importGridInVerzameling();
            EXPECT_EQ(tel("select count(*) from Accounts where label in ('a','b')"), 2);
            vragen.antwoord(wxID_YES);  // yes, lose the imported accounts
            annuleer(d);
        });
    };
    importeerEnAnnuleer();
    EXPECT_EQ(aantal(), 0);

    ASSERT_EQ(app->zetTransaktie(1, "SorvekVeiligeMode"), 0);
    voegAccountToe("own", "me", "secret");
    importeerEnAnnuleer();
    EXPECT_EQ(aantal(), 1);
    EXPECT_EQ(opgeslagen("own").login, "me");
    EXPECT_EQ(app->geefSavepoints().size(), 1u);
    ASSERT_EQ(app->rollbackTransaktie("SorvekVeiligeMode"), 0);
    ASSERT_EQ(app->zetTransaktie(0, "SorvekVeiligeMode"), 0);
}

TEST_F(ImportTest, WideFilesAndUnclosedQuotes) {
    std::string breed;
    for (int k = 0; k < 140; ++k) breed += "c" + std::to_string(k) + ";";
    schrijf("breed.csv", breed + "\n");
    schrijf("open.csv", "a;b\nc;\"never closed\nd;e\n");
    importeer([&](I& d) {
        leesIn(d, pad("breed.csv"));
        ASSERT_EQ(d.geefGrid()->GetNumberCols(), 140);
        EXPECT_EQ(d.geefKolomLabels().size(), 140u);
        // Beyond the map's columns: no choice offered, nothing bound.
        d.kiesKolomType(135);
        EXPECT_TRUE(diensten.gevraagd.empty());
        EXPECT_TRUE(log.bevat("can be given a type")) << log.alles();
        for (int k = 6; k < 140; ++k) EXPECT_EQ(d.geefKolomTypeMap().geefType(k), 6) << k;
        // Only the seven types are offered.
        diensten.antwoorden.push_back("Label");
        d.kiesKolomType(20);
        ASSERT_EQ(diensten.gevraagd.size(), 1u);
        EXPECT_EQ(diensten.gevraagd[0].keuzes.size(), 7u);
        EXPECT_EQ(d.geefKolomTypeMap().geefKolom(0), 20);

        log.wis();
        leesIn(d, pad("open.csv"));
        EXPECT_TRUE(log.bevat("row 2 is never closed")) << log.alles();
        EXPECT_EQ(d.geefGrid()->GetCellValue(1, 1), "never closed\nd;e");
        annuleer(d);
    });
}

// After the types moved, every column without a type keeps its own letter
// (was: all of them were titled with the seventh entry, "G").
TEST_F(ImportTest, ColumnsWithoutATypeKeepTheirOwnLetters) {
    schrijf("negen.csv", "a;b;c;d;e;f;g;h;i\n");
    importeer([&](I& d) {
        leesIn(d, pad("negen.csv"));
        ASSERT_EQ(d.geefGrid()->GetNumberCols(), 9);
        typeer(d, {{7, "Login"}});  // column H takes the login, column B none
        const char* const titels[] = {
            "Label", "B", "Main password", "Auxiliary password", "Associated URL", "Remarks", "G",
            "Login", "I"};
        for (int k = 0; k < 9; ++k)
            EXPECT_EQ(d.geefGrid()->GetColLabelValue(k).utf8_string(), titels[k]) << k;
        typeer(d, {{7, "G"}});  // back to none: the login returns to column B
        EXPECT_EQ(d.geefGrid()->GetColLabelValue(1).utf8_string(), "Login");
        EXPECT_EQ(d.geefGrid()->GetColLabelValue(7).utf8_string(), "H");
        annuleer(d);
    });
}

TEST_F(ImportTest, ExportAndDumpCommandsPickTheFileAndReportSuccess) {
    voegAccountToe("Mail", "me", "secret");
    const int index = app->geefVerzamelingNamen().Index(standaard);
    dialogen.wachtwoord(venstertest::meesterWachtwoord).kies({index});
    vragen.kiesBestand(pad("uit"));
    opdracht(sorvekvenster::ID_EXPORTEERCSVBESTAND);
    EXPECT_TRUE(wxFileExists(wxString::FromUTF8(pad("uit.csv")))) << log.alles();
    EXPECT_TRUE(log.bevat("Exporting to the CSV file was succesful."));

    dialogen.wachtwoord(venstertest::meesterWachtwoord).kies({index});
    vragen.kiesBestand(pad("uit"));
    opdracht(sorvekvenster::ID_EXPORTDUMPBESTAND);
    EXPECT_TRUE(log.bevat("Exporting to the dump file was succesful.")) << log.alles();

    vragen.kiesBestand(pad("uit.dbsod"));
    opdracht(sorvekvenster::ID_IMPORTDUMPBESTAND);
    EXPECT_TRUE(log.bevat("Importing the dump file was succesful.")) << log.alles();
    EXPECT_EQ(opgeslagen("Mail", "imported_" + wxString(standaard)).geefSleutelveld(0), "secret");
    EXPECT_NE(venster->verzamelingenLijst->FindString("imported_" + wxString(standaard)), wxNOT_FOUND);

    // Cancelled file dialogs do nothing.
    vragen.annuleerBestand().annuleerBestand();
    opdracht(sorvekvenster::ID_EXPORTEERCSVBESTAND);
    opdracht(sorvekvenster::ID_IMPORTDUMPBESTAND);
    EXPECT_EQ(vragen.overgebleven(), 0u) << "each command asked for its file";
    EXPECT_EQ(dialogen.overgebleven(), 0u);
}
