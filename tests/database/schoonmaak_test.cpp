// The clean-up's compaction on a full disk: a "vacuum" that cannot write
// its file is a failure that the caller hears of, and the file keeps its
// data.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "db_omgeving.h"
#include "desktop/platform/bestandsGrootteSignaal.h"
#include "log_capture.h"

using dbtest::Omgeving;
using dbtest::RuweVerbinding;

TEST(Schoonmaak, ACompactionThatCannotWriteIsAFailure) {
    Omgeving omgeving;
    const std::string bestand = omgeving.maakBestand("vol.dbso", {1, 2, 3});
    {
        RuweVerbinding vuller(bestand);
        vuller.voerUit(
            "create table extra(x); insert into extra select zeroblob(2000) from t, t as a, t as b");
        vuller.voerUit("delete from extra where rowid % 2 == 0");
    }
    omgeving.bewaarInstellingen(bestand);

    // In a child: the file-size limit holds for the whole process.
    int buis[2];
    ASSERT_EQ(pipe(buis), 0);
    const pid_t kind = fork();
    if (kind == 0) {
        close(buis[0]);
        BestandsGrootteSignaal::negeer();
        auto db = omgeving.verbind();
        sorvektest::LogCapture log;
        const rlimit grens{4096, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &grens);
        const int resultaat = db->schoonDB();
        const std::string fouten = log.alles();
        if (write(buis[1], fouten.data(), fouten.size()) < 0) _exit(99);
        _exit(resultaat);
    }
    close(buis[1]);
    std::string gemeld;
    char stuk[512];
    for (ssize_t n; (n = read(buis[0], stuk, sizeof stuk)) > 0;) gemeld.append(stuk, size_t(n));
    close(buis[0]);
    int stand = -1;
    ASSERT_EQ(waitpid(kind, &stand, 0), kind);
    ASSERT_TRUE(WIFEXITED(stand));
    EXPECT_EQ(WEXITSTATUS(stand), 2) << gemeld;
    EXPECT_NE(gemeld.find("SQLite3 error:"), std::string::npos) << gemeld;
    EXPECT_NE(gemeld.find("File too large"), std::string::npos)
        << "the system's reason: " << gemeld;

    RuweVerbinding controle(bestand);
    EXPECT_EQ(controle.getal("select count(*) from t"), 3);
    EXPECT_EQ(controle.teksten("pragma integrity_check"), std::vector<std::string>{"ok"});
}
