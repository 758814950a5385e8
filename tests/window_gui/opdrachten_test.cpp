// Every command the window enables does something: each enabled menu item,
// popup entry, tool and button of the window has a command entry in the
// window's static event table. Checked in the state that enables the most:
// an unlocked, writable file database with one selected row, a pending
// change and a search text. The handlers themselves are not run.
#include <wx/button.h>
#include <wx/menu.h>
#include <wx/srchctrl.h>
#include <wx/tglbtn.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "toepassing/vensters/sorvekVensterIds.h"
#include "venster_omgeving.h"

using namespace venstertest;
using namespace sorvekvenster;

namespace {

// Whether the static event table (with its base tables) has an entry of
// this event type for exactly this id or a range holding it.
bool heeftHandler(const wxEventTable* tabel, wxEventType soort, int id) {
    for (; tabel != nullptr; tabel = tabel->baseTable) {
        for (const wxEventTableEntry* regel = tabel->entries; regel->m_fn != nullptr; ++regel) {
            if (regel->m_eventType != soort || regel->m_id == wxID_ANY) continue;
            const int laatste = regel->m_lastId == wxID_ANY ? regel->m_id : regel->m_lastId;
            if (id >= regel->m_id && id <= laatste) return true;
        }
    }
    return false;
}

// Every command control of the window: id -> the event type it sends, with
// a name for the message.
using Bediening = std::multimap<int, std::pair<wxEventType, std::string>>;

void verzamelMenu(const wxMenu* menu, const std::string& waar, Bediening& uit) {
    for (const wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator()) continue;
        if (item->IsSubMenu()) {
            verzamelMenu(item->GetSubMenu(), waar, uit);
            continue;
        }
        uit.emplace(item->GetId(), std::make_pair(wxEVT_MENU, waar + " \"" + item->GetItemLabelText().utf8_string() +
                                                                  "\""));
    }
}

void verzamelKnoppen(const wxWindow* ouder, Bediening& uit) {
    for (const wxWindow* kind : ouder->GetChildren()) {
        // The search control's own parts are not commands of the window.
        if (kind->IsKindOf(wxCLASSINFO(wxSearchCtrl))) continue;
        if (kind->IsKindOf(wxCLASSINFO(wxToggleButton)))
            uit.emplace(kind->GetId(), std::make_pair(wxEVT_TOGGLEBUTTON, "toggle button"));
        else if (kind->IsKindOf(wxCLASSINFO(wxButton)))
            uit.emplace(kind->GetId(), std::make_pair(wxEVT_BUTTON, "button"));
        verzamelKnoppen(kind, uit);
    }
}

class Opdrachten : public VensterTest {};

}  // namespace

TEST_F(Opdrachten, EveryEnabledCommandHasAHandler) {
    bouwApp();
    openBestand("opdrachten.dbso");
    ProefVenster& v = bouwVenster();
    ontgrendel();
    voegAccountToe("bank", "ik", "pin 1234");
    v.verversLijst();
    ASSERT_EQ(v.accountsLijst->GetItemCount(), 1);
    v.accountsLijst->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    v.geselecteerdeRij = 0;
    v.zoekVeld->ChangeValue("ba");
    const SorvekVenster::Toestand t = v.geefToestand();
    ASSERT_TRUE(t.open && t.schrijfbaar && !t.werkgeheugen && t.ontgrendeld && t.rij && t.een && t.onbevestigd);

    Bediening bediening;
    const wxMenuBar* balk = v.geefMenuBalk();
    for (size_t i = 0; i < balk->GetMenuCount(); ++i)
        verzamelMenu(balk->GetMenu(i), "menu item", bediening);
    verzamelMenu(v.geefPopupMenu(), "popup entry", bediening);
    if (const wxToolBar* tools = v.GetToolBar()) {
        for (size_t i = 0; i < tools->GetToolsCount(); ++i) {
            const wxToolBarToolBase* tool = tools->GetToolByPos(static_cast<int>(i));
            if (!tool->IsSeparator() && !tool->IsControl())
                bediening.emplace(tool->GetId(), std::make_pair(wxEVT_TOOL, "tool"));
        }
    }
    verzamelKnoppen(&v, bediening);
    ASSERT_GT(bediening.size(), 60u);

    const wxEventTable* tabel = v.GetEventTable();
    for (const auto& [id, wat] : bediening) {
        if (id == wxID_ANY || !SorvekVenster::isIngeschakeld(id, t)) continue;
        EXPECT_TRUE(heeftHandler(tabel, wat.first, id)) << wat.second << " " << id << " is enabled but nothing handles it";
    }
    // Every id the table enables or checks also has a command entry: a
    // control that looks usable always does something.
    for (const wxEventTableEntry* regel = tabel->entries; regel->m_fn != nullptr; ++regel) {
        if (regel->m_eventType != wxEVT_UPDATE_UI) continue;
        bool opdracht = false;
        for (const wxEventTableEntry* ander = tabel->entries; ander->m_fn != nullptr && !opdracht; ++ander) {
            const int laatste = ander->m_lastId == wxID_ANY ? ander->m_id : ander->m_lastId;
            opdracht = ander->m_eventType != wxEVT_UPDATE_UI && regel->m_id >= ander->m_id && regel->m_id <= laatste;
        }
        EXPECT_TRUE(opdracht) << "id " << regel->m_id << " has an enabling rule but no command";
    }
}

// The search field searches on its button and on Enter, not only while
// typing, and its cancel button empties it and shows every account again.
TEST_F(Opdrachten, TheSearchFieldSearchesOnItsButtonAndEnterAndClearsOnCancel) {
    bouwApp();
    openBestand("zoekveld.dbso");
    ProefVenster& v = bouwVenster();
    ontgrendel();
    voegAccountToe("bank", "ik", "pin 1234");
    voegAccountToe("mail", "ik", "geheim");
    v.verversLijst();
    ASSERT_EQ(v.accountsLijst->GetItemCount(), 2);

    for (const wxEventType soort : {wxEVT_SEARCH, wxEVT_TEXT_ENTER}) {
        v.zoekVeld->ChangeValue("bank");  // no text event: only the command searches
        ASSERT_EQ(v.accountsLijst->GetItemCount(), 2);
        wxCommandEvent zoek(soort, ID_ZOEKVELD);
        zoek.SetEventObject(v.zoekVeld);
        v.GetEventHandler()->ProcessEvent(zoek);
        EXPECT_EQ(v.accountsLijst->GetItemCount(), 1) << "event " << soort;

        wxCommandEvent annuleer(wxEVT_SEARCH_CANCEL, ID_ZOEKVELD);
        annuleer.SetEventObject(v.zoekVeld);
        v.GetEventHandler()->ProcessEvent(annuleer);
        EXPECT_TRUE(v.zoekVeld->IsEmpty());
        EXPECT_EQ(v.accountsLijst->GetItemCount(), 2);
    }
}
