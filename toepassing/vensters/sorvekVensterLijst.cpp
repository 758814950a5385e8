// Filling the accounts list and the collection list box of the main window.
#include "toepassing/vensters/sorvekVenster.h"

#include <wx/checkbox.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/radiobox.h>
#include <wx/utils.h>

#include "toepassing/sorvek.h"
#include "toepassing/vensters/sorvekListCtrl.h"

// Refills the accounts list from the open database and keeps the window's selection in step with
// it. verversLijst hands the chosen criterion and collection to vulLijst, which adds the search
// text and sort settings and lets the list control read the rows. The result is the number of
// rows, or 0 when the database is closed, still locked or cannot be read. vulVerzamelingen fills
// the collection box separately, and its selected text is what the next verversLijst filters on.
long SorvekVenster::vulLijst(int criteria, const wxString& verzameling) {
    if (!app->isDBOpen()) {
        accountsLijst->wisAccounts();
        verzamelingenLijst->Clear();
        return 0;
    }
    const bool ontgrendeld = app->geefBotan().isWachtwoordGezet() == 1;
    // Locked goes before safe mode, and safe mode before read-only: a read-only database in safe
    // mode turns green, while its status text still says read-only.
    if (!ontgrendeld)
        accountsLijst->SetBackgroundColour(rood);
    else if (veiligeModeVlag.isAan())
        accountsLijst->SetBackgroundColour(groen);
    else if (app->isAlleenLezen())
        accountsLijst->SetBackgroundColour(violet);
    else
        accountsLijst->SetBackgroundColour(lichtGeel);

    if (!ontgrendeld)
        SetStatusText(_("Account database is initialized but not ready for usage (missing password)"), 1);
    else if (app->isAlleenLezen())
        SetStatusText(_("Account database (read-only) is initialized and ready for usage"), 1);
    else
        SetStatusText(_("Account database is initialized and ready for usage"), 1);

    if (!ontgrendeld) {
        wxBell();
        return 0;
    }

    wxBusyCursor bezig;
    long resultaat = 0;
    if (accountsLijst->laadAccounts(criteria, verzameling, zoekTekst, zoekExact->GetValue(), sorteerRichting,
                                    SorvekListCtrl::sorteerKolomNaam(sorteerKolom)) != 0) {
        // A read that took the transaction along has had its loss said by
        // the store: the window follows it (another refill) instead.
        if (volgVerlies()) return accountsLijst->geefAantalAccounts();
        wxLogError("%s", _("Error displaying the items in the accounts list."));
    } else {
        resultaat = accountsLijst->geefAantalAccounts();
        // A successful refill counts as activity, so the countdown starts over and its meter goes
        // back to the maximum.
        if (aftelTeller.isIngeschakeld()) {
            aftelTeller.herstart();
            tijdslimietMeter->SetValue(static_cast<int>(aftelTeller.geefMaximum()));
        }
        // Row numbers from before the refill may now point at other accounts.
        geselecteerdeRij = -1;
    }
    return resultaat;
}

long SorvekVenster::verversLijst() {
    return vulLijst(zoekCriteria->GetSelection(), verzamelingenLijst->GetStringSelection());
}

std::vector<long> SorvekVenster::geefGeselecteerdeItems() const {
    std::vector<long> items;
    const long n = accountsLijst->GetItemCount();
    for (long i = 0; i < n; ++i)
        if (accountsLijst->GetItemState(i, wxLIST_STATE_SELECTED) & wxLIST_STATE_SELECTED) items.push_back(i);
    return items;
}

long SorvekVenster::geefGeldigeGeselecteerdeRij() {
    // The remembered row can outlive its rows, for instance after the list was cleared, so it is
    // checked at use; -1 means no row.
    if (geselecteerdeRij != -1 && !accountsLijst->isRij(geselecteerdeRij)) geselecteerdeRij = -1;
    return geselecteerdeRij;
}

void SorvekVenster::vulVerzamelingen() {
    verzamelingenLijst->Clear();
    if (!app->isDBOpen()) return;
    const wxArrayString namen = app->geefVerzamelingNamen();
    if (!namen.IsEmpty()) verzamelingenLijst->Append(namen);
    // Clear dropped the selection, so it is found again by name; a name that is gone is forgotten.
    const int plaats = huidigeVerzameling.empty() ? wxNOT_FOUND : verzamelingenLijst->FindString(huidigeVerzameling);
    if (plaats == wxNOT_FOUND)
        huidigeVerzameling.clear();
    else
        verzamelingenLijst->SetSelection(plaats);
}
