// The CSV import dialog run by the main window's command, and the user's
// steps in it: shared by the import tests.
#pragma once

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <wx/combobox.h>
#include <wx/filepicker.h>
#include <wx/grid.h>

#include "account_hulp.h"
#include "geschreven_dialogen.h"
#include "toepassing/vensters/importeerCSVBestand.h"

namespace importtest {

// Starts this test program again for one (disabled) child test, with its
// standard output and error in `uitvoer`; the child's process id, or -1.
inline pid_t startKindTest(const std::string& programma, const std::string& filter,
                           const std::string& uitvoer) {
    std::vector<std::string> argumenten = {programma, "--gtest_also_run_disabled_tests",
                                           "--gtest_filter=" + filter};
    std::vector<char*> argv;
    for (std::string& a : argumenten) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t acties;
    posix_spawn_file_actions_init(&acties);
    posix_spawn_file_actions_addopen(&acties, 1, uitvoer.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_adddup2(&acties, 1, 2);
    pid_t kind = -1;
    const int gestart =
        posix_spawn(&kind, programma.c_str(), &acties, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acties);
    return gestart == 0 ? kind : -1;
}

using I = ImporteerCSVBestand;

class ImportDialoogTest : public accounttest::AccountTest {
protected:
    // Runs the window's CSV import command; `actie` drives the open dialog
    // in its modal loop and ends it.
    void importeer(std::function<void(I&)> actie,
                   std::chrono::seconds waakTijd = std::chrono::seconds(60)) {
        venster->importDialoogVervanger = [&](I& d) {
            return dialoogtest::toonModaal(d, [&] { actie(d); });
        };
        {
            dialoogtest::Waakhond waakhond(waakTijd);
            opdracht(sorvekvenster::ID_IMPORTEERCSVBESTAND);
        }
        venster->importDialoogVervanger = nullptr;
    }
    static void leesIn(I& d, const std::string& pad, int scheiding = 0) {
        d.geefBestandKiezer()->SetPath(wxString::FromUTF8(pad));
        d.geefScheiding()->SetSelection(scheiding);
        wxCommandEvent klik(wxEVT_BUTTON, wxID_OPEN);
        d.OnParseClick(klik);
    }
    static void selecteerRijen(I& d, int van, int tot) {
        d.geefGrid()->ClearSelection();
        for (int r = van; r <= tot; ++r) d.geefGrid()->SelectRow(r, true);
    }
    static void kiesVerzameling(I& d, const wxString& naam) {
        ASSERT_TRUE(d.geefVerzamelingKeuze()->SetStringSelection(naam)) << naam.utf8_string();
    }
    static std::vector<int> geselecteerd(I& d) {
        std::vector<int> rijen;
        for (int r : d.geefGeselecteerdeRijen()) rijen.push_back(r);
        return rijen;
    }
    static void ok(I& d) {
        wxCommandEvent e(wxEVT_BUTTON, wxID_OK);
        d.OnOkClick(e);
    }
    static void annuleer(I& d) {
        wxCommandEvent e(wxEVT_BUTTON, wxID_CANCEL);
        d.OnCancelClick(e);
    }
    void schrijf(const std::string& naam, const std::string& inhoud) {
        std::ofstream(pad(naam), std::ios::binary) << inhoud;
    }

    sorvektest::GeschrevenDialogen dialogen;
};

}  // namespace importtest
