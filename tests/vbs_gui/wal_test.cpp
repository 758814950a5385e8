// A database file in WAL format (another SQLite program can switch a file
// to it, and the program keeps it so) is whole only when it has every page
// its header counts: SQLite keeps that count in both journal formats. A
// newer version cut short where the client stopped writing it gets the copy
// back, at every page size, and after a real git pull that a file-size
// limit ended in the middle of writing the file.
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "desktop/platform/modusHerstel.h"
#include "vbs_omgeving_test.h"

using vbstest::bestandenIn;
using vbstest::q;
using vbstest::schrijf;
using vbstest::sh;

namespace {

// The program's tables and `rijen` rows of incompressible bytes (of
// `grootte` bytes each) in a new database in WAL format with pages of
// `pagina` bytes; sqlite3 checkpoints the log into the file as it ends.
void maakWalDatabase(const std::string& pad, unsigned pagina, int rijen, const char* blob) {
    sh("sqlite3 " + q(pad) + " \"pragma page_size=" + std::to_string(pagina) +
       "; pragma journal_mode=wal; create table Accounts(id integer primary key, x); create "
       "table Verzamelingen(id integer primary key); create table LogBoekMeldingen(id integer "
       "primary key); create table Informatie(id integer primary key); with recursive r(i) as "
       "(select 1 union all select i + 1 from r where i < " +
       std::to_string(rijen) + ") insert into Accounts(x) select " + blob + " from r\" >/dev/null");
    ::chmod(pad.c_str(), 0600);
}

void voegRijenToe(const std::string& pad, int rijen, const char* blob) {
    sh("sqlite3 " + q(pad) +
       " \"with recursive r(i) as (select 1 union all select i + 1 from r "
       "where i < " +
       std::to_string(rijen) + ") insert into Accounts(x) select " + blob + " from r\"");
}

class WalBestand : public VBSTest {};

bool isWal(const std::string& pad) {
    const std::string bytes = sorvektest::leesHeelBestand(pad);
    return bytes.size() > 19 && bytes[18] == 2 && bytes[19] == 2;
}

}  // namespace

// The client wrote the first half of a newer version's pages and was
// stopped: the header counts them all.
TEST_F(WalBestand, AFileInWalFormatCutShortGetsItsCopyBackAtEveryPageSize) {
    const std::string db = map.file("kluis.dbso");
    const std::string nieuw = map.file("nieuw.dbso");
    for (const unsigned pagina : {512u, 1024u, 2048u, 4096u, 8192u, 16384u, 32768u, 65536u}) {
        SCOPED_TRACE(pagina);
        maakWalDatabase(db, pagina, 40, "randomblob(1500)");
        ASSERT_TRUE(isWal(db));
        const std::string voor = sorvektest::leesHeelBestand(db);
        {
            ModusHerstel::Vastlegging vastlegging(db);
            ASSERT_TRUE(vastlegging.isGereed()) << vastlegging.geefReden();
            schrijf(nieuw, voor);
            voegRijenToe(nieuw, 40, "randomblob(1500)");
            const std::string nieuwer = sorvektest::leesHeelBestand(nieuw);
            ASSERT_TRUE(isWal(nieuw));
            ASSERT_GE(nieuwer.size(), 4 * pagina);
            ::unlink(db.c_str());
            schrijf(db, nieuwer.substr(0, nieuwer.size() / pagina / 2 * pagina));
            EXPECT_FALSE(vastlegging.sluitAf());
        }
        EXPECT_TRUE(
            log.bevat("damaged: it holds no whole database. It was put back as it was "
                      "before the operation."))
            << log.alles();
        EXPECT_TRUE(sorvektest::leesHeelBestand(db) == voor);
        EXPECT_EQ(
            sh("sqlite3 " + q(db) + " 'pragma integrity_check; select count(*) from Accounts'"),
            "ok\n40\n");
        for (const std::string& weg : {db, nieuw, db + "-wal", db + "-shm"}) ::unlink(weg.c_str());
        log.wis();
    }
    EXPECT_EQ(bestandenIn(ModusHerstel::lijstMap()), std::vector<std::string>{});
}

// A real git pull ended by a file-size limit while git wrote the newer
// version (its rows of zeros make a small object and a large file): the
// update failed, and the file is whole as it was, not the newer version cut
// short.
TEST_F(WalBestand, AGitPullStoppedWhileItWritesAFileInWalFormatLeavesItWhole) {
    vbstest::GitRepo repo(map.path());
    const std::string db = repo.wc + "/kluis.dbso";
    maakWalDatabase(db, 4096, 10, "zeroblob(3000)");
    const std::string voor = sorvektest::leesHeelBestand(db);
    sh("git -C " + q(repo.wc) + " config gc.auto 0");
    sh("git -C " + q(repo.wc) + " add kluis.dbso && git -C " + q(repo.wc) + " commit -q -m vast");
    sh("git -C " + q(repo.wc) + " push -q -u origin main");
    const std::string ander = repo.ander();
    voegRijenToe(ander + "/kluis.dbso", 200, "zeroblob(3000)");
    const size_t nieuw = sorvektest::leesHeelBestand(ander + "/kluis.dbso").size();
    sh("git -C " + q(ander) + " commit -q -am boven && git -C " + q(ander) + " push -q");

    // git, but a pull may write no file larger than half the newer version
    // (in whole pages).
    const size_t blokken = (voor.size() + nieuw) / 2 / 4096 * 8;
    ASSERT_GT(blokken * 512, voor.size());
    const std::string client = map.file("git");
    schrijf(client, "#!/bin/sh\nif [ \"$1\" = pull ]; then ulimit -c 0; ulimit -f " +
                        std::to_string(blokken) + "; fi\nexec /usr/bin/git \"$@\"\n");
    ::chmod(client.c_str(), 0700);
    maak(DesktopVBS::git, client);

    EXPECT_EQ(vbs->update(bestand(db), 1), 2) << log.alles();
    EXPECT_TRUE(log.bevat("It was put back as it was before the operation.")) << log.alles();
    EXPECT_TRUE(sorvektest::leesHeelBestand(db) == voor);
    EXPECT_EQ(sh("sqlite3 " + q(db) + " 'pragma integrity_check; select count(*) from Accounts'"),
              "ok\n10\n");
    EXPECT_EQ(bestandenIn(ModusHerstel::lijstMap()), std::vector<std::string>{});
}
