// The ANSI code page converter: exact Windows-1252 by default, other code
// pages through the system converters, and a clear refusal for characters a
// code page cannot hold.
#include <gtest/gtest.h>

#include "desktop/platform/ansiCodePagina.h"

#include <string>

namespace {

wxString uit(std::initializer_list<wxUint32> tekens) {
    wxString s;
    for (wxUint32 c : tekens) s += wxUniChar(c);
    return s;
}

TEST(AnsiCodePagina, Windows1252IsTheDefaultUnderEveryName) {
    EXPECT_EQ(AnsiCodePagina::huidige().geefNaam(), "windows-1252");
    for (const char* naam : {"windows-1252", "Windows-1252", "CP1252", "cp1252", "1252", " 1252 "}) {
        AnsiCodePagina cp(naam);
        EXPECT_TRUE(cp.isGeldig()) << naam;
        EXPECT_EQ(cp.geefNaam(), "windows-1252") << naam;
    }
}

TEST(AnsiCodePagina, Windows1252MapsEveryByteBothWays) {
    AnsiCodePagina cp;
    std::string alle;
    for (int b = 0; b < 256; ++b) alle.push_back(char(b));
    wxString tekst;
    ASSERT_TRUE(cp.naarTekst(alle, tekst));
    ASSERT_EQ(tekst.length(), 256u);
    // The table's distinctive places, and the undefined bytes as C1 controls.
    EXPECT_EQ(tekst[0x80].GetValue(), 0x20ACu);
    EXPECT_EQ(tekst[0x81].GetValue(), 0x81u);
    EXPECT_EQ(tekst[0x8A].GetValue(), 0x160u);
    EXPECT_EQ(tekst[0x9F].GetValue(), 0x178u);
    EXPECT_EQ(tekst[0xE9].GetValue(), 0xE9u);
    std::string terug;
    ASSERT_TRUE(cp.naarBytes(tekst, terug));
    EXPECT_EQ(terug, alle);
}

TEST(AnsiCodePagina, CharactersOutsideTheCodePageAreRefused) {
    AnsiCodePagina cp;
    std::string bytes = "left over";
    // U+0080 is not in Windows-1252 (its byte 0x80 is the euro sign).
    for (wxUint32 c : {0x80u, 0x100u, 0x3A9u, 0x4E2Du, 0x1F600u}) {
        EXPECT_FALSE(cp.naarBytes(uit({'a', c, 'b'}), bytes)) << std::hex << c;
        EXPECT_TRUE(bytes.empty());
    }
    ASSERT_TRUE(cp.naarBytes(uit({'p', 0xE9, 0x20AC}), bytes));
    EXPECT_EQ(bytes, "p\xE9\x80");
}

TEST(AnsiCodePagina, OtherWindowsCodePagesGoThroughTheSystemConverter) {
    AnsiCodePagina cp("1251");
    ASSERT_TRUE(cp.isGeldig());
    EXPECT_EQ(cp.geefNaam(), "windows-1251");
    std::string bytes;
    ASSERT_TRUE(cp.naarBytes(uit({0x416, 'x'}), bytes));  // Cyrillic Zhe
    EXPECT_EQ(bytes, "\xC6x");
    wxString tekst;
    ASSERT_TRUE(cp.naarTekst(bytes, tekst));
    EXPECT_EQ(tekst, uit({0x416, 'x'}));
    // Windows-1251 has no e acute: refused, not replaced by "?" or "e".
    EXPECT_FALSE(cp.naarBytes(uit({'a', 0xE9}), bytes));
    EXPECT_TRUE(bytes.empty());
}

TEST(AnsiCodePagina, MultiByteCodePageRefusesBrokenBytes) {
    AnsiCodePagina cp("cp932");
    ASSERT_TRUE(cp.isGeldig());
    std::string bytes;
    ASSERT_TRUE(cp.naarBytes(uit({0x65E5, 'a'}), bytes));  // a Kanji: two bytes
    EXPECT_EQ(bytes.size(), 3u);
    wxString tekst;
    EXPECT_FALSE(cp.naarTekst(bytes.substr(0, 1), tekst));  // half a character
    EXPECT_TRUE(tekst.empty());
}

TEST(AnsiCodePagina, UnknownNameKeepsTheCurrentChoice) {
    EXPECT_FALSE(AnsiCodePagina("no-such-code-page").isGeldig());
    EXPECT_FALSE(AnsiCodePagina("").isGeldig());
    EXPECT_FALSE(AnsiCodePagina::kiesHuidige("no-such-code-page"));
    EXPECT_EQ(AnsiCodePagina::huidige().geefNaam(), "windows-1252");
    ASSERT_TRUE(AnsiCodePagina::kiesHuidige("windows-1250"));
    EXPECT_EQ(AnsiCodePagina::huidige().geefNaam(), "windows-1250");
    ASSERT_TRUE(AnsiCodePagina::kiesHuidige(AnsiCodePagina::standaardNaam));
    EXPECT_EQ(AnsiCodePagina::huidige().geefNaam(), "windows-1252");
}

}  // namespace
