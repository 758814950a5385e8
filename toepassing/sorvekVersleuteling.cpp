// Field encryption of accounts: the stored form holds encrypted text blocks in
// the secret fields, and in the remarks when the user asked for that.
#include <wx/intl.h>
#include <wx/log.h>

#include "desktop/h/desktopFunkties.h"
#include "desktop/support/geheim.h"
#include "toepassing/sorvek.h"
#include "toepassing/versleuteldBlok.h"

void Sorvek::meldAccountFout(const wxString& kop, const AccountRecord& account) {
    wxLogError("%s", kop + DesktopFunkties::tussenAanhalingstekens(account.verzameling, false) +
                         ",\n" + DesktopFunkties::tussenAanhalingstekens(account.label, false) +
                         ",\n" + DesktopFunkties::tussenAanhalingstekens(account.login, false));
}

int Sorvek::versleutel(AccountRecord& account) { return versleutelMet(botan, account); }

int Sorvek::versleutelMet(DesktopBotan& cijfer, AccountRecord& account) {
    const int resultaat = versleutelStil(cijfer, account);
    if (resultaat == 2) meldAccountFout(_("Encryption failed for this account:"), account);
    return resultaat;
}

int Sorvek::versleutelStil(DesktopBotan& cijfer, AccountRecord& account) {
    // A failure hands back a text that is no encrypted block (in whatever
    // language is current): the block's own form tells, not the text.
    int resultaat = 0;
    // Only the stored fields get a block (each costs a key derivation); the
    // memory-only last field takes its placeholder, as a record read back
    // from the database holds it, so no clear text stays behind in it.
    for (int i = 0; i < aantalOpgeslagenSleutelvelden; ++i) {
        const wxString versleuteld = cijfer.Encrypt(account.sleutelvelden[static_cast<size_t>(i)]);
        Geheim::wisTekst(account.sleutelvelden[static_cast<size_t>(i)]);
        account.zetSleutelveld(i, versleuteld);
        if (!VersleuteldBlok::isVolledig(versleuteld)) resultaat = 2;
    }
    for (int i = aantalOpgeslagenSleutelvelden; i < aantalSleutelvelden; ++i) {
        Geheim::wisTekst(account.sleutelvelden[static_cast<size_t>(i)]);
        account.zetSleutelveld(i, sleutelveldPlaatshouders[i]);
    }
    if (account.isCommentaarVersleuteld()) {
        const wxString versleuteld = cijfer.Encrypt(account.commentaar);
        Geheim::wisTekst(account.commentaar);
        account.commentaar = versleuteld;
        if (!VersleuteldBlok::isVolledig(account.commentaar)) resultaat = 2;
    }
    return resultaat;
}

int Sorvek::ontsleutel(AccountRecord& account) { return ontsleutelMet(botan, account); }

int Sorvek::herversleutel(DesktopBotan& oud, DesktopBotan& nieuw, AccountRecord& account) {
    const int ontsleuteld = ontsleutelMet(oud, account);
    if (ontsleuteld == 5) return 0;  // nothing secret in it
    if (ontsleuteld != 0) return ontsleuteld;
    return versleutelMet(nieuw, account);
}

int Sorvek::herversleutelStil(DesktopBotan& oud, DesktopBotan& nieuw, AccountRecord& account,
                              const wxString& mislukt) {
    const int ontsleuteld = ontsleutelStil(oud, account, mislukt);
    if (ontsleuteld == 5) return 0;
    if (ontsleuteld != 0) return ontsleuteld;
    return versleutelStil(nieuw, account);
}

int Sorvek::ontsleutelMet(DesktopBotan& cijfer, AccountRecord& account) {
    const int resultaat = ontsleutelStil(cijfer, account, _("Decryption FAILED"));
    if (resultaat == 2) meldAccountFout(_("Decryption failed for this account:"), account);
    return resultaat;
}

int Sorvek::ontsleutelStil(DesktopBotan& cijfer, AccountRecord& account, const wxString& mislukt) {
    bool iets = account.isCommentaarVersleuteld();
    for (int i = 0; i < aantalSleutelvelden; ++i) iets = iets || account.isSleutelveldIngevuld(i);
    if (!iets) return 5;
    // Locked: the cipher would hand back empty texts; that is a failure, and
    // the record keeps its stored form.
    if (cijfer.isWachtwoordGezet() != 1) return 2;

    int resultaat = 5;
    // Exactly the encrypted text comes back: a password keeps its own
    // trailing blanks and remarks do not grow a line feed per round trip.
    // The decrypted text goes straight into the field; the work copy is wiped.
    auto ontsleutelItem = [&](wxString& veld) {
        GeheimeTekst tekst;
        if (cijfer.ontsleutelExact(veld, tekst.tekst()) != 0) {
            resultaat = 2;
            veld = mislukt;
            return;
        }
        if (resultaat == 5) resultaat = 0;
        veld = tekst.tekst();
    };
    for (int i = 0; i < aantalSleutelvelden; ++i)
        if (account.isSleutelveldIngevuld(i)) ontsleutelItem(account.sleutelvelden[static_cast<size_t>(i)]);
    if (account.isCommentaarVersleuteld()) ontsleutelItem(account.commentaar);
    return resultaat;
}

wxArrayShort Sorvek::vergelijkSleutelvelden(const AccountRecord& eerste,
                                            const AccountRecord& tweede) {
    wxArrayShort gelijk;
    AccountRecord a(eerste), b(tweede);
    const GeheimeVeldenWisser wisA(a), wisB(b);
    if (ontsleutel(a) != 0) return gelijk;
    ontsleutel(b);
    for (int i = 0; i < aantalSleutelvelden; ++i)
        gelijk.Add(a.geefSleutelveld(i) == b.geefSleutelveld(i) ? 1 : 0);
    return gelijk;
}
