// Helpers for driving the dialogs under the virtual display: controls by
// id, user-like input that sends the same events as typing and clicking,
// one update-UI pass, and a modal run with a scripted action.
#pragma once

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/dialog.h>
#include <wx/fileconf.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include <functional>
#include <memory>
#include <string>

#include "test_env.h"

namespace dialoogtest {

template <class T>
T* zoek(wxWindow& venster, int id) {
    T* gevonden = dynamic_cast<T*>(wxWindow::FindWindowById(id, &venster));
    EXPECT_NE(gevonden, nullptr) << "no control with id " << id;
    return gevonden;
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

// Shows the dialog modally and runs `actie` inside its modal loop. When the
// action leaves the dialog open, it is ended with -1, so a test never hangs.
inline int toonModaal(wxDialog& dialoog, std::function<void()> actie) {
    dialoog.CallAfter([&dialoog, actie] {
        actie();
        if (dialoog.IsModal()) dialoog.EndModal(-1);
    });
    return dialoog.ShowModal();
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

}  // namespace dialoogtest
