// The main window's text fields as a user meets them: typed key by key, their
// editing keys act on the field and never on the window's menu shortcuts.
// Ctrl+Z belongs to a field only where the field keeps an undo of its own;
// the search field keeps none (GTK's entries have no undo), so there Ctrl+Z
// is the window's Undo, as every other shortcut is.
#include <wx/srchctrl.h>
#include <wx/textctrl.h>

#include "account_hulp.h"
#include "echte_toetsen.h"

using namespace accounttest;
using namespace echtetoetsen;

namespace {

// A text field with an undo of its own, which records its use.
class VeldMetUndo : public wxTextCtrl {
public:
    using wxTextCtrl::wxTextCtrl;
    bool CanUndo() const override { return true; }
    void Undo() override { ++keren; }
    int keren = 0;
};

}  // namespace

// The texts are typed by another process, as a user's keys come; after each
// key the test waits for what it brings about.
TEST_F(AccountTest, TheSearchFieldKeepsItsEditingKeysAndCtrlZReachesUndo) {
    voegAccountToe("bank", "jan", "geheim");
    ASSERT_TRUE(app->heeftOnbevestigdeWijziging());
    ASSERT_EQ(aantal(), 1);
    venster->Show();
    venster->Raise();
    wxSearchCtrl* veld = venster->zoekVeld;
    geefFocus(veld);
    const auto houdt = [&](const char* tekst) {
        return wachtOp([&] { return veld->GetValue() == tekst; });
    };

    typVanBuiten("ab");
    ASSERT_TRUE(houdt("ab")) << veld->GetValue();
    toets('A', wxMOD_CONTROL);
    toets(WXK_DELETE);
    EXPECT_TRUE(houdt("")) << veld->GetValue();
    typVanBuiten("ab");
    ASSERT_TRUE(houdt("ab")) << veld->GetValue();
    toets(WXK_HOME);
    toets(WXK_DELETE);
    EXPECT_TRUE(houdt("b")) << veld->GetValue();
    toets(WXK_END);
    toets(WXK_BACK);
    EXPECT_TRUE(houdt("")) << veld->GetValue();
    EXPECT_TRUE(app->heeftOnbevestigdeWijziging()) << "an editing key reached the window";

    // The search field keeps no undo: Ctrl+Z there undoes the database change.
    typVanBuiten("ban");
    ASSERT_TRUE(houdt("ban")) << veld->GetValue();
    toets('Z', wxMOD_CONTROL);
    EXPECT_TRUE(wachtOp([&] { return !app->heeftOnbevestigdeWijziging(); }))
        << "Ctrl+Z in the search field did not reach Undo";
    EXPECT_EQ(aantal(), 0);
    EXPECT_EQ(veld->GetValue(), "ban");
}

TEST_F(AccountTest, AFieldWithAnUndoOfItsOwnKeepsCtrlZ) {
    voegAccountToe("bank", "jan", "geheim");
    ASSERT_TRUE(app->heeftOnbevestigdeWijziging());
    venster->Show();
    venster->Raise();
    auto* veld =
        new VeldMetUndo(venster->hoofdPaneel, wxID_ANY, "tekst", wxPoint(0, 0), wxSize(120, -1));
    geefFocus(veld);

    toets('Z', wxMOD_CONTROL);
    EXPECT_TRUE(wachtTot([&] { return veld->keren == 1; })) << "the field's own undo did not run";
    rust(200);
    EXPECT_TRUE(app->heeftOnbevestigdeWijziging()) << "Ctrl+Z undid the database change";
    EXPECT_EQ(aantal(), 1);
    veld->Destroy();
}
