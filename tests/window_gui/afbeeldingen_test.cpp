// The window's pictures: every resource name resolves to a picture of its
// stated size, from the icon theme or from our own embedded PNG files.
#include <gtest/gtest.h>
#include <wx/image.h>

#include "toepassing/vensters/sorvekAfbeeldingen.h"

namespace {
const char* const ikonen32 = "../../../../grafisch/ikonen/32x32/";
const char* const ikonen24 = "../../../../grafisch/ikonen/24x24/";
}  // namespace

TEST(Afbeeldingen, EveryResourceNameGivesAPictureOfItsSize) {
    struct Geval {
        wxString naam;
        int b, h;
    };
    const Geval gevallen[] = {
        {wxString(ikonen32) + "icons8-man_reading_a_book.png", 32, 32},
        {wxString(ikonen32) + "icons8-hand_with_pen.png", 32, 32},
        {wxString(ikonen32) + "icons8-eye.png", 32, 32},
        {wxString(ikonen32) + "icons8-new.png", 32, 32},       // theme icon
        {wxString(ikonen32) + "icons8-shutdown.png", 32, 32},  // theme icon
        {"../ikoon/Sorvek_zeerklein.png", 32, 34},
        {"../../../../grafisch/afbeeldingen/Velmora_zeerklein.jpg", 74, 23},
        {wxString(ikonen24) + "icons8-opened_folder24.png", 25, 25},  // theme icon at 25
        {wxString(ikonen24) + "icons8-new24x24.png", 24, 24},
        {wxString(ikonen24) + "icons8-export_csv24.png", 25, 25},
        {wxString(ikonen24) + "icons8-beach_umbrella24.png", 24, 24},
        {wxString(ikonen24) + "icons8-language24.png", 24, 24},
    };
    for (const Geval& g : gevallen) {
        wxBitmap b = sorvekafbeeldingen::geefBitmap(g.naam);
        ASSERT_TRUE(b.IsOk()) << g.naam;
        EXPECT_EQ(b.GetWidth(), g.b) << g.naam;
        EXPECT_EQ(b.GetHeight(), g.h) << g.naam;
    }
}

TEST(Afbeeldingen, EveryEmbeddedPictureDecodes) {
    for (size_t i = 0; i < sorvekafbeeldingen::aantalEigenAfbeeldingen; ++i)
        EXPECT_TRUE(sorvekafbeeldingen::geefBitmap(sorvekafbeeldingen::eigenAfbeeldingen[i].naam).IsOk())
            << sorvekafbeeldingen::eigenAfbeeldingen[i].naam;
}

TEST(Afbeeldingen, UnknownNamesAndNonIconNamesGiveNullPictures) {
    EXPECT_FALSE(sorvekafbeeldingen::geefBitmap("icons8-eye.png").IsOk());  // exact names only
    EXPECT_FALSE(sorvekafbeeldingen::geefBitmap("").IsOk());
    wxIcon ikoon = sorvekafbeeldingen::geefIkoon("../ikoon/Sorvek_zeerklein.png");
    ASSERT_TRUE(ikoon.IsOk());
    EXPECT_EQ(ikoon.GetWidth(), 32);
    EXPECT_EQ(ikoon.GetHeight(), 34);
    // Known to the bitmap lookup, but not the frame icon.
    EXPECT_FALSE(sorvekafbeeldingen::geefIkoon(wxString(ikonen32) + "icons8-eye.png").IsOk());
}
