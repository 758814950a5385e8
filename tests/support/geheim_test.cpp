// The secret holders wipe the storage they own. Each test keeps a pointer
// into the storage before the wipe and reads it afterwards; storage that is
// read after a holder has gone lies inside the holder itself (a short value
// kept in the object), so no freed heap memory is ever read.
#include "desktop/support/geheim.h"

#include <gtest/gtest.h>

#include <errno.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <new>
#include <string>
#include <type_traits>

namespace {

bool allesNul(const void* data, size_t lengte) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < lengte; ++i)
        if (p[i] != 0) return false;
    return true;
}

// A long value followed by a shorter one: what the first left behind the
// end of the second must go too.
TEST(GeheimeBytes, WisOverschrijftDeHeleOpslag) {
    GeheimeBytes geheim;
    geheim.bytes().assign(200, 'S');
    geheim.bytes().assign("kort");
    const char* opslag = geheim.bytes().data();
    const size_t capaciteit = geheim.bytes().capacity();
    ASSERT_GE(capaciteit, 200u);

    geheim.wis();

    EXPECT_TRUE(geheim.bytes().empty());
    ASSERT_EQ(opslag, geheim.bytes().data()) << "the storage stays with the holder";
    EXPECT_TRUE(allesNul(opslag, capaciteit));
}

TEST(GeheimeTekst, WisOverschrijftDeHeleOpslag) {
    GeheimeTekst geheim(wxString('S', 200));
    geheim.tekst() = "kort";
    const wxStringCharType* opslag = geheim.tekst().wx_str();
    const size_t capaciteit = geheim.tekst().capacity();
    ASSERT_GE(capaciteit, 200u);

    geheim.wis();

    EXPECT_TRUE(geheim.tekst().empty());
    ASSERT_EQ(opslag, geheim.tekst().wx_str());
    EXPECT_TRUE(allesNul(opslag, capaciteit * sizeof(wxStringCharType)));
}

// The holder's destructor wipes: a short value lives inside the holder's
// own object, which stays readable after the destructor has run.
template <class Houder, class Vul, class Opslag>
void controleerVernietiging(Vul vul, Opslag opslagVan, size_t waardeBytes) {
    typename std::aligned_storage<sizeof(Houder), alignof(Houder)>::type ruimte;
    Houder* houder = new (&ruimte) Houder;
    vul(*houder);
    const unsigned char* opslag = reinterpret_cast<const unsigned char*>(opslagVan(*houder));
    const unsigned char* begin = reinterpret_cast<const unsigned char*>(&ruimte);
    ASSERT_TRUE(opslag >= begin && opslag < begin + sizeof ruimte)
        << "the short value must be kept inside the holder for this test";
    ASSERT_LE(opslag + waardeBytes, begin + sizeof ruimte);
    ASSERT_FALSE(allesNul(opslag, waardeBytes));

    houder->~Houder();

    EXPECT_TRUE(allesNul(opslag, waardeBytes));
}

TEST(GeheimeHouders, VernietigingWistDeWaarde) {
    controleerVernietiging<GeheimeBytes>([](GeheimeBytes& g) { g.bytes() = "abc"; },
                                         [](GeheimeBytes& g) { return g.bytes().data(); }, 3);
    controleerVernietiging<GeheimeTekst>([](GeheimeTekst& g) { g.tekst() = "abc"; },
                                         [](GeheimeTekst& g) { return g.tekst().wx_str(); },
                                         3 * sizeof(wxStringCharType));
}

// Wiping one text never changes another copy of it.
TEST(GeheimeHouders, WissenLaatAndereKopieenHeel) {
    const wxString origineel = wxString('x', 40) + wxString::FromUTF8("\xc3\xa9\xe2\x82\xac");
    wxString kopie = origineel;
    Geheim::wisTekst(kopie);
    EXPECT_TRUE(kopie.empty());
    EXPECT_EQ(wxString('x', 40) + wxString::FromUTF8("\xc3\xa9\xe2\x82\xac"), origineel);

    std::string bytes = "geheime bytes die langer zijn dan de korte opslag";
    const std::string andere = bytes;
    Geheim::wisBytes(bytes);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ("geheime bytes die langer zijn dan de korte opslag", andere);
}

// A function's result is taken over, not copied; neem wipes the value held
// before the new one takes its place.
TEST(GeheimeTekst, NeemtEenTijdelijkeWaardeOver) {
    wxString bron('S', 200);
    const wxStringCharType* opslag = bron.wx_str();
    GeheimeTekst houder(std::move(bron));
    EXPECT_EQ(opslag, houder.tekst().wx_str());
    EXPECT_TRUE(bron.empty());

    const size_t capaciteit = houder.tekst().capacity();
    wxString nieuw("nieuw");
    houder.neem(std::move(nieuw));
    EXPECT_EQ("nieuw", houder.tekst());
    ASSERT_EQ(opslag, nieuw.wx_str()) << "the old storage went to the argument";
    EXPECT_TRUE(allesNul(opslag, capaciteit * sizeof(wxStringCharType)));
}

// A list of secret texts grows by taking each text's storage along, so no
// copy is left in the storage it gives back; wiping keeps its length.
TEST(GeheimeTeksten, GroeienNeemtDeOpslagMeeEnWissenHoudtDeLengte) {
    std::vector<wxString> teksten{wxString('a', 100), wxString('b', 100), wxString('c', 100)};
    std::vector<const wxStringCharType*> opslag;
    for (const wxString& t : teksten) opslag.push_back(t.wx_str());
    Geheim::maakRuimte(teksten, 64);
    ASSERT_GE(teksten.capacity(), 64u);
    ASSERT_EQ(teksten.size(), 3u);
    for (size_t i = 0; i < teksten.size(); ++i) {
        EXPECT_EQ(opslag[i], teksten[i].wx_str()) << i;
        EXPECT_EQ(wxString(wxUniChar('a' + int(i)), 100), teksten[i]);
    }
    const size_t capaciteit = teksten[1].capacity();
    Geheim::wisTeksten(teksten);
    EXPECT_EQ(teksten.size(), 3u);
    EXPECT_TRUE(teksten[1].empty());
    EXPECT_TRUE(allesNul(opslag[1], capaciteit * sizeof(wxStringCharType)));
}

// The conversions fill the holder's own storage: what an earlier, longer
// value left in it is gone, and the text round-trips.
TEST(GeheimeOmzetting, UTF8InDeHouderEnTerug) {
    const wxString tekst = wxString::FromUTF8("w\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80!");
    GeheimeBytes bytes;
    bytes.bytes().assign(200, 'S');
    const char* opslag = bytes.bytes().data();
    const size_t capaciteit = bytes.bytes().capacity();

    Geheim::naarUTF8(tekst, bytes);

    EXPECT_EQ("w\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80!", bytes.bytes());
    ASSERT_EQ(opslag, bytes.bytes().data());
    EXPECT_TRUE(allesNul(opslag + bytes.bytes().size(), capaciteit - bytes.bytes().size()));

    wxString terug('T', 300);
    ASSERT_TRUE(Geheim::vanBytes(bytes.bytes().data(), bytes.bytes().size(), wxConvUTF8, terug));
    EXPECT_EQ(tekst, terug);
    EXPECT_FALSE(Geheim::vanBytes("\xff\xfe", 2, wxConvUTF8, terug));
    EXPECT_TRUE(terug.empty());

    std::wstring breed(100, L'S');
    const wchar_t* breedOpslag = breed.data();
    Geheim::wisTekst(breed);
    EXPECT_TRUE(breed.empty());
    EXPECT_TRUE(allesNul(breedOpslag, 100 * sizeof(wchar_t)));
}

// A file is read whole (more than one read, NUL bytes included); a missing
// one is an error with its reason.
TEST(GeheimeOmzetting, LeesBestand) {
    char pad[] = "/tmp/sorvek-geheim-XXXXXX";
    const int fd = mkstemp(pad);
    ASSERT_GE(fd, 0);
    close(fd);
    std::string inhoud;
    for (int i = 0; i < 10000; ++i) inhoud.push_back(static_cast<char>(i % 251));
    std::ofstream(pad, std::ios::binary) << inhoud;

    GeheimeBytes gelezen;
    gelezen.bytes() = "oud";
    EXPECT_TRUE(Geheim::leesBestand(pad, gelezen));
    EXPECT_EQ(inhoud, gelezen.bytes());
    unlink(pad);

    EXPECT_FALSE(Geheim::leesBestand(pad, gelezen));
    EXPECT_EQ(ENOENT, errno);
    EXPECT_TRUE(gelezen.bytes().empty());
}

}  // namespace
