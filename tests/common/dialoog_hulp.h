// Helpers for driving the dialogs under the virtual display: controls by
// id, user-like input that sends the same events as typing and clicking,
// one update-UI pass, and a modal run with a scripted action.
#pragma once

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/fileconf.h>
#include <wx/scrolwin.h>
#include <wx/statbox.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "echte_toetsen.h"
#include "test_env.h"

namespace dialoogtest {

template <class T>
T* zoek(wxWindow& venster, int id) {
    T* gevonden = dynamic_cast<T*>(wxWindow::FindWindowById(id, &venster));
    EXPECT_NE(gevonden, nullptr) << "no control with id " << id;
    return gevonden;
}

// Checks the laid-out form of a scrolled panel: every shown control lies
// inside the form, is not squashed below its best height and overlaps no
// other; with groepen, a control whose middle lies in a group box lies in
// it whole.
inline void controleerIndeling(wxScrolledWindow& paneel, bool groepen) {
    const wxRect virtueel(paneel.GetVirtualSize());
    std::vector<wxWindow*> controls;
    std::vector<wxStaticBox*> dozen;
    for (wxWindow* kind : paneel.GetChildren()) {
        if (!kind->IsShown()) continue;
        if (auto* doos = dynamic_cast<wxStaticBox*>(kind))
            dozen.push_back(doos);
        else
            controls.push_back(kind);
    }
    ASSERT_GT(controls.size(), 30u);
    auto naam = [](wxWindow* w) {
        return wxString::Format("%s %d %s", w->GetClassInfo()->GetClassName(), w->GetId(),
                                w->GetLabel())
            .utf8_string();
    };
    for (size_t i = 0; i < controls.size(); ++i) {
        const wxRect r = controls[i]->GetRect();
        EXPECT_TRUE(virtueel.Contains(r)) << naam(controls[i]) << " lies outside the form";
        EXPECT_GE(r.height, controls[i]->GetBestSize().y) << naam(controls[i]) << " is squashed";
        for (size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(r.Intersects(controls[j]->GetRect()))
                << naam(controls[i]) << " overlaps " << naam(controls[j]);
        if (!groepen) continue;
        for (wxStaticBox* doos : dozen) {
            if (!doos->GetRect().Contains(wxPoint(r.x + r.width / 2, r.y + r.height / 2)))
                continue;
            EXPECT_TRUE(doos->GetRect().Contains(r))
                << naam(controls[i]) << " runs out of the group " << naam(doos);
        }
    }
}


inline wxString utf8(const std::string& tekst) { return wxString::FromUTF8(tekst.c_str()); }

// Typing: the field's value changes and its change event is sent.
inline void typ(wxWindow& venster, int id, const std::string& tekst) {
    zoek<wxTextCtrl>(venster, id)->SetValue(utf8(tekst));
}

inline void stuur(wxWindow* bron, wxCommandEvent& event) {
    event.SetEventObject(bron);
    bron->GetEventHandler()->ProcessEvent(event);
}

inline void klik(wxWindow& venster, int id) {
    wxCommandEvent event(wxEVT_BUTTON, id);
    stuur(wxWindow::FindWindowById(id, &venster), event);
}

inline void vink(wxWindow& venster, int id, bool aan) {
    auto* vakje = zoek<wxCheckBox>(venster, id);
    vakje->SetValue(aan);
    wxCommandEvent event(wxEVT_CHECKBOX, id);
    event.SetInt(aan);
    stuur(vakje, event);
}

inline void schakel(wxWindow& venster, int id, bool ingedrukt) {
    auto* knop = zoek<wxToggleButton>(venster, id);
    knop->SetValue(ingedrukt);
    wxCommandEvent event(wxEVT_TOGGLEBUTTON, id);
    event.SetInt(ingedrukt);
    stuur(knop, event);
}

// The user sets a spin control (arrow step or typed value).
inline void draai(wxWindow& venster, int id, int waarde) {
    auto* spin = zoek<wxSpinCtrl>(venster, id);
    spin->SetValue(waarde);
    wxSpinEvent event(wxEVT_SPINCTRL, id);
    event.SetPosition(waarde);
    event.SetEventObject(spin);
    spin->GetEventHandler()->ProcessEvent(event);
}

// One pass of the update-UI handlers, as the toolkit runs them when idle.
inline void werkBij(wxWindow& venster) { venster.UpdateWindowUI(wxUPDATE_UI_RECURSE); }

inline bool aan(wxWindow& venster, int id) {
    wxWindow* w = wxWindow::FindWindowById(id, &venster);
    return w && w->IsEnabled();
}

inline std::string tekst(wxWindow& venster, int id) {
    return zoek<wxTextCtrl>(venster, id)->GetValue().utf8_string();
}

// Ends the whole test program when the guarded code has not finished in
// time: a hanging modal loop becomes a failed test, not a stuck test run.
class Waakhond {
public:
    explicit Waakhond(std::chrono::seconds termijn)
        : draad([this, termijn] {
              std::unique_lock<std::mutex> slot(mutex);
              if (!klaarSein.wait_for(slot, termijn, [this] { return klaar; })) {
                  std::fprintf(stderr, "watchdog: the modal dialog did not end within %lld s\n",
                               static_cast<long long>(termijn.count()));
                  std::abort();
              }
          }) {}
    ~Waakhond() {
        {
            std::lock_guard<std::mutex> slot(mutex);
            klaar = true;
        }
        klaarSein.notify_one();
        draad.join();
    }

private:
    std::mutex mutex;
    std::condition_variable klaarSein;
    bool klaar = false;
    std::thread draad;
};

// Shows the dialog modally and runs `actie` inside its modal loop. When the
// action leaves the dialog open, it is ended with -1, so a test never hangs.
inline int toonModaal(wxDialog& dialoog, std::function<void()> actie) {
    dialoog.CallAfter([&dialoog, actie] {
        actie();
        if (dialoog.IsModal()) dialoog.EndModal(-1);
    });
    return dialoog.ShowModal();
}

// The user comes back to the dialog after changing the clipboard: the
// dialog is activated and waits for the clipboard's answer, which the
// clipboard's owner gives through the event loop. A question still out from
// before is answered first (to a throw-away receiver), so the dialog learns
// the current content only through its activation. Call it after changing
// the clipboard, before checking the paste buttons.
inline void activeerNaKlembord(wxWindow& venster) {
    auto wachtOp = [](const int& antwoorden) {
        // At most some seconds; an answer normally comes at once.
        for (int ronde = 0; ronde < 10000 && antwoorden == 0; ++ronde) {
            wxYield();
            if (antwoorden == 0) wxMilliSleep(1);
        }
        EXPECT_GT(antwoorden, 0) << "the clipboard never answered";
    };
    int oudeAntwoorden = 0;
    wxEvtHandler opvang;
    opvang.Bind(wxEVT_CLIPBOARD_CHANGED, [&oudeAntwoorden](wxClipboardEvent&) { ++oudeAntwoorden; });
    for (int ronde = 0; ronde < 10000 && !wxTheClipboard->IsSupportedAsync(&opvang); ++ronde) {
        wxYield();
        wxMilliSleep(1);
    }
    wachtOp(oudeAntwoorden);

    int antwoorden = 0;
    auto vang = [&antwoorden](wxClipboardEvent& event) {
        ++antwoorden;
        event.Skip();
    };
    venster.Bind(wxEVT_CLIPBOARD_CHANGED, vang);
    wxActivateEvent activering(wxEVT_ACTIVATE, true, venster.GetId());
    activering.SetEventObject(&venster);
    venster.GetEventHandler()->ProcessEvent(activering);
    wachtOp(antwoorden);
    venster.Unbind(wxEVT_CLIPBOARD_CHANGED, vang);
}

// Gives up this process's ownership of the clipboard, so the X server has
// no owner for it: the state of a fresh session or after the owner quit.
inline void maakKlembordEigenaarloos() {
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->Clear();
    wxTheClipboard->Close();
}

inline void zetKlembordTekst(const std::string& inhoud) {
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject(utf8(inhoud)));
    wxTheClipboard->Close();
}

// A configuration kept in a private file, never the user's.
class ProefConfiguratie {
public:
    ProefConfiguratie()
        : map("sorvek-dialogs"),
          configuratie(new wxFileConfig("", "", map.file("opties.conf"), "", wxCONFIG_USE_LOCAL_FILE)) {}
    wxFileConfig* operator->() { return configuratie.get(); }
    wxFileConfig* get() { return configuratie.get(); }

private:
    sorvektest::TempDir map;
    std::unique_ptr<wxFileConfig> configuratie;
};

// A flag set once the top-level window has shown and every call it queued
// as it showed has run (a dialog measures itself again on the screen in
// such a call); bound before the window shows.
inline std::shared_ptr<bool> naHetTonen(wxTopLevelWindow& venster) {
    auto klaar = std::make_shared<bool>(false);
    venster.Bind(wxEVT_SHOW, [&venster, klaar](wxShowEvent& e) {
        e.Skip();
        if (e.IsShown())
            venster.CallAfter([&venster, klaar] { venster.CallAfter([klaar] { *klaar = true; }); });
    });
    return klaar;
}

// Counts the paints of a window that draws itself from now on; with
// `telAls`, only those while it holds.
class VerfTeller {
public:
    explicit VerfTeller(wxWindow* w, std::function<bool()> als = nullptr)
        : venster(w), telAls(std::move(als)) {
        venster->Bind(wxEVT_PAINT, &VerfTeller::geverfd, this);
    }
    ~VerfTeller() { venster->Unbind(wxEVT_PAINT, &VerfTeller::geverfd, this); }
    VerfTeller(const VerfTeller&) = delete;
    VerfTeller& operator=(const VerfTeller&) = delete;
    int keren = 0;

private:
    void geverfd(wxPaintEvent& e) {
        if (!telAls || telAls()) ++keren;
        e.Skip();
    }
    wxWindow* venster;
    std::function<bool()> telAls;
};

// Until the window has drawn itself anew from what it holds now. The
// toolkit lays a window out before it draws it, and holds a top-level
// window's drawing back until the X server has given it the size it asked
// for: its controls' places (and what it works out while it draws) are
// then current.
inline bool opnieuwGeverfd(wxWindow* w) {
    VerfTeller teller(w);
    w->Refresh();
    return echtetoetsen::wachtOp([&] { return teller.keren > 0; });
}

// Shows a top-level window without a modal loop and runs the event loop
// until it has done what it does as it shows and drawn itself after that.
inline bool toonGetekend(wxTopLevelWindow& venster) {
    const std::shared_ptr<bool> getoond = naHetTonen(venster);
    venster.Show();
    return echtetoetsen::wachtOp([&] { return *getoond; }) && opnieuwGeverfd(&venster);
}

}  // namespace dialoogtest
