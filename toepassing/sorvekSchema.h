// Names and SQL pieces of the password store's database schema, shared by
// the store and the windows that read its views.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// Tables and views.
extern const wxString tabelAccounts;       // "Accounts"
extern const wxString zichtAccounts;       // "AccountsZicht" (temporary view)
extern const wxString tabelInformatie;     // "Informatie"
extern const wxString tabelLogboek;        // "LogBoekMeldingen"
extern const wxString zichtLogboek;        // "LogBoekZicht" (temporary view)
extern const wxString tabelVerzamelingen;  // "Verzamelingen"

// Searchable account columns by search criterion 0-3 (criterion 4 is all four).
constexpr int aantalZoekKolommen = 4;
constexpr int zoekCriteriumAlle = 4;
extern const wxString zoekKolommen[aantalZoekKolommen];

// Sortable account columns by column of the main window's account list.
constexpr int aantalSorteerKolommen = 8;
extern const wxString sorteerKolommen[aantalSorteerKolommen];
// True when the name is one of sorteerKolommen (only those reach an ORDER BY).
bool isSorteerKolom(const wxString& kolom);

namespace SorvekSql {

// Alternating name/definition list of the accounts table, in column order.
wxArrayString accountKolomDefinities();
// Table constraints of the accounts table.
wxArrayString accountBeperkingen();
// The log book view: its columns as the select names them, and the joins
// that follow the log book table ("lb") to give each row its collection
// ("vz") and account ("ac"). The view and the viewer's listings share them.
wxArrayString logboekKolommen();
wxArrayString logboekKoppelingen();

}  // namespace SorvekSql
