// Test main for tests that need no display: the toolkit's base library is
// initialised, no GUI application object exists.
#include <gtest/gtest.h>
#include <wx/init.h>

#include "test_env.h"

namespace {
class VerseConfiguratie : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { sorvektest::nieuweConfiguratieMap(); }
};
}  // namespace

int main(int argc, char** argv) {
    sorvektest::isoleerProces();
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new VerseConfiguratie);
    wxInitializer init;
    if (!init.IsOk()) return 3;
    int rc = RUN_ALL_TESTS();
    sorvektest::ruimProcesOp();
    return rc;
}
