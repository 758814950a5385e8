// The real program with an account added and not yet committed, while a
// checkout run in a terminal puts the committed version of its database
// file at the path: the program notices it at its next commit or when its
// window comes to the front, keeps its work in a private file beside the
// database and offers the file now at the path; keys typed one by one as a
// user types them.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "db_omgeving.h"
#include "desktop/h/velmoraWxConfig.h"
#include "desktop/platform/inGebruikSlot.h"
#include "echt_programma.h"
#include "scherm_beeld.h"
#include "test_env.h"
#include "vbs_omgeving.h"

using namespace echtprogramma;
using vbstest::q;
using vbstest::sh;

namespace {

const char* const meester = "Meester-7wachtwoord";
const char* const foutBox = "Sorvek Error";
const char* const vervangenVraag = "The database file was replaced";

// Text typed into the window once it holds the keyboard, letter by letter
// from another process (the test's own words: no quote in them).
::testing::AssertionResult typ(const std::string& venster, const std::string& tekst) {
    if (!neemToetsenbord(venster)) return ::testing::AssertionFailure() << "no keyboard";
    uitvoer("xdotool type --delay 40 '" + tekst + "' 2>/dev/null");
    return ::testing::AssertionSuccess();
}

bool bestaat(const std::string& pad) { return ::access(pad.c_str(), F_OK) == 0; }

// Whether the entry dialog shows its OK enabled: the right one of the two
// buttons centred in its lowest row (Cancel, OK), in the lowest 45 pixels,
// has a label as dark as Cancel's (a disabled label is grey). The dialog enables OK on its idle
// pass after the fields changed, so a Return typed before that is lost.
bool okIngeschakeld(const std::string& dialoog) {
    // The window's own rectangle on the screen, inside the frame.
    const std::string info = uitvoer("xwininfo -id " + dialoog + " 2>/dev/null");
    auto waarde = [&](const std::string& naam) {
        const size_t plaats = info.find(naam);
        return plaats == std::string::npos ? -1 : std::atoi(info.c_str() + plaats + naam.size());
    };
    const int x = waarde("Absolute upper-left X:"), y = waarde("Absolute upper-left Y:"),
              breedte = waarde("Width:"), hoogte = waarde("Height:");
    if (x < 0 || y < 0 || breedte < 300 || hoogte < 100) return false;
    const SchermBeeld rij = schermBeeld(x, y + hoogte - 45, breedte, 45);
    if (rij.leeg()) return false;
    auto donkerste = [&](int van, int tot) {
        int minst = 255 * 3;
        for (int r = 0; r < rij.hoogte; ++r)
            for (int k = std::max(van, 0); k < std::min(tot, rij.breedte); ++k) {
                const std::uint32_t p = rij.punt(k, r);
                minst = std::min(minst,
                                 static_cast<int>((p >> 16 & 0xff) + (p >> 8 & 0xff) + (p & 0xff)));
            }
        return minst;
    };
    const int midden = rij.breedte / 2;
    const int cancel = donkerste(midden - 100, midden);
    return cancel < 300 && donkerste(midden, midden + 100) <= cancel + 60;
}

// The program on the database file db, its standard error in the file fouten.
class Programma {
public:
    Programma(const sorvektest::TempDir& map, const std::string& db) : fouten(map.file("stderr")) {
        {
            VelmoraWxConfig c("Sorvek", "Velmora", wxEmptyString);
            c.Write("/Operationeel/EersteKeer/TaalGekozen", true);
            c.Write("/Operationeel/GebruikSecretStoreAlGevraagd", true);
            c.Write("/Gebruikersinstellingen/GebruikSecretStoreToegangToegestaan", false);
            c.Write("/Configuratie/Database/DBPad", wxString::FromUTF8(db));
            c.Flush();
        }
        const std::string runtime = map.file("run");
        mkdir(runtime.c_str(), 0700);
        pid = startProgramma(runtime, fouten);
        hoofd = hoofdVenster(pid);
    }
    ~Programma() {
        if (pid > 0 && kill(pid, SIGKILL) == 0) waitpid(pid, nullptr, 0);
    }
    // Unlocks with the master password (Ctrl+X); the first time it is set.
    ::testing::AssertionResult ontgrendel(bool eersteKeer) {
        if (!toets(hoofd, "ctrl+x")) return ::testing::AssertionFailure() << "Ctrl+X";
        const std::vector<const char*> vragen =
            eersteKeer ? std::vector<const char*>{"A master password for protecting your database",
                                                  "Input Text"}
                       : std::vector<const char*>{"Enter Password"};
        for (const char* titel : vragen) {
            const std::string box = venster(pid, titel);
            if (box.empty()) return ::testing::AssertionFailure() << "no box " << titel;
            if (!typ(box, meester)) return ::testing::AssertionFailure() << titel;
            if (auto klaar = beantwoord(box, "Return"); !klaar) return klaar << " " << titel;
        }
        return ::testing::AssertionSuccess();
    }
    // Adds an account through Ctrl+N and the entry dialog (label, login).
    ::testing::AssertionResult voegToe(const std::string& label) {
        if (!toets(hoofd, "ctrl+n")) return ::testing::AssertionFailure() << "Ctrl+N";
        const std::string dialoog = venster(pid, "New Login");
        if (dialoog.empty()) return ::testing::AssertionFailure() << "no entry dialog";
        if (!typ(dialoog, label) || !toets(dialoog, "Tab") || !typ(dialoog, "ik"))
            return ::testing::AssertionFailure() << "typing";
        if (!wachtOp([&] { return okIngeschakeld(dialoog); }))
            return ::testing::AssertionFailure() << "OK stayed disabled";
        return beantwoord(dialoog, "Return");
    }
    // Ctrl+Q; whether the program ended with success.
    ::testing::AssertionResult eindig() {
        int status = 0;
        if (!beeindig(pid, hoofd, &status)) return ::testing::AssertionFailure() << "Ctrl+Q";
        pid = -1;
        return geslaagd(status, fouten);
    }

    std::string fouten;
    pid_t pid = -1;
    std::string hoofd;
};

}  // namespace

// Each way in: a commit (Ctrl+S) answered with Yes on the offer of the file
// at the path, and the window brought to the front again answered with
// Escape. The account typed in is in the private copy beside the file
// either way; Yes opens the file at the path (the program holds its in-use
// lock), Escape keeps the old one, and the file at the path keeps what the
// checkout put there. Ctrl+Q ends the program with success.
TEST(Vervangen, ACheckoutInATerminalIsNoticedAndTheAccountKeptBesideTheFile) {
    sorvektest::TempDir map{"sorvek-vervangen"};
    vbstest::zetGitIdentiteit();
    // The database: made by the program (the master password set, one
    // account), as a user had it when it was committed.
    std::string sjabloon;
    {
        const std::string db = map.file("eerste.dbso");
        { std::ofstream maak(db); }
        ::chmod(db.c_str(), 0600);
        Programma eerste(map, db);
        ASSERT_FALSE(eerste.hoofd.empty()) << sorvektest::leesHeelBestand(eerste.fouten);
        ASSERT_TRUE(eerste.ontgrendel(true));
        ASSERT_TRUE(eerste.voegToe("post"));
        ASSERT_TRUE(eerste.eindig());
        sjabloon = sorvektest::leesHeelBestand(db);
    }

    const struct {
        const char* naam;
        const char* aanleiding;  // keys on the main window, or "" to bring it to the front
        const char* antwoord;
        bool geopend;
    } gevallen[] = {
        {"Ctrl+S, then Yes", "ctrl+s", "Return", true},
        {"to the front, then Escape", "", "Escape", false},
    };
    int nummer = 0;
    for (const auto& geval : gevallen) {
        SCOPED_TRACE(geval.naam);
        const std::string wc = map.file("wc" + std::to_string(++nummer));
        sh("git init -q " + q(wc));
        const std::string db = wc + "/kluis.dbso";
        vbstest::schrijf(db, sjabloon);
        ::chmod(db.c_str(), 0600);
        sh("git -C " + q(wc) + " add kluis.dbso");
        sh("git -C " + q(wc) + " commit -q -m vast");

        Programma a(map, db);
        ASSERT_FALSE(a.hoofd.empty()) << sorvektest::leesHeelBestand(a.fouten);
        ASSERT_TRUE(a.ontgrendel(false));
        ASSERT_TRUE(a.voegToe("bank"));
        ASSERT_TRUE(wachtOp([&] { return bestaat(db + "-journal"); })) << "the pending change";

        // In a terminal: the file back to its committed version.
        sh("git -C " + q(wc) + " checkout -- kluis.dbso");
        if (*geval.aanleiding != '\0') {
            ASSERT_TRUE(toets(a.hoofd, geval.aanleiding));
        } else {
            // Away and back, as a click on its task bar button brings it: the
            // window comes to the front (its box takes the keyboard then).
            uitvoer("xdotool windowminimize " + a.hoofd + " 2>/dev/null");
            ASSERT_TRUE(wachtOp([&] { return !zichtbaar(a.hoofd); }));
            ASSERT_TRUE(wachtOp([&] {
                if (zichtbaar(a.hoofd)) return true;
                uitvoer("xdotool windowactivate " + a.hoofd + " 2>/dev/null");
                return false;
            }));
        }
        ASSERT_TRUE(beantwoord(venster(a.pid, foutBox), "Return")) << "what became of the work";
        ASSERT_TRUE(beantwoord(venster(a.pid, vervangenVraag), geval.antwoord));

        // The work, pending account included, beside the file.
        std::vector<std::string> bewaard;
        for (const auto& ingang : std::filesystem::directory_iterator(wc))
            if (ingang.path().filename().string().rfind("kluis.kept-when-replaced-", 0) == 0)
                bewaard.push_back(ingang.path().string());
        ASSERT_EQ(bewaard.size(), 1u);
        struct stat info {};
        ASSERT_EQ(::stat(bewaard.front().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777u, 0600u);
        {
            dbtest::RuweVerbinding kopie(bewaard.front());
            EXPECT_EQ(kopie.teksten("select label from Accounts order by label"),
                      (std::vector<std::string>{"bank", "post"}));
            EXPECT_EQ(kopie.getal("pragma user_version"), 0);
        }
        if (geval.geopend) {
            EXPECT_TRUE(wachtOp([&] {
                return InGebruikSlot::geefStand(db) == InGebruikSlot::Stand::gehouden;
            })) << "the program has the file at the path open";
        } else {
            EXPECT_EQ(InGebruikSlot::geefStand(db), InGebruikSlot::Stand::vrij);
        }

        ASSERT_TRUE(a.eindig());
        // Opened, the file took the write marker, cleared at the close; kept
        // away from, it is the committed version byte for byte.
        if (!geval.geopend) {
            EXPECT_EQ(sh("git -C " + q(wc) + " status --porcelain --untracked-files=no"), "")
                << "nothing was written into the file at the path";
        }
        dbtest::RuweVerbinding nu(db);
        EXPECT_EQ(nu.teksten("select label from Accounts"), (std::vector<std::string>{"post"}));
        EXPECT_EQ(nu.getal("pragma user_version"), 0);
    }
}
