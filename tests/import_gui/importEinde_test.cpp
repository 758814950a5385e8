// The CSV import dialog when the program must end (a signal) while it is
// open: it ends asking nothing, with OK while accounts it stored are pending
// (the window keeps them), else as Cancel.
#include "dialoog_hulp.h"
#include "import_dialoog_hulp.h"

using importtest::I;

namespace {

class ImportEinde : public importtest::ImportDialoogTest {};

}  // namespace

TEST_F(ImportEinde, TheImportDialogEndsKeepingTheAccountsItStored) {
    voegCollectieToe("Work");
    schrijf("twee.csv", "a;one;pw1\nb;two;pw2\n");
    for (const bool opgeslagen : {false, true}) {
        SCOPED_TRACE(opgeslagen ? "accounts stored" : "rows read only");
        const int resultaat = importeer([&](I& d) {
            leesIn(d, pad("twee.csv"));
            if (opgeslagen) {
                selecteerRijen(d, 0, 1);
                kiesVerzameling(d, "Work");
                d.importGridInVerzameling();
                ASSERT_TRUE(d.heeftOpgeslagenAccounts()) << log.alles();
            }
            d.eindigBewarend();
            EXPECT_FALSE(d.IsModal());
        });
        EXPECT_EQ(resultaat, opgeslagen ? wxID_OK : wxID_CANCEL);
        EXPECT_EQ(tel("select count(*) from Accounts where label in ('a','b')"),
                  opgeslagen ? 2 : 0);
        EXPECT_TRUE(vragen.gesteld().empty());
    }
}
