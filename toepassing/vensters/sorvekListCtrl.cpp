// The accounts list: rows from the store, cell texts on demand.
#include "toepassing/vensters/sorvekListCtrl.h"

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
      onthuldeRij(-1) {}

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
    const AccountRecord& rij = rijen.Item(item);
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
    return rijen.Item(rij);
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
    for (int i = 0; i < aantalSleutelvelden; ++i) {
        Geheim::wisTekst(onthuldeKopie.sleutelvelden[i]);
        onthuldeKopie.zetSleutelveld(i, sleutelveldPlaatshouders[i]);
    }
    // Decrypted remarks are secret as well; plain ones are only a copy.
    if (onthuldeKopie.isCommentaarVersleuteld()) Geheim::wisTekst(onthuldeKopie.commentaar);
}

void SorvekListCtrl::ontsleutelOnthuldeRij() {
    if (onthulVlag != 1 || !isRij(onthuldeRij) || !app) return;
    verbergOnthuldeKopie();
    onthuldeKopie = rijen.Item(onthuldeRij);
    app->ontsleutel(onthuldeKopie);  // a failure leaves the store's failure text in the copy
}

void SorvekListCtrl::wisAccounts() {
    rijen.Clear();
    DeleteAllItems();
}

void SorvekListCtrl::pasKolommenAanTitels() {
    // Each column as wide as its title. The generic list of GTK would
    // measure every row for wxLIST_AUTOSIZE_USEHEADER (a third of a second
    // per refill at 10,000 accounts); the title alone is what counts here.
    const int marge = FromDIP(16);
    for (int k = 0; k < GetColumnCount(); ++k) {
        wxListItem kop;
        kop.SetMask(wxLIST_MASK_TEXT);
        GetColumn(k, kop);
        SetColumnWidth(k, GetTextExtent(kop.GetText()).x + marge);
    }
}

int SorvekListCtrl::laadAccounts(int criteria, const wxString& verzameling, const wxString& zoekTekst, bool exact,
                                 int sorteerRichting, const wxString& sorteerKolom) {
    // The revealed secrets belong to one account: remember which, so the
    // reveal follows that account to its new row or ends with it.
    bool volgOnthulling = onthulVlag == 1 && isRij(onthuldeRij);
    AccountRecord onthuld = volgOnthulling ? rijen.Item(onthuldeRij) : AccountRecord();

    rijen.Clear();
    DeleteAllItems();
    int resultaat =
        app ? app->zoekAccounts(criteria, verzameling, zoekTekst, exact, sorteerRichting, sorteerKolom, rijen) : 2;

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
        pasKolommenAanTitels();
    }
    return resultaat;
}
