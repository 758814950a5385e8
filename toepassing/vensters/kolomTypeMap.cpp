/*
 * Keeps the binding in both directions: a column per type, and a packed type plus a bound bit per
 * column. koppel writes both directions together, and kenToe builds its swap from two such calls.
 * geefKolom, geefType and kenToe use numbers that include the bases; the other methods use numbers
 * counted from 0.
 */
#include "toepassing/vensters/kolomTypeMap.h"

#include <cstring>

KolomTypeMap::KolomTypeMap(int32_t geenType_, uint16_t typeBasis_, int32_t geenKolom_,
                           uint16_t kolomBasis_)
    : typeGebonden(0),
      geenType(geenType_),
      geenKolom(geenKolom_),
      typeBasis(typeBasis_),
      kolomBasis(kolomBasis_) {
    std::memset(typePerKolom, 0, sizeof typePerKolom);
    std::memset(kolomGebonden, 0, sizeof kolomGebonden);
    // Until a type is bound to a real column it reports the none column.
    for (int t = 0; t < aantalTypes; ++t) {
        kolomPerType[t] = static_cast<uint8_t>(geenKolom);
        typeGebonden |= 1u << t;
    }
}

// An entry may straddle two words, so both are handled as one 64-bit value: column 10 starts at
// bit 30 and takes two bits of word 0 and one of word 1. Column 127 ends exactly at the last bit
// of word 11. The caller must have checked the column.
void KolomTypeMap::zetTypeBits(int kolom, int type) {
    const unsigned bit = 3u * static_cast<unsigned>(kolom);
    const unsigned woord = bit / 32, plaats = bit % 32;
    const uint64_t masker = uint64_t(7) << plaats;
    uint64_t twee = typePerKolom[woord];
    if (woord + 1 < 12) twee |= uint64_t(typePerKolom[woord + 1]) << 32;
    twee = (twee & ~masker) | (uint64_t(type & 7) << plaats);
    typePerKolom[woord] = static_cast<uint32_t>(twee);
    if (woord + 1 < 12) typePerKolom[woord + 1] = static_cast<uint32_t>(twee >> 32);
}

int KolomTypeMap::leesTypeBits(int kolom) const {
    if (kolom < 0 || kolom >= aantalKolommen) return 0;
    const unsigned bit = 3u * static_cast<unsigned>(kolom);
    const unsigned woord = bit / 32, plaats = bit % 32;
    uint64_t twee = typePerKolom[woord];
    if (woord + 1 < 12) twee |= uint64_t(typePerKolom[woord + 1]) << 32;
    return static_cast<int>((twee >> plaats) & 7);
}

bool KolomTypeMap::isBindbaar(int kolom) const {
    return kolom >= 0 && kolom < aantalKolommen && kolom != geenKolom;
}

void KolomTypeMap::koppel(int type, int kolom, bool vrijgeven) {
    if (type < 0 || type >= aantalTypes || !isBindbaar(kolom)) return;
    if (vrijgeven) {
        const int oud = zoekKolom(type);
        if (isBindbaar(oud)) kolomGebonden[oud / 32] &= ~(1u << (oud % 32));
    }
    kolomPerType[type] = static_cast<uint8_t>(kolom);
    zetTypeBits(kolom, type);
    typeGebonden |= 1u << type;
    kolomGebonden[kolom / 32] |= 1u << (kolom % 32);
}

int KolomTypeMap::zoekKolom(int type) const {
    if (type < 0 || type >= aantalTypes || !(typeGebonden & (1u << type))) return -1;
    return kolomPerType[type];
}

int KolomTypeMap::geefKolom(int type) const {
    const int kolom = zoekKolom(type - typeBasis);
    return kolom < 0 ? geenKolom : kolomBasis + kolom;
}

int KolomTypeMap::geefType(int kolom) const {
    const int k = kolom - kolomBasis;
    // The bound bit decides, since an entry of 0 can mean either type 0 or never written.
    if (k < 0 || k >= aantalKolommen || !(kolomGebonden[k / 32] & (1u << (k % 32)))) return geenType;
    return leesTypeBits(k) + typeBasis;
}

void KolomTypeMap::kenToe(int kolom, int type) {
    const int k = kolom - kolomBasis;
    const int t = type - typeBasis;
    if (!isBindbaar(k) || t < 0 || t >= aantalTypes) return;
    // Must be read before koppel overwrites the column's entry.
    const int oudType = geefType(kolom) - typeBasis;
    if (oudType == t) return;
    const int andereKolom = zoekKolom(t);
    koppel(t, k, false);
    // With column 2 holding type 0 and column 5 type 1, kenToe(2, 1) binds type 1 to column 2 and
    // then type 0 to column 5. Column 5 keeps its bound bit because it is rebound at once, so
    // vrijgeven stays false.
    if (isBindbaar(andereKolom) && andereKolom != k) {
        koppel(oudType, andereKolom, false);
    } else if (oudType >= 0 && oudType < aantalTypes &&
               (oudType != geenType - typeBasis || kolomPerType[oudType] == k)) {
        // Nobody held the type: the column's former type has no column now.
        kolomPerType[oudType] = static_cast<uint8_t>(geenKolom);
    }
}
