// The master password and safe mode: whatever becomes of safe mode's work,
// one password opens the file and every account in it.
#include <wx/tglbtn.h>

#include "desktop/h/desktopBotan.h"
#include "geschreven_dialogen.h"
#include "toepassing/vensters/sorvekVensterIds.h"
#include "venster_omgeving.h"

using namespace venstertest;
using namespace sorvekvenster;

namespace {

// The replacement password; wachtwoordVanBestand() tries it beside meesterWachtwoord to tell which
// of the two the file accepts.
const char* const nieuw = "Nieuw meesterwachtwoord";

class VeiligeModeWachtwoord : public VensterTest {
protected:
    // SetValue() on a wxToggleButton sends no event, so the button is flipped first and the click
    // is delivered by hand. ProcessEvent() runs the handler before returning, so any answer it
    // needs must be queued earlier.
    void klikVeiligeMode() {
        venster->veiligeModeKnop->SetValue(!venster->veiligeModeKnop->GetValue());
        wxCommandEvent klik(wxEVT_TOGGLEBUTTON, ID_VEILIGMODE);
        klik.SetEventObject(venster->veiligeModeKnop);
        venster->veiligeModeKnop->GetEventHandler()->ProcessEvent(klik);
    }
    void opdracht(int id) {
        wxCommandEvent e(wxEVT_MENU, id);
        venster->GetEventHandler()->ProcessEvent(e);
    }
    // The password whose hash the open file holds; empty unless exactly one
    // of the two fits.
    std::string wachtwoordVanBestand() {
        // No row leaves an empty hash. The test asserts that the returned password is not empty,
        // so a missing row stops it before the unlock.
        wxSQLite3ResultSet r = app->ExecuteQuery("select sleutelhash from Informatie");
        const wxString hash = r.NextRow() ? r.GetString(0) : wxString();
        DesktopBotan& botan = app->geefBotan();
        const bool oud = botan.controleerBcrypt(meesterWachtwoord, hash) == 0;
        const bool vernieuwd = botan.controleerBcrypt(nieuw, hash) == 0;
        // Both fitting is as useless as neither fitting: only when the two results differ is the
        // password known.
        if (oud == vernieuwd) return std::string();
        return oud ? meesterWachtwoord : nieuw;
    }
    sorvektest::GeschrevenDialogen dialogen;
};

}  // namespace

TEST_F(VeiligeModeWachtwoord, AChangeInSafeModeLeftWithNoLeavesOnePasswordForEveryAccount) {
    bouwApp();
    openBestand("kluis.dbso");
    bouwVenster();
    ontgrendel();
    voegAccountToe("Bank", "jan", "geheim-1");
    klikVeiligeMode();
    ASSERT_TRUE(venster->veiligeModeVlag.isAan()) << log.alles();

    {
        // The change's own script: whatever it leaves unused goes with it.
        sorvektest::GeschrevenVragen wijzigVragen;
        GeschrevenWachtwoorden wijzigWachtwoorden;
        wijzigVragen.antwoord(wxID_YES);
        // Enough answers for a complete change (the current password, then the new one twice), so
        // a change that did go ahead would not stall for lack of input.
        wijzigWachtwoorden.geef(meesterWachtwoord).geef(nieuw).geef(nieuw);
        opdracht(ID_VERANDERHOOFDWACHTWOORD);
        EXPECT_TRUE(wijzigWachtwoorden.gevraagd().empty()) << "refused before anything is asked";
        EXPECT_TRUE(log.bevat("The master password cannot be changed in safe mode")) << log.alles();
    }

    vragen.antwoord(wxID_NO);  // the temporary changes are thrown away
    klikVeiligeMode();
    ASSERT_TRUE(venster->veiligeModeVlag.isStand(0)) << log.alles();
    voegAccountToe("Mail", "jan", "geheim-2");
    ASSERT_EQ(app->commitTransaktie(), 0);

    klikSlot();
    ASSERT_FALSE(venster->isOntgrendeld());
    // Read while locked, so the unlock below uses what the file itself holds instead of assuming
    // which password survived.
    const std::string eenWachtwoord = wachtwoordVanBestand();
    ASSERT_FALSE(eenWachtwoord.empty());
    wachtwoorden.geef(eenWachtwoord);
    klikSlot();
    ASSERT_TRUE(venster->isOntgrendeld()) << log.alles();
    EXPECT_EQ(app->controleerSleutelHash(), 0);
    EXPECT_EQ(app->geefBotan().controleerWachtwoord(eenWachtwoord), 0)
        << "the configuration agrees";
    for (const char* label : {"Bank", "Mail"}) {
        SCOPED_TRACE(label);
        AccountRecord a = app->geefAccount("The default collection", label, "jan");
        ASSERT_EQ(app->ontsleutel(a), 0) << log.alles();
        // Wrapping the literal in std::string makes this compare text; two const char pointers
        // would compare addresses.
        EXPECT_EQ(a.geefSleutelveld(0), label == std::string("Bank") ? "geheim-1" : "geheim-2");
    }
}
