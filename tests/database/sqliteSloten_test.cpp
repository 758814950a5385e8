// The locks SQLite holds on a database file keep other writers out whatever
// else this process does with the file, and lock exactly as before: other
// processes (here python3's sqlite3, with plain POSIX locks) and the
// connections of this process lock each other out as SQLite means them to.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <limits.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "db_omgeving.h"
#include "sqlite_proces.h"

using dbtest::Omgeving;
using dbtest::RuweVerbinding;
using sorvektest::SQLiteProces;

namespace {

// How many descriptors of this process name the file pad.
int eigenDescriptoren(const std::string& pad) {
    char echt[PATH_MAX];
    if (::realpath(pad.c_str(), echt) == nullptr) return -1;
    int aantal = 0;
    for (const auto& item : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code fout;
        if (std::filesystem::read_symlink(item.path(), fout).string() == echt) ++aantal;
    }
    return aantal;
}

}  // namespace

// While a change is pending, this process opens and closes the database file
// by each of its names (as a file chooser does when it reads a listed file
// to tell its type): another process still cannot begin a write, and the
// change commits. (The close of any descriptor of the file dropped every
// POSIX lock SQLite held on it.)
TEST(SQLiteSloten, ACloseOfAnotherDescriptorKeepsTheLocks) {
    struct Geval {
        const char* naam;
        const char* bijnaam;  // the name opened and closed, beside the database
        bool symlink;
        bool veiligeModus;  // a savepoint's change, else a plain transaction's
    };
    const Geval gevallen[] = {
        {"its own path", nullptr, false, false},
        {"a hard link", "kopie", false, false},
        {"a symlink", "kopie.db", true, false},
        {"a hard link, safe mode", "kopie.sqlite", false, true},
        {"a symlink, safe mode", "x.dbsod", true, true},
    };
    for (const Geval& geval : gevallen) {
        SCOPED_TRACE(geval.naam);
        Omgeving omgeving;
        const std::string bestand = omgeving.maakBestand("kluis.dbso", {1});
        omgeving.bewaarInstellingen(bestand);
        auto db = omgeving.verbind();
        ASSERT_TRUE(db->isDBOpen());
        if (geval.veiligeModus) {
            ASSERT_EQ(db->zetTransaktie(1, "veilig"), 0);
        } else {
            ASSERT_EQ(db->zetTransaktie(1, wxString()), 0);
            ASSERT_EQ(db->startTransaktie(), 0);
        }
        ASSERT_EQ(db->executeUpdate("insert into t values(2)"), 0);
        ASSERT_EQ(SQLiteProces::magSchrijven(bestand), "locked");

        std::string naam = bestand;
        if (geval.bijnaam != nullptr) {
            naam = omgeving.pad(geval.bijnaam);
            ASSERT_EQ(geval.symlink ? ::symlink(bestand.c_str(), naam.c_str())
                                    : ::link(bestand.c_str(), naam.c_str()),
                      0);
        }
        const int fd = ::open(naam.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        char kop[16];
        ASSERT_EQ(::read(fd, kop, sizeof kop), static_cast<ssize_t>(sizeof kop));
        ::close(fd);

        EXPECT_EQ(SQLiteProces::magSchrijven(bestand), "locked")
            << "another process could write into the database under the pending change";
        EXPECT_EQ(geval.veiligeModus ? db->zetTransaktie(0, "veilig") : db->commitTransaktie(), 0);
        db.reset();
        EXPECT_EQ(RuweVerbinding(bestand).getal("select count(*) from t"), 2);
    }
}

// Two connections of this process on one file share its locks as before:
// one writes while the other reads, neither writes past the other, and the
// locks go with the last of them, whichever connection took them first.
TEST(SQLiteSloten, ConnectionsOfOneProcessShareTheirLocks) {
    Omgeving omgeving;
    const std::string bestand = omgeving.maakBestand("kluis.dbso", {1});
    {
        auto a = std::make_unique<RuweVerbinding>(bestand);
        RuweVerbinding b(bestand);
        ASSERT_EQ(a->voerUit("begin immediate; insert into t values(2)"), SQLITE_OK);
        EXPECT_EQ(b.getal("select count(*) from t"), 1) << "a reader beside the pending writer";
        EXPECT_EQ(b.voerUit("insert into t values(3)"), SQLITE_BUSY);
        EXPECT_EQ(SQLiteProces::magSchrijven(bestand), "locked");
        EXPECT_EQ(a->voerUit("commit"), SQLITE_OK);
        EXPECT_EQ(b.getal("select count(*) from t"), 2);

        // a takes the shared lock, b only counts it; a ends first, so the
        // lock is let go through b: nothing of a's may stay behind.
        ASSERT_EQ(a->voerUit("begin; select count(*) from t"), SQLITE_OK);
        ASSERT_EQ(b.voerUit("begin; select count(*) from t"), SQLITE_OK);
        ASSERT_EQ(a->voerUit("commit"), SQLITE_OK);
        {
            SQLiteProces ander(bestand);
            EXPECT_EQ(ander.voerUit("insert into t values(3)"), "locked") << "b still reads";
        }
        ASSERT_EQ(b.voerUit("commit"), SQLITE_OK);
        {
            SQLiteProces ander(bestand);
            EXPECT_EQ(ander.voerUit("insert into t values(3)"), "ok") << "no lock stays behind";
        }

        // a closes while b writes: b's lock stays, and its change commits.
        ASSERT_EQ(a->voerUit("begin; select count(*) from t"), SQLITE_OK);
        ASSERT_EQ(b.voerUit("begin immediate; insert into t values(4)"), SQLITE_OK);
        ASSERT_EQ(a->voerUit("commit"), SQLITE_OK);
        a.reset();
        EXPECT_EQ(SQLiteProces::magSchrijven(bestand), "locked");
        EXPECT_EQ(b.voerUit("commit"), SQLITE_OK);
    }
    EXPECT_EQ(eigenDescriptoren(bestand), 0) << "every descriptor of the file is closed";
    SQLiteProces ander(bestand);
    EXPECT_EQ(ander.voerUit("select count(*) from t"), "4");
    EXPECT_EQ(ander.voerUit("insert into t values(5)"), "ok") << "no lock stays behind";
}

// This process and another lock each other out as before: a reader beside
// the other's pending writer (also with its journal on disk), a busy answer
// to a write past it, and a commit that waits for the other's reader.
TEST(SQLiteSloten, TwoProcessesLockEachOtherOut) {
    Omgeving omgeving;
    const std::string bestand = omgeving.maakBestand("kluis.dbso", {1});
    RuweVerbinding hier(bestand);
    SQLiteProces ander(bestand);

    // This process writes.
    ASSERT_EQ(hier.voerUit("begin immediate; insert into t values(2)"), SQLITE_OK);
    EXPECT_EQ(ander.voerUit("select count(*) from t"), "1") << "a reader beside the pending writer";
    EXPECT_EQ(ander.voerUit("begin immediate"), "locked");
    EXPECT_EQ(ander.voerUit("insert into t values(3)"), "locked");
    EXPECT_EQ(hier.voerUit("commit"), SQLITE_OK);
    EXPECT_EQ(ander.voerUit("select count(*) from t"), "2");

    // The other process writes; its journal is on disk, which a reader here
    // must not take for a crashed writer's (it asks whether a writer holds
    // the file).
    ASSERT_EQ(ander.voerUit("begin immediate"), "ok");
    ASSERT_EQ(ander.voerUit("insert into t values(3)"), "ok");
    ASSERT_TRUE(std::filesystem::exists(bestand + "-journal"));
    EXPECT_EQ(hier.getal("select count(*) from t"), 2) << "a reader beside the pending writer";
    EXPECT_EQ(hier.voerUit("insert into t values(4)"), SQLITE_BUSY);
    EXPECT_EQ(ander.voerUit("commit"), "ok");
    EXPECT_EQ(hier.getal("select count(*) from t"), 3);

    // The other process reads: a commit here waits for it.
    ASSERT_EQ(ander.voerUit("begin"), "ok");
    ASSERT_EQ(ander.voerUit("select count(*) from t"), "3");
    EXPECT_EQ(hier.voerUit("insert into t values(4)"), SQLITE_BUSY);
    ASSERT_EQ(ander.voerUit("commit"), "ok");
    EXPECT_EQ(hier.voerUit("insert into t values(4)"), SQLITE_OK);
    EXPECT_EQ(ander.voerUit("select count(*) from t"), "4");
}

// A child made by fork() holds none of its parent's locks, as with POSIX
// locks: once the parent has ended with a change pending, another process
// may write, while the child still runs.
TEST(SQLiteSloten, AForkedChildKeepsNoneOfItsParentsLocks) {
    Omgeving omgeving;
    const std::string bestand = omgeving.maakBestand("kluis.dbso", {1});
    int buis[2];
    ASSERT_EQ(pipe(buis), 0);
    const pid_t ouder = fork();
    ASSERT_GE(ouder, 0);
    if (ouder == 0) {
        ::close(buis[0]);
        RuweVerbinding db(bestand);
        if (db.voerUit("begin immediate; insert into t values(2)") != SQLITE_OK) _exit(1);
        const pid_t kind = fork();
        if (kind == 0) {
            for (;;) pause();
        }
        _exit(::write(buis[1], &kind, sizeof kind) == static_cast<ssize_t>(sizeof kind) ? 0 : 2);
    }
    ::close(buis[1]);
    pid_t kind = -1;
    const bool gelezen = ::read(buis[0], &kind, sizeof kind) == static_cast<ssize_t>(sizeof kind);
    ::close(buis[0]);
    int stand = 0;
    ASSERT_EQ(waitpid(ouder, &stand, 0), ouder);
    ASSERT_TRUE(gelezen && kind > 0);
    EXPECT_TRUE(WIFEXITED(stand) && WEXITSTATUS(stand) == 0);
    EXPECT_EQ(::kill(kind, 0), 0) << "the child runs";
    EXPECT_EQ(SQLiteProces::magSchrijven(bestand), "ok")
        << "the ended parent's lock lives on in its child";
    ::kill(kind, SIGKILL);
    EXPECT_EQ(RuweVerbinding(bestand).getal("select count(*) from t"), 1);
}

namespace {

// Makes the kernel refuse open file description locks to this process
// (fcntl with F_OFD_GETLK, F_OFD_SETLK or F_OFD_SETLKW answers EINVAL), as
// a kernel or file system without them does. False when it cannot.
bool weigerOFDSloten() {
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fcntl, 0, 4),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[1])),
        BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, F_OFD_GETLK, 0, 2),
        BPF_JUMP(BPF_JMP | BPF_JGT | BPF_K, F_OFD_SETLKW, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EINVAL),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog programma{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &programma) == 0;
}

}  // namespace

// Where the kernel or the file system has no open file description locks,
// SQLite locks as it did by itself (POSIX locks): the database is used as
// before, and another process stays locked out of a pending change.
TEST(SQLiteSloten, WithoutOpenFileDescriptionLocksSQLiteLocksAsBefore) {
    Omgeving omgeving;
    const std::string bestand = omgeving.maakBestand("kluis.dbso", {1});
    const pid_t kind = fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
        if (!weigerOFDSloten()) _exit(20);
        struct flock proef = {};
        proef.l_type = F_RDLCK;
        const int fd = ::open(bestand.c_str(), O_RDONLY | O_CLOEXEC);
        if (fcntl(fd, F_OFD_GETLK, &proef) == 0 || errno != EINVAL) _exit(21);
        ::close(fd);
        RuweVerbinding db(bestand);
        if (db.voerUit("begin immediate; insert into t values(2)") != SQLITE_OK) _exit(1);
        if (SQLiteProces::magSchrijven(bestand) != "locked") _exit(2);
        if (db.voerUit("commit") != SQLITE_OK) _exit(3);
        _exit(0);
    }
    int stand = 0;
    ASSERT_EQ(waitpid(kind, &stand, 0), kind);
    ASSERT_TRUE(WIFEXITED(stand));
    if (WEXITSTATUS(stand) == 20) GTEST_SKIP() << "this kernel does not filter system calls";
    EXPECT_EQ(WEXITSTATUS(stand), 0) << "1: no write, 2: another process wrote, 3: no commit, "
                                        "21: open file description locks not refused";
    EXPECT_EQ(RuweVerbinding(bestand).getal("select count(*) from t"), 2);
}
