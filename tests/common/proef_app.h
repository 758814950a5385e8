// A DesktopApp for one test, held so that the test program's own toolkit
// application object comes back when the test's object is gone.
#pragma once

#include "app_houder.h"
#include "desktop/h/desktopApp.h"

class ProefApp : public DesktopApp {
public:
    ProefApp() : DesktopApp("Sorvek", "dbso") {}
};

using ProefAppHouder = sorvektest::AppHouder<ProefApp>;
