// The file chooser of the version-control client has a title of one line:
// a title shows no line break, only a raw glyph in its place.
#include "vbs_omgeving_test.h"

TEST_F(VBSTest, TheClientChoosersTitleIsOneLine) {
    const struct {
        int soort;
        const char* titel;
    } gevallen[] = {
        {DesktopVBS::git,
         "Please find the path to the Git Version Control executable file. (Debian: install the package \"git\".)"},
        {DesktopVBS::svn,
         "Please find the path to the SVN executable file \"svn\". (Debian: install the package \"subversion\".)"},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.titel);
        maak(DesktopVBS::geen, "");
        vragen.annuleerBestand();
        EXPECT_EQ(vbs->selekteer(g.soort), 1);
        ASSERT_FALSE(vragen.gesteld().empty());
        EXPECT_EQ(vragen.gesteld().back().titel, g.titel);
    }
}
