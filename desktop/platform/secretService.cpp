#include "desktop/platform/secretService.h"

#include <libsecret/secret.h>
#include <wx/intl.h>
#include <wx/strconv.h>

#include <algorithm>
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

int tijdslimiet = 20000;  // milliseconds
SecretServiceOpslag::Wachter* wachter = nullptr;
bool inWachter = false;       // a call made while the waiter runs does not use it
bool laatsteGestopt = false;  // the last wachtOp was stopped by the user

// The context every call of the store runs on. Only these calls iterate
// it, so nothing else of the program runs while one waits, and a late
// answer of a call that was given up lands in a later call's wait.
GMainContext* eigenContext() {
    static GMainContext* const context = g_main_context_new();
    return context;
}

// What a call's callback hands over. A call given up leaves the object to
// its callback, which may still come (or never, when the service keeps its
// prompt open).
struct Antwoord {
    GAsyncResult* resultaat = nullptr;
    bool opgegeven = false;
};

void ontvang(GObject*, GAsyncResult* resultaat, gpointer data) {
    auto* antwoord = static_cast<Antwoord*>(data);
    if (antwoord->opgegeven) {
        delete antwoord;
        return;
    }
    antwoord->resultaat = G_ASYNC_RESULT(g_object_ref(resultaat));
}

gboolean wek(gpointer) { return G_SOURCE_REMOVE; }

// One slice of the wait between two calls of the waiter (microseconds).
const gint64 wachterStap = 20000;

// Runs the context until the answer came or the monotonic time `einde`.
// With `metWachter`, once the call has waited `wachterDrempel`, the
// installed waiter runs between slices of the wait (outside the context, so
// what the program's windows start meanwhile is not run by this wait); false
// when the user stopped waiting.
bool wachtTot(GMainContext* context, const Antwoord& antwoord, gint64 einde, bool metWachter) {
    const gint64 drempel =
        g_get_monotonic_time() + G_GINT64_CONSTANT(1000) * SecretServiceOpslag::wachterDrempel;
    SecretServiceOpslag::Wachter* getoond = nullptr;  // the waiter that was called
    bool doorgaan = true;
    while (!antwoord.resultaat) {
        const gint64 nu = g_get_monotonic_time();
        gint64 over = einde - nu;
        if (over <= 0) break;
        if (metWachter && wachter && !inWachter && nu >= drempel) {
            getoond = wachter;
            inWachter = true;
            g_main_context_pop_thread_default(context);
            doorgaan = wachter->wachtNog();
            g_main_context_push_thread_default(context);
            inWachter = false;
            if (!doorgaan) break;
            over = std::min(over, wachterStap);
        } else if (metWachter && wachter && !inWachter) {
            over = std::min(over, drempel - nu + 1);
        }
        GSource* wekker = g_timeout_source_new(static_cast<guint>((over + 999) / 1000));
        g_source_set_callback(wekker, wek, nullptr, nullptr);
        g_source_attach(wekker, context);
        g_main_context_iteration(context, TRUE);
        g_source_destroy(wekker);
        g_source_unref(wekker);
    }
    if (getoond) {
        g_main_context_pop_thread_default(context);
        getoond->klaar();
        g_main_context_push_thread_default(context);
    }
    return doorgaan;
}

// Starts one asynchronous call (`begin` receives the cancellable, the
// callback and its data) and waits for it at most the time limit. Then the
// call is cancelled, for which libsecret asks the service to dismiss its
// prompt, and given a moment to end. The result (to be unreferenced), or
// null when the call was given up.
template <typename Begin>
GAsyncResult* wachtOp(Begin begin) {
    GMainContext* context = eigenContext();
    g_main_context_push_thread_default(context);
    GCancellable* annulering = g_cancellable_new();
    auto* antwoord = new Antwoord;
    begin(annulering, &ontvang, antwoord);
    laatsteGestopt = !wachtTot(
        context, *antwoord, g_get_monotonic_time() + G_GINT64_CONSTANT(1000) * tijdslimiet, true);
    if (!antwoord->resultaat) {
        g_cancellable_cancel(annulering);
        wachtTot(context, *antwoord, g_get_monotonic_time() + G_GINT64_CONSTANT(250000), false);
    }
    GAsyncResult* resultaat = antwoord->resultaat;
    if (resultaat)
        delete antwoord;
    else
        antwoord->opgegeven = true;
    g_object_unref(annulering);
    g_main_context_pop_thread_default(context);
    return resultaat;
}

wxString verlopenTekst() {
    return laatsteGestopt ? _("Waiting for the system's key ring was stopped.")
                          : _("The system's key ring did not answer in time.");
}

// A finished call's error: a cancelled call ran out of time.
bool isGeannuleerd(const GError* fout) {
    return fout && g_error_matches(fout, G_IO_ERROR, G_IO_ERROR_CANCELLED);
}

// Whether a call ran out of time (no result, or cancelled at the limit);
// then its error is dropped and the text says so.
bool isVerlopenNa(const GAsyncResult* resultaat, GError*& fout, wxString& foutTekst) {
    if (resultaat && !isGeannuleerd(fout)) return false;
    g_clear_error(&fout);
    foutTekst = verlopenTekst();
    return true;
}

}  // namespace

void SecretServiceOpslag::zetTijdslimiet(int milliseconden) { tijdslimiet = milliseconden; }

void SecretServiceOpslag::zetWachter(Wachter* nieuw) { wachter = nieuw; }

int SecretServiceOpslag::geefTijdslimiet() { return tijdslimiet; }

SecretServiceOpslag::SecretServiceOpslag() {
    GAsyncResult* resultaat =
        wachtOp([](GCancellable* annulering, GAsyncReadyCallback klaar, gpointer data) {
            secret_service_get(SECRET_SERVICE_OPEN_SESSION, annulering, klaar, data);
        });
    GError* fout = nullptr;
    if (resultaat) {
        dienst = secret_service_get_finish(resultaat, &fout);
        g_object_unref(resultaat);
    }
    if (dienst) return;
    verlopen = isVerlopenNa(resultaat, fout, reden);
    gestopt = verlopen && laatsteGestopt;
    if (!verlopen) reden = neemFout(fout);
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
    const std::string label = dienstNaam.utf8_string();
    GAsyncResult* resultaat =
        wachtOp([&](GCancellable* annulering, GAsyncReadyCallback klaar, gpointer data) {
            secret_service_store(dienst, schema(), kenmerken.geef(), SECRET_COLLECTION_DEFAULT,
                                 label.c_str(), waarde, annulering, klaar, data);
        });
    secret_value_unref(waarde);
    GError* fout = nullptr;
    const gboolean ok = resultaat && secret_service_store_finish(dienst, resultaat, &fout);
    if (resultaat) g_object_unref(resultaat);
    verlopen = isVerlopenNa(resultaat, fout, foutTekst);
    gestopt = verlopen && laatsteGestopt;
    if (verlopen) return false;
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
    GAsyncResult* resultaat =
        wachtOp([&](GCancellable* annulering, GAsyncReadyCallback klaar, gpointer data) {
            secret_service_lookup(dienst, schema(), kenmerken.geef(), annulering, klaar, data);
        });
    GError* fout = nullptr;
    SecretValue* waarde =
        resultaat ? secret_service_lookup_finish(dienst, resultaat, &fout) : nullptr;
    if (resultaat) g_object_unref(resultaat);
    verlopen = isVerlopenNa(resultaat, fout, foutTekst);
    gestopt = verlopen && laatsteGestopt;
    if (verlopen) return false;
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
    // Found with the unlocking of locked entries (a prompt): a plain clear
    // passes over an entry of a locked key ring and reports nothing, and the
    // entry would stay while the deletion counts as done.
    Kenmerken kenmerken(dienstNaam);
    GAsyncResult* resultaat =
        wachtOp([&](GCancellable* annulering, GAsyncReadyCallback klaar, gpointer data) {
            secret_service_search(
                dienst, schema(), kenmerken.geef(),
                static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_UNLOCK),
                annulering, klaar, data);
        });
    GError* fout = nullptr;
    GList* gevonden = nullptr;
    if (resultaat) {
        gevonden = secret_service_search_finish(dienst, resultaat, &fout);
        g_object_unref(resultaat);
    }
    verlopen = !resultaat || isGeannuleerd(fout);
    bool ok = !verlopen && !fout;
    for (GList* i = gevonden; ok && i; i = i->next) {
        SecretItem* item = SECRET_ITEM(i->data);
        if (secret_item_get_locked(item)) {
            foutTekst = _("The system's key ring stayed locked.");
            ok = false;
            break;
        }
        resultaat =
            wachtOp([&](GCancellable* annulering, GAsyncReadyCallback klaar, gpointer data) {
                secret_item_delete(item, annulering, klaar, data);
            });
        if (resultaat) {
            secret_item_delete_finish(item, resultaat, &fout);
            g_object_unref(resultaat);
        }
        verlopen = !resultaat || isGeannuleerd(fout);
        ok = !verlopen && !fout;
    }
    g_list_free_full(gevonden, g_object_unref);
    gestopt = verlopen && laatsteGestopt;
    if (verlopen) {
        g_clear_error(&fout);
        foutTekst = verlopenTekst();
    } else if (fout) {
        foutTekst = neemFout(fout);
    }
    return ok;
}

}  // namespace SorvekPlatform
