/*
 * Answers password, choice and progress dialogs from a script while the object is installed in
 * place of the previous dialogs. A test queues answers first; each dialog the program opens then
 * takes the oldest one. Single and multiple choices share one queue, passwords have their own. A
 * dialog without an answer fails the test but returns Cancel, so the program runs on.
 */
#include "geschreven_dialogen.h"

#include <gtest/gtest.h>
#include <wx/defs.h>

namespace sorvektest {

namespace {

// Writes into its own record in the shared list. It keeps an index rather than a pointer because
// opening another progress dialog can move the records; the list must outlive it.
class GeschrevenVoortgang : public Voortgang {
public:
    GeschrevenVoortgang(std::vector<GetoondeVoortgang>& balken_, size_t index_, int afbreken_,
                        const std::function<bool(int)>& bijWerkBij_)
        : balken(balken_), index(index_), afbreken(afbreken_), bijWerkBij(bijWerkBij_) {}
    ~GeschrevenVoortgang() override { balken[index].gesloten = true; }
    bool werkBij(int waarde, const wxString&) override {
        EXPECT_LE(waarde, balken[index].maximum) << "beyond the maximum of " << balken[index].titel;
        balken[index].waarden.push_back(waarde);
        if (bijWerkBij && !bijWerkBij(waarde)) return false;
        // The count includes this update. With afbreken 2 the first call returns true, the second
        // false, a third true again; 0 never matches, as the count is at least 1.
        return static_cast<int>(balken[index].waarden.size()) != afbreken;
    }

private:
    std::vector<GetoondeVoortgang>& balken;
    size_t index;
    int afbreken;
    std::function<bool(int)> bijWerkBij;
};

}  // namespace

// The member vorige is declared last, so the queues already exist when this object is installed.
GeschrevenDialogen::GeschrevenDialogen() : vorige(SorvekDialogen::installeer(this)) {}

GeschrevenDialogen::~GeschrevenDialogen() { SorvekDialogen::installeer(vorige); }

GeschrevenDialogen& GeschrevenDialogen::wachtwoord(const std::string& tekst) {
    antwoorden.emplace_back(true, tekst);
    return *this;
}

GeschrevenDialogen& GeschrevenDialogen::annuleer() {
    antwoorden.emplace_back(false, std::string());
    return *this;
}

int GeschrevenDialogen::wachtwoordInvoer(wxWindow*, const wxString& vraag, const wxString& titel,
                                         wxString& antwoord) {
    vragen.push_back({vraag.utf8_string(), titel.utf8_string()});
    if (antwoorden.empty()) {
        ADD_FAILURE() << "unexpected password entry: " << vraag.utf8_string();
        return wxID_CANCEL;
    }
    // A copy, since pop_front destroys the queued entry.
    auto [ok, tekst] = antwoorden.front();
    antwoorden.pop_front();
    if (!ok) return wxID_CANCEL;
    antwoord = wxString::FromUTF8(tekst);
    return wxID_OK;
}

std::unique_ptr<Voortgang> GeschrevenDialogen::voortgang(wxWindow*, const wxString& titel,
                                                         const wxString& bericht, int maximum,
                                                         int stijl) {
    balken.push_back({titel.utf8_string(), bericht.utf8_string(), maximum, stijl, {}, false});
    int n = 0;
    // Counts down only while an abort is pending. After breekAfBijUpdate(3, 2) the first dialog
    // lowers the counter to 1 and gets n = 0; the second reaches 0, gets n = 3 and clears the
    // request for later ones.
    if (afbreken != 0 && --afbreekDialoog == 0) {
        n = afbreken;
        afbreken = 0;
    }
    return std::make_unique<GeschrevenVoortgang>(balken, balken.size() - 1, n, bijWerkBij);
}

GeschrevenDialogen& GeschrevenDialogen::kies(std::vector<int> indices) {
    keuzes.emplace_back(true, std::move(indices));
    return *this;
}

GeschrevenDialogen& GeschrevenDialogen::annuleerKeuze() {
    keuzes.emplace_back(false, std::vector<int>());
    return *this;
}

GeschrevenDialogen& GeschrevenDialogen::breekAfBijUpdate(int n, int dialoog) {
    afbreken = n;
    afbreekDialoog = dialoog;
    return *this;
}

bool GeschrevenDialogen::volgendeKeuze(std::vector<int>& gekozen) {
    if (keuzes.empty()) {
        ADD_FAILURE() << "unexpected choice dialog";
        return false;
    }
    auto [ok, indices] = keuzes.front();
    keuzes.pop_front();
    gekozen = indices;
    return ok;
}

int GeschrevenDialogen::enkeleKeuze(wxWindow*, const wxString&, const wxString&,
                                    const wxArrayString&, int& gekozen) {
    std::vector<int> indices;
    // An empty list counts as Cancel here, and only the first index is used: kies({2, 5}) picks 2.
    if (!volgendeKeuze(indices) || indices.empty()) return wxID_CANCEL;
    gekozen = indices.front();
    return wxID_OK;
}

int GeschrevenDialogen::meervoudigeKeuze(wxWindow*, const wxString&, const wxString&,
                                         const wxArrayString&, wxArrayInt& gekozen) {
    std::vector<int> indices;
    if (!volgendeKeuze(indices)) return wxID_CANCEL;
    // Here an empty list is a valid OK with nothing selected; on Cancel the caller's selection
    // stays untouched.
    gekozen.clear();
    for (int i : indices) gekozen.Add(i);
    return wxID_OK;
}

}  // namespace sorvektest
