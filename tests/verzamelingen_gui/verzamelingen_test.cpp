// The collection commands of the main window (add, modify, remove, each one
// pending change that one Undo takes back, checked in the file on disk) and
// the events of the collection list box.
#include <wx/checklst.h>
#include <wx/choicdlg.h>
#include <wx/listbox.h>

#include <algorithm>

#include "account_hulp.h"
#include "opdracht_omgeving.h"
#include "toepassing/vensters/verzamelingIngaveDialoog.h"

using namespace verzamelingtest;
using namespace dialoogtest;
using namespace sorvekvenster;
using D = VerzamelingIngaveDialoog;
using Actie = std::function<void(wxDialog&)>;
using Namen = std::vector<std::string>;

namespace {

// Ticks these entries of the toolkit's multiple-choice dialog and presses OK.
Actie vink(std::vector<int> regels) {
    return [regels](wxDialog& d) {
        ASSERT_NE(dynamic_cast<wxMultiChoiceDialog*>(&d), nullptr);
        wxCheckListBox* lijst = nullptr;
        for (wxWindow* kind : d.GetChildren())
            if ((lijst = dynamic_cast<wxCheckListBox*>(kind))) break;
        ASSERT_NE(lijst, nullptr);
        for (int r : regels) lijst->Check(r);
        klik(d, wxID_OK);
    };
}

// Fills the collection dialog and presses OK; records what it showed first.
Actie noem(const std::string& naam, const std::string& beschrijving, std::vector<std::string>* getoond = nullptr) {
    return [=](wxDialog& d) {
        ASSERT_NE(dynamic_cast<D*>(&d), nullptr);
        if (getoond) getoond->push_back(tekst(d, D::ID_NAAM) + "|" + tekst(d, D::ID_BESCHRIJVING));
        typ(d, D::ID_NAAM, naam);
        typ(d, D::ID_BESCHRIJVING, beschrijving);
        klik(d, wxID_OK);
    };
}

const Actie annuleer = [](wxDialog& d) { klik(d, wxID_CANCEL); };

// Choice entries, alphabetical: 0 "Leeg", 1 "The default collection", 2 "Werk".
const Namen beginNamen{"Leeg", "The default collection", "Werk"};

class Verzamelingen : public OpdrachtTest {};

}  // namespace

TEST_F(Verzamelingen, AddStoresNameAndDescriptionAsTypedAsOnePendingChange) {
    EXPECT_EQ(metDialogen(ID_VOEGTOEVERZAMELING, {noem("Privé 'x'", "eerste\ntweede")}), 1u);
    EXPECT_EQ(lijstBoxNamen(), (Namen{"Leeg", "Privé 'x'", "The default collection", "Werk"}));
    EXPECT_EQ(verzamelingenOpSchijf(), beginNamen);  // pending, not yet on disk

    ASSERT_EQ(app->commitTransaktie(), 0);
    EXPECT_EQ(opSchijf("select beschrijving from Verzamelingen where naam='Privé ''x'''"), (Namen{"eerste\ntweede"}));

    // Cancel adds nothing; the dialog starts empty.
    std::vector<std::string> getoond;
    EXPECT_EQ(metDialogen(ID_VOEGTOEVERZAMELING,
                          {[&](wxDialog& d) {
                              getoond.push_back(tekst(d, D::ID_NAAM) + "|" + tekst(d, D::ID_BESCHRIJVING));
                              typ(d, D::ID_NAAM, "Niet");
                              klik(d, wxID_CANCEL);
                          }}),
              1u);
    EXPECT_EQ(getoond, (Namen{"|"}));
    EXPECT_EQ(tel("select count(*) from Verzamelingen"), 4);
}

TEST_F(Verzamelingen, ModifyRenamesTickedCollectionsInOrderAndTheirAccountsFollow) {
    std::vector<std::string> getoond;
    // "Leeg" is cancelled, "Werk" renamed: only "Werk" changes.
    EXPECT_EQ(metDialogen(ID_VERANDERVERZAMELING, {vink({2, 0}), annuleer, noem("Kantoor", "nieuw", &getoond)}), 3u);
    EXPECT_EQ(getoond, (Namen{"Werk|"}));  // the stored description is never shown
    EXPECT_EQ(lijstBoxNamen(), (Namen{"Kantoor", "Leeg", "The default collection"}));
    EXPECT_EQ(getoond.size(), 1u);

    ASSERT_EQ(app->commitTransaktie(), 0);
    EXPECT_EQ(verzamelingenOpSchijf(), (Namen{"Kantoor", "Leeg", "The default collection"}));
    EXPECT_EQ(opSchijf("select v.naam from Accounts a join Verzamelingen v on a.verzameling=v.id where a.login='amy'"),
              (Namen{"Kantoor"}));
    EXPECT_EQ(opSchijf("select beschrijving from Verzamelingen where naam='Kantoor'"), (Namen{"nieuw"}));
}

TEST_F(Verzamelingen, ModifyGoesOnAfterARefusedRenamingAndOneUndoRevertsTheWholeCommand) {
    // "Leeg" may not take the name "Werk": its dialog comes again and is
    // cancelled, and "Werk" is renamed after it.
    EXPECT_EQ(metDialogen(ID_VERANDERVERZAMELING,
                          {vink({0, 2}), noem("Werk", ""), annuleer, noem("Kantoor", "")}),
              4u);
    EXPECT_TRUE(log.bevat("A collection named \"Werk\" already exists.")) << log.alles();
    EXPECT_EQ(lijstBoxNamen(), (Namen{"Kantoor", "Leeg", "The default collection"}));

    ASSERT_EQ(app->rollbackTransaktie(wxEmptyString), 0);
    EXPECT_EQ(tel("select count(*) from Verzamelingen where naam in ('Leeg','The default collection','Werk')"), 3);
    EXPECT_EQ(verzamelingenOpSchijf(), beginNamen);
}

TEST_F(Verzamelingen, ModifyOrRemoveWithNothingTickedReportsAndStartsNoTransaction) {
    const size_t gesteld = vragen.gesteld().size();
    for (int id : {ID_VERANDERVERZAMELING, ID_VERWIJDERVERZAMELING}) {
        log.wis();
        EXPECT_EQ(metDialogen(id, {vink({})}), 1u);
        EXPECT_TRUE(log.bevat("You forgot to select anything.\nAborting the")) << log.alles();
        EXPECT_FALSE(app->heeftOnbevestigdeWijziging()) << id;
    }
    EXPECT_EQ(vragen.gesteld().size(), gesteld);  // no confirmation asked
    EXPECT_EQ(tel("select count(*) from Verzamelingen"), 3);
}

TEST_F(Verzamelingen, RemoveTakesTheAccountsOfTheCollectionsAndOneUndoBringsAllBack) {
    const size_t gesteld = vragen.gesteld().size();
    vragen.antwoord(wxID_YES);
    dialogen.wachtwoord(venstertest::meesterWachtwoord);
    EXPECT_EQ(metDialogen(ID_VERWIJDERVERZAMELING, {vink({0, 2})}), 1u);
    ASSERT_EQ(vragen.gesteld().size(), gesteld + 1);
    EXPECT_EQ(vragen.gesteld().back().tekst,
              "Deletion of one or more collections has been prepared.\nDo you really want to proceed?");
    EXPECT_EQ(lijstBoxNamen(), (Namen{standaard}));
    EXPECT_EQ(getoond(), (Namen{"alfa/The default collection", "beta/The default collection"}));
    EXPECT_EQ(tel("select count(*) from Accounts"), 2);

    // Both removals are one change.
    ASSERT_EQ(app->rollbackTransaktie(wxEmptyString), 0);
    EXPECT_EQ(tel("select count(*) from Verzamelingen"), 3);
    EXPECT_EQ(tel("select count(*) from Accounts"), 3);

    vragen.antwoord(wxID_YES);
    dialogen.wachtwoord(venstertest::meesterWachtwoord);
    metDialogen(ID_VERWIJDERVERZAMELING, {vink({2})});
    ASSERT_EQ(app->commitTransaktie(), 0);
    EXPECT_EQ(verzamelingenOpSchijf(), (Namen{"Leeg", standaard}));
    EXPECT_EQ(opSchijf("select login from Accounts order by login"), (Namen{"ann", "bob"}));
}

TEST_F(Verzamelingen, RemoveStopsBeforeAnyChangeOnNoOrARefusedPassword) {
    vragen.antwoord(wxID_NO);
    metDialogen(ID_VERWIJDERVERZAMELING, {vink({2})});
    EXPECT_TRUE(dialogen.gevraagd().empty());  // no password asked after No

    vragen.antwoord(wxID_YES);
    dialogen.annuleer();
    metDialogen(ID_VERWIJDERVERZAMELING, {vink({2})});
    EXPECT_EQ(dialogen.gevraagd().size(), 1u);

    EXPECT_FALSE(app->heeftOnbevestigdeWijziging());
    EXPECT_EQ(tel("select count(*) from Verzamelingen"), 3);
    EXPECT_EQ(tel("select count(*) from Accounts"), 3);
}

TEST_F(Verzamelingen, SelectingShowsThatCollectionAtOnceAndADoubleClickShowsAll) {
    auto stuurLijstBox = [&](wxEventType soort, int regel) {
        venster->verzamelingenLijst->SetSelection(regel);
        wxCommandEvent event(soort, ID_VERZAMELINGENLIJST);
        event.SetInt(regel);
        stuur(venster->verzamelingenLijst, event);
    };
    venster->sorteerKolom = 1;
    venster->geselecteerdeRij = 0;
    stuurLijstBox(wxEVT_LISTBOX, 2);  // "Werk"
    EXPECT_EQ(getoond(), (Namen{"alfa/Werk"}));
    EXPECT_EQ(venster->huidigeVerzameling, "Werk");
    EXPECT_EQ(venster->sorteerKolom, 0);
    EXPECT_EQ(venster->geselecteerdeRij, -1);

    stuurLijstBox(wxEVT_LISTBOX, 1);
    EXPECT_EQ(getoond(), (Namen{"alfa/The default collection", "beta/The default collection"}));

    // A double click follows its selection event: the selection is dropped
    // and every collection is shown, sorted by label.
    stuurLijstBox(wxEVT_LISTBOX_DCLICK, 2);
    EXPECT_EQ(venster->verzamelingenLijst->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(venster->huidigeVerzameling, "");
    Namen alle = getoond();
    EXPECT_EQ(alle.back(), "beta/The default collection");  // the label column sorts
    std::sort(alle.begin(), alle.end());
    EXPECT_EQ(alle, (Namen{"alfa/The default collection", "alfa/Werk", "beta/The default collection"}));
}

// A name or key another row holds: the user reads it in the program's words
// (never the database's "UNIQUE constraint failed"), and the collection
// dialog comes again with the name and description as typed, so that only
// the name needs changing.
TEST_F(Verzamelingen, ANameOrKeyThatIsTakenIsSaidPlainlyAndWhatWasTypedIsKept) {
    const std::string beschrijving = "getypt\nin twee regels";
    struct Geval {
        const char* wat;
        int opdracht;
        std::vector<Actie> eerst;  // up to the refused OK
        Namen fouten;
        const char* gebleven;  // the collection the next name replaces; empty: nothing typed
    };
    const Geval gevallen[] = {
        {"adding a collection with the name of another",
         ID_VOEGTOEVERZAMELING,
         {noem("Werk", beschrijving)},
         {"Error whilst adding collection: \"Werk\" : A collection named \"Werk\" already exists. Please choose "
          "another name."},
         ""},
        {"renaming a collection to the name of another",
         ID_VERANDERVERZAMELING,
         {vink({0}), noem("Werk", beschrijving)},
         {"Error whilst modifiying collection: A collection named \"Werk\" already exists. Please choose another "
          "name."},
         "Leeg"},
        {"moving an account into a collection that holds its label and login",
         ID_VERPLAATSITEM,
         {},
         {"Error whilst modifying account:\"ALFA:amy\": The collection \"Werk\" already holds an account with "
          "this label and login.",
          "The modification of \"ALFA:amy\" was unsuccesful. This entry is skipped."},
         nullptr},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.wat);
        if (&g != gevallen) {  // each case on a fresh file
            TearDown();
            wxRemoveFile(bestand());
            SetUp();
        }
        log.wis();
        if (g.opdracht == ID_VERPLAATSITEM) {
            // "ALFA" and "alfa" are the same label (labels ignore case).
            voegAccountToe("ALFA", "amy", "geheim-4");
            venster->huidigeVerzameling = standaard;
            venster->verversLijst();
            accounttest::GeschrevenDiensten diensten;
            diensten.antwoorden.push_back("Werk");
            SorvekListCtrl& lijst = *venster->accountsLijst;
            for (long i = 0; i < lijst.geefAantalAccounts(); ++i)
                if (lijst.OnGetItemText(i, 0) == "ALFA")
                    lijst.SetItemState(i, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
            wxCommandEvent klikVerplaats(wxEVT_BUTTON, ID_VERPLAATSITEM);
            stuur(venster, klikVerplaats);
            EXPECT_EQ(tel("select count(*) from AccountsZicht where verzameling='Werk'"), 1);
        } else {
            std::string getoond;
            std::vector<Actie> acties = g.eerst;
            // The dialog comes again with the text as typed; only the name is changed.
            acties.push_back([&](wxDialog& d) {
                getoond = tekst(d, D::ID_NAAM) + "|" + tekst(d, D::ID_BESCHRIJVING);
                typ(d, D::ID_NAAM, "Nieuw");
                klik(d, wxID_OK);
            });
            EXPECT_EQ(metDialogen(g.opdracht, acties), acties.size());
            EXPECT_EQ(getoond, "Werk|" + beschrijving);
            ASSERT_EQ(app->commitTransaktie(), 0);
            EXPECT_EQ(opSchijf("select beschrijving from Verzamelingen where naam='Nieuw'"),
                      (Namen{beschrijving}));
            EXPECT_EQ(
                tel("select count(*) from Verzamelingen where naam='" + wxString(g.gebleven) + "'"),
                0);
        }
        EXPECT_EQ(log.fouten(), g.fouten) << log.alles();
        EXPECT_FALSE(log.bevat("constraint")) << log.alles();
    }
}
