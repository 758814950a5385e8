// The desktop's credential store (the freedesktop Secret Service: GNOME
// Keyring, KWallet, KeePassXC, ...) reached through libsecret. Entries use
// the generic schema "org.freedesktop.Secret.Generic" with the attributes
// "service" and "user"; the secret is stored as UTF-8 text.
//
// Every call is asynchronous on a private main context and waited for at
// most the time limit (20 s): a key ring that wants to be unlocked through
// a prompt that never shows (no prompter, a locked collection) would
// otherwise hold the program for good. At the limit the call is cancelled
// (the service is asked to dismiss its prompt) and given up; the failure
// says so (`isVerlopen`). Once a call has waited a moment, an installed
// waiter (`zetWachter`, from the layer with the user interface) keeps the
// program's windows alive between short slices of the wait, shows that the
// program waits for the key ring and lets the user stop waiting: the call is
// then given up at once, as at the time limit (`isGestopt`).
#pragma once

#include <wx/string.h>

#include "desktop/platform/wachter.h"

typedef struct _SecretService SecretService;

namespace SorvekPlatform {

class SecretServiceOpslag {
public:
    // What the program does while a call waits longer than a moment; it is
    // called with no other call of the store running.
    using Wachter = SorvekPlatform::Wachter;

    // Connects to the session's Secret Service and opens a session with
    // it; when no Secret Service answers, the store is not usable.
    SecretServiceOpslag();
    ~SecretServiceOpslag();
    SecretServiceOpslag(const SecretServiceOpslag&) = delete;
    SecretServiceOpslag& operator=(const SecretServiceOpslag&) = delete;

    // Whether the store can be used; otherwise the reason.
    bool isOk(wxString* reden = nullptr) const;

    // Replaces every entry of the service by one for this user.
    bool bewaar(const wxString& dienst, const wxString& gebruiker, const wxString& geheim,
                wxString& fout);
    // The secret of the service's entry. False with an empty `fout` when
    // there is none, with the reason when the store failed.
    bool laad(const wxString& dienst, wxString& geheim, wxString& fout);
    // Removes the service's entries; having none is no failure.
    bool verwijder(const wxString& dienst, wxString& fout);

    // Whether the last call (the connection included) failed because the
    // service did not answer within the time limit.
    bool isVerlopen() const { return verlopen; }
    // Whether that was because the user stopped waiting (isVerlopen is then
    // true as well).
    bool isGestopt() const { return gestopt; }

    // The time limit of every call in milliseconds (tests shorten it).
    static void zetTijdslimiet(int milliseconden);
    static int geefTijdslimiet();
    // Installs the waiter (not owned; null removes it). Without one a call
    // simply waits.
    static void zetWachter(Wachter* wachter);
    // How long a call waits before the waiter is called, in milliseconds.
    static const int wachterDrempel = 250;

private:
    SecretService* dienst = nullptr;
    wxString reden;
    bool verlopen = false;
    bool gestopt = false;
};

}  // namespace SorvekPlatform
