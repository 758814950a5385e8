#include "desktop/platform/sqliteToestand.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>

#include <wx/intl.h>

#include "desktop/platform/bijbestanden.h"
#include "desktop/platform/inGebruikSlot.h"
#include "desktop/platform/sqliteSloten.h"
#include "desktop/support/geheim.h"

namespace SQLiteToestand {

namespace {

uint32_t be32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | static_cast<uint32_t>(p[3]);
}

// SQLite's magic text, with its NUL, at the head of every database file.
const char magie[] = "SQLite format 3";

// The tables every database of this program holds.
const char* const eigenTabellen =
    "select count(*) from sqlite_master where type = 'table' and lower(name) in "
    "('accounts', 'verzamelingen', 'logboekmeldingen', 'informatie')";

// The first column of the first row of sql on db as text; empty when there
// is none or the statement fails (rc then tells how).
std::string eersteWaarde(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* opdracht = nullptr;
    std::string waarde;
    rc = sqlite3_prepare_v2(db, sql, -1, &opdracht, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(opdracht);
        if (rc == SQLITE_ROW) {
            if (const unsigned char* tekst = sqlite3_column_text(opdracht, 0))
                waarde = reinterpret_cast<const char*>(tekst);
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(opdracht);
    return waarde;
}

// The row of a checkpoint: whether it could not complete (a reader or writer
// kept it from it).
bool checkpointBezet(sqlite3* db, int& rc) {
    sqlite3_stmt* opdracht = nullptr;
    bool bezet = false;
    rc = sqlite3_prepare_v2(db, "pragma wal_checkpoint(truncate)", -1, &opdracht, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(opdracht);
        if (rc == SQLITE_ROW) {
            bezet = sqlite3_column_int(opdracht, 0) != 0;
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(opdracht);
    return bezet;
}

bool isBezet(int rc) {
    const int basis = rc & 0xff;
    return basis == SQLITE_BUSY || basis == SQLITE_LOCKED;
}

// Whether this process has the file (device, inode) open through a
// connection of the database layer.
bool isEigen(dev_t apparaat, ino_t inode) {
    for (const InGebruikSlot::GeopendBestand& bestand : InGebruikSlot::geefGeopend())
        if (bestand.apparaat == apparaat && bestand.inode == inode) return true;
    return false;
}

// Copies a file that SQLite does not take for a database as it is, under a
// lock for reading on SQLite's shared range, as SQLite takes one: never while
// another program is in the middle of writing it.
Uitkomst kopieerZoAlsHetIs(int mapFd, const std::string& naam,
                           const std::function<bool(int)>& kopieer, int wachtMs,
                           std::string& reden) {
    const int bron = openat(mapFd, naam.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat info;
    if (bron < 0 || fstat(bron, &info) != 0 || !S_ISREG(info.st_mode)) {
        reden = std::strerror(bron < 0 ? errno : EINVAL);
        if (bron >= 0) close(bron);
        return Uitkomst::mislukt;
    }
    struct flock slot {};
    slot.l_type = F_RDLCK;
    slot.l_whence = SEEK_SET;
    slot.l_start = 0x40000002;  // SQLite's shared range
    slot.l_len = 510;
    const auto grens = std::chrono::steady_clock::now() + std::chrono::milliseconds(wachtMs);
    while (fcntl(bron, F_OFD_SETLK, &slot) != 0) {
        if ((errno != EAGAIN && errno != EACCES) || std::chrono::steady_clock::now() >= grens) {
            const bool eigen = isEigen(info.st_dev, info.st_ino);
            close(bron);
            return eigen ? Uitkomst::eigen : Uitkomst::bezet;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const bool gelukt = kopieer(bron);
    if (!gelukt) reden = std::strerror(errno);
    close(bron);
    return gelukt ? Uitkomst::gekopieerd : Uitkomst::mislukt;
}

}  // namespace

bool isKopHeel(int fd, bool& moetOpenen) {
    moetOpenen = false;
    unsigned char kop[100];
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        pread(fd, kop, sizeof kop, 0) != sizeof kop)
        return false;
    if (std::memcmp(kop, magie, sizeof magie) != 0) return false;  // the text and its NUL
    uint32_t pagina = static_cast<uint32_t>(kop[16]) << 8 | kop[17];
    if (pagina == 1) pagina = 65536;
    if (pagina < 512 || pagina > 65536 || (pagina & (pagina - 1)) != 0) return false;
    // The payload fractions are fixed at these values.
    if (kop[21] != 64 || kop[22] != 32 || kop[23] != 32) return false;
    const auto grootte = static_cast<uint64_t>(info.st_size);
    if (grootte < pagina || grootte % pagina != 0) return false;
    // The count holds when the file was last written by a library that keeps
    // it, in either journal format.
    const uint32_t paginas = be32(kop + 28);
    if (paginas == 0 || be32(kop + 24) != be32(kop + 92)) {
        moetOpenen = true;
        return true;
    }
    return grootte >= static_cast<uint64_t>(paginas) * pagina;
}

Oordeel beoordeel(int fd) {
    bool moetOpenen = false;
    if (!isKopHeel(fd, moetOpenen)) return Oordeel::onvolledig;
    struct stat info;
    if (fstat(fd, &info) != 0) return Oordeel::onvolledig;
    const auto grootte = static_cast<size_t>(info.st_size);
    GeheimeBytes bytes;
    std::string& inhoud = bytes.bytes();
    inhoud.resize(grootte);
    size_t gelezen = 0;
    while (gelezen < grootte) {
        const ssize_t n =
            pread(fd, &inhoud[gelezen], grootte - gelezen, static_cast<off_t>(gelezen));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Oordeel::onvolledig;
        gelezen += static_cast<size_t>(n);
    }
    // A file in WAL format is read as one in the rollback format: the bytes
    // are all there is (SQLite would look for a log beside a file, and has
    // none for bytes in memory).
    if (inhoud[18] == 2) inhoud[18] = 1;
    if (inhoud[19] == 2) inhoud[19] = 1;
    SQLiteSloten::installeer();
    sqlite3* db = nullptr;
    Oordeel oordeel = Oordeel::onvolledig;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_PRIVATECACHE,
                        nullptr) == SQLITE_OK &&
        sqlite3_deserialize(db, "main", reinterpret_cast<unsigned char*>(&inhoud[0]),
                            static_cast<sqlite3_int64>(grootte),
                            static_cast<sqlite3_int64>(grootte),
                            SQLITE_DESERIALIZE_READONLY) == SQLITE_OK) {
        int rc = SQLITE_OK;
        const bool heel = !moetOpenen || eersteWaarde(db, "pragma quick_check", rc) == "ok";
        if (heel) {
            const std::string tabellen = eersteWaarde(db, eigenTabellen, rc);
            if (rc == SQLITE_OK) oordeel = tabellen == "4" ? Oordeel::eigen : Oordeel::ander;
        }
    }
    sqlite3_close(db);
    return oordeel;
}

Uitkomst kopieerVastgelegd(const std::string& pad, int mapFd, const std::string& naam,
                           const std::function<bool(int)>& kopieer, int wachtMs,
                           std::string& reden) {
    // SQLite's locks of this process are open file description locks: the
    // descriptor the copy is read through may be closed while they hold.
    SQLiteSloten::installeer();
    // SQLite opens a -journal, -wal or -shm beside the file at its first
    // read: one that is no regular file of the user (a named pipe would hold
    // that read for ever) keeps it from opening the file at all.
    const wxString bijbestand = Bijbestanden::geefReden(pad);
    if (!bijbestand.empty()) {
        reden = std::string(bijbestand.utf8_str());
        return Uitkomst::mislukt;
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(
        pad.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_PRIVATECACHE,
        nullptr);
    const auto klaar = [&](Uitkomst uitkomst) {
        if (uitkomst == Uitkomst::mislukt && reden.empty())
            reden = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        if (db != nullptr) {
            if (!sqlite3_get_autocommit(db))
                sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
        return uitkomst;
    };
    if (rc != SQLITE_OK) return klaar(Uitkomst::mislukt);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, wachtMs);
    const bool alleenLezen = sqlite3_db_readonly(db, "main") == 1;
    const auto bezet = [&]() {
        struct stat info;
        const bool eigen = fstatat(mapFd, naam.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                           isEigen(info.st_dev, info.st_ino);
        return klaar(eigen ? Uitkomst::eigen : Uitkomst::bezet);
    };
    const std::string log = naam + "-wal";
    // A write lock may come between a checkpoint and the next writer: a few
    // rounds, each of which waits for the others.
    for (int ronde = 0; ronde < 5; ++ronde) {
        // The first read rolls back a killed writer's hot journal, and opens
        // the log of a file in WAL format.
        eersteWaarde(db, "select count(*) from sqlite_master", rc);
        if ((rc & 0xff) == SQLITE_NOTADB) {
            sqlite3_close(db);
            db = nullptr;
            return kopieerZoAlsHetIs(mapFd, naam, kopieer, wachtMs, reden);
        }
        if (isBezet(rc)) return bezet();
        if (rc != SQLITE_OK) return klaar(Uitkomst::mislukt);
        // Every committed frame of the log into the file, the log emptied (in
        // the rollback format this does nothing).
        if (!alleenLezen) {
            const bool nietKlaar = checkpointBezet(db, rc);
            if (isBezet(rc) || (rc == SQLITE_OK && nietKlaar)) return bezet();
            if (rc != SQLITE_OK) return klaar(Uitkomst::mislukt);
        }
        // From here the file holds committed work and nobody commits into
        // it: in the rollback format SQLite's lock for reading does that (a
        // commit, and a writer's spill of its cache into the file, need the
        // file to itself; a change another connection holds pending lives in
        // that connection and its journal, and this program keeps its last
        // change pending until the next one), so the copy is made beside
        // such a writer. In WAL format a commit goes into the log beside the
        // file: SQLite's write lock keeps every writer out (a file that may
        // not be written: its lock for reading, which keeps every commit
        // out). Either lock is taken by a read.
        const bool wal = eersteWaarde(db, "pragma journal_mode", rc) == "wal";
        if (isBezet(rc)) return bezet();
        rc = sqlite3_exec(db, alleenLezen || !wal ? "begin" : "begin immediate", nullptr, nullptr,
                          nullptr);
        if (rc == SQLITE_OK) eersteWaarde(db, "select count(*) from sqlite_master", rc);
        if (isBezet(rc)) return bezet();
        if (rc != SQLITE_OK) return klaar(Uitkomst::mislukt);
        // A writer that came between the checkpoint and the lock left frames
        // in the log: another round.
        struct stat logInfo;
        if (fstatat(mapFd, log.c_str(), &logInfo, AT_SYMLINK_NOFOLLOW) == 0 &&
            (!S_ISREG(logInfo.st_mode) || logInfo.st_size > 0)) {
            sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
            if (!S_ISREG(logInfo.st_mode) || alleenLezen) {
                reden =
                    std::string(_("its write-ahead log could not be brought into it").utf8_str());
                return klaar(Uitkomst::mislukt);
            }
            continue;
        }
        // The file SQLite holds is the one at the name in the folder.
        const int bron =
            openat(mapFd, naam.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        struct stat bronInfo, padInfo;
        if (bron < 0 || fstat(bron, &bronInfo) != 0 || stat(pad.c_str(), &padInfo) != 0 ||
            bronInfo.st_dev != padInfo.st_dev || bronInfo.st_ino != padInfo.st_ino ||
            !S_ISREG(bronInfo.st_mode)) {
            reden = std::string(_("the file was replaced while its copy was made").utf8_str());
            if (bron >= 0) close(bron);
            return klaar(Uitkomst::mislukt);
        }
        const bool gelukt = kopieer(bron);
        if (!gelukt) reden = std::strerror(errno);
        close(bron);
        return klaar(gelukt ? Uitkomst::gekopieerd : Uitkomst::mislukt);
    }
    return bezet();
}

}  // namespace SQLiteToestand
