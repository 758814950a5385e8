// The credential store against a Secret Service whose key ring is locked
// and whose unlock prompt never answers (tests/stille_sleutelring.py on a
// private session bus): every call gives up after its time limit, asks the
// service to dismiss the prompt, and the window goes on without the key ring.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "desktop/platform/secretService.h"
#include "dialoog_hulp.h"
#include "toepassing/vensters/sorvekVensterIds.h"
#include "venster_omgeving.h"

using namespace venstertest;

namespace {

// The method calls the stand-in service received, in order.
std::vector<std::string> oproepen() {
    const char* pad = std::getenv("SORVEK_STILLE_SLEUTELRING_LOG");
    std::vector<std::string> regels;
    if (!pad) return regels;
    std::ifstream bestand(pad);
    for (std::string regel; std::getline(bestand, regel);)
        if (regel != "ready") regels.push_back(regel);
    return regels;
}

size_t telOproepen(const std::vector<std::string>& regels, const std::string& naam) {
    size_t n = 0;
    for (const std::string& regel : regels) n += regel == naam;
    return n;
}

const char* const verlopen = "The system's key ring did not answer in time.";

class StilleSleutelring : public VensterTest {
protected:
    void SetUp() override {
        VensterTest::SetUp();
        ASSERT_NE(std::getenv("SORVEK_STILLE_SLEUTELRING_LOG"), nullptr);
        vorigeLimiet = SorvekPlatform::SecretServiceOpslag::geefTijdslimiet();
        SorvekPlatform::SecretServiceOpslag::zetTijdslimiet(300);
    }
    void TearDown() override {
        SorvekPlatform::SecretServiceOpslag::zetTijdslimiet(vorigeLimiet);
        VensterTest::TearDown();
    }
    // A hanging call ends the test program instead of the test run.
    dialoogtest::Waakhond waakhond{std::chrono::seconds(60)};
    int vorigeLimiet = 0;
};

}  // namespace

TEST_F(StilleSleutelring, EveryCallGivesUpAfterItsLimitAndDismissesThePrompt) {
    SorvekPlatform::SecretServiceOpslag opslag;
    ASSERT_TRUE(opslag.isOk()) << "the session opens without a prompt";
    EXPECT_FALSE(opslag.isVerlopen());

    struct Geval {
        const char* naam;
        std::function<bool(wxString&)> oproep;
    };
    const std::vector<Geval> gevallen = {
        {"load",
         [&](wxString& fout) {
             wxString geheim;
             return opslag.laad("Sorvek", geheim, fout);
         }},
        {"save", [&](wxString& fout) { return opslag.bewaar("Sorvek", "iemand", "geheim", fout); }},
        {"delete", [&](wxString& fout) { return opslag.verwijder("Sorvek", fout); }},
    };
    for (const Geval& geval : gevallen) {
        SCOPED_TRACE(geval.naam);
        const size_t prompts = telOproepen(oproepen(), "Prompt");
        const size_t dismissed = telOproepen(oproepen(), "Dismiss");
        wxString fout;
        EXPECT_FALSE(geval.oproep(fout));
        EXPECT_TRUE(opslag.isVerlopen());
        EXPECT_EQ(fout, verlopen) << fout;
        // The service was asked to prompt, and to dismiss that prompt once
        // the call was given up.
        const std::vector<std::string> na = oproepen();
        EXPECT_EQ(telOproepen(na, "Prompt"), prompts + 1);
        EXPECT_EQ(telOproepen(na, "Dismiss"), dismissed + 1);
    }
}

TEST_F(StilleSleutelring, UnlockFallsBackToThePasswordEntryWithANote) {
    bouwApp();
    app->zetSecretStoreToegestaan(true);
    ProefVenster& v = bouwVenster();
    const size_t aangemaakt = telOproepen(oproepen(), "CreateItem");

    wachtwoorden.geef(meesterWachtwoord);
    klikSlot();
    EXPECT_TRUE(v.isOntgrendeld()) << log.alles();
    ASSERT_EQ(wachtwoorden.gevraagd().size(), 1u);
    EXPECT_EQ(wachtwoorden.gevraagd()[0].vraag,
              "The system's key ring did not answer in time: please type the master password.\n"
              "What is the master password for accessing your data?");
    // A key ring that did not answer is not one that holds nothing: the use
    // stays on, and the typed password is not offered to it again now.
    EXPECT_TRUE(app->isSecretStoreToegestaan());
    EXPECT_EQ(telOproepen(oproepen(), "CreateItem"), aangemaakt);
    EXPECT_FALSE(log.bevat("added to your computer's key management system")) << log.alles();
    EXPECT_TRUE(log.fouten().empty()) << log.alles();
}

TEST_F(StilleSleutelring, SwitchingTheOptionOffEndsWithAFailedDeletion) {
    bouwApp();
    app->zetSecretStoreToegestaan(true);
    ProefVenster& v = bouwVenster();
    vragen.antwoord(wxID_YES);  // delete the stored password
    wxCommandEvent uit(wxEVT_MENU, sorvekvenster::ID_GEBRUIKSECRETSTORE);
    uit.SetInt(0);
    v.GetEventHandler()->ProcessEvent(uit);
    EXPECT_FALSE(app->isSecretStoreToegestaan());
    EXPECT_TRUE(log.bevat(
        std::string("Failed to delete credentials from the system secret store. ") + verlopen))
        << log.alles();
    EXPECT_FALSE(log.bevat("was deleted")) << log.alles();
}
