// Small calendar value types of their own, independent of the toolkit's
// date class: a bounded integer field that knows its range and unit
// (BegrensdeWaarde), a date (VelmoraDatum), a time of day (VelmoraTijdstip)
// and a date with time and time zone (VelmoraTijd). They convert to and from
// the toolkit's date-time, to a packed 8-byte record and to a short text.
//
// Packed date-time record: byte 0 always 0, byte 1 seconds, byte 2 minutes,
// byte 3 hours, byte 4 day, byte 5 month, bytes 6-7 the year as a signed
// 16-bit little-endian number.
#pragma once

#include <cstdint>

#include "desktop/support/tekstBuffer.h"

class wxDateTime;

class BegrensdeWaarde {
public:
    enum Eenheid : int32_t { seconden = 3, minuten = 4, uren = 5, dagVanDeMaand = 6, maand = 7, jaar = 8 };

    // With wrap the value follows the wrap rule (the flag tells whether it
    // overflowed); without, it is clamped into the range (the flag tells
    // whether it already was in range).
    BegrensdeWaarde(int32_t minimum, int32_t maximum, int32_t waarde, int32_t eenheid, bool omslaan);

    // Value plus / minus the amount under the wrap rule; returns and keeps
    // the overflow flag.
    bool verhoog(int32_t hoeveelheid);
    bool verlaag(int32_t hoeveelheid);
    // For a month field: the days of the month in the given year (31 for a
    // month at its minimum).
    int32_t geefDagenInMaand(int32_t jaarWaarde) const;
    static bool isSchrikkeljaar(int32_t jaarWaarde);
    // A year field; with the two-digit rule a year below 100 gets 2000 added.
    static BegrensdeWaarde maakJaar(int32_t jaarWaarde, bool tweeCijferRegel);

    int32_t geefWaarde() const { return waarde; }
    int32_t geefMinimum() const { return minimum; }
    int32_t geefMaximum() const { return maximum; }
    int32_t geefEenheid() const { return eenheid; }
    bool geefVlag() const { return vlag; }
    void zetBereik(int32_t nieuwMinimum, int32_t nieuwMaximum);
    void begrens();

private:
    bool sla(int64_t nieuw);

    int32_t minimum;
    int32_t maximum;
    int32_t waarde;
    int32_t eenheid;
    bool vlag;
};

class VelmoraDatum {
public:
    // Year by the two-digit rule; month clamped to 1..12; day clamped to the
    // days of that month of that year.
    VelmoraDatum(int32_t dag, int32_t maand, int32_t jaar);
    explicit VelmoraDatum(const uint8_t pakket[8]);
    explicit VelmoraDatum(const wxDateTime& tijd);

    bool isGelijk(const VelmoraDatum& ander) const;
    // Adds a number of days: a day overflow adds one month, a month overflow
    // one year; the day is then clamped into its (new) month.
    void telDagenOp(int32_t dagen);
    // Subtracts the other's values field by field, each borrow taking 1 from
    // the next larger field.
    void trekAf(const VelmoraDatum& ander);
    // Bytes 4-7 of the record; bytes 0-3 become 0.
    void pak(uint8_t pakket[8]) const;
    // "%02d%c%02d%c%4d": day, separator, month, separator, year.
    void alsTekst(TekstBuffer& buffer, char scheiding) const;
    // Days from the other date to this one (negative when this one is earlier).
    int64_t verschilInDagen(const VelmoraDatum& ander) const;
    bool isLaterDan(const VelmoraDatum& ander) const { return verschilInDagen(ander) > 0; }
    bool isNietEerderDan(const VelmoraDatum& ander) const { return verschilInDagen(ander) >= 0; }

    int32_t geefDag() const { return dag.geefWaarde(); }
    int32_t geefMaand() const { return maand.geefWaarde(); }
    int32_t geefJaar() const { return jaar.geefWaarde(); }

private:
    void zetDagBereik();
    // Days since a fixed day for the proleptic Gregorian calendar.
    int64_t dagNummer() const;

    BegrensdeWaarde dag;
    BegrensdeWaarde maand;
    BegrensdeWaarde jaar;
};

// A date formatted into its own 11-byte buffer.
class DatumTekst {
public:
    DatumTekst(const VelmoraDatum& datum, char scheiding, bool nuFormatteren);
    DatumTekst(const DatumTekst&) = delete;
    DatumTekst& operator=(const DatumTekst&) = delete;
    void formatteer();
    const char* geefTekst() const { return tekens; }

private:
    char tekens[11];
    TekstBuffer buffer;
    VelmoraDatum datum;
    char scheiding;
};

class VelmoraTijdstip {
public:
    VelmoraTijdstip(int32_t uur, int32_t minuut, int32_t seconde);
    virtual ~VelmoraTijdstip() = default;
    // Adds / subtracts the amount (a field of hours) to the hours; returns
    // the overflow.
    virtual bool telOp(const BegrensdeWaarde& urenErbij);
    virtual bool trekAf(const BegrensdeWaarde& urenEraf);

    int32_t geefUur() const { return uren.geefWaarde(); }
    int32_t geefMinuut() const { return minuten.geefWaarde(); }
    int32_t geefSeconde() const { return seconden.geefWaarde(); }

protected:
    BegrensdeWaarde uren;
    BegrensdeWaarde minuten;
    BegrensdeWaarde seconden;
};

class VelmoraTijd : public VelmoraTijdstip {
public:
    // From the record, each field clamped; zone word 0, then the zone set
    // without adjusting.
    VelmoraTijd(const uint8_t pakket[8], int8_t zone);
    explicit VelmoraTijd(const wxDateTime& tijd);

    // As the time of day, and an overflow moves the day by one (no further
    // carry).
    bool telOp(const BegrensdeWaarde& urenErbij) override;
    bool trekAf(const BegrensdeWaarde& urenEraf) override;
    wxDateTime alsWxDateTime() const;
    // Stores zone + 12 in bits 1-5 of the zone word; with aanpassen and a
    // different zone the hours first move by the difference.
    void zetZone(int8_t zone, bool aanpassen);
    int8_t geefZone() const { return static_cast<int8_t>(((zoneWoord >> 1) & 0x1F) - 12); }

    const VelmoraDatum& geefDatum() const { return datum; }

private:
    VelmoraDatum datum;
    uint32_t zoneWoord;
};
