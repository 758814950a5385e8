// Real svn and git repositories for version-control tests, made in a
// temporary folder: a git working copy with a bare upstream beside it, and
// an svn repository with file:// checkouts. The test's git identity comes
// from the environment; HOME is already private.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "db_omgeving.h"
#include "test_env.h"

namespace vbstest {

// Runs a shell command of the test's own making (fixed paths, no outside
// input) and returns its standard output; the test fails when it fails.
inline std::string sh(const std::string& opdracht) {
    std::string uit;
    FILE* p = ::popen((opdracht + " 2>/dev/null").c_str(), "r");
    if (!p) {
        ADD_FAILURE() << "popen: " << opdracht;
        return uit;
    }
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) uit.append(buffer, n);
    const int status = ::pclose(p);
    EXPECT_EQ(status, 0) << opdracht;
    return uit;
}

inline void zetGitIdentiteit() {
    ::setenv("GIT_AUTHOR_NAME", "Proef", 1);
    ::setenv("GIT_AUTHOR_EMAIL", "proef@example.org", 1);
    ::setenv("GIT_COMMITTER_NAME", "Proef", 1);
    ::setenv("GIT_COMMITTER_EMAIL", "proef@example.org", 1);
    ::setenv("GIT_CONFIG_NOSYSTEM", "1", 1);
}

inline void schrijf(const std::string& pad, const std::string& inhoud) {
    std::ofstream(pad, std::ios::binary | std::ios::trunc) << inhoud;
}

inline std::string q(const std::string& pad) { return "'" + pad + "'"; }

// A whole database with the program's tables (no rows) and one table of
// its own name at pad, readable by the user only: the put-back of a version
// control operation takes it for the user's database.
inline void maakDatabase(const std::string& pad, const std::string& tabel) {
    {
        dbtest::RuweVerbinding bestand(pad);
        ASSERT_EQ(bestand.voerUit("create table Accounts(id integer primary key); create table "
                                  "Verzamelingen(id integer primary key); create table "
                                  "LogBoekMeldingen(id integer primary key); create table "
                                  "Informatie(id integer primary key); create table " +
                                  tabel + "(x)"),
                  0);
    }
    ::chmod(pad.c_str(), 0600);
}

// The permission bits of the file at pad (a link's own).
inline unsigned modusVan(const std::string& pad) {
    struct stat info {};
    EXPECT_EQ(::lstat(pad.c_str(), &info), 0) << pad;
    return info.st_mode & 07777u;
}

// The names in a working copy's folder but the client's own (.svn, .git),
// sorted: a conflict's copies of a file show up here.
inline std::vector<std::string> bestandenIn(const std::string& map) {
    std::vector<std::string> namen;
    for (const auto& ingang : std::filesystem::directory_iterator(map)) {
        const std::string naam = ingang.path().filename().string();
        if (naam != ".svn" && naam != ".git") namen.push_back(naam);
    }
    std::sort(namen.begin(), namen.end());
    return namen;
}

// A bare upstream "<map>/boven.git" and a clone "<map>/wc" tracking it on
// branch main; `ander` makes a second clone at "<map>/ander".
struct GitRepo {
    explicit GitRepo(const std::string& map_) : map(map_), wc(map_ + "/wc") {
        zetGitIdentiteit();
        sh("git init -q --bare -b main " + q(map + "/boven.git"));
        sh("git clone -q " + q(map + "/boven.git") + " " + q(wc));
        sh("git -C " + q(wc) + " symbolic-ref HEAD refs/heads/main");
    }
    // Adds or changes a file in the working copy, commits and pushes it.
    void commitEnPush(const std::string& naam, const std::string& inhoud) {
        schrijf(wc + "/" + naam, inhoud);
        sh("git -C " + q(wc) + " add -- " + q(naam));
        sh("git -C " + q(wc) + " commit -q -m test");
        sh("git -C " + q(wc) + " push -q -u origin main");
    }
    std::string ander() {
        const std::string pad = map + "/ander";
        sh("git clone -q " + q(map + "/boven.git") + " " + q(pad));
        return pad;
    }
    // Commits and pushes the working copy's file `naam` as it stands, then a
    // newer version of it (a whole database) from another clone: the working
    // copy is one version behind. Gives the newer version's bytes.
    std::string eenVersieAchter(const std::string& naam) {
        sh("git -C " + q(wc) + " config gc.auto 0");
        sh("git -C " + q(wc) + " add -- " + q(naam));
        sh("git -C " + q(wc) + " commit -q -m vast");
        sh("git -C " + q(wc) + " push -q -u origin main");
        const std::string kloon = ander();
        ::unlink((kloon + "/" + naam).c_str());
        maakDatabase(kloon + "/" + naam, "Boven");
        sh("git -C " + q(kloon) + " commit -q -am boven");
        sh("git -C " + q(kloon) + " push -q");
        return sorvektest::leesHeelBestand(kloon + "/" + naam);
    }
    // Every checkout of the file `naam` in the working copy runs it through
    // the smudge filter `programma`.
    void zetSmudgeFilter(const std::string& naam, const std::string& programma) {
        schrijf(wc + "/.git/info/attributes", naam + " filter=proef\n");
        sh("git -C " + q(wc) + " config filter.proef.smudge " + q(programma));
    }
    std::string inHead(const std::string& naam) { return sh("git -C " + q(wc) + " show HEAD:" + q(naam)); }
    std::string status() { return sh("git -C " + q(wc) + " status --porcelain"); }

    std::string map, wc;
};

// An svn repository "<map>/repo" and a checkout "<map>/wc".
struct SvnRepo {
    explicit SvnRepo(const std::string& map_) : map(map_), url("file://" + map_ + "/repo"), wc(map_ + "/wc") {
        sh("svnadmin create " + q(map + "/repo"));
        sh("svn checkout -q " + q(url) + " " + q(wc));
    }
    void voegToeEnCommit(const std::string& naam, const std::string& inhoud) {
        schrijf(wc + "/" + naam, inhoud);
        sh("svn add -q " + q(wc + "/" + naam));
        sh("svn commit -q -m test " + q(wc));
    }
    std::string checkout(const std::string& naam) {
        const std::string pad = map + "/" + naam;
        sh("svn checkout -q " + q(url) + " " + q(pad));
        return pad;
    }
    // Adds and commits the working copy's file `naam` as it stands, then a
    // newer version of it (a whole database) from another checkout. Gives
    // the newer version's bytes.
    std::string eenVersieAchter(const std::string& naam) {
        sh("svn add -q " + q(wc + "/" + naam));
        sh("svn commit -q -m vast " + q(wc));
        const std::string ander = checkout("ander");
        ::unlink((ander + "/" + naam).c_str());
        maakDatabase(ander + "/" + naam, "Boven");
        sh("svn commit -q -m boven " + q(ander));
        return sorvektest::leesHeelBestand(ander + "/" + naam);
    }
    std::string map, url, wc;
};

}  // namespace vbstest
