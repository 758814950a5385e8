// The search criteria stay legible in safe mode: their greyed labels (no
// search text) on the safe-mode green were hardly readable.
#include <wx/tglbtn.h>

#include <cmath>
#include <map>

#include "op_scherm.h"
#include "toepassing/vensters/sorvekVensterIds.h"

using namespace opscherm;
using namespace sorvekvenster;

namespace {

double luminantie(const wxColour& c) {
    auto kanaal = [](unsigned char w) {
        const double v = w / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * kanaal(c.Red()) + 0.7152 * kanaal(c.Green()) + 0.0722 * kanaal(c.Blue());
}

double contrast(const wxColour& a, const wxColour& b) {
    const double la = luminantie(a), lb = luminantie(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colours of a control as it is on the screen, each with its number of
// pixels.
using Kleuren = std::map<unsigned long, int>;
Kleuren opScherm(wxWindow* w) {
    const wxImage pixels = schermBeeld(w->GetScreenRect());
    Kleuren tellingen;
    for (int y = 0; y < pixels.GetHeight(); ++y)
        for (int x = 0; x < pixels.GetWidth(); ++x)
            ++tellingen[wxColour(pixels.GetRed(x, y), pixels.GetGreen(x, y), pixels.GetBlue(x, y))
                            .GetRGB()];
    return tellingen;
}

// The most common colour: the background.
wxColour achtergrond(const Kleuren& tellingen) {
    unsigned long meestGezien = 0;
    int meest = 0;
    for (const auto& [kleur, aantal] : tellingen)
        if (aantal > meest) std::tie(meestGezien, meest) = std::tie(kleur, aantal);
    wxColour grond;
    grond.SetRGB(static_cast<wxUint32>(meestGezien));
    return grond;
}

// The contrast of a control's text: the colour farthest from the
// background is the text.
double tekstContrast(const Kleuren& tellingen) {
    const wxColour grond = achtergrond(tellingen);
    double beste = 1;
    for (const auto& [kleur, aantal] : tellingen) {
        if (aantal < 20) continue;  // edges and anti-aliasing
        wxColour k;
        k.SetRGB(static_cast<wxUint32>(kleur));
        beste = std::max(beste, contrast(k, grond));
    }
    return beste;
}

}  // namespace

class Leesbaarheid : public OpSchermTest {};

TEST_F(Leesbaarheid, TheSearchCriteriaStayLegibleInSafeMode) {
    bouwApp();
    openBestand("kluis.dbso");
    toonVenster();
    wachtwoorden.geef(venstertest::meesterWachtwoord);
    klikOp(venster->toegangKnop, [this] { return venster->isOntgrendeld(); });
    ASSERT_TRUE(venster->isOntgrendeld()) << log.alles();
    klikOp(venster->veiligeModeKnop, [this] { return venster->veiligeModeVlag.isAan(); });
    ASSERT_TRUE(venster->veiligeModeVlag.isAan()) << log.alles();
    wxWindow* criteria = wxWindow::FindWindowById(ID_ZOEKCRITERIA, venster);
    wxWindow* exact = wxWindow::FindWindowById(ID_ZOEKEXACT, venster);
    ASSERT_FALSE(criteria->IsEnabled());  // greyed: no search text
    ASSERT_FALSE(exact->IsEnabled());
    // Measured once the screen shows them on the safe-mode green.
    Kleuren criteriaKleuren, exactKleuren;
    ASSERT_TRUE(wachtTot([&] {
        criteriaKleuren = opScherm(criteria);
        exactKleuren = opScherm(exact);
        return achtergrond(criteriaKleuren) == SorvekVenster::groen &&
               achtergrond(exactKleuren) == SorvekVenster::groen;
    })) << "the screen never showed safe mode behind the criteria";
    // The contrast that text needs to be read (WCAG's 4.5 : 1).
    EXPECT_GE(tekstContrast(criteriaKleuren), 4.5) << "the criteria's labels";
    EXPECT_GE(tekstContrast(exactKleuren), 4.5) << "the exact-match label";
    vragen.antwoord(wxID_NO);  // leaving safe mode at the end: throw the changes away
}
