// SQLite's files beside a database (-journal, -wal, -shm) that are no
// regular file of the user: the opening is refused with the reason, before
// SQLite opens any of them. A named pipe as the journal held every start
// of the program in SQLite's open(); where a read does hang on one here,
// the pipe is opened for writing to let it go, and the test fails.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "db_omgeving.h"
#include "log_capture.h"
#include "test_env.h"

namespace {

// Notes every reader of the named pipe and lets it go at once (it reads
// the pipe's end), for as long as it lives.
class PijpWacht {
public:
    explicit PijpWacht(std::string pijp_) : pijp(std::move(pijp_)) {
        draad = std::thread([this] {
            while (!klaar) {
                const int fd = ::open(pijp.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    geopend = true;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    ~PijpWacht() {
        klaar = true;
        draad.join();
    }
    PijpWacht(const PijpWacht&) = delete;
    PijpWacht& operator=(const PijpWacht&) = delete;
    bool isGeopend() const { return geopend; }

private:
    std::string pijp;
    std::atomic<bool> klaar{false}, geopend{false};
    std::thread draad;
};

enum class Soort { pijp, map, link, vanAnder, eigenBestand };

}  // namespace

TEST(Bijbestanden, AFileBesideTheDatabaseThatIsNoRegularFileOfTheUserRefusesTheOpening) {
    const struct {
        const char* naam;
        const char* achtervoegsel;
        Soort soort;
        bool alleenLezen;
        const char* wat;  // in the message; none for a regular file of the user
    } gevallen[] = {
        {"a named pipe as the journal, at the start", "-journal", Soort::pijp, false,
         "a named pipe"},
        {"a named pipe as the journal, read-only", "-journal", Soort::pijp, true, "a named pipe"},
        {"a link as the write-ahead log", "-wal", Soort::link, false, "a symbolic link"},
        {"a folder as the shared memory", "-shm", Soort::map, false, "a folder"},
        {"another user's journal", "-journal", Soort::vanAnder, false, "a file of another user"},
        {"an empty journal of the user's own", "-journal", Soort::eigenBestand, false, nullptr},
    };
    for (const auto& geval : gevallen) {
        SCOPED_TRACE(geval.naam);
        dbtest::Omgeving omgeving;
        const std::string bestand = omgeving.maakBestand("kluis.dbso", {1, 2});
        omgeving.bewaarInstellingen(bestand, geval.alleenLezen);
        const std::string bij = bestand + geval.achtervoegsel;
        switch (geval.soort) {
            case Soort::pijp:
                ASSERT_EQ(::mkfifo(bij.c_str(), 0600), 0);
                break;
            case Soort::map:
                ASSERT_EQ(::mkdir(bij.c_str(), 0700), 0);
                break;
            case Soort::link:
                ASSERT_EQ(::close(::open(omgeving.pad("elders").c_str(), O_CREAT | O_WRONLY, 0600)),
                          0);
                ASSERT_EQ(::symlink(omgeving.pad("elders").c_str(), bij.c_str()), 0);
                break;
            case Soort::vanAnder:
            case Soort::eigenBestand:
                ASSERT_EQ(::close(::open(bij.c_str(), O_CREAT | O_WRONLY, 0600)), 0);
                break;
        }
        if (geval.soort == Soort::vanAnder && ::chown(bij.c_str(), 65534, 65534) != 0) {
            // Only root gives a file away.
            std::cout << "left out: " << geval.naam << " (no file can be given to another user)\n";
            continue;
        }
        const std::string voor = sorvektest::leesHeelBestand(bestand);
        sorvektest::LogCapture log;
        long long rijen = -1;
        bool open = false;
        {
            std::unique_ptr<PijpWacht> wacht;
            if (geval.soort == Soort::pijp) wacht = std::make_unique<PijpWacht>(bij);
            // As the start opens the configured database, then reads it.
            auto db = omgeving.verbind(geval.alleenLezen);
            open = db->isDBOpen();
            if (open) {
                try {
                    rijen = db->ExecuteScalar("select count(*) from t");
                } catch (const wxSQLite3Exception&) {
                }
            }
            if (wacht) {
                EXPECT_FALSE(wacht->isGeopend()) << "SQLite opened the named pipe";
            }
        }
        struct stat info {};
        EXPECT_EQ(::lstat(bij.c_str(), &info), 0) << "the file beside it stays";
        EXPECT_TRUE(sorvektest::leesHeelBestand(bestand) == voor);
        if (geval.wat == nullptr) {
            EXPECT_TRUE(open) << log.alles();
            EXPECT_EQ(rijen, 2);
            EXPECT_TRUE(log.fouten().empty()) << log.alles();
            continue;
        }
        EXPECT_FALSE(open) << "opened";
        const std::string melding = "The database \"" + bestand + "\" was not opened: the file \"" +
                                    bij + "\" beside it is not a regular file of yours (" +
                                    geval.wat + ")";
        EXPECT_TRUE(log.bevat(melding)) << log.alles();
    }
}

// A copy's target is asked about with SQLite before it is replaced (is it
// in use?), and the quiet revert of a version-controlled file asks the same:
// a named pipe as the target's journal held that question for ever.
TEST(Bijbestanden, ACopyTargetWithANamedPipeBesideItIsNotOpened) {
    dbtest::Omgeving omgeving;
    auto db = omgeving.verbind();
    ASSERT_EQ(db->executeUpdate("create table t(x); insert into t values(1),(2),(3)"), 0);
    const std::string doel = omgeving.maakBestand("doel.dbso", {7});
    const std::string pijp = doel + "-journal";
    ASSERT_EQ(::mkfifo(pijp.c_str(), 0600), 0);
    const std::string voor = sorvektest::leesHeelBestand(doel);
    PijpWacht wacht(pijp);
    sorvektest::LogCapture log;
    EXPECT_EQ(db->kopieerNaar(wxString::FromUTF8(doel)), 2);
    EXPECT_TRUE(log.bevat("The file \"" + doel + "\" was not replaced: the file \"" + pijp +
                          "\" beside it is not a regular file of yours (a named pipe)"))
        << log.alles();
    EXPECT_TRUE(dbtest::TestDB::wordtGebruiktDoorAnder(doel, 0))
        << "a file SQLite cannot be asked about counts as in use";
    EXPECT_FALSE(wacht.isGeopend()) << "SQLite opened the named pipe";
    EXPECT_TRUE(sorvektest::leesHeelBestand(doel) == voor);
    struct stat info {};
    EXPECT_TRUE(::lstat(pijp.c_str(), &info) == 0 && S_ISFIFO(info.st_mode));
}
