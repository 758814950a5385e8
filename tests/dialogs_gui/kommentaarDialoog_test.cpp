// The remark viewer: shows the remarks read-only, and gives them up when the
// accounts lock.
#include <gtest/gtest.h>
#include <wx/frame.h>

#include "dialoog_hulp.h"
#include "toepassing/vensters/toonKommentaarDialoog.h"

using namespace dialoogtest;
using K = ToonKommentaarDialoog;

TEST(KommentaarDialoog, ShowsTheRemarksReadOnly) {
    K d(nullptr, "first line\nsecond line");
    auto* veld = zoek<wxTextCtrl>(d, K::ID_TEKST);
    EXPECT_EQ(veld->GetValue(), "first line\nsecond line");
    EXPECT_EQ(veld->GetNumberOfLines(), 2);
    EXPECT_FALSE(veld->IsEditable());
    EXPECT_EQ(d.GetTitle(), "Comment");
    EXPECT_EQ(toonModaal(d, [&] { klik(d, wxID_OK); }), wxID_OK);
}

TEST(KommentaarDialoog, LockingClosesAnOpenViewerAndEmptiesIt) {
    auto* hoofdvenster = new wxFrame(nullptr, wxID_ANY, "main");
    {
        K d(hoofdvenster, "the secret remark");
        // The auto-logout tick arrives while the viewer runs modally.
        EXPECT_EQ(toonModaal(d, [] { K::sluitAlle(); }), wxID_CANCEL);
        EXPECT_EQ(tekst(d, K::ID_TEKST), "");

        K verborgen(hoofdvenster, "another remark");  // built but never shown
        K::sluitAlle();
        EXPECT_EQ(tekst(verborgen, K::ID_TEKST), "");
        EXPECT_FALSE(verborgen.IsShown());
    }
    K::sluitAlle();  // the destroyed viewers are gone from the list
    hoofdvenster->Destroy();
}
