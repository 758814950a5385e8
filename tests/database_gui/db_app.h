// A database application for one test: SQLite3App with the schema start
// reduced to the write-marker check and the single-transaction switch. The
// test programs run their own toolkit application object, which the holder
// (tests/common/app_houder.h) gives back when the test's object is gone.
#pragma once

#include "app_houder.h"
#include "desktop/wx/wxSQLite3/sqLite3App.h"

class ProefDBApp : public SQLite3App {
public:
    ProefDBApp() : SQLite3App("Sorvek", "dbso", false, wxString()) { zetWachttijd(50); }
    int startDatabase() override {
        if (controleerSchrijfSlot() == 2) return 2;
        zetTransaktie(1, wxString());
        return 0;
    }
    int stopDatabase() override {
        commitTransaktie();
        return 0;
    }
};

using DBAppHouder = sorvektest::AppHouder<ProefDBApp>;
