/*
 * Builds account records and looks after the secret texts they keep in one array. An unfilled
 * secret field holds a placeholder text, put there on construction and recognised again by
 * comparison. Two of the constructors leave the array empty, so such a record needs a filled one
 * assigned before a field is read by index.
 */
#include "toepassing/accountRecord.h"

#include "desktop/support/geheim.h"

#include <wx/arrimpl.cpp>
#include <wx/intl.h>

const wxString sleutelveldPlaatshoudersOnvertaald[aantalSleutelvelden] = {
    "No password entered", "No data entered", "No data entered"};

// Marked for the catalogues; at run time the literal texts are used, as a
// lookup before any catalogue is loaded would give them anyway.
const wxString sleutelveldPlaatshouders[aantalSleutelvelden] = {
    wxTRANSLATE("No password entered"), wxTRANSLATE("No data entered"),
    wxTRANSLATE("No data entered")};

const wxString standaardAccountUrl = "https://";

// Must stand after arrimpl.cpp and the full class: the macro generates the code that copies and
// deletes elements, and with an incomplete type their destructors would not run.
WX_DEFINE_OBJARRAY(AccountRecordArray);

namespace {
void vulPlaatshouders(wxArrayString& velden) {
    velden.Clear();
    for (const wxString& p : sleutelveldPlaatshouders) velden.Add(p);
}
}  // namespace

AccountRecord::AccountRecord()
    : url(standaardAccountUrl), datum(wxDateTime::Today()), commentaarVersleuteld(false) {}

AccountRecord::AccountRecord(const wxDateTime& datum_)
    : datum(datum_), commentaarVersleuteld(false) {}

AccountRecord::AccountRecord(const wxString& verzameling_, const wxString& label_,
                             const wxString& login_)
    : verzameling(verzameling_), label(label_), login(login_), url("https://"),
      datum(wxDateTime::Today()), commentaarVersleuteld(false) {
    vulPlaatshouders(sleutelvelden);
}

AccountRecord::AccountRecord(const wxString& verzameling_, const wxString& label_,
                             const wxString& login_, const wxString& wachtwoord,
                             const wxString& sleutelveld2, const wxString& url_,
                             const wxString& commentaar_, bool commentaarVersleuteld_,
                             const wxDateTime& datum_)
    : verzameling(verzameling_), label(label_), login(login_), url(url_), commentaar(commentaar_),
      datum(datum_), commentaarVersleuteld(commentaarVersleuteld_) {
    vulPlaatshouders(sleutelvelden);
    // An empty password leaves the placeholder standing, so isSleutelveldIngevuld(0) then answers
    // false.
    if (!wachtwoord.empty()) sleutelvelden[0] = wachtwoord;
    if (!sleutelveld2.empty()) sleutelvelden[1] = sleutelveld2;
}

void AccountRecord::zetSleutelveld(int index, const wxString& tekst) {
    // geefSleutelveld hands out the field itself, so a caller can pass that same object back; the
    // address comparison skips the self-assignment. The array must already hold the index.
    if (&sleutelvelden[static_cast<size_t>(index)] == &tekst) return;
    sleutelvelden[static_cast<size_t>(index)] = tekst;
}

bool AccountRecord::isSleutelveldIngevuld(int index) const {
    const wxString& veld = sleutelvelden[static_cast<size_t>(index)];
    // The field is compared with the placeholders of every position, not only its own: "No data
    // entered" in field 0 also counts as unfilled.
    for (int i = 0; i < aantalSleutelvelden; ++i)
        if (veld == sleutelveldPlaatshouders[i] || veld == sleutelveldPlaatshoudersOnvertaald[i])
            return false;
    return true;
}

bool AccountRecord::isGeldig() const {
    return !verzameling.empty() && !label.empty() && !login.empty();
}

wxString AccountRecord::geefDumpTekst() const {
    const wxString regel = "\n";
    const wxString begin = _("Begin of account dump");
    const wxString einde = _("End of account dump");
    const wxString wachtwoordKop = _("Password");
    const wxString veld2Kop = _("Second encoded field");
    // Room for the whole text first: a text that grows leaves every shorter
    // copy, passwords included, to the heap.
    wxString tekst;
    // The 40 covers the fixed characters: four " === " make 20, eight line feeds and two colons
    // make 30, which leaves 10 spare.
    tekst.reserve(begin.length() + einde.length() + wachtwoordKop.length() + veld2Kop.length() +
                  verzameling.length() + label.length() + login.length() + sleutelvelden[0].length() +
                  sleutelvelden[1].length() + url.length() + commentaar.length() + 40);
    tekst << " === " << begin << " === " << regel;
    tekst << verzameling << regel << label << regel << login << regel;
    tekst << wachtwoordKop << ":" << sleutelvelden[0] << regel;
    tekst << veld2Kop << ":" << sleutelvelden[1] << regel;
    tekst << url << regel << commentaar << regel;
    tekst << " === " << einde << " === ";
    return tekst;
}

void AccountRecord::wisGeheimeVelden() {
    // The real count is used, so a record without secret fields passes through unharmed.
    for (size_t i = 0; i < sleutelvelden.GetCount(); ++i) Geheim::wisTekst(sleutelvelden[i]);
    // The flag has to stay set after decryption, otherwise the clear remarks would be left in
    // memory.
    if (commentaarVersleuteld) Geheim::wisTekst(commentaar);
}
