/*
 * Builds and closes the application object that the store tests run against, and gives them direct
 * SQL and sample records. startGeheugen needs its order: the password hash must be in the
 * configuration before the object is built, and the password is set once the database has started.
 * openBestand replaces the open database, and the SQL helpers then work on the new one.
 */
#include "winkel_omgeving.h"

#include <wx/filename.h>

namespace winkeltest {

void WinkelTest::TearDown() { sluitApp(); }

Sorvek& WinkelTest::bouwApp() {
    app.maak();
    app->openGeconfigureerdeDB(wxEmptyString);
    return *app;
}

void WinkelTest::sluitApp() { app.sluit(); }

Sorvek& WinkelTest::startGeheugen() {
    schrijfConfiguratie("/Configuratie/Botan/HashedPWD", meesterHash());
    bouwApp();
    EXPECT_TRUE(app->isDBOpen());
    EXPECT_EQ(app->startDatabase(), 0) << log.alles();
    app->geefBotan().zetWachtwoord(meesterWachtwoord);
    return *app;
}

int WinkelTest::openBestand(const std::string& naam, bool alleenLezen) {
    app->sluitDB();
    const wxFileName bestand(pad(naam));
    if (!bestand.FileExists() && !alleenLezen) vragen.antwoord(wxID_YES);
    const int geopend = app->openNieuwPad(bestand, alleenLezen, wxEmptyString);
    // The offset keeps a failed open apart from a failed start: code 2 from opening comes back as
    // 102.
    if (geopend != 0) return 100 + geopend;
    return app->startDatabase();
}

int WinkelTest::tel(const wxString& sql) {
    wxSQLite3ResultSet rijen = app->ExecuteQuery(sql);
    // -1 means no row at all, which a count of 0 does not.
    return rijen.NextRow() ? rijen.GetInt(0) : -1;
}

wxString WinkelTest::tekst(const wxString& sql) {
    wxSQLite3ResultSet rijen = app->ExecuteQuery(sql);
    return rijen.NextRow() ? rijen.GetString(0) : wxString("<geen rij>");
}

void WinkelTest::voerUit(const wxString& sql) { app->ExecuteUpdate(sql); }

AccountRecord WinkelTest::account(const wxString& verzameling, const wxString& label,
                                  const wxString& login, const wxString& url,
                                  const wxString& commentaar) {
    return AccountRecord(verzameling, label, login, "pw-" + label, "tweede-" + label, url,
                         commentaar, false, wxDateTime(15, wxDateTime::Mar, 2021));
}

}  // namespace winkeltest
