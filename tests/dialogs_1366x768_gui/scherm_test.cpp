// The account entry dialog and the CSV import dialog on a 1366 x 768
// screen under a window manager (a common laptop screen, lower than the
// entry dialog's form).
#include <wx/display.h>

#include "klein_scherm.h"

namespace {

class Scherm1366x768 : public testing::Test {
protected:
    void SetUp() override {
        // The area's screen size comes from its "needs" file: a wrong size
        // is a broken set-up, never a pass.
        ASSERT_EQ(wxDisplay(0u).GetGeometry().GetSize(), wxSize(1366, 768));
    }
};

TEST_F(Scherm1366x768, TheEntryDialogTakesTheScreensHeightAndScrollsToTheGenerator) {
    kleinscherm::controleerIngave();
}

TEST_F(Scherm1366x768, TheImportDialogShowsItsSelectionRowWhole) {
    kleinscherm::controleerImport();
}

}  // namespace
