// A value for one "?" placeholder of an SQL statement: a text, a whole
// number or NULL. Values are always bound to the prepared statement and
// never become part of the SQL text, so no input can change what the
// statement does.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <vector>

class SQLite3Waarde {
public:
    enum class Soort { tekst, geheelGetal, leeg };

    SQLite3Waarde(const wxString& tekst) : soort(Soort::tekst), tekstWaarde(tekst) {}
    SQLite3Waarde(const char* tekst) : soort(Soort::tekst), tekstWaarde(wxString::FromUTF8(tekst)) {}
    SQLite3Waarde(const wchar_t* tekst) : soort(Soort::tekst), tekstWaarde(tekst) {}
    SQLite3Waarde(int getal) : soort(Soort::geheelGetal), getalWaarde(getal) {}
    SQLite3Waarde(long getal) : soort(Soort::geheelGetal), getalWaarde(getal) {}
    SQLite3Waarde(long long getal) : soort(Soort::geheelGetal), getalWaarde(getal) {}
    SQLite3Waarde(unsigned getal) : soort(Soort::geheelGetal), getalWaarde(getal) {}

    // SQL NULL.
    static SQLite3Waarde leeg() { return SQLite3Waarde(); }

    Soort geefSoort() const { return soort; }
    const wxString& geefTekst() const { return tekstWaarde; }
    int64_t geefGetal() const { return getalWaarde; }

private:
    SQLite3Waarde() : soort(Soort::leeg) {}

    Soort soort;
    wxString tekstWaarde;
    int64_t getalWaarde = 0;
};

// The values of a statement's placeholders, in placeholder order.
using SQLite3Waarden = std::vector<SQLite3Waarde>;
