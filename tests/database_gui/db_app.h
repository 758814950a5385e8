// A database application for one test: SQLite3App with the schema start
// reduced to the write-marker check and the single-transaction switch. The
// test programs run their own toolkit application object, which the holder
// gives back when the test's object is gone.
#pragma once

#include <wx/app.h>

#include <memory>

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

class DBAppHouder {
public:
    DBAppHouder() : vorige(wxApp::GetInstance()), app(std::make_unique<ProefDBApp>()) {}
    ~DBAppHouder() { sluit(); }
    DBAppHouder(const DBAppHouder&) = delete;
    DBAppHouder& operator=(const DBAppHouder&) = delete;

    ProefDBApp& operator*() { return *app; }
    ProefDBApp* operator->() { return app.get(); }
    void sluit() {
        if (!app) return;
        app.reset();
        wxApp::SetInstance(vorige);
    }

private:
    wxAppConsole* vorige;
    std::unique_ptr<ProefDBApp> app;
};
