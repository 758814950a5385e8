// Free helper functions of the desktop library: composing message texts,
// numbers to text and back, safe file names and log texts and showing a
// file in the file manager. They keep no state. The clipboard helpers are in
// desktop/h/desktopKlembord.h (they need the toolkit's GUI).
#pragma once

#include <wx/arrstr.h>
#include <wx/filename.h>
#include <wx/string.h>

#include <cstdint>

namespace DesktopFunkties {

// "text"; with spaces: " "text" " (one blank before and after the quotes).
wxString tussenAanhalingstekens(const wxString& tekst, bool metSpaties);
// [text], with spaces " [text] ".
wxString tussenBlokhaken(const wxString& tekst, bool metSpaties);
// (text), with spaces " (text) ".
wxString tussenHaakjes(const wxString& tekst, bool metSpaties);
// " text ".
wxString tussenSpaties(const wxString& tekst);
// omhulsel + text + omhulsel.
wxString omringMet(const wxString& tekst, const wxString& omhulsel);
// voor + text + na (the text comes first in the arguments).
wxString tussenTeksten(const wxString& tekst, const wxString& voor, const wxString& na);
// Decimal text of the value ("%d").
wxString geheelGetalNaarTekst(int32_t waarde);
// File-dialog wildcard: "omschrijving (*.ext) |*.ext".
wxString maakJokerFilter(const wxString& extensie, const wxString& omschrijving);
// Every "%" doubled, so the text can serve as a format string.
wxString verdubbelProcentTekens(const wxString& tekst);
// " " -> "_", "*" -> "_star_", "?" -> "_qm_", "&" -> "_and_", "%" -> "_percent_".
wxString maakBestandsnaamVeilig(const wxString& tekst);

// Logs the text unchanged at error level; a "%" in it is never read as a
// format directive. Use it for every database or library error text.
void wxErrorVeilig(const wxString& tekst);

// Shows the file selected in the desktop's file manager, without waiting.
// 0 started; 2 not an existing regular file (nothing started) or the file
// manager could not be started.
int toonInVerkenner(const wxFileName& bestand);

// Reads a decimal 32-bit number (leading blanks and a sign allowed, the
// current locale's thousands separators ignored, nothing else after the
// digits). 0 for an empty text (no message) and on failure (error logged).
// leesInteger gives the same 32 bits as unsigned ("-1" -> 4294967295).
uint32_t leesInteger(const wxString& tekst);
int32_t leesSignedInteger(const wxString& tekst);

// The texts between startMarkering and eindMarkering, in order; text outside
// the markers is skipped; a start marker without an end marker after it ends
// the search. maximum 0 means no limit.
wxArrayString zoekTekstenTussenMarkeringen(const wxString& tekst, unsigned maximum,
                                           const wxString& startMarkering,
                                           const wxString& eindMarkering);
// The same appended to `gevonden`, each text copied once straight into its
// place (the texts may be passwords: no temporary copy is left behind).
void zoekTekstenTussenMarkeringen(const wxString& tekst, unsigned maximum,
                                  const wxString& startMarkering, const wxString& eindMarkering,
                                  wxArrayString& gevonden);

}  // namespace DesktopFunkties
