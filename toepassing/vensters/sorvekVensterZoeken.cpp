// Searching the accounts and the events of the accounts list: selection,
// activation, right click, sorting by a column click, column widths, and
// dragging one cell out of the list as text.
#include "toepassing/vensters/sorvekVenster.h"

#include <algorithm>

#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/radiobox.h>
#include <wx/srchctrl.h>
#include <wx/utils.h>

#include "desktop/h/desktopFunkties.h"
#include "toepassing/sorvek.h"
#include "toepassing/vensters/geheimAccount.h"
#include "toepassing/vensters/sorvekListCtrl.h"
#include "toepassing/vensters/sorvekVensterIds.h"
#include "toepassing/vensters/vensterDiensten.h"

using namespace sorvekvenster;

namespace {
const int aantalKolommen = 8;

wxString geciteerd(const wxString& tekst) { return DesktopFunkties::tussenAanhalingstekens(tekst, true); }
}  // namespace

void SorvekVenster::OnRefreshClick(wxCommandEvent& event) {
    if (app->geefBotan().isWachtwoordGezet() != 1) {
        wxBell();
        return;
    }
    zoekTekst = zoekVeld->GetValue();
    // Closed with the accounts kept unlocked: nothing to search (the text
    // is kept for the next database).
    if (!app->isDBOpen()) return;
    wxBusyCursor bezig;
    if (zoekTekst.empty()) {
        const long n = verversLijst();
        zetStatusTekst(wxString::Format(_("Displaying %d items."), static_cast<int>(n)));
        return;
    }
    const wxString verzameling = verzamelingenLijst->GetStringSelection();
    if (app->heeftZoekResultaten(zoekCriteria->GetSelection(), verzameling, zoekTekst, zoekExact->GetValue())) {
        const long n = verversLijst();
        zetStatusTekst(wxString::Format(_("Displaying %d query results for"), static_cast<int>(n)) +
                       geciteerd(zoekTekst));
    } else {
        zetStatusTekst(_("No items found with query") + geciteerd(zoekTekst));
        // The list goes empty: no row and no revealed secret stay behind.
        toonWachtwoorden.zetUit();
        leegLijst();
    }
}

void SorvekVenster::OnZoekInstellingIDChanged(wxCommandEvent& event) { OnRefreshClick(event); }

void SorvekVenster::OnClearClick(wxCommandEvent& event) { zoekVeld->Clear(); }

bool SorvekVenster::tabNaarLijst(const wxKeyEvent& event) {
    if (event.GetKeyCode() != WXK_TAB || event.GetModifiers() != wxMOD_NONE) return false;
    wxWindow* focus = FindFocus();
    if (!focus || (focus != zoekVeld && !zoekVeld->IsDescendant(focus))) return false;
    if (accountsLijst->GetItemCount() == 0) return false;
    // The toolkit's order went on to Clear and the other controls of the
    // search row; the list and its hits are what a search is typed for.
    accountsLijst->SetFocus();
    if (geefGeldigeGeselecteerdeRij() == -1 && accountsLijst->GetSelectedItemCount() == 0) {
        accountsLijst->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                    wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        accountsLijst->EnsureVisible(0);
    }
    return true;
}

void SorvekVenster::OnAccountsListIDColLeftClick(wxListEvent& event) {
    const int kolom = event.GetColumn();
    geselecteerdeRij = -1;
    if (kolom == 2 || kolom == 3) return;  // the secret columns do not sort
    if (kolom == sorteerKolom)
        sorteerRichting = sorteerRichting == 1 ? 2 : 1;
    else
        sorteerKolom = std::clamp(kolom, 0, aantalKolommen - 1);
    verversLijst();
}

void SorvekVenster::OnAccountsListIDSelected(wxListEvent& event) {
    const long rij = event.GetIndex();
    if (!accountsLijst->isRij(rij)) {
        geselecteerdeRij = -1;
    } else if (rij == geselecteerdeRij) {
        // A second selection of the same row deselects it.
        accountsLijst->SetItemState(rij, 0, wxLIST_STATE_SELECTED);
        geselecteerdeRij = -1;
    } else {
        geselecteerdeRij = rij;
        // Only the end of a reveal changes cell texts: then the columns fit
        // the masks again (arrow keys run through here row by row).
        const bool onthuld = accountsLijst->geefOnthulVlag() == 1 &&
                             accountsLijst->isRij(accountsLijst->geefOnthuldeRij());
        toonWachtwoorden.zetUit();
        accountsLijst->zetOnthuldeRij(0, -1);
        if (onthuld) accountsLijst->pasKolommenAan();
    }
    herstartTimer();
}

void SorvekVenster::OnAccountsListIDDeselected(wxListEvent& event) {
    if (geselecteerdeRij == -1) return;
    if (accountsLijst->isRij(geselecteerdeRij)) accountsLijst->SetItemState(geselecteerdeRij, 0, wxLIST_STATE_SELECTED);
    geselecteerdeRij = -1;
}

void SorvekVenster::OnAccountsListIDItemActivated(wxListEvent& event) {
    if (geefGeldigeGeselecteerdeRij() == -1) {
        toonWachtwoorden.zetUit();
        return;
    }
    herstartTimer();
    wxCommandEvent opdracht;
    if (menuBalk->IsChecked(ID_DUBBELKLIKBEWERK)) {
        if (!app->isAlleenLezen()) OnBewerkAccountIDClick(opdracht);
    } else {
        OnToonWachtwoordenIDClick(opdracht);
    }
}

void SorvekVenster::OnAccountsListIDRightClick(wxListEvent& event) {
    herstartTimer();
    accountsLijst->zetOnthuldeRij(0, -1);
    geselecteerdeRij = accountsLijst->isRij(event.GetIndex()) ? event.GetIndex() : -1;
    accountsLijst->PopupMenu(popupMenu, event.GetPoint());
}

int SorvekVenster::kolomOpPositie(const std::vector<int>& breedtes, int x) {
    int totaal = 0;
    for (int kolom = 0; kolom < aantalKolommen - 1 && kolom < static_cast<int>(breedtes.size()); ++kolom) {
        totaal += breedtes[static_cast<size_t>(kolom)];
        if (totaal >= x) return kolom;
    }
    return aantalKolommen - 1;
}

wxString SorvekVenster::kolomTekst(const AccountRecord& account, int kolom) {
    switch (kolom) {
        case 0: return account.label;
        case 1: return account.login;
        case 2: return account.geefSleutelveld(0);
        case 3: return account.geefSleutelveld(1);
        case 4: return account.commentaar;
        case 5: return account.verzameling;
        case 6: return account.url;
        case 7: return account.datum.IsValid() ? account.datum.Format("%Y-%m-%d") : wxString();
        default: return wxString();
    }
}

void SorvekVenster::OnAccountsListIDBeginDrag(wxListEvent& event) {
    if (app->geefBotan().isWachtwoordGezet() != 1) {
        wxLogError("%s", _("You did not unlock the database yet. You cannot drag from this window."));
        return;
    }
    if (!accountsLijst->isRij(event.GetIndex())) return;
    GeheimAccount geheim(accountsLijst->geefAccount(event.GetIndex()));
    std::vector<int> breedtes;
    for (int k = 0; k < accountsLijst->GetColumnCount(); ++k) breedtes.push_back(accountsLijst->GetColumnWidth(k));
    const int kolom = kolomOpPositie(breedtes, event.GetPoint().x);
    // Only the dragged item is decrypted. An item that cannot be decrypted
    // is not dragged: its failure text is no password.
    if ((kolom == 2 || kolom == 3) || (kolom == 4 && geheim.account.isCommentaarVersleuteld())) {
        GeheimAccount enkel(AccountRecord(geheim.account.verzameling, geheim.account.label, geheim.account.login));
        if (kolom == 4) {
            enkel.account.commentaar = geheim.account.commentaar;
            enkel.account.commentaarVersleuteld = true;
        } else {
            enkel.account.zetSleutelveld(kolom - 2, geheim.account.geefSleutelveld(kolom - 2));
        }
        if (app->ontsleutel(enkel.account) == 2) {
            wxLogError("%s", _("Decryption failed."));
            return;
        }
        std::swap(geheim.account, enkel.account);
    }
    wxString tekst = kolomTekst(geheim.account, kolom);
    const wxDragResult resultaat = VensterDiensten::huidige().sleepTekst(this, tekst);
    Geheim::wisTekst(tekst);
    if (resultaat == wxDragCopy)
        zetStatusTekst(_("Data of") + geciteerd(geheim.account.label) + _("were dragged and dropped successfully."));
    else if (resultaat == wxDragError)
        wxLogError("%s", _("An error occurred during the dragging operation."));
}
