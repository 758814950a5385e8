// Secret work of many accounts (key derivations: exports, imports, the
// master-password change) spread over every core. Each worker has its own
// copy of the cipher and works on records nobody else touches; the database
// and every message stay on the calling thread.
#include <memory>

#include <wx/intl.h>
#include <wx/log.h>

#include "desktop/support/draadPool.h"
#include "toepassing/sorvek.h"

bool Sorvek::bewerkGeheimen(std::vector<AccountRecord>& accounts, std::vector<int>& uitkomsten,
                            const GeheimWerk& werk, const std::function<bool(size_t)>& voortgang) {
    // The failure texts the cipher hands back are looked up here, so no
    // worker adds to the catalogue's table of untranslated texts.
    (void)_("Encryption FAILED");
    (void)_("Decryption FAILED");

    DraadPool pool;
    std::vector<std::unique_ptr<DesktopBotan>> cijfers;
    for (unsigned d = 0; d < pool.geefAantalDraden(); ++d) cijfers.push_back(botan.maakWerkKopie());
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
