// The calendar value types: the wrap rule of the bounded field, dates
// clamped into their month, the packed record, the text form, day counts
// and the time zone move across a day end.
#include <gtest/gtest.h>
#include <wx/datetime.h>

#include "desktop/support/velmoraTijd.h"

// Checks calendar arithmetic from a single bounded field up to whole dates and a time whose zone
// shift can carry into its date. Values out of range are wrapped or clamped, so the tables list
// the corrected result beside the input. Dates and times also pass through an 8-byte record and
// wxDateTime, and must come back equal. Counting days and changing the zone alter the object in
// place, so consecutive steps in a test build on each other.
TEST(BegrensdeWaarde, WrapRuleAndClamping) {
    struct Geval {
        const char* naam;
        int32_t minimum, maximum, begin, erbij;
        int32_t verwacht;
        bool over;
    };
    // A step past an end goes round once: 50 + 15 = 65, less the 60 values of the range, is 5. If
    // one round is not enough, the field stops at an end: 50 + 200 = 250, less 60, is still too
    // large and gives the minimum 0, not 250 modulo 60.
    const Geval gevallen[] = {
        {"minutes 50 + 15", 0, 59, 50, 15, 5, true},
        {"month 12 + 1", 1, 12, 12, 1, 1, true},
        {"month 1 - 1", 1, 12, 1, -1, 12, true},
        {"hours 23 + 1", 0, 23, 23, 1, 0, true},
        {"seconds 10 + 5", 0, 59, 10, 5, 15, false},
        {"far beyond: the minimum", 0, 59, 50, 200, 0, true},
        {"far below: the maximum", 1, 12, 1, -100, 12, true},
    };
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(g.naam);
        BegrensdeWaarde w(g.minimum, g.maximum, g.begin, BegrensdeWaarde::minuten, true);
        EXPECT_EQ(w.verhoog(g.erbij), g.over);
        EXPECT_EQ(w.geefWaarde(), g.verwacht);
    }
    // Year 10000 comes out as 1 with the flag set. With true as second argument a two-digit year
    // is completed, 24 to 2024.
    const BegrensdeWaarde jaar = BegrensdeWaarde::maakJaar(10000, false);
    EXPECT_EQ(jaar.geefWaarde(), 1);
    EXPECT_TRUE(jaar.geefVlag());
    EXPECT_EQ(BegrensdeWaarde::maakJaar(24, true).geefWaarde(), 2024);

    // Without wrap 15 is pulled back to 12. The flag has the opposite sense from the wrapping year
    // above, where true went with a value out of range.
    const BegrensdeWaarde geklemd(1, 12, 15, BegrensdeWaarde::maand, false);
    EXPECT_EQ(geklemd.geefWaarde(), 12);
    EXPECT_FALSE(geklemd.geefVlag()) << "without wrap the flag tells the value was in range";

    // 1900 divides by 100 but not by 400, so February has 28 days; 2000 divides by 400 and has 29.
    EXPECT_EQ(BegrensdeWaarde(1, 12, 2, BegrensdeWaarde::maand, false).geefDagenInMaand(1900), 28);
    EXPECT_EQ(BegrensdeWaarde(1, 12, 2, BegrensdeWaarde::maand, false).geefDagenInMaand(2000), 29);
    EXPECT_EQ(BegrensdeWaarde(1, 12, 4, BegrensdeWaarde::maand, false).geefDagenInMaand(2023), 30);
}

TEST(VelmoraDatum, ConstructionTextRecordAndComparisons) {
    struct Geval {
        int32_t d, m, j;
        int32_t dag, maand, jaar;
    };
    // The day is limited by the corrected month and year: 31-2-24 becomes 29-2-2024 because 2024
    // is a leap year. Month 13 stops at 12 and does not run into the next year.
    for (const Geval& g : {Geval{31, 2, 24, 29, 2, 2024}, Geval{31, 4, 1999, 30, 4, 1999},
                           Geval{15, 13, 2023, 15, 12, 2023}, Geval{0, 0, 2023, 1, 1, 2023}}) {
        SCOPED_TRACE(testing::Message() << g.d << "-" << g.m << "-" << g.j);
        const VelmoraDatum datum(g.d, g.m, g.j);
        EXPECT_EQ(datum.geefDag(), g.dag);
        EXPECT_EQ(datum.geefMaand(), g.maand);
        EXPECT_EQ(datum.geefJaar(), g.jaar);
    }

    EXPECT_STREQ(DatumTekst(VelmoraDatum(5, 3, 2024), '-', true).geefTekst(), "05-03-2024");

    uint8_t pakket[8];
    // The 0xAA filling shows that pak writes the zero bytes too. The year is stored low byte
    // first: 7 * 256 + 208 = 2000.
    std::fill(std::begin(pakket), std::end(pakket), 0xAA);
    VelmoraDatum(1, 1, 2000).pak(pakket);
    EXPECT_EQ(std::vector<int>(pakket, pakket + 8), (std::vector<int>{0, 0, 0, 0, 1, 1, 208, 7}));
    EXPECT_TRUE(VelmoraDatum(pakket).isGelijk(VelmoraDatum(1, 1, 2000)));
    EXPECT_TRUE(VelmoraDatum(wxDateTime(7, wxDateTime::Aug, 2021)).isGelijk(VelmoraDatum(7, 8, 2021)));

    // The leap day lies between these dates, which makes the difference 2; the sign follows the
    // object the call is made on.
    const VelmoraDatum a(1, 3, 2024), b(28, 2, 2024);
    EXPECT_EQ(a.verschilInDagen(b), 2);
    EXPECT_EQ(b.verschilInDagen(a), -2);
    EXPECT_EQ(VelmoraDatum(1, 1, 2001).verschilInDagen(VelmoraDatum(1, 1, 2000)), 366);
    EXPECT_TRUE(a.isLaterDan(b));
    EXPECT_FALSE(a.isLaterDan(a));
    EXPECT_TRUE(a.isNietEerderDan(a));
}

TEST(VelmoraDatum, CountingDaysCrossesMonthAndYearEnds) {
    struct Geval {
        VelmoraDatum begin;
        int32_t dagen;
        VelmoraDatum verwacht;
    };
    const Geval gevallen[] = {
        {VelmoraDatum(31, 1, 2023), 1, VelmoraDatum(1, 2, 2023)},
        {VelmoraDatum(31, 12, 2023), 1, VelmoraDatum(1, 1, 2024)},
        {VelmoraDatum(28, 2, 2024), 1, VelmoraDatum(29, 2, 2024)},
        {VelmoraDatum(1, 3, 2023), -1, VelmoraDatum(28, 2, 2023)},
        {VelmoraDatum(1, 1, 2024), -1, VelmoraDatum(31, 12, 2023)},
        {VelmoraDatum(1, 5, 2024), -1, VelmoraDatum(30, 4, 2024)},
    };
    for (const Geval& g : gevallen) {
        VelmoraDatum d = g.begin;
        d.telDagenOp(g.dagen);
        EXPECT_TRUE(d.isGelijk(g.verwacht)) << d.geefDag() << "-" << d.geefMaand() << "-" << d.geefJaar();
    }
    VelmoraDatum verschil(5, 3, 2024);
    // Subtraction goes field by field: 5 - 6 borrows a month, so the months give 3 - 1 - 1 = 1 and
    // the years 2024 - 2020 = 4. The result is a span, not a calendar date.
    verschil.trekAf(VelmoraDatum(6, 1, 2020));
    EXPECT_EQ(verschil.geefMaand(), 1) << "the day's borrow took one month";
    EXPECT_EQ(verschil.geefJaar(), 4);
}

TEST(VelmoraTijd, ZoneMovesHoursAndDate) {
    // The record holds seconds, minutes and hours in bytes 1 to 3, then day and month: 23:15:30 on
    // 31 December.
    uint8_t pakket[8] = {0, 30, 15, 23, 31, 12, 0, 0};
    const uint16_t jaar = 2023;
    pakket[6] = jaar & 0xFF;
    pakket[7] = jaar >> 8;
    VelmoraTijd tijd(pakket, 0);
    EXPECT_EQ(tijd.geefZone(), 0);
    EXPECT_EQ(tijd.geefUur(), 23);
    tijd.zetZone(2, true);
    EXPECT_EQ(tijd.geefZone(), 2);
    EXPECT_EQ(tijd.geefUur(), 1);
    EXPECT_TRUE(tijd.geefDatum().isGelijk(VelmoraDatum(1, 1, 2024))) << "the day moved on through the year end";
    // The shift is the difference between the zones: from 2 to -1 is three hours back, so 1
    // o'clock becomes 22 on the day before.
    tijd.zetZone(-1, true);
    EXPECT_EQ(tijd.geefUur(), 22);
    EXPECT_TRUE(tijd.geefDatum().isGelijk(VelmoraDatum(31, 12, 2023)));
    tijd.zetZone(5, false);
    EXPECT_EQ(tijd.geefUur(), 22) << "without adjusting only the zone changes";

    const wxDateTime w = tijd.alsWxDateTime();
    EXPECT_EQ(w.GetYear(), 2023);
    // wxDateTime counts months from 0, so the check uses its enum and not the number 12.
    EXPECT_EQ(w.GetMonth(), wxDateTime::Dec);
    EXPECT_EQ(w.GetDay(), 31);
    EXPECT_EQ(w.GetHour(), 22);
    EXPECT_EQ(w.GetMinute(), 15);
    EXPECT_EQ(w.GetSecond(), 30);
    EXPECT_TRUE(VelmoraTijd(w).geefDatum().isGelijk(tijd.geefDatum()));
}
