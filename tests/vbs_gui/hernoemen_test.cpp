// The last step of the put-back: the copy, written beside the file under a
// private name and flushed, takes the file's name. Another program that
// acts in that very moment keeps its work: a name that was free is taken
// only while it is still free, and only the very file that was judged is
// swapped out. This test program's fsync lets the other program act at the
// flush of the private file, the moment before the rename.
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>

#include "desktop/platform/modusHerstel.h"
#include "vbs_omgeving_test.h"

using vbstest::bestandenIn;
using vbstest::maakDatabase;
using vbstest::q;
using vbstest::sh;

namespace {

// What another program does at the next flush of a private file on its way
// (".sorvek-" in its path); set by the test thread only.
std::function<void()> bijFlush;
std::atomic<bool> flushGezet{false};

std::string padVan(int fd) {
    char buffer[4096];
    const ssize_t n =
        readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

}  // namespace

// Every fsync of this program passes here on its way to the kernel.
extern "C" int fsync(int fd) {
    if (flushGezet.load() && padVan(fd).find("/.sorvek-") != std::string::npos) {
        flushGezet = false;
        const std::function<void()> stap = std::move(bijFlush);
        bijFlush = nullptr;
        stap();
    }
    return static_cast<int>(syscall(SYS_fsync, fd));
}

namespace {

// Rows another program commits: 50 of 2000 bytes, and what an opening then
// finds.
const char* const werk =
    "create table werk(x); with recursive r(i) as (select 1 union all select i + 1 from r where "
    "i < 50) insert into werk select randomblob(2000) from r;";
const char* const controle = "pragma integrity_check; select count(*) from werk;";
const char* const gaaf = "ok\n50\n";

class Hernoemen : public VBSTest {
protected:
    void SetUp() override {
        VBSTest::SetUp();
        db = map.file("kluis.dbso");
        maakDatabase(db, "Voor");
    }
    void TearDown() override {
        bijFlush = nullptr;
        flushGezet = false;
        EXPECT_EQ(bestandenIn(ModusHerstel::lijstMap()), std::vector<std::string>{});
        VBSTest::TearDown();
    }
    // The copy kept in the records' folder.
    static std::string kopie() {
        for (const std::string& naam : bestandenIn(ModusHerstel::lijstMap()))
            if (naam.size() > 6 && naam.compare(naam.size() - 6, 6, ".kopie") == 0)
                return ModusHerstel::lijstMap() + "/" + naam;
        return std::string();
    }

    std::string db;
};

}  // namespace

TEST_F(Hernoemen, AnotherProgramsFileAtTheNameKeepsItsWork) {
    const struct {
        const char* naam;
        // What the client left: nothing, or the file cut by a page.
        bool ontbreekt;
        // What the other program does in the moment before the rename.
        const char* anderWerk;
    } gevallen[] = {
        // The name was free when it was looked at, and taken since.
        {"a database made at the free name", true, "sqlite3 DB \"WERK\""},
        // Another file put in place of the one that was judged.
        {"another file renamed onto the name", false,
         "sqlite3 DB.nieuw \"WERK\" && mv DB.nieuw DB"},
    };
    for (const auto& geval : gevallen) {
        SCOPED_TRACE(geval.naam);
        {
            ModusHerstel::Vastlegging vastlegging(db);
            ASSERT_TRUE(vastlegging.isGereed()) << vastlegging.geefReden();
            if (geval.ontbreekt) {
                ASSERT_EQ(::unlink(db.c_str()), 0);
            } else {
                ASSERT_EQ(::truncate(db.c_str(), std::filesystem::file_size(db) - 4096), 0);
            }
            std::string opdracht = geval.anderWerk;
            for (std::string::size_type plaats;
                 (plaats = opdracht.find("WERK")) != std::string::npos;)
                opdracht.replace(plaats, 4, werk);
            for (std::string::size_type plaats;
                 (plaats = opdracht.find("DB")) != std::string::npos;)
                opdracht.replace(plaats, 2, q(db));
            bijFlush = [opdracht] { sh(opdracht); };
            flushGezet = true;
            EXPECT_TRUE(vastlegging.sluitAf()) << log.alles();
            EXPECT_FALSE(flushGezet.load()) << "the copy was never written back";
        }
        EXPECT_FALSE(log.bevat("It was put back")) << log.alles();
        EXPECT_TRUE(log.bevat("was replaced by another file while it was checked")) << log.alles();
        EXPECT_EQ(sh("sqlite3 " + q(db) + " " + q(controle)), gaaf);
        for (const std::string& naam : bestandenIn(map.path()))
            EXPECT_EQ(naam.find(".sorvek-"), std::string::npos) << "left on its way: " << naam;

        // The copy stays until the user lets it go.
        ASSERT_FALSE(kopie().empty());
        ::unlink(kopie().c_str());
        ModusHerstel::herstelAchtergelaten();
        ::unlink(db.c_str());
        maakDatabase(db, "Voor");
        log.wis();
    }
}
