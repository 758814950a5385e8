// The system clipboard: what it holds, and text into and out of it. Part of
// the desktop helpers (namespace DesktopFunkties), apart from the others
// because it needs the toolkit's GUI.
#pragma once

#include <wx/string.h>

class wxClipboardEvent;

namespace DesktopFunkties {

// Clipboard content kinds of geefKlembordInhoudSoort.
enum KlembordSoort {
    klembordTekst = 0,        // non-empty text
    klembordBitmap = 1,
    klembordBestandsnamen = 2,
    klembordHtml = 3,
    klembordOnbruikbaar = 4,  // none of these formats
    klembordLeeg = 5,         // cannot be opened, or the text is empty
};

// Content kind of the clipboard (KlembordSoort), tested in the order file
// names, bitmap, HTML, text. Under GTK each question about a clipboard that
// another program owns waits for that program in a nested event loop that
// holds back user input: not for update-UI handlers (see the next one).
int geefKlembordInhoudSoort();
// The same kind from the formats an answer of wxClipboard::IsSupportedAsync
// lists, without waiting for the clipboard. Offered text counts as
// klembordTekst: whether it is empty shows only when it is read.
int geefKlembordInhoudSoort(const wxClipboardEvent& aanbod);
// 0 the text is now the clipboard's content; 1 cannot open; 2 refused.
int kopieerTekstNaarKlipbord(const wxString& tekst);
// 0 doel holds the clipboard text; 1 cannot open; 2 neither text nor HTML
// offered (only when not forced); 3 empty text (error logged, doel kept);
// 5 the clipboard gave no text data.
int kopieerTekstVanKlipbord(wxString& doel, bool forceer);

}  // namespace DesktopFunkties
