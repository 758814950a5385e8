// The enabling rules: a table of window states, each with the ids that must
// be enabled in it written out by hand; and the real window, whose menu
// items and buttons must follow the same rules after an update pass in each
// of those states.
#include <gtest/gtest.h>

#include <wx/menu.h>

#include <set>
#include <vector>

#include "toepassing/vensters/sorvekVenster.h"
#include "toepassing/vensters/sorvekVensterIds.h"
#include "venster_omgeving.h"

using namespace sorvekvenster;

namespace {

// Every id that has a menu item or button.
const int alleIds[] = {
    ID_VERKRIJGTOEGANG, ID_SCHAKELSLECHTSLEZEN, ID_TOONWACHTWOORDEN, ID_TOONKOMMENTAAR, ID_OPENURL, wxID_ADD,
    ID_BEWERKACCOUNT, wxID_DUPLICATE, ID_VERPLAATSITEM, wxID_DELETE, wxID_REFRESH, ID_WEBSITE, wxID_EXIT,
    ID_VERZAMELINGENLIJST, wxID_UNDO, ID_COMMIT, ID_COMMITDATABASE, ID_VEILIGMODE, ID_ZOEKCRITERIA, ID_ZOEKEXACT,
    ID_ZOEKVELD, wxID_CLEAR, wxID_NEW, ID_SORVEKTEMPDB, wxID_OPEN, ID_OPENDBSLECHTSLEZEN, wxID_SAVEAS, wxID_CLOSE,
    wxID_ABOUT, ID_CONTROLEERUPDATES, ID_EXPORTDUMPBESTAND, ID_IMPORTDUMPBESTAND, ID_EXPORTEERCSVBESTAND,
    ID_IMPORTEERCSVBESTAND, ID_TOONDATABASEBESTAND, ID_TOONLOGBOEK, ID_MAAKSCHOONDATABASE, ID_KOPIEERLOGIN,
    ID_KOPIEERWACHTWOORD, ID_KOPIEERSLEUTELVELD2, ID_KOPIEERGEHELEACCOUNT, ID_VOEGTOEVERZAMELING,
    ID_VERWIJDERVERZAMELING, ID_VERANDERVERZAMELING, ID_VERSLEUTELBESTAND, ID_ONTSLEUTELBESTAND,
    ID_GEBRUIKKOMPRESSIE, ID_TOONAPPLICATIEINFO, ID_DUBBELKLIKTOON, ID_DUBBELKLIKBEWERK, ID_ZETAUTOLOGOUT,
    ID_VERANDERHOOFDWACHTWOORD, ID_GEBRUIKSECRETSTORE, ID_WIJZIGTAAL, ID_VBSSTATUS, ID_VBSUPDATE, ID_VBSCOMMIT,
    ID_VBSREVERT, ID_VBSCUSTOM, ID_VBSGEEN, ID_VBSSVN, ID_VBSGIT, ID_AUTOVBS, wxID_FILE1, wxID_FILE9,
};

// Runs the static rule function over alleIds and collects the ids it enables in the given state.
// Only ids listed in alleIds can end up in the result, so a new command has to be added there as
// well as to the expected sets; otherwise its rule goes untested here, or an expected id can never
// match.
std::set<int> ingeschakeld(const SorvekVenster::Toestand& t) {
    std::set<int> ids;
    // No window is needed, because the rule depends on nothing but the id and the state passed in.
    // Of the history range only the two ends, wxID_FILE1 and wxID_FILE9, are asked.
    for (int id : alleIds)
        if (SorvekVenster::isIngeschakeld(id, t)) ids.insert(id);
    return ids;
}

// Builds a state from pointers to the bool members that must be on, so that a table row names only
// what is true in it. For example, {&T::open, &T::schrijfbaar} turns on those two flags, and an
// empty list turns on none.
SorvekVenster::Toestand toestand(std::initializer_list<bool SorvekVenster::Toestand::*> aan,
                                 const wxString& url = "https://example.org") {
    // Flags that are not named keep the value Toestand gives them on construction; nothing here
    // sets them to false.
    SorvekVenster::Toestand t;
    for (auto veld : aan) t.*veld = true;
    // The default text counts as a web address, so a row only passes its own URL when the address
    // itself is under test. The text is also set in states without a selected row, where the table
    // still expects ID_OPENURL to be disabled: an address alone is not enough.
    t.urlCel = url;
    return t;
}

using T = SorvekVenster::Toestand;

// Enabled whatever the state: commands without a rule, and 10066.
#define ALTIJD wxID_ABOUT, ID_CONTROLEERUPDATES, ID_WIJZIGTAAL, ID_WEBSITE, ID_VBSGEEN, ID_VBSSVN, ID_VBSGIT, \
               ID_GEBRUIKSECRETSTORE

// One row of the table: the state goes in, and the set is the complete answer expected for it. The
// name only serves to identify the row in a failure message.
struct Geval {
    const char* naam;
    SorvekVenster::Toestand toestand;
    // Must hold every enabled id of alleIds, not just the ones the row is about, since the sets
    // are compared for equality. The order in which the ids are written does not matter.
    std::set<int> verwacht;
};

// The table is built on the first call and then shared by the rule test and the window test, so a
// state added here is checked in both. The returned reference stays valid because the vector is a
// local static.
const std::vector<Geval>& gevallen() {
    // Rows are best read in pairs that differ in little. Going from one row to two drops
    // ID_BEWERKACCOUNT, wxID_DUPLICATE, ID_TOONKOMMENTAAR, ID_TOONWACHTWOORDEN and ID_OPENURL,
    // while moving, deleting and copying stay. A pending change takes away wxID_EXIT in safe mode
    // but not in the locked row without it. That locked row also shows that undo and commit do not
    // need an unlocked database, whereas the search commands do. The last row differs from the
    // read-only one only in its URL text, and loses only ID_OPENURL.
    static const std::vector<Geval> alle = {
        {"no database, locked", toestand({}),
         {ALTIJD, wxID_EXIT, wxID_NEW, ID_SORVEKTEMPDB, wxID_OPEN, ID_OPENDBSLECHTSLEZEN, wxID_FILE1, wxID_FILE9}},
        {"no database, still unlocked after a close: no account or safe-mode command", toestand({&T::ontgrendeld}),
         {ALTIJD, wxID_EXIT, wxID_NEW, ID_SORVEKTEMPDB, wxID_OPEN, ID_OPENDBSLECHTSLEZEN, wxID_FILE1, wxID_FILE9,
          wxID_REFRESH, ID_ZOEKVELD, ID_VERSLEUTELBESTAND, ID_ONTSLEUTELBESTAND, ID_GEBRUIKKOMPRESSIE,
          ID_VERANDERHOOFDWACHTWOORD}},
        {"no database, locked, version control chosen", toestand({&T::versiebeheer}),
         {ALTIJD, wxID_EXIT, wxID_NEW, ID_SORVEKTEMPDB, wxID_OPEN, ID_OPENDBSLECHTSLEZEN, wxID_FILE1, wxID_FILE9,
          ID_VBSSTATUS, ID_VBSUPDATE, ID_VBSCOMMIT, ID_VBSREVERT, ID_VBSCUSTOM, ID_AUTOVBS}},
        {"file open, locked", toestand({&T::open, &T::schrijfbaar}),
         {ALTIJD, wxID_EXIT, ID_VERKRIJGTOEGANG, ID_SCHAKELSLECHTSLEZEN, wxID_SAVEAS, wxID_CLOSE,
          ID_TOONDATABASEBESTAND, ID_TOONLOGBOEK, ID_TOONAPPLICATIEINFO, ID_DUBBELKLIKTOON, ID_DUBBELKLIKBEWERK,
          ID_ZETAUTOLOGOUT}},
        {"file open, unlocked, no row", toestand({&T::open, &T::schrijfbaar, &T::ontgrendeld}),
         {ALTIJD, wxID_EXIT, ID_VERKRIJGTOEGANG, ID_SCHAKELSLECHTSLEZEN, wxID_SAVEAS, wxID_CLOSE,
          ID_TOONDATABASEBESTAND, ID_TOONLOGBOEK, ID_TOONAPPLICATIEINFO, ID_DUBBELKLIKTOON, ID_DUBBELKLIKBEWERK,
          ID_ZETAUTOLOGOUT, wxID_REFRESH, ID_ZOEKVELD, ID_VERSLEUTELBESTAND, ID_ONTSLEUTELBESTAND,
          ID_GEBRUIKKOMPRESSIE, ID_VERANDERHOOFDWACHTWOORD, wxID_ADD, ID_VEILIGMODE, ID_EXPORTDUMPBESTAND,
          ID_EXPORTEERCSVBESTAND, ID_VERZAMELINGENLIJST, ID_IMPORTDUMPBESTAND, ID_IMPORTEERCSVBESTAND,
          ID_MAAKSCHOONDATABASE, ID_VOEGTOEVERZAMELING, ID_VERWIJDERVERZAMELING, ID_VERANDERVERZAMELING}},
        {"file open, unlocked, one row", toestand({&T::open, &T::schrijfbaar, &T::ontgrendeld, &T::rij, &T::een}),
         {ALTIJD, wxID_EXIT, ID_VERKRIJGTOEGANG, ID_SCHAKELSLECHTSLEZEN, wxID_SAVEAS, wxID_CLOSE,
          ID_TOONDATABASEBESTAND, ID_TOONLOGBOEK, ID_TOONAPPLICATIEINFO, ID_DUBBELKLIKTOON, ID_DUBBELKLIKBEWERK,
          ID_ZETAUTOLOGOUT, wxID_REFRESH, ID_ZOEKVELD, ID_VERSLEUTELBESTAND, ID_ONTSLEUTELBESTAND,
          ID_GEBRUIKKOMPRESSIE, ID_VERANDERHOOFDWACHTWOORD, wxID_ADD, ID_VEILIGMODE, ID_EXPORTDUMPBESTAND,
          ID_EXPORTEERCSVBESTAND, ID_VERZAMELINGENLIJST, ID_IMPORTDUMPBESTAND, ID_IMPORTEERCSVBESTAND,
          ID_MAAKSCHOONDATABASE, ID_VOEGTOEVERZAMELING, ID_VERWIJDERVERZAMELING, ID_VERANDERVERZAMELING,
          ID_BEWERKACCOUNT, wxID_DUPLICATE, ID_VERPLAATSITEM, wxID_DELETE, ID_KOPIEERLOGIN, ID_KOPIEERWACHTWOORD,
          ID_KOPIEERSLEUTELVELD2, ID_KOPIEERGEHELEACCOUNT, ID_TOONKOMMENTAAR, ID_TOONWACHTWOORDEN, ID_OPENURL}},
        {"file open, unlocked, two rows selected", toestand({&T::open, &T::schrijfbaar, &T::ontgrendeld, &T::rij}),
         {ALTIJD, wxID_EXIT, ID_VERKRIJGTOEGANG, ID_SCHAKELSLECHTSLEZEN, wxID_SAVEAS, wxID_CLOSE,
          ID_TOONDATABASEBESTAND, ID_TOONLOGBOEK, ID_TOONAPPLICATIEINFO, ID_DUBBELKLIKTOON, ID_DUBBELKLIKBEWERK,
          ID_ZETAUTOLOGOUT, wxID_REFRESH, ID_ZOEKVELD, ID_VERSLEUTELBESTAND, ID_ONTSLEUTELBESTAND,
          ID_GEBRUIKKOMPRESSIE, ID_VERANDERHOOFDWACHTWOORD, wxID_ADD, ID_VEILIGMODE, ID_EXPORTDUMPBESTAND,
          ID_EXPORTEERCSVBESTAND, ID_VERZAMELINGENLIJST, ID_IMPORTDUMPBESTAND, ID_IMPORTEERCSVBESTAND,
          ID_MAAKSCHOONDATABASE, ID_VOEGTOEVERZAMELING, ID_VERWIJDERVERZAMELING, ID_VERANDERVERZAMELING,
          ID_VERPLAATSITEM, wxID_DELETE, ID_KOPIEERLOGIN, ID_KOPIEERWACHTWOORD, ID_KOPIEERSLEUTELVELD2,
          ID_KOPIEERGEHELEACCOUNT}},
        {"read-only file, unlocked, one row",
         toestand({&T::open, &T::alleenLezen, &T::ontgrendeld, &T::rij, &T::een}),
         {ALTIJD, wxID_EXIT, ID_VERKRIJGTOEGANG, ID_SCHAKELSLECHTSLEZEN, wxID_SAVEAS, wxID_CLOSE,
          ID_TOONDATABASEBESTAND, ID_TOONLOGBOEK, ID_TOONAPPLICATIEINFO, ID_DUBBELKLIKTOON, ID_DUBBELKLIKBEWERK,
          ID_ZETAUTOLOGOUT, wxID_REFRESH, ID_ZOEKVELD, ID_VERSLEUTELBESTAND, ID_ONTSLEUTELBESTAND,
          ID_GEBRUIKKOMPRESSIE, ID_VERANDERHOOFDWACHTWOORD, ID_EXPORTDUMPBESTAND, ID_EXPORTEERCSVBESTAND,
          ID_VERZAMELINGENLIJST, ID_KOPIEERLOGIN, ID_KOPIEERWACHTWOORD, ID_KOPIEERSLEUTELVELD2,
          ID_KOPIEERGEHELEACCOUNT, ID_TOONKOMMENTAAR, ID_TOONWACHTWOORDEN, ID_OPENURL}},
        {"memory database, unlocked: no safe mode, no read-only switch",
         toestand({&T::open, &T::schrijfbaar, &T::werkgeheugen, &T::ontgrendeld}),
         {ALTIJD, wxID_EXIT, ID_VERKRIJGTOEGANG, wxID_SAVEAS, wxID_CLOSE,
          ID_TOONDATABASEBESTAND, ID_TOONLOGBOEK, ID_TOONAPPLICATIEINFO, ID_DUBBELKLIKTOON, ID_DUBBELKLIKBEWERK,
          ID_ZETAUTOLOGOUT, wxID_REFRESH, ID_ZOEKVELD, ID_VERSLEUTELBESTAND, ID_ONTSLEUTELBESTAND,
          ID_GEBRUIKKOMPRESSIE, ID_VERANDERHOOFDWACHTWOORD, wxID_ADD, ID_EXPORTDUMPBESTAND,
          ID_EXPORTEERCSVBESTAND, ID_VERZAMELINGENLIJST, ID_IMPORTDUMPBESTAND, ID_IMPORTEERCSVBESTAND,
          ID_MAAKSCHOONDATABASE, ID_VOEGTOEVERZAMELING, ID_VERWIJDERVERZAMELING, ID_VERANDERVERZAMELING}},
        {"safe mode with a pending change and a search text",
         toestand({&T::open, &T::schrijfbaar, &T::ontgrendeld, &T::veiligeMode, &T::onbevestigd, &T::zoektekst}),
         {ALTIJD, ID_VERKRIJGTOEGANG, ID_SCHAKELSLECHTSLEZEN, wxID_SAVEAS, wxID_CLOSE, ID_TOONDATABASEBESTAND,
          ID_TOONLOGBOEK, ID_TOONAPPLICATIEINFO, ID_DUBBELKLIKTOON, ID_DUBBELKLIKBEWERK, ID_ZETAUTOLOGOUT,
          wxID_REFRESH, ID_ZOEKVELD, ID_VERSLEUTELBESTAND, ID_ONTSLEUTELBESTAND, ID_GEBRUIKKOMPRESSIE,
          ID_VERANDERHOOFDWACHTWOORD, wxID_ADD, ID_VEILIGMODE, ID_EXPORTDUMPBESTAND, ID_EXPORTEERCSVBESTAND,
          ID_VERZAMELINGENLIJST, ID_IMPORTDUMPBESTAND, ID_IMPORTEERCSVBESTAND, ID_MAAKSCHOONDATABASE,
          ID_VOEGTOEVERZAMELING, ID_VERWIJDERVERZAMELING, ID_VERANDERVERZAMELING, wxID_UNDO, ID_COMMIT,
          ID_COMMITDATABASE, ID_ZOEKCRITERIA, ID_ZOEKEXACT, wxID_CLEAR}},
        {"locked with a search text and a pending change", toestand({&T::open, &T::schrijfbaar, &T::onbevestigd,
                                                                     &T::zoektekst}),
         {ALTIJD, wxID_EXIT, ID_VERKRIJGTOEGANG, ID_SCHAKELSLECHTSLEZEN, wxID_SAVEAS, wxID_CLOSE,
          ID_TOONDATABASEBESTAND, ID_TOONLOGBOEK, ID_TOONAPPLICATIEINFO, ID_DUBBELKLIKTOON, ID_DUBBELKLIKBEWERK,
          ID_ZETAUTOLOGOUT, wxID_UNDO, ID_COMMIT, ID_COMMITDATABASE}},
        {"one row whose URL cell is only a scheme",
         toestand({&T::open, &T::alleenLezen, &T::ontgrendeld, &T::rij, &T::een}, "https://"),
         {ALTIJD, wxID_EXIT, ID_VERKRIJGTOEGANG, ID_SCHAKELSLECHTSLEZEN, wxID_SAVEAS, wxID_CLOSE,
          ID_TOONDATABASEBESTAND, ID_TOONLOGBOEK, ID_TOONAPPLICATIEINFO, ID_DUBBELKLIKTOON, ID_DUBBELKLIKBEWERK,
          ID_ZETAUTOLOGOUT, wxID_REFRESH, ID_ZOEKVELD, ID_VERSLEUTELBESTAND, ID_ONTSLEUTELBESTAND,
          ID_GEBRUIKKOMPRESSIE, ID_VERANDERHOOFDWACHTWOORD, ID_EXPORTDUMPBESTAND, ID_EXPORTEERCSVBESTAND,
          ID_VERZAMELINGENLIJST, ID_KOPIEERLOGIN, ID_KOPIEERWACHTWOORD, ID_KOPIEERSLEUTELVELD2,
          ID_KOPIEERGEHELEACCOUNT, ID_TOONKOMMENTAAR, ID_TOONWACHTWOORDEN}},
    };
    return alle;
}

}  // namespace

TEST(Regels, EnabledCommandsPerWindowState) {
    // Equality catches both a command that is wrongly disabled and one that is wrongly enabled.
    // EXPECT lets the remaining states run after a mismatch.
    for (const Geval& g : gevallen()) EXPECT_EQ(ingeschakeld(g.toestand), g.verwacht) << g.naam;
}

// Every menu item and button of the real window, after one update pass in
// each state, is enabled exactly where the rules say: an id without its
// update-UI row, or a row on the wrong id, shows here.
class RegelsVenster : public venstertest::VensterTest {};

// The expected value comes from isIngeschakeld and not from the handwritten sets, so this test
// covers only the link between the rules and the controls. Whether the rules themselves are right
// is settled by EnabledCommandsPerWindowState.
TEST_F(RegelsVenster, MenusAndButtonsFollowTheRulesInEveryState) {
    // One file in the history, so its menu item takes part.
    sorvektest::schrijfConfiguratie("/Operationeel/GekozenBestanden/file1", pad("eerder.dbso"));
    // Comes after the history entry is written, so that the entry already exists when the window
    // is built.
    bouwVenster();
    // Ids found as a menu item or control in at least one state. Without this record an id that is
    // nowhere on the window would pass unnoticed, because both lookups below simply skip it.
    std::set<int> gezien;
    for (const Geval& g : gevallen()) {
        // The fixed state must be in place before the update pass. The controls still carry the
        // previous row's state at this point: wxID_ADD, for instance, is disabled after "file
        // open, locked" and has to become enabled for "file open, unlocked, no row".
        venster->vasteToestand = g.toestand;
        // Runs the update handlers at once instead of waiting for idle time; the recurse flag
        // takes the child windows along.
        venster->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        for (int id : alleIds) {
            const bool verwacht = SorvekVenster::isIngeschakeld(id, g.toestand);
            // FindItem also searches submenus and gives null when the menu bar lacks the id. An id
            // can have both a menu item and a control, so the two lookups are independent and not
            // an either-or.
            if (wxMenuItem* item = venster->menuBalk->FindItem(id)) {
                gezien.insert(id);
                EXPECT_EQ(item->IsEnabled(), verwacht) << g.naam << ": menu item " << id;
            }
            // Searches the window and its descendants and gives the first match. IsEnabled is also
            // false when a parent is disabled, so a disabled panel would show here as a mismatch
            // on the controls inside it.
            if (wxWindow* knop = venster->FindWindow(id)) {
                gezien.insert(id);
                EXPECT_EQ(knop->IsEnabled(), verwacht) << g.naam << ": control " << id;
            }
        }
    }
    // Drops the fixed state, so that the last row's state does not stay behind in the window after
    // the loop.
    venster->vasteToestand.reset();
    // Every id of the table is on the window somewhere (wxID_FILE9 only with
    // nine files in the history).
    for (int id : alleIds) {
        // The single history file gives only the first history item, so wxID_FILE9 is checked by
        // the rule test alone.
        if (id != wxID_FILE9) {
            EXPECT_TRUE(gezien.count(id)) << "id " << id << " has no menu item or control";
        }
    }
}

TEST(Regels, WebAddressTestOnTheShownUrlCell) {
    // This local array hides the function gevallen() inside the test; the window states play no
    // part here.
    const struct {
        const char* cel;
        bool adres;
    } gevallen[] = {
        {"https://example.org", true},  {"http://x", true},   {"https://", false}, {"http://", false},
        {"example.org", true},          {"intranet", false},  {"", false},
        {"abcdefghijklmnop...", true},  // a long text without a dot, as the list cuts it
        {"ftp://files", false},
    };
    for (const auto& g : gevallen) EXPECT_EQ(SorvekVenster::isWebAdres(g.cel), g.adres) << g.cel;
}
