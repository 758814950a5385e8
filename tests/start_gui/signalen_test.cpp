// The real program told to end from outside, as a logout, a shutdown,
// `kill` or Ctrl+C in its terminal tells it (SIGTERM, SIGHUP, SIGINT), and
// with its X server killed under it: it closes as Exit does. After each the
// account added without a Commit is in the file, which is whole, the write
// marker is taken back, the settings are written, and the next start asks
// nothing about another copy.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>

#include "kluis_programma.h"
#include "vbs_omgeving.h"

using namespace kluisprogramma;

namespace {

// Ends the program when the test leaves early.
struct Programma {
    pid_t pid;
    ~Programma() {
        if (pid > 0 && ::kill(pid, 0) == 0) eindigt(pid, nullptr, 0);
    }
};

}  // namespace

TEST(Signalen, AnAccountAddedWithoutCommitIsKeptAtEachSignal) {
    const ZonderToetsHerhaling zonderHerhaling;
    for (int signaal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(signaal));
        sorvektest::nieuweConfiguratieMap();
        Kluis kluis("sorvek-signaal");
        Programma programma{kluis.start()};
        const std::string hoofd = hoofdVenster(programma.pid);
        ASSERT_FALSE(hoofd.empty()) << sorvektest::leesHeelBestand(kluis.fouten);
        ASSERT_TRUE(ontgrendel(programma.pid, hoofd));
        ASSERT_TRUE(voegToe(programma.pid, hoofd, kluis, "Bank"));

        ASSERT_EQ(::kill(programma.pid, signaal), 0);
        int status = 0;
        EXPECT_TRUE(eindigt(programma.pid, &status)) << "the program did not end";
        programma.pid = 0;
        EXPECT_TRUE(geslaagd(status, kluis.fouten));
        EXPECT_TRUE(bewaard(kluis, "Bank"));
        EXPECT_TRUE(instellingenBewaard(kluis));
        EXPECT_TRUE(volgendeStartVraagtNiets(kluis));
    }
}

// A signal while a box or dialog is open over the window: the open one ends
// with its Cancel, nothing later is shown, and the close keeps the change.
// The password box (a dialog of the toolkit), a question (GTK's own message
// box) and the file chooser (GTK's own dialog in the toolkit's loop), which
// the backup opens once its question is answered.
TEST(Signalen, WhatIsOpenEndsWithItsKeepingAnswerAndTheChangeIsKept) {
    const ZonderToetsHerhaling zonderHerhaling;
    const char* const backupVraag = "Encrypt the backup file now.";
    const struct {
        const char* naam;
        int signaal;
        const char* toetsen;    // after the account was added
        const char* eersteBox;  // answered with Escape on the way, or none
        const char* titel;      // of what is open at the signal
    } gevallen[] = {
        {"the password box after a lock", SIGHUP, "ctrl+x ctrl+x", nullptr, wachtwoordVraag},
        {"the backup's question", SIGINT, "ctrl+shift+s", nullptr, backupVraag},
        {"the backup's file chooser", SIGTERM, "ctrl+shift+s", backupVraag,
         "Select the path for storing a backup copy of the \"Sorvek\" database."},
    };
    for (const auto& geval : gevallen) {
        SCOPED_TRACE(geval.naam);
        sorvektest::nieuweConfiguratieMap();
        Kluis kluis("sorvek-signaal-open");
        Programma programma{kluis.start()};
        const std::string hoofd = hoofdVenster(programma.pid);
        ASSERT_FALSE(hoofd.empty()) << sorvektest::leesHeelBestand(kluis.fouten);
        ASSERT_TRUE(ontgrendel(programma.pid, hoofd));
        ASSERT_TRUE(voegToe(programma.pid, hoofd, kluis, "Post"));
        ASSERT_TRUE(toets(hoofd, geval.toetsen));
        if (geval.eersteBox) {
            ASSERT_TRUE(beantwoord(venster(programma.pid, geval.eersteBox), "Escape"));
        }
        const std::string open = venster(programma.pid, geval.titel);
        ASSERT_FALSE(open.empty())
            << geval.toetsen << " opened nothing; shown: " << alleTitels(programma.pid);

        ASSERT_EQ(::kill(programma.pid, geval.signaal), 0);
        int status = 0;
        EXPECT_TRUE(eindigt(programma.pid, &status)) << "the program did not end";
        programma.pid = 0;
        EXPECT_TRUE(geslaagd(status, kluis.fouten));
        EXPECT_TRUE(bewaard(kluis, "Post"));
        EXPECT_TRUE(instellingenBewaard(kluis));
        EXPECT_TRUE(volgendeStartVraagtNiets(kluis));
    }
}

// A git commit whose hook damages the file and then holds on, ignoring
// SIGTERM: the signal stops the client as Stop does (its process group
// ended, SIGKILL after the grace), the file is put back whole from the copy
// kept before the client, and the database is closed. A second signal while
// the client is being ended changes nothing of that.
TEST(Signalen, ARunningClientIsStoppedAndItsFileKeptWholeAlsoThroughASecondSignal) {
    const ZonderToetsHerhaling zonderHerhaling;
    sorvektest::nieuweConfiguratieMap();
    sorvektest::TempDir map{"sorvek-signaal-vbs"};
    vbstest::GitRepo repo(map.path());
    // The database in the working copy.
    Kluis kluis("sorvek-signaal-client", repo.wc + "/kluis.dbso");
    sorvektest::schrijfConfiguratie("/Configuratie/VBS/VBSSoort", "2");
    sorvektest::schrijfConfiguratie("/Configuratie/VBS/VBS_GitPad", "/usr/bin/git");
    const std::string haakPid = map.file("haak.pid");
    const std::string term = map.file("term");
    const std::string haak = repo.wc + "/.git/hooks/pre-commit";
    vbstest::schrijf(haak,
                     "#!/bin/sh\n"
                     "echo $$ > " +
                         vbstest::q(haakPid) +
                         "\n"
                         "trap 'touch " +
                         vbstest::q(term) +
                         "' TERM\n"
                         "truncate -s 1024 " +
                         vbstest::q(kluis.db) +
                         "\n"
                         "while :; do sleep 1; done\n");
    ::chmod(haak.c_str(), 0700);

    Programma programma{kluis.start()};
    const std::string hoofd = hoofdVenster(programma.pid);
    ASSERT_FALSE(hoofd.empty()) << sorvektest::leesHeelBestand(kluis.fouten);
    ASSERT_TRUE(ontgrendel(programma.pid, hoofd));
    ASSERT_TRUE(voegToe(programma.pid, hoofd, kluis, "Kluis"));
    // The session's first commit is not asked for.
    ASSERT_TRUE(toets(hoofd, "ctrl+i"));
    ASSERT_TRUE(wachtOp([&] { return leesProces(haakPid) != 0; })) << "the commit's hook never ran";
    const pid_t client = leesProces(haakPid);
    // A client left running (a failed run) goes with the test.
    struct GroepOpruimen {
        pid_t groep;
        ~GroepOpruimen() {
            if (groep > 0 && groep != ::getpgrp()) ::kill(-groep, SIGKILL);
        }
    } opruimen{::getpgid(client)};

    ASSERT_EQ(::kill(programma.pid, SIGTERM), 0);
    // The client's group has the SIGTERM: the program waits out the grace.
    ASSERT_TRUE(wachtOp([&] { return ::access(term.c_str(), F_OK) == 0; }))
        << "the client was never told to end";
    ASSERT_EQ(::kill(programma.pid, SIGINT), 0);
    int status = 0;
    EXPECT_TRUE(eindigt(programma.pid, &status)) << "the program did not end";
    programma.pid = 0;
    EXPECT_TRUE(geslaagd(status, kluis.fouten));
    EXPECT_TRUE(isGeeindigd(client)) << "the client's hook still runs";
    EXPECT_TRUE(bewaard(kluis, "Kluis"));
    EXPECT_TRUE(instellingenBewaard(kluis));
    EXPECT_TRUE(volgendeStartVraagtNiets(kluis));
}

// The X server killed under the program (the end of a session): the
// change is committed and the marker taken back before it ends.
TEST(Beeldscherm, TheXServerKilledUnderTheProgramKeepsTheAddedAccount) {
    sorvektest::nieuweConfiguratieMap();
    Kluis kluis("sorvek-scherm-weg");
    {
        EigenScherm scherm(kluis.map);
        ASSERT_TRUE(scherm.isGereed()) << sorvektest::leesHeelBestand(kluis.map.file("xvfb"));
        Programma programma{kluis.start()};
        const std::string hoofd = hoofdVenster(programma.pid);
        ASSERT_FALSE(hoofd.empty()) << sorvektest::leesHeelBestand(kluis.fouten);
        ASSERT_TRUE(ontgrendel(programma.pid, hoofd));
        ASSERT_TRUE(voegToe(programma.pid, hoofd, kluis, "Werk"));

        scherm.doodServer();
        int status = 0;
        EXPECT_TRUE(eindigt(programma.pid, &status)) << "the program did not end";
        programma.pid = 0;
        EXPECT_TRUE(WIFEXITED(status)) << alsTekst(status);
    }
    EXPECT_TRUE(bewaard(kluis, "Werk")) << sorvektest::leesHeelBestand(kluis.fouten);
    EXPECT_TRUE(instellingenBewaard(kluis));
    const ZonderToetsHerhaling zonderHerhaling;
    EXPECT_TRUE(volgendeStartVraagtNiets(kluis));
}
