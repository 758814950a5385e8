// The virtual accounts list of the main window. It owns the accounts of the
// last query and produces every cell's text on demand: secret fields are
// masked unless one row is revealed, long texts are cut.
#pragma once

#include <wx/listctrl.h>

#include <vector>

#include "toepassing/accountRecord.h"

class Sorvek;

class SorvekListCtrl : public wxListCtrl {
public:
    SorvekListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = wxLC_REPORT | wxLC_VIRTUAL);
    ~SorvekListCtrl() override;

    wxString OnGetItemText(long item, long column) const override;

    // A copy of a row's record (secrets encrypted); an invalid key record
    // for an index that is not a row.
    AccountRecord geefAccount(long rij) const;
    long geefAantalAccounts() const { return static_cast<long>(rijen.GetCount()); }
    bool isRij(long rij) const { return rij >= 0 && rij < geefAantalAccounts(); }
    void zetOnthuldeRij(int vlag, long rij);
    long geefOnthuldeRij() const { return onthuldeRij; }
    int geefOnthulVlag() const { return onthulVlag; }
    void wisAccounts();
    int laadAccounts(int criteria, const wxString& verzameling, const wxString& zoekTekst, bool exact,
                     int sorteerRichting, const wxString& sorteerKolom);
    void zetApp(Sorvek* applicatie) { app = applicatie; }
    void ontsleutelOnthuldeRij();

    // The database column by which list column 0 ... 7 sorts.
    static wxString sorteerKolomNaam(int kolom);
    // A text longer than 16 characters as its first 16 and "...".
    static wxString kort(const wxString& tekst);
    static const wxString masker;

    // Column widths. Every column the user has not sized is as wide as its
    // title and the cells of the visible rows and of the revealed row, and
    // the columns share what the list has to spare; a width the user set
    // stays as set.
    void pasKolommenAan();
    // -1: automatic. The user's width of a column, also for saving.
    void zetEigenBreedte(int kolom, int breedte);
    int geefEigenBreedte(int kolom) const;

private:
    void verbergOnthuldeKopie();
    void verdeelBreedte();
    void OnGrootte(wxSizeEvent& event);
    void OnKolomVersleept(wxListEvent& event);

    AccountRecordArray rijen;
    AccountRecord onthuldeKopie;
    Sorvek* app;
    int onthulVlag;
    long onthuldeRij;
    std::vector<int> eigenBreedtes;
    std::vector<int> natuurlijkeBreedtes;
};
