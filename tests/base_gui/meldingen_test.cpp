// The screen log's box: the reason first, the other messages below it.
#include <gtest/gtest.h>

#include "desktop/h/desktopMeldingen.h"

namespace {

// One table row: the messages in the order they are logged, and the two texts the box must split
// them into. The rest joins the remaining messages with a blank line between them and is empty
// when there is only one message.
struct Geval {
    const char* wat;
    std::vector<std::pair<wxLogLevel, const char*>> meldingen;
    const char* kop;
    const char* rest;
};

}  // namespace

// Severity runs against the number: wxLOG_Error is lower than wxLOG_Warning, which is lower than
// wxLOG_Message. Among equals the earliest wins, so of message, warning, "reason", "second error"
// the headline is "reason", and the other three keep their logged order.
TEST(Meldingen, TheFirstMostSevereMessageIsTheHeadline) {
    const Geval gevallen[] = {
        {"an error before a notice (a path that is no file, then the memory database)",
         {{wxLOG_Error, "The presented path is not a readable file."},
          {wxLOG_Message, "Your current database is a SQLite3 memory (RAM) database."}},
         "The presented path is not a readable file.",
         "Your current database is a SQLite3 memory (RAM) database."},
        {"a notice after the error (no database opened)",
         {{wxLOG_Error, "The presented file is not a Sorvek DB file."},
          {wxLOG_Message, "No database was opened."}},
         "The presented file is not a Sorvek DB file.", "No database was opened."},
        {"the error in the middle",
         {{wxLOG_Message, "first"}, {wxLOG_Warning, "warning"}, {wxLOG_Error, "reason"},
          {wxLOG_Error, "second error"}},
         "reason", "first\n\nwarning\n\nsecond error"},
        {"one message", {{wxLOG_Message, "only"}}, "only", ""},
    };
    for (const Geval& g : gevallen) {
        // Parallel arrays: the level at an index belongs to the text at the same index, so both
        // must grow together.
        wxArrayString teksten;
        wxArrayInt niveaus;
        for (const auto& [niveau, tekst] : g.meldingen) {
            teksten.Add(tekst);
            niveaus.Add(static_cast<int>(niveau));
        }
        const DesktopMeldingen::Indeling indeling = DesktopMeldingen::deelIn(teksten, niveaus);
        EXPECT_EQ(indeling.kop, g.kop) << g.wat;
        EXPECT_EQ(indeling.rest, g.rest) << g.wat;
    }
}

// The counting subclass replaces both ways of showing a box, so no modal dialog can block the run,
// and the test can tell a held flush from a released one.
TEST(Meldingen, HeldMessagesWaitForTheWindow) {
    // A held log shows nothing; released, the messages are still there.
    struct Tellend : DesktopLogGui {
        int getoond = 0;
        wxString kop;
        void DoShowSingleLogMessage(const wxString& m, const wxString&, int) override {
            ++getoond;
            kop = m;
        }
        // Used when several messages are pending. It repeats the split so that the headline can be
        // compared in the same way as for a single message.
        void DoShowMultipleLogMessages(const wxArrayString& m, const wxArrayInt& n, const wxArrayLong&,
                                       const wxString&, int) override {
            ++getoond;
            kop = DesktopMeldingen::deelIn(m, n).kop;
        }
    };
    // Allocated on the heap because the active log target is handed over by pointer; the test
    // deletes it itself at the end.
    auto* doel = new Tellend;
    wxLog* vorige = wxLog::SetActiveTarget(doel);
    DesktopLogGui::houdVast(true);
    wxLogMessage("notice");
    wxLogError("reason");
    // A flush while held must neither show nor discard: the same two messages are expected from
    // the second flush.
    doel->Flush();
    EXPECT_EQ(doel->getoond, 0);
    // The hold is set on the class, not on this one object, so it would outlast the test if it
    // were not released here.
    DesktopLogGui::houdVast(false);
    doel->Flush();
    // Both messages arrive in one box, so the count is 1 and not 2.
    EXPECT_EQ(doel->getoond, 1);
    EXPECT_EQ(doel->kop, "reason");
    // Puts the former target back first; the call returns the counting log, which is then deleted
    // while no longer active.
    delete wxLog::SetActiveTarget(vorige);
}

// A box holds at most the lines the screen has room for: the headline at
// most half of them, then as many of the other messages as fit, and a count
// of those left out.
TEST(Meldingen, ABoxKeepsWithinItsLines) {
    // The limit applies to headline and rest together, so the two counts are added.
    const auto regels = [](const DesktopMeldingen::Indeling& i) {
        return DesktopMeldingen::telRegels(i.kop) + DesktopMeldingen::telRegels(i.rest);
    };
    {  // 1,003 accounts deleted: one line each after the reason
        wxArrayString teksten;
        wxArrayInt niveaus;
        teksten.Add("Some accounts could not be deleted.");
        niveaus.Add(wxLOG_Error);
        for (int i = 0; i < 1002; ++i) {
            teksten.Add(wxString::Format("The account \"label %d\" was deleted.", i));
            niveaus.Add(wxLOG_Message);
        }
        const DesktopMeldingen::Indeling indeling = DesktopMeldingen::deelIn(teksten, niveaus, 30);
        EXPECT_EQ(indeling.kop, "Some accounts could not be deleted.");
        EXPECT_LE(regels(indeling), 30u);
        EXPECT_TRUE(indeling.rest.StartsWith(
            "The account \"label 0\" was deleted.\n\nThe account \"label 1\""));
        // Each message is one line and is followed by a blank line, the last one by the count.
        // Twelve messages shown would give 24 line feeds, so 12, and the text would have to end in
        // "... and 990 more".
        const size_t getoond =
            static_cast<size_t>(indeling.rest.Freq('\n') / 2);  // messages before the count
        EXPECT_TRUE(indeling.rest.EndsWith(
            wxString::Format("\n\n... and %lu more", static_cast<unsigned long>(1002 - getoond))))
            << indeling.rest;
        // A lower bound, since dropping nearly everything would also keep within 30 lines.
        EXPECT_GE(getoond, 5u);
    }
    {  // one notice of 47 lines (leftovers removed at the start)
        wxString lang = "47 leftover files were removed:";
        for (int i = 0; i < 47; ++i)
            lang << wxString::Format("\n/home/user/.local/state/kopie-%d", i);
        // The level array is empty here: a text without a level must still be accepted and become
        // the headline.
        const DesktopMeldingen::Indeling indeling =
            DesktopMeldingen::deelIn(wxArrayString(1, &lang), wxArrayInt(), 20);
        EXPECT_LE(regels(indeling), 20u);
        EXPECT_TRUE(indeling.kop.StartsWith(
            "47 leftover files were removed:\n/home/user/.local/state/kopie-0\n"));
        EXPECT_TRUE(indeling.kop.EndsWith(" more lines")) << indeling.kop;
        // What is cut from a lone message is only counted in the headline; it does not move to the
        // rest.
        EXPECT_TRUE(indeling.rest.empty());
    }
    {  // a single line longer than the whole box
        // There is no line feed to cut at, so the split has to shorten within the line and mark
        // that with dots.
        const wxString lang(wxUniChar('x'), 10000);
        const DesktopMeldingen::Indeling indeling =
            DesktopMeldingen::deelIn(wxArrayString(1, &lang), wxArrayInt(), 20);
        EXPECT_LE(regels(indeling), 20u);
        EXPECT_TRUE(indeling.kop.EndsWith("xxx...")) << indeling.kop.length();
    }
}
