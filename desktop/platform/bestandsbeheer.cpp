/*
 * Turns a path into a file URI and tries two routes in order: a D-Bus call that blocks until the
 * reply or its timeout, then the default application for the folder. GLib errors are cleared where
 * they arise, so the caller learns only success or failure.
 */
#include "desktop/platform/bestandsbeheer.h"

#include <gio/gio.h>
#include <wx/filename.h>

namespace SorvekPlatform {

namespace {

// Owns a g_malloc'ed string.
struct GTekst {
    gchar* p = nullptr;
    ~GTekst() { g_free(p); }
};

bool vraagBestandsbeheer(const gchar* uri) {
    GError* fout = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &fout);
    if (!bus) {
        g_clear_error(&fout);
        return false;
    }
    // g_variant_new takes the array out of this builder and clears it, so no return below has to.
    GVariantBuilder uris;
    g_variant_builder_init(&uris, G_VARIANT_TYPE("as"));
    g_variant_builder_add(&uris, "s", uri);
    // A file manager that has to be started first needs a moment to answer.
    GVariant* antwoord = g_dbus_connection_call_sync(
        bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
        "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(ass)", &uris, ""),
        nullptr, G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, &fout);
    g_object_unref(bus);
    if (!antwoord) {
        g_clear_error(&fout);
        return false;
    }
    g_variant_unref(antwoord);
    return true;
}

bool openMap(const wxString& volledigPad) {
    const wxString map = wxFileName(volledigPad).GetPath();
    GTekst uri;
    uri.p = g_filename_to_uri(map.fn_str(), nullptr, nullptr);
    if (!uri.p) return false;
    GError* fout = nullptr;
    const gboolean gestart = g_app_info_launch_default_for_uri(uri.p, nullptr, &fout);
    g_clear_error(&fout);
    return gestart;
}

}  // namespace

bool toonBestandInBestandsbeheer(const wxString& volledigPad) {
    GTekst uri;
    uri.p = g_filename_to_uri(volledigPad.fn_str(), nullptr, nullptr);
    // g_filename_to_uri refuses a relative path; neither route is tried then.
    if (!uri.p) return false;
    if (vraagBestandsbeheer(uri.p)) return true;
    return openMap(volledigPad);
}

}  // namespace SorvekPlatform
