// The running-instance lock.
#include <gtest/gtest.h>

#include "desktop/platform/enkeleInstantie.h"
#include "desktop/platform/procesStart.h"
#include "test_env.h"

#include <chrono>
#include <functional>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

namespace {
// Polls every 10 ms and returns as soon as the condition holds, or false after about 30 seconds.
// The condition is tested before the clock, so one that already holds succeeds without waiting.
bool wachtTot(const std::function<bool()>& voorwaarde) {
    const auto grens = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!voorwaarde()) {
        if (std::chrono::steady_clock::now() > grens) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}
}  // namespace

TEST(EnkeleInstantie, TheFirstCopyHoldsTheLockInTheRuntimeFolderUntilItEnds) {
    auto eerste = std::make_unique<EnkeleInstantieControle>();
    ASSERT_TRUE(eerste->Create("Sorvek-tester"));
    // The variable must be set: building a std::string from a null pointer is undefined.
    const std::string runtime = std::getenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(eerste->geefPad().utf8_string(), runtime + "/Sorvek-tester");
    struct stat info;
    ASSERT_EQ(::stat(eerste->geefPad().fn_str(), &info), 0);
    // Read and write for the owner, nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_FALSE(eerste->IsAnotherRunning());
    EXPECT_TRUE(eerste->heeftSlot());

    EnkeleInstantieControle tweede;
    ASSERT_TRUE(tweede.Create("Sorvek-tester"));
    EXPECT_TRUE(tweede.IsAnotherRunning());
    EXPECT_FALSE(tweede.heeftSlot());

    eerste.reset();
    // Asking again is what lets the second copy take the freed lock, so this call has to come
    // before the heeftSlot check that follows.
    EXPECT_FALSE(tweede.IsAnotherRunning());
    EXPECT_TRUE(tweede.heeftSlot());
}

TEST(EnkeleInstantie, ARestartedCopyTakesTheLockOverOnceTheOldOneHasGone) {
    auto oud = std::make_unique<EnkeleInstantieControle>();
    ASSERT_TRUE(oud->Create("Sorvek-herstart"));
    EnkeleInstantieControle nieuw;
    ASSERT_TRUE(nieuw.Create("Sorvek-herstart"));
    ASSERT_TRUE(nieuw.IsAnotherRunning());

    // The call returns at once instead of blocking until the old copy ends, which is why the slot
    // is still missing on the next line.
    nieuw.neemOverNaVertrek();
    EXPECT_FALSE(nieuw.heeftSlot());
    oud.reset();
    EXPECT_TRUE(wachtTot([&] { return nieuw.heeftSlot(); }));

    EnkeleInstantieControle derde;
    ASSERT_TRUE(derde.Create("Sorvek-herstart"));
    EXPECT_TRUE(derde.IsAnotherRunning());
}

// A child process can inherit open files and so hold on to a lock after its parent let go. The
// sleep of 60 seconds keeps the child alive while the next copy asks, so a lock that leaked into
// it would show up as another running copy.
TEST(EnkeleInstantie, AStartedChildDoesNotKeepTheLock) {
    auto houder = std::make_unique<EnkeleInstantieControle>();
    ASSERT_TRUE(houder->Create("Sorvek-kind"));
    wxArrayString argv;
    argv.Add("sleep");
    argv.Add("60");
    wxString reden;
    pid_t kind = 0;
    ASSERT_EQ(SorvekPlatform::startProgramma("/bin/sleep", argv, reden, &kind), 0) << reden;

    houder.reset();
    EnkeleInstantieControle volgende;
    ASSERT_TRUE(volgende.Create("Sorvek-kind"));
    EXPECT_FALSE(volgende.IsAnotherRunning());

    ::kill(kind, SIGKILL);
    ::waitpid(kind, nullptr, 0);
}

// A lock file that cannot be made must not keep the user out: Create reports the failure, and the
// question that follows is still answered with no.
TEST(EnkeleInstantie, WithoutALockFileNoOtherCopyCountsAsRunning) {
    EnkeleInstantieControle controle;
    EXPECT_FALSE(controle.Create("Sorvek", "/nonexistent-folder/for-sure"));
    EXPECT_FALSE(controle.IsAnotherRunning());
}
