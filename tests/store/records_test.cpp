// Account and collection records: placeholders, validity, the owning array
// and the clipboard text.
#include <gtest/gtest.h>

#include "toepassing/accountRecord.h"
#include "toepassing/collectionRecord.h"

namespace {

// A record with only the first two key fields open to choice. The constructor takes no third one,
// so that field keeps its placeholder.
AccountRecord volledig(const wxString& pwd, const wxString& veld2) {
    return AccountRecord("Work", "Mail", "me", pwd, veld2, "https://x", "note", false,
                         wxDateTime(1, wxDateTime::Feb, 2020));
}

}  // namespace

TEST(AccountRecordTest, KeyRecordHoldsThreePlaceholders) {
    AccountRecord r("Work", "Mail", "me");
    ASSERT_EQ(r.sleutelvelden.GetCount(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(r.isSleutelveldIngevuld(i)) << i;
    EXPECT_EQ(r.geefSleutelveld(0), "No password entered");
    EXPECT_EQ(r.url, "https://");
    EXPECT_TRUE(r.datum.IsSameDate(wxDateTime::Today()));
    EXPECT_FALSE(r.isCommentaarVersleuteld());
}

TEST(AccountRecordTest, FullRecordReplacesOnlyNonEmptyPasswords) {
    AccountRecord r = volledig("secret", "");
    EXPECT_EQ(r.geefSleutelveld(0), "secret");
    EXPECT_TRUE(r.isSleutelveldIngevuld(0));
    // The empty text passed for the second field does not overwrite the placeholder, so an empty
    // entry and a missing one look the same afterwards.
    EXPECT_EQ(r.geefSleutelveld(1), "No data entered");
    EXPECT_FALSE(r.isSleutelveldIngevuld(1));
    EXPECT_FALSE(r.isSleutelveldIngevuld(2));
    EXPECT_EQ(r.datum, wxDateTime(1, wxDateTime::Feb, 2020));
}

TEST(AccountRecordTest, AnyPlaceholderCountsAsEmptyInEveryPosition) {
    AccountRecord r = volledig("a", "b");
    for (int i = 0; i < 3; ++i) {
        // The password's placeholder also counts as empty in the other positions, although the
        // second field starts with a different text.
        r.zetSleutelveld(i, "No password entered");
        EXPECT_FALSE(r.isSleutelveldIngevuld(i));
        // The trailing space makes this ordinary data: the comparison is exact and does not trim.
        r.zetSleutelveld(i, "No data entered ");  // not exactly a placeholder
        EXPECT_TRUE(r.isSleutelveldIngevuld(i));
    }
    // The argument refers to the very field being set. A setter that cleared the field before
    // copying would lose the text here.
    r.zetSleutelveld(1, r.sleutelvelden[1]);  // the field itself: no change
    EXPECT_EQ(r.geefSleutelveld(1), "No data entered ");
}

TEST(AccountRecordTest, ValidOnlyWithCollectionLabelAndLogin) {
    EXPECT_TRUE(AccountRecord("c", "l", "x").isGeldig());
    EXPECT_FALSE(AccountRecord("c", "l", "").isGeldig());
    EXPECT_FALSE(AccountRecord("c", "", "x").isGeldig());
    EXPECT_FALSE(AccountRecord("", "l", "x").isGeldig());
    AccountRecord leeg;
    EXPECT_FALSE(leeg.isGeldig());
    // A default record has no key fields at all, not three placeholders, so it has no position 0
    // to 2 to read.
    EXPECT_TRUE(leeg.sleutelvelden.IsEmpty());
}

TEST(AccountRecordTest, DumpTextHasNineLinesAndEmptyRemarksLine) {
    AccountRecord r = volledig("p1", "p2");
    r.commentaar.clear();
    // Nine lines counting the two markers. The emptied remark still takes up its line, hence the
    // two line breaks after the address, and the third key field is not in the text.
    EXPECT_EQ(r.geefDumpTekst(),
              " === Begin of account dump === \nWork\nMail\nme\nPassword:p1\n"
              "Second encoded field:p2\nhttps://x\n\n === End of account dump === ");
}

TEST(AccountRecordArrayTest, AddMakesIndependentCopiesAndAssignmentReplaces) {
    AccountRecordArray a;
    // Adds three separate copies. Changing the label of one must not show in its neighbours, which
    // it would if they shared a record.
    a.Add(volledig("p", "q"), 3);
    ASSERT_EQ(a.GetCount(), 3u);
    a[1].label = "changed";
    EXPECT_EQ(a[0].label, "Mail");
    EXPECT_EQ(a[2].label, "Mail");

    AccountRecordArray b;
    // b starts with a record of its own, so that the assignment has something to replace:
    // appending would give 4 instead of 3.
    b.Add(AccountRecord("x", "y", "z"));
    b = a;
    ASSERT_EQ(b.GetCount(), 3u);
    EXPECT_EQ(b[1].label, "changed");
    b[0].label = "other";
    EXPECT_EQ(a[0].label, "Mail");

    AccountRecordArray c(a);
    // Emptying the source shows that c owns its records; shared ones would be gone by now.
    a.Clear();
    EXPECT_EQ(c.GetCount(), 3u);
    EXPECT_EQ(c[2].geefSleutelveld(0), "p");
}

TEST(CollectionRecordTest, CarriesNameDescriptionAndToday) {
    CollectionRecord c("Work", "desc");
    EXPECT_EQ(c.naam, "Work");
    EXPECT_EQ(c.beschrijving, "desc");
    EXPECT_TRUE(c.tijdstip.IsSameDate(wxDateTime::Today()));
}
