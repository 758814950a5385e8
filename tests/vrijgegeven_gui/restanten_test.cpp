// No copy of a password that our code makes goes back to the heap with the
// password still in it: every block freed while a secret is encrypted,
// decrypted, exported, imported or pasted is scanned for it (speurder.h).
#include <fstream>

#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/filepicker.h>
#include <wx/grid.h>

#include "account_hulp.h"
#include "desktop/h/desktopBotan.h"
#include "desktop/h/desktopKlembord.h"
#include "desktop/support/geheim.h"
#include "geschreven_dialogen.h"
#include "speurder.h"
#include "toepassing/vensters/importeerCSVBestand.h"

using namespace accounttest;

namespace {

// A password no other text of the program holds, in the cipher's code page.
const std::string wachtwoord = "Vq3#Lt9@Zr5!Wm8%Kd2";
const wxString wachtwoordTekst = wxString::FromUTF8(wachtwoord.c_str());

// Whether a written file holds the password; the test's own copy of the
// file is wiped before it goes back to the heap, so no later scan finds it.
bool bestandBevat(const std::string& pad, const std::string& tekst) {
    GeheimeBytes inhoud;
    return Geheim::leesBestand(pad.c_str(), inhoud) &&
           inhoud.bytes().find(tekst) != std::string::npos;
}

class RestantenTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        voegAccountToe("Bank", "j.doe", wachtwoordTekst);
    }
    int kolleksie() { return static_cast<int>(app->geefVerzamelingNamen().Index(standaard)); }

    sorvektest::GeschrevenDialogen dialogen;
};

}  // namespace

TEST_F(RestantenTest, CipherLeavesNoCopyOfThePlainText) {
    DesktopBotan cijfer(nullptr, 2);
    cijfer.zetWachtwoord("pass phrase");
    const GeheimeTekst invoer(wachtwoordTekst);
    // A text of several lines and one of many, like remarks.
    const GeheimeTekst regels(wachtwoordTekst + "\n" + wachtwoordTekst + "\r\nx");
    wxString blok, regelsBlok;
    EXPECT_EQ(vrijtest::speur(wachtwoord, [&] { blok = cijfer.Encrypt(invoer.tekst()); }), "")
        << "Encrypt";
    EXPECT_EQ(vrijtest::speur(wachtwoord, [&] { regelsBlok = cijfer.Encrypt(regels.tekst()); }), "")
        << "Encrypt of lines";

    GeheimeTekst uit;
    EXPECT_EQ(vrijtest::speur(wachtwoord, [&] { uit.neem(cijfer.Decrypt(blok)); }), "")
        << "Decrypt";
    EXPECT_EQ(uit.tekst(), wachtwoordTekst + "\n");
    EXPECT_EQ(vrijtest::speur(wachtwoord, [&] { uit.neem(cijfer.Decrypt(regelsBlok)); }), "")
        << "Decrypt of lines";
    EXPECT_EQ(uit.tekst(), wachtwoordTekst + "\n" + wachtwoordTekst + "\n\nx\n");
    EXPECT_EQ(vrijtest::speur(wachtwoord,
                              [&] { EXPECT_EQ(cijfer.ontsleutelExact(blok, uit.tekst()), 0); }),
              "")
        << "ontsleutelExact";
    EXPECT_EQ(uit.tekst(), wachtwoordTekst);

    // The store's own round trip of an account.
    AccountRecordArray gevonden;
    ASSERT_EQ(app->geefAccounts(standaard, "Bank", wxString(), gevonden), 0);
    AccountRecord account(gevonden[0]);
    const GeheimeVeldenWisser wis(account);
    EXPECT_EQ(vrijtest::speur(wachtwoord, [&] { EXPECT_EQ(app->ontsleutel(account), 0); }), "")
        << "decryption of an account";
    EXPECT_EQ(account.geefSleutelveld(0), wachtwoordTekst);
    // The whole account as the clipboard gets it.
    EXPECT_EQ(vrijtest::speur(wachtwoord,
                              [&] {
                                  wxString tekst = account.geefDumpTekst();
                                  Geheim::wisTekst(tekst);
                              }),
              "")
        << "text of the whole account";
    EXPECT_EQ(vrijtest::speur(wachtwoord, [&] { EXPECT_EQ(app->versleutel(account), 0); }), "")
        << "encryption of an account";
}

TEST_F(RestantenTest, ExportsLeaveNoCopyOfAPassword) {
    dialogen.wachtwoord(venstertest::meesterWachtwoord).kies({kolleksie()});
    EXPECT_EQ(vrijtest::speur(wachtwoord,
                              [&] {
                                  EXPECT_EQ(app->exporteerCSV(wxFileName(pad("uit.csv"))), 0)
                                      << log.alles();
                              }),
              "")
        << "CSV export";
    EXPECT_TRUE(bestandBevat(pad("uit.csv"), wachtwoord));

    dialogen.wachtwoord(venstertest::meesterWachtwoord).kies({kolleksie()});
    EXPECT_EQ(vrijtest::speur(wachtwoord,
                              [&] {
                                  EXPECT_EQ(app->exporteerDump(wxFileName(pad("uit.dbsod"))), 0)
                                      << log.alles();
                              }),
              "")
        << "dump export";
    EXPECT_TRUE(bestandBevat(pad("uit.dbsod"), wachtwoord));
}

TEST_F(RestantenTest, ImportsLeaveNoCopyOfAPassword) {
    dialogen.wachtwoord(venstertest::meesterWachtwoord).kies({kolleksie()});
    ASSERT_EQ(app->exporteerDump(wxFileName(pad("uit.dbsod"))), 0) << log.alles();
    EXPECT_EQ(vrijtest::speur(wachtwoord,
                              [&] {
                                  EXPECT_EQ(app->importeerDump(wxFileName(pad("uit.dbsod"))), 0)
                                      << log.alles();
                              }),
              "")
        << "dump import";
    EXPECT_EQ(tel("select count(*) from Accounts"), 2);

    std::ofstream(pad("in.csv"), std::ios::binary) << "\"Label\",\"Login\",\"Password\"\n"
                                                   << "\"Mail\",\"me\",\"" << wachtwoord << "\"\n";
    auto* d = new ImporteerCSVBestand(venster, app.get(), standaard);
    const std::string csvTreffers = vrijtest::speur(wachtwoord, [&] {
        d->geefBestandKiezer()->SetPath(wxString::FromUTF8(pad("in.csv")));
        d->geefScheiding()->SetSelection(1);
        wxCommandEvent lees(wxEVT_BUTTON, wxID_OPEN);
        d->OnParseClick(lees);
        d->geefGrid()->SelectRow(1);
        d->importGridInVerzameling();
        delete d;
    });
    EXPECT_EQ(csvTreffers, "") << "CSV import";
    EXPECT_EQ(tel("select count(*) from Accounts"), 3) << log.alles();
    EXPECT_EQ(opgeslagen("Mail").geefSleutelveld(0), wachtwoordTekst);
}

TEST_F(RestantenTest, PasteLeavesNoCopyOfTheText) {
    ASSERT_EQ(DesktopFunkties::kopieerTekstNaarKlipbord(wachtwoordTekst), 0);
    GeheimeTekst geplakt;
    int bibliotheek = 0;
    EXPECT_EQ(
        vrijtest::speur(
            wachtwoord,
            [&] { EXPECT_EQ(DesktopFunkties::kopieerTekstVanKlipbord(geplakt.tekst(), false), 0); },
            &bibliotheek),
        "")
        << "paste";
    EXPECT_EQ(geplakt.tekst(), wachtwoordTekst);
    // The toolkit's own transfer buffers are out of reach of our code.
    RecordProperty("toolkit_copies", bibliotheek);
    dialoogtest::maakKlembordEigenaarloos();
}
