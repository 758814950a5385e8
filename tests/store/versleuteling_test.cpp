// Field encryption of accounts: exact round trips, placeholders, failures,
// the locked state and the comparison of secret fields.
#include "winkel_omgeving.h"

using namespace winkeltest;

namespace {

// Each test starts with a running memory database and the master password set, so versleutel and
// ontsleutel work at once; a test that needs the locked state has to make it itself.
class VersleutelTest : public WinkelTest {
protected:
    void SetUp() override {
        WinkelTest::SetUp();
        startGeheugen();
    }
};

// Fills the first two secret fields and leaves the third to zetSleutelveld; the flag at the end
// decides whether the remarks are encrypted too.
AccountRecord volledig(const wxString& pwd, const wxString& veld2, const wxString& commentaar,
                       bool versleuteld) {
    return AccountRecord("Work", "Mail", "me", pwd, veld2, "https://x", commentaar, versleuteld,
                         wxDateTime::Today());
}

}  // namespace

TEST_F(VersleutelTest, RoundTripKeepsEveryCharacter) {
    AccountRecord r = volledig("  spaces at both ends  ", "tab\t", "line one\nline two\n", true);
    r.zetSleutelveld(2, "memory only");
    // versleutel changes the record in place, so the clear values are copied first.
    const AccountRecord origineel(r);
    ASSERT_EQ(app->versleutel(r), 0);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(r.geefSleutelveld(i).StartsWith("Threefish-512\n")) << i;
        EXPECT_NE(r.geefSleutelveld(i), origineel.geefSleutelveld(i));
    }
    // The memory-only field is never stored: it gets no block (no key is
    // derived for it) and keeps no clear text, like a record read back.
    EXPECT_EQ(r.geefSleutelveld(2), "No data entered");
    EXPECT_TRUE(r.commentaar.StartsWith("Threefish-512\n"));

    // Twice through the stored form: nothing grows, nothing is trimmed.
    for (int ronde = 0; ronde < 2; ++ronde) {
        // Each round ends encrypted again, so the second one works on blocks made from text that
        // was itself decrypted.
        ASSERT_EQ(app->ontsleutel(r), 0);
        for (int i = 0; i < 2; ++i) EXPECT_EQ(r.geefSleutelveld(i), origineel.geefSleutelveld(i));
        EXPECT_EQ(r.geefSleutelveld(2), "No data entered");
        EXPECT_EQ(r.commentaar, origineel.commentaar);
        ASSERT_EQ(app->versleutel(r), 0);
    }
}

TEST_F(VersleutelTest, PlaceholdersAreEncryptedButBarePlaceholdersNotDecrypted) {
    AccountRecord r("Work", "Mail", "me");  // three placeholders, plain remarks
    r.commentaar = "visible";
    ASSERT_EQ(app->versleutel(r), 0);
    EXPECT_TRUE(r.isSleutelveldIngevuld(0));  // now a block
    EXPECT_EQ(r.commentaar, "visible");       // not flagged: never touched
    ASSERT_EQ(app->ontsleutel(r), 0);
    EXPECT_EQ(r.geefSleutelveld(0), "No password entered");

    AccountRecord kaal("Work", "Mail", "me");
    kaal.commentaar = "Threefish-512\nlooks like a block";
    // The secret fields hold bare placeholders and the remarks are not flagged, whatever their
    // first line says, so no field qualifies; code 5 reports that without logging an error.
    EXPECT_EQ(app->ontsleutel(kaal), 5);  // nothing to decrypt
    EXPECT_TRUE(log.fouten().empty()) << log.alles();
}

TEST_F(VersleutelTest, AFieldThatFailsIsNamedAndTheOthersStillDecrypt) {
    AccountRecord r = volledig("one", "two", "", false);
    ASSERT_EQ(app->versleutel(r), 0);
    // Only field 0 is damaged; field 1 keeps its valid block, so code 2 comes back although "two"
    // is decrypted.
    r.zetSleutelveld(0, "Threefish-512\ngarbage\nEV-2\nnothing\nAAAA\n\n");
    log.wis();
    EXPECT_EQ(app->ontsleutel(r), 2);
    EXPECT_EQ(r.geefSleutelveld(0), "Decryption FAILED");
    EXPECT_EQ(r.geefSleutelveld(1), "two");
    EXPECT_TRUE(log.bevat("Decryption failed for this account:\"Work\",\n\"Mail\",\n\"me\""))
        << log.alles();
}

TEST_F(VersleutelTest, LockedCipherFailsInsteadOfGivingEmptyValues) {
    AccountRecord r = volledig("secret", "", "", false);
    ASSERT_EQ(app->versleutel(r), 0);
    const AccountRecord opgeslagen(r);
    app->geefBotan().wisWachtwoord();
    log.wis();
    EXPECT_EQ(app->ontsleutel(r), 2);
    // A damaged block is replaced by "Decryption FAILED", but a block met without a password stays
    // as it was, so the stored value is not lost.
    EXPECT_EQ(r.geefSleutelveld(0), opgeslagen.geefSleutelveld(0));  // still stored form
    EXPECT_TRUE(log.bevat("Decryption failed for this account:"));

    AccountRecord plat = volledig("secret", "", "", false);
    EXPECT_EQ(app->versleutel(plat), 2);
    EXPECT_TRUE(log.bevat("Encryption failed for this account:"));
}

TEST_F(VersleutelTest, ComparingSecretFieldsLooksThroughTheSalt) {
    AccountRecord a = volledig("same", "other", "", false), b = volledig("same", "different", "", false);
    ASSERT_EQ(app->versleutel(a), 0);
    ASSERT_EQ(app->versleutel(b), 0);
    wxArrayShort gelijk = app->vergelijkSleutelvelden(a, b);
    // One entry for each secret field, 1 for equal and 0 for different; the third field was set in
    // neither record and counts as equal.
    ASSERT_EQ(gelijk.GetCount(), 3u);
    EXPECT_EQ(gelijk[0], 1);
    EXPECT_EQ(gelijk[1], 0);
    EXPECT_EQ(gelijk[2], 1);
    EXPECT_TRUE(a.geefSleutelveld(0).StartsWith("Threefish-512"));  // inputs unchanged

    AccountRecord kapot(a);
    kapot.zetSleutelveld(0, "Threefish-512\nbroken\n");
    log.wis();
    // One undecryptable field makes the whole answer empty, which cannot be mistaken for three
    // differences; check the count before indexing.
    EXPECT_TRUE(app->vergelijkSleutelvelden(kapot, b).IsEmpty());
}
