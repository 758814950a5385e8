// Version control of the one database file with a command-line client:
// svn or git. The object holds the choice of the client and its settings
// under "/Configuratie/VBS", runs the client on the file (status, commit,
// update, revert, a custom subcommand) and reports what it printed.
//
// The client is always started from an argument vector, never a command
// text or a shell: the file's path goes in as one argument after "--", so
// no file name can add options or commands (the custom subcommand gets the
// user's words alone). The client runs in the file's
// folder with standard input from /dev/null (it can never wait for a
// password), with a time limit. A run that lasts shows the waiting window
// (which client is waited for, "Stop waiting"): the windows are painted but
// take no input, and a stop ends the client at once.
//
// Results: 0 done; 1 nothing done (no kind chosen, not under version
// control, choice cancelled); 2 failure; 3 the client could not be started
// (and the cases named at each operation); 5 declined by the user.
#pragma once

#include <wx/arrstr.h>
#include <wx/filename.h>
#include <wx/string.h>

#include <functional>
#include <memory>

#include "desktop/support/drieStandVlag.h"

class GeheimeBytes;
namespace ModusHerstel {
class Vastlegging;
}
namespace SorvekPlatform {
struct ProgrammaOpdracht;
struct ProgrammaUitkomst;
}
class wxBusyInfo;
class wxConfigBase;
class wxStatusBar;
class wxWindow;

class DesktopVBS {
public:
    enum Soort { geen = 0, svn = 1, git = 2 };

    DesktopVBS(wxWindow* eigenaar, wxConfigBase* configuratie, wxStatusBar* statusBalk, int bestandVeld,
               int meldingVeld);
    // Writes the settings back to "/Configuratie/VBS".
    ~DesktopVBS();
    // Writes them now, as the destructor does.
    void bewaarInstellingen();

    DesktopVBS(const DesktopVBS&) = delete;
    DesktopVBS& operator=(const DesktopVBS&) = delete;

    // Runs the chosen client (svn for kind 1, git for any other kind) with
    // these arguments. With opTeLezen the client speaks the C locale (for
    // output the program reads); otherwise the user's language. 0 the
    // client ran and ended with status 0; 2 it ended with another status,
    // or was ended at the time limit (reported); 3 it could not be started
    // (reported). The client runs in werkMap (the database's folder; empty: the
    // program's own). svn also gets "--non-interactive" after its
    // subcommand. For svn any error line counts as failure as well; git
    // writes progress and notes there, so for git only the status counts.
    // With ruweUitvoer the client's standard output goes there byte for
    // byte instead of into the output lines. When the user stops waiting for
    // the client, it is ended (2, said once) and the operation it belongs to
    // starts no further client (2, nothing run).
    int voerUitKommando(const wxArrayString& argumenten, const wxString& werkMap,
                        bool opTeLezen = false, GeheimeBytes* ruweUitvoer = nullptr);

    int geefSoort() const { return soort; }
    int isStil() const { return stilleUpdateCommit.geefStand(); }
    void zetStil(int stand) { stilleUpdateCommit.zetStand(stand); }

    // ---- operations on the database file ----------------------------------
    enum class Bewerking { commit, update, revert };
    // 3 no kind; 5 a kind other than 1, 2; otherwise the run's result.
    int verzoekStatus(const wxFileName& bestand, uint8_t stil);
    // stil: 0 the operation asks its confirmation unless it is quiet; 1
    // silent (no question, no report of the client's lines); 2 the caller
    // has asked already (`bevestig`): no question, reported unless quiet.
    // 1 no kind or not under version control; 5 declined; 2 a kind other
    // than 1, 2; otherwise the run's result.
    // An update never runs over a file that another running copy of this
    // program has open (it holds the file's in-use lock), nor over a file
    // with changes of its own (a modification or a conflict the client
    // reports for it): it says which and gives 2. A conflict the client
    // reports after its update anyway is resolved back to the local file
    // (svn: `resolve --accept working`, so no conflict copy stays beside it)
    // and the result is 2 as well. A file that differs from its committed
    // version in the write marker's header bytes alone has no change of its
    // own: it goes back to the committed bytes first and is updated; when
    // the update brings no newer version (or fails) it gets its own header
    // back.
    // Every operation leaves the file with the permissions it had before,
    // and whole: a client that leaves it missing or no whole database (one
    // that is stopped, ended at the time limit, killed) gets the copy of the
    // file made before it ran put back, said, and the result is 2. Without
    // that copy no client runs (2, said).
    int commit(const wxFileName& bestand, uint8_t stil);
    int update(const wxFileName& bestand, uint8_t stil);
    int revert(const wxFileName& bestand, uint8_t stil);
    // The confirmation that commit, update or revert asks when it is not
    // quiet, asked on its own, so that the caller can ask before it prepares
    // the file: 0 go on (quiet, no kind, or Yes), 5 declined. The operation
    // then runs with stil 2.
    int bevestig(Bewerking bewerking, const wxFileName& bestand);
    // 0 the client reports the file modified; 1 not modified; otherwise the
    // status request's non-zero result.
    int heeftWijzigingen(const wxFileName& bestand);
    // 0 a working copy / repository; 2 not; 3 the client could not start.
    int controleerSVNMap(const wxFileName& bestand);
    int controleerGitMap(const wxFileName& bestand);
    // Whether the database file differs from the version its repository
    // holds (git: HEAD, svn: the working copy's BASE) in the header bytes
    // that writing SQLite's user_version (the write marker) changes, and in
    // nothing else: 0 so, and the committed version's marker is 0; 1 not
    // (no difference at all, another byte or the size differs, the file
    // cannot be read); 2 the committed version cannot be had (not under
    // version control, not committed, a kind other than 1, 2); 3 the client
    // could not be started; 4 so, but the committed version carries a
    // marker of its own (a revert would bring that marker back). Runs
    // quietly.
    int heeftAlleenMarkeringGewijzigd(const wxFileName& bestand);

    // ---- custom subcommand and choice of the client --------------------------
    // The entered text is the whole argument list (split as a shell splits
    // words, no shell); the client runs in the file's folder. 1 no kind; 2
    // a kind other than 1, 2; 5 cancelled; otherwise the run's result (2
    // also for a subcommand with an unclosed quote). The same as
    // `vraagCustom` followed by `voerCustomUit`, which a caller uses to ask
    // before it prepares the file.
    int custom(const wxFileName& bestand);
    // Asks the subcommand's text: 0 entered (in `tekst`); 1 no kind; 2 a
    // kind other than 1, 2; 5 cancelled.
    int vraagCustom(const wxFileName& bestand, wxString& tekst);
    // Runs an entered text: the run's result, 2 for an unclosed quote.
    int voerCustomUit(const wxFileName& bestand, const wxString& tekst);
    // 0 done; 1 first dialog cancelled (kind 0); 2 an invalid file chosen;
    // 5 the svnversion dialog cancelled; 3 a kind other than 0, 1, 2.
    int selekteer(int gevraagdeSoort);

    // ---- for the window and the tests -----------------------------------------
    const wxArrayString& geefUitvoerRegels() const { return uitvoerRegels; }
    const wxArrayString& geefFoutRegels() const { return foutRegels; }
    int geefSessieStand() const { return sessieVlag.geefStand(); }
    const wxString& geefCustomKommando() const { return customKommando; }
    const wxString& geefSVNPad() const { return svnPad; }
    const wxString& geefSVNVersionPad() const { return svnVersionPad; }
    const wxString& geefGitPad() const { return gitPad; }
    // How long one run of the client may take (120 s unless set).
    void zetTijdslimiet(int milliseconden) { tijdslimietMs = milliseconden; }
    // One operation, from its outermost call: the first resets `gestopt`,
    // so that a stop ends the operation in which it was made, and no later
    // client of it runs; a file's copy that cannot be made is said once in
    // it. A caller that runs several operations as one command holds a
    // Ronde across them.
    class Ronde {
    public:
        explicit Ronde(DesktopVBS& v) : vbs(v) {
            if (vbs.rondeDiepte++ == 0) {
                vbs.gestopt = false;
                vbs.kopieFout.clear();
            }
        }
        ~Ronde() { --vbs.rondeDiepte; }
        Ronde(const Ronde&) = delete;
        Ronde& operator=(const Ronde&) = delete;

    private:
        DesktopVBS& vbs;
    };
    // Whether the user stopped waiting for the client in the last
    // operation; its result is then 2 and its last text says it was stopped.
    bool isGestopt() const { return gestopt; }
    // The name of the waiting window, by which tests find it.
    static const char* const wachtVensterNaam;
    // The text-entry question of the custom subcommand: returns true for OK
    // with the entered text in `waarde` (which holds the initial value). The
    // toolkit's text-entry dialog unless replaced.
    using TekstVraag = std::function<bool(wxWindow* ouder, const wxString& bericht, const wxString& titel,
                                          wxString& waarde)>;
    void zetTekstVraag(TekstVraag vraag) { tekstVraag = std::move(vraag); }

private:
    // Keeps the file whole and its permissions while a client may write it
    // (`ModusHerstel::Vastlegging`: the mode and a copy of the file, in a
    // record that the next start takes up when this process is killed).
    // Every client run meanwhile inherits the record's clients' descriptor.
    class ModusBewaarder {
    public:
        // Says so when the record or its copy cannot be made, once in a
        // Ronde (the quiet revert of a close and the update after it each
        // need the copy).
        ModusBewaarder(DesktopVBS& v, const wxFileName& bestand);
        ~ModusBewaarder();
        ModusBewaarder(const ModusBewaarder&) = delete;
        ModusBewaarder& operator=(const ModusBewaarder&) = delete;

        // Whether a client may write the file.
        bool isGereed() const;
        // After the clients: false when the file had to be put back.
        bool sluitAf();

    private:
        DesktopVBS& vbs;
        std::unique_ptr<ModusHerstel::Vastlegging> vastlegging;
        int vorigSlot;
    };

    // The busy information while an operation runs; the waiting window of a
    // run that lasts takes its place and its text. Gone with the object;
    // nothing shown for an empty text.
    class Bezig {
    public:
        Bezig(DesktopVBS& v, const wxString& tekst);
        ~Bezig();
        Bezig(const Bezig&) = delete;
        Bezig& operator=(const Bezig&) = delete;

    private:
        DesktopVBS& vbs;
        bool getoond;
    };

    int voerBewerkingUit(Bewerking bewerking, const wxFileName& bestand, uint8_t stil);
    // The run of the chosen client with these arguments in werkMap, as
    // `voerUitKommando` starts it.
    void vulOpdracht(SorvekPlatform::ProgrammaOpdracht& opdracht, const wxArrayString& argumenten,
                     const wxString& werkMap, bool opTeLezen) const;
    // After an svn client was ended in the middle of its work: `svn cleanup`
    // of the working copy in werkMap, which the client left locked; said
    // with the way out when it fails.
    void ruimWerkkopieOp(const wxString& werkMap);
    // After an operation that let svn write the working copy: the copies of
    // a conflict that svn names for the file (beside it; svn gives them the
    // mode of its own copy of each version, whatever its umask) lose every
    // permission of group and others. Run also after a stop, as the
    // clean-up is; said only when a copy's mode cannot be changed.
    void maakConflictKopieenPrive(const wxFileName& bestand);
    // Runs the client in werkMap for what it prints (with the waiting
    // window, none of its lines reported): whether it ended with status 0.
    bool voerLeesClientUit(const wxString& client, const wxArrayString& argumenten,
                           const wxString& werkMap, SorvekPlatform::ProgrammaUitkomst& uitkomst);
    // Whether the operation neither asks nor reports (the silent setting,
    // the session's first operation, or silent 1; a revert only with 1).
    bool isStilleBewerking(Bewerking bewerking, uint8_t stil) const;
    // Whether the working file has changes of its own against the
    // committed version, as the client's status (C locale, working copy
    // only) reports them: 0 a modification; 4 a conflict; 1 neither;
    // otherwise the status run's non-zero result.
    int heeftEigenWijziging(const wxFileName& bestand);
    // Before an update: 0 the file may be updated; 2 it has changes of its
    // own (said) or its status could not be read.
    int magBijwerken(const wxFileName& bestand);
    // After an update that the client ended well: 0 the file is the
    // repository's version; 2 a conflict (resolved back to the local file)
    // or a change of the file's own remains (said). The line lists keep
    // the update's lines.
    int controleerNaBijwerken(const wxFileName& bestand);
    // git pull --ff-only from the branch's upstream. A stop once the pull
    // had made the update (it ran the post-merge hook) is said as such, and
    // is result 0.
    int voerGitUpdateUit(const wxFileName& bestand);
    // After a stop of the pull: whether the branch has moved from hoofdVoor
    // (its commit before) and the file is the version of its new commit.
    bool isBijgewerktSinds(const wxFileName& bestand, const wxString& hoofdVoor);
    // Compares the file with the client's copy of its committed version, as
    // `heeftAlleenMarkeringGewijzigd` says, and keeps both in the buffers.
    int vergelijkMetVastgelegd(const wxFileName& bestand, GeheimeBytes& vastgelegd,
                               GeheimeBytes& huidig);
    // Before an update: a file that no other connection uses and that differs
    // from its committed version in the write marker's header bytes alone is
    // brought back to the committed bytes by the client's revert. 1 when it
    // was: its own header is then in `eigenKop` and the committed bytes in
    // `vastgelegd`; 0 nothing to do; 2 the client's revert failed (its lines
    // in the line lists).
    int neemVastgelegdeBytes(const wxFileName& bestand, GeheimeBytes& eigenKop,
                             GeheimeBytes& vastgelegd);
    // After that update: a file that still holds exactly the committed bytes
    // (the update brought no other version, or failed) gets its own header
    // back, so that nothing but the repository's newer version changes it.
    void zetEigenKopTerug(const wxFileName& bestand, const GeheimeBytes& eigenKop,
                          const GeheimeBytes& vastgelegd);
    // The client's revert of the file (svn revert, git checkout HEAD).
    int voerRevertUit(const wxFileName& bestand, bool opTeLezen);
    int voerGitCommitUit(const wxFileName& bestand, const wxString& bericht);
    // The status run itself: the user's or the C locale.
    int voerStatusUit(const wxFileName& bestand, bool opTeLezen);
    // The file as the client's last argument: svn reads "name@rev" as a
    // revision, so svn gets a trailing "@".
    wxString padArgument(const wxFileName& bestand) const;
    void meldRegels(const wxArrayString& regels, const wxString& lead, bool fout, bool leadEerst = false) const;
    // The error lines, or the output when the client wrote no error line.
    const wxArrayString& foutOfUitvoer() const;
    void zetStatusTekst(const wxString& tekst, int veld) const;
    // Runs `exe --version` and checks that its first line names the client.
    bool isClient(const wxString& pad, const wxString& naam) const;
    int kiesBestand(const wxString& prompt, const wxString& start, const wxString& naam, wxString& gekozen);

    wxString customKommando;
    DrieStandVlag stilleUpdateCommit;
    DrieStandVlag sessieVlag;
    DrieStandVlag autoUpdate;
    DrieStandVlag autoCommit;
    wxWindow* eigenaar;
    wxConfigBase* configuratie;
    wxStatusBar* statusBalk;
    int bestandVeld;
    int meldingVeld;
    wxArrayString uitvoerRegels;
    wxArrayString foutRegels;
    int32_t soort = 0;
    wxString svnPad;
    wxString svnVersionPad;
    wxString gitPad;
    int tijdslimietMs = 120000;
    TekstVraag tekstVraag;
    bool gestopt = false;
    // The command line of the run the user stopped; with stopMeldingZelf
    // the caller says the stop itself, once it knows what the run had done.
    wxString gestoptRegel;
    bool stopMeldingZelf = false;
    // Whether the last run was ended at the time limit (and said so).
    bool tijdOp = false;
    int rondeDiepte = 0;
    // What this Ronde said of a file's copy that could not be made.
    wxString kopieFout;
    std::unique_ptr<wxBusyInfo> bezigInfo;
    wxString bezigMelding;
    // The descriptor each client inherits while a ModusBewaarder lives.
    int clientSlot = -1;
};
