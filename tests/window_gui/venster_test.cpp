// The main window object: settings read at construction and written back,
// the menus, the layout, and the enabling rules on the real frame.
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>

#include "toepassing/vensters/sorvekVensterIds.h"
#include "venster_omgeving.h"

using namespace venstertest;
using namespace sorvekvenster;

namespace {
class Venster : public VensterTest {};
}  // namespace

// Nothing is written to the configuration before the window is built, so the values below are the
// ones used when a setting is absent.
TEST_F(Venster, FirstStartGivesTheDefaultsAndALockedEmptyList) {
    ProefVenster& v = bouwVenster();
    EXPECT_EQ(v.geselecteerdeRij, -1);
    EXPECT_EQ(v.sorteerKolom, 0);
    EXPECT_EQ(v.geefZoekTekst(), "");
    EXPECT_EQ(v.huidigeVerzameling, "");
    // The maximum is one below the configured limit: in the next test a stored 120 gives 119.
    EXPECT_EQ(v.aftelTeller.geefMaximum(), 49u);
    EXPECT_FALSE(v.aftelTeller.isIngeschakeld());
    EXPECT_FALSE(v.tijdslimietMeter->IsShown());
    EXPECT_FALSE(v.timer.IsRunning());
    EXPECT_TRUE(v.menuBalk->IsChecked(ID_GEBRUIKKOMPRESSIE));
    EXPECT_FALSE(v.menuBalk->IsChecked(ID_ZETAUTOLOGOUT));
    EXPECT_TRUE(v.menuBalk->IsChecked(ID_DUBBELKLIKTOON));
    EXPECT_EQ(v.accountsLijst->GetColumnCount(), 8);
    EXPECT_EQ(v.accountsLijst->GetItemCount(), 0);
    EXPECT_EQ(v.accountsLijst->GetBackgroundColour(), SorvekVenster::rood);
    EXPECT_FALSE(v.isOntgrendeld());
    EXPECT_EQ(v.status(1), "Sorvek is ready. Please unlock the opened file.");
}

// Stores settings before the window exists, because its constructor reads them, then closes the
// window and the application and reads the same keys back. Two values lie outside the column
// range, 9 here and -3 at the end, to test both limits.
TEST_F(Venster, StoredSettingsAreReadClampedAndWrittenBack) {
    schrijfConfiguratie("/Configuratie/Gui/Kolom", "9");
    schrijfConfiguratie("/Configuratie/Gui/DubbelKlikAktie", "1");
    schrijfConfiguratie("/Operationeel/AutoLoguit", "120");
    schrijfConfiguratie("/Operationeel/AutoLoguitAktief", "1");
    schrijfConfiguratie("/Operationeel/BestandEnkryptieMetKompressie", "0");
    schrijfConfiguratie("/Operationeel/Zoekterm", "bank");
    schrijfConfiguratie("/Operationeel/ZoekVeldInstelling", "4");
    schrijfConfiguratie("/Operationeel/Kolom3_Breedte", "77");
    bouwApp();
    venster = new ProefVenster;  // not started: start() resets the sort column
    // There are eight columns, numbered 0 to 7, so the stored 9 becomes 7.
    EXPECT_EQ(venster->sorteerKolom, 7);
    EXPECT_EQ(venster->aftelTeller.geefMaximum(), 119u);
    EXPECT_TRUE(venster->aftelTeller.isIngeschakeld());
    EXPECT_TRUE(venster->menuBalk->IsChecked(ID_ZETAUTOLOGOUT));
    EXPECT_FALSE(venster->menuBalk->IsChecked(ID_GEBRUIKKOMPRESSIE));
    EXPECT_TRUE(venster->menuBalk->IsChecked(ID_DUBBELKLIKBEWERK));
    EXPECT_EQ(venster->geefZoekTekst(), "bank");
    EXPECT_EQ(venster->accountsLijst->GetColumnWidth(3), 77);
    EXPECT_FALSE(venster->tijdslimietMeter->IsShown());  // locked: the clock is off
    // The message about unlocking that a started window shows is absent, since start() has not
    // run.
    EXPECT_EQ(venster->status(1), "");
    // The window goes before the application, and both are closed before the configuration is
    // read, so the checks see what the shutdown left behind.
    sluitVenster();
    sluitApp();
    EXPECT_EQ(leesConfiguratie("/Operationeel/AutoLoguit"), "120");
    // The corrected 7 is written back, replacing the 9 that was stored.
    EXPECT_EQ(leesConfiguratie("/Configuratie/Gui/Kolom"), "7");
    EXPECT_EQ(leesConfiguratie("/Operationeel/Zoekterm"), "bank");
    EXPECT_EQ(leesConfiguratie("/Operationeel/ZoekVeldInstelling"), "4");
    EXPECT_EQ(leesConfiguratie("/Operationeel/BestandEnkryptieMetKompressie"), "0");
    // Only a width the user set is stored; the others stay automatic.
    EXPECT_EQ(leesConfiguratie("/Operationeel/Kolom3_Breedte"), "77");
    EXPECT_EQ(leesConfiguratie("/Operationeel/Kolom0_Breedte"), "-1");

    // The lower limit needs its own application and window, because the setting is read at
    // construction; -3 becomes 0.
    schrijfConfiguratie("/Configuratie/Gui/Kolom", "-3");
    bouwApp();
    venster = new ProefVenster;
    EXPECT_EQ(venster->sorteerKolom, 0);
}

TEST_F(Venster, MenusHoldTheirItemsSeparatorsAndPopupLabels) {
    ProefVenster& v = bouwVenster();
    ASSERT_EQ(v.menuBalk->GetMenuCount(), 7u);
    const char* titels[] = {"File",          "Database",    "Accounts",       "Collections",
                            "File security", "Application", "Version Control"};
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(v.menuBalk->GetMenuLabelText(i), titels[i]);

    // File: separators after "Close Database", after "Check for updates" and before "Exit".
    wxMenu* bestand = v.menuBalk->GetMenu(0);
    EXPECT_EQ(bestand, v.bestandMenu);
    std::vector<int> ids;
    // Separators are recorded as 0, which lets one list of numbers check both the order of the
    // items and the places of the separators.
    for (wxMenuItem* item : bestand->GetMenuItems()) ids.push_back(item->IsSeparator() ? 0 : item->GetId());
    const std::vector<int> verwacht = {
        wxID_NEW,   ID_SORVEKTEMPDB,      wxID_OPEN, ID_OPENDBSLECHTSLEZEN, wxID_SAVEAS, wxID_CLOSE, 0,
        wxID_ABOUT, ID_CONTROLEERUPDATES, 0,         ID_BACKUPMENU,         ID_CSVMENU,  0,          wxID_EXIT};
    // Only the first 14 entries are compared, so items after "Exit" are tolerated. The min() keeps
    // the end iterator inside ids; a menu that is too short gives a shorter vector and fails as
    // unequal instead of reading past the end.
    EXPECT_EQ(std::vector<int>(ids.begin(), ids.begin() + std::min(ids.size(), verwacht.size())), verwacht);

    // Version Control: no separator between "Setup" and the automatic actions.
    wxMenu* vbs = v.menuBalk->GetMenu(6);
    const wxMenuItemList& vbsItems = vbs->GetMenuItems();
    // Positions count separators too. One placed after the setup item would take index 7 and push
    // ID_AUTOVBS to 8, so the two adjacent indexes prove there is none.
    EXPECT_EQ(vbsItems.Item(6)->GetData()->GetId(), ID_VBSSETUP);
    EXPECT_EQ(vbsItems.Item(7)->GetData()->GetId(), ID_AUTOVBS);
    EXPECT_TRUE(v.menuBalk->IsChecked(ID_VBSGEEN));

    EXPECT_EQ(v.menuBalk->GetLabel(wxID_NEW), "New Database\tCtrl+N");
    EXPECT_EQ(v.menuBalk->GetLabel(wxID_ADD), "Add account\tCtrl+N");
    EXPECT_TRUE(v.menuBalk->FindItem(ID_VEILIGMODE)->IsCheckable());

    const int popupIds[] = {ID_KOPIEERWACHTWOORD, ID_KOPIEERLOGIN,  ID_OPENURL, ID_KOPIEERSLEUTELVELD2,
                            ID_TOONWACHTWOORDEN,  ID_BEWERKACCOUNT, wxID_DELETE};
    // An assertion that stops the test, because the loop dereferences the item at each of these
    // seven positions.
    ASSERT_EQ(v.popupMenu->GetMenuItemCount(), 7u);
    for (size_t i = 0; i < 7; ++i) {
        wxMenuItem* item = v.popupMenu->FindItemByPosition(i);
        EXPECT_EQ(item->GetId(), popupIds[i]);
        // The popup label must equal the menu bar label, including the shortcut after the tab, so
        // a changed text has to change in both places.
        EXPECT_EQ(item->GetItemLabel(), v.menuBalk->GetLabel(popupIds[i]));
    }
    // The loop only compares the two menus with each other; this literal catches a change made to
    // both at once.
    EXPECT_EQ(v.popupMenu->FindItemByPosition(0)->GetItemLabel(), "Paste main password to clipboard\tCtrl+K");
}

TEST_F(Venster, LayoutGrowsTheListAndKeepsTheStatusFields) {
    ProefVenster& v = bouwVenster();
    ASSERT_EQ(v.statusBalk->GetFieldsCount(), 3);
    wxRect veld0;
    v.statusBalk->GetFieldRect(0, veld0);
    // Field 0 is squeezed to practically nothing; the messages checked elsewhere in this file are
    // read from field 1.
    EXPECT_LE(veld0.width, 1);
    // The frame cannot be made smaller than its sizers need.
    const wxSize minimum = v.GetMinSize();
    EXPECT_GE(minimum.x, v.GetSizer()->GetMinSize().x);
    // Asks for far less than the minimum; the frame must stop at its minimum size in both
    // directions.
    v.SetSize(10, 10);
    EXPECT_GE(v.GetSize().x, minimum.x);
    EXPECT_GE(v.GetSize().y, minimum.y);

    // Measured after the attempt to shrink, so the list starts from the small frame and the growth
    // below is set against that.
    const wxSize lijstVoor = v.accountsLijst->GetSize();
    wxWindow* exitKnop = v.FindWindow(wxID_EXIT);
    ASSERT_NE(exitKnop, nullptr);
    const wxSize knopVoor = exitKnop->GetSize();
    v.SetSize(minimum.x + 300, minimum.y + 200);
    // Runs the sizers at once, so the sizes read next do not depend on a size event having been
    // handled.
    v.Layout();
    // Of the 300 extra pixels in width the list must take more than 250, and of the 200 in height
    // more than 150. The margin of 50 allows for rounding and for a frame that began slightly
    // above its minimum, while the unchanged exit button shows that the space went to the list.
    EXPECT_GT(v.accountsLijst->GetSize().x, lijstVoor.x + 250);
    EXPECT_GT(v.accountsLijst->GetSize().y, lijstVoor.y + 150);
    EXPECT_EQ(exitKnop->GetSize(), knopVoor);
}

TEST_F(Venster, UpdateUiPassEnablesTheRealMenuItemsAndButtons) {
    ProefVenster& v = bouwVenster();
    // Enabling is decided in update events, which normally come with idle time. The pass is forced
    // here, and the recurse flag carries it to the child windows, where the buttons are.
    v.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(v.FindWindow(wxID_ADD)->IsEnabled());
    EXPECT_FALSE(v.menuBalk->IsEnabled(wxID_ADD));
    EXPECT_FALSE(v.menuBalk->IsEnabled(wxID_NEW));  // a memory database is open
    EXPECT_TRUE(v.menuBalk->IsEnabled(wxID_CLOSE));
    EXPECT_TRUE(v.FindWindow(ID_VERKRIJGTOEGANG)->IsEnabled());
    EXPECT_TRUE(v.FindWindow(wxID_EXIT)->IsEnabled());
    EXPECT_FALSE(v.FindWindow(wxID_UNDO)->IsEnabled());

    ontgrendel();
    voegAccountToe("bank", "ik", "geheim");  // leaves a pending change
    // Set on the flag itself, because the safe mode button is disabled for a memory database, as
    // checked below.
    v.veiligeModeVlag.zetAan();
    // A second pass is needed: the buttons keep the state of the first one until the update events
    // run again, whatever has changed since.
    v.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(v.FindWindow(wxID_ADD)->IsEnabled());
    EXPECT_TRUE(v.menuBalk->IsEnabled(wxID_ADD));
    // Undo was disabled in the first pass; the pending account makes both it and the commit item
    // available.
    EXPECT_TRUE(v.FindWindow(wxID_UNDO)->IsEnabled());
    EXPECT_TRUE(v.menuBalk->IsEnabled(ID_COMMITDATABASE));
    EXPECT_FALSE(v.FindWindow(wxID_EXIT)->IsEnabled());  // safe mode
    EXPECT_FALSE(v.menuBalk->IsEnabled(wxID_EXIT));
    EXPECT_FALSE(v.FindWindow(ID_VEILIGMODE)->IsEnabled());        // memory database
    EXPECT_FALSE(v.FindWindow(ID_TOONWACHTWOORDEN)->IsEnabled());  // no row
}
