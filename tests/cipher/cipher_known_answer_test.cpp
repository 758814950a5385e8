// Known-answer blocks: with a pinned salt every method writes exactly the
// block that an independent implementation computes (tests/cipher/
// known_answers.py: Python hashlib/hmac, openssl enc for AES-256 and
// Camellia-256, Threefish-512 from the Skein paper), and reads it back.
#include <gtest/gtest.h>

#include "cipher_hulp.h"
#include "log_capture.h"

namespace {

using sorvektest::VasteZoutBotan;

// The printable ASCII characters three times: 285 bytes, several lines of
// ciphertext.
wxString lang() {
    wxString s;
    // Code points 32 up to and including 126 make 95 characters a round. None of them is a line
    // feed, so the whole text is one line.
    for (int r = 0; r < 3; ++r)
        for (int c = 32; c < 127; ++c) s += wxUniChar(c);
    return s;
}

// One block to write and to read back. `index` picks the method that writes it, and `tekst` is a
// key for tekstVan, not the text itself. Both also end up in the test's name.
struct Geval {
    int index;
    const char* tekst;  // abc, multiline or long
    // Compared as a whole, so line breaks count too. The order is cipher name, salt, tag, MAC on
    // one line, ciphertext wrapped at 72 characters, and a closing empty line.
    const char* blok;
};

// Turns a row's key into its text. Any key other than abc and multiline gives the long text, so a
// misspelled key is not reported here; it only shows up as a block that differs.
wxString tekstVan(const std::string& naam) {
    if (naam == "abc") return wxString("abc");
    // The escapes are UTF-8 bytes. A hex escape swallows all hex digits after it, so a letter a to
    // f directly behind one would change the byte; the n here ends it.
    if (naam == "multiline")
        return wxString::FromUTF8("Regel \xC3\xA9\xC3\xA9n\nRegel 2 \xE2\x82\xAC\n");
    return lang();
}

// The texts exercise padding and wrapping. The 285 bytes of the long text pad to 288 with 16-byte
// blocks: 384 Base64 characters, five lines of 72 and one of 24. Threefish-512 pads to 320 bytes:
// 428 characters, with a last line of 68. For the same text, methods 1 and 2 share the MAC line
// although cipher name, tag and ciphertext differ.
const Geval gevallen[] = {
    {0, "abc",
        "AES-256\n"
        "AAECAwQFBgcICQoLDA0ODw==\n"
        "EV-1\n"
        "xg0YyTlbNoJeVlyzuQtwBaDBwvI=\n"
        "NYaqgr/8zj/zdZM9YHVCJg==\n"
        "\n"},
    {0, "multiline",
        "AES-256\n"
        "AAECAwQFBgcICQoLDA0ODw==\n"
        "EV-1\n"
        "AijXmsOZ51EtKME2nUQFjjt2vbs=\n"
        "Hwe9QpK2lyb07E6vnVjOXUZHo2rSOtBOtK28FGzuCVA=\n"
        "\n"},
    {0, "long",
        "AES-256\n"
        "AAECAwQFBgcICQoLDA0ODw==\n"
        "EV-1\n"
        "QrJDQvo2r3iawbJCQqFOq7xXoTw=\n"
        "G2vnTVrS6h9L9NOkI7GvgO/DL0yNY/m1xyajOm/A7IR0tdpGPEg5Wijbvwx5FYTpRIp4ZI8b\n"
        "rU9ZWyZBY91UmNOAwvwQuxs1i+gLrLrF93pObdtW13LJAee8mu8Vh2zae0Kb8bLY4uix4psU\n"
        "8efrCCzQ7+dUIrmU7I+bqWVY9XFcicagyT+zWQoOYtV/BIiuBYSwYNygX851wsArmd8Vhsxw\n"
        "vfrYmP3n+beZ6drYscSXE1cFZeU3kCG9Dhw8okLD/oCaQm3dlBYKXldb41x1Ul4etwjQ+dlb\n"
        "vG8OPVKsgCVKi0fmgWx9O6BggDfrBUN6/o15FCBHsMy+xawicaRoB2T0BuxM2f2AqUxGkekX\n"
        "7/p8sEVoGYDJYEFDWU73J4tg\n"
        "\n"},
    {1, "abc",
        "Threefish-512\n"
        "AAECAwQFBgcICQoLDA0ODw==\n"
        "EV-2\n"
        "jin2ge4T5Uk8eyfId7biREgZLoeIio76Y29hgD95NfgqpMs8WZoZH+3F5ttoodjUj8/BGtGXl2RJe68ZrtMcfg==\n"
        "0L4r23jHqBxImrAzSKt2Nh21klIRonfbfAQebPgN80F7DgwXF6bl9gPB4n/T89dvxg4QexyM\n"
        "kEYbHBT5g9croQ==\n"
        "\n"},
    {1, "multiline",
        "Threefish-512\n"
        "AAECAwQFBgcICQoLDA0ODw==\n"
        "EV-2\n"
        "NmJjklsIxnvtkrR8TEfJjmyiswPYCcR1ZFq3lNHznJXTlM7jH6dHQ6xY7IWZAOTMtiuYHU5/0bPguSQMoyzS/Q==\n"
        "FYYfmUowD7tL/yoeMQBVRTDW0qYRpm0Ap/jEd1/AxwwsGTN64DTA+uuZlFVUzqh2VCt86heD\n"
        "q5HvtDnTpMuRMQ==\n"
        "\n"},
    {1, "long",
        "Threefish-512\n"
        "AAECAwQFBgcICQoLDA0ODw==\n"
        "EV-2\n"
        "8eLPTb5QI1D7fkRsMmdGohKbF9rYhGUq6fgE5Hm2f5Qphl7H57IfiAqrNSqN9TQMdeig0o3P71LblHXysHHo7A==\n"
        "djJr6fkfS3J9d8GuBpL/0D3MgVk6fvGhsOkes3+FYEPyoRP4OJ9SXuliJZ8ULC/vYjb++C0p\n"
        "BN/b27GJr+LBzt3OkyvxTUormaDs2FoOC8UEqLu7fTyoXZ+BEmJuajzEu58PEd6lqg756Az7\n"
        "DHThHMm47ZbkzEvnVQfBryKz8iu1ZUOSFWQBdi17z+Y6UW6xfR/xntKEi5/i/pMx7zxkyse1\n"
        "FEDrQDakIQuqnlEz8RhaPE3HPb4Lt8n9Xn8Fi5bTNJRv6rXbPTWd1UgXaiQowaaBS0epuBVy\n"
        "zGRQXHbUpB6FdG5znau76SVCuHIhN+v+jRWanBFu2J/0L4fkcukDVPf1FvZ0Yv9sLdpoAV4x\n"
        "tN8ugVJv2UQTBxC7TQno6BX4TCCNSim95Ax5WFuT7a8udmntxxBOJU/mjYKYrlwegfM=\n"
        "\n"},
    {2, "abc",
        "Camellia-256\n"
        "AAECAwQFBgcICQoLDA0ODw==\n"
        "EV-3\n"
        "jin2ge4T5Uk8eyfId7biREgZLoeIio76Y29hgD95NfgqpMs8WZoZH+3F5ttoodjUj8/BGtGXl2RJe68ZrtMcfg==\n"
        "Rjk0kMoaInWCsSozOMKdPg==\n"
        "\n"},
    {2, "multiline",
        "Camellia-256\n"
        "AAECAwQFBgcICQoLDA0ODw==\n"
        "EV-3\n"
        "NmJjklsIxnvtkrR8TEfJjmyiswPYCcR1ZFq3lNHznJXTlM7jH6dHQ6xY7IWZAOTMtiuYHU5/0bPguSQMoyzS/Q==\n"
        "N0G8LiZiZaGVV9+wzztMeW51QDCFXMeq7NUR2ZdNNxI=\n"
        "\n"},
    {2, "long",
        "Camellia-256\n"
        "AAECAwQFBgcICQoLDA0ODw==\n"
        "EV-3\n"
        "8eLPTb5QI1D7fkRsMmdGohKbF9rYhGUq6fgE5Hm2f5Qphl7H57IfiAqrNSqN9TQMdeig0o3P71LblHXysHHo7A==\n"
        "DKDq+RkTu8r6Co3drEwe1uYNCdJ+ZeyhCsQnKKQebrRTPjTZrcwWS9ePN7RZDrFam6PCjVWR\n"
        "EziEYcGYPjiSzXcUYm927YUDbOrE9WmKVxK3p+8+UUkR1x2etvS6dVry8q7wL7QuSe7tdRrJ\n"
        "JYa54WCjWRcnpq3rxGJEy+8p3EtjaUDA1n5d7CAuDKW67fMe5kFLsW0NLH/MWTAYMglLkG13\n"
        "ovBlVSrxf43ZWx6D5gd1Tu9+7JKWD4ftZjWTcRlCHMsfoXXFoAdRHpUc167icBpv0WOzbJhm\n"
        "YBNEyY6LEDI4BWocxThsarPMbX7SfYHHCjRddQkOWRmVbv1BZduGo+POt+ibaIKbbDIEgf28\n"
        "zkAs0eA3WXF0+utQ6MGFJWF7\n"
        "\n"},
};

// Only carries the row. Nine rows through the two tests below make eighteen tests.
class BekendAntwoord : public testing::TestWithParam<Geval> {};

TEST_P(BekendAntwoord, WritesTheIndependentlyComputedBlock) {
    const Geval& g = GetParam();
    // The pinned salt makes an exact comparison possible: the salt stands in the block and takes
    // part in the key, so another salt would give another block.
    VasteZoutBotan botan(g.index);
    botan.zetWachtwoord(ciphertest::testWachtwoord());
    EXPECT_EQ(botan.Encrypt(tekstVan(g.tekst)), wxString(g.blok));
}

// The reader is deliberately set to a different method than the block's: blocks of method 0 and 2
// are read at index 1, those of method 1 at index 2.
TEST_P(BekendAntwoord, ReadsTheIndependentlyComputedBlock) {
    const Geval& g = GetParam();
    // Declared before the cipher, so it is already there when the cipher is constructed and still
    // there when it is destroyed.
    sorvektest::LogCapture log;
    // The reader goes by the block's tag, not by its own version index.
    VasteZoutBotan botan(g.index == 1 ? 2 : 1);
    botan.zetWachtwoord(ciphertest::testWachtwoord());
    // Decrypt adds a line feed to the text, even where the text already ends in one: "abc" comes
    // back as "abc\n", and the multiline text ends in two.
    EXPECT_EQ(botan.Decrypt(g.blok), tekstVan(g.tekst) + "\n");
    wxString exact;
    // The exact variant returns a status, 0 for success, and hands the text back without the added
    // line feed.
    EXPECT_EQ(botan.ontsleutelExact(g.blok, exact), 0);
    EXPECT_EQ(exact, tekstVan(g.tekst));
    // Covers both reads above. The old-method message is a warning and not among these errors, so
    // the list must be empty for method 0 as well.
    EXPECT_TRUE(log.fouten().empty()) << log.alles();
    // Only the first method's blocks carry the old-method warning.
    EXPECT_EQ(log.bevat("old encryption method"), g.index == 0) << log.alles();
}

INSTANTIATE_TEST_SUITE_P(AlleMethoden, BekendAntwoord, testing::ValuesIn(gevallen),
                         [](const testing::TestParamInfo<Geval>& i) {
                             // Gives names such as index0_abc. GoogleTest accepts only letters,
                             // digits and underscores here and wants each name once, so a new row
                             // needs its own pair of index and key.
                             return "index" + std::to_string(i.param.index) + "_" + i.param.tekst;
                         });

}  // namespace
