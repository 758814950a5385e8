/*
 * Supplies a fixed window name and the translated title and text for a wait on the system's key
 * ring.
 */
#include "desktop/h/sleutelringWachter.h"

#include <wx/intl.h>

const char* const SleutelringWachter::vensterNaam = "sleutelringWachten";

wxString SleutelringWachter::titel() const { return _("The system's key ring"); }

wxString SleutelringWachter::tekst() const {
    return _("Waiting for the system's key ring...") + "\n" +
           _("It may ask for its own password in a window of its own.");
}
