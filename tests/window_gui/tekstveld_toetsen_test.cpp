// The main window's search field as a user meets it: typed key by key, its
// own editing keys (Ctrl+Z among them) act on the field and never on the
// window's menu shortcuts (Ctrl+Z there undoes a database change).
#include <wx/srchctrl.h>

#include "account_hulp.h"
#include "echte_toetsen.h"

using namespace accounttest;
using namespace echtetoetsen;

TEST_F(AccountTest, TheSearchFieldKeepsItsEditingKeysFromTheMenuShortcuts) {
    voegAccountToe("bank", "jan", "geheim");
    ASSERT_TRUE(app->heeftOnbevestigdeWijziging());
    ASSERT_EQ(aantal(), 1);
    venster->Show();
    venster->Raise();
    wxSearchCtrl* veld = venster->zoekVeld;
    geefFocus(veld);

    typ("ban");
    EXPECT_EQ(veld->GetValue(), "ban");
    toets('Z', wxMOD_CONTROL);
    EXPECT_EQ(aantal(), 1) << "Ctrl+Z in the search field undid the database change";
    EXPECT_TRUE(app->heeftOnbevestigdeWijziging());
    toets('A', wxMOD_CONTROL);
    toets(WXK_DELETE);
    EXPECT_EQ(veld->GetValue(), "");
    typ("ab");
    toets(WXK_HOME);
    toets(WXK_DELETE);
    toets(WXK_END);
    toets(WXK_BACK);
    EXPECT_EQ(veld->GetValue(), "");

    // Outside a text field the shortcut is the window's again.
    geefFocus(venster->accountsLijst);
    toets('Z', wxMOD_CONTROL);
    EXPECT_TRUE(wachtTot([&] { return !app->heeftOnbevestigdeWijziging(); }))
        << "Ctrl+Z outside a text field undoes the change";
    EXPECT_EQ(aantal(), 0);
}
