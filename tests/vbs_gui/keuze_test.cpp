// The choice of the client: file dialogs through DesktopVragen, and only a
// file of the right name that really runs as that client is taken.
#include <sys/stat.h>

#include "vbs_omgeving_test.h"

using vbstest::schrijf;

TEST_F(VBSTest, ChoosingGitTakesOnlyARealGit) {
    maak(DesktopVBS::geen, "");
    // A program named git that is not git, and the real one under another name.
    const std::string nep = map.file("git");
    schrijf(nep, "#!/bin/sh\necho hallo\n");
    ::chmod(nep.c_str(), 0755);
    const std::string anders = map.file("Git");
    ASSERT_EQ(::symlink("/usr/bin/git", anders.c_str()), 0);

    for (const std::string& fout : {nep, anders, map.file("ontbreekt/git")}) {
        log.wis();
        vragen.kiesBestand(fout);
        EXPECT_EQ(vbs->selekteer(DesktopVBS::git), 2) << fout;
        EXPECT_EQ(vbs->geefSoort(), DesktopVBS::geen);
        EXPECT_TRUE(log.bevat("No valid Git version binary found or selected.")) << log.alles();
    }
    // Nothing stored: the dialog opens at the git found in $PATH.
    ASSERT_FALSE(vragen.gesteld().empty());
    EXPECT_EQ(vragen.gesteld()[0].tekst, "/usr/bin|git");

    vragen.kiesBestand("/usr/bin/git");
    EXPECT_EQ(vbs->selekteer(DesktopVBS::git), 0) << log.alles();
    EXPECT_EQ(vbs->geefSoort(), DesktopVBS::git);
    EXPECT_EQ(vbs->geefGitPad(), "/usr/bin/git");

    vragen.annuleerBestand();
    EXPECT_EQ(vbs->selekteer(DesktopVBS::git), 1);
    EXPECT_EQ(vbs->geefSoort(), DesktopVBS::geen);
    EXPECT_EQ(vbs->geefGitPad(), "/usr/bin/git");
    EXPECT_TRUE(log.bevat("Version Control setup was cancelled."));
    EXPECT_EQ(vbs->selekteer(4), 3);
}

TEST_F(VBSTest, ChoosingSvnAsksForSvnversionAfterwards) {
    maak(DesktopVBS::geen, "");
    vragen.kiesBestand("/usr/bin/svn").annuleerBestand();
    EXPECT_EQ(vbs->selekteer(DesktopVBS::svn), 5);
    EXPECT_EQ(vbs->geefSoort(), DesktopVBS::svn);
    EXPECT_EQ(vbs->geefSVNPad(), "/usr/bin/svn");
    EXPECT_EQ(vbs->geefSVNVersionPad(), "");
    ASSERT_EQ(vragen.gesteld().size(), 2u);
    EXPECT_EQ(vragen.gesteld()[1].tekst, "/usr/bin|svnversion");

    // svn itself is not svnversion.
    vragen.kiesBestand("/usr/bin/svn").kiesBestand("/usr/bin/svn");
    EXPECT_EQ(vbs->selekteer(DesktopVBS::svn), 2);
    vragen.kiesBestand("/usr/bin/svn").kiesBestand("/usr/bin/svnversion");
    EXPECT_EQ(vbs->selekteer(DesktopVBS::svn), 0) << log.alles();
    EXPECT_EQ(vbs->geefSVNVersionPad(), "/usr/bin/svnversion");
    EXPECT_TRUE(log.bevat("SVN version control located."));

    // Switching off keeps the paths.
    EXPECT_EQ(vbs->selekteer(DesktopVBS::geen), 0);
    EXPECT_EQ(vbs->geefSoort(), DesktopVBS::geen);
    EXPECT_EQ(vbs->geefSVNPad(), "/usr/bin/svn");
}
