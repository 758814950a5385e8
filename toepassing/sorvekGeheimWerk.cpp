// Secret work of many accounts (key derivations: exports, imports, the
// master-password change, the clean-up) spread over every core. Each worker
// has its own copies of the ciphers and works on records nobody else
// touches; the database and every message stay on the calling thread.
#include <memory>

#include <wx/intl.h>
#include <wx/log.h>

#include "desktop/support/draadPool.h"
#include "toepassing/sorvek.h"

namespace {

// The failure texts the cipher and the silent helpers hand back are looked
// up here, on the calling thread, so no worker adds to the catalogue's
// table of untranslated texts. The decryption failure text is handed in.
wxString zoekFoutTekstenOp() {
    (void)_("Encryption FAILED");
    return _("Decryption FAILED");
}

}  // namespace

bool Sorvek::bewerkGeheimen(std::vector<AccountRecord>& accounts, std::vector<int>& uitkomsten,
                            const GeheimWerk& werk, const std::function<bool(size_t)>& voortgang) {
    return bewerkGeheimen(botan, accounts, uitkomsten, werk, voortgang);
}

bool Sorvek::bewerkGeheimen(const DesktopBotan& cijfer, std::vector<AccountRecord>& accounts,
                            std::vector<int>& uitkomsten, const GeheimWerk& werk,
                            const std::function<bool(size_t)>& voortgang) {
    zoekFoutTekstenOp();
    DraadPool pool(aantalWerkDraden);
    std::vector<std::unique_ptr<DesktopBotan>> cijfers;
    for (unsigned d = 0; d < pool.geefAantalDraden(); ++d) cijfers.push_back(cijfer.maakWerkKopie());
    uitkomsten.assign(accounts.size(), 0);
    return pool.voerUit(
        accounts.size(),
        [&](size_t i, unsigned draad) {
            // A worker logs nothing (the log of a thread is its own): the
            // caller repeats a failing record's work here to report it.
            wxLogNull stil;
            uitkomsten[i] = werk(*cijfers[draad], accounts[i]);
        },
        voortgang);
}

bool Sorvek::herversleutelAlle(const DesktopBotan& oud, const DesktopBotan& nieuw,
                               std::vector<AccountRecord>& accounts, std::vector<int>& uitkomsten,
                               const std::function<bool(size_t)>& voortgang) {
    const wxString mislukt = zoekFoutTekstenOp();
    DraadPool pool(aantalWerkDraden);
    // One copy of each cipher per worker; re-saving under the same cipher
    // (the clean-up) needs one copy only.
    const bool eenCijfer = &oud == &nieuw;
    std::vector<std::unique_ptr<DesktopBotan>> oude, nieuwe;
    for (unsigned d = 0; d < pool.geefAantalDraden(); ++d) {
        oude.push_back(oud.maakWerkKopie());
        if (!eenCijfer) nieuwe.push_back(nieuw.maakWerkKopie());
    }
    uitkomsten.assign(accounts.size(), 0);
    return pool.voerUit(
        accounts.size(),
        [&](size_t i, unsigned draad) {
            wxLogNull stil;
            DesktopBotan& van = *oude[draad];
            DesktopBotan& naar = eenCijfer ? van : *nieuwe[draad];
            uitkomsten[i] = herversleutelStil(van, naar, accounts[i], mislukt);
        },
        voortgang);
}
