// The real program on a damaged configuration file: the report on the file
// comes in the program's window with the start's other messages (not only
// on standard error), naming the file, the lines really ignored and where
// the old bytes are kept; they are kept there before the file is saved
// over.
#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <fstream>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "desktop/h/velmoraWxConfig.h"
#include "echt_programma.h"
#include "test_env.h"

using namespace echtprogramma;

namespace {

// The text of a message box as a user copies it: the keyboard focus to its
// text (which can be selected), all of it selected and copied, once the box
// holds the keyboard; then the copy is waited for.
std::string tekstVanBox(const std::string& box) {
    if (!toets(box, "Tab ctrl+a ctrl+c")) return {};
    std::string tekst;
    wachtOp([&] {
        wxTextDataObject data;
        if (wxTheClipboard->Open()) {
            if (wxTheClipboard->GetData(data)) tekst = data.GetText().utf8_string();
            wxTheClipboard->Close();
        }
        return !tekst.empty();
    });
    return tekst;
}

int modus(const std::string& pad) {
    struct stat info;
    return ::stat(pad.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
}

}  // namespace

TEST(ProgrammaConfiguratie, ADamagedFileIsReportedInTheWindowAndItsOldBytesAreKept) {
    sorvektest::TempDir map{"sorvek-schade"};
    const std::string db = map.file("kluis.dbso");
    std::ofstream(db).close();
    const std::string bestand = sorvektest::configuratieMap() + "/Velmora/Sorvek.conf";
    ::mkdir((sorvektest::configuratieMap() + "/Velmora").c_str(), 0700);
    // Line 5 has no "=", line 7 a NUL byte; the group repeated in lines 8
    // and 9 is read (its value is the same) and is no damage.
    const std::string inhoud =
        "[Operationeel/EersteKeer]\nTaalGekozen=1\n[Configuratie/Database]\n"
        "DBPad=" +
        db + "\nzonder is\n[Configuratie/Botan]\n" + std::string("HashedPWD=$2a$12$abc\0\n", 22) +
        "[Operationeel/EersteKeer]\nTaalGekozen=1\n";
    std::ofstream(bestand, std::ios::binary) << inhoud;
    ::chmod(bestand.c_str(), 0600);

    const std::string runtime = map.file("run");
    ::mkdir(runtime.c_str(), 0700);
    const std::string fouten = map.file("stderr");
    const pid_t pid = startProgramma(runtime, fouten);
    const std::string box = venster(pid, "Sorvek Warning");
    ASSERT_FALSE(box.empty()) << "no warning in the window\n"
                              << sorvektest::leesHeelBestand(fouten);
    const std::string tekst = tekstVanBox(box);
    EXPECT_NE(tekst.find("\"" + bestand + "\" is damaged"), std::string::npos) << tekst;
    EXPECT_NE(tekst.find("Line(s) 5, 7 could not be read and were ignored."), std::string::npos)
        << tekst;
    EXPECT_NE(tekst.find("kept in \"" + bestand + ".damaged\""), std::string::npos) << tekst;
    ASSERT_TRUE(beantwoord(box, "Escape")) << "the warning";

    const std::string hoofd = hoofdVenster(pid);
    ASSERT_FALSE(hoofd.empty()) << sorvektest::leesHeelBestand(fouten);
    int status = 0;
    EXPECT_TRUE(beeindig(pid, hoofd, &status)) << "the program did not end on Ctrl+Q";
    EXPECT_TRUE(geslaagd(status, fouten));
    // Saved over at the end, after its old bytes were kept beside it.
    EXPECT_EQ(sorvektest::leesHeelBestand(bestand + ".damaged"), inhoud);
    EXPECT_EQ(modus(bestand + ".damaged"), 0600);
    VelmoraWxConfig config("Sorvek", "Velmora", wxEmptyString);
    EXPECT_EQ(config.Read("/Configuratie/Database/DBPad", "").utf8_string(), db);
    EXPECT_NE(config.Read("/Statistiek/StopDatum", ""), "");
}
