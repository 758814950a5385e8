// The binding of the CSV import's seven column types (label, login, main
// password, auxiliary password, URL, remarks, no type) to grid columns: each
// type to at most one column and each column (of the first 128) to at most
// one type. Types and columns are relative to the two bases, which are 0 in
// this program. A type of 7 or more or a column of 128 or more is never
// bound: such a column reports the none type.
#pragma once

#include <cstdint>

class KolomTypeMap {
public:
    static constexpr int aantalTypes = 7;
    static constexpr int aantalKolommen = 128;

    KolomTypeMap(int32_t geenType = 6, uint16_t typeBasis = 0, int32_t geenKolom = 127,
                 uint16_t kolomBasis = 0);

    // Binds the type to the column; with vrijgeven the type's former column
    // loses its bound bit (its type entry stays). A type or column out of
    // range changes nothing.
    void koppel(int type, int kolom, bool vrijgeven);
    // Gives the column the type; the column that held the type takes the
    // column's former type (a swap). Choosing the none type hands the former
    // type to the column that most recently received no type, or leaves that
    // type without a column when there is none. Out of range: nothing.
    void kenToe(int kolom, int type);
    // Whether a column can carry a type: the first 128 columns except the
    // none column.
    bool isBindbaar(int kolom) const;
    // The type's column, or -1 for a type out of range or without a column.
    int zoekKolom(int type) const;
    // Column base + zoekKolom(type - type base); the none column for -1.
    int geefKolom(int type) const;
    // The bound type of the column (type base added), the none type for a
    // column out of range or without a type.
    int geefType(int kolom) const;
    // The raw 3-bit type entry of the column (0 for a column out of range).
    int leesTypeBits(int kolom) const;

    int geefGeenType() const { return geenType; }
    int geefGeenKolom() const { return geenKolom; }

private:
    void zetTypeBits(int kolom, int type);

    uint8_t kolomPerType[aantalTypes];
    uint32_t typePerKolom[12];  // 128 entries of 3 bits
    uint32_t typeGebonden;
    uint32_t kolomGebonden[4];
    int32_t geenType;
    int32_t geenKolom;
    uint16_t typeBasis;
    uint16_t kolomBasis;
};
