// Text, number and marker helpers (no display needed).
#include <gtest/gtest.h>
#include <wx/numformatter.h>

#include "desktop/h/desktopFunkties.h"
#include "log_capture.h"
#include "test_env.h"

using namespace DesktopFunkties;

TEST(DesktopFunkties, WrappingTexts) {
    EXPECT_EQ(tussenAanhalingstekens("", false), "\"\"");
    // The flag puts the spaces outside the quotes, and an empty text still gets its pair of
    // quotes.
    EXPECT_EQ(tussenAanhalingstekens("", true), " \"\" ");
    EXPECT_EQ(tussenAanhalingstekens("a b", true), " \"a b\" ");
    EXPECT_EQ(tussenBlokhaken("x", false), "[x]");
    EXPECT_EQ(tussenBlokhaken("x", true), " [x] ");
    EXPECT_EQ(tussenHaakjes("x", false), "(x)");
    EXPECT_EQ(tussenHaakjes("x", true), " (x) ");
    EXPECT_EQ(tussenSpaties("x"), " x ");
    EXPECT_EQ(omringMet("x", "**"), "**x**");
    EXPECT_EQ(tussenTeksten("x", "<<##", "##>>"), "<<##x##>>");
    // The lowest value is written as a subtraction because 2147483648 does not fit in a 32-bit
    // int.
    EXPECT_EQ(geheelGetalNaarTekst(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(geheelGetalNaarTekst(42), "42");
    // The extension appears twice: in the label the user reads and, after the bar, as the pattern
    // that a wxWidgets file dialog filters on.
    EXPECT_EQ(maakJokerFilter("dbso", "Database files"), "Database files (*.dbso) |*.dbso");
}

TEST(DesktopFunkties, PercentAndFileNameSafety) {
    // Each percent sign is doubled on its own, so an existing pair becomes four. A later
    // printf-style pass then gives back the original text.
    EXPECT_EQ(verdubbelProcentTekens("100% %d%%"), "100%% %%d%%%%");
    // A space becomes an underscore and the special characters become words between underscores.
    // An underscore already there stays, so "a b" and "a_b" end up as the same name.
    EXPECT_EQ(maakBestandsnaamVeilig("a b*c?d&e%f_g"), "a_b_star_c_qm_d_and_e_percent_f_g");
    EXPECT_EQ(maakBestandsnaamVeilig(""), "");
}

TEST(DesktopFunkties, ErrorVeiligLogsTheTextUnchanged) {
    sorvektest::LogCapture log;
    // The text holds %d, %s and %n on purpose: used as a format string, it would ask for arguments
    // that nobody passed.
    wxErrorVeilig("near \"%d\": 100% %s%n");
    ASSERT_EQ(log.fouten().size(), 1u) << log.alles();
    EXPECT_EQ(log.fouten()[0], "near \"%d\": 100% %s%n");
}

TEST(DesktopFunkties, LeesIntegerReadsWholeTextsInThe32BitRange) {
    const struct {
        const char* tekst;
        int32_t waarde;
        bool fout;
    } gevallen[] = {
        {"0", 0, false},
        {"42", 42, false},
        {"  -17", -17, false},
        {"+8", 8, false},
        {"2147483647", 2147483647, false},
        {"-2147483648", -2147483647 - 1, false},
        {"2147483648", 0, true},            // above the 32-bit range
        {"-2147483649", 0, true},
        {"99999999999999999999", 0, true},  // beyond even 64 bits
        {"12abc", 0, true},                 // partial parse
        {"12 ", 0, true},                   // trailing white space
        {"1.5", 0, true},
        {"abc", 0, true},
        {"-", 0, true},
        {" ", 0, true},
        {"0x10", 0, true},
    };
    // Each row gets a log capture of its own, so the messages counted below belong to that row
    // alone.
    for (const auto& g : gevallen) {
        sorvektest::LogCapture log;
        EXPECT_EQ(leesSignedInteger(g.tekst), g.waarde) << g.tekst;
        // The unsigned reader accepts the same signed texts and returns the value modulo 2^32:
        // "-17" becomes 4294967279.
        EXPECT_EQ(leesInteger(g.tekst), static_cast<uint32_t>(g.waarde)) << g.tekst;
        if (g.fout) {
            // Two errors are expected because both readers ran on the same text and each reports
            // once. ASSERT is needed before element 0 is read.
            ASSERT_EQ(log.fouten().size(), 2u) << g.tekst << log.alles();
            EXPECT_EQ(log.fouten()[0],
                      std::string("Conversion of text \"") + g.tekst + "\" to an integer value failed.");
        } else {
            // A good text must leave no line of any level, not just no error.
            EXPECT_TRUE(log.regels().empty()) << g.tekst << log.alles();
        }
    }
    sorvektest::LogCapture log;
    EXPECT_EQ(leesInteger("-1"), 4294967295u);
    // An empty text gives 0 without a message, unlike the single space in the table, which is an
    // error.
    EXPECT_EQ(leesInteger(""), 0u);
    EXPECT_EQ(leesSignedInteger(""), 0);
    EXPECT_TRUE(log.regels().empty());
    // The explicit length 4 keeps the NUL and the "3" in the wxString. Reading only up to the NUL
    // would give 12 instead of 0.
    EXPECT_EQ(leesSignedInteger(wxString("12\0" "3", 4)), 0);  // an embedded NUL is not the end
}

TEST(DesktopFunkties, LeesIntegerIgnoresOnlyTheLocalesThousandsSeparator) {
    sorvektest::LogCapture log;
    wxChar scheiding = 0;
    // The locale of the test run decides which branch is checked. The call returns false when the
    // locale does not group digits.
    if (wxNumberFormatter::GetThousandsSeparatorIfUsed(&scheiding)) {
        const wxString tekst = wxString("1") + scheiding + "234" + scheiding + "567";
        EXPECT_EQ(leesSignedInteger(tekst), 1234567);
        EXPECT_TRUE(log.fouten().empty());
    } else {
        // The C locale groups nothing: a comma is just a wrong character.
        EXPECT_EQ(leesSignedInteger("1,234"), 0);
        EXPECT_EQ(log.fouten().size(), 1u);
    }
}

TEST(DesktopFunkties, ZoekTekstenTussenMarkeringen) {
    const wxString s = "<<##", e = "##>>";
    // A maximum of 0 sets no limit. The search for an end begins after the whole start marker, so
    // in "<<##>>value##>>" the first ">>" belongs to the value and the later "##>>" closes it.
    const struct {
        wxString tekst;
        unsigned maximum;
        std::vector<wxString> verwacht;
    } gevallen[] = {
        {"", 0, {}},
        {"no markers here", 0, {}},
        {"<<####>>", 0, {""}},
        {"x<<##a##>> skip <<##b##>>y", 0, {"a", "b"}},
        {"<<##a##>><<##b", 0, {"a"}},                     // last start without an end
        {"<<##>>value##>>", 0, {">>value"}},             // end marker overlapping the start
        {"<<##a##>>\n<<##b##>>\n<<##c##>>", 2, {"a", "b"}},
    };
    for (const auto& g : gevallen) {
        const wxArrayString r = zoekTekstenTussenMarkeringen(g.tekst, g.maximum, s, e);
        // A wrong count has to stop the test here, since the loop below indexes the expected list
        // by the size of the result.
        ASSERT_EQ(r.size(), g.verwacht.size()) << g.tekst;
        for (size_t i = 0; i < r.size(); ++i) EXPECT_EQ(r[i], g.verwacht[i]) << g.tekst;
    }
    wxString tien;
    for (int i = 0; i < 10; ++i) tien += wxString::Format("<<##%d##>>\n", i);
    const wxArrayString acht = zoekTekstenTussenMarkeringen(tien, 8, s, e);
    ASSERT_EQ(acht.size(), 8u);
    // A maximum of 8 keeps the first eight of the ten, 0 to 7, so the last one is "7".
    EXPECT_EQ(acht[7], "7");
    EXPECT_EQ(zoekTekstenTussenMarkeringen(tien, 0, s, e).size(), 10u);
    // An empty marker matches without using up any text, so the search must not go on finding it
    // at the same place. No result and one result are both accepted.
    EXPECT_LE(zoekTekstenTussenMarkeringen("abc", 0, "", "").size(), 1u);  // two empty markers end
}

TEST(DesktopFunkties, ToonInVerkennerRefusesWhatIsNotAFile) {
    sorvektest::TempDir map;
    // The code 2 stands for a missing path as well as for an existing folder, so a caller cannot
    // tell them apart by it.
    EXPECT_EQ(toonInVerkenner(wxFileName(map.file("missing.dbso"))), 2);
    EXPECT_EQ(toonInVerkenner(wxFileName(map.path())), 2);  // a folder is not a regular file
}
