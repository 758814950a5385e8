// Shared pieces of the database tests: a private configuration file, a
// folder for database files, and a raw second SQLite connection that plays
// another process (or checks a file after it was closed).
#pragma once

#include <wx/fileconf.h>

#include <memory>
#include <string>

// The wrapper's header first: SQLite's macros clash with its enum names.
#include "desktop/wx/wxSQLite3/sqLite3AppBasis.h"
#include <sqlite3.h>
#include "test_env.h"

namespace dbtest {

// A second connection to a database file, straight on SQLite.
class RuweVerbinding {
public:
    explicit RuweVerbinding(const std::string& pad, bool alleenLezen = false);
    ~RuweVerbinding();
    RuweVerbinding(const RuweVerbinding&) = delete;
    RuweVerbinding& operator=(const RuweVerbinding&) = delete;

    // Runs the SQL; returns SQLite's result code.
    int voerUit(const std::string& sql);
    // The first column of the first row as an integer (-1 without a row).
    long long getal(const std::string& sql);
    // The first column of every row, as text.
    std::vector<std::string> teksten(const std::string& sql);

private:
    sqlite3* db = nullptr;
};

// A connection with access to the parts meant for derived classes.
class TestDB : public SQLite3Basis {
public:
    using SQLite3Basis::inTransaktie;
    using SQLite3Basis::kopieerNaar;
    using SQLite3Basis::maakNieuwBestand;
    using SQLite3Basis::neemSchrijverSlot;
    using SQLite3Basis::SQLite3Basis;
};

class Omgeving {
public:
    Omgeving();
    ~Omgeving();

    wxFileConfig& configuratie() { return *config; }
    std::string pad(const std::string& naam) const { return map.file(naam); }
    // Stores the database settings as a previous run would have left them.
    void bewaarInstellingen(const wxString& dbPad, bool alleenLezen = false);
    // A database file holding table t(x) with the given rows.
    std::string maakBestand(const std::string& naam, std::initializer_list<int> rijen = {});
    // A connection built on the configuration; it waits 50 ms for locks.
    std::unique_ptr<TestDB> verbind(bool alleenLezen = false);

private:
    sorvektest::TempDir map;
    std::unique_ptr<wxFileConfig> config;
};

// The body of a started second copy (TweedeKopie): has the file named by
// SORVEK_KIND_DB open for writing as the program does after its marker
// check (its marker in it, the writer's lock held), says it is ready and
// waits to be killed.
void houdOpenTotKill();

}  // namespace dbtest
