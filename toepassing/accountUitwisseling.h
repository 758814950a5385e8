// The per-account pieces of the CSV export and of the dump export and import,
// free of windows and of the database: decrypting one account for output,
// its CSV row and dump entry, and reading a dump text into its parts. The
// reader takes bytes, so it can be driven without the program. Besides them
// the one collection of either export, written through the store.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/string.h>

#include "toepassing/accountRecord.h"

class DesktopBotan;
class ExportBestand;
class Sorvek;

class Voortgang;

namespace uitwisseling {

// Decrypts the account's filled secret fields, and its remarks when they are
// encrypted, with the cipher. 0 done (also when nothing was encrypted); 2 a
// field cannot be decrypted or the cipher is locked: the record is then only
// partly decrypted and must not be written anywhere. Touches nothing but the
// record and the cipher, and logs nothing.
int ontsleutelVoorUitvoer(DesktopBotan& cijfer, AccountRecord& account);

// Decrypts copies of the accounts for output on every core
// (ontsleutelVoorUitvoer with one cipher per worker). 0 every copy decrypted;
// 1 voortgang stopped the work; 2 an account cannot be decrypted: the first
// such account in order has been reported just as the one-by-one path
// reports it. The progress bar moves with the decrypted count, on the
// calling thread.
int ontsleutelAllesVoorUitvoer(Sorvek& winkel, const AccountRecordArray& accounts,
                               std::vector<AccountRecord>& ontsleuteld, Voortgang& voortgang);
// Overwrites the clear secret fields of decrypted copies (kept as long as
// the vector lives otherwise).
struct WisBijEinde {
    std::vector<AccountRecord>& accounts;
    ~WisBijEinde();
};

// One collection of an export, the CSV file's and the dump's alike: its
// accounts are read from the store (a failure logs leesFout), a progress
// dialog ("Collection "naam" is being written, please wait ...." above
// voortgangTitel) stays open until the collection is written, kop(number of
// accounts) is written, the accounts are decrypted on every core and each
// one's rij text (none when it appends nothing) is written in order, then
// staart. rij appends to a buffer that is wiped before every row and at the
// end, so no copy of a row is left to the heap; a clear account is wiped as
// soon as its row is written. 0 written; 1 the user stopped the decryption;
// 2 failure (reported).
struct VerzamelingUitvoer {
    wxString leesFout;
    wxString voortgangTitel;
    std::function<wxString(int aantal)> kop;
    std::function<void(const AccountRecord& account, int nummer, const wxDateTime& nu,
                       wxString& rij)>
        rij;
    wxString staart;
};
int schrijfVerzameling(Sorvek& winkel, ExportBestand& uitvoer, const wxString& naam,
                       const VerzamelingUitvoer& vorm);

// The date of an account as an export writes it ("%Y-%m-%d", local time),
// standaard for an account without a valid date.
wxString datumTekst(const AccountRecord& account, const wxDateTime& standaard);

// ---- CSV ----------------------------------------------------------------
// A value between double quotes with every double quote inside doubled.
wxString csvAanhalen(const wxString& tekst);
// The same appended to `uit`, character by character (no copy of the value).
void voegCSVWaardeToe(const wxString& tekst, wxString& uit);
// Appends the row of a decrypted account to `uit`: label, login, main
// password, auxiliary password, URL, remarks, date; separated by ";", ended
// by a line feed. Every text column is quoted, so separators, quotes and
// line breaks in a value read back whole. Room for the whole row is made
// first, so a buffer that held only wiped text never moves while the
// passwords go in.
void maakCSVRij(const AccountRecord& account, const wxDateTime& standaardDatum, wxString& uit);

// ---- dump ---------------------------------------------------------------
extern const wxString dumpVeldBegin;   // "<<##"
extern const wxString dumpVeldEinde;   // "##>>"
extern const wxString dumpMarkering;   // "#*#"

// False when a value of the decrypted account holds a field marker, a line
// that starts with the marker-line prefix or a carriage return: such an
// entry would not read back as written.
bool isDumpbaar(const AccountRecord& account);
// Appends the entry of a decrypted account, number `nummer` of collection
// `verzameling`, to `uit`: start line, eight field lines, end line. Room for
// the whole entry is made first, as for a CSV row.
void maakDumpIngave(const AccountRecord& account, const wxString& verzameling, int nummer,
                    const wxDateTime& standaardDatum, wxString& uit);

// One part of a dump as the import meets it, in file order.
struct DumpOnderdeel {
    enum Soort { Verzameling, Grootte, Ingave } soort;
    wxString tekst;              // Verzameling: the name as the line gives it
    int32_t grootte = 0;         // Grootte: the number, 0 when it is not a
                                 // number from 0 to 2^31 - 1
    wxArrayString velden;        // Ingave: the texts between the field markers
    bool isVolledig() const { return velden.size() == 8; }
    // The fields hold clear passwords: every copy wipes them when it goes.
    ~DumpOnderdeel();
};

// The parts of a dump text (any line ends: LF, CR LF, CR).
std::vector<DumpOnderdeel> leesDump(const wxString& tekst);
// The same from the file's bytes (byte-order mark or UTF-8, else ISO 8859-1).
std::vector<DumpOnderdeel> leesDumpBytes(const void* data, size_t aantal);

}  // namespace uitwisseling
