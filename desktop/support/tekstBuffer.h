// Byte buffer for texts and binary data. A buffer either owns its storage or
// is a view of another's; it carries the character that ends its text (NUL
// for ordinary texts) and a small printf-like formatter. Segments may follow
// each other through the next-segment link; element indexes run on across
// the chain.
//
// Every copy, compare and format stays within the buffers' capacities.
#pragma once

#include <wx/string.h>

#include <cstdarg>
#include <cstddef>
#include <cstdint>

class TekstBuffer {
public:
    // Owning buffer of aantal * elementGrootte bytes (zero-filled).
    TekstBuffer(uint64_t aantal, uint64_t elementGrootte);
    // Owning copy of the text in 7-bit ASCII ("_" for every other
    // character), followed by a NUL.
    explicit TekstBuffer(const wxString& tekst);
    // View of the characters (not owned). aantal 0: up to and including the
    // first terminator character, searched over at most 65535 characters.
    // eigenOpslag true: assignment copies into these characters; false:
    // assignment turns this buffer into a view of the other.
    TekstBuffer(char* tekens, uint64_t aantal, char terminator, bool eigenOpslag);
    // View of the other's storage with another terminator.
    TekstBuffer(const TekstBuffer& ander, char terminator);
    // View of aantal bytes from element elementIndex of the other (counted
    // across its segments; no storage when the index lies beyond them).
    TekstBuffer(const TekstBuffer& ander, uint64_t elementIndex, uint64_t aantal);
    // Copying an owning buffer gives an owning copy of its bytes; copying a
    // view gives a view of the same storage. Storage is never freed twice.
    TekstBuffer(const TekstBuffer& ander);
    ~TekstBuffer();

    // Own storage: copies the smaller of both capacities in bytes. Otherwise
    // this buffer becomes a view of the other's storage (not owning it).
    TekstBuffer& operator=(const TekstBuffer& ander);

    char* geefData() const { return data; }
    uint64_t geefCapaciteit() const { return capaciteit; }  // bytes of this segment
    bool heeftEigenOpslag() const { return eigenOpslag; }
    // Address of an element counted across the chain (within a segment the
    // index is a byte offset); nullptr beyond the last segment.
    char* geefElementAdres(uint64_t index) const;
    // Smaller of the element count and the position of the first terminator.
    uint64_t geefLengte() const;

    // Copies aantal bytes (0: the other's text length) of the other to
    // offset, at most up to this buffer's end, takes over the other's
    // terminator and writes it after the copy. A buffer without own storage
    // becomes a view of the other instead.
    void kopieer(const TekstBuffer& ander, uint64_t offset, uint64_t aantal);
    // Copies the text (up to its NUL or this buffer's terminator, at most the
    // capacity) to offset; the terminator becomes NUL.
    void kopieerVan(const char* tekst, uint64_t offset);
    // Copies at most grootte bytes of the text, then writes the terminator at
    // the smaller of the text length and grootte - 1. Nothing for grootte 0.
    void kopieerNaar(char* buffer, uint64_t grootte) const;
    // Byte-wise comparison (stops at a NUL or the first difference); the
    // first buffer's byte minus the other's at the stop.
    int vergelijk(const TekstBuffer& ander, bool hoofdletterGevoelig) const;
    bool isGelijk(const TekstBuffer& ander) const { return vergelijk(ander, true) == 0; }
    bool isAfdrukbaar() const;   // every character in 32..126 (empty: true)
    bool isAlfabetisch() const;  // every character, lower-cased, in a..z
    // The texts of all segments, looked up in the message catalogue.
    wxString geefVertaaldeTekst() const;

    // printf-like formatting into this buffer, ended by a NUL and cut off at
    // its capacity. Supports %d %u %x %X %c %s %f (decimal comma, single
    // precision), "-" and "0" flags, width and precision; "l" is ignored and
    // integers are read as 32 bits; unknown conversions are dropped and take
    // no argument. Returns the characters written (without the NUL).
    int formatteer(const char* formaat, ...);
    // The formatting core: writes at most ruimte - 1 characters and a NUL to
    // uitvoer (nothing when uitvoer is nullptr or ruimte is 0) and returns
    // the length of the whole result, so it can also just count.
    static int formatteerLijst(char* uitvoer, size_t ruimte, const char* formaat, va_list argumenten);
    int geefGeformatteerdeLengte() const { return geformatteerdeLengte; }

private:
    uint64_t elementAantal() const { return elementGrootte ? capaciteit / elementGrootte : 0; }
    uint64_t totaalElementen() const;
    void wordtViewVan(const TekstBuffer& ander);
    void kopieerInhoud(const char* bron, uint64_t bronCapaciteit, uint64_t bronLengte,
                       char bronTerminator, uint64_t offset, uint64_t aantal);
    void geefOpslagVrij();

    char* data = nullptr;
    uint64_t capaciteit = 0;
    uint64_t elementGrootte = 1;
    bool bezitOpslag = false;
    bool eigenOpslag = false;
    TekstBuffer* volgende = nullptr;
    char terminator = '\0';
    int32_t geformatteerdeLengte = 0;
};

// Appends aantal narrow characters to the text, converted by the toolkit's
// default conversion.
void voegTekensToe(wxString& tekst, const char* tekens, size_t aantal);
