// The account entry dialog: enabling and colour rules, OK and Duplicate,
// filling the form, the stored options and the paste buttons.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/image.h>

#include <set>
#include <tuple>

#include "dialoog_hulp.h"
#include "log_capture.h"
#include "toepassing/vensters/gebeurtenisIngaveDialog.h"

using namespace dialoogtest;
using D = GebeurtenisIngaveDialog;

namespace {

// An account as the store hands it over, with the secret fields as given
// (an empty text stays empty, unlike the record's constructors).
AccountRecord account(const char* verzameling, const char* label, const char* login, const char* wachtwoord = "",
                      const char* hulp = "") {
    AccountRecord a(utf8(verzameling), utf8(label), utf8(login));
    // Both secret fields are set after construction, so an empty argument leaves an empty field.
    // Index 0 is the main password and 1 the auxiliary one, the same indexes the tests read back
    // through geefSleutelveld.
    a.zetSleutelveld(0, utf8(wachtwoord));
    a.zetSleutelveld(1, utf8(hulp));
    a.url = "https://";
    return a;
}

wxArrayString namen(std::initializer_list<const char*> lijst) {
    wxArrayString uit;
    for (const char* n : lijst) uit.Add(n);
    return uit;
}

// The fixture is built anew for each test, so options written by one test do not reach the next. A
// dialog made here keeps a callback that uses this fixture; the tests hold it in a local variable,
// which is gone before the fixture is.
class IngaveDialoog : public testing::Test {
protected:
    // The fake store knows one account.
    std::set<std::tuple<std::string, std::string, std::string>> bestaande{{"Bank", "web", "ann"}};
    ProefConfiguratie configuratie;

    // Builds a dialog that is filled but not yet shown. The collection names go in before the
    // account, because zetAccount can select a collection only among the names the choice already
    // holds; the stored options are read in between.
    std::unique_ptr<D> maak(const AccountRecord& a, bool vulNamen = true, bool toonDupliceer = true) {
        auto dialoog = std::make_unique<D>(
            nullptr,
            [this](const wxString& v, const wxString& l, const wxString& lo) {
                // The whole key must match: Bank, web, ann is known, while Bank, web, bob or Bank,
                // web2, ann is free.
                return bestaande.count({v.utf8_string(), l.utf8_string(), lo.utf8_string()}) > 0;
            },
            configuratie.get());
        if (vulNamen) dialoog->vulVerzamelingen(namen({"Bank", "Mail"}));
        dialoog->leesInstellingen(configuratie.get());
        dialoog->zetAccount(a, toonDupliceer);
        return dialoog;
    }

    // To be called before maak, which reads the options while it builds the dialog.
    void zetOptie(const char* sleutel, bool waarde) {
        configuratie->SetPath("/Configuratie/IngaveDialoog");
        configuratie->Write(sleutel, waarde);
    }
};

// One step of user input. For ID_VERZAMELING the text is the item to select, for other ids it is
// the text to type.
struct Invoer {
    int id;
    const char* tekst;
};

void voerIn(D& d, const Invoer& invoer) {
    if (invoer.id != D::ID_VERZAMELING) return typ(d, invoer.id, invoer.tekst);
    auto* keuze = zoek<wxChoice>(d, D::ID_VERZAMELING);
    // SetStringSelection changes the choice without sending an event, so the event a real pick
    // would cause is sent by hand below; without it the dialog's handlers would not hear of the
    // pick.
    keuze->SetStringSelection(invoer.tekst);
    wxCommandEvent event(wxEVT_CHOICE, D::ID_VERZAMELING);
    // The event carries the index of the item: with Bank and Mail in the choice, Mail gives 1.
    event.SetInt(keuze->GetSelection());
    stuur(keuze, event);
}

const char G = 'G', R = 'R';

// One row of the table: the starting account, the input steps, then the expected state. Rows are
// filled by position, so a field added or moved here must be added or moved in every row; two
// swapped bools would still compile.
struct Regel {
    const char* naam;
    bool metNamen;  // false: the choice keeps its single "choice 1" item
    const char *verzameling, *label, *login, *wachtwoord, *hulp;
    bool autoEcho;
    std::vector<Invoer> invoer;
    // Expected after one update pass:
    bool ok, dupliceer;
    // G expects the colour for equal fields, R the one for different fields, read from the two
    // repeat fields.
    char hoofdKleur, hulpKleur;
    // herhaalAan covers both repeat fields. It is false just in the row with the toggle pressed,
    // where the dialog fills them itself.
    bool herhaalAan, echoAan, toonAan, toonHulpAan;
    bool vinkVerzameling, vinkLabel, vinkLogin, versleutelAan;
    // Not the same as ok: after typing only the main password, OK is already the default button
    // but still disabled, because the repeat field differs. False means that Cancel is the
    // default.
    bool okIsStandaard;
};

constexpr int L = D::ID_LABEL, LO = D::ID_LOGIN, W = D::ID_WACHTWOORD, HW = D::ID_HERHAALWACHTWOORD,
              H = D::ID_HULPWACHTWOORD, HH = D::ID_HERHAALHULPWACHTWOORD, U = D::ID_URL,
              K = D::ID_KOMMENTAAR, V = D::ID_VERZAMELING;

// clang-format off
const Regel regels[] = {
//  name                          names  coll    label  login  pwd       aux   echo   input
//                                ok  dup  colours herh  echo  toon  toonH vinkV vinkL vinkLo versl okStd
    {"new empty form",            true,  "Bank", "",    "",    "",       "",   false, {},
                                  false, false, G, G, true,  false, false, false, true,  false, false, false, false},
    {"main typed, toggle off",    true,  "Bank", "",    "",    "",       "",   false, {{L, "web"}, {LO, "bob"}, {W, "geheim"}},
                                  false, false, R, G, true,  false, true,  false, true,  true,  true,  false, true},
    {"repeat typed equal",        true,  "Bank", "",    "",    "",       "",   false, {{L, "web"}, {LO, "bob"}, {W, "geheim"}, {HW, "geheim"}},
                                  true,  true,  G, G, true,  true,  true,  false, true,  true,  true,  false, true},
    {"key of a stored account",   true,  "Bank", "",    "",    "",       "",   false, {{L, "web"}, {LO, "ann"}, {W, "x"}, {HW, "x"}},
                                  true,  false, G, G, true,  true,  true,  false, true,  true,  true,  false, true},
    {"auxiliary repeat differs",  true,  "Bank", "",    "",    "",       "",   false, {{L, "web"}, {LO, "bob"}, {W, "x"}, {HW, "x"}, {H, "extra"}},
                                  false, false, G, R, true,  true,  true,  true,  true,  true,  true,  false, true},
    {"toggle pressed fills repeat",true, "Bank", "",    "",    "",       "",   true,  {{L, "web"}, {LO, "bob"}, {W, "geheim"}},
                                  true,  true,  G, G, false, true,  true,  false, true,  true,  true,  false, true},
    {"only the choice 1 item",    false, "",     "",    "",    "",       "",   false, {{L, "web"}, {LO, "bob"}, {W, "x"}, {HW, "x"}},
                                  false, false, G, G, true,  true,  true,  false, false, true,  true,  false, false},
    {"no collection selected",    true,  "",     "",    "",    "",       "",   false, {{L, "web"}, {LO, "bob"}, {W, "x"}, {HW, "x"}},
                                  false, false, G, G, true,  true,  true,  false, true,  true,  true,  false, true},
    {"collection picked only",    true,  "",     "",    "",    "",       "",   false, {{V, "Mail"}},
                                  false, false, G, G, true,  false, false, false, true,  false, false, false, true},
    {"edit, only the URL changed",true,  "Bank", "web", "ann", "geheim", "",   false, {{U, "https://bank.example"}},
                                  true,  false, G, G, true,  true,  true,  false, true,  true,  true,  false, true},
    {"edit, new label",           true,  "Bank", "web", "ann", "geheim", "",   false, {{L, "web2"}},
                                  true,  true,  G, G, true,  true,  true,  false, true,  true,  true,  false, true},
    {"remarks alone",             true,  "Bank", "",    "",    "",       "",   false, {{K, "notes"}},
                                  false, false, G, G, true,  false, false, false, true,  false, false, true,  true},
};
// clang-format on

}  // namespace

TEST_F(IngaveDialoog, EnablingAndColourRules) {
    // Every row gets a new dialog, but the rows share one configuration.
    for (const Regel& r : regels) {
        SCOPED_TRACE(r.naam);
        // Written for false as well: the row with the toggle pressed stores true, and the rows
        // after it would otherwise start with that value.
        zetOptie("AutoEchoStand", r.autoEcho);
        auto d = maak(account(r.verzameling, r.label, r.login, r.wachtwoord, r.hulp), r.metNamen);
        for (const Invoer& i : r.invoer) voerIn(*d, i);
        // The expectations hold after this update pass, so it must come after the last input and
        // before the first check.
        werkBij(*d);

        // OK asks for matching repeats: "geheim" against an empty repeat keeps it off, and typing
        // "geheim" there turns it on. A key that is already stored does not block it.
        EXPECT_EQ(aan(*d, wxID_OK), r.ok);
        // Duplicate also needs a free key. Typing web and ann in Bank leaves OK on but Duplicate
        // off, since that account exists; changing the label to web2 turns Duplicate on.
        EXPECT_EQ(aan(*d, wxID_DUPLICATE), r.dupliceer);
        auto kleur = [](char c) { return c == G ? D::overeenkomstKleur : D::verschilKleur; };
        // Two empty fields count as equal, so the new empty form expects G for both pairs.
        EXPECT_EQ(zoek<wxTextCtrl>(*d, HW)->GetBackgroundColour(), kleur(r.hoofdKleur));
        EXPECT_EQ(zoek<wxTextCtrl>(*d, HH)->GetBackgroundColour(), kleur(r.hulpKleur));
        EXPECT_EQ(aan(*d, HW), r.herhaalAan);
        EXPECT_EQ(aan(*d, HH), r.herhaalAan);
        EXPECT_EQ(aan(*d, D::ID_AUTOECHOSTAND), r.echoAan);
        EXPECT_EQ(aan(*d, D::ID_TOONWACHTWOORD), r.toonAan);
        EXPECT_EQ(aan(*d, D::ID_TOONHULPWACHTWOORD), r.toonHulpAan);
        // IsShown reports the window's own flag and not that of its parents, so it can be checked
        // although this dialog is never shown.
        EXPECT_EQ(d->FindWindow(D::ID_VERZAMELINGVINKJE)->IsShown(), r.vinkVerzameling);
        EXPECT_EQ(d->FindWindow(D::ID_LABELVINKJE)->IsShown(), r.vinkLabel);
        EXPECT_EQ(d->FindWindow(D::ID_LOGINVINKJE)->IsShown(), r.vinkLogin);
        EXPECT_EQ(aan(*d, D::ID_VERSLEUTELKOMMENTAAR), r.versleutelAan);
        EXPECT_EQ(d->GetDefaultItem(), d->FindWindow(r.okIsStandaard ? wxID_OK : wxID_CANCEL));
    }
}

// Unlike the table test, this one shows the dialog and lets the application's own idle processing
// do the updating. The label starts empty, which hides the mark; the second pass must then reach a
// window that is hidden at that moment.
TEST_F(IngaveDialoog, ACheckMarkHiddenByTheIdlePassComesBack) {
    auto d = maak(account("Bank", "", ""));
    d->Show();
    wxWindow* vinkje = d->FindWindow(D::ID_LABELVINKJE);
    wxTheApp->ProcessIdle();
    EXPECT_FALSE(vinkje->IsShown());
    typ(*d, L, "web");
    wxTheApp->ProcessIdle();
    EXPECT_TRUE(vinkje->IsShown());
    d->Hide();
}

// The account is set with both boxes off, so the reveal fields start empty. Ticking a box copies
// the password, typing keeps the copy up to date, and unticking empties it so that no readable
// secret stays behind.
TEST_F(IngaveDialoog, RevealFieldsFollowTheirBoxAndTheTypedPassword) {
    auto d = maak(account("Bank", "web", "ann", "geheim", "extra"));
    EXPECT_EQ(tekst(*d, D::ID_TOONWACHTWOORDVELD), "");
    vink(*d, D::ID_TOONWACHTWOORD, true);
    EXPECT_EQ(tekst(*d, D::ID_TOONWACHTWOORDVELD), "geheim");
    typ(*d, W, "nieuw");
    EXPECT_EQ(tekst(*d, D::ID_TOONWACHTWOORDVELD), "nieuw");
    vink(*d, D::ID_TOONWACHTWOORD, false);
    EXPECT_EQ(tekst(*d, D::ID_TOONWACHTWOORDVELD), "");
    vink(*d, D::ID_TOONHULPWACHTWOORD, true);
    EXPECT_EQ(tekst(*d, D::ID_TOONHULPWACHTWOORDVELD), "extra");
    typ(*d, H, "meer");
    EXPECT_EQ(tekst(*d, D::ID_TOONHULPWACHTWOORDVELD), "meer");
}

TEST_F(IngaveDialoog, PressingTheToggleCopiesBothPasswordsIntoTheirRepeatFields) {
    auto d = maak(account("Bank", "web", "ann"));
    typ(*d, W, "een");
    typ(*d, H, "twee");
    // With the toggle off, typing a password leaves its repeat field alone; the copy comes from
    // the press below.
    EXPECT_EQ(tekst(*d, HW), "");
    schakel(*d, D::ID_AUTOECHOSTAND, true);
    EXPECT_EQ(tekst(*d, HW), "een");
    EXPECT_EQ(tekst(*d, HH), "twee");
    // Emptied first, so that a copy made on release would show as "een" coming back.
    typ(*d, HW, "");
    schakel(*d, D::ID_AUTOECHOSTAND, false);  // releasing changes no field
    EXPECT_EQ(tekst(*d, HW), "");
}

TEST_F(IngaveDialoog, OkBuildsTheRecordFromTheFields) {
    auto d = maak(account("Bank", "", ""));
    // Differs from the Bank the form was given, so the record checked below must take its
    // collection from the choice.
    voerIn(*d, {V, "Mail"});
    typ(*d, L, "web");
    typ(*d, LO, "bob");
    typ(*d, W, "geheim");
    // Without an equal repeat OK stays disabled and the ASSERT below stops the test.
    typ(*d, HW, "geheim");
    typ(*d, U, "https://mail.example");
    typ(*d, K, "line 1\nline 2");
    vink(*d, D::ID_VERSLEUTELKOMMENTAAR, true);
    werkBij(*d);
    ASSERT_TRUE(aan(*d, wxID_OK));

    // The click runs inside the modal loop, and the result is the id the dialog ended with. The
    // record is read after that.
    EXPECT_EQ(toonModaal(*d, [&] { klik(*d, wxID_OK); }), wxID_OK);
    const AccountRecord r = d->geefAccount();
    EXPECT_EQ(r.verzameling, "Mail");
    EXPECT_EQ(r.label, "web");
    EXPECT_EQ(r.login, "bob");
    EXPECT_EQ(r.geefSleutelveld(0), "geheim");
    EXPECT_EQ(r.geefSleutelveld(1), "No data entered");  // empty auxiliary password
    EXPECT_EQ(r.geefSleutelveld(2), "No data entered");
    EXPECT_EQ(r.url, "https://mail.example");
    EXPECT_EQ(r.commentaar, "line 1\nline 2");
    EXPECT_TRUE(r.isCommentaarVersleuteld());
    // Today() has no time part, so the date in the record must be a bare day too.
    EXPECT_EQ(r.datum, wxDateTime::Today());
}

TEST_F(IngaveDialoog, DuplicateAsksTheSameValidityAsOk) {
    auto d = maak(account("Bank", "web", "ann", "geheim", "extra"));
    // Makes the key free, so that the differing repeat is the one reason left for Duplicate to be
    // off.
    typ(*d, L, "web2");
    typ(*d, HH, "other");  // auxiliary repeat no longer equal
    werkBij(*d);
    EXPECT_FALSE(aan(*d, wxID_DUPLICATE));
    // Even a click that slips through before the next update pass is refused.
    EXPECT_EQ(toonModaal(*d, [&] { klik(*d, wxID_DUPLICATE); }), -1);

    typ(*d, HH, "extra");
    werkBij(*d);
    ASSERT_TRUE(aan(*d, wxID_DUPLICATE));
    EXPECT_EQ(toonModaal(*d, [&] { klik(*d, wxID_DUPLICATE); }), wxID_DUPLICATE);
    EXPECT_EQ(d->geefAccount().label, "web2");
    EXPECT_EQ(d->geefAccount().geefSleutelveld(1), "extra");
}

TEST_F(IngaveDialoog, CancelAndTheCloseBoxKeepTheGivenRecord) {
    const AccountRecord gegeven = account("Bank", "web", "ann", "geheim");
    auto d = maak(gegeven);
    typ(*d, L, "changed");
    // The label field says "changed" at this point, yet geefAccount must still return the record
    // passed to zetAccount. The close box, tried next on the same dialog, has to give the same
    // answer as Cancel.
    EXPECT_EQ(toonModaal(*d, [&] { klik(*d, wxID_CANCEL); }), wxID_CANCEL);
    EXPECT_EQ(d->geefAccount().label, "web");
    EXPECT_EQ(toonModaal(*d, [&] { d->Close(); }), wxID_CANCEL);
    EXPECT_EQ(d->geefAccount().geefSleutelveld(0), "geheim");
}

TEST_F(IngaveDialoog, FillingTheForm) {
    {  // edit: title, secrets with their placeholder, an unchanged form
        auto d = maak(account("Mail", "web", "ann", "geheim", "No data entered"));
        EXPECT_EQ(d->GetTitle(), "Edit account: [web ; ann] ");
        EXPECT_EQ(zoek<wxChoice>(*d, V)->GetStringSelection(), "Mail");
        // The placeholder is treated as an ordinary secret: it fills both auxiliary fields, which
        // keeps the pair equal.
        EXPECT_EQ(tekst(*d, H), "No data entered");
        EXPECT_EQ(tekst(*d, HH), "No data entered");
        EXPECT_TRUE(zoek<wxTextCtrl>(*d, H)->HasFlag(wxTE_PASSWORD));
        EXPECT_EQ(tekst(*d, D::ID_TOONWACHTWOORDVELD), "");
        // Nothing has been changed yet, so Cancel is the default button; the table shows OK taking
        // over after an edit.
        EXPECT_EQ(d->GetDefaultItem(), d->FindWindow(wxID_CANCEL));
        EXPECT_TRUE(d->FindWindow(wxID_DUPLICATE)->IsShown());
    }
    {  // label without login keeps the caption; unknown collection keeps the first
        auto d = maak(account("Elsewhere", "web", ""), true, false);
        EXPECT_EQ(d->GetTitle(), "New Login");
        // Elsewhere is not among Bank and Mail, so the first item, index 0, stays selected.
        EXPECT_EQ(zoek<wxChoice>(*d, V)->GetSelection(), 0);
        EXPECT_FALSE(d->FindWindow(wxID_DUPLICATE)->IsShown());
    }
    {  // empty collection: none selected among two, the only one among one
        auto d = maak(account("", "", ""));
        EXPECT_EQ(zoek<wxChoice>(*d, V)->GetSelection(), wxNOT_FOUND);
        // Built without names, then given a single one. zetAccount has to run again afterwards,
        // since its first call saw only the choice's initial item.
        auto e = maak(account("", "", ""), false);
        e->vulVerzamelingen(namen({"Enkel"}));
        e->zetAccount(account("", "", ""), true);
        EXPECT_EQ(zoek<wxChoice>(*e, V)->GetStringSelection(), "Enkel");
    }
    {  // stored Reveal options show the secrets in the reveal fields
        // This block comes last because the options stay in the shared configuration, and the
        // first block expects an empty reveal field.
        zetOptie("ToonWachtwoord", true);
        zetOptie("ToonHulpWachtwoord", true);
        auto d = maak(account("Bank", "web", "ann", "geheim", "extra"));
        EXPECT_EQ(tekst(*d, D::ID_TOONWACHTWOORDVELD), "geheim");
        EXPECT_EQ(tekst(*d, D::ID_TOONHULPWACHTWOORDVELD), "extra");
    }
}

TEST_F(IngaveDialoog, OptionsAreReadAndWrittenBackAfterCancel) {
    {  // no stored options: the defaults
        auto d = maak(account("Bank", "", ""));
        EXPECT_FALSE(zoek<wxToggleButton>(*d, D::ID_AUTOECHOSTAND)->GetValue());
        EXPECT_EQ(zoek<wxSpinCtrl>(*d, D::ID_MINLENGTE)->GetValue(), 5);
        EXPECT_EQ(zoek<wxSpinCtrl>(*d, D::ID_MAXLENGTE)->GetValue(), 10);
        EXPECT_TRUE(zoek<wxCheckBox>(*d, D::ID_UITSPREEKBAAR)->GetValue());
    }
    // An absolute path, set again before each direct use, so it does not matter which group the
    // dialog left current.
    configuratie->SetPath("/Configuratie/IngaveDialoog");
    // Both values differ from the defaults, 5 and on, so reading them back proves they came from
    // the configuration. The L suffix picks the overload for long.
    configuratie->Write("MinLengte", 7L);
    configuratie->Write("Nummers", false);
    {
        auto d = maak(account("Bank", "", ""));
        EXPECT_EQ(zoek<wxSpinCtrl>(*d, D::ID_MINLENGTE)->GetValue(), 7);
        EXPECT_FALSE(zoek<wxCheckBox>(*d, D::ID_NUMMERS)->GetValue());
        vink(*d, D::ID_TOONWACHTWOORD, true);
        vink(*d, D::ID_SPECIALETEKENS, false);
        draai(*d, D::ID_MAXLENGTE, 12);
        schakel(*d, D::ID_AUTOECHOSTAND, true);
        // Cancel drops the account changes but must still store the options.
        EXPECT_EQ(toonModaal(*d, [&] { klik(*d, wxID_CANCEL); }), wxID_CANCEL);
    }
    configuratie->SetPath("/Configuratie/IngaveDialoog");
    auto leesVlag = [&](const char* k) {
        // Checked separately, because ReadBool returns its default, false, for a missing entry. An
        // option expected to be off would then pass without ever having been written.
        EXPECT_TRUE(configuratie->HasEntry(k)) << k;
        return configuratie->ReadBool(k, false);
    };
    EXPECT_TRUE(leesVlag("ToonWachtwoord"));
    EXPECT_FALSE(leesVlag("ToonHulpWachtwoord"));
    EXPECT_TRUE(configuratie->HasEntry("MinLengte"));
    // Not touched in the dialog: the 7 read at the start must be written back, not the default 5.
    // MaxLengte below gets the 12 set in the dialog.
    EXPECT_EQ(configuratie->ReadLong("MinLengte", 0), 7);
    EXPECT_EQ(configuratie->ReadLong("MaxLengte", 0), 12);
    // The stored key is spelled SpecialTekens, unlike the control's id ID_SPECIALETEKENS. Changing
    // the key would lose the setting users have stored.
    EXPECT_FALSE(leesVlag("SpecialTekens"));
    EXPECT_FALSE(leesVlag("Nummers"));
    // Never stored before and not touched here, so this is a default being written out.
    EXPECT_TRUE(leesVlag("Hoofdletters"));
    EXPECT_TRUE(leesVlag("Uitspreekbaar"));
    EXPECT_TRUE(leesVlag("AutoEchoStand"));
}

TEST_F(IngaveDialoog, PasteButtonsPutTheExactClipboardText) {
    auto d = maak(account("Bank", "web", "ann"));
    // The two escaped bytes are one UTF-8 letter, an o with two dots, and %s would be altered if
    // the text were ever used as a format string.
    const std::string inhoud = "p@ss w\xC3\xB6rd %s";
    zetKlembordTekst(inhoud);
    // Both clipboard tests keep this order: fill the clipboard, activate the dialog, run an update
    // pass, then look at the buttons.
    activeerNaKlembord(*d);
    werkBij(*d);
    EXPECT_TRUE(aan(*d, wxID_PASTE));
    EXPECT_TRUE(aan(*d, D::ID_PLAKHULPWACHTWOORD));
    EXPECT_TRUE(aan(*d, D::ID_PLAKURL));
    // One click fills the password and its repeat field, even though the toggle is off here.
    klik(*d, wxID_PASTE);
    EXPECT_EQ(tekst(*d, W), inhoud);
    EXPECT_EQ(tekst(*d, HW), inhoud);
    klik(*d, D::ID_PLAKHULPWACHTWOORD);
    EXPECT_EQ(tekst(*d, H), inhoud);
    EXPECT_EQ(tekst(*d, HH), inhoud);
    // Replaced without activating the dialog again: the click must take the text that is on the
    // clipboard now, not what was there at activation.
    zetKlembordTekst("https://example.org/login");
    klik(*d, D::ID_PLAKURL);
    EXPECT_EQ(tekst(*d, U), "https://example.org/login");
    EXPECT_EQ(tekst(*d, W), inhoud);
}

TEST_F(IngaveDialoog, APictureOnTheClipboardIsNotPasted) {
    // wxGTK puts a bitmap on the clipboard as PNG and needs this handler for it. The handler list
    // belongs to the whole process and takes ownership, so a handler is added only when there is
    // none.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    auto d = maak(account("Bank", "web", "ann", "geheim"));
    ASSERT_TRUE(wxTheClipboard->Open());
    // The clipboard takes ownership of the data object, so it is not deleted here.
    wxTheClipboard->SetData(new wxBitmapDataObject(wxBitmap(4, 4)));
    wxTheClipboard->Close();
    activeerNaKlembord(*d);
    werkBij(*d);
    EXPECT_FALSE(aan(*d, wxID_PASTE));
    EXPECT_FALSE(aan(*d, D::ID_PLAKHULPWACHTWOORD));
    EXPECT_FALSE(aan(*d, D::ID_PLAKURL));

    sorvektest::LogCapture log;
    // The button is disabled, but klik still reaches its handler, which has to refuse the picture
    // itself: it logs one warning and leaves the password as it was.
    klik(*d, wxID_PASTE);
    EXPECT_EQ(log.waarschuwingen(),
              std::vector<std::string>{"The clipboard contains data that cannot be copied as text."});
    EXPECT_EQ(tekst(*d, W), "geheim");
}
