// Re-saving every account (the master-password change, the clean-up's
// replace-all) keeps each account's stored date text, also one that the
// reader cannot take as a date.
#include "winkel_omgeving.h"

using namespace winkeltest;

namespace {

class DatumBehoudTest : public WinkelTest {
protected:
    // Everything is committed before the date column is overwritten, so the four accounts already
    // exist with valid secrets and only their date text is unusual.
    void SetUp() override {
        WinkelTest::SetUp();
        startGeheugen();
        ASSERT_EQ(app->voegToe(CollectionRecord("Work", "w"), true), 0);
        for (const char* l : {"A", "B", "C", "D"}) {
            AccountRecord r = account("Work", l, "x");
            ASSERT_EQ(app->versleutel(r), 0);
            ASSERT_EQ(app->voegToe(r, true), 0);
        }
        ASSERT_EQ(app->commitTransaktie(), 0);
        // The dates go in by plain SQL, past the account record: A is a real date, B no date at
        // all, C has the right shape but names a day that February lacks, and D is null.
        voerUit("update Accounts set datum='2019-05-04' where label=='A'");
        voerUit("update Accounts set datum='yesterday' where label=='B'");
        voerUit("update Accounts set datum='2021-02-30' where label=='C'");
        voerUit("update Accounts set datum=null where label=='D'");
    }
    // Reads the raw column text, not a parsed date. Each pair ends in a space, as in "A=2019-05-04
    // B=yesterday ", and ifnull makes a null visible and distinct from an empty text.
    std::string datums() {
        wxString alles;
        wxSQLite3ResultSet r =
            app->ExecuteQuery("select label, ifnull(datum,'<null>') from Accounts order by label");
        while (r.NextRow()) alles << r.GetString(0) << "=" << r.GetString(1) << " ";
        return alles.utf8_string();
    }
};

}  // namespace

TEST_F(DatumBehoudTest, ReSavingEveryAccountKeepsTheStoredDateTexts) {
    const std::string voor = "A=2019-05-04 B=yesterday C=2021-02-30 D=<null> ";
    ASSERT_EQ(datums(), voor);

    ASSERT_EQ(app->veranderMasterPassword("Nieuw wachtwoord"), 0) << log.alles();
    EXPECT_EQ(datums(), voor) << "master-password change";

    // Kept to prove that the replace-all wrote new rows; without that check, unchanged dates could
    // also mean that nothing was saved.
    const wxString blokB = tekst("select pwd from Accounts where label=='B'");
    AccountRecordArray alle = app->geefAlleAccounts(), nieuw;
    for (size_t i = 0; i < alle.GetCount(); ++i) {
        // A copy is re-encrypted, so alle keeps the old records and nieuw matches it index for
        // index.
        AccountRecord kopie(alle[i]);
        ASSERT_EQ(app->herversleutel(app->geefBotan(), app->geefBotan(), kopie), 0);
        nieuw.Add(kopie);
    }
    ASSERT_EQ(app->vervangAlle(alle, nieuw, true), 0) << log.alles();
    EXPECT_NE(tekst("select pwd from Accounts where label=='B'"), blokB) << "re-encrypted";
    EXPECT_EQ(datums(), voor) << "replace-all";

    // An edit by the user still stamps the day of the change.
    AccountRecord b = app->geefAccount("Work", "B", "x");
    ASSERT_EQ(app->vervang(b, b, false, true), 0);
    EXPECT_EQ(
        tel("select count(*) from Accounts where label=='B' and datum==date('now','localtime')"),
        1);
}
