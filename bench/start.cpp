// Start-up time: from starting the process to its main window being mapped
// on the X display, for Sorvek (`sorvek -m`, a fresh private home), a bare
// toolkit frame and, when it is installed, KeePassXC (another password
// manager, with an empty profile). The programs are started alternately in
// every iteration, so all share the same machine load; the counters give
// each median-free mean in milliseconds and the ratios.
//
//   xvfb-run -a build-rel/bench/bench_start
#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Programma {
    std::string naam;
    std::vector<std::string> argv;
};

// A fresh HOME and XDG folders for one start, removed afterwards.
struct PriveMap {
    std::string map;
    PriveMap() {
        std::string sjabloon = "/tmp/sorvek-start-XXXXXX";
        map = mkdtemp(sjabloon.data());
        for (const char* sub : {"/config", "/data", "/cache", "/runtime"})
            std::filesystem::create_directories(map + sub);
        std::filesystem::permissions(map + "/runtime", std::filesystem::perms::owner_all);
    }
    ~PriveMap() { std::filesystem::remove_all(map); }
};

// Starts the program and waits until a top-level window is mapped; returns
// the seconds that took, or a negative value when it did not happen.
double meetStart(Display* scherm, const Programma& programma) {
    PriveMap prive;
    std::vector<std::string> omgeving = {
        "HOME=" + prive.map, "XDG_CONFIG_HOME=" + prive.map + "/config",
        "XDG_DATA_HOME=" + prive.map + "/data", "XDG_CACHE_HOME=" + prive.map + "/cache",
        "XDG_RUNTIME_DIR=" + prive.map + "/runtime", "XDG_CONFIG_DIRS=" + prive.map + "/geen"};
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (v.rfind("HOME=", 0) != 0 && v.rfind("XDG_", 0) != 0) omgeving.push_back(v);
    }
    std::vector<char*> env, argv;
    for (auto& v : omgeving) env.push_back(v.data());
    env.push_back(nullptr);
    std::vector<std::string> args = programma.argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    XSelectInput(scherm, DefaultRootWindow(scherm), SubstructureNotifyMask);
    XSync(scherm, True);  // drop events of earlier starts

    posix_spawn_file_actions_t acties;
    posix_spawn_file_actions_init(&acties);
    posix_spawn_file_actions_addopen(&acties, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&acties, 2, "/dev/null", O_WRONLY, 0);
    const auto begin = std::chrono::steady_clock::now();
    pid_t kind = -1;
    const int fout = posix_spawn(&kind, argv[0], &acties, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&acties);
    if (fout != 0) return -1;

    double seconden = -1;
    const int fd = ConnectionNumber(scherm);
    while (std::chrono::steady_clock::now() - begin < std::chrono::seconds(20)) {
        while (XPending(scherm)) {
            XEvent e;
            XNextEvent(scherm, &e);
            if (e.type == MapNotify && seconden < 0)
                seconden = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        }
        if (seconden >= 0) break;
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, 50);
    }
    kill(kind, SIGKILL);
    waitpid(kind, nullptr, 0);
    return seconden;
}

std::string naastDezeBenchmark(const char* naam) {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / naam).string();
}

void BM_StartTotVenster(benchmark::State& state) {
    Display* scherm = XOpenDisplay(nullptr);
    if (!scherm) {
        state.SkipWithError("no X display: run under xvfb-run -a");
        return;
    }
    std::vector<Programma> programmas = {
        {"sorvek", {SORVEK_PROGRAMMA, "-m"}},
        {"kaal_frame", {naastDezeBenchmark("bench_kaal_frame")}},
    };
    if (access("/usr/bin/keepassxc", X_OK) == 0) programmas.push_back({"keepassxc", {"/usr/bin/keepassxc"}});
    std::vector<double> som(programmas.size(), 0.0);
    int n = 0;
    for (auto _ : state) {
        double sorvek = 0;
        for (size_t i = 0; i < programmas.size(); ++i) {
            const double t = meetStart(scherm, programmas[i]);
            if (t < 0) {
                state.SkipWithError(("no window mapped: " + programmas[i].naam).c_str());
                XCloseDisplay(scherm);
                return;
            }
            som[i] += t;
            if (i == 0) sorvek = t;
        }
        state.SetIterationTime(sorvek);
        ++n;
    }
    for (size_t i = 0; i < programmas.size(); ++i)
        state.counters[programmas[i].naam + "_ms"] = 1000.0 * som[i] / n;
    for (size_t i = 1; i < programmas.size(); ++i)
        state.counters["ratio_vs_" + programmas[i].naam] = som[0] / som[i];
    XCloseDisplay(scherm);
}

}  // namespace

BENCHMARK(BM_StartTotVenster)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);
