// The write discipline of accounts and collections: one pending change,
// undo, log book rows, failures that leave nothing behind, and batches that
// are all or nothing.
#include "winkel_omgeving.h"

using namespace winkeltest;

namespace {

// Gives the tests an in-memory store with one committed collection, Work. Two logs play a part:
// the captured messages in log, and the table LogBoekMeldingen, whose rows are written along with
// a change and can be undone with it.
class SchrijfTest : public WinkelTest {
protected:
    void SetUp() override {
        WinkelTest::SetUp();
        startGeheugen();
        // Committed before the test body starts, so that an undo in a test cannot take the
        // collection itself away.
        ASSERT_EQ(app->voegToe(CollectionRecord("Work", "w"), true), 0);
        app->commitTransaktie();
        log.wis();
    }
    int logRijen() { return tel("select count(*) from LogBoekMeldingen"); }
    int accounts() { return tel("select count(*) from Accounts"); }
    // Takes the row with the highest id as the newest, so it must be called before a further write
    // adds its own row.
    std::string laatsteMelding() {
        return tekst("select melding from LogBoekMeldingen order by id desc limit 1").utf8_string();
    }
};

}  // namespace

TEST_F(SchrijfTest, EachWriteStaysPendingUntilTheNextAndUndoTakesBackOnlyTheLast) {
    // Counted first because the setup has already written to the store; the checks below compare
    // with this number and not with zero.
    const int logVoor = logRijen();
    ASSERT_EQ(app->voegToe(account("Work", "A", "a"), true), 0);
    EXPECT_TRUE(app->heeftOnbevestigdeWijziging());
    EXPECT_TRUE(app->isVeranderd());
    EXPECT_EQ(laatsteMelding(),
              "This account entry was created and added to the collection:[ Work,A,a].");
    // The row refers to the account and its collection by id, not by name, so both ids are looked
    // up for the comparison.
    EXPECT_EQ(tel("select item from LogBoekMeldingen order by id desc limit 1"),
              app->geefAccountId(account("Work", "A", "a")));
    EXPECT_EQ(tel("select verzameling from LogBoekMeldingen order by id desc limit 1"),
              app->geefVerzamelingId("Work"));

    // Adding B commits the pending A first. The undo that follows therefore reaches only B, and A
    // can no longer be taken back.
    ASSERT_EQ(app->voegToe(account("Work", "B", "b"), true), 0);
    ASSERT_EQ(app->rollbackTransaktie(wxEmptyString), 0);
    EXPECT_EQ(accounts(), 1);
    EXPECT_TRUE(app->bestaatAccount("Work", "A", "a"));
    // Two adds wrote two rows, but the row of B went with its undo, so the count is one above the
    // start and not two.
    EXPECT_EQ(logRijen(), logVoor + 1);
    EXPECT_EQ(app->rollbackTransaktie(wxEmptyString), 2);  // nothing pending any more
}

TEST_F(SchrijfTest, DuplicateInsertFailsWithoutLogEntry) {
    ASSERT_EQ(app->voegToe(account("Work", "A", "a"), true), 0);
    const int logVoor = logRijen();
    log.wis();
    // Only the case of the label differs from the stored account. The result is 5, and the message
    // quotes the label as it was given, not as it is stored.
    EXPECT_EQ(app->voegToe(account("Work", "a", "a"), true), 5);  // label ignores case
    EXPECT_TRUE(log.bevat("Error whilst adding account:\"a:a\":")) << log.alles();
    EXPECT_EQ(logRijen(), logVoor);
    EXPECT_EQ(accounts(), 1);
}

TEST_F(SchrijfTest, AFailingLogEntryUndoesItsWrite) {
    ASSERT_EQ(app->voegToe(account("Work", "A", "a"), true), 0);
    // A is committed and the changed flag cleared, so that the failures below have nothing earlier
    // to undo and a flag set by one of them would show.
    app->commitTransaktie();
    app->wisVeranderd();
    // The trigger lets the change to the account or collection through and refuses only the log
    // row after it, so each call fails in its second half.
    voerUit("create trigger geenLog before insert on LogBoekMeldingen "
            "begin select raise(abort,'log book full'); end");
    log.wis();
    EXPECT_EQ(app->voegToe(account("Work", "B", "b"), true), 2);
    EXPECT_EQ(app->vervang(app->geefAccount("Work", "A", "a"), account("Work", "A2", "a"), true,
                           true),
              2);
    EXPECT_EQ(app->verwijder(account("Work", "A", "a"), true), 2);
    EXPECT_EQ(app->voegToe(CollectionRecord("Home", "h"), true), 2);
    EXPECT_EQ(app->verwijder("Work", true), 2);
    EXPECT_TRUE(log.bevat("Error whilst adding log entry:")) << log.alles();
    // A write that was taken back because its log row failed must not leave the store marked as
    // changed.
    EXPECT_FALSE(app->isVeranderd());
    voerUit("drop trigger geenLog");
    EXPECT_EQ(accounts(), 1);
    EXPECT_TRUE(app->bestaatAccount("Work", "A", "a"));
    EXPECT_EQ(app->geefVerzamelingNamen().GetCount(), 2u);
}

TEST_F(SchrijfTest, MissingAccountsAndUnknownCollectionsAreFailures) {
    log.wis();
    // Old and new are the same record, so the only reason to fail is that no such account is
    // stored.
    EXPECT_EQ(app->vervang(account("Work", "Ghost", "g"), account("Work", "Ghost", "g"), true, true),
              2);
    EXPECT_TRUE(log.bevat("Error whilst modifying account:\"Ghost:g\":")) << log.alles();
    EXPECT_EQ(app->verwijder(account("Work", "Ghost", "g"), true), 2);
    // An add into an unknown collection gives 5, while replacing or deleting something that is
    // missing gives 2.
    EXPECT_EQ(app->voegToe(account("Nowhere", "A", "a"), true), 5);
    EXPECT_TRUE(log.bevat("\"Nowhere\"")) << log.alles();
    EXPECT_EQ(accounts(), 0);

    ASSERT_EQ(app->voegToe(account("Work", "A", "a"), true), 0);
    EXPECT_EQ(app->vervang(account("Work", "A", "a"), account("Nowhere", "A", "a"), false, true), 2);
    EXPECT_EQ(app->vervang("Nowhere", CollectionRecord("X", "x"), true), 2);
    EXPECT_EQ(app->verwijder("Nowhere", true), 2);
    // The view shows the collection by name. The refused move to Nowhere and the refused rename
    // and delete have left the account where it was.
    EXPECT_EQ(tekst("select verzameling from AccountsZicht"), "Work");
}

TEST_F(SchrijfTest, UpdateStoresTodayAndLogsTheChangedFields) {
    // The apostrophes in the label and the remark would break any statement that pasted them in
    // unquoted.
    AccountRecord oud = account("Work", "O'Neil", "it's me");
    ASSERT_EQ(app->versleutel(oud), 0);
    ASSERT_EQ(app->voegToe(oud, true), 0);
    // The add stores a date that is not today, so the check on today's date further down proves
    // that the update wrote it.
    EXPECT_EQ(tekst("select datum from Accounts"), "2021-03-15");

    // Same passwords under fresh salts: no password counts as changed.
    AccountRecord nieuw = account("Work", "O'Neil", "it's me");
    ASSERT_EQ(app->versleutel(nieuw), 0);
    ASSERT_EQ(app->vervang(oud, nieuw, true, true), 0);
    // With no field changed the list stays empty and the full stop follows the colon directly.
    EXPECT_EQ(laatsteMelding(), "This account had the following fields changed:.");
    EXPECT_EQ(tekst("select datum from Accounts"), wxDateTime::Today().Format("%Y-%m-%d"));

    // Each update passes the record stored by the step before as the old one, from oud to nieuw to
    // hernoemd to alles. Skipping a link would look for an account that no longer has that label
    // and login.
    AccountRecord hernoemd = account("Work", "O'Neil", "it's me");
    hernoemd.label = "Label2";
    hernoemd.login = "login2";
    ASSERT_EQ(app->versleutel(hernoemd), 0);
    ASSERT_EQ(app->vervang(nieuw, hernoemd, true, true), 0);
    EXPECT_EQ(laatsteMelding(), "This account had the following fields changed: label,  login .");
    // The id is looked up under the new label and login, so the row must point at the account as
    // it is after the rename.
    EXPECT_EQ(tel("select item from LogBoekMeldingen order by id desc limit 1"),
              app->geefAccountId(hernoemd));

    AccountRecord alles = account("Work", "O'Neil", "it's me", "https://other", "new remark");
    alles.label = "Label2";
    alles.login = "login2";
    // Set before the encryption, since the record is stored in its encrypted form. Field 0 is
    // reported as the primary password; the second one is unchanged and must not be named.
    alles.zetSleutelveld(0, "new secret");
    ASSERT_EQ(app->versleutel(alles), 0);
    ASSERT_EQ(app->vervang(hernoemd, alles, true, true), 0);
    EXPECT_EQ(laatsteMelding(),
              "This account had the following fields changed: primary password,  URL,  remarks .");
}

TEST_F(SchrijfTest, ReplaceAllIsAllOrNothingAndKeepsDates) {
    // The two arrays run in parallel: the record at an index in oud is replaced by the one at the
    // same index in nieuw.
    AccountRecordArray oud, nieuw;
    for (const char* l : {"A", "B", "C"}) {
        ASSERT_EQ(app->voegToe(account("Work", l, "x"), true), 0);
        oud.Add(account("Work", l, "x"));
        AccountRecord n = account("Work", l, "x", "https://new");
        nieuw.Add(n);
    }
    EXPECT_EQ(app->vervangAlle(AccountRecordArray(), AccountRecordArray(), true), 5);

    // B is the middle one of three, so A can already be updated when the refusal comes. The count
    // of zero afterwards shows that A was put back too.
    voerUit("create trigger geenB before update on Accounts when old.label=='B' "
            "begin select raise(abort,'refused'); end");
    log.wis();
    EXPECT_EQ(app->vervangAlle(oud, nieuw, true), 2);
    EXPECT_TRUE(log.bevat("refused")) << log.alles();
    EXPECT_EQ(tel("select count(*) from Accounts where url=='https://new'"), 0);
    voerUit("drop trigger geenB");

    const int logVoor = logRijen();
    ASSERT_EQ(app->vervangAlle(oud, nieuw, true), 0);
    EXPECT_EQ(tel("select count(*) from Accounts where url=='https://new'"), 3);
    // Unlike the single replace with its date of today, the batch keeps the stored dates of all
    // three accounts.
    EXPECT_EQ(tel("select count(*) from Accounts where datum=='2021-03-15'"), 3);
    EXPECT_EQ(logRijen(), logVoor);  // the caller writes its own entry
}

TEST_F(SchrijfTest, CollectionsAddRenameAndDeleteWithTheirAccounts) {
    EXPECT_EQ(app->voegToe(CollectionRecord("Work", "again"), true), 3);  // the name is taken
    ASSERT_EQ(app->voegToe(account("Work", "A", "a"), true), 0);
    ASSERT_EQ(app->voegToe(account("Work", "B", "b"), true), 0);

    ASSERT_EQ(app->vervang("Work", CollectionRecord("Job's", "renamed"), true), 0);
    // The log row gives the name from before the rename, while the accounts are found under the
    // new name from then on.
    EXPECT_EQ(laatsteMelding(), "Collection changed:\"Work\".");
    EXPECT_TRUE(app->bestaatAccount("Job's", "A", "a"));

    // The collection goes together with its two accounts as one pending change, which is why a
    // single undo restores all of it.
    ASSERT_EQ(app->verwijder("Job's", true), 0);
    EXPECT_EQ(laatsteMelding(), "A collection was deleted: \"Job's\" .");
    EXPECT_EQ(accounts(), 0);
    ASSERT_EQ(app->rollbackTransaktie(wxEmptyString), 0);  // undo brings both back
    EXPECT_EQ(accounts(), 2);
    // A name that is missing would give wxNOT_FOUND, which is -1, so 0 means that the collection
    // is back and stands first in the list.
    EXPECT_EQ(app->geefVerzamelingNamen().Index("Job's"), 0);

    ASSERT_EQ(app->verwijder(account("Job's", "A", "a"), true), 0);
    EXPECT_EQ(laatsteMelding(),
              "An account was deleted from collection \"Job's\" with this label and login \"A a\" .");
}

TEST_F(SchrijfTest, UnderASafeModeSavepointFailuresUndoOnlyTheirOwnWork) {
    // From here the writes gather under a named savepoint and are not committed one by one, so the
    // rollback at the end can reach both adds.
    ASSERT_EQ(app->zetTransaktie(1, "SorvekVeiligeMode"), 0);
    ASSERT_EQ(app->voegToe(account("Work", "A", "a"), true), 0);
    ASSERT_EQ(app->voegToe(account("Work", "B", "b"), true), 0);

    voerUit("create temp trigger geenB before update on Accounts when old.label=='B' "
            "begin select raise(abort,'refused'); end");
    AccountRecordArray oud, nieuw;
    oud.Add(account("Work", "A", "a"));
    oud.Add(account("Work", "B", "b"));
    nieuw.Add(account("Work", "A", "a", "https://new"));
    nieuw.Add(account("Work", "B", "b", "https://new"));
    // A comes before B in the arrays, so its new url may already be written when B is refused.
    // Only the work of the batch is undone, not the two adds before it.
    EXPECT_EQ(app->vervangAlle(oud, nieuw, true), 2);
    EXPECT_EQ(tel("select count(*) from Accounts where url=='https://new'"), 0);
    EXPECT_EQ(accounts(), 2);  // the earlier writes under the savepoint stay

    ASSERT_EQ(app->rollbackTransaktie("SorvekVeiligeMode"), 0);
    EXPECT_EQ(accounts(), 0);
    // Ending the mode under the same name must still succeed after the rollback to that savepoint.
    ASSERT_EQ(app->zetTransaktie(0, "SorvekVeiligeMode"), 0);
}
