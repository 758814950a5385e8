// Clipboard, drag, URL and remarks commands: the exact texts handed to the
// clipboard, the drop and the browser, and what happens to a secret that
// cannot be decrypted.
#include "account_hulp.h"
#include "toepassing/vensters/toonKommentaarDialoog.h"

using namespace accounttest;
using namespace sorvekvenster;

namespace {
// Runs the window's commands and list events against one stored account and compares what reaches
// the recording services in diensten, the status line and the log. SetUp stores the account,
// refreshes the list and then selects the row, in that order, because a row can be selected only
// once the list shows it. The tests then change the database or the results the services give
// back, and repeat a command to see its refusal. The address rules are checked without the
// fixture, through a static function of the window.
class Klembord : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        // The password ends in a space and the remarks hold a line break, so a copy that trims or
        // flattens its text fails the exact comparisons below. The address has no scheme, which
        // the browser test relies on.
        voegAccountToe("web", "ann", "geheim ", "example.org/login", "regel 1\nregel 2", true);
        venster->verversLijst();
        selecteer({"web"});
    }
};
}  // namespace

TEST_F(Klembord, EachCommandCopiesItsExactText) {
    opdracht(ID_KOPIEERLOGIN);
    EXPECT_EQ(venster->status(), " \"web\" login field copied to clipboard");
    opdracht(ID_KOPIEERWACHTWOORD);
    EXPECT_EQ(venster->status(), " \"web\" password copied to clipboard");
    opdracht(ID_KOPIEERGEHELEACCOUNT);
    EXPECT_EQ(venster->status(), " \"web\" copied to clipboard");
    // The recorder keeps one entry for each copy, so this single comparison proves the texts,
    // their order and that no command copied twice. The empty second field appears in the dump as
    // its placeholder, unlike in the command that copies that field alone.
    EXPECT_EQ(diensten.klembord,
              (std::vector<std::string>{"ann", "geheim ",
                                        " === Begin of account dump === \nThe default collection\nweb\nann\n"
                                        "Password:geheim \nSecond encoded field:No data entered\n"
                                        "example.org/login\nregel 1\nregel 2\n === End of account dump === "}));
    EXPECT_TRUE(log.fouten().empty()) << log.alles();
}

TEST_F(Klembord, AnEmptySecondFieldIsNotCopied) {
    // The field holds only its placeholder: that text is no secret.
    diensten.klembord.clear();
    opdracht(ID_KOPIEERSLEUTELVELD2);
    EXPECT_TRUE(diensten.klembord.empty());
    EXPECT_EQ(venster->status(), " \"web\" second encoded field is empty: nothing was copied");
    EXPECT_TRUE(log.waarschuwingen().empty()) << log.alles();

    // Filled, it is copied as stored.
    ASSERT_EQ(app->ExecuteUpdate("update Accounts set sleutelveld2=pwd"), 1);
    // The update copies the encrypted block of the password column, and the test does not refresh
    // the list afterwards. The expected text is therefore the password, trailing space included.
    opdracht(ID_KOPIEERSLEUTELVELD2);
    EXPECT_EQ(diensten.klembord, std::vector<std::string>{"geheim "});
    EXPECT_EQ(venster->status(), " \"web\" second encoded field copied to clipboard");
}

TEST_F(Klembord, ASecretThatCannotBeDecryptedOrARefusingClipboardCopiesNothing) {
    // This update must come before the next one: it saves a readable block in the second field
    // before the password column is overwritten. In the other order both fields would be
    // unreadable and the last copy of this part would fail.
    ASSERT_EQ(app->ExecuteUpdate("update Accounts set sleutelveld2=pwd"), 1);
    ASSERT_EQ(app->ExecuteUpdate("update Accounts set pwd='not a block'"), 1);
    opdracht(ID_KOPIEERWACHTWOORD);
    opdracht(ID_KOPIEERGEHELEACCOUNT);
    EXPECT_TRUE(diensten.klembord.empty());
    EXPECT_TRUE(log.bevat("Could not paste the requested password to the clipboard.")) << log.alles();
    EXPECT_TRUE(log.bevat("Could not paste this account to the clipboard.")) << log.alles();
    opdracht(ID_KOPIEERSLEUTELVELD2);  // the other field still decrypts on its own
    EXPECT_EQ(diensten.klembord, std::vector<std::string>{"geheim "});

    // A nonzero result makes the clipboard refuse. The status is set to a known text first, so
    // that finding it unchanged proves no success message was written.
    diensten.klembordResultaat = 1;
    venster->zetStatusTekst("before");
    opdracht(ID_KOPIEERLOGIN);
    EXPECT_EQ(log.waarschuwingen().back(), "Could not paste the requested login to the clipboard.");
    EXPECT_EQ(venster->status(), "before");
}

TEST_F(Klembord, DragGivesTheWholeCellTextOfTheColumnUnderThePointer) {
    // Eight columns of 100 pixels put x = 50 in column 0 and x = 750 in column 7. The last point,
    // 5000, lies beyond all columns and still counts as the last one, which is why the date is
    // expected twice.
    for (int k = 0; k < 8; ++k) lijst().SetColumnWidth(k, 100);
    const long rij = rijVan("web");
    const int x[] = {50, 150, 250, 350, 450, 550, 650, 750, 5000};
    for (int px : x) lijstEvent(wxEVT_LIST_BEGIN_DRAG, rij, -1, wxPoint(px, 5));
    const std::string datum = "2024-06-20";
    EXPECT_EQ(diensten.gesleept, (std::vector<std::string>{"web", "ann", "geheim ", "No data entered",
                                                           "regel 1\nregel 2", "The default collection",
                                                           "example.org/login", datum, datum}));
    EXPECT_EQ(venster->status(), "Data of \"web\" were dragged and dropped successfully.");
    EXPECT_EQ(SorvekVenster::kolomOpPositie({10, 10, 10, 10, 10, 10, 10, 10}, 10), 0);  // the border belongs left

    diensten.sleepResultaat = wxDragError;
    lijstEvent(wxEVT_LIST_BEGIN_DRAG, rij, -1, wxPoint(50, 5));
    EXPECT_EQ(log.fouten(), std::vector<std::string>{"An error occurred during the dragging operation."});

    klikSlot();  // lock
    // Emptied after locking, since the earlier drags are still recorded; only then does an empty
    // list show that the locked window gave nothing away.
    diensten.gesleept.clear();
    lijstEvent(wxEVT_LIST_BEGIN_DRAG, 0, -1, wxPoint(250, 5));
    EXPECT_TRUE(diensten.gesleept.empty());
    EXPECT_TRUE(log.bevat("You did not unlock the database yet. You cannot drag from this window."));
}

TEST(BrowserAdres, OnlyHttpAndHttpsGoToTheBrowser) {
    const struct {
        const char* url;
        const char* adres;  // "" refused
    } gevallen[] = {
        {"https://bank.example/login", "https://bank.example/login"},
        {"HTTP://bank.example", "HTTP://bank.example"},
        {"bank.example/login", "https://bank.example/login"},
        {"  bank.example ", "https://bank.example"},
        {"localhost:8080/x", "https://localhost:8080/x"},
        {"https://", ""},
        {"javascript:alert(1)", ""},
        {"file:///etc/passwd", ""},
        {"mailto:ann@example.org", ""},
        {"ftp://files.example", ""},
        {"", ""},
    };
    for (const auto& g : gevallen)
        EXPECT_EQ(SorvekVenster::maakBrowserAdres(g.url), wxString(g.adres)) << g.url;
}

TEST_F(Klembord, OpenUrlSaysOpenedOnlyWhenTheBrowserStarted) {
    opdracht(ID_OPENURL);
    EXPECT_EQ(diensten.geopend, std::vector<std::string>{"https://example.org/login"});
    EXPECT_EQ(venster->status(), " \"web\" URL opened in a webbrowser");

    venster->zetStatusTekst("before");
    diensten.browserStart = false;
    opdracht(ID_OPENURL);
    EXPECT_EQ(venster->status(), "before");
    EXPECT_TRUE(log.bevat("The webbrowser could not be started for")) << log.alles();

    ASSERT_EQ(app->ExecuteUpdate("update Accounts set url='javascript:alert(1)'"), 1);
    // The list still holds the addresses of the two earlier attempts, so it is cleared to make the
    // refusal visible.
    diensten.geopend.clear();
    opdracht(ID_OPENURL);
    EXPECT_TRUE(diensten.geopend.empty());
    EXPECT_TRUE(log.bevat("Only http and https addresses are opened in a webbrowser.")) << log.alles();
}

TEST_F(Klembord, TheRemarkViewerShowsThePlainRemarksAndClosesWhenTheAccountsLock) {
    wxString getoond;
    // Starts as true so that the test also fails when the queued function never finds the viewer.
    bool openNaSlot = true;
    // Queued before the command because the viewer is modal: the command returns only when the
    // viewer has closed, so the function has to run from the viewer's own event loop.
    venster->CallAfter([&] {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* d = dynamic_cast<ToonKommentaarDialoog*>(w)) {
                if (auto* t = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowById(ToonKommentaarDialoog::ID_TEKST, d)))
                    getoond = t->GetValue();
                klikSlot();  // the lock while the viewer is open
                openNaSlot = d->IsModal();
                // Reached only when the lock left the viewer open; closing it here lets the test
                // report a failure instead of waiting forever.
                if (openNaSlot) d->EndModal(wxID_CANCEL);
            }
    });
    opdracht(ID_TOONKOMMENTAAR);
    EXPECT_EQ(getoond, "regel 1\nregel 2");
    EXPECT_FALSE(openNaSlot);
    EXPECT_FALSE(venster->isOntgrendeld());
}

TEST_F(Klembord, ApplicationInformationOfAMemoryDatabase) {
    // The answer is set before the command, which asks its question while it runs.
    vragen.antwoord(wxID_OK);
    opdracht(ID_TOONAPPLICATIEINFO);
    ASSERT_EQ(vragen.gesteld().size(), 1u);
    EXPECT_EQ(vragen.gesteld()[0].titel, "A memory database has a size of Not available");
    // Compares only the start of the text, as rfind with position 0 can match nowhere else; the
    // process number that follows differs on every run.
    EXPECT_EQ(vragen.gesteld()[0].tekst.rfind("This application is running as the process with ID number ", 0), 0u);
}
