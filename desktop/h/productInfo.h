// The product record: a fixed-size name, the version word and a
// description, as 8-bit ASCII (every other character becomes "_").
#pragma once

#include "desktop/support/versieNummer.h"

#include <wx/string.h>

#include <cstddef>

class ProductInfo {
public:
    static constexpr size_t naamGrootte = 20;
    static constexpr size_t beschrijvingGrootte = 100;

    ProductInfo();

    // Fills the record. A text of the field's size or longer fills the
    // whole field without a terminating zero.
    void vul(const wxString& naam, VersieNummer versie, const wxString& beschrijving);

    // The name up to its first zero byte, at most 20 characters.
    wxString geefNaam() const;
    VersieNummer geefVersie() const { return versie; }
    // The description up to its first zero byte, at most 100 characters.
    wxString geefBeschrijving() const;

    const char* geefNaamVeld() const { return naam; }
    const char* geefBeschrijvingVeld() const { return beschrijving; }

private:
    char naam[naamGrootte];
    VersieNummer versie;
    char beschrijving[beschrijvingGrootte];
};
