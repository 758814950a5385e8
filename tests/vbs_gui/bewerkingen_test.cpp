// Status, commit, update, revert, the custom subcommand and the repository
// checks of DesktopVBS on real git and svn repositories.
#include <sys/stat.h>

#include <wx/defs.h>

#include <functional>

#include "vbs_omgeving_test.h"

using vbstest::bestandenIn;
using vbstest::modusVan;
using vbstest::q;
using vbstest::schrijf;
using vbstest::sh;

namespace {

class GitTest : public VBSTest {
protected:
    void SetUp() override {
        VBSTest::SetUp();
        repo = std::make_unique<vbstest::GitRepo>(map.path());
        repo->commitEnPush("kluis.dbso", "versie 1\n");
        db = repo->wc + "/kluis.dbso";
        maak(DesktopVBS::git, "/usr/bin/git");
    }
    std::unique_ptr<vbstest::GitRepo> repo;
    std::string db;
};

class SvnTest : public VBSTest {
protected:
    void SetUp() override {
        VBSTest::SetUp();
        repo = std::make_unique<vbstest::SvnRepo>(map.path());
        repo->voegToeEnCommit("kluis.dbso", "versie 1\n");
        db = repo->wc + "/kluis.dbso";
        maak(DesktopVBS::svn, "/usr/bin/svn");
    }
    std::unique_ptr<vbstest::SvnRepo> repo;
    std::string db;
};

// A database-like file of 4096 bytes (NULs and all) for the comparison
// with its committed version; committed, as the program commits it, with
// the write marker (user_version, bytes 60-63) 0, unless one is given.
std::string databaseBytes(char markering = '\0') {
    std::string bytes = std::string("SQLite format 3") + '\0';
    for (unsigned i = 0; bytes.size() < 4096; ++i)
        bytes += static_cast<char>((i * 131u + 7u) % 256u);
    bytes.replace(60, 4, std::string(3, '\0') + markering);
    return bytes;
}

// The committed file at `pad` changed in one byte at a time: only the
// header bytes that a write of the user_version changes (change counter,
// user_version, version-valid-for, library number) count as the marker.
void controleerMarkeringBytes(DesktopVBS& vbs, const std::string& pad) {
    const wxFileName bestand(wxString::FromUTF8(pad));
    const std::string vast = sorvektest::leesHeelBestand(pad);
    const struct {
        size_t plaats;
        int verwacht;
    } gevallen[] = {{24, 0}, {27, 0}, {60, 0}, {63, 0}, {92, 0},  {99, 0},   {0, 1},   {23, 1},
                    {28, 1}, {59, 1}, {64, 1}, {91, 1}, {100, 1}, {4000, 1}, {4095, 1}};
    for (const auto& geval : gevallen) {
        std::string ander = vast;
        ander[geval.plaats] = static_cast<char>(ander[geval.plaats] ^ 0x5a);
        schrijf(pad, ander);
        EXPECT_EQ(vbs.heeftAlleenMarkeringGewijzigd(bestand), geval.verwacht)
            << "byte " << geval.plaats;
    }
    std::string alle = vast;
    for (const size_t plaats : {25, 61, 62, 93, 97}) alle[plaats] = 'x';
    schrijf(pad, alle);
    EXPECT_EQ(vbs.heeftAlleenMarkeringGewijzigd(bestand), 0) << "every marker byte";
    schrijf(pad, alle + "x");
    EXPECT_EQ(vbs.heeftAlleenMarkeringGewijzigd(bestand), 1) << "longer";
    schrijf(pad, vast);
    EXPECT_EQ(vbs.heeftAlleenMarkeringGewijzigd(bestand), 1) << "unchanged";
}

// A committed version that carries a write marker (committed while a copy
// had the file open) is never the revert's goal: the revert would bring the
// marker back, and every later start would take the file for one in use.
void controleerVastgelegdeMarkering(DesktopVBS& vbs, const std::string& pad) {
    const wxFileName bestand(wxString::FromUTF8(pad));
    std::string zonder = sorvektest::leesHeelBestand(pad);
    zonder.replace(60, 4, std::string(4, '\0'));
    schrijf(pad, zonder);
    EXPECT_EQ(vbs.heeftAlleenMarkeringGewijzigd(bestand), 4) << "the marker cleared by a close";
}

// An update of `db` (committed as `vast`) while the repository holds a newer
// version and the file a change of its own: the session's first update
// (quiet) and a confirmed one both leave the file as it is, say why and
// give 2; no conflict and no copy of the file stay behind.
void controleerUpdateOverEigenWijziging(DesktopVBS& vbs, sorvektest::GeschrevenVragen& vragen,
                                        sorvektest::LogCapture& log, const std::string& db,
                                        const std::string& eigen) {
    const std::string map = db.substr(0, db.rfind('/'));
    const std::vector<std::string> naast = bestandenIn(map);
    for (const bool bevestigd : {false, true}) {
        SCOPED_TRACE(bevestigd ? "confirmed" : "the session's first, quiet");
        if (bevestigd) vragen.antwoord(wxID_YES);
        log.wis();
        EXPECT_EQ(vbs.update(wxFileName(wxString::FromUTF8(db)), 0), 2) << log.alles();
        EXPECT_EQ(sorvektest::leesHeelBestand(db), eigen);
        EXPECT_TRUE(log.bevat(
            "has changes of its own that are not in the repository, so it was not updated: "
            "commit or revert it first."))
            << log.alles();
        EXPECT_EQ(bestandenIn(map), naast);
        EXPECT_EQ(vbs.heeftWijzigingen(wxFileName(wxString::FromUTF8(db))), 0)
            << "modified, no conflict";
        EXPECT_EQ(vragen.overgebleven(), 0u);
    }
}

// The committed bytes with a change of the file's own: a byte outside the
// header.
std::string eigenWijziging(std::string bytes) {
    bytes[4000] = static_cast<char>(bytes[4000] ^ 0x5a);
    return bytes;
}

std::string zonderMarkering(std::string bytes) {
    bytes.replace(60, 4, std::string(4, '\0'));
    return bytes;
}

// An update of `db`, committed with a marker of its own (`vast`), whose
// file differs from that only in the marker the close cleared: it has no
// change of its own. The session's first (quiet) update with nothing newer
// leaves the file as it was; a confirmed one brings the newer version that
// `nieuwer` commits elsewhere; an update that fails (`breek`) after the
// file went back to the committed bytes leaves it as it was as well.
void controleerUpdateOverMarkering(DesktopVBS& vbs, sorvektest::GeschrevenVragen& vragen,
                                   sorvektest::LogCapture& log, const std::string& db,
                                   const std::string& vast,
                                   const std::function<void(const std::string&)>& nieuwer,
                                   const std::function<void()>& breek) {
    const wxFileName bestand(wxString::FromUTF8(db));
    const std::string map = db.substr(0, db.rfind('/'));
    const std::vector<std::string> naast = bestandenIn(map);
    schrijf(db, zonderMarkering(vast));
    EXPECT_EQ(vbs.update(bestand, 0), 0) << "the session's first, nothing newer\n" << log.alles();
    EXPECT_TRUE(sorvektest::leesHeelBestand(db) == zonderMarkering(vast)) << "its own header back";
    EXPECT_TRUE(vragen.gesteld().empty());

    const std::string boven = eigenWijziging(vast);
    nieuwer(boven);
    vragen.antwoord(wxID_YES);
    log.wis();
    EXPECT_EQ(vbs.update(bestand, 0), 0) << "confirmed, a newer version\n" << log.alles();
    EXPECT_TRUE(sorvektest::leesHeelBestand(db) == boven) << "the newer version";
    EXPECT_EQ(vbs.heeftWijzigingen(bestand), 1);

    schrijf(db, zonderMarkering(boven));
    breek();
    vragen.antwoord(wxID_YES);
    log.wis();
    EXPECT_EQ(vbs.update(bestand, 0), 2) << "failed";
    EXPECT_TRUE(sorvektest::leesHeelBestand(db) == zonderMarkering(boven)) << log.alles();
    EXPECT_FALSE(log.bevat("has changes of its own")) << log.alles();
    EXPECT_EQ(bestandenIn(map), naast);
    EXPECT_EQ(vragen.overgebleven(), 0u);
}

// Every operation that lets the client write the file (revert, update, a
// custom checkout) leaves it with the permissions it had, whatever the
// client's umask makes of a new file.
void controleerModusNaBewerkingen(DesktopVBS& vbs, sorvektest::GeschrevenVragen& vragen,
                                  sorvektest::LogCapture& log, const std::string& db,
                                  const std::function<void()>& nieuwer,
                                  const wxString& customHerstel) {
    const wxFileName bestand(wxString::FromUTF8(db));
    const mode_t oud = ::umask(022);
    vbs.zetTekstVraag([&](wxWindow*, const wxString&, const wxString&, wxString& waarde) {
        waarde = customHerstel;
        return true;
    });
    for (const unsigned modus : {0600u, 0640u}) {
        SCOPED_TRACE(modus);
        ASSERT_EQ(::chmod(db.c_str(), modus), 0);
        schrijf(db, "eigen\n");
        vragen.antwoord(wxID_YES);
        EXPECT_EQ(vbs.revert(bestand, 0), 0) << log.alles();
        EXPECT_EQ(modusVan(db), modus) << "revert";
        nieuwer();
        EXPECT_EQ(vbs.update(bestand, 1), 0) << log.alles();
        EXPECT_EQ(modusVan(db), modus) << "update";
        schrijf(db, "eigen\n");
        EXPECT_EQ(vbs.custom(bestand), 0) << log.alles();
        EXPECT_NE(sorvektest::leesHeelBestand(db), "eigen\n");
        EXPECT_EQ(modusVan(db), modus) << "custom";
    }
    ::umask(oud);
    EXPECT_EQ(vragen.overgebleven(), 0u);
}

}  // namespace

TEST_F(GitTest, AnUpdateTakesAFileWhoseOnlyChangeIsTheWriteMarker) {
    const std::string vast = databaseBytes('\x2a');
    repo->commitEnPush("bin.dbso", vast);
    const std::string ander = repo->ander();
    controleerUpdateOverMarkering(
        *vbs, vragen, log, repo->wc + "/bin.dbso", vast,
        [&](const std::string& boven) {
            schrijf(ander + "/bin.dbso", boven);
            sh("git -C " + q(ander) + " commit -q -am boven");
            sh("git -C " + q(ander) + " push -q");
        },
        [&] { sh("git -C " + q(repo->wc) + " branch -q --unset-upstream"); });
}

TEST_F(SvnTest, AnUpdateTakesAFileWhoseOnlyChangeIsTheWriteMarker) {
    const std::string vast = databaseBytes('\x2a');
    repo->voegToeEnCommit("bin.dbso", vast);
    const std::string ander = repo->checkout("ander");
    controleerUpdateOverMarkering(
        *vbs, vragen, log, repo->wc + "/bin.dbso", vast,
        [&](const std::string& boven) {
            schrijf(ander + "/bin.dbso", boven);
            sh("svn commit -q -m boven " + q(ander));
        },
        [&] { sh("mv " + q(map.file("repo")) + " " + q(map.file("weg"))); });
}

TEST_F(GitTest, EveryOperationKeepsTheFilesPermissions) {
    const std::string ander = repo->ander();
    int versie = 0;
    controleerModusNaBewerkingen(
        *vbs, vragen, log, db,
        [&] {
            schrijf(ander + "/kluis.dbso", "boven " + std::to_string(++versie) + "\n");
            sh("git -C " + q(ander) + " commit -q -am boven");
            sh("git -C " + q(ander) + " push -q");
        },
        "checkout HEAD -- kluis.dbso");
}

TEST_F(SvnTest, EveryOperationKeepsTheFilesPermissions) {
    const std::string ander = repo->checkout("ander");
    int versie = 0;
    controleerModusNaBewerkingen(
        *vbs, vragen, log, db,
        [&] {
            schrijf(ander + "/kluis.dbso", "boven " + std::to_string(++versie) + "\n");
            sh("svn commit -q -m boven " + q(ander));
        },
        "revert kluis.dbso");
}

TEST_F(GitTest, AnUpdateNeverRunsOverTheFilesOwnChange) {
    repo->commitEnPush("bin.dbso", databaseBytes());
    const std::string ander = repo->ander();
    schrijf(ander + "/bin.dbso", databaseBytes('\x01'));
    sh("git -C " + q(ander) + " commit -q -am boven");
    sh("git -C " + q(ander) + " push -q");
    const std::string head = sh("git -C " + q(repo->wc) + " rev-parse HEAD");
    schrijf(repo->wc + "/bin.dbso", eigenWijziging(databaseBytes('\x02')));
    controleerUpdateOverEigenWijziging(*vbs, vragen, log, repo->wc + "/bin.dbso",
                                       eigenWijziging(databaseBytes('\x02')));
    EXPECT_EQ(sh("git -C " + q(repo->wc) + " rev-parse HEAD"), head);
}

TEST_F(SvnTest, AnUpdateNeverRunsOverTheFilesOwnChange) {
    repo->voegToeEnCommit("bin.dbso", databaseBytes());
    const std::string ander = repo->checkout("ander");
    schrijf(ander + "/bin.dbso", databaseBytes('\x01'));
    sh("svn commit -q -m boven " + q(ander));
    schrijf(repo->wc + "/bin.dbso", eigenWijziging(databaseBytes('\x02')));
    controleerUpdateOverEigenWijziging(*vbs, vragen, log, repo->wc + "/bin.dbso",
                                       eigenWijziging(databaseBytes('\x02')));
}

// A working copy that a killed svn left locked (the lock row it leaves in
// wc.db): the update cannot take the write marker's difference away, and
// says the client's own reason (which names "svn cleanup"), not a change of
// the file's own.
TEST_F(SvnTest, AnUpdateOfALockedWorkingCopySaysTheClientsReason) {
    repo->voegToeEnCommit("bin.dbso", databaseBytes());
    const std::string bin = repo->wc + "/bin.dbso";
    schrijf(bin, databaseBytes('\x03'));
    sh("sqlite3 " + q(repo->wc + "/.svn/wc.db") + " \"insert into WC_LOCK values (1, '', -1)\"");
    EXPECT_EQ(vbs->update(bestand(bin), 1), 2) << log.alles();
    EXPECT_TRUE(log.bevat("svn cleanup")) << log.alles();
    EXPECT_FALSE(log.bevat("has changes of its own")) << log.alles();
    EXPECT_EQ(sorvektest::leesHeelBestand(bin), databaseBytes('\x03'));
}

// A conflict that svn reports all the same (here the file changes between
// the program's check and the update, as when another program writes it):
// svn ends with status 0 and puts whole copies of the database beside it.
// The conflict is resolved back to the local file, no copy stays, and the
// update is a failure.
TEST_F(SvnTest, AConflictTheClientReportsAnywayIsResolvedBackToTheLocalFile) {
    repo->voegToeEnCommit("bin.dbso", databaseBytes());
    const std::string ander = repo->checkout("ander");
    schrijf(ander + "/bin.dbso", databaseBytes('\x01'));
    sh("svn commit -q -m boven " + q(ander));
    const std::string bin = repo->wc + "/bin.dbso";
    const std::string eigen = databaseBytes('\x02');
    schrijf(map.file("eigen"), eigen);
    const std::string client = map.file("svn");
    schrijf(client, "#!/bin/sh\nif [ \"$1\" = update ]; then cp " + q(map.file("eigen")) + " " +
                        q(bin) + "; fi\nexec /usr/bin/svn \"$@\"\n");
    ASSERT_EQ(::chmod(client.c_str(), 0755), 0);
    maak(DesktopVBS::svn, client);
    const std::vector<std::string> naast = bestandenIn(repo->wc);

    EXPECT_EQ(vbs->update(bestand(bin), 0), 2) << log.alles();
    EXPECT_EQ(sorvektest::leesHeelBestand(bin), eigen);
    EXPECT_EQ(bestandenIn(repo->wc), naast) << "no conflict copy";
    EXPECT_EQ(sh("svn status -q " + q(bin)).substr(0, 1), "M") << "resolved";
    EXPECT_TRUE(
        log.bevat("reported a conflict between the file's own changes and the repository's newer "
                  "version, so the file was not updated."))
        << log.alles();
}

// svn gives a conflict's copies of the file ("<file>.rN" beside it) the mode
// of its own copy of that version, whatever its umask: in a working copy
// checked out with a umask of 022 they are readable by everyone. After every
// operation the program runs on the file, the copies are readable by the
// user alone: those of a custom "update" over the file's own change, and
// those that an update nobody resolved left behind (as a copy of the
// program killed during its update leaves them).
TEST_F(SvnTest, AConflictsCopiesAreReadableByTheUserAlone) {
    const mode_t umaskVoor = ::umask(022);
    const std::string ander = repo->checkout("ander");
    const struct {
        const char* naam;
        std::function<int(const wxFileName&)> bewerking;
        int resultaat;
    } gevallen[] = {
        {"custom.dbso",
         [&](const wxFileName& bestand) {
             vbs->zetTekstVraag([&](wxWindow*, const wxString&, const wxString&, wxString& waarde) {
                 waarde = "update " + bestand.GetFullName();
                 return true;
             });
             return vbs->custom(bestand);
         },
         0},
        {"achtergelaten.dbso",
         [&](const wxFileName& bestand) {
             sh("cd " + q(repo->wc) + " && svn update -q --non-interactive " +
                q(bestand.GetFullName().utf8_string()));
             return vbs->update(bestand, 1);
         },
         2},
    };
    // Each file committed, a newer version of it committed from elsewhere,
    // and a change of its own in the working copy.
    for (const auto& geval : gevallen) repo->voegToeEnCommit(geval.naam, databaseBytes());
    sh("svn update -q " + q(ander));
    for (const auto& geval : gevallen) {
        schrijf(ander + "/" + geval.naam, databaseBytes('\x01'));
        schrijf(repo->wc + "/" + geval.naam, eigenWijziging(databaseBytes()));
        ASSERT_EQ(::chmod((repo->wc + "/" + geval.naam).c_str(), 0600), 0);
    }
    sh("svn commit -q -m boven " + q(ander));
    for (const auto& geval : gevallen) {
        SCOPED_TRACE(geval.naam);
        const std::string pad = repo->wc + "/" + geval.naam;
        log.wis();
        EXPECT_EQ(geval.bewerking(bestand(pad)), geval.resultaat) << log.alles();
        EXPECT_EQ(sorvektest::leesHeelBestand(pad), eigenWijziging(databaseBytes()));
        int kopieen = 0;
        for (const std::string& naam : bestandenIn(repo->wc)) {
            if (naam.rfind(std::string(geval.naam) + ".", 0) != 0) continue;
            ++kopieen;
            EXPECT_EQ(modusVan(repo->wc + "/" + naam) & 077u, 0u) << naam;
        }
        EXPECT_GT(kopieen, 0) << "svn made no copies";
        EXPECT_EQ(modusVan(pad), 0600u);
    }
    ::umask(umaskVoor);
}

TEST_F(GitTest, OnlyTheWriteMarkerBytesDifferFromHead) {
    repo->commitEnPush("marker.dbso", databaseBytes());
    controleerMarkeringBytes(*vbs, repo->wc + "/marker.dbso");
    repo->commitEnPush("vast.dbso", databaseBytes('\x2a'));
    controleerVastgelegdeMarkering(*vbs, repo->wc + "/vast.dbso");
    const std::string nieuw = repo->wc + "/nieuw.dbso";
    schrijf(nieuw, databaseBytes());
    EXPECT_EQ(vbs->heeftAlleenMarkeringGewijzigd(bestand(nieuw)), 2) << "not committed";
    EXPECT_TRUE(log.fouten().empty()) << log.alles();
}

TEST_F(SvnTest, OnlyTheWriteMarkerBytesDifferFromBase) {
    repo->voegToeEnCommit("marker.dbso", databaseBytes());
    controleerMarkeringBytes(*vbs, repo->wc + "/marker.dbso");
    repo->voegToeEnCommit("vast.dbso", databaseBytes('\x2a'));
    controleerVastgelegdeMarkering(*vbs, repo->wc + "/vast.dbso");
    const std::string nieuw = repo->wc + "/nieuw.dbso";
    schrijf(nieuw, databaseBytes());
    EXPECT_EQ(vbs->heeftAlleenMarkeringGewijzigd(bestand(nieuw)), 2) << "not committed";
    EXPECT_TRUE(log.fouten().empty()) << log.alles();
}

TEST_F(GitTest, ModifiedCountsStagedAndUnstagedChangesOnly) {
    EXPECT_EQ(vbs->heeftWijzigingen(bestand(db)), 1) << "clean";
    schrijf(db, "versie 2\n");
    EXPECT_EQ(vbs->heeftWijzigingen(bestand(db)), 0) << "unstaged ( M)";
    sh("git -C " + q(repo->wc) + " add kluis.dbso");
    EXPECT_EQ(vbs->heeftWijzigingen(bestand(db)), 0) << "staged (M )";
    schrijf(repo->wc + "/nieuw.dbso", "x");
    EXPECT_EQ(vbs->heeftWijzigingen(bestand(repo->wc + "/nieuw.dbso")), 1) << "untracked";
    EXPECT_EQ(vbs->controleerGitMap(bestand(db)), 0);
    EXPECT_TRUE(vragen.gesteld().empty());
    EXPECT_TRUE(log.regels().empty()) << log.alles();
}

TEST_F(GitTest, StatusRequestReportsLeadThenLines) {
    schrijf(db, "versie 2\n");
    EXPECT_EQ(vbs->verzoekStatus(bestand(db), 0), 0) << log.alles();
    const auto meldingen = log.meldingen();
    ASSERT_EQ(meldingen.size(), 2u) << log.alles();
    EXPECT_EQ(meldingen[0], "The Git status request was executed with the following results:");
    EXPECT_EQ(meldingen[1], " M kluis.dbso");
}

TEST_F(GitTest, FirstCommitIsQuietLaterOnesAskAndReport) {
    schrijf(db, "versie 2\n");
    ASSERT_EQ(vbs->commit(bestand(db), 0), 0) << log.alles();
    EXPECT_TRUE(vragen.gesteld().empty());
    EXPECT_TRUE(log.meldingen().empty()) << log.alles();
    EXPECT_EQ(repo->inHead("kluis.dbso"), "versie 2\n");
    EXPECT_EQ(vbs->geefSessieStand(), 1);

    schrijf(db, "versie 3\n");
    vragen.antwoord(wxID_NO);
    EXPECT_EQ(vbs->commit(bestand(db), 0), 5);
    EXPECT_EQ(repo->inHead("kluis.dbso"), "versie 2\n");

    vragen.antwoord(wxID_YES);
    ASSERT_EQ(vbs->commit(bestand(db), 0), 0) << log.alles();
    ASSERT_EQ(vragen.gesteld().size(), 2u);
    EXPECT_NE(vragen.gesteld()[1].tekst.find("Do you want to commit \"kluis.dbso\" to a version control repository?"),
              std::string::npos);
    EXPECT_EQ(repo->inHead("kluis.dbso"), "versie 3\n");
    EXPECT_TRUE(log.bevat("The Git commit request was executed with the following results:"));
    // Committed as the file alone, with the date as message.
    EXPECT_EQ(sh("git -C " + q(repo->wc) + " log -1 --format=%s"), wxDateTime::Now().Format("%Y-%m-%d\n").utf8_string());
    EXPECT_EQ(repo->status(), "");
}

TEST_F(GitTest, CommitOfAnUnchangedFileIsAFailure) {
    EXPECT_EQ(vbs->commit(bestand(db), 1), 2);
    EXPECT_TRUE(log.bevat("There was nothing to commit")) << log.alles();
}

TEST_F(GitTest, CommitAddsAnUntrackedFileAndLeavesOtherStagedFilesAlone) {
    const std::string nieuw = repo->wc + "/nieuw.dbso";
    schrijf(nieuw, "nieuw\n");
    schrijf(repo->wc + "/ander.txt", "staged\n");
    sh("git -C " + q(repo->wc) + " add ander.txt");
    ASSERT_EQ(vbs->commit(bestand(nieuw), 1), 0) << log.alles();
    EXPECT_EQ(repo->inHead("nieuw.dbso"), "nieuw\n");
    EXPECT_EQ(repo->status(), "A  ander.txt\n");
}

TEST_F(GitTest, UpdateFastForwardsFromTheUpstream) {
    const std::string ander = repo->ander();
    schrijf(ander + "/kluis.dbso", "van elders\n");
    sh("git -C " + q(ander) + " commit -q -am elders");
    sh("git -C " + q(ander) + " push -q");
    ASSERT_EQ(vbs->update(bestand(db), 0), 0) << log.alles();
    EXPECT_EQ(sorvektest::leesHeelBestand(db), "van elders\n");
}

TEST_F(GitTest, UpdateWithoutUpstreamOrFastForwardFailsClearly) {
    // Diverged: a local commit and another one upstream.
    const std::string ander = repo->ander();
    schrijf(ander + "/kluis.dbso", "van elders\n");
    sh("git -C " + q(ander) + " commit -q -am elders");
    sh("git -C " + q(ander) + " push -q");
    schrijf(db, "hier\n");
    sh("git -C " + q(repo->wc) + " commit -q -am hier");
    EXPECT_EQ(vbs->update(bestand(db), 1), 2);
    EXPECT_TRUE(log.bevat("could not be brought up to date by a fast-forward")) << log.alles();
    EXPECT_EQ(sorvektest::leesHeelBestand(db), "hier\n");

    log.wis();
    sh("git -C " + q(repo->wc) + " branch -q --unset-upstream");
    EXPECT_EQ(vbs->update(bestand(db), 1), 2);
    EXPECT_TRUE(log.bevat("has no upstream branch")) << log.alles();
}

// A pull that fails says that the working copy was not brought up to date,
// and in a reported update the client's own lines, but no guess at a cause:
// branches that went apart, and a disk that is full.
TEST_F(GitTest, AFailedPullSaysWhatIsKnownAndNoGuess) {
    const std::string ander = repo->ander();
    schrijf(ander + "/kluis.dbso", "van elders\n");
    sh("git -C " + q(ander) + " commit -q -am elders");
    sh("git -C " + q(ander) + " push -q");
    const std::string vol = map.file("git");
    schrijf(vol,
            "#!/bin/sh\nif [ \"$1\" = pull ]; then\n"
            "  echo 'error: unable to create temporary file: No space left on device' >&2\n"
            "  echo 'fatal: failed to write object' >&2\n  exit 128\nfi\n"
            "exec /usr/bin/git \"$@\"\n");
    ASSERT_EQ(::chmod(vol.c_str(), 0755), 0);
    const struct {
        const char* naam;
        std::string client;
        std::function<void()> voorbereiding;
        const char* eigenRegel;
    } gevallen[] = {
        {"a full disk", vol, [] {}, "No space left on device"},
        {"diverged", "/usr/bin/git",
         [&] {
             schrijf(db, "hier\n");
             sh("git -C " + q(repo->wc) + " commit -q -am hier");
         },
         "Not possible to fast-forward"},
    };
    for (const auto& geval : gevallen) {
        SCOPED_TRACE(geval.naam);
        maak(DesktopVBS::git, geval.client);
        geval.voorbereiding();
        const std::string voor = sorvektest::leesHeelBestand(db);
        for (const bool bevestigd : {false, true}) {
            SCOPED_TRACE(bevestigd ? "confirmed" : "the session's first, quiet");
            if (bevestigd) vragen.antwoord(wxID_YES);
            log.wis();
            EXPECT_EQ(vbs->update(bestand(db), 0), 2);
            EXPECT_EQ(sorvektest::leesHeelBestand(db), voor);
            EXPECT_TRUE(
                log.bevat("could not be brought up to date by a fast-forward from its upstream"))
                << log.alles();
            EXPECT_EQ(log.bevat(geval.eigenRegel), bevestigd) << log.alles();
            for (const char* gok : {"in the way", "cannot be reached", "local commits"})
                EXPECT_FALSE(log.bevat(gok)) << log.alles();
        }
        EXPECT_EQ(vragen.overgebleven(), 0u);
    }
}

TEST_F(GitTest, RevertRestoresTheFileFromHeadAndIsAlwaysConfirmed) {
    schrijf(db, "niet bewaard\n");
    vragen.antwoord(wxID_NO);
    EXPECT_EQ(vbs->revert(bestand(db), 0), 5);
    EXPECT_EQ(sorvektest::leesHeelBestand(db), "niet bewaard\n");
    EXPECT_EQ(vbs->geefSessieStand(), 0);

    vragen.antwoord(wxID_YES);
    ASSERT_EQ(vbs->revert(bestand(db), 0), 0) << log.alles();
    EXPECT_EQ(sorvektest::leesHeelBestand(db), "versie 1\n");
    EXPECT_EQ(repo->status(), "");
    EXPECT_TRUE(log.bevat("The Git revert HEAD request was executed with the following results:"));

    // The quiet form asks nothing and reports no lines.
    schrijf(db, "weer anders\n");
    log.wis();
    maak(DesktopVBS::git, "/usr/bin/git");
    ASSERT_EQ(vbs->revert(bestand(db), 1), 0) << log.alles();
    EXPECT_EQ(sorvektest::leesHeelBestand(db), "versie 1\n");
    EXPECT_TRUE(log.regels().empty()) << log.alles();
    EXPECT_EQ(vbs->geefSessieStand(), 0) << "the next commit or update is still the session's first";
}

TEST_F(GitTest, OutsideARepositoryNothingRuns) {
    const std::string los = map.file("los.dbso");
    schrijf(los, "los\n");
    EXPECT_EQ(vbs->controleerGitMap(bestand(los)), 2);
    for (int i = 0; i < 3; ++i) {
        log.wis();
        const int r = i == 0 ? vbs->commit(bestand(los), 1) : i == 1 ? vbs->update(bestand(los), 1)
                                                                     : vbs->revert(bestand(los), 1);
        EXPECT_EQ(r, 1);
        ASSERT_EQ(log.waarschuwingen().size(), 1u) << log.alles();
        EXPECT_EQ(log.waarschuwingen()[0].rfind("Git warning :The directory you want to", 0), 0u);
    }
    EXPECT_EQ(sorvektest::leesHeelBestand(los), "los\n");
}

TEST_F(GitTest, CustomSubcommandRunsOnTheFile) {
    std::string gevraagd;
    vbs->zetTekstVraag([&](wxWindow*, const wxString& bericht, const wxString& titel, wxString& waarde) {
        gevraagd = titel.utf8_string() + "|" + bericht.utf8_string() + "|" + waarde.utf8_string();
        waarde = "log --format='[%s]'";
        return true;
    });
    ASSERT_EQ(vbs->custom(bestand(db)), 0) << log.alles();
    EXPECT_NE(gevraagd.find("Git custom command|"), std::string::npos);
    EXPECT_NE(gevraagd.find("File path is :" + db + "|"), std::string::npos) << gevraagd;
    EXPECT_EQ(log.meldingen().front(), "[test]");
    EXPECT_EQ(log.meldingen().back(), "The Git command \"log --format='[%s]'\" was executed with the following results:");
    EXPECT_EQ(vbs->geefCustomKommando(), "log --format='[%s]'");

    log.wis();
    vbs->zetTekstVraag([](wxWindow*, const wxString&, const wxString&, wxString& waarde) {
        waarde = "log --format='open";
        return true;
    });
    EXPECT_EQ(vbs->custom(bestand(db)), 2);
    EXPECT_TRUE(log.bevat("not closed")) << log.alles();

    vbs->zetTekstVraag([](wxWindow*, const wxString&, const wxString&, wxString&) { return false; });
    EXPECT_EQ(vbs->custom(bestand(db)), 5);
}

TEST_F(SvnTest, StatusCommitUpdateRevert) {
    EXPECT_EQ(vbs->controleerSVNMap(bestand(db)), 0);
    EXPECT_EQ(vbs->heeftWijzigingen(bestand(db)), 1);
    schrijf(db, "versie 2\n");
    EXPECT_EQ(vbs->heeftWijzigingen(bestand(db)), 0);
    EXPECT_EQ(vbs->verzoekStatus(bestand(db), 0), 0) << log.alles();
    EXPECT_EQ(log.meldingen().back(), "The SVN status request was executed with the following results:");

    ASSERT_EQ(vbs->commit(bestand(db), 0), 0) << log.alles();
    EXPECT_EQ(sh("svn cat " + q(repo->url + "/kluis.dbso")), "versie 2\n");
    EXPECT_EQ(vbs->commit(bestand(db), 1), 2) << "nothing to commit";

    // A second working copy is brought up to date by a fresh object.
    const std::string tweede = repo->checkout("tweede");
    schrijf(db, "versie 3\n");
    sh("svn commit -q -m drie " + q(repo->wc));
    maak(DesktopVBS::svn, "/usr/bin/svn");
    ASSERT_EQ(vbs->update(bestand(tweede + "/kluis.dbso"), 0), 0) << log.alles();
    EXPECT_EQ(sorvektest::leesHeelBestand(tweede + "/kluis.dbso"), "versie 3\n");

    schrijf(tweede + "/kluis.dbso", "weg\n");
    vragen.antwoord(wxID_YES);
    ASSERT_EQ(vbs->revert(bestand(tweede + "/kluis.dbso"), 0), 0) << log.alles();
    EXPECT_EQ(sorvektest::leesHeelBestand(tweede + "/kluis.dbso"), "versie 3\n");
    EXPECT_TRUE(log.bevat("The SVN revert request was executed with the following results:"));
}

TEST_F(SvnTest, OutsideAWorkingCopyAndCustom) {
    const std::string los = map.file("los.dbso");
    schrijf(los, "los\n");
    EXPECT_EQ(vbs->controleerSVNMap(bestand(los)), 2);
    EXPECT_EQ(vbs->commit(bestand(los), 1), 1);
    EXPECT_EQ(log.waarschuwingen().back(),
              "Subversion warning :The directory you want to commit is not an SVN controlled directory.");

    // The default subcommand names the file; the text is all the client gets.
    wxString aangeboden;
    vbs->zetTekstVraag([&](wxWindow*, const wxString&, const wxString&, wxString& waarde) {
        aangeboden = waarde;
        return true;
    });
    log.wis();
    ASSERT_EQ(vbs->custom(bestand(db)), 0) << log.alles();
    EXPECT_EQ(aangeboden, "info " + db);
    EXPECT_TRUE(log.bevat("URL: " + repo->url + "/kluis.dbso")) << log.alles();
    // The default is this file's: another file is offered its own.
    const std::string ander = repo->wc + "/ander.dbso";
    vbs->custom(bestand(ander));
    EXPECT_EQ(aangeboden, "info " + ander);
}

// The prompts' own examples run as typed: nothing is added to the text.
TEST_F(SvnTest, CustomCleanupRunsInTheWorkingCopy) {
    vbs->zetTekstVraag([](wxWindow*, const wxString&, const wxString&, wxString& waarde) {
        waarde = "cleanup";
        return true;
    });
    EXPECT_EQ(vbs->custom(bestand(db)), 0) << log.alles();
    EXPECT_TRUE(log.bevat("The SVN command \"cleanup\" was executed with the following results:"))
        << log.alles();
}

TEST_F(GitTest, CustomTagMakesTheTag) {
    vbs->zetTekstVraag([](wxWindow*, const wxString&, const wxString&, wxString& waarde) {
        waarde = "tag v1";
        return true;
    });
    EXPECT_EQ(vbs->custom(bestand(db)), 0) << log.alles();
    EXPECT_EQ(sh("git -C " + q(repo->wc) + " tag"), "v1\n");
}
