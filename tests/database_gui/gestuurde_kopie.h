// A second copy of this test program that has a database open as the
// program does (SQLite3App: the write-marker check at the start, the close)
// and takes its steps one by one when told: a line over a socket per step,
// a line back when it is done. Its marker question is put to the starter
// too, and the copy waits for the answer, so the starter can close another
// copy while this one is asking.
//
// Steps and replies:
//   "open"   -> "vraag <text>" (then an answer: "ja", "nee" or "annuleer"),
//               then "open <start's result>", with " alleen-lezen" when it is
//               open read-only and " gesloten" when the start closed it (the
//               user gave up, as the main window does)
//   "wijzig" -> "gewijzigd <result>": a row added, the change left pending
//   "sluit"  -> "gesloten" (or "open" when the close kept it open)
//   "fouten" -> "fouten <every error logged so far, joined by |>"
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <wx/string.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "db_app.h"
#include "desktop/h/desktopVragen.h"
#include "log_capture.h"
#include "proef_basis.h"
#include "regel_kanaal.h"
#include "tweede_kopie.h"

class GestuurdeKopie {
public:
    // Starts the copy on the database file pad, waiting wachttijd ms for a
    // lock another connection holds; from this program's own executable, or
    // from a hard link or a byte copy of it (soort).
    GestuurdeKopie(const std::string& pad, int wachttijd,
                   TweedeKopie::Soort soort = TweedeKopie::Soort::zelfde) {
        int paar[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, paar) != 0) return;
        // Only the copy started now inherits its end.
        fcntl(paar[1], F_SETFD, 0);
        setenv("SORVEK_KIND_DB", pad.c_str(), 1);
        setenv("SORVEK_KIND_STUUR", std::to_string(paar[1]).c_str(), 1);
        setenv("SORVEK_KIND_WACHTTIJD", std::to_string(wachttijd).c_str(), 1);
        kopie = std::make_unique<TweedeKopie>("SchrijfSlotKopie.DISABLED_VolgtStappen", soort);
        for (const char* naam : {"SORVEK_KIND_DB", "SORVEK_KIND_STUUR", "SORVEK_KIND_WACHTTIJD"})
            unsetenv(naam);
        close(paar[1]);
        fd = paar[0];
    }
    // Kills the copy (SIGKILL): it ends without closing anything.
    ~GestuurdeKopie() {
        kopie.reset();
        if (fd >= 0) close(fd);
    }
    GestuurdeKopie(const GestuurdeKopie&) = delete;
    GestuurdeKopie& operator=(const GestuurdeKopie&) = delete;

    bool isBezig() const { return fd >= 0 && kopie && kopie->bezig; }
    pid_t pid() const { return kopie ? kopie->pid : -1; }
    void stuur(const std::string& regel) { regelkanaal::schrijfRegel(fd, regel); }
    // The copy's next line; empty when none came within two minutes (the
    // copy is gone or hangs).
    std::string lees() { return regelkanaal::leesRegel(fd, buffer, 120000); }
    // The body of the started copy.
    static void volg();

private:
    std::unique_ptr<TweedeKopie> kopie;
    int fd = -1;
    std::string buffer;
};

namespace gestuurd {

// The copy's questions go to the starter, which answers them.
class GevraagdeVragen : public DesktopVragen {
public:
    GevraagdeVragen(int fd_, std::string& buffer_) : fd(fd_), buffer(buffer_) {
        vorige = DesktopVragen::installeer(this);
    }
    ~GevraagdeVragen() override { DesktopVragen::installeer(vorige); }
    int berichtVenster(wxWindow*, const wxString& tekst, const wxString&, long) override {
        wxString regel = tekst;
        regel.Replace("\n", "|");
        regelkanaal::schrijfRegel(fd, "vraag " + regel.utf8_string());
        const std::string antwoord = regelkanaal::leesRegel(fd, buffer, -1);
        if (antwoord == "ja") return wxID_YES;
        if (antwoord == "nee") return wxID_NO;
        return wxID_CANCEL;
    }
    int bestandsDialoog(wxWindow*, const wxString&, const wxString&, const wxString&,
                        const wxString&, long, wxString&) override {
        return wxID_CANCEL;
    }

private:
    int fd;
    std::string& buffer;
    DesktopVragen* vorige;
};

}  // namespace gestuurd

inline void GestuurdeKopie::volg() {
    const char* pad = std::getenv("SORVEK_KIND_DB");
    const char* stuur = std::getenv("SORVEK_KIND_STUUR");
    const char* wachttijd = std::getenv("SORVEK_KIND_WACHTTIJD");
    if (pad == nullptr || stuur == nullptr || wachttijd == nullptr) return;
    const int fd = std::atoi(stuur);
    {
        auto configuratie = bewaardeConfiguratie();
        configuratie->Write("/Configuratie/Database/DBPad", wxString::FromUTF8(pad));
        configuratie->Flush();
    }
    DBAppHouder app;
    app->zetWachttijd(std::atoi(wachttijd));
    std::string buffer;
    gestuurd::GevraagdeVragen vragen(fd, buffer);
    sorvektest::LogCapture log;
    TweedeKopie::meldKlaar();
    for (std::string stap; !(stap = regelkanaal::leesRegel(fd, buffer, -1)).empty();) {
        if (stap == "open") {
            if (!app->isDBOpen()) app->open(false, wxString());
            const int resultaat = app->startDatabase();
            // As the main window's start: a start the user gave up closes.
            if (resultaat == 2 && app->isStartAfgezegd()) app->sluitDB();
            regelkanaal::schrijfRegel(fd, "open " + std::to_string(resultaat) +
                                 (app->isDBOpen() && app->isAlleenLezen() ? " alleen-lezen" : "") +
                                 (app->isDBOpen() ? "" : " gesloten"));
        } else if (stap == "wijzig") {
            int resultaat = app->startTransaktie();
            if (resultaat == 0) resultaat = app->executeUpdate("insert into t values(1)");
            regelkanaal::schrijfRegel(fd, "gewijzigd " + std::to_string(resultaat));
        } else if (stap == "sluit") {
            app->sluitDB();
            regelkanaal::schrijfRegel(fd, app->isDBOpen() ? "open" : "gesloten");
        } else if (stap == "fouten") {
            std::string fouten;
            for (const std::string& fout : log.fouten()) fouten += fout + "|";
            std::replace(fouten.begin(), fouten.end(), '\n', ' ');
            regelkanaal::schrijfRegel(fd, "fouten " + fouten);
        }
    }
}
