#include "desktop/platform/secretService.h"

#include <libsecret/secret.h>
#include <wx/strconv.h>

#include <cstring>
#include <string>

#include "desktop/support/geheim.h"

namespace SorvekPlatform {

namespace {

const SecretSchema* schema() {
    static const SecretSchema generiek = {
        "org.freedesktop.Secret.Generic",
        SECRET_SCHEMA_NONE,
        {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
         {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &generiek;
}

// Attribute table whose texts live as long as the object.
class Kenmerken {
public:
    explicit Kenmerken(const wxString& dienst, const wxString* gebruiker = nullptr)
        : dienstTekst(dienst.utf8_string()),
          gebruikerTekst(gebruiker ? gebruiker->utf8_string() : std::string()),
          tabel(g_hash_table_new(g_str_hash, g_str_equal)) {
        g_hash_table_insert(tabel, const_cast<char*>("service"), dienstTekst.data());
        if (gebruiker) g_hash_table_insert(tabel, const_cast<char*>("user"), gebruikerTekst.data());
    }
    ~Kenmerken() { g_hash_table_unref(tabel); }
    GHashTable* geef() const { return tabel; }

private:
    std::string dienstTekst;
    std::string gebruikerTekst;
    GHashTable* tabel;
};

wxString neemFout(GError*& fout) {
    wxString tekst = fout ? wxString::FromUTF8(fout->message) : wxString("unknown error");
    g_clear_error(&fout);
    return tekst;
}

}  // namespace

SecretServiceOpslag::SecretServiceOpslag() {
    GError* fout = nullptr;
    dienst = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &fout);
    if (!dienst) reden = neemFout(fout);
}

SecretServiceOpslag::~SecretServiceOpslag() {
    if (dienst) g_object_unref(dienst);
}

bool SecretServiceOpslag::isOk(wxString* waarom) const {
    if (!dienst && waarom) *waarom = reden;
    return dienst != nullptr;
}

bool SecretServiceOpslag::bewaar(const wxString& dienstNaam, const wxString& gebruiker,
                                 const wxString& geheim, wxString& foutTekst) {
    if (!dienst) {
        foutTekst = reden;
        return false;
    }
    // At most one entry per service: drop one stored for another user.
    if (!verwijder(dienstNaam, foutTekst)) return false;

    GeheimeBytes bytes;
    Geheim::naarUTF8(geheim, bytes);
    SecretValue* waarde =
        secret_value_new(bytes.bytes().data(), static_cast<gssize>(bytes.bytes().size()), "text/plain");
    bytes.wis();
    Kenmerken kenmerken(dienstNaam, &gebruiker);
    GError* fout = nullptr;
    const gboolean ok = secret_service_store_sync(dienst, schema(), kenmerken.geef(),
                                                  SECRET_COLLECTION_DEFAULT,
                                                  dienstNaam.utf8_string().c_str(), waarde,
                                                  nullptr, &fout);
    secret_value_unref(waarde);
    if (!ok) foutTekst = neemFout(fout);
    return ok;
}

bool SecretServiceOpslag::laad(const wxString& dienstNaam, wxString& geheim, wxString& foutTekst) {
    foutTekst.clear();
    if (!dienst) {
        foutTekst = reden;
        return false;
    }
    Kenmerken kenmerken(dienstNaam);
    GError* fout = nullptr;
    SecretValue* waarde = secret_service_lookup_sync(dienst, schema(), kenmerken.geef(), nullptr, &fout);
    if (!waarde) {
        if (fout) foutTekst = neemFout(fout);
        return false;
    }
    gsize lengte = 0;
    const gchar* bytes = secret_value_get(waarde, &lengte);
    // UTF-8 first; another encoding written by a different program is still read.
    Geheim::vanBytes(bytes, lengte, wxWhateverWorksConv(), geheim);
    secret_value_unref(waarde);
    return true;
}

bool SecretServiceOpslag::verwijder(const wxString& dienstNaam, wxString& foutTekst) {
    if (!dienst) {
        foutTekst = reden;
        return false;
    }
    Kenmerken kenmerken(dienstNaam);
    GError* fout = nullptr;
    secret_service_clear_sync(dienst, schema(), kenmerken.geef(), nullptr, &fout);
    if (fout) {
        foutTekst = neemFout(fout);
        return false;
    }
    return true;
}

}  // namespace SorvekPlatform
