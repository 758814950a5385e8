#include "desktop/platform/programmaUitvoeren.h"

#include <wx/filename.h>
#include <wx/utils.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "desktop/support/geheim.h"

extern char** environ;

namespace SorvekPlatform {

namespace {

using Klok = std::chrono::steady_clock;

// One slice of the wait between two calls of the waiter (milliseconds).
const int wachterStap = 20;

// Bytes of a child's output as text: UTF-8 when valid, else Latin-1 so
// that no line is lost.
wxString alsTekst(const std::string& bytes) {
    wxString tekst = wxString::FromUTF8(bytes.data(), bytes.size());
    if (tekst.empty() && !bytes.empty()) tekst = wxString(bytes.data(), wxConvISO8859_1, bytes.size());
    return tekst;
}

void splitsRegels(const std::string& bytes, wxArrayString& regels) {
    size_t begin = 0;
    while (begin < bytes.size()) {
        size_t einde = bytes.find('\n', begin);
        if (einde == std::string::npos) einde = bytes.size();
        std::string regel = bytes.substr(begin, einde - begin);
        if (!regel.empty() && regel.back() == '\r') regel.pop_back();
        regels.Add(alsTekst(regel));
        begin = einde + 1;
    }
}

std::string bytesVan(const wxString& tekst) {
    const wxCharBuffer buffer = tekst.fn_str();
    return buffer.data() ? std::string(buffer.data()) : std::string();
}

// The child's environment: ours, with the given variables set or replaced.
std::vector<std::string> maakOmgeving(const std::vector<std::pair<wxString, wxString>>& extra) {
    std::vector<std::string> omgeving;
    for (char** e = environ; e && *e; ++e) {
        const std::string regel(*e);
        const std::string naam = regel.substr(0, regel.find('='));
        bool vervangen = false;
        for (const auto& [sleutel, waarde] : extra)
            if (bytesVan(sleutel) == naam) vervangen = true;
        if (!vervangen) omgeving.push_back(regel);
    }
    for (const auto& [sleutel, waarde] : extra) omgeving.push_back(bytesVan(sleutel) + "=" + bytesVan(waarde));
    return omgeving;
}

void sluit(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Whether a process of the group still runs (a zombie does not: it holds
// no lock and writes nothing more). Where /proc cannot be read, none is
// taken to run, and the group is killed once the grace has been waited for
// its leader alone.
bool groepLeeft(pid_t groep, pid_t leider) {
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(leider), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
        info.si_pid != leider)
        return true;
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr) return false;
    bool leeft = false;
    while (const dirent* item = leeft ? nullptr : ::readdir(proc)) {
        if (item->d_name[0] < '1' || item->d_name[0] > '9') continue;
        const int fd = ::openat(::dirfd(proc), (std::string(item->d_name) + "/stat").c_str(),
                                O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        char regel[1024];
        const ssize_t n = ::read(fd, regel, sizeof regel - 1);
        ::close(fd);
        if (n <= 0) continue;
        regel[n] = '\0';
        // "<pid> (<name>) <state> <parent> <group> ...": the name may hold
        // anything, so the fields are read after its last parenthesis.
        const char* haak = std::strrchr(regel, ')');
        char toestand = 0;
        long ouder = 0, pgrp = 0;
        if (haak != nullptr && std::sscanf(haak + 1, " %c %ld %ld", &toestand, &ouder, &pgrp) == 3 &&
            pgrp == groep && toestand != 'Z' && toestand != 'X')
            leeft = true;
    }
    ::closedir(proc);
    return leeft;
}

// Ends the child and its process group (its own children: git's transport
// helpers and filters, ssh): SIGTERM first, so that each can remove its
// lock files, then SIGKILL to whatever of the group is left after the grace
// or once none of it runs. The grace is the whole group's: git pull ends at
// once, while the merge it started still removes its index.lock. The child
// is reaped only after that: while it is a zombie its number, and so its
// group's, can name no other process.
void beeindigGroep(pid_t kind, int genadeMs, int& status) {
    ::kill(-kind, SIGTERM);
    const auto grens = Klok::now() + std::chrono::milliseconds(genadeMs);
    while (Klok::now() < grens && groepLeeft(kind, kind))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::kill(-kind, SIGKILL);
    while (::waitpid(kind, &status, 0) < 0 && errno == EINTR) {
    }
}

// Whether the child has ended of itself; it is not reaped here.
bool isGeeindigd(pid_t kind) {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(kind), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == kind;
}

}  // namespace

int voerProgrammaUit(const ProgrammaOpdracht& opdracht, ProgrammaUitkomst& uitkomst) {
    uitkomst = ProgrammaUitkomst();
    if (opdracht.programma.empty()) {
        uitkomst.reden = std::strerror(ENOENT);
        return uitkomst.einde;
    }

    std::vector<std::string> teksten;
    teksten.push_back(bytesVan(opdracht.programma));
    for (const wxString& argument : opdracht.argumenten) teksten.push_back(bytesVan(argument));
    std::vector<char*> argv;
    for (std::string& tekst : teksten) argv.push_back(tekst.data());
    argv.push_back(nullptr);
    std::vector<std::string> omgeving = maakOmgeving(opdracht.omgeving);
    std::vector<char*> envp;
    for (std::string& tekst : omgeving) envp.push_back(tekst.data());
    envp.push_back(nullptr);

    int uit[2] = {-1, -1};
    int fout[2] = {-1, -1};
    if (::pipe2(uit, O_CLOEXEC) != 0 || ::pipe2(fout, O_CLOEXEC) != 0) {
        uitkomst.reden = std::strerror(errno);
        sluit(uit[0]), sluit(uit[1]), sluit(fout[0]), sluit(fout[1]);
        return uitkomst.einde;
    }

    posix_spawn_file_actions_t acties;
    posix_spawn_file_actions_init(&acties);
    posix_spawn_file_actions_addopen(&acties, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&acties, uit[1], 1);
    posix_spawn_file_actions_adddup2(&acties, fout[1], 2);
    const std::string werkMap = bytesVan(opdracht.werkMap);
    if (!werkMap.empty()) posix_spawn_file_actions_addchdir_np(&acties, werkMap.c_str());
    // A descriptor duplicated onto itself loses its close-on-exec flag in
    // the child only.
    if (opdracht.erfDescriptor >= 0)
        posix_spawn_file_actions_adddup2(&acties, opdracht.erfDescriptor, opdracht.erfDescriptor);

    // A session of its own: no controlling terminal to ask on, and one
    // process group to end at the time limit. Signals as a fresh program
    // expects them.
    posix_spawnattr_t attributen;
    posix_spawnattr_init(&attributen);
    sigset_t leeg, standaard;
    sigemptyset(&leeg);
    sigemptyset(&standaard);
    sigaddset(&standaard, SIGPIPE);
    sigaddset(&standaard, SIGINT);
    sigaddset(&standaard, SIGTERM);
    posix_spawnattr_setsigmask(&attributen, &leeg);
    posix_spawnattr_setsigdefault(&attributen, &standaard);
    posix_spawnattr_setflags(&attributen, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t kind = -1;
    // The child takes the umask it starts with: 077 at least, so that
    // nothing the program writes (a file it replaces, a conflict's copies, a
    // lock file) is readable by others. The umask is the process's: another
    // thread that creates a file in this moment makes it private too, never
    // less so.
    const mode_t umaskVoor = ::umask(077);
    ::umask(umaskVoor | 077);
    // glibc reports a failed exec (and a failed chdir) as the result here.
    const int rc = ::posix_spawn(&kind, teksten[0].c_str(), &acties, &attributen, argv.data(), envp.data());
    ::umask(umaskVoor);
    posix_spawn_file_actions_destroy(&acties);
    posix_spawnattr_destroy(&attributen);
    sluit(uit[1]);
    sluit(fout[1]);
    if (rc != 0) {
        uitkomst.reden = wxString(std::strerror(rc), wxConvLibc);
        sluit(uit[0]);
        sluit(fout[0]);
        return uitkomst.einde;
    }

    const auto begin = Klok::now();
    const auto grens = begin + std::chrono::milliseconds(opdracht.tijdslimietMs);
    const auto drempel = begin + std::chrono::milliseconds(opdracht.wachterDrempelMs);
    auto totAan = [](Klok::time_point moment) {
        const auto over =
            std::chrono::duration_cast<std::chrono::milliseconds>(moment - Klok::now()).count();
        return over > 0 ? static_cast<int>(over) : 0;
    };
    // Whether the wait goes on: past the waiter's moment, the waiter runs
    // (the windows are painted, the user may stop waiting).
    bool getoond = false;
    auto wachtNog = [&]() {
        if (!opdracht.wachter || Klok::now() < drempel) return true;
        getoond = true;
        return opdracht.wachter->wachtNog();
    };
    // How long the next poll or sleep may last: until the time limit, the
    // waiter's moment, or its next slice.
    auto stap = [&](int langste) {
        int wacht = std::min(langste, totAan(grens));
        if (opdracht.wachter) wacht = std::min(wacht, getoond ? wachterStap : totAan(drempel) + 1);
        return wacht;
    };
    std::string uitBytes, foutBytes;
    if (opdracht.ruweUitvoer) opdracht.ruweUitvoer->wis();
    // Reads what descriptor i (0 standard output, 1 standard error) holds;
    // closes it at its end or on an error.
    auto lees = [&](int i) {
        int& fd = i == 0 ? uit[0] : fout[0];
        char buffer[4096];
        const ssize_t gelezen = ::read(fd, buffer, sizeof buffer);
        if (gelezen > 0 && i == 0 && opdracht.ruweUitvoer) {
            opdracht.ruweUitvoer->voegToe(buffer, static_cast<size_t>(gelezen));
            Geheim::wisBytes(buffer, sizeof buffer);
        } else if (gelezen > 0) {
            (i == 0 ? uitBytes : foutBytes).append(buffer, static_cast<size_t>(gelezen));
        } else if (gelezen == 0 || (errno != EINTR && errno != EAGAIN)) {
            sluit(fd);
        }
        return gelezen;
    };
    bool tijdOp = false;
    bool gestopt = false;
    while (uit[0] >= 0 || fout[0] >= 0) {
        pollfd fds[2] = {{uit[0], POLLIN, 0}, {fout[0], POLLIN, 0}};
        if (totAan(grens) == 0) {
            tijdOp = true;
            break;
        }
        if (!wachtNog()) {
            gestopt = true;
            break;
        }
        const int n = ::poll(fds, 2, stap(totAan(grens)));
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; ++i)
            if (fds[i].fd >= 0 && fds[i].revents != 0) lees(i);
    }

    int status = 0;
    pid_t klaar = 0;
    while (!tijdOp && !gestopt) {
        klaar = ::waitpid(kind, &status, WNOHANG);
        if (klaar == kind || (klaar < 0 && errno != EINTR)) break;
        if (totAan(grens) == 0)
            tijdOp = true;
        else if (!wachtNog())
            gestopt = true;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(stap(5)));
    }
    if (getoond) opdracht.wachter->klaar();
    // A program that had ended of itself before the stop or the time limit
    // took effect (a child it left still held its output open, so the wait
    // went on) gives its own result: the stop or the limit ends only what is
    // left of its group, and what the program wrote is still read. All it
    // wrote is in the pipes, which it could not fill beyond their size.
    const bool zelfGeeindigd = (tijdOp || gestopt) && isGeeindigd(kind);
    if (tijdOp || gestopt) beeindigGroep(kind, opdracht.genadeMs, status);
    if (zelfGeeindigd) {
        tijdOp = gestopt = false;
        for (int i = 0; i < 2; ++i) {
            int& fd = i == 0 ? uit[0] : fout[0];
            if (fd < 0) continue;
            const int grootte = ::fcntl(fd, F_GETPIPE_SZ);
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
            for (long over = grootte > 0 ? grootte : 65536; fd >= 0 && over > 0;) {
                const ssize_t gelezen = lees(i);
                if (gelezen <= 0) break;
                over -= gelezen;
            }
        }
    }
    sluit(uit[0]);
    sluit(fout[0]);

    splitsRegels(uitBytes, uitkomst.uitvoer);
    splitsRegels(foutBytes, uitkomst.fouten);
    if (tijdOp || gestopt) {
        uitkomst.einde = tijdOp ? ProgrammaUitkomst::tijdOp : ProgrammaUitkomst::gestopt;
        return uitkomst.einde;
    }
    uitkomst.einde = ProgrammaUitkomst::beeindigd;
    uitkomst.afsluitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return uitkomst.einde;
}

bool splitsWoorden(const wxString& tekst, wxArrayString& woorden) {
    woorden.clear();
    wxString woord;
    bool inWoord = false;
    enum { geen, enkel, dubbel } aanhaling = geen;
    for (size_t i = 0; i < tekst.length(); ++i) {
        const wxUniChar c = tekst[i];
        if (aanhaling == enkel) {
            if (c == '\'')
                aanhaling = geen;
            else
                woord += c;
        } else if (aanhaling == dubbel) {
            if (c == '"')
                aanhaling = geen;
            else if (c == '\\' && i + 1 < tekst.length() &&
                     wxString("\"\\$`").Find(tekst[i + 1]) != wxNOT_FOUND)
                woord += tekst[++i];
            else
                woord += c;
        } else if (c == ' ' || c == '\t' || c == '\n') {
            if (inWoord) woorden.Add(woord);
            woord.clear();
            inWoord = false;
        } else {
            inWoord = true;
            if (c == '\'')
                aanhaling = enkel;
            else if (c == '"')
                aanhaling = dubbel;
            else if (c == '\\') {
                if (i + 1 < tekst.length()) woord += tekst[++i];
            } else
                woord += c;
        }
    }
    if (aanhaling != geen) {
        woorden.clear();
        return false;
    }
    if (inWoord) woorden.Add(woord);
    return true;
}

wxString zoekInPad(const wxString& naam) {
    wxString pad;
    if (!wxGetEnv("PATH", &pad)) return wxString();
    for (const wxString& map : wxSplit(pad, ':', '\0')) {
        if (map.empty()) continue;
        const wxFileName kandidaat(map, naam);
        const wxString volledig = kandidaat.GetFullPath();
        if (::access(volledig.fn_str(), X_OK) == 0 && wxFileName::FileExists(volledig)) return volledig;
    }
    return wxString();
}

}  // namespace SorvekPlatform
