// The real password entries behind the window's prompt seam: the right
// dialog kind and caption, the entered text after OK, nothing after Cancel.
#include <gtest/gtest.h>
#include <wx/testing.h>
#include <wx/textdlg.h>

#include "toepassing/vensters/wachtwoordVragen.h"

// Lets wxTEST_DIALOG answer a wxTextEntryDialog without a user, and uses that to check what the
// prompts hand back. The expectation fills in a given text, reports the dialog's kind and title
// through the caller's pointers, and returns a given button as the modal result. The test runs
// three prompts over the same variables, so each step starts from what the previous one left.
template <>
class wxExpectModal<wxTextEntryDialog> : public wxExpectModalBase<wxTextEntryDialog> {
public:
    wxExpectModal(const wxString& invoer_, int knop_, bool* wasWachtwoordDialoog_, wxString* titel_)
        : invoer(invoer_), knop(knop_), wasWachtwoordDialoog(wasWachtwoordDialoog_), titel(titel_) {}

protected:
    // A wxPasswordEntryDialog derives from wxTextEntryDialog, so both kinds arrive here and only
    // the cast tells them apart.
    int OnInvoked(wxTextEntryDialog* dialoog) const override {
        *wasWachtwoordDialoog = dynamic_cast<wxPasswordEntryDialog*>(dialoog) != nullptr;
        *titel = dialoog->GetTitle();
        dialoog->SetValue(invoer);
        return knop;
    }

private:
    wxString invoer;
    int knop;
    // Not owned. OnInvoked is const, so its findings leave through these pointers, which must
    // outlive the dialog call.
    bool* wasWachtwoordDialoog;
    wxString* titel;
};

TEST(WachtwoordVragen, ToolkitDialogsGiveTheEnteredTextOnlyAfterOk) {
    ToolkitWachtwoordVragen vragen;
    bool wachtwoordSoort = false;
    wxString titel;
    wxString wachtwoord = "ongewijzigd";

    wxTEST_DIALOG(
        EXPECT_TRUE(vragen.vraagWachtwoord(nullptr, "vraag", "Enter Password", WachtwoordVragen::wachtwoordDialoog,
                                           wachtwoord)),
        wxExpectModal<wxTextEntryDialog>(wxString::FromUTF8("geheim één"), wxID_OK, &wachtwoordSoort, &titel));
    EXPECT_TRUE(wachtwoordSoort);
    EXPECT_EQ(titel, "Enter Password");
    EXPECT_EQ(wachtwoord, wxString::FromUTF8("geheim één"));

    wxTEST_DIALOG(
        EXPECT_TRUE(vragen.vraagWachtwoord(nullptr, "vraag", "Input Text", WachtwoordVragen::tekstDialoog, wachtwoord)),
        wxExpectModal<wxTextEntryDialog>("tweede", wxID_OK, &wachtwoordSoort, &titel));
    EXPECT_FALSE(wachtwoordSoort);
    EXPECT_EQ(titel, "Input Text");
    EXPECT_EQ(wachtwoord, "tweede");

    // The text is filled in before Cancel is returned, so "tweede" surviving shows that the
    // entered text was dropped.
    wxTEST_DIALOG(EXPECT_FALSE(vragen.vraagWachtwoord(nullptr, "vraag", "Input Text", WachtwoordVragen::tekstDialoog,
                                                      wachtwoord)),
                  wxExpectModal<wxTextEntryDialog>("genegeerd", wxID_CANCEL, &wachtwoordSoort, &titel));
    EXPECT_EQ(wachtwoord, "tweede");
}
