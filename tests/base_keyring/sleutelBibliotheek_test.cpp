// The credential store against a real Secret Service: gnome-keyring in a
// private D-Bus session, started by the test command.
#include <gtest/gtest.h>

#include "geschreven_vragen.h"
#include "log_capture.h"
#include "proef_app.h"
#include "test_env.h"

#include <libsecret/secret.h>
#include <wx/utils.h>

namespace {

// The schema name takes part in the matching, along with the service and user attributes. It has
// to agree with what the application stores, or the direct reads below would find nothing.
const SecretSchema generiek = {
    "org.freedesktop.Secret.Generic",
    SECRET_SCHEMA_NONE,
    {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"user", SECRET_SCHEMA_ATTRIBUTE_STRING}},
    0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

// What the key ring holds for the service and this user, read without the
// program's code; "<none>" when nothing.
std::string opgeslagen(const char* gebruiker = nullptr) {
    // Without an argument the entry of the current login is read, the user under which the
    // application saves.
    const std::string login = gebruiker ? gebruiker : wxGetUserId().utf8_string();
    gchar* geheim = secret_password_lookup_sync(&generiek, nullptr, nullptr, "service", "Sorvek",
                                                "user", login.c_str(), nullptr);
    // Copied before the library's buffer is released on the next line.
    std::string uit = geheim ? geheim : "<none>";
    secret_password_free(geheim);
    return uit;
}

// Plants an entry without the application. A failed ASSERT leaves only this helper, and the
// calling test runs on.
void bewaarDirect(const char* gebruiker, const char* geheim) {
    ASSERT_TRUE(secret_password_store_sync(&generiek, SECRET_COLLECTION_DEFAULT, "test", geheim,
                                           nullptr, nullptr, "service", "Sorvek", "user", gebruiker,
                                           nullptr));
}

class SleutelBibliotheek : public testing::Test {
protected:
    void SetUp() override {
        // Matches on the service alone, so entries of other users go too. The result is ignored
        // because finding nothing to clear is normal.
        secret_password_clear_sync(&generiek, nullptr, nullptr, "service", "Sorvek", nullptr);
    }
    // Mixes characters of one to four bytes in UTF-8, so a conversion through a narrower character
    // set would show.
    const std::string wachtwoord = "Wåchtwoord—€ 🔑 ünïcödé";
};

}  // namespace

TEST_F(SleutelBibliotheek, SavesLoadsAndDeletesANonAsciiPasswordAsUtf8) {
    ProefAppHouder app;
    // Permission given beforehand, so that saving does not ask first.
    app->zetSecretStoreToegestaan(true);
    sorvektest::LogCapture log;
    EXPECT_EQ(app->voegToeAanOSSleutelBibliotheek(wxString::FromUTF8(wachtwoord)), 0);
    // Compares the stored bytes outside the application; a matching error in its own save and load
    // would otherwise cancel out.
    EXPECT_EQ(opgeslagen(), wachtwoord);
    EXPECT_EQ(app->haalUitOSSleutelBibliotheek().utf8_string(), wachtwoord);

    EXPECT_EQ(app->verwijderUitOSSleutelBibliotheek(), 0);
    EXPECT_EQ(opgeslagen(), "<none>");
    EXPECT_TRUE(log.fouten().empty()) << log.alles();
}

TEST_F(SleutelBibliotheek, TheFirstSaveAsksOnceYesSavesNoRefuses) {
    {
        ProefAppHouder app;
        sorvektest::GeschrevenVragen vragen;
        // The answer must be queued before the call that asks the question.
        vragen.antwoord(wxID_YES);
        EXPECT_EQ(app->voegToeAanOSSleutelBibliotheek("geheim"), 0);
        ASSERT_EQ(vragen.gesteld().size(), 1u);
        EXPECT_EQ(vragen.gesteld()[0].titel,
                  "Sorvek is able to use the system's password manager to store credentials.");
        EXPECT_EQ(vragen.gesteld()[0].tekst,
                  "Would you like to use the system's native key chain manager to store "
                  "authentication data for this application?");
        EXPECT_EQ(vragen.gesteld()[0].stijl, wxYES_NO | wxCANCEL | wxICON_QUESTION | wxCENTRE);
        EXPECT_EQ(opgeslagen(), "geheim");
        EXPECT_EQ(app->voegToeAanOSSleutelBibliotheek("nieuw"), 0);  // no second question
        EXPECT_EQ(vragen.gesteld().size(), 1u);
    }
    sorvektest::nieuweConfiguratieMap();
    SetUp();
    ProefAppHouder app;
    sorvektest::GeschrevenVragen vragen;
    vragen.antwoord(wxID_NO);
    EXPECT_EQ(app->voegToeAanOSSleutelBibliotheek("geheim"), 1);
    EXPECT_EQ(opgeslagen(), "<none>");
    EXPECT_TRUE(app->isSecretStoreGevraagd());
    EXPECT_FALSE(app->isSecretStoreToegestaan());
}

// An empty result withdraws the permission, whether the user cancelled the question or had allowed
// the use. The question still counts as asked, so the total stays at one through all three loads.
TEST_F(SleutelBibliotheek, LoadingNothingSwitchesTheUseOffWithoutFurtherQuestions) {
    ProefAppHouder app;
    sorvektest::GeschrevenVragen vragen;
    vragen.antwoord(wxID_CANCEL);
    EXPECT_EQ(app->haalUitOSSleutelBibliotheek(), "");  // Cancel: still looks, finds nothing
    EXPECT_EQ(vragen.gesteld().size(), 1u);
    EXPECT_TRUE(app->isSecretStoreGevraagd());
    EXPECT_FALSE(app->isSecretStoreToegestaan());
    EXPECT_EQ(app->haalUitOSSleutelBibliotheek(), "");
    EXPECT_FALSE(app->magSecretStoreGebruiken());
    EXPECT_EQ(vragen.gesteld().size(), 1u);

    // Allowed but nothing stored: the same.
    app->zetSecretStoreToegestaan(true);
    // Setting the permission by hand makes the store usable again, until the next load finds
    // nothing.
    EXPECT_TRUE(app->magSecretStoreGebruiken());
    EXPECT_EQ(app->haalUitOSSleutelBibliotheek(), "");
    EXPECT_FALSE(app->isSecretStoreToegestaan());
    EXPECT_FALSE(app->magSecretStoreGebruiken());
    EXPECT_EQ(vragen.gesteld().size(), 1u);
}

TEST_F(SleutelBibliotheek, WhileRefusedNothingIsSavedOrDeleted) {
    // Stored under the current user, the very entry a save or delete would touch, so any call that
    // slipped past the refusal would change it.
    bewaarDirect(wxGetUserId().utf8_string().c_str(), "blijft");
    ProefAppHouder app;
    // An explicit refusal also settles the question, so none of the three calls below may ask.
    app->zetSecretStoreToegestaan(false);
    sorvektest::GeschrevenVragen vragen;  // no question may come
    EXPECT_EQ(app->verwijderUitOSSleutelBibliotheek(), 1);
    EXPECT_EQ(app->voegToeAanOSSleutelBibliotheek("anders"), 1);
    // Empty although an entry exists: the refusal covers reading too.
    EXPECT_EQ(app->haalUitOSSleutelBibliotheek(), "");
    EXPECT_EQ(opgeslagen(), "blijft");
}

// Saving clears by service and not by user, so the old entry under another login disappears
// instead of staying beside the new one.
TEST_F(SleutelBibliotheek, SavingReplacesTheServicesEntryOfAnyUser) {
    bewaarDirect("iemand-anders", "oud");
    ProefAppHouder app;
    app->zetSecretStoreToegestaan(true);
    EXPECT_EQ(app->voegToeAanOSSleutelBibliotheek("nieuw"), 0);
    EXPECT_EQ(opgeslagen("iemand-anders"), "<none>");
    EXPECT_EQ(opgeslagen(), "nieuw");
}
