// The accounts list: rows from the store, cell texts on demand.
#include "toepassing/vensters/sorvekListCtrl.h"

#include <algorithm>

#include <wx/settings.h>

#include "toepassing/sorvek.h"
#include "desktop/support/geheim.h"

const wxString SorvekListCtrl::masker = "**********";

namespace {
const int korteLengte = 16;

bool zelfdeSleutel(const AccountRecord& a, const AccountRecord& b) {
    return a.verzameling == b.verzameling && a.label == b.label && a.login == b.login;
}
}  // namespace

SorvekListCtrl::SorvekListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxListCtrl(parent, id, pos, size, style, wxDefaultValidator, "listCtrl"),
      onthuldeKopie(wxEmptyString, wxEmptyString, wxEmptyString),
      app(nullptr),
      onthulVlag(0),
      onthuldeRij(-1) {
    Bind(wxEVT_SIZE, &SorvekListCtrl::OnGrootte, this);
    Bind(wxEVT_LIST_COL_END_DRAG, &SorvekListCtrl::OnKolomVersleept, this);
}

SorvekListCtrl::~SorvekListCtrl() {
    verbergOnthuldeKopie();
    rijen.Clear();
}

wxString SorvekListCtrl::sorteerKolomNaam(int kolom) {
    static const char* const namen[] = {"label",      "login",       "pwd", "sleutelveld2",
                                        "commentaar", "verzameling", "url", "datum"};
    return kolom >= 0 && kolom < 8 ? wxString(namen[kolom]) : wxString();
}

wxString SorvekListCtrl::kort(const wxString& tekst) {
    return tekst.length() > korteLengte ? tekst.Left(korteLengte) + "..." : tekst;
}

wxString SorvekListCtrl::OnGetItemText(long item, long column) const {
    if (!isRij(item)) return wxEmptyString;
    const AccountRecord& rij = rijen.Item(static_cast<size_t>(item));
    const bool onthuld = item == onthuldeRij && onthulVlag == 1;
    switch (column) {
        case 0:
            return rij.label;
        case 1:
            return rij.login;
        case 2:
            return onthuld ? onthuldeKopie.geefSleutelveld(0) : masker;
        case 3:
            return onthuld ? onthuldeKopie.geefSleutelveld(1) : masker;
        case 4:
            if (!rij.isCommentaarVersleuteld()) return kort(rij.commentaar);
            return onthuld ? onthuldeKopie.commentaar : masker;
        case 5:
            return rij.verzameling;
        case 6:
            return kort(rij.url);
        case 7:
            return rij.datum.IsValid() ? rij.datum.Format("%Y-%m-%d") : wxString();
        default:
            return "Test";
    }
}

AccountRecord SorvekListCtrl::geefAccount(long rij) const {
    if (!isRij(rij)) return AccountRecord(wxEmptyString, wxEmptyString, wxEmptyString);
    return rijen.Item(static_cast<size_t>(rij));
}

void SorvekListCtrl::zetOnthuldeRij(int vlag, long rij) {
    onthulVlag = vlag;
    onthuldeRij = rij;
    if (rij != -1 && vlag == 1)
        ontsleutelOnthuldeRij();
    else
        verbergOnthuldeKopie();
}

void SorvekListCtrl::verbergOnthuldeKopie() {
    // Decrypted remarks are secret as well; plain ones are only a copy.
    onthuldeKopie.wisGeheimeVelden();
    for (int i = 0; i < aantalSleutelvelden; ++i) onthuldeKopie.zetSleutelveld(i, sleutelveldPlaatshouders[i]);
}

void SorvekListCtrl::ontsleutelOnthuldeRij() {
    if (onthulVlag != 1 || !isRij(onthuldeRij) || !app) return;
    verbergOnthuldeKopie();
    // Locked, the store hands the stored (encrypted) form back: the reveal
    // ends and the cells keep their masks.
    if (app->geefBotan().isWachtwoordGezet() != 1) {
        onthulVlag = 0;
        onthuldeRij = -1;
        return;
    }
    onthuldeKopie = rijen.Item(static_cast<size_t>(onthuldeRij));
    app->ontsleutel(onthuldeKopie);  // a failure leaves the store's failure text in the copy
}

void SorvekListCtrl::wisAccounts() {
    rijen.Clear();
    DeleteAllItems();
}

void SorvekListCtrl::zetEigenBreedte(int kolom, int breedte) {
    if (kolom < 0) return;
    const auto index = static_cast<size_t>(kolom);
    if (index >= eigenBreedtes.size()) eigenBreedtes.resize(index + 1, -1);
    eigenBreedtes[index] = breedte > 0 ? breedte : -1;
    if (breedte > 0 && kolom < GetColumnCount()) SetColumnWidth(kolom, breedte);
}

int SorvekListCtrl::geefEigenBreedte(int kolom) const {
    if (kolom < 0 || static_cast<size_t>(kolom) >= eigenBreedtes.size()) return -1;
    return eigenBreedtes[static_cast<size_t>(kolom)];
}

void SorvekListCtrl::pasKolommenAan() {
    // Each automatic column as wide as its title and the cells of the rows
    // in sight (at most a screenful from the top row): measuring every row
    // would cost a third of a second per refill at 10,000 accounts. The
    // revealed row is measured as well, also when it is scrolled away.
    const int kolommen = GetColumnCount();
    const int marge = FromDIP(16);
    natuurlijkeBreedtes.assign(static_cast<size_t>(kolommen), 0);
    const long eerste = std::max(0L, GetTopItem());
    const long laatste = std::min(geefAantalAccounts(), eerste + std::clamp(GetCountPerPage() + 1, 1, 64));
    const bool onthuldApart =
        onthulVlag == 1 && isRij(onthuldeRij) && (onthuldeRij < eerste || onthuldeRij >= laatste);
    for (int k = 0; k < kolommen; ++k) {
        wxListItem kop;
        kop.SetMask(wxLIST_MASK_TEXT);
        GetColumn(k, kop);
        int breedte = GetTextExtent(kop.GetText()).x;
        const auto meet = [&](long rij) {
            wxString cel = OnGetItemText(rij, k);
            breedte = std::max(breedte, GetTextExtent(cel).x);
            Geheim::wisTekst(cel);
        };
        for (long rij = eerste; rij < laatste; ++rij) meet(rij);
        if (onthuldApart) meet(onthuldeRij);
        natuurlijkeBreedtes[static_cast<size_t>(k)] = breedte + marge;
    }
    verdeelBreedte();
}

void SorvekListCtrl::verdeelBreedte() {
    const int kolommen = GetColumnCount();
    if (natuurlijkeBreedtes.size() != static_cast<size_t>(kolommen)) return;
    // What the list shows beside its vertical scroll bar.
    int beschikbaar = GetClientSize().x;
    if (GetItemCount() > GetCountPerPage()) beschikbaar -= wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    int vast = 0, automatisch = 0;
    for (int k = 0; k < kolommen; ++k) {
        if (geefEigenBreedte(k) > 0)
            vast += geefEigenBreedte(k);
        else
            automatisch += natuurlijkeBreedtes[static_cast<size_t>(k)];
    }
    int over = std::max(0, beschikbaar - vast - automatisch);
    bool veranderd = false;
    for (int k = 0; k < kolommen; ++k) {
        int breedte = geefEigenBreedte(k);
        if (breedte <= 0) {
            // The spare width in proportion to the columns' own widths.
            const int natuurlijk = natuurlijkeBreedtes[static_cast<size_t>(k)];
            const int deel =
                automatisch > 0 ? static_cast<int>(static_cast<long long>(over) * natuurlijk / automatisch) : 0;
            over -= deel;
            automatisch -= natuurlijk;
            breedte = natuurlijk + deel;
        }
        if (GetColumnWidth(k) != breedte) {
            SetColumnWidth(k, breedte);
            veranderd = true;
        }
    }
    // The toolkit's list draws its header again only where something
    // exposes it: the titles stayed at their old places beside the new ones
    // ("Login Login") wherever no dialog had covered the header.
    if (veranderd) Refresh();
}

void SorvekListCtrl::OnGrootte(wxSizeEvent& event) {
    event.Skip();
    // After the list has taken its new size.
    CallAfter([this] { verdeelBreedte(); });
}

void SorvekListCtrl::OnKolomVersleept(wxListEvent& event) {
    event.Skip();  // the window keeps its own copy of the widths
    const int kolom = event.GetColumn();
    if (kolom >= 0 && kolom < GetColumnCount()) zetEigenBreedte(kolom, GetColumnWidth(kolom));
}

int SorvekListCtrl::laadAccounts(int criteria, const wxString& verzameling, const wxString& zoekTekst, bool exact,
                                 int sorteerRichting, const wxString& sorteerKolom) {
    // The revealed secrets belong to one account: remember which, so the
    // reveal follows that account to its new row or ends with it.
    bool volgOnthulling = onthulVlag == 1 && isRij(onthuldeRij);
    AccountRecord onthuld = volgOnthulling ? rijen.Item(static_cast<size_t>(onthuldeRij)) : AccountRecord();

    // The read fills the records held so far again in place (a refill then
    // allocates next to nothing); it empties the array when it fails.
    DeleteAllItems();
    int resultaat = 2;
    if (app)
        resultaat = app->zoekAccounts(criteria, verzameling, zoekTekst, exact, sorteerRichting, sorteerKolom, rijen);
    else
        rijen.Clear();

    long nieuweRij = -1;
    if (volgOnthulling)
        for (size_t i = 0; i < rijen.GetCount(); ++i)
            if (zelfdeSleutel(rijen.Item(i), onthuld)) {
                nieuweRij = static_cast<long>(i);
                break;
            }
    if (nieuweRij >= 0)
        zetOnthuldeRij(1, nieuweRij);
    else if (onthulVlag == 1 || onthuldeRij != -1)
        zetOnthuldeRij(0, -1);

    const long n = geefAantalAccounts();
    SetItemCount(n);
    if (n > 0) {
        RefreshItems(0, n - 1);
        pasKolommenAan();
    }
    return resultaat;
}
