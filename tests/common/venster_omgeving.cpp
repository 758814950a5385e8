/*
 * Sets up and drives the application and its main window for a test. The usual order is bouwApp,
 * openBestand, bouwVenster, ontgrendel, voegAccountToe; bouwVenster builds an application itself
 * when there is none. sluitVenster must run before sluitApp, because it still calls the
 * application object, and both do nothing when there is nothing to close.
 */
#include "venster_omgeving.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/tglbtn.h>

#include "toepassing/vensters/sorvekVensterIds.h"

namespace venstertest {

void VensterTest::SetUp() { vorigeApp = wxApp::GetInstance(); }

void VensterTest::TearDown() {
    sluitVenster();
    sluitApp();
}

Sorvek& VensterTest::bouwApp(bool metHash) {
    sluitVenster();
    sluitApp();
    if (metHash) schrijfConfiguratie("/Configuratie/Botan/HashedPWD", meesterHash());
    app = std::make_unique<Sorvek>();
    // No question about the credential store unless a test asks for it.
    app->zetSecretStoreToegestaan(false);
    app->openGeconfigureerdeDB(wxEmptyString);
    return *app;
}

ProefVenster& VensterTest::bouwVenster() {
    if (!app) bouwApp();
    venster = new ProefVenster;
    venster->start();
    return *venster;
}

void VensterTest::sluitVenster() {
    if (!venster) return;
    if (app->IsScheduledForDestruction(venster))
        app->ProcessIdle();  // the window destroyed itself; finish that
    else
        delete venster;
    venster = nullptr;
}

void VensterTest::sluitApp() {
    if (!app) return;
    app.reset();
    // Comes after the reset, so that the application remembered in SetUp is the one the toolkit is
    // left with.
    wxApp::SetInstance(vorigeApp);
}

// Goes through the whole sequence once to leave a database file holding one account. Nothing stays
// open, so the caller starts again with bouwApp.
void VensterTest::maakDatabaseMetAccount(const std::string& naam) {
    bouwApp();
    openBestand(naam);
    bouwVenster();
    ontgrendel();
    voegAccountToe("post", "ik", "geheim");
    sluitVenster();
    sluitApp();
}

void VensterTest::klikSlot() {
    wxCommandEvent klik(wxEVT_TOGGLEBUTTON, sorvekvenster::ID_VERKRIJGTOEGANG);
    klik.SetEventObject(venster->toegangKnop);
    venster->toegangKnop->GetEventHandler()->ProcessEvent(klik);
}

void VensterTest::ontgrendel() {
    // Handed over before the click, since ProcessEvent in klikSlot handles the event before it
    // returns.
    wachtwoorden.geef(meesterWachtwoord);
    klikSlot();
    ASSERT_TRUE(venster->isOntgrendeld()) << log.alles();
}

void VensterTest::voegAccountToe(const wxString& label, const wxString& login, const wxString& wachtwoord,
                                 const wxString& url, const wxString& commentaar, bool commentaarVersleuteld) {
    AccountRecord account("The default collection", label, login, wachtwoord, wxEmptyString, url, commentaar,
                          commentaarVersleuteld, wxDateTime(20, wxDateTime::Jun, 2024));
    ASSERT_EQ(app->versleutel(account), 0) << log.alles();
    ASSERT_EQ(app->voegToe(account, true), 0) << log.alles();
}

void VensterTest::openBestand(const std::string& naam) {
    app->sluitDB();
    const wxFileName bestand(pad(naam));
    // Only a missing file raises the question, so an answer is prepared only then.
    if (!bestand.FileExists()) vragen.antwoord(wxID_YES);  // "create it?"
    ASSERT_EQ(app->openNieuwPad(bestand, false, wxEmptyString), 0) << log.alles();
}

int VensterTest::tel(const wxString& sql) {
    wxSQLite3ResultSet rijen = app->ExecuteQuery(sql);
    // -1 means the query gave no row, which keeps it apart from a count of 0.
    return rijen.NextRow() ? rijen.GetInt(0) : -1;
}

}  // namespace venstertest
