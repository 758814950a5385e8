// Test surroundings for the password store: a Sorvek application object
// built without OnInit on a fresh private configuration, with scripted
// answers for every question and dialog and the log captured.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app_houder.h"
#include "geschreven_dialogen.h"
#include "geschreven_vragen.h"
#include "log_capture.h"
#include "sorvek_omgeving.h"
#include "test_env.h"
#include "toepassing/sorvek.h"

namespace winkeltest {

using sorvektest::leesConfiguratie;
using sorvektest::meesterHash;
using sorvektest::meesterWachtwoord;
using sorvektest::schrijfConfiguratie;

class WinkelTest : public ::testing::Test {
protected:
    void TearDown() override;

    // Builds the application object: it reads the configuration and opens
    // the configured database (a memory database unless told otherwise).
    Sorvek& bouwApp();
    void sluitApp();
    // A started memory database, unlocked with the master password held in
    // the configuration.
    Sorvek& startGeheugen();
    // Closes the open database and opens (creating it when missing) the file
    // in the test folder, read-write or read-only; then starts it.
    int openBestand(const std::string& naam, bool alleenLezen = false);
    std::string pad(const std::string& naam) const { return map.file(naam); }

    // Direct reads of the open database.
    int tel(const wxString& sql);
    wxString tekst(const wxString& sql);
    void voerUit(const wxString& sql);

    // An account in stored form without encryption (search tests do not
    // need real blocks).
    static AccountRecord account(const wxString& verzameling, const wxString& label,
                                 const wxString& login, const wxString& url = "https://",
                                 const wxString& commentaar = wxEmptyString);

    sorvektest::TempDir map{"sorvek-winkel"};
    sorvektest::LogCapture log;
    sorvektest::GeschrevenVragen vragen;
    sorvektest::GeschrevenDialogen dialogen;
    sorvektest::AppHouder<Sorvek> app{sorvektest::Start::later};
};

}  // namespace winkeltest
