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

using WerkCijfers = std::vector<std::unique_ptr<DesktopBotan>>;

// One copy of the cipher for each worker.
WerkCijfers werkKopieen(const DesktopBotan& cijfer, unsigned aantal) {
    WerkCijfers kopieen;
    for (unsigned d = 0; d < aantal; ++d) kopieen.push_back(cijfer.maakWerkKopie());
    return kopieen;
}

// Runs werk(index, draad) for every account on the pool and keeps each
// outcome. A worker logs nothing (the log of a thread is its own): the
// caller repeats a failing record's work on its own thread to report it.
bool voerStilUit(DraadPool& pool, size_t aantal, std::vector<int>& uitkomsten,
                 const std::function<int(size_t, unsigned)>& werk, const std::function<bool(size_t)>& voortgang) {
    uitkomsten.assign(aantal, 0);
    return pool.voerUit(
        aantal,
        [&](size_t i, unsigned draad) {
            wxLogNull stil;
            uitkomsten[i] = werk(i, draad);
        },
        voortgang);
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
    const WerkCijfers cijfers = werkKopieen(cijfer, pool.geefAantalDraden());
    return voerStilUit(
        pool, accounts.size(), uitkomsten,
        [&](size_t i, unsigned draad) { return werk(*cijfers[draad], accounts[i]); }, voortgang);
}

bool Sorvek::herversleutelAlle(const DesktopBotan& oud, const DesktopBotan& nieuw,
                               std::vector<AccountRecord>& accounts, std::vector<int>& uitkomsten,
                               const std::function<bool(size_t)>& voortgang) {
    const wxString mislukt = zoekFoutTekstenOp();
    DraadPool pool(aantalWerkDraden);
    // Re-saving under the same cipher (the clean-up) needs one copy only.
    const WerkCijfers oude = werkKopieen(oud, pool.geefAantalDraden());
    const WerkCijfers nieuwe = &oud == &nieuw ? WerkCijfers() : werkKopieen(nieuw, pool.geefAantalDraden());
    return voerStilUit(
        pool, accounts.size(), uitkomsten,
        [&](size_t i, unsigned draad) {
            DesktopBotan& van = *oude[draad];
            DesktopBotan& naar = nieuwe.empty() ? van : *nieuwe[draad];
            return herversleutelStil(van, naar, accounts[i], mislukt);
        },
        voortgang);
}
