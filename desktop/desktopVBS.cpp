// DesktopVBS: the settings, the runner of the client, and the operations on
// the database file.
#include "desktop/h/desktopVBS.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/busyinfo.h>
#include <wx/config.h>
#include <wx/datetime.h>
#include <wx/filedlg.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/textdlg.h>
#include <wx/utils.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <utility>
#include <memory>
#include <optional>

#include "desktop/h/afsluitVerzoek.h"
#include "desktop/h/desktopFunkties.h"
#include "desktop/h/desktopVragen.h"
#include "desktop/h/wachtVenster.h"
#include "desktop/platform/inGebruikSlot.h"
#include "desktop/platform/modusHerstel.h"
#include "desktop/platform/programmaUitvoeren.h"
#include "desktop/platform/volledigSchrijven.h"
#include "desktop/support/geheim.h"
#include "desktop/wx/wxSQLite3/sqLite3AppBasis.h"

namespace {

const char* const groep = "/Configuratie/VBS";

wxString N(const wxFileName& bestand) { return DesktopFunkties::tussenAanhalingstekens(bestand.GetFullName(), true); }

// The command as a reader sees it: words with a blank, a quote or a
// backslash between double quotes.
wxString alsOpdrachtregel(const wxString& programma, const wxArrayString& argumenten) {
    auto woord = [](const wxString& tekst) {
        if (!tekst.empty() && tekst.find_first_of(" \t\"\\'") == wxString::npos) return tekst;
        wxString uit = "\"";
        for (const wxUniChar c : tekst) {
            if (c == '"' || c == '\\') uit += '\\';
            uit += c;
        }
        return uit + "\"";
    };
    wxString regel = woord(programma);
    for (const wxString& argument : argumenten) regel += " " + woord(argument);
    return regel;
}

// A text as one word of a shell-like command text: as it stands when it
// holds nothing a shell would split or read, otherwise between single
// quotes (a single quote itself as '\'').
wxString alsWoord(const wxString& tekst) {
    if (!tekst.empty() && tekst.find_first_of(" \t\n\"'\\") == wxString::npos) return tekst;
    wxString uit = "'";
    for (const wxUniChar c : tekst) uit += c == '\'' ? wxString("'\\''") : wxString(c);
    return uit + "'";
}

// Why an update was not made over the file's own changes.
wxString eigenWijzigingTekst(const wxFileName& bestand) {
    return _("The file") + N(bestand) +
           _("has changes of its own that are not in the repository, so it was not updated: commit or revert it "
             "first.");
}

// A client that replaces the file (an update, a revert, a custom checkout)
// must not run while another running copy of this program has the file
// open (it holds the file's in-use lock): that copy would go on in a file
// that no longer has the name, and lose what it commits there. Said, with
// what was not done, when that is so.
bool weigertOpenInAndereKopie(const wxFileName& bestand, const wxString& nietGedaan) {
    if (InGebruikSlot::geefStand(std::string(bestand.GetFullPath().fn_str())) !=
        InGebruikSlot::Stand::gehouden)
        return false;
    wxLogError("%s", _("The file") + N(bestand) +
                         _("is open in another running copy of this program,") + " " + nietGedaan +
                         ": " + _("close it there first."));
    return true;
}

// The length of SQLite's file header, which holds every byte of the write
// marker.
constexpr size_t kopLengte = 100;

// The status text of an operation whose client the user stopped.
wxString gestoptTekst(const wxFileName& bestand) {
    return _("The version control operation on") + N(bestand) + _("was stopped.");
}

// The waiting window of a client run that lasts: it names the client and
// takes the place of the busy information, which stays above every window
// (over the button too) and would be one more window saying the same.
class ClientWachter : public WachtVenster {
public:
    ClientWachter(const wxString& client_, std::unique_ptr<wxBusyInfo>& bezig_,
                  const wxString& bezigTekst_)
        : WachtVenster(DesktopVBS::wachtVensterNaam),
          client(client_),
          bezig(bezig_),
          bezigTekst(bezigTekst_) {}
    bool wachtNog() override {
        bezig.reset();
        return WachtVenster::wachtNog();
    }

protected:
    wxString titel() const override { return _("Version control"); }
    wxString tekst() const override {
        const wxString wacht =
            wxString::Format(_("Waiting for the version control client %s..."), client);
        return bezigTekst.empty() ? wacht : bezigTekst + "\n" + wacht;
    }

private:
    wxString client;
    std::unique_ptr<wxBusyInfo>& bezig;
    wxString bezigTekst;
};

// The toolkit's text-entry dialog with OK and Cancel only.
bool toolkitTekstVraag(wxWindow* ouder, const wxString& bericht, const wxString& titel, wxString& waarde) {
    wxTextEntryDialog dialoog(DesktopVragen::ouderVoor(ouder), bericht, titel, waarde,
                              wxOK | wxCANCEL);
    if (dialoog.ShowModal() != wxID_OK) return false;
    waarde = dialoog.GetValue();
    return true;
}

}  // namespace

const char* const DesktopVBS::wachtVensterNaam = "clientWachten";

DesktopVBS::Bezig::Bezig(DesktopVBS& v, const wxString& tekst) : vbs(v), getoond(!tekst.empty()) {
    if (!getoond) return;
    vbs.bezigInfo = std::make_unique<wxBusyInfo>(tekst);
    vbs.bezigMelding = tekst;
}

DesktopVBS::Bezig::~Bezig() {
    if (!getoond) return;
    vbs.bezigInfo.reset();
    vbs.bezigMelding.clear();
}

DesktopVBS::ModusBewaarder::ModusBewaarder(DesktopVBS& v, const wxFileName& bestand)
    : vbs(v),
      vastlegging(
          std::make_unique<ModusHerstel::Vastlegging>(std::string(bestand.GetFullPath().fn_str()))),
      vorigSlot(v.clientSlot) {
    vbs.clientSlot = vastlegging->geefClientSlot();
    if (vastlegging->isGereed()) return;
    const wxString melding =
        _("Before a version control client may write the file") + N(bestand) +
        _("a copy of it is kept in the state folder") +
        DesktopFunkties::tussenAanhalingstekens(wxString::FromUTF8(ModusHerstel::lijstMap()),
                                                true) +
        _("so that the file can be put back whole if the client is stopped or fails. "
          "That copy could not be made, so the client was not run:") +
        " " + wxString::FromUTF8(vastlegging->geefReden());
    // One command may need the copy more than once (the quiet revert of the
    // close, then the update): the same reason is said once.
    if (melding != vbs.kopieFout) wxLogError("%s", melding);
    vbs.kopieFout = melding;
}

DesktopVBS::ModusBewaarder::~ModusBewaarder() { sluitAf(); }

bool DesktopVBS::ModusBewaarder::isGereed() const { return vastlegging->isGereed(); }

bool DesktopVBS::ModusBewaarder::sluitAf() {
    vbs.clientSlot = vorigSlot;
    return vastlegging->sluitAf();
}

DesktopVBS::DesktopVBS(wxWindow* eigenaar_, wxConfigBase* configuratie_, wxStatusBar* statusBalk_, int bestandVeld_,
                       int meldingVeld_)
    : stilleUpdateCommit(0u),
      sessieVlag(0u),
      autoUpdate(0u),
      autoCommit(0u),
      eigenaar(eigenaar_),
      configuratie(configuratie_),
      statusBalk(statusBalk_),
      bestandVeld(bestandVeld_),
      meldingVeld(meldingVeld_),
      tekstVraag(toolkitTekstVraag) {
    if (!configuratie) return;
    configuratie->SetPath(groep);
    long waarde = 0;
    configuratie->Read("VBSSoort", &waarde, 0L);
    soort = static_cast<int32_t>(waarde);
    configuratie->Read("VBS_SVNPad", &svnPad, wxString());
    configuratie->Read("VBS_SVNVersionPad", &svnVersionPad, wxString());
    configuratie->Read("VBS_GitPad", &gitPad, wxString());
    configuratie->Read("VBS_customcommando", &customKommando, wxString());
    bool vlag = false;
    configuratie->Read("VBS_StilleUpdateCommit", &vlag, false);
    stilleUpdateCommit.zetStand(vlag ? 1 : 0);
    configuratie->Read("VBS_AutoUpdate", &vlag, false);
    autoUpdate.zetStand(vlag ? 1 : 0);
    configuratie->Read("VBS_AutoCommit", &vlag, false);
    autoCommit.zetStand(vlag ? 1 : 0);
}

DesktopVBS::~DesktopVBS() { bewaarInstellingen(); }

void DesktopVBS::bewaarInstellingen() {
    if (!configuratie) return;
    configuratie->SetPath(groep);
    configuratie->Write("VBSSoort", static_cast<long>(soort));
    configuratie->Write("VBS_SVNPad", svnPad);
    configuratie->Write("VBS_SVNVersionPad", svnVersionPad);
    configuratie->Write("VBS_GitPad", gitPad);
    configuratie->Write("VBS_customcommando", customKommando);
    configuratie->Write("VBS_StilleUpdateCommit", stilleUpdateCommit.isAan());
    configuratie->Write("VBS_AutoUpdate", autoUpdate.isAan());
    configuratie->Write("VBS_AutoCommit", autoCommit.isAan());
    configuratie->Flush();
}

// ---- the runner --------------------------------------------------------------------

int DesktopVBS::voerUitKommando(const wxArrayString& argumenten, const wxString& werkMap,
                                bool opTeLezen, GeheimeBytes* ruweUitvoer) {
    const Ronde ronde(*this);
    if (gestopt) {
        // The user stopped this operation's client: nothing more is run.
        uitvoerRegels.clear();
        foutRegels.clear();
        return 2;
    }
    SorvekPlatform::ProgrammaOpdracht opdracht;
    vulOpdracht(opdracht, argumenten, werkMap, opTeLezen);
    opdracht.ruweUitvoer = ruweUitvoer;
    const wxString client = soort == svn ? "svn" : "git";
    ClientWachter wachter(client, bezigInfo, bezigMelding);
    opdracht.wachter = &wachter;

    uitvoerRegels.clear();
    foutRegels.clear();
    tijdOp = false;
    SorvekPlatform::ProgrammaUitkomst uitkomst;
    const int einde = SorvekPlatform::voerProgrammaUit(opdracht, uitkomst);
    uitvoerRegels = uitkomst.uitvoer;
    foutRegels = uitkomst.fouten;
    const wxString regel = alsOpdrachtregel(opdracht.programma, opdracht.argumenten);
    if (einde == SorvekPlatform::ProgrammaUitkomst::nietGestart) {
        DesktopFunkties::wxErrorVeilig(_("Version Control Error: could not execute this command:") +
                                       DesktopFunkties::tussenAanhalingstekens(regel, false) + "\n" + uitkomst.reden);
        return 3;
    }
    if (einde == SorvekPlatform::ProgrammaUitkomst::gestopt) {
        gestopt = true;
        gestoptRegel = regel;
        if (!stopMeldingZelf) {
            // Stopped by the user, or by a request to end the program (a
            // signal), which stops it the same way.
            const wxString waarom =
                AfsluitVerzoek::isBezig()
                    ? wxString::Format(_("Sorvek was asked to end, so %s was ended:"), client)
                    : wxString::Format(_("You stopped waiting for %s, so it was ended:"), client);
            wxLogMessage("%s", waarom + DesktopFunkties::tussenAanhalingstekens(regel, true));
        }
        if (soort == svn) ruimWerkkopieOp(werkMap);
        return 2;
    }
    if (einde == SorvekPlatform::ProgrammaUitkomst::tijdOp) {
        tijdOp = true;
        DesktopFunkties::wxErrorVeilig(
            wxString::Format(_("Version Control Error: this command did not finish within %d seconds and was ended:"),
                             (tijdslimietMs + 999) / 1000) +
            DesktopFunkties::tussenAanhalingstekens(regel, false));
        if (soort == svn) ruimWerkkopieOp(werkMap);
        return 2;
    }
    if (uitkomst.afsluitCode != 0) return 2;
    return soort == svn && !foutRegels.empty() ? 2 : 0;
}

void DesktopVBS::vulOpdracht(SorvekPlatform::ProgrammaOpdracht& opdracht,
                             const wxArrayString& argumenten, const wxString& werkMap,
                             bool opTeLezen) const {
    opdracht.programma = soort == svn ? svnPad : gitPad;
    opdracht.argumenten = argumenten;
    if (soort == svn && !argumenten.empty() && argumenten[0] != "--")
        opdracht.argumenten.Insert("--non-interactive", 1);
    opdracht.werkMap = werkMap;
    opdracht.tijdslimietMs = tijdslimietMs;
    // git reads a path given as pathspec literally (no "*", "[" or ":"
    // magic) and never prompts on a terminal.
    opdracht.omgeving = {{"GIT_LITERAL_PATHSPECS", "1"}, {"GIT_TERMINAL_PROMPT", "0"}};
    if (opTeLezen) opdracht.omgeving.emplace_back("LC_ALL", "C");
    // While the file's copy is kept: the client and its children hold the
    // record, so that a start after a kill of this process ends them before
    // it checks the file.
    opdracht.erfDescriptor = clientSlot;
}

void DesktopVBS::ruimWerkkopieOp(const wxString& werkMap) {
    wxArrayString argumenten;
    argumenten.Add("cleanup");
    argumenten.Add("--");
    argumenten.Add(".");
    SorvekPlatform::ProgrammaOpdracht opdracht;
    vulOpdracht(opdracht, argumenten, werkMap, false);
    ClientWachter wachter("svn", bezigInfo, bezigMelding);
    opdracht.wachter = &wachter;
    SorvekPlatform::ProgrammaUitkomst uitkomst;
    if (SorvekPlatform::voerProgrammaUit(opdracht, uitkomst) ==
            SorvekPlatform::ProgrammaUitkomst::beeindigd &&
        uitkomst.afsluitCode == 0)
        return;
    for (const wxString& regel : uitkomst.fouten) wxLogWarning("%s", regel);
    wxLogWarning(
        "%s",
        _("svn was ended in the middle of its work, and the working copy it leaves locked could not be "
          "cleaned up. Before the next version control operation, run \"svn cleanup\" in") +
            DesktopFunkties::tussenAanhalingstekens(werkMap, true).Trim() + ".");
}

bool DesktopVBS::voerLeesClientUit(const wxString& client, const wxArrayString& argumenten,
                                   const wxString& werkMap,
                                   SorvekPlatform::ProgrammaUitkomst& uitkomst) {
    SorvekPlatform::ProgrammaOpdracht opdracht;
    vulOpdracht(opdracht, argumenten, werkMap, true);
    ClientWachter wachter(client, bezigInfo, bezigMelding);
    opdracht.wachter = &wachter;
    return SorvekPlatform::voerProgrammaUit(opdracht, uitkomst) ==
               SorvekPlatform::ProgrammaUitkomst::beeindigd &&
           uitkomst.afsluitCode == 0;
}

void DesktopVBS::maakConflictKopieenPrive(const wxFileName& bestand) {
    // svn names the copies of a conflict (the file's older and newer
    // committed versions, and for a text file its own) in the file's
    // `svn info`; the XML form gives their full paths.
    wxArrayString argumenten;
    argumenten.Add("info");
    argumenten.Add("--xml");
    argumenten.Add("--");
    argumenten.Add(padArgument(bestand));
    SorvekPlatform::ProgrammaUitkomst uitkomst;
    if (!voerLeesClientUit("svn", argumenten, bestand.GetPath(), uitkomst)) return;
    const int map = ::open(bestand.GetPath().fn_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat mapInfo {};
    if (map < 0 || ::fstat(map, &mapInfo) != 0) {
        if (map >= 0) ::close(map);
        return;
    }
    static const char* const kopieTags[] = {"prev-base-file", "prev-wc-file", "cur-base-file"};
    for (const wxString& regel : uitkomst.uitvoer) {
        for (const char* tag : kopieTags) {
            const wxString open = wxString("<") + tag + ">";
            const wxString sluit = wxString("</") + tag + ">";
            const int begin = regel.Find(open);
            const int einde = regel.Find(sluit);
            if (begin == wxNOT_FOUND || einde == wxNOT_FOUND || einde < begin) continue;
            wxString pad = regel.Mid(static_cast<size_t>(begin) + open.length(),
                                     static_cast<size_t>(einde - begin) - open.length());
            pad.Replace("&lt;", "<");
            pad.Replace("&gt;", ">");
            pad.Replace("&quot;", "\"");
            pad.Replace("&apos;", "'");
            pad.Replace("&amp;", "&");
            wxFileName kopie(pad);
            if (!kopie.IsAbsolute()) kopie.MakeAbsolute(bestand.GetPath());
            // Only a copy beside the file: a regular file of the user there,
            // not followed through a link; permissions are only taken away.
            struct stat info {};
            if (::stat(kopie.GetPath().fn_str(), &info) != 0 || info.st_dev != mapInfo.st_dev ||
                info.st_ino != mapInfo.st_ino)
                continue;
            const int fd =
                ::openat(map, kopie.GetFullName().fn_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0) continue;
            if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::getuid() &&
                (info.st_mode & 07077) != 0) {
                const std::string viaFd = "/proc/self/fd/" + std::to_string(fd);
                if (::chmod(viaFd.c_str(), info.st_mode & 0700) != 0)
                    wxLogWarning("%s", _("The copy") +
                                           DesktopFunkties::tussenAanhalingstekens(
                                               kopie.GetFullPath(), true) +
                                           _("that svn made of the file") + N(bestand) +
                                           _("for a conflict stays readable by others:") + " " +
                                           wxString(std::strerror(errno)));
            }
            ::close(fd);
        }
    }
    ::close(map);
}

wxString DesktopVBS::padArgument(const wxFileName& bestand) const {
    const wxString pad = bestand.GetFullPath();
    return soort == svn ? pad + "@" : pad;
}

// ---- reporting ------------------------------------------------------------------------

void DesktopVBS::meldRegels(const wxArrayString& regels, const wxString& lead, bool fout, bool leadEerst) const {
    auto meld = [fout](const wxString& tekst) {
        if (fout)
            wxLogError("%s", tekst);
        else
            wxLogMessage("%s", tekst);
    };
    if (leadEerst) meld(lead);
    for (const wxString& regel : regels) meld(regel);
    if (!leadEerst) meld(lead);
}

const wxArrayString& DesktopVBS::foutOfUitvoer() const { return foutRegels.empty() ? uitvoerRegels : foutRegels; }

void DesktopVBS::zetStatusTekst(const wxString& tekst, int veld) const {
    if (statusBalk && veld >= 0 && veld < statusBalk->GetFieldsCount()) statusBalk->SetStatusText(tekst, veld);
}

// ---- status and the checks ----------------------------------------------------------------

int DesktopVBS::voerStatusUit(const wxFileName& bestand, bool opTeLezen) {
    wxArrayString argumenten;
    argumenten.Add("status");
    if (soort == svn) {
        // The checks read the working copy only; the user's request also
        // asks the repository for newer versions.
        if (!opTeLezen) argumenten.Add("--show-updates");
        argumenten.Add("--verbose");
    } else {
        argumenten.Add("-s");
    }
    argumenten.Add("--");
    argumenten.Add(padArgument(bestand));
    return voerUitKommando(argumenten, bestand.GetPath(), opTeLezen);
}

int DesktopVBS::verzoekStatus(const wxFileName& bestand, uint8_t stil) {
    if (soort == geen) return 3;
    const Ronde ronde(*this);
    const Bezig bezig(
        *this, stil ? wxString()
                    : _("The version control status request is being executed, please wait."));
    if (!stil) {
        zetStatusTekst(_("Requesting the status of") + N(bestand) + _("from version control"), meldingVeld);
    }
    int resultaat = 5;
    if (soort == svn || soort == git) {
        resultaat = voerStatusUit(bestand, stil != 0);
        if (!stil && !gestopt) {
            const bool isSvn = soort == svn;
            if (resultaat != 0)
                meldRegels(foutOfUitvoer(),
                           isSvn ? _("The SVN status request encountered the following errors:")
                                 : _("The Git status request encountered the following errors:"),
                           true, !isSvn);
            if (resultaat == 0 || !foutRegels.empty())
                meldRegels(uitvoerRegels,
                           isSvn ? _("The SVN status request was executed with the following results:")
                                 : _("The Git status request was executed with the following results:"),
                           false, !isSvn);
        }
    }
    if (!stil) {
        zetStatusTekst(gestopt
                           ? gestoptTekst(bestand)
                           : _("The Version control status of") + N(bestand) + _("was requested"),
                       meldingVeld);
        zetStatusTekst(_("File :") + " " + bestand.GetFullPath(), bestandVeld);
    }
    return resultaat;
}

int DesktopVBS::heeftWijzigingen(const wxFileName& bestand) {
    const int resultaat = verzoekStatus(bestand, 1);
    if (resultaat != 0) return resultaat;
    for (const wxString& regel : uitvoerRegels) {
        if (regel.StartsWith("M")) return 0;
        // git: the second column is the working file against the index; a
        // change not yet staged is a change all the same.
        if (soort == git && regel.length() > 1 && regel[1] == 'M') return 0;
    }
    return 1;
}

int DesktopVBS::controleerSVNMap(const wxFileName& bestand) { return verzoekStatus(bestand, 1); }

int DesktopVBS::controleerGitMap(const wxFileName& bestand) {
    const int resultaat = verzoekStatus(bestand, 1);
    if (foutRegels.empty()) return resultaat;
    const wxString& eerste = foutRegels[0];
    if (eerste.Contains("not a git repository") || eerste.Contains("fatal")) return 2;
    return 0;
}

// ---- commit, update, revert ------------------------------------------------------------------

int DesktopVBS::commit(const wxFileName& bestand, uint8_t stil) {
    return voerBewerkingUit(Bewerking::commit, bestand, stil);
}

int DesktopVBS::update(const wxFileName& bestand, uint8_t stil) {
    return voerBewerkingUit(Bewerking::update, bestand, stil);
}

int DesktopVBS::revert(const wxFileName& bestand, uint8_t stil) {
    return voerBewerkingUit(Bewerking::revert, bestand, stil);
}

int DesktopVBS::voerGitCommitUit(const wxFileName& bestand, const wxString& bericht) {
    const wxString map = bestand.GetPath();
    wxArrayString voegToe;
    voegToe.Add("add");
    voegToe.Add("--");
    voegToe.Add(padArgument(bestand));
    if (const int resultaat = voerUitKommando(voegToe, map); resultaat != 0) return resultaat;
    // Status 0: the index holds no change of the file against HEAD.
    wxArrayString verschil;
    verschil.Add("diff");
    verschil.Add("--cached");
    verschil.Add("--quiet");
    verschil.Add("--");
    verschil.Add(padArgument(bestand));
    const int resultaat = voerUitKommando(verschil, map, true);
    if (resultaat == 3) return resultaat;
    if (resultaat == 0) {
        wxLogError("%s", _("There was nothing to commit: the file holds no change against the repository."));
        return 2;
    }
    wxArrayString argumenten;
    argumenten.Add("commit");
    argumenten.Add("-m");
    argumenten.Add(bericht);
    argumenten.Add("--");
    argumenten.Add(padArgument(bestand));
    return voerUitKommando(argumenten, map);
}

int DesktopVBS::voerGitUpdateUit(const wxFileName& bestand) {
    const wxString map = bestand.GetPath();
    // "pull <file>" would take the path for a remote: the working copy is
    // brought up to date from the upstream of its branch, by fast-forward
    // only, so no merge is ever made in a password database.
    wxArrayString stroomop;
    stroomop.Add("rev-parse");
    stroomop.Add("--abbrev-ref");
    stroomop.Add("--symbolic-full-name");
    stroomop.Add("@{upstream}");
    const int gevonden = voerUitKommando(stroomop, map, true);
    if (gevonden == 3) return gevonden;
    if (gevonden != 0) {
        if (!gestopt)
            wxLogError("%s", _("The Git working copy has no upstream branch to update from."));
        return 2;
    }
    // The branch's commit before the pull: after a stop it tells whether
    // the pull had moved the branch already.
    wxArrayString hoofd;
    hoofd.Add("rev-parse");
    hoofd.Add("--verify");
    hoofd.Add("-q");
    hoofd.Add("HEAD");
    const wxString hoofdVoor = voerUitKommando(hoofd, map, true) == 0 && uitvoerRegels.size() == 1
                                   ? uitvoerRegels[0]
                                   : wxString();
    if (gestopt) return 2;
    wxArrayString argumenten;
    argumenten.Add("pull");
    argumenten.Add("--ff-only");
    stopMeldingZelf = true;
    const int resultaat = voerUitKommando(argumenten, map);
    stopMeldingZelf = false;
    if (gestopt) {
        // git writes the newer file, then moves the branch to it, and only
        // then runs what follows a merge (the post-merge hook): a stop there
        // ends that, while the update is made.
        const wxString regel = DesktopFunkties::tussenAanhalingstekens(gestoptRegel, true);
        if (!hoofdVoor.empty() && isBijgewerktSinds(bestand, hoofdVoor)) {
            wxLogMessage("%s",
                         _("You stopped waiting for git after the update was made:") + N(bestand) +
                             _("is the newer version from the repository, and the branch was "
                               "moved to it. The rest of git's run was ended:") +
                             regel);
            return 0;
        }
        wxLogMessage(
            "%s",
            wxString::Format(_("You stopped waiting for %s, so it was ended:"), "git") + regel);
        return 2;
    }
    // Only what is known: a pull ended at the time limit is said as such
    // already, and git's own lines tell why a pull failed.
    if (resultaat == 2 && !tijdOp)
        wxLogError("%s", _("The Git working copy could not be brought up to date by a fast-forward "
                           "from its upstream."));
    return resultaat;
}

bool DesktopVBS::isBijgewerktSinds(const wxFileName& bestand, const wxString& hoofdVoor) {
    // One status run after the stop (no client of the operation runs any
    // more, so it is run here itself, with the waiting window): the
    // branch's commit, and the file's line when it differs from it.
    wxArrayString argumenten;
    argumenten.Add("status");
    argumenten.Add("--porcelain=v2");
    argumenten.Add("--branch");
    argumenten.Add("--untracked-files=no");
    argumenten.Add("--");
    argumenten.Add(padArgument(bestand));
    SorvekPlatform::ProgrammaUitkomst uitkomst;
    if (!voerLeesClientUit("git", argumenten, bestand.GetPath(), uitkomst)) return false;
    bool verplaatst = false;
    for (const wxString& regel : uitkomst.uitvoer) {
        wxString hoofd;
        if (regel.StartsWith("# branch.oid ", &hoofd))
            verplaatst = hoofd != hoofdVoor && hoofd != "(initial)";
        else if (!regel.StartsWith("#"))
            return false;  // the file differs from the branch's commit
    }
    return verplaatst;
}

bool DesktopVBS::isStilleBewerking(Bewerking bewerking, uint8_t stil) const {
    // A revert throws the file's changes away: the user's own revert is
    // always confirmed; only the close's revert of an unchanged file is not.
    if (bewerking == Bewerking::revert) return stil == 1;
    return stilleUpdateCommit.isStand(1) || sessieVlag.isStand(0) || stil == 1;
}

int DesktopVBS::bevestig(Bewerking bewerking, const wxFileName& bestand) {
    if (soort == geen || isStilleBewerking(bewerking, 0)) return 0;
    wxString vraag, vraagNa;
    switch (bewerking) {
        case Bewerking::commit:
            vraag = _("Do you want to commit");
            vraagNa = _("to a version control repository?");
            break;
        case Bewerking::update:
            vraag = _("Do you want to update");
            vraagNa = _("from a version control repository?");
            break;
        case Bewerking::revert:
            vraag = _("Do you want to revert");
            vraagNa = _("from a version control repository?");
            break;
    }
    const wxString tekst =
        vraag + N(bestand) + vraagNa + "\n" +
        _("The application might stall or behave unexpectedly if no version control is "
          "exercised over the file.");
    return DesktopVragen::huidige().berichtVenster(eigenaar, tekst, _("Confirm"),
                                                   wxYES_NO | wxICON_QUESTION) == wxID_YES
               ? 0
               : 5;
}

int DesktopVBS::heeftEigenWijziging(const wxFileName& bestand) {
    const int resultaat = verzoekStatus(bestand, 1);
    if (resultaat != 0) return resultaat;
    bool gewijzigd = false;
    for (const wxString& regel : uitvoerRegels) {
        if (soort == svn) {
            // The columns of the file's line: 1 its contents (M modified, C
            // conflicted, R replaced, A added, D deleted, ! missing, ~
            // obstructed; blank, ? and I are no change of its own), 2 its
            // properties, 7 a tree conflict. The summary that follows is
            // no file's line.
            if (regel.StartsWith("Summary of conflicts")) break;
            if (regel.length() < 7) continue;
            if (regel[0] == 'C' || regel[1] == 'C' || regel[6] == 'C') return 4;
            if (wxString(" ?IX").Find(regel[0]) == wxNOT_FOUND || regel[1] != ' ') gewijzigd = true;
        } else {
            // git: the two columns of the short status; an unmerged path
            // (U in either, or both added or deleted) is a conflict, any
            // other line but an untracked or ignored file a change.
            if (regel.length() < 3 || regel.StartsWith("??") || regel.StartsWith("!!")) continue;
            const wxString xy = regel.Left(2);
            if (xy.Contains("U") || xy == "AA" || xy == "DD") return 4;
            gewijzigd = true;
        }
    }
    return gewijzigd ? 0 : 1;
}

int DesktopVBS::magBijwerken(const wxFileName& bestand) {
    const int eigen = heeftEigenWijziging(bestand);
    if (eigen == 1) return 0;
    if (eigen == 0 || eigen == 4)
        wxLogError("%s", eigenWijzigingTekst(bestand));
    else if (!gestopt)
        wxLogError(
            "%s",
            _("The version control status of the file could not be read, so it was not updated."));
    return 2;
}

int DesktopVBS::controleerNaBijwerken(const wxFileName& bestand) {
    // The update's own lines stay the ones reported.
    const wxArrayString uitvoer = uitvoerRegels;
    const wxArrayString fouten = foutRegels;
    const int eigen = heeftEigenWijziging(bestand);
    int resultaat = 0;
    if (eigen == 4) {
        // The client merged nothing and left a conflict (svn ends such an
        // update with status 0, and puts whole copies of the database
        // beside it): the local file is the resolution, and those copies go.
        resultaat = 2;
        wxArrayString argumenten;
        argumenten.Add("resolve");
        argumenten.Add("--accept");
        argumenten.Add("working");
        argumenten.Add("--");
        argumenten.Add(padArgument(bestand));
        const bool opgelost =
            soort == svn && voerUitKommando(argumenten, bestand.GetPath(), true) == 0;
        wxLogError(
            "%s",
            _("The version control client reported a conflict between the file's own changes and the "
              "repository's newer version, so the file was not updated."));
        if (opgelost)
            wxLogError(
                "%s",
                _("The file was kept as it was, with its own changes. A commit now would replace the "
                  "repository's newer version; a revert takes that version instead."));
        else
            wxLogError(
                "%s",
                _("The conflict could not be resolved back to the file; please resolve it with the "
                  "version control client."));
    } else if (eigen == 0) {
        resultaat = 2;
        wxLogError("%s", eigenWijzigingTekst(bestand));
    } else if (eigen != 1) {
        resultaat = 2;
        if (!gestopt)
            wxLogError(
                "%s",
                _("The version control status of the file could not be read after the update."));
    }
    uitvoerRegels = uitvoer;
    foutRegels = fouten;
    return resultaat;
}

int DesktopVBS::voerBewerkingUit(Bewerking bewerking, const wxFileName& bestand,
                                 uint8_t stilArgument) {
    if (soort == geen) return 1;
    const Ronde ronde(*this);
    const bool stil = isStilleBewerking(bewerking, stilArgument);

    wxString bezigTekst, voortgang, svnWaarschuwing, gitWaarschuwing, svnFout, svnResultaat,
        gitFout, gitResultaat, slot, mislukt;
    switch (bewerking) {
        case Bewerking::commit:
            bezigTekst = _("The application is doing a version control commit, please wait.....");
            voortgang = _("Committing of") + N(bestand) + _("to version control");
            svnWaarschuwing = _("The directory you want to commit is not an SVN controlled directory.");
            gitWaarschuwing = _("The directory you want to commit is not a Git controlled directory.");
            svnFout = _("The SVN commit request encountered the following errors:");
            svnResultaat = _("The SVN commit request was executed with the following results:");
            gitFout = _("The Git commit request encountered the following errors:");
            gitResultaat = _("The Git commit request was executed with the following results:");
            slot = N(bestand) + _("was committed to version control");
            mislukt = N(bestand) + _("was not committed to version control");
            break;
        case Bewerking::update:
            bezigTekst = _("The application is doing a version control update, please wait.....");
            voortgang = _("Updating of") + N(bestand) + _("from version control");
            svnWaarschuwing = _("The directory you want to update is not an SVN controlled directory.");
            gitWaarschuwing = _("The directory you want to update is not a Git controlled directory.");
            svnFout = _("The SVN update request encountered the following errors:");
            svnResultaat = _("The SVN update request was executed with the following results:");
            gitFout = _("The Git pull request encountered the following errors:");
            gitResultaat = _("The Git pull request was executed with the following results:");
            slot = N(bestand) + _("was updated from version control");
            mislukt = N(bestand) + _("was not updated from version control");
            break;
        case Bewerking::revert:
            bezigTekst = _("The application is doing a version control reversion, please wait.....");
            voortgang = _("Reverting") + N(bestand) + _("to the latest repository version");
            svnWaarschuwing = _("The directory you want to revert is not an SVN controlled directory.");
            gitWaarschuwing = _("The directory you want to revert is not a Git controlled directory.");
            svnFout = _("The SVN revert request encountered the following errors:");
            svnResultaat = _("The SVN revert request was executed with the following results:");
            gitFout = _("The Git revert HEAD request encountered the following errors:");
            gitResultaat = _("The Git revert HEAD request was executed with the following results:");
            slot = N(bestand) + _("was reverted to the latest repository version");
            mislukt = N(bestand) + _("was not reverted to the latest repository version");
            break;
    }

    if (!stil && stilArgument != 2 && bevestig(bewerking, bestand) != 0) return 5;
    const Bezig bezig(*this, bewerking != Bewerking::revert || !stil ? bezigTekst : wxString());
    // The program's own quiet revert (of a file that only carries the write
    // marker) is not the user's first operation of the session.
    if (bewerking != Bewerking::revert || stilArgument != 1) sessieVlag.zetAan();
    const wxString datum = wxDateTime::Now().Format("%Y-%m-%d");
    zetStatusTekst(voortgang, meldingVeld);

    const wxString map = bestand.GetPath();
    int resultaat = 2;
    bool gedraaid = false;
    // A copy of this program that has the file open (it holds the file's
    // in-use lock) would go on in a file the client replaced. That is the
    // reason to say, before anything else is tried (the copy of the file,
    // which that copy's pending change may keep waiting), and not the write
    // marker it keeps in the file, which the status shows as a change of the
    // file's own.
    const bool andereKopie =
        (bewerking == Bewerking::revert &&
         weigertOpenInAndereKopie(bestand, _("so it was not reverted"))) ||
        (bewerking == Bewerking::update &&
         weigertOpenInAndereKopie(bestand, _("so it was not updated")));
    std::optional<ModusBewaarder> modus;
    if (!andereKopie) modus.emplace(*this, bestand);
    // An update goes ahead over a file without changes of its own only. A
    // difference in the write marker alone is none (the close of a file
    // whose committed version carries a marker leaves marker 0): the file
    // goes back to the committed bytes first.
    GeheimeBytes eigenKop;
    GeheimeBytes vastgelegd;
    bool kopBewaard = false;
    auto weigertUpdate = [&] {
        if (bewerking != Bewerking::update) return false;
        const int terug = neemVastgelegdeBytes(bestand, eigenKop, vastgelegd);
        kopBewaard = terug == 1;
        if (terug == 2) {
            // The client's own reason (a working copy left locked, say), not
            // the file's difference that it could not take away.
            resultaat = 2;
            if (!gestopt)
                meldRegels(
                    foutOfUitvoer(),
                    _("The file") + N(bestand) +
                        _("could not be brought back to its committed version before the update, so "
                          "it was not updated. The version control client said:"),
                    true, true);
            return true;
        }
        resultaat = magBijwerken(bestand);
        return resultaat != 0;
    };
    if (andereKopie || !modus->isGereed()) {
        // Said: no client runs beside another copy that has the file open,
        // nor without the file's copy.
    } else if (soort == svn) {
        if (controleerSVNMap(bestand) != 0) {
            if (!gestopt) wxLogWarning("%s", _("Subversion warning :") + svnWaarschuwing);
            resultaat = gestopt ? 2 : 1;
        } else if (weigertUpdate()) {
            // Nothing run: svn would end an update over the file's own
            // changes with a conflict (and status 0) instead.
        } else {
            wxArrayString argumenten;
            switch (bewerking) {
                case Bewerking::commit:
                    argumenten.Add("commit");
                    argumenten.Add("-m");
                    argumenten.Add(datum);
                    break;
                case Bewerking::update:
                    argumenten.Add("update");
                    break;
                case Bewerking::revert:
                    argumenten.Add("revert");
                    break;
            }
            argumenten.Add("--");
            argumenten.Add(padArgument(bestand));
            resultaat = voerUitKommando(argumenten, map);
            if (resultaat == 0 && bewerking == Bewerking::update)
                resultaat = controleerNaBijwerken(bestand);
            // svn commits an unchanged file without a word: nothing happened.
            if (resultaat == 0 && bewerking == Bewerking::commit && uitvoerRegels.empty()) {
                wxLogError("%s",
                           _("There was nothing to commit: the file holds no change against the repository."));
                resultaat = 2;
            }
            gedraaid = true;
        }
    } else if (soort == git) {
        if (controleerGitMap(bestand) != 0) {
            if (!gestopt) wxLogWarning("%s", _("Git warning :") + gitWaarschuwing);
            resultaat = gestopt ? 2 : 1;
        } else if (weigertUpdate()) {
            // Nothing run: the file's own changes stay as they are.
        } else {
            switch (bewerking) {
                case Bewerking::commit:
                    resultaat = voerGitCommitUit(bestand, datum);
                    break;
                case Bewerking::update:
                    resultaat = voerGitUpdateUit(bestand);
                    // After a stop the update's check was made already.
                    if (resultaat == 0 && !gestopt) resultaat = controleerNaBijwerken(bestand);
                    break;
                case Bewerking::revert:
                    resultaat = voerRevertUit(bestand, false);
                    break;
            }
            gedraaid = true;
        }
    }
    if (kopBewaard) zetEigenKopTerug(bestand, eigenKop, vastgelegd);
    // A client that left no whole file: the file is as it was, said.
    if (modus && !modus->sluitAf() && resultaat == 0) resultaat = 2;
    // svn gives a conflict's copies of the file the mode of its own copy of
    // each version, whatever the umask: they are made the user's alone,
    // also those an earlier operation left (a copy of this program killed
    // during its update, whose client went on).
    if (soort == svn && modus && modus->isGereed()) maakConflictKopieenPrive(bestand);

    if (gedraaid && !stil && !gestopt) {
        const bool isSvn = soort == svn;
        if (resultaat != 0) {
            meldRegels(foutOfUitvoer(), isSvn ? svnFout : gitFout, true);
        } else {
            wxArrayString regels = foutRegels;
            for (const wxString& regel : uitvoerRegels) regels.Add(regel);
            meldRegels(regels, isSvn ? svnResultaat : gitResultaat, false);
        }
    }
    // The last text says what happened: a failure never reads as done.
    // A stop after the update was made leaves result 0.
    zetStatusTekst(resultaat == 0 ? slot : gestopt ? gestoptTekst(bestand) : mislukt, meldingVeld);
    zetStatusTekst(_("File :") + " " + bestand.GetFullPath(), bestandVeld);
    return resultaat;
}

int DesktopVBS::heeftAlleenMarkeringGewijzigd(const wxFileName& bestand) {
    GeheimeBytes vastgelegd;
    GeheimeBytes huidig;
    return vergelijkMetVastgelegd(bestand, vastgelegd, huidig);
}

int DesktopVBS::vergelijkMetVastgelegd(const wxFileName& bestand, GeheimeBytes& vastgelegd,
                                       GeheimeBytes& huidig) {
    wxArrayString argumenten;
    if (soort == svn) {
        // The working copy's own copy of the committed file.
        argumenten.Add("cat");
        argumenten.Add("-r");
        argumenten.Add("BASE");
        argumenten.Add("--");
        argumenten.Add(padArgument(bestand));
    } else if (soort == git) {
        // The file as HEAD holds it, in its working-tree form (the same
        // filters as a checkout); "./" names it from the working folder.
        argumenten.Add("cat-file");
        argumenten.Add("--filters");
        argumenten.Add("HEAD:./" + bestand.GetFullName());
    } else {
        return 2;
    }
    const int resultaat = voerUitKommando(argumenten, bestand.GetPath(), true, &vastgelegd);
    if (resultaat != 0) return resultaat;
    if (!Geheim::leesBestand(bestand.GetFullPath().fn_str(), huidig)) return 1;
    const std::string& a = vastgelegd.bytes();
    const std::string& b = huidig.bytes();
    if (a.size() != b.size() || a.size() < kopLengte || a == b) return 1;
    // The bytes of SQLite's file header that a transaction writing only
    // the user_version changes: the file change counter (24-27), the
    // user_version itself (60-63), the version-valid-for number (92-95)
    // and the number of the SQLite library that wrote the file (96-99,
    // different when another release wrote the committed version).
    static constexpr std::array<std::pair<size_t, size_t>, 3> markeringBytes = {
        {{24, 28}, {60, 64}, {92, 100}}};
    size_t vanaf = 0;
    for (const auto& [begin, einde] : markeringBytes) {
        if (a.compare(vanaf, begin - vanaf, b, vanaf, begin - vanaf) != 0) return 1;
        vanaf = einde;
    }
    if (a.compare(vanaf, std::string::npos, b, vanaf, std::string::npos) != 0) return 1;
    // A committed version with a marker of its own (committed while a copy
    // had the file open) would bring that marker back with a revert, and
    // every later start would take the file for one in use.
    return a.compare(60, 4, std::string(4, '\0')) == 0 ? 0 : 4;
}

int DesktopVBS::voerRevertUit(const wxFileName& bestand, bool opTeLezen) {
    // The file as the committed version holds it, nothing else touched.
    wxArrayString argumenten;
    if (soort == svn) {
        argumenten.Add("revert");
    } else {
        argumenten.Add("checkout");
        argumenten.Add("HEAD");
    }
    argumenten.Add("--");
    argumenten.Add(padArgument(bestand));
    return voerUitKommando(argumenten, bestand.GetPath(), opTeLezen);
}

int DesktopVBS::neemVastgelegdeBytes(const wxFileName& bestand, GeheimeBytes& eigenKop,
                                     GeheimeBytes& vastgelegd) {
    // A copy of the program (or another program) with the file open would
    // go on writing into the file the client replaced.
    if (SQLite3Basis::wordtGebruiktDoorAnder(std::string(bestand.GetFullPath().utf8_str()), 0))
        return 0;
    GeheimeBytes huidig;
    const int verschil = vergelijkMetVastgelegd(bestand, vastgelegd, huidig);
    // 4: the committed version carries a marker of its own, which the
    // revert brings back until the update replaces the file or the own
    // header is put back.
    if (verschil != 0 && verschil != 4) return 0;
    if (voerRevertUit(bestand, false) != 0) return 2;
    eigenKop.wis();
    eigenKop.voegToe(huidig.bytes().data(), kopLengte);
    return 1;
}

void DesktopVBS::zetEigenKopTerug(const wxFileName& bestand, const GeheimeBytes& eigenKop,
                                  const GeheimeBytes& vastgelegd) {
    const std::string pad(bestand.GetFullPath().fn_str());
    GeheimeBytes nu;
    if (!Geheim::leesBestand(pad.c_str(), nu) || nu.bytes() != vastgelegd.bytes()) return;
    // The file and the committed version differ in these header bytes
    // alone: writing them in place gives the file back as it was.
    const int fd = ::open(pad.c_str(), O_WRONLY | O_CLOEXEC);
    bool gelukt = fd >= 0 && VolledigSchrijven::schrijfOp(fd, 0, eigenKop.bytes().data(),
                                                          eigenKop.bytes().size());
    gelukt = gelukt && ::fsync(fd) == 0;
    const int fout = errno;
    if (fd >= 0) ::close(fd);
    if (!gelukt)
        wxLogError("%s", _("The file") + N(bestand) +
                             _("keeps the write marker of its committed version:") + " " +
                             wxString(std::strerror(fout)));
}

// ---- custom subcommand ----------------------------------------------------------------------

int DesktopVBS::custom(const wxFileName& bestand) {
    wxString tekst;
    const int gevraagd = vraagCustom(bestand, tekst);
    return gevraagd != 0 ? gevraagd : voerCustomUit(bestand, tekst);
}

int DesktopVBS::vraagCustom(const wxFileName& bestand, wxString& tekst) {
    if (soort == geen) return 1;
    zetStatusTekst(_("Execute a custom version control command"), meldingVeld);
    wxString titel, eersteRegel, standaard;
    if (soort == svn) {
        // The text is the whole argument list: the default names the file,
        // quoted as a shell would need it, so that it stays one word. It is
        // offered for this file only and never kept for another.
        standaard = "info " + alsWoord(bestand.GetFullPath());
        titel = _("SVN custom command");
        eersteRegel = _("Please enter the svn subcommand field, e.g \"revert\" or \"cleanup\".");
    } else if (soort == git) {
        titel = _("Git custom command");
        eersteRegel = _("Please enter the git subcommand field, e.g \"grep\" or \"tag\".");
    } else {
        return 2;
    }
    wxString waarde = customKommando.empty() ? standaard : customKommando;
    if (!tekstVraag(eigenaar, eersteRegel + "\n" + _("File path is :") + bestand.GetFullPath(), titel, waarde))
        return 5;
    customKommando = waarde == standaard ? wxString() : waarde;
    tekst = waarde;
    return 0;
}

int DesktopVBS::voerCustomUit(const wxFileName& bestand, const wxString& waarde) {
    if (soort != svn && soort != git) return soort == geen ? 1 : 2;
    const Ronde ronde(*this);
    wxBusyCursor zandloper;
    const wxString Q = DesktopFunkties::tussenAanhalingstekens(waarde, true);
    const wxString wie = soort == svn ? _("The SVN command") : _("The Git command");
    // The user's words as a shell would split them, but never a shell, and
    // nothing added: the client runs in the file's folder.
    wxArrayString argumenten;
    if (!SorvekPlatform::splitsWoorden(waarde, argumenten)) {
        uitvoerRegels.clear();
        foutRegels.clear();
        wxLogError("%s", _("The command has a quote that is not closed."));
        wxLogError("%s", wie + Q + _("encountered the following errors:"));
        return 2;
    }
    int resultaat = 2;
    if (weigertOpenInAndereKopie(bestand, _("so the command was not run"))) {
        // Refused: a subcommand may replace the file (a checkout, a revert).
        uitvoerRegels.clear();
        foutRegels.clear();
    } else {
        // A subcommand may write the file too (a checkout, a revert).
        ModusBewaarder modus(*this, bestand);
        if (modus.isGereed()) {
            resultaat = voerUitKommando(argumenten, bestand.GetPath());
            if (!modus.sluitAf() && resultaat == 0) resultaat = 2;
            // A subcommand (an update, a merge) may leave a conflict's copies.
            if (soort == svn) maakConflictKopieenPrive(bestand);
        } else {
            uitvoerRegels.clear();
            foutRegels.clear();
        }
    }
    if (gestopt)
        zetStatusTekst(gestoptTekst(bestand), meldingVeld);
    else if (resultaat != 0)
        meldRegels(foutOfUitvoer(), wie + Q + _("encountered the following errors:"), true);
    else {
        wxArrayString regels = foutRegels;
        for (const wxString& regel : uitvoerRegels) regels.Add(regel);
        meldRegels(regels, wie + Q + _("was executed with the following results:"), false);
    }
    return resultaat;
}

// ---- choice of the client --------------------------------------------------------------------

bool DesktopVBS::isClient(const wxString& pad, const wxString& naam) const {
    SorvekPlatform::ProgrammaOpdracht opdracht;
    opdracht.programma = pad;
    opdracht.argumenten.Add("--version");
    opdracht.omgeving = {{"LC_ALL", "C"}};
    opdracht.tijdslimietMs = std::min(tijdslimietMs, 10000);
    SorvekPlatform::ProgrammaUitkomst uitkomst;
    if (SorvekPlatform::voerProgrammaUit(opdracht, uitkomst) != 0 || uitkomst.afsluitCode != 0) return false;
    if (uitkomst.uitvoer.empty()) return false;
    const wxString& eerste = uitkomst.uitvoer[0];
    return naam == "git" ? eerste.StartsWith("git version ") : eerste.StartsWith(naam + ", version ");
}

int DesktopVBS::kiesBestand(const wxString& prompt, const wxString& start, const wxString& naam, wxString& gekozen) {
    return DesktopVragen::huidige().bestandsDialoog(
        eigenaar, prompt.BeforeFirst('\n') + prompt.AfterFirst('\n'), wxFileName(start).GetPath(),
        naam, wxEmptyString, wxFD_OPEN | wxFD_FILE_MUST_EXIST, gekozen);
}

int DesktopVBS::selekteer(int gevraagdeSoort) {
    // Where a dialog starts when nothing valid is stored: the client found
    // in $PATH, else the usual folder.
    auto startBestand = [](const wxString& opgeslagen, const wxString& naam) {
        if (!opgeslagen.empty() && wxFileName::FileExists(opgeslagen)) return opgeslagen;
        const wxString gevonden = SorvekPlatform::zoekInPad(naam);
        return gevonden.empty() ? wxString("/usr/bin/" + naam) : gevonden;
    };
    auto isGeldig = [this](const wxString& pad, const wxString& naam) {
        const wxFileName bestand(pad);
        return bestand.GetFullName() == naam && bestand.FileExists() && isClient(pad, naam);
    };

    switch (gevraagdeSoort) {
        case geen:
            soort = geen;
            wxLogMessage("%s", _("Version control mechanism disabled."));
            return 0;
        case svn: {
            static const wxString svnPrompt =
                _("Please find the path to the SVN executable file \"svn\".") + "\n" +
                _(" (Debian: install the package \"subversion\".)");
            static const wxString svnVersionPrompt = _("Please find the path to the SVN executable file \"svnversion\".");
            const wxString geenGeldige =
                _("No valid SVN version binary found or selected. Please make sure you select the right file next time.");
            wxString gekozen;
            if (kiesBestand(svnPrompt, startBestand(svnPad, "svn"), "svn", gekozen) != wxID_OK) {
                wxLogError("%s", _("Version Control setup was cancelled."));
                soort = geen;
                return 1;
            }
            if (!isGeldig(gekozen, "svn")) {
                wxLogError("%s", geenGeldige);
                return 2;
            }
            soort = svn;
            svnPad = gekozen;
            wxString versie;
            if (kiesBestand(svnVersionPrompt, svnPad, "svnversion", versie) != wxID_OK) return 5;
            if (!isGeldig(versie, "svnversion")) {
                wxLogError("%s", geenGeldige);
                return 2;
            }
            svnVersionPad = versie;
            wxLogMessage("%s", _("SVN version control located."));
            return 0;
        }
        case git: {
            static const wxString gitPrompt =
                _("Please find the path to the Git Version Control executable file.") + "\n" +
                _(" (Debian: install the package \"git\".)");
            const wxString start = startBestand(gitPad, "git");
            wxString gekozen;
            if (kiesBestand(gitPrompt, start, wxFileName(start).GetFullName(), gekozen) != wxID_OK) {
                wxLogError("%s", _("Version Control setup was cancelled."));
                soort = geen;
                return 1;
            }
            if (!isGeldig(gekozen, "git")) {
                wxLogError("%s", _("No valid Git version binary found or selected. Please make sure you select the "
                                   "right file next time."));
                return 2;
            }
            soort = git;
            gitPad = gekozen;
            wxLogMessage("%s", _("Git version control located."));
            return 0;
        }
        default:
            return 3;
    }
}
