// A toolkit assertion would open a blocking message box under the virtual
// display; here it fails the running test instead.
#include <gtest/gtest.h>
#include <wx/debug.h>
#include <wx/string.h>

namespace {
void meldAssert(const wxString& bestand, int regel, const wxString& functie, const wxString& conditie,
                const wxString& melding) {
    ADD_FAILURE() << "toolkit assertion in " << bestand << ":" << regel << " " << functie << ": "
                  << conditie << " " << melding;
}

class AssertOmgeving : public testing::Environment {
    void SetUp() override { wxSetAssertHandler(meldAssert); }
};

testing::Environment* const omgeving = testing::AddGlobalTestEnvironment(new AssertOmgeving);
}  // namespace
