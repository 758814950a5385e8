/*
 * Writes collections of accounts to an export and reads a dump text back into parts. On the way
 * out, a collection is loaded, copies of its accounts are decrypted in one batch, and the caller's
 * callbacks turn each copy into text that is written in order. On the way in, bytes are decoded to
 * text and cut up line by line on the marker prefix, then each entry on its field markers. Both
 * directions hold clear passwords, so buffers get their room before they are filled and are wiped
 * on every way out.
 */
#include "toepassing/accountUitwisseling.h"

#include "desktop/h/desktopBotan.h"
#include "desktop/h/desktopFunkties.h"
#include "desktop/h/tekstDecodering.h"
#include "desktop/support/geheim.h"
#include "toepassing/exportBestand.h"
#include "toepassing/sorvek.h"
#include "toepassing/sorvekDialogen.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <memory>

namespace uitwisseling {

const wxString dumpVeldBegin = wxS("<<##");
const wxString dumpVeldEinde = wxS("##>>");
const wxString dumpMarkering = wxS("#*#");

int ontsleutelAllesVoorUitvoer(Sorvek& winkel, const AccountRecordArray& accounts,
                               std::vector<AccountRecord>& ontsleuteld, Voortgang& voortgang) {
    // Works on copies, so the caller's accounts stay as the store gave them; the error path below
    // needs them in that state. Copy, outcome and source account share one index.
    ontsleuteld.clear();
    ontsleuteld.reserve(accounts.size());
    for (size_t i = 0; i < accounts.size(); ++i) ontsleuteld.push_back(accounts[i]);
    std::vector<int> uitkomsten;
    if (!winkel.bewerkGeheimen(ontsleuteld, uitkomsten, ontsleutelVoorUitvoer, [&](size_t klaar) {
            return voortgang.werkBij(static_cast<int>(klaar), wxEmptyString);
        }))
        return 1;
    // The first failure in account order decides, whichever worker finished first: outcomes 0, 2,
    // 0, 2 report the account at index 1 and never reach index 3.
    for (size_t i = 0; i < uitkomsten.size(); ++i) {
        if (uitkomsten[i] == 0) continue;
        // Again on this thread, so the cipher's and the store's messages are
        // logged; a field that did decrypt is wiped again.
        AccountRecord account(accounts[i]);
        // Declared after the account it refers to, so it is destroyed first and wipes a record
        // that still exists.
        const GeheimeVeldenWisser wis(account);
        winkel.ontsleutel(account);
        wxLogError(_("The export is aborted; nothing was written."));
        return 2;
    }
    return 0;
}

int schrijfVerzameling(Sorvek& winkel, ExportBestand& uitvoer, const wxString& naam,
                       const VerzamelingUitvoer& vorm) {
    using DesktopFunkties::tussenAanhalingstekens;

    AccountRecordArray accounts;
    if (winkel.geefAccounts(naam, wxEmptyString, wxEmptyString, accounts) == 2) {
        wxLogError("%s", vorm.leesFout);
        return 2;
    }
    const int aantal = static_cast<int>(accounts.size());
    // The maximum is kept at 1 or more, also for a collection without accounts.
    std::unique_ptr<Voortgang> voortgang = SorvekDialogen::huidige().voortgang(
        winkel.geefHoofdVenster(),
        _("Collection") + tussenAanhalingstekens(naam, true) +
            _("is being written, please wait ...."),
        vorm.voortgangTitel, std::max(aantal, 1), SorvekDialogen::voortgangStijl);
    // The head goes out before the decryption, so a stop or failure there returns with the head
    // already handed to uitvoer. The caller must treat any result but 0 as an incomplete export.
    if (!uitvoer.schrijf(vorm.kop(aantal))) return 2;
    // Taken once, so every row gets the same moment even when the writing runs past midnight.
    const wxDateTime nu = wxDateTime::Now();

    // The decryptions run on every core; the rows are written in order.
    std::vector<AccountRecord> ontsleuteld;
    // Declared after the vector, so it runs before the vector is destroyed. It covers the early
    // returns below, where copies not yet written are still clear.
    WisBijEinde wissen{ontsleuteld};
    const int ontsleuteling = ontsleutelAllesVoorUitvoer(winkel, accounts, ontsleuteld, *voortgang);
    if (ontsleuteling != 0) return ontsleuteling;
    // One buffer for every row, wiped before the next one and at the end.
    GeheimeTekst rij;
    for (int i = 0; i < aantal; ++i) {
        AccountRecord& account = ontsleuteld[static_cast<size_t>(i)];
        rij.wis();
        vorm.rij(account, i + 1, nu, rij.tekst());
        // A row callback that appends nothing skips its account without counting as a failure.
        const bool geschreven = rij.tekst().empty() || uitvoer.schrijf(rij.tekst());
        // The clear texts leave memory as soon as they are written.
        account.wisGeheimeVelden();
        if (!geschreven) return 2;
    }
    return uitvoer.schrijf(vorm.staart) ? 0 : 2;
}

WisBijEinde::~WisBijEinde() {
    for (AccountRecord& a : accounts) a.wisGeheimeVelden();
}

int ontsleutelVoorUitvoer(DesktopBotan& cijfer, AccountRecord& account) {
    // An account without secrets goes out as it is.
    const int resultaat = Sorvek::ontsleutelStil(cijfer, account, wxString());
    // Any other outcome passes unchanged, and ontsleutelAllesVoorUitvoer takes everything but 0 as
    // a failure.
    return resultaat == 5 ? 0 : resultaat;
}

wxString datumTekst(const AccountRecord& account, const wxDateTime& standaard) {
    return (account.datum.IsValid() ? account.datum : standaard).Format("%Y-%m-%d");
}

wxString csvAanhalen(const wxString& tekst) {
    wxString uit;
    voegCSVWaardeToe(tekst, uit);
    return uit;
}

void voegCSVWaardeToe(const wxString& tekst, wxString& uit) {
    uit += '"';
    for (wxUniChar c : tekst) {
        // The extra quote goes in before the character itself: a"b comes out as "a""b".
        if (c == '"') uit += '"';
        uit += c;
    }
    uit += '"';
}

void maakCSVRij(const AccountRecord& a, const wxDateTime& standaardDatum, wxString& uit) {
    const wxString datum = datumTekst(a, standaardDatum);
    // The order here is the column order of the file. Pointers avoid copies of the passwords,
    // which works because geefSleutelveld returns a reference to the field.
    const wxString* const velden[] = {
        &a.label, &a.login, &a.geefSleutelveld(0), &a.geefSleutelveld(1), &a.url, &a.commentaar};
    // Every quote doubled at most, two quotes and a separator per value.
    size_t ruimte = uit.length() + datum.length() + 1;
    for (const wxString* veld : velden) ruimte += 2 * veld->length() + 3;
    Geheim::maakRuimte(uit, ruimte);
    for (const wxString* veld : velden) {
        voegCSVWaardeToe(*veld, uit);
        uit += ';';
    }
    // The date needs no quotes, as its format yields only digits and hyphens.
    uit += datum;
    uit += '\n';
}

namespace {

bool isVeldDumpbaar(const wxString& waarde) {
    // A field marker inside a value would make leesDump cut it in the wrong place, and a carriage
    // return would come back as a line feed.
    if (waarde.Contains(dumpVeldBegin) || waarde.Contains(dumpVeldEinde) || waarde.Contains("\r"))
        return false;
    // Only a prefix after a line feed does harm, because the first line of a value is preceded by
    // dumpVeldBegin: "#*# x" passes, "a\n#*# x" does not.
    return !waarde.Contains("\n" + dumpMarkering);
}

}  // namespace

bool isDumpbaar(const AccountRecord& a) {
    for (const wxString* w : {&a.verzameling, &a.label, &a.login, &a.url, &a.commentaar})
        if (!isVeldDumpbaar(*w)) return false;
    // Only fields 0 and 1 go into an entry, so field 2 is not checked.
    for (int i = 0; i < 2; ++i)
        if (!isVeldDumpbaar(a.geefSleutelveld(i))) return false;
    return true;
}

void maakDumpIngave(const AccountRecord& a, const wxString& verzameling, int nummer,
                    const wxDateTime& standaardDatum, wxString& uit) {
    const wxString begin = wxString::Format("#*# [Start of Entry %d]\n", nummer);
    const wxString einde = wxString::Format("#*# [End of Entry %d]\n", nummer);
    const wxString datum = datumTekst(a, standaardDatum);
    // Eight values in a fixed order; leesDump asks for the same number and isVolledig tests for
    // it, so a change here has to be made there too.
    const wxString* const velden[] = {
        &verzameling,          &a.label, &a.login,      &a.geefSleutelveld(0),
        &a.geefSleutelveld(1), &a.url,   &a.commentaar, &datum};
    size_t ruimte = uit.length() + begin.length() + einde.length();
    for (const wxString* veld : velden)
        ruimte += dumpVeldBegin.length() + veld->length() + dumpVeldEinde.length() + 1;
    Geheim::maakRuimte(uit, ruimte);
    uit += begin;
    for (const wxString* veld : velden) {
        uit += dumpVeldBegin;
        uit += *veld;
        uit += dumpVeldEinde;
        uit += '\n';
    }
    uit += einde;
}

namespace {

// The number of a size line: decimal digits only, at most 2^31 - 1;
// anything else counts as 0.
int32_t leesGrootte(const wxString& rest) {
    // Only the first word counts: "  12 accounts" gives "12".
    const wxString woord = rest.Strip(wxString::leading).BeforeFirst(' ').BeforeFirst('\t');
    // Ten digits are as many as 2147483647 has, and at most 9999999999 fits easily in 64 bits, so
    // the sum below cannot overflow. 2147483648 passes here and becomes 0 at the end.
    if (woord.empty() || woord.length() > 10) return 0;
    int64_t waarde = 0;
    for (wxUniChar c : woord) {
        if (c < '0' || c > '9') return 0;
        waarde = waarde * 10 + (c.GetValue() - '0');
    }
    return waarde > INT32_MAX ? 0 : static_cast<int32_t>(waarde);
}

}  // namespace

std::vector<DumpOnderdeel> leesDump(const wxString& tekst) {
    static const wxString verzamelingRegel = wxS("#*# Dump of collection");
    static const wxString grootteRegel = wxS("#*# Size:");
    static const wxString beginRegel = wxS("#*# [Start of Entry");
    static const wxString eindRegel = wxS("#*# [End of Entry");

    std::vector<DumpOnderdeel> delen;
    bool inIngave = false;
    const size_t n = tekst.length();
    // The line and the entry being read hold clear passwords: room for the
    // whole text from the start, so neither buffer moves, and both are wiped.
    GeheimeTekst ingaveHouder, regelHouder;
    wxString& ingave = ingaveHouder.tekst();
    wxString& regel = regelHouder.tekst();
    // One more than the text, because a last line without a line end still gets a line feed when
    // it is added to the entry.
    ingave.reserve(n + 1);
    regel.reserve(n);
    size_t begin = 0;
    while (begin < n) {
        size_t einde = begin;
        while (einde < n && tekst[einde] != '\n' && tekst[einde] != '\r') ++einde;
        regel.assign(tekst, begin, einde - begin);
        begin = einde < n ? einde + 1 : n;
        // CR LF counts as one line end: in "a\r\nb" the next line starts at index 3, not at an
        // empty line in between.
        if (einde < n && tekst[einde] == '\r' && begin < n && tekst[begin] == '\n') ++begin;

        if (!regel.StartsWith(dumpMarkering)) {
            // Ordinary lines matter only inside an entry; elsewhere they are dropped. Each is
            // stored with a line feed, so a value of several lines stays whole whatever line ends
            // the file has.
            if (inIngave) {
                ingave += regel;
                ingave += '\n';
            }
            continue;
        }
        wxString rest;
        if (regel.StartsWith(verzamelingRegel, &rest)) {
            DumpOnderdeel deel{DumpOnderdeel::Verzameling, rest.Strip(wxString::both), 0, wxArrayString()};
            delen.push_back(deel);
        } else if (regel.StartsWith(grootteRegel, &rest)) {
            DumpOnderdeel deel{DumpOnderdeel::Grootte, wxString(), leesGrootte(rest), wxArrayString()};
            delen.push_back(deel);
        } else if (regel.StartsWith(beginRegel)) {
            // A start line while an entry is still open discards what was collected so far; an
            // entry without an end line never becomes a part.
            inIngave = true;
            Geheim::wisTekst(ingave);
        } else if (regel.StartsWith(eindRegel) && inIngave) {
            inIngave = false;
            DumpOnderdeel deel{DumpOnderdeel::Ingave, wxString(), 0, wxArrayString()};
            // Filled in place: an assigned array would leave its temporary
            // copy of the fields to the heap.
            DesktopFunkties::zoekTekstenTussenMarkeringen(ingave, 8, dumpVeldBegin, dumpVeldEinde,
                                                          deel.velden);
            // The vector gets a copy and the local one wipes itself at the end of the block.
            // Entries with fewer than eight fields are passed on too, so the reader of the parts
            // has to ask isVolledig.
            delen.push_back(deel);
        }
    }
    return delen;
}

std::vector<DumpOnderdeel> leesDumpBytes(const void* data, size_t aantal) {
    // The decoded text contains every password of the dump, so it lives in a holder that wipes it
    // once the parts have been made.
    GeheimeTekst tekst;
    DesktopFunkties::decodeerTekstBytes(data, aantal, tekst.tekst());
    return leesDump(tekst.tekst());
}

DumpOnderdeel::~DumpOnderdeel() {
    // The declared destructor also rules out an implicit move, so a growing vector copies its
    // parts and the old ones are wiped here.
    for (size_t i = 0; i < velden.size(); ++i) Geheim::wisTekst(velden[i]);
}

}  // namespace uitwisseling
