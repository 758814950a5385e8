// Running a command-line program to its end and capturing what it prints:
// the program is started from an argument vector (never a command string,
// never a shell), with standard input from /dev/null, its own session (no
// controlling terminal, so it cannot ask for anything), a chosen working
// folder, extra environment variables, a umask of 077 (whatever it creates
// is the user's alone), and a time limit after which it is ended. The
// caller waits; once the program has run a moment, a given waiter keeps the
// windows alive between short slices of the wait and lets the user stop it.
// A program is ended politely: its process group gets SIGTERM, so that it
// can remove its own lock files, and SIGKILL after a short grace.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <utility>
#include <vector>

#include "desktop/platform/wachter.h"

class GeheimeBytes;

namespace SorvekPlatform {

struct ProgrammaOpdracht {
    wxString programma;          // full path of the executable
    wxArrayString argumenten;    // the arguments after argv[0], each passed as it stands
    wxString werkMap;            // working folder; empty: the program's own
    // Variables set (or replaced) in the child's copy of the environment.
    std::vector<std::pair<wxString, wxString>> omgeving;
    int tijdslimietMs = 120000;  // the child is killed after this long
    // When set, standard output goes here byte for byte (wiped buffers, no
    // lines made of it): for a file's contents that a client prints.
    GeheimeBytes* ruweUitvoer = nullptr;
    // Called between slices of about 20 ms once the program has run
    // `wachterDrempelMs`, and told when the wait ends; null: no one is.
    Wachter* wachter = nullptr;
    int wachterDrempelMs = 250;
    // A descriptor the program inherits under its own number (it is closed
    // on exec in this process): it stays open while the program or any
    // child that keeps it lives. -1: none.
    int erfDescriptor = -1;
    // How long an ended program gets between SIGTERM and SIGKILL.
    int genadeMs = 2000;
};

struct ProgrammaUitkomst {
    enum Einde { beeindigd = 0, tijdOp = 2, nietGestart = 3, gestopt = 4 };
    int einde = nietGestart;
    int afsluitCode = -1;        // the exit status; -1 when ended by a signal
    wxArrayString uitvoer;       // standard-output lines, without line ends
    wxArrayString fouten;        // standard-error lines
    wxString reden;              // the system's reason when not started
};

// Runs the program and fills `uitkomst`; returns uitkomst.einde: 0 the
// program ran to its end, 2 it was ended at the time limit, 3 it could not
// be started (missing, not executable, not a program, a working folder
// that cannot be entered: a failed exec is detected, not only a missing
// file), 4 it was ended because the user stopped waiting. An ended program
// is ended with its whole process group (SIGTERM, SIGKILL after the grace).
// A program that had ended of itself when the stop or the time limit took
// effect (a child of it still held its output open) ran to its end: 0 with
// its own exit status and lines; only what is left of its group is ended.
int voerProgrammaUit(const ProgrammaOpdracht& opdracht, ProgrammaUitkomst& uitkomst);

// The argument words of a command text split as a POSIX shell splits them,
// without any expansion: blanks separate words, single quotes keep
// everything literally, double quotes keep everything but a backslash
// before " \ $ `, and a backslash outside quotes keeps the next character.
// False (words left empty) when a quote is not closed.
bool splitsWoorden(const wxString& tekst, wxArrayString& woorden);

// The full path of the first executable file named `naam` in $PATH; empty
// when there is none.
wxString zoekInPad(const wxString& naam);

}  // namespace SorvekPlatform
