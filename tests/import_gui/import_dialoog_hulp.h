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
#include "kind_proces.h"
#include "toepassing/vensters/importeerCSVBestand.h"

namespace importtest {

using kindproces::startKindTest;

using I = ImporteerCSVBestand;

class ImportDialoogTest : public accounttest::AccountTest {
protected:
    // Runs the window's CSV import command; `actie` drives the open dialog
    // in its modal loop and ends it. The dialog's result.
    int importeer(std::function<void(I&)> actie,
                  std::chrono::seconds waakTijd = std::chrono::seconds(60)) {
        int resultaat = 0;
        venster->importDialoogVervanger = [&](I& d) {
            resultaat = dialoogtest::toonModaal(d, [&] { actie(d); });
            return resultaat;
        };
        {
            dialoogtest::Waakhond waakhond(waakTijd);
            opdracht(sorvekvenster::ID_IMPORTEERCSVBESTAND);
        }
        venster->importDialoogVervanger = nullptr;
        return resultaat;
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
