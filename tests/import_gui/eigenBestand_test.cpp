// The open database chosen as the file of another command (an import, an
// export, file protection, a backup): by its path, a hard link, a symlink or
// its journal. A command that read the file would read it without the
// change safe mode holds for it, one that wrote it would replace the
// database under its connection. Every command refuses such a file with one
// message, and another process still cannot write while the pending change
// commits. No output is written over a database that another copy of the
// program has open, nor over the command's own input.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include <wx/choice.h>
#include <wx/filepicker.h>
#include <wx/menu.h>
#include <wx/tglbtn.h>

#include "db_omgeving.h"
#include "desktop/h/desktopVersnipperaar.h"
#include "dialoog_hulp.h"
#include "geschreven_dialogen.h"
#include "toepassing/vensters/importeerCSVBestand.h"
#include "toepassing/vensters/sorvekVensterIds.h"
#include "tweede_kopie.h"
#include "venster_omgeving.h"

using namespace venstertest;
using namespace sorvekvenster;

namespace {

// How the open database is named to the command.
enum class Naam { pad, hardeLink, symlink, journaal };

const char* naamVan(Naam naam) {
    switch (naam) {
        case Naam::pad:
            return "its path";
        case Naam::hardeLink:
            return "a hard link";
        case Naam::symlink:
            return "a symlink";
        case Naam::journaal:
            return "its journal";
    }
    return "";
}

// What a separate process gets when it writes into the file at once (no
// waiting): 0 written, 3 locked, else an error of its own.
int schrijfInAnderProces(const std::string& bestand) {
    static const char* const script =
        "import sqlite3, sys\n"
        "try:\n"
        "    c = sqlite3.connect(sys.argv[1], timeout=0, isolation_level=None)\n"
        "    c.execute('create table vreemd(x)')\n"
        "    c.close()\n"
        "except sqlite3.OperationalError as fout:\n"
        "    sys.exit(3 if 'locked' in str(fout) else 4)\n"
        "except Exception:\n"
        "    sys.exit(5)\n";
    std::string programma = "python3", optie = "-c", tekst = script, pad = bestand;
    char* argv[] = {programma.data(), optie.data(), tekst.data(), pad.data(), nullptr};
    pid_t kind = -1;
    if (posix_spawnp(&kind, "python3", nullptr, nullptr, argv, environ) != 0) return -1;
    int stand = 0;
    if (waitpid(kind, &stand, 0) != kind || !WIFEXITED(stand)) return -1;
    return WEXITSTATUS(stand);
}

class EigenBestand : public VensterTest {
protected:
    // A file database with the window on it, unlocked, one account
    // committed.
    void bouwOpBestand(const std::string& naam) {
        bouwApp();
        openBestand(naam);
        bouwVenster();
        ontgrendel();
        voegAccountToe("oud", "ik", "geheim-1");
        ASSERT_EQ(app->commitTransaktie(), 0) << log.alles();
    }
    void klikVeiligeMode() {
        venster->veiligeModeKnop->SetValue(!venster->veiligeModeKnop->GetValue());
        wxCommandEvent klik(wxEVT_TOGGLEBUTTON, ID_VEILIGMODE);
        klik.SetEventObject(venster->veiligeModeKnop);
        venster->veiligeModeKnop->GetEventHandler()->ProcessEvent(klik);
    }
    void opdracht(int id) {
        wxCommandEvent klik(wxEVT_MENU, id);
        venster->ProcessWindowEvent(klik);
    }
    // The name under which the command gets the open database.
    std::string noem(const std::string& database, Naam naam, const std::string& extensie,
                     int geval) {
        switch (naam) {
            case Naam::pad:
                return database;
            case Naam::hardeLink: {
                const std::string link = pad("link" + std::to_string(geval) + extensie);
                EXPECT_EQ(::link(database.c_str(), link.c_str()), 0);
                return link;
            }
            case Naam::symlink: {
                const std::string link = pad("symlink" + std::to_string(geval) + extensie);
                EXPECT_EQ(::symlink(database.c_str(), link.c_str()), 0);
                return link;
            }
            case Naam::journaal: {
                const std::string journaal = database + "-journal";
                struct stat info;
                EXPECT_EQ(::stat(journaal.c_str(), &info), 0) << "safe mode keeps a journal";
                return journaal;
            }
        }
        return database;
    }
    void schrijf(const std::string& naam, const std::string& inhoud) {
        std::ofstream(pad(naam), std::ios::binary) << inhoud;
    }
};

// One command run on the chosen file, with the answers to every question
// it would ask if it used the file.
struct Opdracht {
    const char* naam;
    // The extension of the link's name (as a user would name it).
    const char* extensie;
    std::function<void(sorvektest::GeschrevenVragen&, const std::string& gekozen)> voerUit;
};

}  // namespace

TEST_F(EigenBestand, EveryCommandRefusesTheOpenDatabaseAndKeepsItsLocks) {
    using sorvektest::GeschrevenDialogen;
    using sorvektest::GeschrevenVragen;
    const Opdracht opdrachten[] = {
        {"dump import", ".dbsod",
         [this](GeschrevenVragen& v, const std::string& gekozen) {
             v.kiesBestand(gekozen);
             opdracht(ID_IMPORTDUMPBESTAND);
         }},
        {"CSV read", ".csv",
         [this](GeschrevenVragen& v, const std::string& gekozen) {
             venster->importDialoogVervanger = [&](ImporteerCSVBestand& d) {
                 return dialoogtest::toonModaal(d, [&] {
                     d.geefBestandKiezer()->SetPath(wxString::FromUTF8(gekozen));
                     wxCommandEvent lees(wxEVT_BUTTON, wxID_OPEN);
                     d.OnParseClick(lees);
                     wxCommandEvent annuleer(wxEVT_BUTTON, wxID_CANCEL);
                     d.OnCancelClick(annuleer);
                 });
             };
             opdracht(ID_IMPORTEERCSVBESTAND);
             venster->importDialoogVervanger = nullptr;
         }},
        {"dump export", ".dbsod",
         [this](GeschrevenVragen& v, const std::string& gekozen) {
             GeschrevenDialogen dialogen;
             dialogen.wachtwoord(meesterWachtwoord).kies({0});
             v.kiesBestand(gekozen);
             opdracht(ID_EXPORTDUMPBESTAND);
         }},
        {"CSV export", ".csv",
         [this](GeschrevenVragen& v, const std::string& gekozen) {
             GeschrevenDialogen dialogen;
             dialogen.wachtwoord(meesterWachtwoord).kies({0});
             v.kiesBestand(gekozen);
             opdracht(ID_EXPORTEERCSVBESTAND);
         }},
        {"encryption of the file", ".dbso",
         [this](GeschrevenVragen& v, const std::string& gekozen) {
             v.kiesBestand(gekozen).kiesBestand(pad("versleuteld.dbso"));
             opdracht(ID_VERSLEUTELBESTAND);
         }},
        {"encryption into the file", ".dbso",
         [this](GeschrevenVragen& v, const std::string& gekozen) {
             // The output takes the input's extension (without compression).
             venster->menuBalk->Check(ID_GEBRUIKKOMPRESSIE, false);
             schrijf("plat.dbso", "gewone tekst\n");
             v.kiesBestand(pad("plat.dbso")).kiesBestand(gekozen);
             opdracht(ID_VERSLEUTELBESTAND);
         }},
        {"decryption of the file", ".dbso",
         [this](GeschrevenVragen& v, const std::string& gekozen) {
             v.kiesBestand(gekozen).kiesBestand(pad("terug.txt"));
             opdracht(ID_ONTSLEUTELBESTAND);
         }},
        {"decryption into the file", ".dbso",
         [this](GeschrevenVragen& v, const std::string& gekozen) {
             schrijf("plat.txt", "gewone tekst\n");
             const bool zlib = venster->menuBalk->IsChecked(ID_GEBRUIKKOMPRESSIE);
             ASSERT_EQ(
                 venster->versnipperaar->versnipper(
                     wxFileName(wxString::FromUTF8(pad("plat.txt"))),
                     wxFileName(wxString::FromUTF8(pad("beschermd.bin"))), wxFileName(),
                     zlib ? DesktopVersnipperaar::modusZlib : DesktopVersnipperaar::modusPlat),
                 0);
             v.kiesBestand(pad("beschermd.bin")).kiesBestand(gekozen);
             opdracht(ID_ONTSLEUTELBESTAND);
         }},
        {"backup copy", ".dbso",
         [this](GeschrevenVragen& v, const std::string& gekozen) {
             // No protected copy; then the file; the refusal's box.
             v.antwoord(wxID_NO).kiesBestand(gekozen).antwoord(wxID_OK);
             opdracht(wxID_SAVEAS);
         }},
        {"protected backup copy", ".zip",
         [this](GeschrevenVragen& v, const std::string& gekozen) {
             v.antwoord(wxID_YES).kiesBestand(gekozen);
             opdracht(wxID_SAVEAS);
         }},
    };
    const Naam namen[] = {Naam::pad, Naam::hardeLink, Naam::symlink, Naam::journaal};
    int n = 0;
    for (const Opdracht& opdracht : opdrachten) {
        // Every command on a database of its own.
        const std::string database = pad("kluis" + std::to_string(n) + ".dbso");
        ASSERT_NO_FATAL_FAILURE(bouwOpBestand("kluis" + std::to_string(n) + ".dbso"));
        for (const Naam naam : namen) {
            SCOPED_TRACE(std::string(opdracht.naam) + ", by " + naamVan(naam));
            const int geval = n++;
            // Safe mode holds a change.
            klikVeiligeMode();
            ASSERT_TRUE(venster->veiligeModeVlag.isAan()) << log.alles();
            const std::string label = "nieuw" + std::to_string(geval);
            voegAccountToe(wxString::FromUTF8(label), "ik", "geheim-2");
            const std::string gekozen = noem(database, naam, opdracht.extensie, geval);
            log.wis();
            {
                GeschrevenVragen eigenVragen;  // answers left unasked by a refusal go with it
                opdracht.voerUit(eigenVragen, gekozen);
                // The one message (the encryption names the file it would write).
                const std::string melding = "is the database that is open in this program";
                bool gezegd = log.bevat(melding);
                for (const auto& vraag : eigenVragen.gesteld())
                    gezegd = gezegd || vraag.tekst.find(melding) != std::string::npos;
                EXPECT_TRUE(gezegd) << log.alles();
            }
            EXPECT_EQ(schrijfInAnderProces(database), 3)
                << "another process could write into the database";

            // The change safe mode holds is stored, in the file of that name.
            vragen.antwoord(wxID_YES);
            log.wis();
            klikVeiligeMode();
            EXPECT_TRUE(venster->veiligeModeVlag.isStand(0)) << log.alles();
            EXPECT_TRUE(log.fouten().empty()) << log.alles();
            dbtest::RuweVerbinding schijf(database, true);
            EXPECT_EQ(schijf.getal("select count(*) from Accounts where label in ('oud', '" +
                                   label + "')"),
                      2);
            EXPECT_EQ(schijf.getal("select count(*) from sqlite_master where name = 'vreemd'"), 0);
        }
        EXPECT_TRUE(venster->Close());
        sluitVenster();
    }
}

// Runs only in the copy of this program that the next test starts: has the
// database SORVEK_KIND_DB open for writing as the program does; once the
// file SORVEK_KIND_SCHRIJF exists it adds a row and writes the result into
// that name + ".gedaan"; then it waits to be killed.
TEST(EigenBestandKopie, DISABLED_Schrijft) {
    const char* database = std::getenv("SORVEK_KIND_DB");
    const char* verzoek = std::getenv("SORVEK_KIND_SCHRIJF");
    if (!TweedeKopie::isGestart() || database == nullptr || verzoek == nullptr)
        GTEST_SKIP() << "only runs as a started copy";
    SQLite3DB db(wxFileName(wxString::FromUTF8(database)), false, wxString());
    db.zetUserVersion(static_cast<int32_t>(SQLite3Basis::geefEigenSchrijfMarkering()));
    TweedeKopie::meldKlaar();
    while (::access(verzoek, F_OK) != 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const int uitkomst = db.executeUpdate("insert into t values(9)");
    const std::string gedaan = std::string(verzoek) + ".gedaan";
    std::ofstream(gedaan + ".deel") << uitkomst;
    std::rename((gedaan + ".deel").c_str(), gedaan.c_str());
    pause();
}

// Every output refuses a database that another copy of the program has open
// (it holds the in-use lock; replacing the file would leave that copy
// writing into a deleted file) and the command's own input, by its path, a
// hard link or a symlink; the file stays as it was, and the other copy can
// still write into it. The restore of a protected backup whose name holds
// no "encrypted" part never proposes the backup's own name.
TEST_F(EigenBestand, NoOutputReplacesAnotherCopysDatabaseOrItsOwnInput) {
    using sorvektest::GeschrevenDialogen;
    using sorvektest::GeschrevenVragen;
    ASSERT_NO_FATAL_FAILURE(bouwOpBestand("kluis.dbso"));

    const std::string ander = pad("ander.dbso");
    {
        dbtest::RuweVerbinding maak(ander);
        ASSERT_EQ(maak.voerUit("create table t(x); insert into t values(7)"), SQLITE_OK);
    }
    ASSERT_EQ(::chmod(ander.c_str(), 0640), 0);
    const std::string verzoek = pad("schrijf-nu");
    setenv("SORVEK_KIND_DB", ander.c_str(), 1);
    setenv("SORVEK_KIND_SCHRIJF", verzoek.c_str(), 1);
    TweedeKopie kopie("EigenBestandKopie.DISABLED_Schrijft");
    unsetenv("SORVEK_KIND_DB");
    unsetenv("SORVEK_KIND_SCHRIJF");
    ASSERT_TRUE(kopie.bezig);

    // The inputs: a plain file, its protected form, and a protected backup
    // named without the "encrypted" part.
    schrijf("plat.dbso", "gewone tekst\n");
    ASSERT_EQ(
        venster->versnipperaar->versnipper(wxFileName(wxString::FromUTF8(pad("plat.dbso"))),
                                           wxFileName(wxString::FromUTF8(pad("beschermd.dbso"))),
                                           wxFileName(), DesktopVersnipperaar::modusPlat),
        0);
    vragen.antwoord(wxID_YES).kiesBestand(pad("kluisbackup.zip"));
    opdracht(wxID_SAVEAS);
    ASSERT_TRUE(wxFileName::FileExists(pad("kluisbackup.zip"))) << log.alles();

    struct Uitvoer {
        const char* naam;
        const char* invoer;  // null: the command reads the open database
        bool comprimeren;
        std::function<void(GeschrevenVragen&, const std::string& invoer,
                           const std::string& uitvoer)>
            voerUit;
    };
    auto splitter = [this](int id) {
        return
            [this, id](GeschrevenVragen& v, const std::string& invoer, const std::string& uitvoer) {
                v.kiesBestand(invoer).kiesBestand(uitvoer);
                opdracht(id);
            };
    };
    auto exporteer = [this](int id) {
        return [this, id](GeschrevenVragen& v, const std::string&, const std::string& uitvoer) {
            GeschrevenDialogen dialogen;
            dialogen.wachtwoord(meesterWachtwoord).kies({0});
            v.kiesBestand(uitvoer);
            opdracht(id);
        };
    };
    auto backup = [this](int beschermd) {
        return
            [this, beschermd](GeschrevenVragen& v, const std::string&, const std::string& uitvoer) {
                v.antwoord(beschermd).kiesBestand(uitvoer);
                opdracht(wxID_SAVEAS);
            };
    };
    const Uitvoer opdrachten[] = {
        // The output takes the input's extension (without compression).
        {"encryption", "plat.dbso", false, splitter(ID_VERSLEUTELBESTAND)},
        {"decryption", "beschermd.dbso", false, splitter(ID_ONTSLEUTELBESTAND)},
        {"restore of a protected backup", "kluisbackup.zip", true, splitter(ID_ONTSLEUTELBESTAND)},
        {"CSV export", nullptr, false, exporteer(ID_EXPORTEERCSVBESTAND)},
        {"dump export", nullptr, false, exporteer(ID_EXPORTDUMPBESTAND)},
        {"protected backup", nullptr, false, backup(wxID_YES)},
        {"backup copy", nullptr, false, backup(wxID_NO)},
    };
    const Naam namen[] = {Naam::pad, Naam::hardeLink, Naam::symlink};
    struct Bestand {
        std::string inhoud;
        struct stat info;
    };
    auto bekijk = [](const std::string& naam) {
        Bestand b{sorvektest::leesHeelBestand(naam), {}};
        EXPECT_EQ(::stat(naam.c_str(), &b.info), 0) << naam;
        return b;
    };
    int geval = 0;
    for (const Uitvoer& uitvoer : opdrachten) {
        venster->menuBalk->Check(ID_GEBRUIKKOMPRESSIE, uitvoer.comprimeren);
        // The other copy's database, and the command's own input.
        for (const bool eigenInvoer : {false, true}) {
            if (eigenInvoer && uitvoer.invoer == nullptr) continue;
            const std::string invoer = uitvoer.invoer ? pad(uitvoer.invoer) : std::string();
            const std::string doel = eigenInvoer ? invoer : ander;
            const std::string melding =
                eigenInvoer ? "is the file this command reads"
                            : "is open in another program (or another copy of this one)";
            for (const Naam naam : namen) {
                SCOPED_TRACE(std::string(uitvoer.naam) +
                             (eigenInvoer ? " onto its input" : " onto the other copy's database") +
                             ", by " + naamVan(naam));
                const Bestand voor = bekijk(doel);
                const std::string gekozen = noem(doel, naam, ".dbso", geval++);
                log.wis();
                GeschrevenVragen eigenVragen;
                uitvoer.voerUit(eigenVragen, invoer, gekozen);
                EXPECT_TRUE(log.bevat(melding)) << log.alles();
                EXPECT_FALSE(log.bevat("succes")) << log.alles();
                const Bestand na = bekijk(doel);
                EXPECT_TRUE(na.inhoud == voor.inhoud) << "the file was replaced";
                EXPECT_EQ(na.info.st_ino, voor.info.st_ino);
                EXPECT_EQ(na.info.st_mode, voor.info.st_mode);
                if (uitvoer.invoer == nullptr) continue;
                // The output's proposed name is never the input's.
                std::string voorstel;
                for (const auto& vraag : eigenVragen.gesteld())
                    if (vraag.soort == sorvektest::GesteldeVraag::Bestand) voorstel = vraag.tekst;
                EXPECT_NE(voorstel.substr(voorstel.find('|') + 1), std::string(uitvoer.invoer))
                    << voorstel;
            }
        }
    }

    // Names with nothing to replace: the proposal is never the input's own
    // name (a name without an extension, encrypted without compression,
    // keeps having none).
    struct Namen : SorvekVenster {
        using SorvekVenster::stelOntsleuteldeNaamVoor;
        using SorvekVenster::stelVersleuteldeNaamVoor;
    };
    EXPECT_EQ(Namen::stelVersleuteldeNaamVoor("notities", "", false), "notities_encrypted");
    for (const bool comprimeren : {true, false}) {
        wxString extensie;
        EXPECT_EQ(Namen::stelOntsleuteldeNaamVoor("notities.txt", "txt", comprimeren, extensie),
                  "notities_decrypted.txt");
    }

    // The other copy still writes into its file.
    std::ofstream(verzoek) << "";
    const std::string gedaan = verzoek + ".gedaan";
    for (int i = 0; i < 6000 && ::access(gedaan.c_str(), F_OK) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(sorvektest::leesHeelBestand(gedaan), "0");
    EXPECT_EQ(dbtest::RuweVerbinding(ander).getal("select count(*) from t"), 2);
}
