/*
 * Stands in for the desktop's message boxes, file dialogs and about window, recording each
 * request. Message boxes and file dialogs take answers from separate queues, so only the order
 * within each kind matters. Every question is recorded before its answer is looked up, so an
 * unexpected one, which fails the test and returns Cancel, can still be inspected.
 */
#include "geschreven_vragen.h"

#include <gtest/gtest.h>

namespace sorvektest {

GeschrevenVragen::GeschrevenVragen() : vorige(DesktopVragen::installeer(this)) {}

GeschrevenVragen::~GeschrevenVragen() { DesktopVragen::installeer(vorige); }

GeschrevenVragen& GeschrevenVragen::antwoord(int id) {
    antwoorden.push_back(id);
    return *this;
}

GeschrevenVragen& GeschrevenVragen::kiesBestand(const std::string& pad) {
    bestanden.emplace_back(true, pad);
    return *this;
}

GeschrevenVragen& GeschrevenVragen::annuleerBestand() {
    bestanden.emplace_back(false, std::string());
    return *this;
}

int GeschrevenVragen::berichtVenster(wxWindow* ouder, const wxString& tekst, const wxString& titel,
                                     long stijl) {
    vragen.push_back({GesteldeVraag::Bericht, ouder, tekst.utf8_string(), titel.utf8_string(),
                      stijl, std::string()});
    if (antwoorden.empty()) {
        ADD_FAILURE() << "unexpected message box: " << tekst.utf8_string();
        return wxID_CANCEL;
    }
    const int id = antwoorden.front();
    antwoorden.pop_front();
    // Returned as queued, without a check that the box's style offers such a button.
    return id;
}

int GeschrevenVragen::bestandsDialoog(wxWindow* ouder, const wxString& titel, const wxString& map,
                                      const wxString& bestand, const wxString& jokerFilter,
                                      long stijl, wxString& gekozen) {
    // Folder and file name share one text field: "/tmp" and "a.db" are recorded as "/tmp|a.db".
    vragen.push_back({GesteldeVraag::Bestand, ouder, (map + "|" + bestand).utf8_string(),
                      titel.utf8_string(), stijl, jokerFilter.utf8_string()});
    if (bestanden.empty()) {
        ADD_FAILURE() << "unexpected file dialog: " << titel.utf8_string();
        return wxID_CANCEL;
    }
    auto [ok, pad] = bestanden.front();
    bestanden.pop_front();
    // Cancel leaves gekozen as the caller passed it.
    if (!ok) return wxID_CANCEL;
    gekozen = wxString::FromUTF8(pad);
    return wxID_OK;
}

void GeschrevenVragen::overVenster(wxWindow* ouder, const wxAboutDialogInfo& info) {
    over.emplace_back(ouder, info);
}

}  // namespace sorvektest
