// The password generator group of the account entry dialog: the mode from
// the check boxes, the coupled length controls, the bounded retries, Clear,
// Copy and Apply.
#include <gtest/gtest.h>
#include <wx/radiobox.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cctype>

#include "desktop/h/desktopKlembord.h"
#include "dialoog_hulp.h"
#include "log_capture.h"
#include "toepassing/vensters/gebeurtenisIngaveDialog.h"

using namespace dialoogtest;
using D = GebeurtenisIngaveDialog;

namespace {

// Each test gets its own dialog and drives it by sending events straight to the handlers, so a
// result can be read on the line after the click. Enabled states are different: they change only
// in an update-UI pass, so werkBij must come before each check of them.
class Generator : public testing::Test {
protected:
    // Declared before the dialog, which gets a bare pointer to it: members are destroyed in
    // reverse order, so the configuration outlives the dialog even without TearDown.
    ProefConfiguratie configuratie;
    std::unique_ptr<D> d;

    // The list of names is filled before the account that carries "Bank" is set. Both password
    // fields start empty, which the Apply test relies on when it expects the repeat field to be
    // still "".
    void SetUp() override {
        d = std::make_unique<D>(nullptr, nullptr, configuratie.get());
        wxArrayString namen;
        namen.Add("Bank");
        d->vulVerzamelingen(namen);
        d->leesInstellingen(configuratie.get());
        AccountRecord a("Bank", "web", "ann");
        a.zetSleutelveld(0, "");
        a.zetSleutelveld(1, "");
        d->zetAccount(a, true);
    }
    void TearDown() override { d.reset(); }

    std::string gegenereerd() { return tekst(*d, D::ID_GEGENEREERDWACHTWOORD); }
    std::string lengteLabel() { return zoek<wxStaticText>(*d, D::ID_LENGTELABEL)->GetLabel().utf8_string(); }
    int lengte(int id) { return zoek<wxSpinCtrl>(*d, id)->GetValue(); }
    // Goes through vink, so a check box event follows each change and the handlers also see the
    // combinations in between.
    void klassen(bool speciaal, bool cijfers, bool hoofdletters, bool uitspreekbaar) {
        vink(*d, D::ID_SPECIALETEKENS, speciaal);
        vink(*d, D::ID_NUMMERS, cijfers);
        vink(*d, D::ID_HOOFDLETTERS, hoofdletters);
        vink(*d, D::ID_UITSPREEKBAAR, uitspreekbaar);
    }
};

// The cast matters because a negative char is undefined input for the ctype functions. An empty
// string gives true. The failure text "Error" mixes cases, so it fails with isupper as well as
// with islower.
bool alles(const std::string& s, int (*soort)(int)) {
    return std::all_of(s.begin(), s.end(), [soort](char c) { return soort(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

TEST_F(Generator, TheCheckBoxesChooseTheCharacterClasses) {
    sorvektest::LogCapture log;
    // The maximum goes up first. With a maximum still under 20, a minimum of 20 would be taken
    // back one step to 19.
    draai(*d, D::ID_MAXLENGTE, 20);
    draai(*d, D::ID_MINLENGTE, 20);
    klassen(false, false, true, false);  // capitals only, random
    klik(*d, D::ID_GENEREERKNOP);
    EXPECT_EQ(gegenereerd().size(), 20u);
    EXPECT_TRUE(alles(gegenereerd(), isupper)) << gegenereerd();
    EXPECT_EQ(lengteLabel(), "Length:20");

    klassen(false, false, false, false);  // mode "l": lower case only
    klik(*d, D::ID_GENEREERKNOP);
    EXPECT_TRUE(alles(gegenereerd(), islower)) << gegenereerd();

    // Going down, the order is reversed: from 20/20 a maximum of 10 set first would cross the
    // minimum and end as 11.
    draai(*d, D::ID_MINLENGTE, 5);
    draai(*d, D::ID_MAXLENGTE, 10);
    klassen(true, true, true, true);  // pronounceable, the defaults
    klik(*d, D::ID_GENEREERKNOP);
    const size_t n = gegenereerd().size();
    EXPECT_TRUE(n >= 5 && n <= 10) << gegenereerd();
    EXPECT_EQ(lengteLabel(), "Length:" + std::to_string(n));
    // A retry logs a warning, so an empty log shows that all three passwords came at the first
    // attempt.
    EXPECT_TRUE(log.regels().empty()) << log.alles();
}

TEST_F(Generator, LengthCouplingUndoesOneStepAcrossTheOtherBound) {
    struct Geval {
        int min, max;     // start
        int id, waarde;   // the user's change
        int nuMin, nuMax; // after the coupling
    };
    // The coupling corrects by one step and does not clamp: a minimum of 15 against a maximum of
    // 10 becomes 14, still above it. The bound the user did not touch keeps its value.
    const Geval gevallen[] = {
        {10, 10, D::ID_MINLENGTE, 11, 10, 10},  // one step up past the maximum is undone
        {10, 10, D::ID_MAXLENGTE, 9, 10, 10},   // one step down past the minimum is undone
        {10, 12, D::ID_MAXLENGTE, 3, 10, 4},    // a typed value further away stays below
        {5, 10, D::ID_MINLENGTE, 15, 14, 10},
        {5, 10, D::ID_MINLENGTE, 10, 10, 10},   // equal is allowed
    };
    for (const Geval& g : gevallen) {
        // SetValue on a spin control sends no event, so the start pair is in place before the
        // coupling runs; only draai sets it off.
        zoek<wxSpinCtrl>(*d, D::ID_MINLENGTE)->SetValue(g.min);
        zoek<wxSpinCtrl>(*d, D::ID_MAXLENGTE)->SetValue(g.max);
        draai(*d, g.id, g.waarde);
        EXPECT_EQ(lengte(D::ID_MINLENGTE), g.nuMin) << g.min << "/" << g.max << " -> " << g.waarde;
        EXPECT_EQ(lengte(D::ID_MAXLENGTE), g.nuMax) << g.min << "/" << g.max << " -> " << g.waarde;
    }
}

TEST_F(Generator, EightFailedAttemptsThenTheError) {
    // Builds a range that no length can satisfy: a maximum of 3 under a minimum of 10 is corrected
    // to just 4. If the coupling ever clamps to the other bound, the assertion below stops the
    // test, as generating would then succeed.
    draai(*d, D::ID_MINLENGTE, 10);
    draai(*d, D::ID_MAXLENGTE, 3);
    ASSERT_EQ(lengte(D::ID_MAXLENGTE), 4);
    for (bool uitspreekbaar : {true, false}) {
        SCOPED_TRACE(uitspreekbaar ? "pronounceable" : "random");
        vink(*d, D::ID_UITSPREEKBAAR, uitspreekbaar);
        // A new capture for each mode, so the eight warnings and the single error are counted per
        // click.
        sorvektest::LogCapture log;
        klik(*d, D::ID_GENEREERKNOP);
        EXPECT_EQ(log.waarschuwingen(),
                  std::vector<std::string>(8, "Password generation error. Trying again, please wait."));
        EXPECT_EQ(log.fouten(), std::vector<std::string>{"No password was generated. Please restart the application."});
        EXPECT_EQ(gegenereerd(), "Error");
        EXPECT_EQ(lengteLabel(), "Error");
    }
}

TEST_F(Generator, ClearEmptiesTheResultAndDisablesTheActions) {
    werkBij(*d);
    for (int id : {wxID_CLEAR, wxID_COPY, wxID_APPLY}) EXPECT_FALSE(aan(*d, id)) << id;
    klik(*d, D::ID_GENEREERKNOP);
    werkBij(*d);
    for (int id : {wxID_CLEAR, wxID_COPY, wxID_APPLY}) EXPECT_TRUE(aan(*d, id)) << id;
    klik(*d, wxID_CLEAR);
    EXPECT_EQ(gegenereerd(), "");
    EXPECT_EQ(lengteLabel(), "Length");
    // Clearing alone does not grey the buttons; this pass lets their handlers see the empty field.
    werkBij(*d);
    for (int id : {wxID_CLEAR, wxID_COPY, wxID_APPLY}) EXPECT_FALSE(aan(*d, id)) << id;
}

TEST_F(Generator, ApplyFillsTheChosenPasswordAndItsRepeatOnlyWithTheToggle) {
    typ(*d, D::ID_GEGENEREERDWACHTWOORD, "Zelf-Gekozen1");  // the user's own edit is taken
    klik(*d, wxID_APPLY);  // main password, toggle released
    EXPECT_EQ(tekst(*d, D::ID_WACHTWOORD), "Zelf-Gekozen1");
    EXPECT_EQ(tekst(*d, D::ID_HERHAALWACHTWOORD), "");
    // Checked before any update-UI pass, so the colour must come from the change of the text
    // itself, whereas OK follows only after werkBij.
    EXPECT_EQ(zoek<wxTextCtrl>(*d, D::ID_HERHAALWACHTWOORD)->GetBackgroundColour(), D::verschilKleur);
    werkBij(*d);
    EXPECT_FALSE(aan(*d, wxID_OK));
    typ(*d, D::ID_HERHAALWACHTWOORD, "Zelf-Gekozen1");
    werkBij(*d);
    EXPECT_TRUE(aan(*d, wxID_OK));

    schakel(*d, D::ID_AUTOECHOSTAND, true);
    // SetSelection sends no event, so the dialog has to read the choice from the control itself.
    zoek<wxRadioBox>(*d, D::ID_VELDKEUZE)->SetSelection(1);  // auxiliary password
    klik(*d, D::ID_GENEREERKNOP);
    const std::string nieuw = gegenereerd();
    klik(*d, wxID_APPLY);
    EXPECT_EQ(tekst(*d, D::ID_HULPWACHTWOORD), nieuw);
    EXPECT_EQ(tekst(*d, D::ID_HERHAALHULPWACHTWOORD), nieuw);
    // Applying to the auxiliary password must leave the main one as it was.
    EXPECT_EQ(tekst(*d, D::ID_WACHTWOORD), "Zelf-Gekozen1");
    werkBij(*d);
    EXPECT_EQ(zoek<wxTextCtrl>(*d, D::ID_HERHAALHULPWACHTWOORD)->GetBackgroundColour(), D::overeenkomstKleur);
    EXPECT_TRUE(aan(*d, wxID_OK));
}

TEST_F(Generator, CopyPutsThePasswordOnTheClipboardButNotInTheMessage) {
    klik(*d, D::ID_GENEREERKNOP);
    const std::string wachtwoord = gegenereerd();
    // Starts after generating, so the copy message is the only one expected.
    sorvektest::LogCapture log;
    klik(*d, wxID_COPY);
    EXPECT_EQ(log.meldingen(), std::vector<std::string>{"Password was copied to the clipboard."});
    EXPECT_EQ(log.alles().find(wachtwoord), std::string::npos);
    wxString klembord;
    ASSERT_EQ(DesktopFunkties::kopieerTekstVanKlipbord(klembord, false), 0);
    EXPECT_EQ(klembord.utf8_string(), wachtwoord);
}

// The length shown after generating is read whole on the screen: its text
// lies inside the "Generated password" group and the dialog.
TEST_F(Generator, TheLengthAfterGeneratingFitsInsideItsGroup) {
    ASSERT_TRUE(toonGetekend(*d));
    // Equal bounds fix the length, so the label's text is known beforehand: "Length:20".
    draai(*d, D::ID_MAXLENGTE, 20);
    draai(*d, D::ID_MINLENGTE, 20);
    klik(*d, D::ID_GENEREERKNOP);
    // Its new text laid out and drawn.
    ASSERT_TRUE(opnieuwGeverfd(d.get()));
    auto* label = zoek<wxStaticText>(*d, D::ID_LENGTELABEL);
    ASSERT_EQ(label->GetLabel(), "Length:20");
    // Measured from the text, not from the control: a label squeezed too narrow would lie inside
    // the group while its text was cut off.
    const wxRect tekst(label->GetScreenPosition(), label->GetTextExtent(label->GetLabel()));
    EXPECT_GE(label->GetSize().x, tekst.width);
    wxStaticBox* groep = nullptr;
    // The group's box is looked up among the label's siblings, since both have the same parent
    // window.
    for (wxWindow* kind : label->GetParent()->GetChildren())
        if (auto* box = dynamic_cast<wxStaticBox*>(kind);
            box && box->GetLabel() == "Generated password")
            groep = box;
    ASSERT_NE(groep, nullptr);
    EXPECT_TRUE(groep->GetScreenRect().Contains(tekst))
        << "text " << tekst.x << "+" << tekst.width << ", group " << groep->GetScreenRect().x << "+"
        << groep->GetScreenRect().width;
    EXPECT_TRUE(d->GetScreenRect().Contains(tekst));
    d->Hide();
}
