// Clipboard helpers against the real (virtual display's) clipboard.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/image.h>
#include <wx/utils.h>

#include "desktop/h/desktopKlembord.h"
#include "log_capture.h"

using namespace DesktopFunkties;

namespace {
// Puts known data on the clipboard, through the program's own copy function or through zet, then
// checks which kind is reported and what a paste does. The clipboard is shared, so each test first
// replaces or clears its content. A refused paste must leave the target string alone, which is why
// targets start with a recognisable text. The kind is asked for directly and, in the last test,
// from the announced formats that arrive as an event.
void zet(wxDataObject* data) {
    ASSERT_TRUE(wxTheClipboard->Open());
    // The clipboard takes ownership of data, so callers pass an object made with new and do not
    // delete it.
    ASSERT_TRUE(wxTheClipboard->SetData(data));
    wxTheClipboard->Close();
}
}  // namespace

TEST(Klembord, TextRoundTrip) {
    // The last three bytes are the euro sign in UTF-8, so the round trip covers a character
    // outside ASCII.
    ASSERT_EQ(kopieerTekstNaarKlipbord(wxString::FromUTF8("w8w00rd \xE2\x82\xAC")), 0);
    EXPECT_EQ(geefKlembordInhoudSoort(), klembordTekst);
    wxString doel = "old";
    sorvektest::LogCapture log;
    EXPECT_EQ(kopieerTekstVanKlipbord(doel, false), 0);
    EXPECT_EQ(doel, wxString::FromUTF8("w8w00rd \xE2\x82\xAC"));
    EXPECT_TRUE(log.fouten().empty()) << log.alles();
}

TEST(Klembord, FileNamesComeBeforeText) {
    auto* samen = new wxDataObjectComposite;
    auto* bestanden = new wxFileDataObject;
    bestanden->AddFile("/tmp/a.dbso");
    samen->Add(bestanden, true);
    samen->Add(new wxTextDataObject("text too"));
    zet(samen);
    EXPECT_EQ(geefKlembordInhoudSoort(), klembordBestandsnamen);
    wxString doel = "kept";
    // The text part is present, yet the paste is refused with 2 because file names decide the
    // kind.
    EXPECT_EQ(kopieerTekstVanKlipbord(doel, false), 2);
    EXPECT_EQ(doel, "kept");
}

TEST(Klembord, BitmapIsRefusedUnlessForced) {
    // The program installs the PNG handler at start; the clipboard needs it.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    zet(new wxBitmapDataObject(wxBitmap(4, 4)));
    EXPECT_EQ(geefKlembordInhoudSoort(), klembordBitmap);
    wxString doel = "kept";
    EXPECT_EQ(kopieerTekstVanKlipbord(doel, false), 2);
    // Forcing gets past the refusal by kind, but a bitmap offers no text, so the paste still
    // fails, now with 5.
    EXPECT_EQ(kopieerTekstVanKlipbord(doel, true), 5);
    EXPECT_EQ(doel, "kept");
}

TEST(Klembord, EmptyTextIsKindFiveAndIsNeverPasted) {
    ASSERT_EQ(kopieerTekstNaarKlipbord(""), 0);
    EXPECT_EQ(geefKlembordInhoudSoort(), klembordLeeg);
    wxString doel = "kept";
    sorvektest::LogCapture log;
    // Even a forced paste stops at empty text, so it cannot wipe out the target.
    const int r = kopieerTekstVanKlipbord(doel, true);
    EXPECT_EQ(r, 3);
    EXPECT_EQ(doel, "kept");
    EXPECT_TRUE(log.bevat("The pasting operation is aborted.")) << log.alles();
}

namespace {
// The assert handler is a plain function pointer and cannot capture, so the count lives outside
// the test and is reset before use.
int toolkitAsserts = 0;
void telAssert(const wxString&, int, const wxString&, const wxString&, const wxString&) { ++toolkitAsserts; }
}  // namespace

TEST(Klembord, EmptyClipboardIsNothingUsableWithoutToolkitAssert) {
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->Clear();
    wxTheClipboard->Close();
    toolkitAsserts = 0;
    const wxAssertHandler_t vorige = wxSetAssertHandler(telAssert);
    const int soort = geefKlembordInhoudSoort();
    // The former handler returns right after the one call under test, so later asserts are handled
    // as usual.
    wxSetAssertHandler(vorige);
    EXPECT_EQ(soort, klembordOnbruikbaar);
    EXPECT_EQ(toolkitAsserts, 0);
}

namespace {
// The kind from the format list the clipboard announces without waiting
// for it (the answer comes through the event loop); -1 when none came.
int aangekondigdeSoort() {
    int soort = -1;
    wxEvtHandler ontvanger;
    ontvanger.Bind(wxEVT_CLIPBOARD_CHANGED,
                   [&soort](wxClipboardEvent& event) { soort = geefKlembordInhoudSoort(event); });
    // A request that is not accepted is tried again, with pending events handled in between. Both
    // loops are bounded, so a missing answer ends in -1 and not in a hang.
    for (int ronde = 0; ronde < 10000 && !wxTheClipboard->IsSupportedAsync(&ontvanger); ++ronde) {
        wxYield();
        wxMilliSleep(1);
    }
    for (int ronde = 0; ronde < 10000 && soort == -1; ++ronde) {
        wxYield();
        if (soort == -1) wxMilliSleep(1);
    }
    return soort;
}
}  // namespace

// Same order as the synchronous question; only text that turns out empty
// cannot be told from its announcement.
TEST(Klembord, AnnouncedFormatsGiveTheSameKindWithoutWaiting) {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    ASSERT_EQ(kopieerTekstNaarKlipbord("tekst"), 0);
    EXPECT_EQ(aangekondigdeSoort(), klembordTekst);
    auto* samen = new wxDataObjectComposite;
    auto* bestanden = new wxFileDataObject;
    bestanden->AddFile("/tmp/a.dbso");
    samen->Add(bestanden, true);
    samen->Add(new wxTextDataObject("text too"));
    zet(samen);
    EXPECT_EQ(aangekondigdeSoort(), klembordBestandsnamen);
    zet(new wxBitmapDataObject(wxBitmap(4, 4)));
    EXPECT_EQ(aangekondigdeSoort(), klembordBitmap);
    ASSERT_EQ(kopieerTekstNaarKlipbord(""), 0);
    // The direct question gives klembordLeeg for this same content, since it can look at the text
    // itself.
    EXPECT_EQ(aangekondigdeSoort(), klembordTekst);
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->Clear();
    wxTheClipboard->Close();
    EXPECT_EQ(aangekondigdeSoort(), klembordOnbruikbaar);
}
