// The child run that takes a picture of the screen for schermBeeld
// (op_scherm.h): the part named in SORVEK_SCHERMFOTO_RAND ("x y width
// height"), saved as PNG to SORVEK_SCHERMFOTO.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>

#include <cstdio>
#include <cstdlib>

TEST(Schermfoto, DISABLED_Neem) {
    const char* bestand = std::getenv("SORVEK_SCHERMFOTO");
    const char* rand = std::getenv("SORVEK_SCHERMFOTO_RAND");
    ASSERT_TRUE(bestand && rand);
    int x = 0, y = 0, b = 0, h = 0;
    ASSERT_EQ(std::sscanf(rand, "%d %d %d %d", &x, &y, &b, &h), 4);
    wxBitmap beeld(b, h);
    {
        wxScreenDC scherm;
        wxMemoryDC geheugen(beeld);
        geheugen.Blit(0, 0, b, h, &scherm, x, y);
    }
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    ASSERT_TRUE(beeld.ConvertToImage().SaveFile(bestand, wxBITMAP_TYPE_PNG));
}
