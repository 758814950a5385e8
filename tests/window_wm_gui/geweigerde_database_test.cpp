// The question after a master password the open database refuses ("... It
// has been closed immediately. Do you want to open another database ...?")
// as a real message box under the window manager, answered with real keys:
// Escape means No and opens no file chooser; Return (Yes) opens the chooser,
// and once that is cancelled the window shows what is: no database, and
// the accounts locked.
#include <wx/tglbtn.h>

#include "desktop/h/desktopBotan.h"
#include "dialoog_hulp.h"
#include "op_scherm.h"

using namespace opscherm;

namespace {

// Message boxes as the program shows them; the file chooser is only
// counted and cancelled.
class EchteBerichten : public ToolkitVragen {
public:
    EchteBerichten() : vorige(DesktopVragen::installeer(this)) {}
    ~EchteBerichten() override { DesktopVragen::installeer(vorige); }
    int bestandsDialoog(wxWindow*, const wxString&, const wxString&, const wxString&,
                        const wxString&, long, wxString&) override {
        ++kiezers;
        return wxID_CANCEL;
    }
    int kiezers = 0;

private:
    DesktopVragen* vorige;
};

}  // namespace

class GeweigerdeDatabase : public OpSchermTest {};

TEST_F(GeweigerdeDatabase, EscapeMeansNoAndACancelledChooserLeavesTheAccountsLocked) {
    struct Geval {
        const char* toets;
        int kiezers;
    };
    for (const Geval& g : {Geval{"Escape", 0}, Geval{"Return", 1}}) {
        SCOPED_TRACE(g.toets);
        bouwApp();
        openBestand("ander.dbso");
        ASSERT_EQ(app->startDatabase(), 0) << log.alles();
        DesktopBotan ander(nullptr, 1);
        app->ExecuteUpdate("update Informatie set sleutelhash='" +
                           ander.maakWachtwoordHash("een ander wachtwoord", false) + "'");
        ASSERT_EQ(app->commitTransaktie(), 0);
        venstertest::ProefVenster& v = toonVenster();
        EchteBerichten berichten;

        // The user reads the question and presses the key.
        Beantwoorder gebruiker("could not be used with intended database", g.toets);
        {
            dialoogtest::Waakhond waakhond(std::chrono::seconds(120));
            wachtwoorden.geef(venstertest::meesterWachtwoord);
            klikSlot();
            ASSERT_TRUE(gebruiker.wacht());
        }
        // The unlock has ended: it ran the question's modal loop.
        EXPECT_EQ(berichten.kiezers, g.kiezers);
        EXPECT_FALSE(app->isDBOpen());
        EXPECT_FALSE(v.isOntgrendeld());
        EXPECT_EQ(v.toegangKnop->GetLabel(), "Unlock");
        EXPECT_FALSE(v.toegangKnop->GetValue());
        EXPECT_EQ(v.toegangPaneel->GetBackgroundColour(), SorvekVenster::rood);
        EXPECT_EQ(v.status(2), app->geefDBOmschrijving(true));
        EXPECT_TRUE(log.bevat("The intended database remains shut.")) << log.alles();
        sluitVenster();
        sluitApp();
    }
}
