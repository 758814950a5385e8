// One account of the password store, and the owning array of accounts.
// The records know nothing of the database; the application object fills
// them from its queries and encrypts or decrypts their secret fields.
#pragma once

#include <wx/datetime.h>
#include <wx/dynarray.h>
#include <wx/arrstr.h>
#include <wx/string.h>

// Number of secret fields of an account: 0 main password (column "pwd"),
// 1 the second encoded field (column "sleutelveld2"), 2 a field that is
// kept in memory only.
constexpr int aantalSleutelvelden = 3;
// The first fields, the ones the database holds.
constexpr int aantalOpgeslagenSleutelvelden = 2;

// Texts that mark a secret field as empty, in field order. They are never
// translated (they are also the column defaults of the database); the second
// list is the one that new records and the windows use.
extern const wxString sleutelveldPlaatshoudersOnvertaald[aantalSleutelvelden];
extern const wxString sleutelveldPlaatshouders[aantalSleutelvelden];

// Web address that a record made by the default constructor carries.
extern const wxString standaardAccountUrl;

class AccountRecord {
public:
    // Empty record without secret fields; assign a full record to it before
    // its secret fields are used.
    AccountRecord();
    // Bare record with only the date set: no texts, no secret fields. For
    // readers that fill every member themselves.
    explicit AccountRecord(const wxDateTime& datum);
    // Key record: the three placeholders, URL "https://", empty remarks.
    AccountRecord(const wxString& verzameling, const wxString& label, const wxString& login);
    // Full record: a non-empty main or auxiliary password replaces the
    // placeholder of field 0 or 1; field 2 keeps its placeholder.
    AccountRecord(const wxString& verzameling, const wxString& label, const wxString& login,
                  const wxString& wachtwoord, const wxString& sleutelveld2, const wxString& url,
                  const wxString& commentaar, bool commentaarVersleuteld, const wxDateTime& datum);

    // The field itself, never a copy: a decrypted field is a clear password.
    const wxString& geefSleutelveld(int index) const {
        return sleutelvelden[static_cast<size_t>(index)];
    }
    void zetSleutelveld(int index, const wxString& tekst);
    // False when the field holds a placeholder of either list.
    bool isSleutelveldIngevuld(int index) const;
    bool isGeldig() const;
    bool isCommentaarVersleuteld() const { return commentaarVersleuteld; }
    // Overwrites the secret fields, and the remarks when they are encrypted
    // (a decrypted copy that is done with).
    void wisGeheimeVelden();
    // The account as a block of text for the clipboard, fields as held.
    wxString geefDumpTekst() const;

    wxString verzameling;
    wxString label;
    wxString login;
    wxString url;
    wxString commentaar;
    wxDateTime datum;
    wxArrayString sleutelvelden;
    bool commentaarVersleuteld;
};

// Overwrites the secret fields of a decrypted account when it goes, on
// every way out of the scope that decrypted it.
class GeheimeVeldenWisser {
public:
    explicit GeheimeVeldenWisser(AccountRecord& account_) : account(account_) {}
    ~GeheimeVeldenWisser() { account.wisGeheimeVelden(); }
    GeheimeVeldenWisser(const GeheimeVeldenWisser&) = delete;
    GeheimeVeldenWisser& operator=(const GeheimeVeldenWisser&) = delete;

private:
    AccountRecord& account;
};

// Owning array: every element is a heap copy made and deleted by the array.
WX_DECLARE_OBJARRAY(AccountRecord, AccountRecordArray);
