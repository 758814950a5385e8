#include "desktop/platform/vensterOpScherm.h"

#include <dlfcn.h>
#include <glib-object.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/gdicmn.h>
#include <wx/listbox.h>
#include <wx/stopwatch.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace {
// GDK's GdkRectangle and gdk_window_get_frame_extents (GdkWindow*,
// GdkRectangle*). GDK is loaded with the toolkit, but its headers are not
// part of the build: the function is looked up by name.
struct GdkRechthoek {
    int x, y, breedte, hoogte;
};
using KaderFunctie = void (*)(gpointer, GdkRechthoek*);

// The widget's "map-event" signal: (GtkWidget*, GdkEvent*, gpointer).
gboolean opSchermGekomen(gpointer, gpointer, gpointer vlag) {
    *static_cast<bool*>(vlag) = true;
    return FALSE;
}
}  // namespace

bool SorvekPlatform::wachtTotOpScherm(wxTopLevelWindow* venster, int maximumMs) {
    if (!venster || !venster->IsShown()) return false;
    gpointer widget = venster->GetHandle();
    if (!widget) return false;
    // GTK counts a shown window as mapped at once; the server's own map
    // notice is what tells that the window manager let it on the screen.
    bool gekomen = false;
    const gulong id = g_signal_connect(widget, "map-event", G_CALLBACK(opSchermGekomen), &gekomen);
    wxStopWatch klok;
    while (!gekomen && klok.Time() < maximumMs) {
        verwerkSchermBerichten();
        if (!gekomen) wxMilliSleep(2);
    }
    g_signal_handler_disconnect(widget, id);
    return gekomen;
}

void SorvekPlatform::verwerkSchermBerichten() {
    const long zonderInvoer = wxEVT_CATEGORY_ALL & ~wxEVT_CATEGORY_USER_INPUT;
    if (wxEventLoopBase* lus = wxEventLoopBase::GetActive()) {
        lus->YieldFor(zonderInvoer);
        return;
    }
    // During the start no event loop runs yet: one for the moment, as the
    // toolkit's own Yield makes then.
    wxGUIEventLoop lus;
    lus.YieldFor(zonderInvoer);
}

bool SorvekPlatform::kaderPositie(wxTopLevelWindow* venster, wxPoint& positie) {
    if (!venster || !venster->IsShown()) return false;
    gpointer widget = venster->GetHandle();
    if (!widget) return false;
    static const auto kader =
        reinterpret_cast<KaderFunctie>(::dlsym(RTLD_DEFAULT, "gdk_window_get_frame_extents"));
    if (!kader) return false;
    // The GtkWidget's "window" property: its GdkWindow once realized.
    gpointer gdkVenster = nullptr;
    g_object_get(widget, "window", &gdkVenster, nullptr);
    if (!gdkVenster) return false;
    GdkRechthoek kaderRechthoek{0, 0, 0, 0};
    kader(gdkVenster, &kaderRechthoek);
    g_object_unref(gdkVenster);
    positie = wxPoint(kaderRechthoek.x, kaderRechthoek.y);
    return true;
}

void SorvekPlatform::zetVasteSchuifbalken(wxWindow* venster) {
    // The toolkit's window with scroll bars is a GtkScrolledWindow, which
    // has the property.
    gpointer widget = venster ? venster->GetHandle() : nullptr;
    if (!widget || !G_IS_OBJECT(widget)) return;
    if (g_object_class_find_property(G_OBJECT_GET_CLASS(widget), "overlay-scrolling"))
        g_object_set(widget, "overlay-scrolling", FALSE, nullptr);
}

int SorvekPlatform::lijstRijenHoogte(wxListBox* lijst) {
    if (!lijst || !lijst->m_treeview) return -1;
    // gtk_widget_get_preferred_height (GtkWidget*, gint* minimum, gint*
    // natural), looked up by name like GDK's function above. A tree view's
    // natural height is that of all its rows (the list box shows no header);
    // GTK measures it once the list is shown.
    using HoogteFunctie = void (*)(gpointer, int*, int*);
    static const auto hoogte =
        reinterpret_cast<HoogteFunctie>(::dlsym(RTLD_DEFAULT, "gtk_widget_get_preferred_height"));
    if (!hoogte) return -1;
    int minimum = 0, natuurlijk = 0;
    hoogte(lijst->m_treeview, &minimum, &natuurlijk);
    return natuurlijk > 0 ? natuurlijk : -1;
}
