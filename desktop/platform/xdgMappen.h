// Where this program keeps its files on a Linux desktop, following the XDG
// base-directory rules. Every folder is looked up from the environment each
// time, so a process (or a test) that changes the variables is followed.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

namespace SorvekPlatform {

// The user's configuration folder: $XDG_CONFIG_HOME, else $HOME/.config.
wxString gebruikersConfigMap();

// The user's state folder: $XDG_STATE_HOME, else $HOME/.local/state.
wxString gebruikersStatusMap();

// The system-wide configuration folders, most important first:
// $XDG_CONFIG_DIRS (colon separated), else /etc/xdg.
wxArrayString systeemConfigMappen();

// The user's private runtime folder ($XDG_RUNTIME_DIR). Without one, a
// private folder in the user's cache folder is made (mode 0700); never the
// shared /tmp.
wxString runtimeMap();

// Makes a folder and its missing parents; new folders get the given mode.
bool maakMappen(const wxString& map, int modus);

}  // namespace SorvekPlatform
