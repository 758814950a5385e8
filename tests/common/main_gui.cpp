// Test main for tests that build real windows: runs under Xvfb with a plain
// toolkit application object, so windows and dialogs can be created and
// their handlers called directly.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include "test_env.h"

namespace {
class VerseConfiguratie : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { sorvektest::nieuweConfiguratieMap(); }
};

class TestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};
}  // namespace

int main(int argc, char** argv) {
    sorvektest::isoleerProces();
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new VerseConfiguratie);
    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv)) return 3;
    if (!wxTheApp->CallOnInit()) return 3;
    int rc = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    sorvektest::ruimProcesOp();
    return rc;
}
