// The account entry dialog and the CSV import dialog on a 1024 x 600
// screen under a window manager (a netbook screen, narrower than the import
// dialog and lower than the entry dialog).
#include <wx/display.h>

#include "klein_scherm.h"

namespace {

class Scherm1024x600 : public testing::Test {
protected:
    void SetUp() override {
        // The area's screen size comes from its "needs" file: a wrong size
        // is a broken set-up, never a pass.
        ASSERT_EQ(wxDisplay(0u).GetGeometry().GetSize(), wxSize(1024, 600));
    }
};

TEST_F(Scherm1024x600, TheEntryDialogTakesTheScreensHeightAndScrollsToTheGenerator) {
    kleinscherm::controleerIngave();
}

TEST_F(Scherm1024x600, TheImportDialogShowsItsSelectionRowWhole) {
    kleinscherm::controleerImport();
}

}  // namespace
