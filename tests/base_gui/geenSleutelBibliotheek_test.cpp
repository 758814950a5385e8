// The credential store when no Secret Service answers: it is never offered,
// and saving or deleting explains why they cannot be done.
#include <gtest/gtest.h>

#include "geschreven_vragen.h"
#include "log_capture.h"
#include "proef_app.h"

#include <cstdlib>

namespace {
// Points the session bus somewhere nobody listens, for one test.
class GeenSessieBus {
public:
    GeenSessieBus() {
        const char* nu = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        if (nu) vorige = nu, hadWaarde = true;
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/sorvek-test-bus", 1);
    }
    ~GeenSessieBus() {
        if (hadWaarde)
            setenv("DBUS_SESSION_BUS_ADDRESS", vorige.c_str(), 1);
        else
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

private:
    std::string vorige;
    bool hadWaarde = false;
};
}  // namespace

TEST(GeenSleutelBibliotheek, IsNeverOfferedAndSaveAndDeleteSayWhy) {
    GeenSessieBus geenBus;
    ProefAppHouder app;
    sorvektest::GeschrevenVragen vragen;  // no question may come
    sorvektest::LogCapture log;

    EXPECT_FALSE(app->magSecretStoreGebruiken());
    app->vraagGebruikSecretStore();
    EXPECT_TRUE(app->isSecretStoreGevraagd());
    EXPECT_FALSE(app->isSecretStoreToegestaan());
    EXPECT_EQ(app->haalUitOSSleutelBibliotheek(), "");
    EXPECT_TRUE(log.fouten().empty()) << log.alles();

    // Switched on by the user all the same.
    app->zetSecretStoreToegestaan(true);
    EXPECT_EQ(app->voegToeAanOSSleutelBibliotheek("geheim"), 1);
    EXPECT_EQ(app->verwijderUitOSSleutelBibliotheek(), 1);
    EXPECT_EQ(app->haalUitOSSleutelBibliotheek(), "");
    ASSERT_EQ(log.fouten().size(), 3u) << log.alles();
    for (const std::string& fout : log.fouten()) {
        EXPECT_EQ(fout.rfind("This operating system doesn't support storing passwords securely:(", 0), 0u)
            << fout;
        EXPECT_EQ(fout.substr(fout.size() - 2), ").");
    }
    EXPECT_TRUE(vragen.gesteld().empty());
}
