// The real program under the display: the command-line switches, a file
// parameter, the memory switch and the first-start language question. Each
// run gets the test's private configuration and its own runtime folder; a
// program that keeps running is stopped once it waits for the user.
#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/wxsqlite3.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "desktop/h/velmoraWxConfig.h"
#include "test_env.h"

namespace {

struct Uitkomst {
    pid_t pid = -1;
    std::string fouten;  // standard error
    int code = -1;       // exit code, or -1 while running / after our stop
};

class ProgrammaTest : public ::testing::Test {
protected:
    // Starts the program with the arguments.
    pid_t start(const std::vector<std::string>& argumenten) {
        const std::string runtime = map.file("run" + std::to_string(++runs));
        mkdir(runtime.c_str(), 0700);
        foutBestand = map.file("stderr" + std::to_string(runs));
        const std::string prog = sorvektest::gebouwdProgramma();
        pid_t pid = fork();
        if (pid == 0) {
            setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
            const int fd = open(foutBestand.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(fd, 2);
            std::vector<char*> argv{const_cast<char*>(prog.c_str())};
            for (const std::string& a : argumenten) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(prog.c_str(), argv.data());
            _exit(127);
        }
        return pid;
    }

    // Runs a program that ends by itself.
    Uitkomst draai(const std::vector<std::string>& argumenten) {
        Uitkomst r;
        r.pid = start(argumenten);
        int status = 0;
        for (int i = 0; i < 1200 && waitpid(r.pid, &status, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (waitpid(r.pid, &status, WNOHANG) == 0 && !WIFEXITED(status)) {
            kill(r.pid, SIGKILL);
            waitpid(r.pid, &status, 0);
            ADD_FAILURE() << "the program did not end";
        }
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.fouten = sorvektest::leesHeelBestand(foutBestand);
        return r;
    }

    // Waits until the program sits in its event loop (its main thread asleep
    // for a while) and, when given, until `klaar` holds; then stops it. False
    // when it ended on its own.
    bool wachtEnStop(pid_t pid, const std::function<bool()>& klaar = nullptr) {
        const std::string stat = "/proc/" + std::to_string(pid) + "/stat";
        int slapend = 0;
        for (int i = 0; i < 1200 && (slapend < 10 || (klaar && !klaar())); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            int status;
            if (waitpid(pid, &status, WNOHANG) != 0) return false;
            const std::string s = sorvektest::leesHeelBestand(stat);
            const size_t haak = s.rfind(')');
            slapend = (haak != std::string::npos && s.size() > haak + 2 && s[haak + 2] == 'S')
                          ? slapend + 1
                          : 0;
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return true;
    }

    static void configuratie(const wxString& sleutel, const wxString& waarde) {
        VelmoraWxConfig c("Sorvek", "Velmora", wxEmptyString);
        c.Write(sleutel, waarde);
        c.Flush();
    }

    static bool heeftSchema(const std::string& pad) {
        wxSQLite3Database db;
        db.Open(wxString::FromUTF8(pad), wxEmptyString, WXSQLITE_OPEN_READONLY);
        return db.TableExists("Informatie") && db.TableExists("Accounts");
    }

    std::string leegBestand(const std::string& naam) {
        const std::string pad = map.file(naam);
        std::ofstream(pad).close();
        return pad;
    }

    sorvektest::TempDir map{"sorvek-programma"};
    std::string foutBestand;
    int runs = 0;
};

}  // namespace

TEST_F(ProgrammaTest, VersionAndHelpSwitches) {
    Uitkomst v = draai({"-v"});
    EXPECT_EQ(v.code, 0);  // the version was shown: success, and no window
    EXPECT_NE(v.fouten.find("Release date and version : 11.01.2025_5.0.1.e"), std::string::npos)
        << v.fouten;
    EXPECT_NE(v.fouten.find("copyright"), std::string::npos);
    EXPECT_EQ(v.fouten.find("Usage"), std::string::npos);

    Uitkomst hv = draai({"-h", "--version"});
    const size_t gebruik = hv.fouten.find("Usage:");
    ASSERT_NE(gebruik, std::string::npos) << hv.fouten;
    EXPECT_NE(hv.fouten.find("-m, --memory"), std::string::npos);
    EXPECT_GT(hv.fouten.find("Release date and version"), gebruik);

    Uitkomst twee = draai({"a.dbso", "b.dbso"});  // only one parameter is declared
    EXPECT_NE(twee.code, 0);
    EXPECT_NE(twee.fouten.find("Usage:"), std::string::npos);
    EXPECT_EQ(twee.fouten.find("Usage:"), twee.fouten.rfind("Usage:")) << twee.fouten;
    EXPECT_EQ(twee.fouten.find("Release date"), std::string::npos);
}

TEST_F(ProgrammaTest, AFileParameterIsStartedAndTheMemorySwitchWins) {
    const std::string bestand = leegBestand("kluis.dbso");
    ASSERT_TRUE(wachtEnStop(start({bestand}), [&] { return heeftSchema(bestand); }));
    EXPECT_TRUE(heeftSchema(bestand));

    const std::string ander = leegBestand("ander.dbso");
    ASSERT_TRUE(wachtEnStop(start({"-m", ander})));
    EXPECT_EQ(sorvektest::leesHeelBestand(ander), "");  // the file is not touched
}

TEST_F(ProgrammaTest, BadParametersKeepOrDropTheConfiguredDatabase) {
    configuratie("/Operationeel/EersteKeer/TaalGekozen", "1");
    const std::string geconfigureerd = leegBestand("gewoon.dbso");
    configuratie("/Configuratie/Database/DBPad", wxString::FromUTF8(geconfigureerd));

    // A path that names no file: reported, the configured database starts.
    ASSERT_TRUE(wachtEnStop(start({map.file("weg.dbso")}),
                            [&] { return heeftSchema(geconfigureerd); }));
    EXPECT_TRUE(heeftSchema(geconfigureerd));

    // Another extension: refused, and no database is started.
    const std::string tekst = map.file("notities.txt");
    std::ofstream(tekst) << "not a database";
    const std::string tweede = leegBestand("tweede.dbso");
    configuratie("/Configuratie/Database/DBPad", wxString::FromUTF8(tweede));
    ASSERT_TRUE(wachtEnStop(start({tekst})));
    EXPECT_EQ(sorvektest::leesHeelBestand(tekst), "not a database");
    EXPECT_EQ(sorvektest::leesHeelBestand(tweede), "");
}

TEST_F(ProgrammaTest, AFirstStartAsksTheLanguageBeforeTheDatabaseStarts) {
    const std::string geconfigureerd = leegBestand("eerste.dbso");
    configuratie("/Configuratie/Database/DBPad", wxString::FromUTF8(geconfigureerd));
    ASSERT_TRUE(wachtEnStop(start({})));  // waits in the language dialog
    EXPECT_FALSE(heeftSchema(geconfigureerd));

    configuratie("/Operationeel/EersteKeer/TaalGekozen", "1");
    ASSERT_TRUE(wachtEnStop(start({}), [&] { return heeftSchema(geconfigureerd); }));
    EXPECT_TRUE(heeftSchema(geconfigureerd));
}
