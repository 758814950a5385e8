// Surroundings of the DesktopVBS tests: a private configuration file, the
// object on it, scripted questions and the log captured.
#pragma once

#include <gtest/gtest.h>

#include <wx/fileconf.h>

#include <memory>
#include <string>

#include "desktop/h/desktopVBS.h"
#include "geschreven_vragen.h"
#include "log_capture.h"
#include "test_env.h"
#include "vbs_omgeving.h"

class VBSTest : public ::testing::Test {
protected:
    void SetUp() override {
        vbstest::zetGitIdentiteit();
        configuratie = std::make_unique<wxFileConfig>(wxEmptyString, wxEmptyString, map.file("sorvek.conf"),
                                                      wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    }
    void TearDown() override {
        vbs.reset();
        configuratie.reset();
    }

    // The object with the given kind and client as the stored settings.
    DesktopVBS& maak(int soort, const std::string& client) {
        vbs.reset();
        configuratie->SetPath("/Configuratie/VBS");
        configuratie->Write("VBSSoort", static_cast<long>(soort));
        configuratie->Write(soort == 1 ? "VBS_SVNPad" : "VBS_GitPad", wxString::FromUTF8(client));
        vbs = std::make_unique<DesktopVBS>(nullptr, configuratie.get(), nullptr, 0, 1);
        vbs->zetTijdslimiet(30000);
        return *vbs;
    }
    static wxFileName bestand(const std::string& pad) { return wxFileName(wxString::FromUTF8(pad)); }

    sorvektest::TempDir map{"sorvek-vbs"};
    sorvektest::LogCapture log;
    sorvektest::GeschrevenVragen vragen;
    std::unique_ptr<wxFileConfig> configuratie;
    std::unique_ptr<DesktopVBS> vbs;
};
