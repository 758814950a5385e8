// The account entry dialog and the CSV import dialog on a screen smaller
// than their contents, as the display server has them under the window
// manager: the frame inside the visible part of the screen; the entry
// dialog's form scrolling in all of the screen's height, with its scroll bar
// in sight, down to the generator; the import dialog's row of the
// selection's buttons and count whole. The areas of the small screen sizes
// run them (their "needs" files give the size and the window manager).
#pragma once

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/stattext.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "dialoog_hulp.h"
#include "echte_toetsen.h"
#include "test_env.h"
#include "toepassing/vensters/gebeurtenisIngaveDialog.h"
#include "toepassing/vensters/importeerCSVBestand.h"

namespace kleinscherm {

using sorvektest::uitvoer;

// The frame of this process's visible window with the title as the display
// server has it: the client window's place and size (xwininfo) and the
// window manager's borders around it (_NET_FRAME_EXTENTS). Empty when the
// window is not on the screen.
inline wxRect kaderOpServer(const std::string& titel) {
    const std::string venster =
        uitvoer("xdotool search --all --onlyvisible --pid " + std::to_string(getpid()) +
                " --name '^" + titel + "$' 2>/dev/null | head -n 1");
    if (venster.empty()) return wxRect();
    const std::string binnen =
        uitvoer("xwininfo -id " + venster +
                " | sed -n 's/^ *Absolute upper-left [XY]: *//p; s/^ *Width: *//p; "
                "s/^ *Height: *//p' | tr '\\n' ' '");
    const std::string rand =
        uitvoer("xprop -id " + venster + " _NET_FRAME_EXTENTS | sed 's/.*= //; s/,/ /g'");
    int x = 0, y = 0, b = 0, h = 0, links = 0, rechts = 0, boven = 0, onder = 0;
    if (std::sscanf(binnen.c_str(), "%d %d %d %d", &x, &y, &b, &h) != 4 ||
        std::sscanf(rand.c_str(), "%d %d %d %d", &links, &rechts, &boven, &onder) != 4)
        return wxRect();
    return wxRect(x - links, y - boven, b + links + rechts, h + boven + onder);
}

// The visible part of the screen, panels and docks left out.
inline wxRect werkgebied() { return wxDisplay(0u).GetClientArea(); }

inline std::string tekst(const wxRect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

// Whether the whole control is in sight: inside the client area of every
// window that holds it, up to the dialog, and on the screen.
inline bool heelInBeeld(wxWindow* w) {
    if (!w || !w->IsShownOnScreen()) return false;
    const wxRect rand = w->GetScreenRect();
    for (wxWindow* p = w->GetParent(); p; p = p->GetParent()) {
        if (!wxRect(p->ClientToScreen(wxPoint(0, 0)), p->GetClientSize()).Contains(rand))
            return false;
        if (p->IsTopLevel()) break;
    }
    return werkgebied().Contains(rand);
}

inline std::string naam(wxWindow* w) {
    return wxString::Format("%s %d \"%s\"", w->GetClassInfo()->GetClassName(), w->GetId(),
                            w->GetLabel())
        .utf8_string();
}

// Shows the dialog modally over a main window, as the program does, and
// runs `actie` with the dialog's frame once it is in place: the dialog has
// done what it does as it shows (the entry dialog measures itself again),
// the window manager has given its frame the size the dialog asked for, and
// the dialog has drawn itself after that (its controls are laid out).
inline void opScherm(wxDialog& dialoog, const std::string& titel,
                     const std::function<void(const wxRect&)>& actie) {
    const std::shared_ptr<bool> getoond = dialoogtest::naHetTonen(dialoog);
    dialoogtest::toonModaal(dialoog, [&] {
        wxRect kader;
        ASSERT_TRUE(echtetoetsen::wachtOp([&] {
            if (!*getoond) return false;
            kader = kaderOpServer(titel);
            return !kader.IsEmpty() && kader.GetSize() == dialoog.GetSize();
        })) << "the dialog never took its size on the screen: " << tekst(kader);
        ASSERT_TRUE(dialoogtest::opnieuwGeverfd(&dialoog));
        actie(kader);
    });
}

// A main window for the dialog to open over, shown and drawn.
struct HoofdVenster {
    HoofdVenster() : venster(new wxFrame(nullptr, wxID_ANY, "Sorvek")) {
        EXPECT_TRUE(dialoogtest::toonGetekend(*venster));
    }
    ~HoofdVenster() { venster->Destroy(); }
    wxFrame* venster;
};

// The entry dialog: its frame on the screen; where the form is taller than
// the screen, the dialog takes all of the screen's height and the form's
// scroll bar is in sight; the mouse wheel over the form brings every
// control of the generator into view.
inline void controleerIngave() {
    using D = GebeurtenisIngaveDialog;
    HoofdVenster hoofd;
    dialoogtest::ProefConfiguratie configuratie;
    D dialoog(
        hoofd.venster, [](const wxString&, const wxString&, const wxString&) { return false; },
        configuratie.get(), D::ID_GEBEURTENISINGAVEDIALOG, "New Login");
    opScherm(dialoog, "New Login", [&](const wxRect& kader) {
        const wxRect werk = werkgebied();
        EXPECT_TRUE(werk.Contains(kader))
            << "frame " << tekst(kader) << " on the visible screen " << tekst(werk);
        auto* paneel = dynamic_cast<wxScrolledWindow*>(dialoog.FindWindow(D::ID_PANEEL));
        ASSERT_NE(paneel, nullptr);
        ASSERT_GT(paneel->GetVirtualSize().y, paneel->GetClientSize().y)
            << "the form fits: this screen tests nothing";
        EXPECT_GE(kader.height, werk.height - 1)
            << "the form scrolls in a dialog lower than the screen: frame " << tekst(kader);
        EXPECT_GE(paneel->GetSize().x - paneel->GetClientSize().x,
                  wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, paneel))
            << "no scroll bar in sight beside the form";

        std::vector<wxWindow*> generator;
        for (int id : {int(D::ID_SPECIALETEKENS), int(D::ID_NUMMERS), int(D::ID_HOOFDLETTERS),
                       int(D::ID_UITSPREEKBAAR), int(D::ID_MINLENGTE), int(D::ID_MAXLENGTE),
                       int(D::ID_GENEREERKNOP), int(wxID_CLEAR), int(wxID_COPY),
                       int(D::ID_GEGENEREERDWACHTWOORD), int(D::ID_LENGTELABEL),
                       int(D::ID_VELDKEUZE), int(wxID_APPLY)}) {
            wxWindow* w = dialoog.FindWindow(id);
            ASSERT_NE(w, nullptr) << id;
            generator.push_back(w);
        }
        auto alleInBeeld = [&] {
            for (wxWindow* w : generator)
                if (!heelInBeeld(w)) return false;
            return true;
        };
        // The wheel over the form's left margin, where no control takes it
        // (a spin control under the pointer would change its value), one
        // step at a time from another process until the generator is in
        // view or the form is at its end.
        // Each step is waited on until the form has moved.
        const wxPoint wijzer = paneel->ClientToScreen(wxPoint(2, paneel->GetClientSize().y / 2));
        const auto aanHetEinde = [&] {
            return paneel->GetViewStart().y >=
                   paneel->GetScrollRange(wxVERTICAL) - paneel->GetScrollThumb(wxVERTICAL);
        };
        for (int stap = 0; stap < 60 && !alleInBeeld() && !aanHetEinde(); ++stap) {
            const int vorige = paneel->GetViewStart().y;
            std::atomic<bool> klaar{false};
            std::thread wiel([&] {
                uitvoer("xdotool mousemove " + std::to_string(wijzer.x) + " " +
                        std::to_string(wijzer.y) + " click 5 2>/dev/null");
                klaar = true;
            });
            echtetoetsen::wachtOp([&] { return klaar.load(); });
            wiel.join();
            ASSERT_TRUE(echtetoetsen::wachtOp([&] { return paneel->GetViewStart().y != vorige; }))
                << "a step of the wheel did not move the form, at " << vorige << " of "
                << paneel->GetScrollRange(wxVERTICAL) - paneel->GetScrollThumb(wxVERTICAL);
        }
        for (wxWindow* w : generator)
            EXPECT_TRUE(heelInBeeld(w)) << naam(w) << " at " << tekst(w->GetScreenRect())
                                        << " out of sight with the form at its end";
        EXPECT_EQ(kaderOpServer("New Login"), kader) << "the dialog moved";
    });
}

// The import dialog: its frame on the screen; the selection's buttons, the
// count and its label, Execute, OK and Cancel each whole in sight, not
// narrower than they need, and none over another.
inline void controleerImport() {
    using I = ImporteerCSVBestand;
    HoofdVenster hoofd;
    I dialoog(hoofd.venster, nullptr, wxString());
    opScherm(dialoog, "Import a login/password CSV file", [&](const wxRect& kader) {
        const wxRect werk = werkgebied();
        EXPECT_TRUE(werk.Contains(kader))
            << "frame " << tekst(kader) << " on the visible screen " << tekst(werk);
        // "Clear selection" shares its id with the collection choice.
        std::vector<wxWindow*> rij;
        for (wxWindow* w : dialoog.FindWindow(I::ID_PANEEL)->GetChildren()) {
            const bool knop = dynamic_cast<wxButton*>(w) && w->IsShown();
            const bool telTekst =
                dynamic_cast<wxStaticText*>(w) && w->GetLabel() == "Number of items selected";
            if (telTekst ||
                (knop && (w->GetId() == I::ID_WISSELECTIE || w->GetId() == wxID_SELECTALL ||
                          w->GetId() == I::ID_IMPORTEER || w->GetId() == wxID_OK ||
                          w->GetId() == wxID_CANCEL)))
                rij.push_back(w);
        }
        rij.push_back(dialoog.FindWindow(I::ID_AANTALGESELECTEERD));
        ASSERT_EQ(rij.size(), 7u);
        for (size_t i = 0; i < rij.size(); ++i) {
            wxWindow* w = rij[i];
            EXPECT_TRUE(heelInBeeld(w))
                << naam(w) << " at " << tekst(w->GetScreenRect()) << " out of sight";
            EXPECT_GE(w->GetSize().x, w->GetBestSize().x) << naam(w) << " is cut";
            for (size_t j = i + 1; j < rij.size(); ++j)
                EXPECT_FALSE(w->GetScreenRect().Intersects(rij[j]->GetScreenRect()))
                    << naam(w) << " lies over " << naam(rij[j]);
        }
    });
}

}  // namespace kleinscherm
