// The main window's modal questions, through the replaceable prompts.
#include "toepassing/vensters/sorvekVenster.h"

#include "desktop/h/desktopVragen.h"
#include "toepassing/vensters/wachtwoordVragen.h"

// huidige() is looked up on each call, so a replacement installed later also answers this window's
// questions. A false result means the user did not confirm, and wachtwoord then keeps its old
// value.
bool SorvekVenster::vraagWachtwoord(const wxString& vraag, const wxString& titel, WachtwoordVragen::Soort soort,
                                    wxString& wachtwoord) {
    return WachtwoordVragen::huidige().vraagWachtwoord(this, vraag, titel, soort, wachtwoord);
}

int SorvekVenster::vraagJaNee(const wxString& vraag, const wxString& titel, long stijl) {
    return DesktopVragen::huidige().berichtVenster(this, vraag, titel, stijl);
}
