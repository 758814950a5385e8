// Unlocking with the password kept in the desktop's credential store (a
// private gnome-keyring started by the test command).
#include "desktop/h/desktopBotan.h"
#include "venster_omgeving.h"

using namespace venstertest;

namespace {

class Sleutelbos : public VensterTest {
protected:
    // The password goes into the store before the window exists, and use of the store is allowed
    // before that. The check is an EXPECT because gtest's ASSERT macros need a void function, and
    // this one returns a reference.
    ProefVenster& bouwMetOpgeslagen(const wxString& opgeslagen) {
        bouwApp();
        app->zetSecretStoreToegestaan(true);
        EXPECT_EQ(app->voegToeAanOSSleutelBibliotheek(opgeslagen), 0) << log.alles();
        return bouwVenster();
    }
};

}  // namespace

TEST_F(Sleutelbos, StoredPasswordUnlocksWithoutADialog) {
    ProefVenster& v = bouwMetOpgeslagen(meesterWachtwoord);
    klikSlot();
    EXPECT_TRUE(v.isOntgrendeld()) << log.alles();
    // No answer was prepared and no dialog was recorded, so the stored password alone did the
    // unlocking.
    EXPECT_TRUE(wachtwoorden.gevraagd().empty());
    EXPECT_NE(v.versnipperaar, nullptr);
    EXPECT_EQ(v.status(1), "Account database is initialized and ready for usage");
}

TEST_F(Sleutelbos, WrongStoredPasswordIsIgnoredAndReplacedAfterTheDialog) {
    ProefVenster& v = bouwMetOpgeslagen("een oud wachtwoord");
    // Drops the set-up's messages, so that the single warning counted below belongs to this
    // unlock.
    log.wis();
    // The answer must be ready before the click, since the dialog is asked for while the click is
    // handled.
    wachtwoorden.geef(meesterWachtwoord);
    klikSlot();
    EXPECT_TRUE(v.isOntgrendeld()) << log.alles();
    EXPECT_EQ(log.waarschuwingen().size(), 1u);
    EXPECT_TRUE(log.bevat("The password loaded from the computer's key chain does not match"));
    EXPECT_EQ(wachtwoorden.gevraagd().size(), 1u);
    EXPECT_TRUE(log.bevat("Your current master password was added to your computer's key management system."));
    EXPECT_EQ(app->haalUitOSSleutelBibliotheek(), meesterWachtwoord);
}

TEST_F(Sleutelbos, StoredPasswordMustStillFitTheOpenDatabase) {
    bouwApp();
    openBestand("ander.dbso");
    ASSERT_EQ(app->startDatabase(), 0);
    DesktopBotan ander(nullptr, 1);
    // Only the database's hash changes; the configuration still has the master password's. The
    // stored password therefore passes the first check and fails on the database, which is the
    // case wanted here.
    app->ExecuteUpdate("update Informatie set sleutelhash='" + ander.maakWachtwoordHash("iets anders", false) + "'");
    // Committed before the window is built, so no pending change plays a part in the unlock.
    app->commitTransaktie();
    app->zetSecretStoreToegestaan(true);
    ASSERT_EQ(app->voegToeAanOSSleutelBibliotheek(meesterWachtwoord), 0);
    ProefVenster& v = bouwVenster();

    // The database refuses the stored password: it is not used (the file
    // stays open, locked), it is forgotten, and the entry asks instead.
    const size_t voor = vragen.gesteld().size();
    wachtwoorden.annuleer();
    klikSlot();
    EXPECT_TRUE(app->isDBOpen());
    EXPECT_FALSE(v.isOntgrendeld());
    EXPECT_EQ(vragen.gesteld().size(), voor) << "no question: the database was not closed";
    // Exactly one dialog: the one that was cancelled above, shown after the stored password had
    // been refused.
    ASSERT_EQ(wachtwoorden.gevraagd().size(), 1u);
    EXPECT_TRUE(log.bevat("does not fit the open database. It was removed from the key chain."))
        << log.alles();
    EXPECT_EQ(app->haalUitOSSleutelBibliotheek(), "");
}
