// Scripted answers for the window's password entries: installs itself for
// its lifetime, answers from a queue (a text for OK, Cancel otherwise) and
// records every entry asked for.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "toepassing/vensters/wachtwoordVragen.h"

struct GevraagdWachtwoord {
    std::string vraag;
    std::string titel;
    WachtwoordVragen::Soort soort;
};

class GeschrevenWachtwoorden : public WachtwoordVragen {
public:
    GeschrevenWachtwoorden() : vorige(WachtwoordVragen::installeer(this)) {}
    ~GeschrevenWachtwoorden() override { WachtwoordVragen::installeer(vorige == this ? nullptr : vorige); }

    GeschrevenWachtwoorden& geef(const std::string& wachtwoord) {
        antwoorden.push_back(wachtwoord);
        return *this;
    }
    GeschrevenWachtwoorden& annuleer() {
        antwoorden.push_back(std::nullopt);
        return *this;
    }
    const std::vector<GevraagdWachtwoord>& gevraagd() const { return vragen; }
    size_t overgebleven() const { return antwoorden.size(); }

    bool vraagWachtwoord(wxWindow*, const wxString& vraag, const wxString& titel, Soort soort,
                         wxString& wachtwoord) override {
        vragen.push_back({vraag.utf8_string(), titel.utf8_string(), soort});
        if (antwoorden.empty()) return false;  // an unexpected entry is cancelled
        std::optional<std::string> antwoord = antwoorden.front();
        antwoorden.pop_front();
        if (!antwoord) return false;
        wachtwoord = wxString::FromUTF8(*antwoord);
        return true;
    }

private:
    std::deque<std::optional<std::string>> antwoorden;
    std::vector<GevraagdWachtwoord> vragen;
    WachtwoordVragen* vorige;
};
