// The search field after the database was closed with the accounts kept
// unlocked: typing searches nothing and reports nothing.
#include <wx/srchctrl.h>

#include "account_hulp.h"

using namespace venstertest;

namespace {

class ZoekenZonderDatabase : public VensterTest {};

}  // namespace

TEST_F(ZoekenZonderDatabase, TypingSearchesOnlyWhenADatabaseIsOpen) {
    bouwApp();
    openBestand("kluis.dbso");
    ProefVenster& v = bouwVenster();
    ontgrendel();
    voegAccountToe("bank", "ann", "geheim");
    ASSERT_EQ(app->commitTransaktie(), 0);

    vragen.antwoord(wxID_YES);  // keep the unlocked state
    wxCommandEvent sluit(wxEVT_MENU, wxID_CLOSE);
    v.GetEventHandler()->ProcessEvent(sluit);
    ASSERT_FALSE(app->isDBOpen());
    ASSERT_TRUE(v.isOntgrendeld());
    const wxString status = v.status(1);
    EXPECT_EQ(status, "The database was closed, Sorvek is unlocked.");

    log.wis();
    for (const char* tekst : {"b", "ba", ""}) {
        SCOPED_TRACE(tekst);
        v.zoekVeld->SetValue(tekst);  // raises the text event, as typing does
        EXPECT_TRUE(log.fouten().empty()) << log.alles();
        EXPECT_EQ(v.status(1), status);
        EXPECT_EQ(v.accountsLijst->geefAantalAccounts(), 0);
    }

    // A database opened again is searched as before.
    ASSERT_EQ(app->openNieuwPad(wxFileName(pad("kluis.dbso")), false, wxEmptyString), 0)
        << log.alles();
    ASSERT_EQ(v.startControleerDatabase(), 0) << log.alles();
    v.zoekVeld->SetValue("ban");
    EXPECT_EQ(v.accountsLijst->geefAantalAccounts(), 1);
    EXPECT_EQ(v.status(1), "Displaying 1 query results for \"ban\" ");
}
