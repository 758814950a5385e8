// The block reader: the forms it accepts and every way a block can be
// damaged, each ending in a clear message and "Decryption FAILED".
#include <gtest/gtest.h>

#include <functional>

#include "cipher_hulp.h"
#include "log_capture.h"

namespace {

using ciphertest::regels;
using ciphertest::voegSamen;

const wxString tekst = "geheime tekst";

// A canonical block of the given method with the pinned salt.
wxString blokVan(int index) {
    sorvektest::VasteZoutBotan botan(index);
    // Must be the same pass phrase that the Lezer tests set, or the readable cases fail.
    botan.zetWachtwoord("geheim");
    return botan.Encrypt(tekst);
}

// The block with one line (0-based) changed.
wxString metRegel(const wxString& blok, size_t nr, const std::function<void(std::string&)>& wijzig) {
    // regels and voegSamen undo each other, closing empty line included, so nothing but the chosen
    // line changes. Counted from 0 the lines are: 0 cipher name, 1 salt, 2 tag, 3 MAC, and
    // ciphertext from 4 on.
    std::vector<std::string> r = regels(blok);
    wijzig(r.at(nr));
    return voegSamen(r);
}

// Changes one Base64 character so that its value differs in one bit.
void draaiBit(std::string& regel, size_t positie) {
    // In the order of the Base64 values, so the index of a character is its six-bit value.
    static const std::string alfabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const size_t waarde = alfabet.find(regel.at(positie));
    // Fails on the padding character "=", which is not in the alphabet. An ASSERT only leaves this
    // function, not the test that called it.
    ASSERT_NE(waarde, std::string::npos);
    // Swaps neighbours: A (0) becomes B (1), and / (63) becomes + (62). The result is still valid
    // Base64, so the damage must be noticed by a later check than the decoding.
    regel[positie] = alfabet[waarde ^ 1];
}

// These are compared with the start of a logged error, so a message may go on after them, as the
// one about the cipher does with the name.
const char* const slechtWachtwoord = "Bad password or corrupt file.";
const char* const macFout = "WARNING: MAC in message failed to verify.";
const char* const onbekendeCipher = "Don't know about the block cipher";

struct Geval {
    const char* naam;
    // A function rather than a finished block, so the encryption runs inside the test and not
    // while the table is built.
    std::function<wxString()> blok;
    bool leesbaar;
    std::vector<const char*> fouten;  // a failure logs at least one of these
    bool oudeMethode = false;         // the old-method warning is expected
};

// Several messages are listed where more than one check may be the first to notice the damage. A
// third line that is no known tag makes the reader take the block for the old, untagged form, so
// those cases expect the warning even though they fail.
const std::vector<Geval>& gevallen() {
    static const std::vector<Geval> g = {
        {"canonical", [] { return blokVan(1); }, true, {}},
        {"crLfLineEnds", [] { wxString b = blokVan(1); b.Replace("\n", "\r\n"); return b; }, true, {}},
        {"crLineEnds", [] { wxString b = blokVan(2); b.Replace("\n", "\r"); return b; }, true, {}},
        {"extraBlankLines", [] { return blokVan(1) + "\n\n"; }, true, {}},
        {"missingClosingEmptyLine", [] { return blokVan(2).RemoveLast(); }, true, {}},
        {"untaggedOldForm",
         [] {
             std::vector<std::string> r = regels(blokVan(0));
             r.erase(r.begin() + 2);
             return voegSamen(r);
         },
         true, {}, true},
        {"tagEv3ReadsLikeEv2", [] { return metRegel(blokVan(1), 2, [](std::string& s) { s = "EV-3"; }); },
         true, {}},
        {"lowerCaseTagIsNoTag",
         [] { return metRegel(blokVan(1), 2, [](std::string& s) { s = "ev-2"; }); }, false,
         {slechtWachtwoord, macFout, "Decryption error:"}, true},
        {"unknownTag", [] { return metRegel(blokVan(1), 2, [](std::string& s) { s = "EV-9"; }); },
         false, {slechtWachtwoord, macFout, "Decryption error:"}, true},
        {"flipInCipherName",
         [] { return metRegel(blokVan(1), 0, [](std::string& s) { s = "Threefish-513"; }); }, false,
         {onbekendeCipher}},
        {"otherLibraryCipherRefused",
         [] { return metRegel(blokVan(2), 0, [](std::string& s) { s = "Twofish"; }); }, false,
         {onbekendeCipher}},
        {"flipInSalt", [] { return metRegel(blokVan(1), 1, [](std::string& s) { draaiBit(s, 3); }); },
         false, {slechtWachtwoord, macFout}},
        {"flipInMac", [] { return metRegel(blokVan(1), 3, [](std::string& s) { draaiBit(s, 10); }); },
         false, {macFout}},
        {"macWithTrailingBlank",
         [] { return metRegel(blokVan(1), 3, [](std::string& s) { s += " "; }); }, false, {macFout}},
        {"flipInFirstCiphertextLine",
         [] { return metRegel(blokVan(1), 4, [](std::string& s) { draaiBit(s, 5); }); }, false,
         {slechtWachtwoord, macFout}},
        {"flipInLastCiphertextLine",
         [] { return metRegel(blokVan(1), 5, [](std::string& s) { draaiBit(s, 5); }); }, false,
         {slechtWachtwoord, macFout}},
        {"truncatedCiphertext",
         [] {
             std::vector<std::string> r = regels(blokVan(1));
             // Drops the second ciphertext line. The 72 characters left are 54 bytes, less than
             // one 64-byte block.
             r.erase(r.begin() + 5);
             return voegSamen(r);
         },
         false, {slechtWachtwoord, "Decryption error:"}},
        {"onlyTwoLines",
         [] {
             std::vector<std::string> r = regels(blokVan(1));
             // Keeps only the cipher name and the salt. Without a tag this counts as the old form.
             r.resize(2);
             return voegSamen(r);
         },
         false, {slechtWachtwoord, macFout, "Decryption error:"}, true},
        {"empty", [] { return wxString(); }, false, {onbekendeCipher}, true},
        {"badBase64InCiphertext",
         [] { return metRegel(blokVan(1), 4, [](std::string& s) { s[7] = '!'; }); }, false,
         {"Decryption error:"}},
        {"badBase64InSalt", [] { return metRegel(blokVan(1), 1, [](std::string& s) { s[2] = '!'; }); },
         false, {"Encoding error:"}},
        {"characterOutsideCodePage",
         [] {
             // The two bytes are a Greek capital omega in UTF-8. voegSamen reads them as one
             // character, which Windows-1252 does not have.
             return metRegel(blokVan(1), 4, [](std::string& s) { s.replace(3, 1, "\xCE\xA9"); });
         },
         false, {"The code page \"windows-1252\" cannot represent a character of the text."}},
    };
    return g;
}

// The parameterized tests are registered as Blokken/Lezer, so the plain tests below can use the
// name Lezer without clashing with this fixture.
class Lezer : public testing::TestWithParam<Geval> {};

TEST_P(Lezer, ReadsOrFailsClearly) {
    const Geval& g = GetParam();
    // Made before the log capture starts, so that only messages of the reader are judged.
    const wxString blok = g.blok();
    sorvektest::LogCapture log;
    // No pinned salt is needed for reading, since the salt comes from the block. Index 1 also has
    // to read the blocks of methods 0 and 2.
    DesktopBotan botan(nullptr, 1);
    botan.zetWachtwoord("geheim");
    const wxString uit = botan.Decrypt(blok);
    EXPECT_EQ(log.bevat("old encryption method"), g.oudeMethode) << log.alles();
    if (g.leesbaar) {
        EXPECT_EQ(uit, tekst + "\n");
        EXPECT_TRUE(log.fouten().empty()) << log.alles();
        return;
    }
    EXPECT_EQ(uit, "Decryption FAILED");
    const std::vector<std::string> fouten = log.fouten();
    // The cause comes first and the general "Decryption FAILED" last. This is an ASSERT because
    // front() and back() below need a filled list.
    ASSERT_GE(fouten.size(), 2u) << log.alles();
    EXPECT_EQ(fouten.back(), "Decryption FAILED");
    bool gevonden = false;
    for (const char* f : g.fouten) gevonden = gevonden || fouten.front().find(f) == 0;
    EXPECT_TRUE(gevonden) << log.alles();

    // Starts filled, to show that a failure empties the result instead of leaving old text in it.
    wxString exact = "stale";
    EXPECT_EQ(botan.ontsleutelExact(blok, exact), 2);
    EXPECT_EQ(exact, "");
}

// The names in the table become test names, so they must be unique and free of blanks and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Blokken, Lezer, testing::ValuesIn(gevallen()),
                         [](const testing::TestParamInfo<Geval>& i) { return i.param.naam; });

TEST(Lezer, UnknownCipherIsNamedInTheMessage) {
    sorvektest::LogCapture log;
    DesktopBotan botan(nullptr, 1);
    botan.zetWachtwoord("geheim");
    // The percent sign checks that the name is logged literally and not taken for a format
    // specification.
    botan.Decrypt(metRegel(blokVan(1), 0, [](std::string& s) { s = "100% Serpent"; }));
    EXPECT_EQ(log.fouten().at(0), "Don't know about the block cipher \"100% Serpent\" ");
}

TEST(Lezer, WrongPassPhraseFails) {
    sorvektest::LogCapture log;
    DesktopBotan botan(nullptr, 1);
    botan.zetWachtwoord("ander wachtwoord");
    for (int index : {0, 1, 2}) {
        // Cleared for each method, so that a message about an earlier block cannot satisfy the
        // check for this one.
        log.wis();
        EXPECT_EQ(botan.Decrypt(blokVan(index)), "Decryption FAILED");
        EXPECT_TRUE(log.bevat(slechtWachtwoord) || log.bevat(macFout)) << log.alles();
    }
}

}  // namespace
