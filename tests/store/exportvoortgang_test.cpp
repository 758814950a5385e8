// The collection step shared by the CSV and the dump export: one progress
// dialog per collection, with each export's own texts, closed once the
// collection is written, and a collection that cannot be read stops either
// export with its own message and no file.
#include "winkel_omgeving.h"

#include <iterator>

#include <wx/filename.h>

#include "toepassing/sorvekDialogen.h"

using namespace winkeltest;

namespace {

class ExportVoortgang : public WinkelTest {
protected:
    void SetUp() override {
        WinkelTest::SetUp();
        startGeheugen();
        // "Leeg" gets no accounts, which gives the export an empty collection to write.
        for (const char* naam : {"Work", "Leeg"})
            ASSERT_EQ(app->voegToe(CollectionRecord(naam, "test"), true), 0) << log.alles();
        for (const char* label : {"A", "B", "C"}) {
            AccountRecord a = account("Work", label, "x");
            ASSERT_EQ(app->versleutel(a), 0);
            ASSERT_EQ(app->voegToe(a, true), 0) << log.alles();
        }
    }
    // The scripted choice takes positions in the list of names, so a position is looked up by name
    // instead of relying on the order of the list.
    int index(const wxString& naam) { return app->geefVerzamelingNamen().Index(naam); }
    wxFileName bestand(const std::string& naam) const { return wxFileName(wxString::FromUTF8(pad(naam))); }
};

}  // namespace

TEST_F(ExportVoortgang, EachCollectionHasItsOwnProgressDialogWhileItIsWritten) {
    // The answers must be scripted before the export runs, because it asks for them during the
    // call.
    dialogen.wachtwoord(meesterWachtwoord).kies({index("Work")});
    ASSERT_EQ(app->exporteerCSV(bestand("work.csv")), 0) << log.alles();
    dialogen.wachtwoord(meesterWachtwoord).kies({index("Work"), index("Leeg")});
    ASSERT_EQ(app->exporteerDump(bestand("beide.dbsod")), 0) << log.alles();

    struct Verwacht {
        const char* titel;
        const char* bericht;
        int maximum;  // at least 1, also for an empty collection
    };
    // One row per collection written, in order over both exports: first Work from the CSV, then
    // Work and Leeg from the dump. Work counts its 3 accounts, while Leeg has 0 and still gets 1.
    // The title is shared and only the message tells the exports apart.
    const Verwacht verwacht[] = {
        {"Collection \"Work\" is being written, please wait ....", "Progress of \"Work\" please wait ....", 3},
        {"Collection \"Work\" is being written, please wait ....", "Progress of the dump", 3},
        {"Collection \"Leeg\" is being written, please wait ....", "Progress of the dump", 1},
    };
    const auto& balken = dialogen.voortgangen();
    // This has to stop the test on a mismatch, since the loop below uses the dialog's index in
    // verwacht and an extra dialog would read past its end.
    ASSERT_EQ(balken.size(), std::size(verwacht));
    for (size_t i = 0; i < balken.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(balken[i].titel, verwacht[i].titel);
        EXPECT_EQ(balken[i].bericht, verwacht[i].bericht);
        EXPECT_EQ(balken[i].maximum, verwacht[i].maximum);
        EXPECT_EQ(balken[i].stijl, SorvekDialogen::voortgangStijl);
        EXPECT_TRUE(balken[i].gesloten);
    }
}

TEST_F(ExportVoortgang, ACollectionThatCannotBeReadStopsEitherExport) {
    // Without this view the accounts cannot be read, while the collection can still be chosen by
    // name.
    voerUit("drop view AccountsZicht");
    struct Geval {
        bool dump;
        const char* melding;
    };
    for (const Geval geval : {Geval{false, "Error retrieving information for the selected collection."},
                              Geval{true, "Error retrieving information for the selected accounts."}}) {
        SCOPED_TRACE(geval.dump);
        // Emptied each round, so a message found below comes from this round's export.
        log.wis();
        dialogen.wachtwoord(meesterWachtwoord).kies({index("Work")});
        const wxFileName doel = bestand(geval.dump ? "work.dbsod" : "work.csv");
        EXPECT_EQ(geval.dump ? app->exporteerDump(doel) : app->exporteerCSV(doel), 2);
        EXPECT_TRUE(log.bevat(geval.melding)) << log.alles();
        EXPECT_FALSE(doel.FileExists());
    }
    // Reading fails before a progress dialog is opened, in both exports.
    EXPECT_TRUE(dialogen.voortgangen().empty());
}
