// Starting programs without a shell: the path names the one program to run
// and every argument is passed as it stands, so no text can change what is
// run.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <sys/types.h>

namespace SorvekPlatform {

// Starts the program at `pad` with the argument vector `argumenten` (its
// first element is the program's own argv[0]) and the current environment,
// without waiting for it. Returns 0 when the program was started (its
// process id in *pid when given), 2 when it could not be started, with the
// system's reason in `reden`.
int startProgramma(const wxString& pad, const wxArrayString& argumenten, wxString& reden,
                   pid_t* pid = nullptr);

// Starts this program's own executable again, by its full path, with the
// given arguments after argv[0], which is that path.
int startEigenProgramma(const wxArrayString& argumenten, wxString& reden, pid_t* pid = nullptr);

// Starts this program's own executable without arguments as the next copy
// of an own restart: the new copy reads nothing before this one has ended
// (see wachtOpVorigeKopie).
int startVolgendeKopie(wxString& reden, pid_t* pid = nullptr);

// In a copy started by startVolgendeKopie: waits until the copy that started
// it has ended, so that everything that copy still wrote (its settings at
// exit) is there to be read, and nothing it writes comes after. Returns at
// once in any other process; after a minute it stops waiting (a copy that
// hangs on its way out).
void wachtOpVorigeKopie();

// The full path of this program's executable.
wxString eigenProgrammaPad();

}  // namespace SorvekPlatform
