/*
 * Gives the database tests a private configuration with database files beside it, and raw SQLite
 * connections that bypass the tested wrapper. Settings are written to the same configuration
 * object the wrapper connections are built on, so they need no flush in between. Failed SQL on a
 * raw connection throws nothing; it shows as a result code, a fallback value or an empty list.
 */
#include "db_omgeving.h"

#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "tweede_kopie.h"

namespace dbtest {

RuweVerbinding::RuweVerbinding(const std::string& pad, bool alleenLezen) {
    const int vlaggen = alleenLezen ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(pad.c_str(), &db, vlaggen, nullptr) != SQLITE_OK) throw std::runtime_error("open " + pad);
}

RuweVerbinding::~RuweVerbinding() { sqlite3_close_v2(db); }

int RuweVerbinding::voerUit(const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); }

long long RuweVerbinding::getal(const std::string& sql) {
    sqlite3_stmt* opdracht = nullptr;
    long long waarde = -1;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &opdracht, nullptr) == SQLITE_OK &&
        sqlite3_step(opdracht) == SQLITE_ROW) {
        // A NULL column reads as 0, so -1 stands for no row, SQL that failed, or a stored -1.
        waarde = sqlite3_column_int64(opdracht, 0);
    }
    sqlite3_finalize(opdracht);
    return waarde;
}

std::vector<std::string> RuweVerbinding::teksten(const std::string& sql) {
    std::vector<std::string> uit;
    sqlite3_stmt* opdracht = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &opdracht, nullptr) == SQLITE_OK) {
        while (sqlite3_step(opdracht) == SQLITE_ROW) {
            const unsigned char* tekst = sqlite3_column_text(opdracht, 0);
            // The text pointer is valid only until the next step or finalize, hence the copy; NULL
            // becomes an empty string.
            uit.emplace_back(tekst ? reinterpret_cast<const char*>(tekst) : "");
        }
    }
    sqlite3_finalize(opdracht);
    return uit;
}

Omgeving::Omgeving()
    : map("sorvek-db"),
      config(new wxFileConfig("sorvektest", "", map.file("instellingen.ini"), "", wxCONFIG_USE_LOCAL_FILE)) {}

Omgeving::~Omgeving() = default;

void Omgeving::bewaarInstellingen(const wxString& dbPad, bool alleenLezen) {
    config->Write("/Configuratie/Database/DBPad", dbPad);
    config->Write("/Configuratie/Database/IsAlleenLezenDB", alleenLezen);
}

std::string Omgeving::maakBestand(const std::string& naam, std::initializer_list<int> rijen) {
    const std::string volledig = pad(naam);
    // Closed on return, so this connection holds no lock when the test opens the file.
    RuweVerbinding db(volledig);
    db.voerUit("create table t(x)");
    for (int rij : rijen) db.voerUit("insert into t values(" + std::to_string(rij) + ")");
    return volledig;
}

std::unique_ptr<TestDB> Omgeving::verbind(bool alleenLezen) {
    auto db = std::make_unique<TestDB>(config.get(), wxS("dbso"), alleenLezen, wxString());
    db->zetWachttijd(50);
    return db;
}

void houdOpenTotKill() {
    // Declared outside the if, so the connection stays open during the pause.
    std::unique_ptr<TestDB> db;
    if (const char* pad = std::getenv("SORVEK_KIND_DB")) {
        db = std::make_unique<TestDB>(wxFileName(wxString::FromUTF8(pad)), false, wxString());
        db->neemSchrijverSlot();
        db->zetUserVersion(static_cast<int32_t>(SQLite3Basis::geefEigenSchrijfMarkering()));
    }
    // Comes after the lock and the marker, so whoever waits for this signal finds both in place.
    TweedeKopie::meldKlaar();
    pause();
}

}  // namespace dbtest
