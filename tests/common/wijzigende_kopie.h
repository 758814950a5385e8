// A second copy of this test program with a database file open for writing
// as the program has it (through the database layer: the in-use lock, the
// writer's lock and its write marker), that makes a change and leaves it
// pending until told to commit it: a line over a socket per step, a line
// back when it is done.
//
// Steps and replies:
//   "wijzig"   -> "gewijzigd <result>": a row of the table KopieWerk (made
//                 when missing) added in a transaction left open
//   "bevestig" -> "bevestigd <result of the commit>"
//   "sluit"    -> "gesloten" (or "open" when the close kept it open)
//
// The test program that uses it defines the body of the copy:
//   TEST(WijzigendeKopie, DISABLED_Volgt) { WijzigendeKopie::volg(); }
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "db_omgeving.h"
#include "regel_kanaal.h"
#include "tweede_kopie.h"

class WijzigendeKopie {
public:
    // Starts the copy on the database file pad, which it opens at once.
    explicit WijzigendeKopie(const std::string& pad) {
        int paar[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, paar) != 0) return;
        fcntl(paar[1], F_SETFD, 0);  // only the copy started now inherits its end
        setenv("SORVEK_KIND_DB", pad.c_str(), 1);
        setenv("SORVEK_KIND_STUUR", std::to_string(paar[1]).c_str(), 1);
        kopie = std::make_unique<TweedeKopie>("WijzigendeKopie.DISABLED_Volgt",
                                              TweedeKopie::Soort::zelfde);
        unsetenv("SORVEK_KIND_DB");
        unsetenv("SORVEK_KIND_STUUR");
        close(paar[1]);
        fd = paar[0];
    }
    // Kills the copy (SIGKILL): it ends without closing anything.
    ~WijzigendeKopie() {
        kopie.reset();
        if (fd >= 0) close(fd);
    }
    WijzigendeKopie(const WijzigendeKopie&) = delete;
    WijzigendeKopie& operator=(const WijzigendeKopie&) = delete;

    bool isBezig() const { return fd >= 0 && kopie && kopie->bezig; }
    // Sends a step and gives the reply; empty when none came within two
    // minutes (the copy is gone or hangs).
    std::string stap(const std::string& regel) {
        regelkanaal::schrijfRegel(fd, regel);
        return regelkanaal::leesRegel(fd, buffer, 120000);
    }

    // The body of the started copy.
    static void volg() {
        const char* pad = std::getenv("SORVEK_KIND_DB");
        const char* stuur = std::getenv("SORVEK_KIND_STUUR");
        if (pad == nullptr || stuur == nullptr) return;
        const int kanaal = std::atoi(stuur);
        // As the program goes on read-write after its marker check.
        dbtest::TestDB db(wxFileName(wxString::FromUTF8(pad)), false, wxString());
        db.zetWachttijd(50);
        db.neemSchrijverSlot();
        db.zetUserVersion(static_cast<int32_t>(SQLite3Basis::geefEigenSchrijfMarkering()));
        db.zetTransaktie(1, wxString());
        TweedeKopie::meldKlaar();
        std::string buffer;
        for (std::string stap; !(stap = regelkanaal::leesRegel(kanaal, buffer, -1)).empty();) {
            if (stap == "wijzig") {
                int resultaat = db.startTransaktie();
                if (resultaat == 0)
                    resultaat = db.executeUpdate("create table if not exists KopieWerk(x)");
                if (resultaat == 0) resultaat = db.executeUpdate("insert into KopieWerk values(1)");
                regelkanaal::schrijfRegel(kanaal, "gewijzigd " + std::to_string(resultaat));
            } else if (stap == "bevestig") {
                regelkanaal::schrijfRegel(kanaal, "bevestigd " + std::to_string(db.commitTransaktie()));
            } else if (stap == "sluit") {
                db.sluitDB();
                regelkanaal::schrijfRegel(kanaal, db.isDBOpen() ? "open" : "gesloten");
            }
        }
    }

private:
    std::unique_ptr<TweedeKopie> kopie;
    int fd = -1;
    std::string buffer;
};
