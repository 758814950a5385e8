#include "desktop/platform/dialoogEinde.h"

#include <dlfcn.h>
#include <glib-object.h>
#include <wx/dialog.h>

namespace {

// GTK is loaded with the toolkit, but its headers are not part of the
// build: the few functions are looked up by name.
template <typename Functie>
Functie zoek(const char* naam) {
    return reinterpret_cast<Functie>(dlsym(RTLD_DEFAULT, naam));
}

// GTK's response of a dialog closed by the window manager.
constexpr int antwoordGesloten = -4;  // GTK_RESPONSE_DELETE_EVENT

bool isSoort(gpointer object, const char* typeFunctie) {
    using TypeFunctie = GType (*)();
    const auto type = zoek<TypeFunctie>(typeFunctie);
    return object && type && G_TYPE_CHECK_INSTANCE_TYPE(object, type());
}

}  // namespace

bool SorvekPlatform::beantwoordAlsGesloten(wxDialog* dialoog) {
    gpointer widget = dialoog ? dialoog->GetHandle() : nullptr;
    if (!isSoort(widget, "gtk_dialog_get_type")) return false;
    using Antwoord = void (*)(gpointer, int);
    const auto antwoord = zoek<Antwoord>("gtk_dialog_response");
    if (!antwoord) return false;
    antwoord(widget, antwoordGesloten);
    return true;
}

void SorvekPlatform::sluitOpenMenus() {
    using Lijst = GList* (*)();
    using Kind = gpointer (*)(gpointer);
    using Zichtbaar = gboolean (*)(gpointer);
    using Afbreken = void (*)(gpointer);
    const auto lijst = zoek<Lijst>("gtk_window_list_toplevels");
    const auto kind = zoek<Kind>("gtk_bin_get_child");
    const auto zichtbaar = zoek<Zichtbaar>("gtk_widget_get_visible");
    const auto afbreken = zoek<Afbreken>("gtk_menu_shell_cancel");
    if (!lijst || !kind || !zichtbaar || !afbreken) return;
    // Every menu is shown in a popup window of its own; the list holds no
    // references, and a cancelled menu only hides.
    GList* vensters = lijst();
    for (GList* v = vensters; v; v = v->next) {
        gpointer menu = kind(v->data);
        if (isSoort(menu, "gtk_menu_get_type") && zichtbaar(menu)) afbreken(menu);
    }
    g_list_free(vensters);
}
