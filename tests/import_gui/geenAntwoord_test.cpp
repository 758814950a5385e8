// Questions closed without an answer: Escape and a box's close box give
// wxID_CANCEL, also on a box that has only Yes and No. Each question that
// would give something up (the imported accounts, the import's selection, a
// memory database, the open database, every password) keeps the user's
// work then. The scripted prompts answer wxID_CANCEL as the toolkit's box
// does; tests/window_wm_gui/geenAntwoord_test.cpp closes the real boxes
// with real keys.
#include <functional>
#include <string>
#include <vector>

#include <wx/grid.h>

#include "import_dialoog_hulp.h"

using importtest::I;

namespace {

class GeenAntwoord : public importtest::ImportDialoogTest {
protected:
    // Two rows read and imported into a collection: the dialog is in its
    // imported state with two accounts pending.
    void tweeGeimporteerd(I& d) {
        leesIn(d, pad("twee.csv"));
        selecteerRijen(d, 0, 1);
        kiesVerzameling(d, "Work");
        d.importGridInVerzameling();
        ASSERT_EQ(d.geefToestand(), I::toestandGeimporteerd) << log.alles();
        ASSERT_EQ(tel("select count(*) from Accounts where label in ('a','b')"), 2);
    }
};

struct Vraag {
    const char* titel;  // the question's caption
    // Brings the question up once, answered as a closed box.
    std::function<void()> stel;
    // What must still hold afterwards.
    std::function<void()> bewaard;
};

}  // namespace

TEST_F(GeenAntwoord, AQuestionClosedWithoutAnAnswerKeepsTheWork) {
    voegCollectieToe("Work");
    schrijf("twee.csv", "a;one;pw1\nb;two;pw2\n");
    const size_t wachtwoordVragen = wachtwoorden.gevraagd().size();

    const std::vector<Vraag> vragenLijst = {
        {"Leaving the import dialogue",
         [this] {
             importeer([&](I& d) {
                 tweeGeimporteerd(d);
                 vragen.antwoord(wxID_CANCEL);
                 annuleer(d);
                 EXPECT_TRUE(d.IsModal()) << "the dialog went with its imported accounts";
                 EXPECT_EQ(d.geefToestand(), I::toestandGeimporteerd);
                 ok(d);
             });
         },
         [this] { EXPECT_EQ(tel("select count(*) from Accounts"), 2); }},
        {"Losing the selection",
         [this] {
             importeer([&](I& d) {
                 leesIn(d, pad("twee.csv"));
                 selecteerRijen(d, 0, 1);
                 vragen.antwoord(wxID_CANCEL);
                 ok(d);  // asks: the selected rows are not imported
                 EXPECT_TRUE(d.IsModal()) << "the dialog went with its selection";
                 EXPECT_EQ(d.geefGeselecteerdeRijen().size(), 2u);
                 d.geefGrid()->ClearSelection();
                 annuleer(d);
             });
         },
         [this] { EXPECT_EQ(tel("select count(*) from Accounts"), 2); }},
        {"Database is a memory database",
         [this] {
             voegAccountToe("kept", "me", "secret");
             vragen.antwoord(wxID_CANCEL);
             opdracht(wxID_CLOSE);
         },
         [this] {
             EXPECT_TRUE(app->isDBOpen()) << "the memory database was closed unsaved";
             EXPECT_EQ(tel("select count(*) from Accounts where label = 'kept'"), 1);
         }},
        {"Re-encryption of the entire database.",
         [this] {
             vragen.antwoord(wxID_CANCEL);
             opdracht(sorvekvenster::ID_VERANDERHOOFDWACHTWOORD);
         },
         [this, wachtwoordVragen] {
             EXPECT_EQ(wachtwoorden.gevraagd().size(), wachtwoordVragen) << "the change went on";
             EXPECT_TRUE(venster->isOntgrendeld());
         }},
    };
    for (const Vraag& v : vragenLijst) {
        SCOPED_TRACE(v.titel);
        const size_t voor = vragen.gesteld().size();
        v.stel();
        ASSERT_GT(vragen.gesteld().size(), voor) << "no question came";
        EXPECT_EQ(vragen.gesteld()[voor].titel, v.titel);
        EXPECT_EQ(vragen.overgebleven(), 0u);
        v.bewaard();
    }
}
