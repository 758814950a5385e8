// Must not compile: the base layer has the toolkit's base library only, no
// windows.
#include <wx/window.h>

int main() {
    wxWindow* venster = nullptr;
    return venster != nullptr;
}
