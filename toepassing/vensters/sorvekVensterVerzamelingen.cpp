// The collection commands of the main window (add, modify, remove) and the
// two events of the collection list box. The store inserts, renames and
// deletes collections (with their accounts) and keeps the log book; the
// window asks the user which collections, confirms, groups the changes of
// one command into one transaction (one Undo reverts it whole) and refills
// its lists.
#include "toepassing/vensters/sorvekVenster.h"
#include "toepassing/vensters/klokPauze.h"

#include <wx/choicdlg.h>
#include <wx/listbox.h>
#include <wx/log.h>

#include <algorithm>
#include <functional>

#include "desktop/h/desktopFunkties.h"
#include "desktop/h/desktopVragen.h"
#include "toepassing/sorvek.h"
#include "toepassing/sorvekDialogen.h"
#include "toepassing/vensters/sorvekVensterIds.h"
#include "toepassing/vensters/verzamelingIngaveDialoog.h"

namespace {
wxString geciteerd(const wxString& tekst) { return DesktopFunkties::tussenAanhalingstekens(tekst, true); }

void meldFout(const wxString& tekst) { DesktopFunkties::wxErrorVeilig(tekst); }

// Asks which of the collections to handle; the ticked indices in ascending
// (alphabetical) order. False when the user cancelled.
bool kiesVerzamelingen(wxWindow* ouder, const wxArrayString& namen, const wxString& bericht, const wxString& titel,
                       wxArrayInt& gekozen) {
    wxMultiChoiceDialog keuze(DesktopVragen::ouderVoor(ouder), bericht, titel, namen,
                              wxCHOICEDLG_STYLE);
    SorvekDialogen::toonElkeKeuze(keuze);
    if (keuze.ShowModal() != wxID_OK) return false;
    gekozen = keuze.GetSelections();
    std::sort(gekozen.begin(), gekozen.end());
    return true;
}

// The collection dialog, filled with the record (an existing collection, or
// what was typed before); after OK the record is what the dialog gives back.
// Returns the dialog's result.
int bewerkVerzameling(wxWindow* ouder, CollectionRecord& verzameling, bool gevuld) {
    VerzamelingIngaveDialoog dialoog(ouder, VerzamelingIngaveDialoog::ID_VERZAMELINGINGAVEDIALOOG,
                                     _("Collection name and description"), wxDefaultPosition, wxDefaultSize,
                                     wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxSTAY_ON_TOP);
    if (gevuld) dialoog.zetVerzameling(verzameling);
    const int antwoord = dialoog.ShowModal();
    if (antwoord == wxID_OK) verzameling = dialoog.geefVerzameling();
    return antwoord;
}

// The store's answer to a name another collection holds.
const int naamBezet = 3;

// The dialog until the store takes what was typed, or the user cancels: a
// name that is taken is said (the message first, then the dialog again with
// the name and description as typed). The store's last result, or
// wxID_CANCEL.
int bewaarVerzameling(wxWindow* ouder, CollectionRecord& verzameling, bool gevuld,
                      const std::function<int(const CollectionRecord&)>& bewaar) {
    for (;;) {
        if (bewerkVerzameling(ouder, verzameling, gevuld) != wxID_OK) return wxID_CANCEL;
        const int resultaat = bewaar(verzameling);
        if (resultaat != naamBezet) return resultaat;
        wxLog::FlushActive();
        gevuld = true;
    }
}
}  // namespace

void SorvekVenster::OnVoegToeVerzamelingIDClick(wxCommandEvent& event) {
    KlokPauze pauze(*this);
    CollectionRecord verzameling(wxEmptyString, wxEmptyString);
    // The store commits what was pending, inserts and reports any failure;
    // the new collection is the pending change.
    if (bewaarVerzameling(this, verzameling, false, [this](const CollectionRecord& v) {
            return app->voegToe(v, true);
        }) == wxID_CANCEL)
        return;
    if (app->geefVerzamelingNamen().IsEmpty())
        meldFout(_("You have no collection in your database. You need at least one collection!"));
    else
        vulVerzamelingen();
}

void SorvekVenster::OnVeranderVerzamelingIDClick(wxCommandEvent& event) {
    KlokPauze pauze(*this);
    const wxArrayString namen = app->geefVerzamelingNamen();
    wxArrayInt gekozen;
    if (!kiesVerzamelingen(this, namen, _("Modify one or more collections from the database"),
                           _("Modify collections"), gekozen))
        return;
    if (gekozen.IsEmpty()) {
        meldFout(_("You forgot to select anything.") + "\n" + _("Aborting the modifications."));
        return;
    }
    // One transaction for all renamings (in safe mode they join its savepoint).
    // When the previous change cannot be committed (reported), nothing is done.
    if (app->startTransaktie() != 0) {
        vulVerzamelingen();
        verversLijst();
        return;
    }
    for (int i : gekozen) {
        const wxString& oudeNaam = namen[static_cast<size_t>(i)];
        // Stored descriptions are not read back: the field starts empty.
        CollectionRecord verzameling(oudeNaam, wxEmptyString);
        const int resultaat = bewaarVerzameling(
            this, verzameling, true,
            [&](const CollectionRecord& v) { return app->vervang(oudeNaam, v, false); });
        if (resultaat != 0 && resultaat != wxID_CANCEL)
            meldFout(_("Modification of collection") + geciteerd(oudeNaam) + _("was unsuccesful."));
    }
    vulVerzamelingen();
    verversLijst();
}

void SorvekVenster::OnVerwijderVerzamelingIDClick(wxCommandEvent& event) {
    KlokPauze pauze(*this);
    const wxArrayString namen = app->geefVerzamelingNamen();
    wxArrayInt gekozen;
    if (!kiesVerzamelingen(this, namen, _("Remove one or more collections from the database"),
                           _("Remove collections"), gekozen))
        return;
    if (gekozen.IsEmpty()) {
        meldFout(_("You forgot to select anything.") + "\n" + _("Aborting the removal."));
        return;
    }
    if (vraagJaNee(_("Deletion of one or more collections has been prepared.") + "\n" +
                       _("Do you really want to proceed?"),
                   _("Final confirmation of deletion."), wxYES_NO | wxCENTRE | wxICON_EXCLAMATION) != wxID_YES)
        return;
    if (app->vraagMasterPassword() != 0) return;  // the store has reported it

    // One transaction for all removals; each takes its accounts with it.
    // When the previous change cannot be committed (reported), nothing is removed.
    if (app->startTransaktie() != 0) {
        vulVerzamelingen();
        verversLijst();
        return;
    }
    for (int i : gekozen) {
        const wxString& naam = namen[static_cast<size_t>(i)];
        if (app->verwijder(naam, false) != 0)
            meldFout(_("Removal of collection") + geciteerd(naam) + _("was unsuccesful."));
    }
    vulVerzamelingen();
    verversLijst();
}

void SorvekVenster::OnVerzamelingenLijstIDSelected(wxCommandEvent& event) {
    huidigeVerzameling = verzamelingenLijst->GetStringSelection();
    geselecteerdeRij = -1;
    sorteerKolom = 0;
    OnRefreshClick(event);
}

void SorvekVenster::OnVerzamelingenLijstIDDoubleClicked(wxCommandEvent& event) {
    huidigeVerzameling.clear();
    verzamelingenLijst->SetSelection(wxNOT_FOUND);
    OnVerzamelingenLijstIDSelected(event);
}
