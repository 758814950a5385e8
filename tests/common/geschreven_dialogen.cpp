#include "geschreven_dialogen.h"

#include <gtest/gtest.h>
#include <wx/defs.h>

namespace sorvektest {

namespace {

class GeschrevenVoortgang : public Voortgang {
public:
    GeschrevenVoortgang(std::vector<GetoondeVoortgang>& balken, size_t index,
                        const std::function<bool(int)>& bijWerkBij)
        : balken(balken), index(index), bijWerkBij(bijWerkBij) {}
    ~GeschrevenVoortgang() override { balken[index].gesloten = true; }
    bool werkBij(int waarde, const wxString&) override {
        balken[index].waarden.push_back(waarde);
        return bijWerkBij ? bijWerkBij(waarde) : true;
    }

private:
    std::vector<GetoondeVoortgang>& balken;
    size_t index;
    std::function<bool(int)> bijWerkBij;
};

}  // namespace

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
    return std::make_unique<GeschrevenVoortgang>(balken, balken.size() - 1, bijWerkBij);
}

}  // namespace sorvektest
