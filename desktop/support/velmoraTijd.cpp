/*
 * Does calendar arithmetic on small bounded fields. Each field reports whether a change ran past
 * its range, and that flag is the carry or borrow for the next larger field: hours pass it to the
 * date, days to the month, months to the year. The number of days in a month depends on month and
 * year, so the day's range has to be set again after either changes. Distances between dates
 * bypass the fields and go through a running day number.
 */
#include "desktop/support/velmoraTijd.h"

#include <algorithm>

#include <wx/datetime.h>

namespace {
const int32_t dagenPerMaand[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The clamp keeps the table index valid for a month outside 1..12: 0 counts as January, 13 as
// December.
int32_t dagenIn(int32_t maand, int32_t jaar) {
    if (maand == 2 && BegrensdeWaarde::isSchrikkeljaar(jaar)) return 29;
    return dagenPerMaand[std::clamp(maand, 1, 12) - 1];
}
}  // namespace

// ---- BegrensdeWaarde --------------------------------------------------------

BegrensdeWaarde::BegrensdeWaarde(int32_t minimum_, int32_t maximum_, int32_t waarde_, int32_t eenheid_, bool omslaan)
    : minimum(minimum_), maximum(maximum_), waarde(waarde_), eenheid(eenheid_), vlag(false) {
    if (omslaan)
        sla(waarde_);
    else {
        vlag = waarde_ >= minimum && waarde_ <= maximum;
        waarde = std::clamp(waarde_, minimum, maximum);
    }
}

// Takes 64 bits so that the sums and differences from verhoog and verlaag cannot overflow before
// the range test.
bool BegrensdeWaarde::sla(int64_t v) {
    if (v >= minimum && v <= maximum) {
        waarde = static_cast<int32_t>(v);
        vlag = false;
        return vlag;
    }
    vlag = true;
    // A range from 0 has maximum + 1 values, one from 1 has maximum. Hours 0..23 use 24, so 25
    // becomes 1 and -1 becomes 23; months 1..12 use 12, so 13 becomes 1 and 0 becomes 12.
    const int64_t periode = static_cast<int64_t>(maximum) + (minimum == 0 ? 1 : 0);
    v = v < minimum ? v + periode : v - periode;
    // Only one period is taken off or added. What is still outside lands on the opposite end: hour
    // 60 gives 36, then 0.
    if (v < minimum) v = maximum;
    if (v > maximum) v = minimum;
    waarde = static_cast<int32_t>(v);
    return vlag;
}

bool BegrensdeWaarde::verhoog(int32_t hoeveelheid) { return sla(static_cast<int64_t>(waarde) + hoeveelheid); }
bool BegrensdeWaarde::verlaag(int32_t hoeveelheid) { return sla(static_cast<int64_t>(waarde) - hoeveelheid); }

// 2000 is a leap year, 1900 is not.
bool BegrensdeWaarde::isSchrikkeljaar(int32_t j) { return (j % 4 == 0 && j % 100 != 0) || j % 400 == 0; }

int32_t BegrensdeWaarde::geefDagenInMaand(int32_t jaarWaarde) const {
    if (waarde == minimum) return 31;
    return dagenIn(waarde, jaarWaarde);
}

BegrensdeWaarde BegrensdeWaarde::maakJaar(int32_t jaarWaarde, bool tweeCijferRegel) {
    if (tweeCijferRegel && jaarWaarde < 100) jaarWaarde += 2000;
    return BegrensdeWaarde(-9999, 9999, jaarWaarde, jaar, true);
}

// Leaves the value alone, so it may lie outside the new range until begrens runs.
void BegrensdeWaarde::zetBereik(int32_t nieuwMinimum, int32_t nieuwMaximum) {
    minimum = nieuwMinimum;
    maximum = nieuwMaximum;
}

void BegrensdeWaarde::begrens() { waarde = std::clamp(waarde, minimum, maximum); }

// ---- VelmoraDatum -----------------------------------------------------------

VelmoraDatum::VelmoraDatum(int32_t d, int32_t m, int32_t j)
    : dag(1, 31, d, BegrensdeWaarde::dagVanDeMaand, false),
      maand(1, 12, m, BegrensdeWaarde::maand, false),
      jaar(BegrensdeWaarde::maakJaar(j, true)) {
    // Must come first, since it gives the maximum used below. For 31 April the maximum becomes 30,
    // and rebuilding from d leaves the day at 30 with a flag that says 31 was out of range.
    zetDagBereik();
    // The constructor clamps the day given, not the 1..31 clamped one.
    dag = BegrensdeWaarde(1, dag.geefMaximum(), d, BegrensdeWaarde::dagVanDeMaand, false);
}

// The cast to int16_t restores the sign of the year. Bytes E8 07 give 0x07E8, 2024.
VelmoraDatum::VelmoraDatum(const uint8_t p[8])
    : VelmoraDatum(p[4], p[5], static_cast<int16_t>(static_cast<uint16_t>(p[6] | (p[7] << 8)))) {}

VelmoraDatum::VelmoraDatum(const wxDateTime& tijd)
    : VelmoraDatum(tijd.GetDay(), static_cast<int32_t>(tijd.GetMonth()) + 1, tijd.GetYear()) {}

void VelmoraDatum::zetDagBereik() {
    dag.zetBereik(1, dagenIn(maand.geefWaarde(), jaar.geefWaarde()));
    dag.begrens();
}

bool VelmoraDatum::isGelijk(const VelmoraDatum& ander) const {
    return geefDag() == ander.geefDag() && geefMaand() == ander.geefMaand() && geefJaar() == ander.geefJaar();
}

void VelmoraDatum::telDagenOp(int32_t dagen) {
    if (dagen >= 0) {
        // The day still has the old month's range here, so 30 April plus 1 gives 31 - 30 = 1 and
        // carries into May.
        if (dag.verhoog(dagen) && maand.verhoog(1)) jaar.verhoog(1);
        zetDagBereik();
        return;
    }
    // Backwards: a day below 1 borrows from the month (and the month from
    // the year), and counts on from the end of the earlier month.
    int64_t nieuw = static_cast<int64_t>(geefDag()) + dagen;
    // The month steps back before its length is added: from 1 March 2024, -1 gives 0, then
    // February adds 29 and the day is 29. From January the borrow also lowers the year.
    while (nieuw < 1) {
        if (maand.verlaag(1)) jaar.verlaag(1);
        nieuw += dagenIn(maand.geefWaarde(), jaar.geefWaarde());
    }
    zetDagBereik();
    dag = BegrensdeWaarde(1, dag.geefMaximum(), static_cast<int32_t>(nieuw), BegrensdeWaarde::dagVanDeMaand, false);
}

// Runs from day to year because each borrow is added to the next amount. 15-3-2024 minus
// 20-1-2023: the day is -5 + 31 = 26 with a borrow, the month 3 - 2 = 1, the year 1.
void VelmoraDatum::trekAf(const VelmoraDatum& ander) {
    const bool leenMaand = dag.verlaag(ander.geefDag());
    const bool leenJaar = maand.verlaag(ander.geefMaand() + (leenMaand ? 1 : 0));
    jaar.verlaag(ander.geefJaar() + (leenJaar ? 1 : 0));
}

void VelmoraDatum::pak(uint8_t p[8]) const {
    // Clears the time bytes too, so a caller that wants a time in the record must fill them in
    // afterwards.
    p[0] = p[1] = p[2] = p[3] = 0;
    p[4] = static_cast<uint8_t>(geefDag());
    p[5] = static_cast<uint8_t>(geefMaand());
    const uint16_t j = static_cast<uint16_t>(static_cast<int16_t>(geefJaar()));
    p[6] = static_cast<uint8_t>(j & 0xFF);
    p[7] = static_cast<uint8_t>(j >> 8);
}

void VelmoraDatum::alsTekst(TekstBuffer& buffer, char scheiding) const {
    buffer.formatteer("%02d%c%02d%c%4d", geefDag(), scheiding, geefMaand(), scheiding, geefJaar());
}

int64_t VelmoraDatum::dagNummer() const {
    // Days from civil (proleptic Gregorian), counted in eras of 400 years.
    int64_t j = geefJaar();
    const int64_t m = geefMaand();
    // Years are counted from March, which puts the leap day at the end: January and February
    // belong to the year before.
    j -= m <= 2;
    // Rounds down for negative years as well: -1 gives era -1 and year 399 within it.
    const int64_t era = (j >= 0 ? j : j - 399) / 400;
    const int64_t jaarInEra = j - era * 400;
    // Days before the month, counted from March: 0 for March, 155 / 5 = 31 for April.
    const int64_t dagInJaar = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + geefDag() - 1;
    const int64_t dagInEra = jaarInEra * 365 + jaarInEra / 4 - jaarInEra / 100 + dagInJaar;
    return era * 146097 + dagInEra;
}

int64_t VelmoraDatum::verschilInDagen(const VelmoraDatum& ander) const { return dagNummer() - ander.dagNummer(); }

// ---- DatumTekst -------------------------------------------------------------

DatumTekst::DatumTekst(const VelmoraDatum& datum_, char scheiding_, bool nuFormatteren)
    : tekens{}, buffer(tekens, sizeof tekens, '\0', true), datum(datum_), scheiding(scheiding_) {
    if (nuFormatteren) formatteer();
}

void DatumTekst::formatteer() { datum.alsTekst(buffer, scheiding); }

// ---- VelmoraTijdstip and VelmoraTijd ------------------------------------------

VelmoraTijdstip::VelmoraTijdstip(int32_t uur, int32_t minuut, int32_t seconde)
    : uren(0, 23, uur, BegrensdeWaarde::uren, false),
      minuten(0, 59, minuut, BegrensdeWaarde::minuten, false),
      seconden(0, 59, seconde, BegrensdeWaarde::seconden, false) {}

bool VelmoraTijdstip::telOp(const BegrensdeWaarde& urenErbij) { return uren.verhoog(urenErbij.geefWaarde()); }
bool VelmoraTijdstip::trekAf(const BegrensdeWaarde& urenEraf) { return uren.verlaag(urenEraf.geefWaarde()); }

VelmoraTijd::VelmoraTijd(const uint8_t p[8], int8_t zone)
    : VelmoraTijdstip(p[3], p[2], p[1]), datum(p), zoneWoord(0) {
    // The record's hours are taken as already being in this zone, so nothing shifts.
    zetZone(zone, false);
}

VelmoraTijd::VelmoraTijd(const wxDateTime& tijd)
    : VelmoraTijdstip(tijd.GetHour(), tijd.GetMinute(), tijd.GetSecond()), datum(tijd), zoneWoord(0) {}

// An hour overflow moves the date by one day, through the month and year
// ends as well.
bool VelmoraTijd::telOp(const BegrensdeWaarde& urenErbij) {
    const bool over = VelmoraTijdstip::telOp(urenErbij);
    // Runs after the hours have wrapped: 23 plus 2 leaves hour 1 on the next day.
    if (over) datum.telDagenOp(1);
    return over;
}

bool VelmoraTijd::trekAf(const BegrensdeWaarde& urenEraf) {
    const bool over = VelmoraTijdstip::trekAf(urenEraf);
    if (over) datum.telDagenOp(-1);
    return over;
}

wxDateTime VelmoraTijd::alsWxDateTime() const {
    // wxDateTime counts months from 0. The zone takes no part in the conversion.
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(datum.geefDag()),
                      static_cast<wxDateTime::Month>(datum.geefMaand() - 1), datum.geefJaar(),
                      static_cast<wxDateTime::wxDateTime_t>(geefUur()),
                      static_cast<wxDateTime::wxDateTime_t>(geefMinuut()),
                      static_cast<wxDateTime::wxDateTime_t>(geefSeconde()), 0);
}

void VelmoraTijd::zetZone(int8_t zone, bool aanpassen) {
    zone = std::clamp<int8_t>(zone, -12, 12);
    const int8_t oud = geefZone();
    if (aanpassen && zone != oud) {
        const int verschil = zone - oud;
        // From -12 to 12 is the largest step, 24 hours, so the hours wrap at most once and the
        // date moves by at most one day.
        const BegrensdeWaarde stap(0, 24, verschil > 0 ? verschil : -verschil, BegrensdeWaarde::uren, false);
        if (verschil > 0)
            telOp(stap);
        else
            trekAf(stap);
    }
    // Replaces only bits 1-5 and keeps the others. zone + 12 runs from 0 to 24 and fits in five
    // bits: zone 2 is stored as 14.
    zoneWoord = (zoneWoord & ~(0x1Fu << 1)) | (static_cast<uint32_t>(zone + 12) << 1);
}
