// The shape of the encrypted text block for every method and the line-end
// rules of the plaintext and of the decrypted text.
#include <gtest/gtest.h>

#include <botan/base64.h>
#include <wx/mstream.h>

#include "cipher_hulp.h"
#include "log_capture.h"

namespace {

using ciphertest::regels;

struct Methode {
    int index;
    const char* cipher;
    const char* tag;
    size_t macLengte;   // Base64 characters
    size_t blokLengte;  // bytes
};

const Methode methoden[] = {
    {0, "AES-256", "EV-1", 28, 16},
    {1, "Threefish-512", "EV-2", 88, 64},
    {2, "Camellia-256", "EV-3", 88, 16},
};

class BlokVorm : public testing::TestWithParam<std::tuple<Methode, size_t>> {};

// Lengths 0 (a whole block of padding), just below and at a block boundary,
// and 431: 432 bytes of AES or Camellia ciphertext are 576 Base64
// characters, exactly eight full lines.
TEST_P(BlokVorm, LinesTagAndClosingEmptyLine) {
    const Methode& m = std::get<0>(GetParam());
    const size_t lengte = std::get<1>(GetParam());
    wxString tekst;
    for (size_t i = 0; i < lengte; ++i) tekst += wxUniChar('a' + i % 26);

    sorvektest::LogCapture log;  // the first method's old-method warning
    DesktopBotan botan(nullptr, m.index);
    botan.zetWachtwoord("geheim");
    const wxString blok = botan.Encrypt(tekst);
    ASSERT_TRUE(blok.EndsWith("\n\n")) << blok;
    std::vector<std::string> r = regels(blok);
    r.pop_back();  // after the last line feed
    ASSERT_GE(r.size(), 6u);
    EXPECT_EQ(r[0], m.cipher);
    EXPECT_EQ(r[1].size(), 24u);
    EXPECT_EQ(Botan::base64_decode(r[1]).size(), 16u);
    EXPECT_EQ(r[2], m.tag);
    EXPECT_EQ(r[3].size(), m.macLengte);
    EXPECT_EQ(r.back(), "");

    const size_t cipherBytes = (lengte / m.blokLengte + 1) * m.blokLengte;
    const size_t base64 = (cipherBytes + 2) / 3 * 4;
    std::string samen;
    for (size_t i = 4; i + 1 < r.size(); ++i) {
        EXPECT_LE(r[i].size(), 72u);
        EXPECT_FALSE(r[i].empty());
        if (i + 2 < r.size()) {
            EXPECT_EQ(r[i].size(), 72u) << "line " << i;
        }
        samen += r[i];
    }
    EXPECT_EQ(r.size() - 5, (base64 + 71) / 72);
    EXPECT_EQ(samen.size(), base64);
    EXPECT_EQ(Botan::base64_decode(samen).size(), cipherBytes);

    EXPECT_EQ(botan.Decrypt(blok), tekst + "\n");
    wxString exact;
    EXPECT_EQ(botan.ontsleutelExact(blok, exact), 0);
    EXPECT_EQ(exact, tekst);
}

INSTANTIATE_TEST_SUITE_P(
    AlleMethoden, BlokVorm,
    testing::Combine(testing::ValuesIn(methoden), testing::Values(0, 15, 16, 63, 64, 431)),
    [](const testing::TestParamInfo<std::tuple<Methode, size_t>>& i) {
        return "index" + std::to_string(std::get<0>(i.param).index) + "_length" +
               std::to_string(std::get<1>(i.param));
    });

TEST(Blok, ThreeLettersWithThreefishAndFreshSaltEachTime) {
    DesktopBotan botan(nullptr, 1);
    botan.zetWachtwoord("geheim");
    const wxString a = botan.Encrypt("abc");
    const wxString b = botan.Encrypt("abc");
    const std::vector<std::string> ra = regels(a), rb = regels(b);
    ASSERT_EQ(ra.size(), 8u);  // seven lines and what follows the last line feed
    EXPECT_EQ(ra[4].size(), 72u);
    EXPECT_EQ(ra[5].size(), 16u);
    EXPECT_EQ(ra[6], "");
    for (int i : {1, 3, 4}) EXPECT_NE(ra[i], rb[i]) << "line " << i + 1;
}

// What comes back from Decrypt (one line feed added) and from the exact
// form, for texts with every kind of line end.
struct LijnEinde {
    const char* naam;
    const char* tekst;
    const char* decrypt;
    const char* exact;
};

const LijnEinde lijnEinden[] = {
    {"plain", "abc", "abc\n", "abc"},
    {"empty", "", "\n", ""},
    {"innerLineFeed", "a\nb", "a\nb\n", "a\nb"},
    {"trailingLineFeed", "abc\n", "abc\n\n", "abc\n"},
    {"crLfPairIsTwoLineFeeds", "a\r\nb", "a\n\nb\n", "a\n\nb"},
    {"loneCarriageReturn", "a\rb", "a\nb\n", "a\nb"},
    {"trailingCarriageReturnEndsALine", "abc\r", "abc\n\n", "abc\n"},
    {"onlyACarriageReturn", "\r", "\n\n", "\n"},
    {"trailingBlanksKept", "pw  ", "pw  \n", "pw  "},
};

class Lijneinden : public testing::TestWithParam<LijnEinde> {};

TEST_P(Lijneinden, DecryptAddsOneLineFeedAndExactAddsNothing) {
    const LijnEinde& l = GetParam();
    DesktopBotan botan(nullptr, 2);
    botan.zetWachtwoord("geheim");
    const wxString blok = botan.Encrypt(l.tekst);
    EXPECT_EQ(botan.Decrypt(blok), l.decrypt);
    wxString exact;
    ASSERT_EQ(botan.ontsleutelExact(blok, exact), 0);
    EXPECT_EQ(exact, l.exact);
}

INSTANTIATE_TEST_SUITE_P(Teksten, Lijneinden, testing::ValuesIn(lijnEinden),
                         [](const testing::TestParamInfo<LijnEinde>& i) { return i.param.naam; });

// The stream form reads a carriage return and line feed pair as one line
// end, the text form (above) as two.
TEST(Blok, StreamFormReadsACrLfPairAsOneLineEnd) {
    DesktopBotan botan(nullptr, 2);
    botan.zetWachtwoord("geheim");
    const char tekst[] = "a\r\nb\rc\nd";
    wxMemoryInputStream in(tekst, sizeof tekst - 1);
    wxMemoryOutputStream uit;
    ASSERT_EQ(botan.encryptor(in, uit), 0);
    std::string blok(static_cast<size_t>(uit.GetLength()), '\0');
    uit.CopyTo(&blok[0], blok.size());
    wxString exact;
    ASSERT_EQ(botan.ontsleutelExact(wxString::FromUTF8(blok), exact), 0);
    EXPECT_EQ(exact, "a\nb\nc\nd");
}

TEST(Blok, NonAsciiTextTravelsThroughTheCodePage) {
    DesktopBotan botan(nullptr, 1);
    botan.zetWachtwoord(ciphertest::testWachtwoord());
    const wxString tekst = wxString::FromUTF8("Caf\xC3\xA9 \xE2\x82\xAC 5 \xC5\xA0");
    wxString exact;
    ASSERT_EQ(botan.ontsleutelExact(botan.Encrypt(tekst), exact), 0);
    EXPECT_EQ(exact, tekst);
}

// A NUL would come back as a line end: such a text is refused, not altered.
TEST(Blok, TextWithANulIsRefused) {
    sorvektest::LogCapture log;
    DesktopBotan botan(nullptr, 2);
    botan.zetWachtwoord("geheim");
    for (const wxString& tekst : {wxString("a\0b", 3), wxString("\0", 1), wxString("pw\0", 3)}) {
        log.wis();
        EXPECT_EQ(botan.Encrypt(tekst), "Encryption FAILED");
        EXPECT_TRUE(log.bevat("The text holds a NUL character, which cannot be encrypted.")) << log.alles();
    }
}

TEST(Blok, CharacterOutsideTheCodePageIsRefusedNotDropped) {
    sorvektest::LogCapture log;
    DesktopBotan botan(nullptr, 1);
    botan.zetWachtwoord("geheim");
    const wxString greek = wxString::FromUTF8("pass\xCE\xA9");  // Omega
    EXPECT_EQ(botan.Encrypt(greek), "Encryption FAILED");
    EXPECT_TRUE(log.bevat("cannot represent a character of the text")) << log.alles();
    log.wis();
    // A leading byte-order mark is a character of the text like any other.
    EXPECT_EQ(botan.Encrypt(wxString::FromUTF8("\xEF\xBB\xBFpass")), "Encryption FAILED");
    EXPECT_TRUE(log.bevat("cannot represent a character of the text")) << log.alles();

    log.wis();
    botan.zetWachtwoord(greek);
    EXPECT_EQ(botan.Encrypt("abc"), "Encryption FAILED");
    EXPECT_TRUE(log.bevat("cannot represent a character of the password")) << log.alles();
}

TEST(Blok, UnknownVersionIndexWritesNothing) {
    sorvektest::LogCapture log;
    DesktopBotan botan(nullptr, 7);
    botan.zetWachtwoord("geheim");
    EXPECT_EQ(botan.Encrypt("abc"), "Encryption FAILED");
    EXPECT_EQ(log.fouten(), (std::vector<std::string>{"No valid encryption method was constructed.",
                                                      "Encryption FAILED"}));
}

TEST(Sleuteltoestand, LockedCipherRefusesBothWays) {
    sorvektest::LogCapture log;
    DesktopBotan botan(nullptr, 1);
    EXPECT_EQ(botan.isWachtwoordGezet(), 0);
    EXPECT_EQ(botan.Encrypt("abc"), "Encryption FAILED");
    EXPECT_EQ(log.waarschuwingen(),
              std::vector<std::string>{
                  "Encryption is not possible - the encryption key has not been provided."});
    EXPECT_EQ(log.fouten(), std::vector<std::string>{"Encryption FAILED"});

    botan.zetWachtwoord("geheim");
    EXPECT_EQ(botan.isWachtwoordGezet(), 1);
    const wxString blok = botan.Encrypt("abc");
    botan.wisWachtwoord();
    EXPECT_EQ(botan.isWachtwoordGezet(), 0);

    log.wis();
    EXPECT_EQ(botan.Decrypt(blok), "");
    wxString exact = "stale";
    EXPECT_EQ(botan.ontsleutelExact(blok, exact), 1);
    EXPECT_EQ(exact, "");
    EXPECT_TRUE(log.fouten().empty()) << log.alles();  // no "Decryption FAILED"
    EXPECT_EQ(log.waarschuwingen().size(), 2u);
    EXPECT_TRUE(log.bevat("Decryption is not possible - the encryption key has not been provided."));

    // Locking forgets the key: unlocking with another pass phrase cannot read it.
    botan.zetWachtwoord("anders");
    EXPECT_EQ(botan.Decrypt(blok), "Decryption FAILED");
    botan.zetWachtwoord("geheim");
    EXPECT_EQ(botan.Decrypt(blok), "abc\n");
}

TEST(Sleuteltoestand, StreamFormsReportTheLockedState) {
    DesktopBotan botan(nullptr, 0);
    wxMemoryInputStream in("", 0);
    wxMemoryOutputStream uit;
    sorvektest::LogCapture log;
    EXPECT_EQ(botan.encryptor(in, uit), 1);
    EXPECT_EQ(botan.decryptor(in, uit), 1);
    EXPECT_EQ(uit.GetLength(), 0);
}

}  // namespace
