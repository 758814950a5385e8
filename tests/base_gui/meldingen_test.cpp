// The screen log's box: the reason first, the other messages below it.
#include <gtest/gtest.h>

#include "desktop/h/desktopMeldingen.h"

namespace {

struct Geval {
    const char* wat;
    std::vector<std::pair<wxLogLevel, const char*>> meldingen;
    const char* kop;
    const char* rest;
};

}  // namespace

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

TEST(Meldingen, HeldMessagesWaitForTheWindow) {
    // A held log shows nothing; released, the messages are still there.
    struct Tellend : DesktopLogGui {
        int getoond = 0;
        wxString kop;
        void DoShowSingleLogMessage(const wxString& m, const wxString&, int) override {
            ++getoond;
            kop = m;
        }
        void DoShowMultipleLogMessages(const wxArrayString& m, const wxArrayInt& n, const wxArrayLong&,
                                       const wxString&, int) override {
            ++getoond;
            kop = DesktopMeldingen::deelIn(m, n).kop;
        }
    };
    auto* doel = new Tellend;
    wxLog* vorige = wxLog::SetActiveTarget(doel);
    DesktopLogGui::houdVast(true);
    wxLogMessage("notice");
    wxLogError("reason");
    doel->Flush();
    EXPECT_EQ(doel->getoond, 0);
    DesktopLogGui::houdVast(false);
    doel->Flush();
    EXPECT_EQ(doel->getoond, 1);
    EXPECT_EQ(doel->kop, "reason");
    delete wxLog::SetActiveTarget(vorige);
}
