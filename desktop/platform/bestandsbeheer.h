// Shows a file in the desktop's file manager.
#pragma once

#include <wx/string.h>

namespace SorvekPlatform {

// Asks the file manager (org.freedesktop.FileManager1.ShowItems on the
// session bus) to show the file selected; when no file manager answers,
// opens the file's folder with the default application instead. The path
// travels as a file URI in the message, never through a command line.
// True when either request was accepted.
bool toonBestandInBestandsbeheer(const wxString& volledigPad);

}  // namespace SorvekPlatform
