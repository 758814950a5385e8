#include "desktop/platform/vensterOpScherm.h"

#include <glib-object.h>
#include <wx/app.h>
#include <wx/stopwatch.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

namespace {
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
        wxTheApp->Yield(true);
        if (!gekomen) wxMilliSleep(2);
    }
    g_signal_handler_disconnect(widget, id);
    return gekomen;
}
