// Reads a delimited text file (CSV) into a toolkit grid. The reading itself
// (bytes to rows of fields) needs no window and is callable on a byte buffer.
//
// Format: fields separated by one chosen character; a line ends at LF, CR or
// CR LF. A double quote opens a quoted part that runs to the next single
// double quote; inside it a doubled quote ("") stands for one quote, and
// separators and line ends belong to the value (a line end inside a value
// becomes one LF). Outside quotes nothing is trimmed. When a quoted part
// holds a separator or a line end, the field is that part alone (text around
// it is dropped); other quote pairs are simply removed. A line that ends with
// a separator gives no final empty field; an empty line gives one empty field.
// A quote that is never closed ends its value at the end of the file; that
// row is kept and reported.
//
// Files that quote values without doubling the quotes inside them (this
// program's own older exports): where a closing quote is followed by
// anything but a separator, a line end or another quote, the quoting is not
// the standard one, and that field is read again from its start to the first
// separator of its line: with three quotes or more it is the text between
// its first and its last quote (the inner quotes kept); two quotes are
// removed; a separator between the first two quotes makes the field the text
// between them, and the text up to the next separator is dropped. A field
// that holds one quote up to its line's first separator keeps the standard
// reading.
//
// Limits: a file beyond one is not read at all (a file larger than 256 MiB,
// a value longer than 8 MiB, a row of more than 1,000 columns, more than
// 1,000,000 rows). Reading is linear in the size of the file, and the rows
// are kept as one UTF-8 text with offsets: the memory of a reading is a
// small multiple of the file's size, which the file limit bounds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <wx/string.h>

#include "desktop/support/geheim.h"

class wxFileName;
class wxGrid;

class DesktopGrid {
    class CSVLezer;

public:
    struct Grenzen {
        size_t bestandBytes = 256u << 20;  // the largest file, in bytes
        size_t veldBytes = 8u << 20;       // the longest value, in bytes of UTF-8
        size_t kolommen = 1000;            // the most fields in one row
        size_t rijen = 1000000;            // the most rows
        // Bytes of the file between two progress reports; a smaller file
        // reports none.
        size_t voortgangStap = 4 * 1024 * 1024;
    };
    // The limits in use (the ones above unless a test set others).
    static const Grenzen& geefGrenzen();
    static void zetGrenzen(const Grenzen& grenzen);

    // Why a file was not read.
    enum class Weigering {
        geen,
        veldTeLang,
        teVeelKolommen,
        teVeelRijen,
        afgebroken,
        bestandTeGroot
    };

    // The rows of a file: the text of every field (UTF-8, one after
    // another) in a wiped holder, the end of each field within its row's
    // text, and where each row starts.
    class CSVInhoud {
    public:
        CSVInhoud();
        CSVInhoud(CSVInhoud&& ander) noexcept;
        CSVInhoud& operator=(CSVInhoud&& ander) noexcept;
        ~CSVInhoud();

        size_t aantalRijen() const { return rijBegin.size() - 1; }
        size_t aantalVelden(size_t rij) const {
            return rijBegin[rij + 1].kort - rijBegin[rij].kort + rijBegin[rij + 1].lang -
                   rijBegin[rij].lang;
        }
        // The most fields in one row.
        size_t meesteVelden() const { return breedste; }
        // The field's UTF-8 (a view into the holder).
        std::string_view veld(size_t rij, size_t kolom) const;
        // The field as a text (the caller wipes it when it is a secret).
        wxString veldTekst(size_t rij, size_t kolom) const;
        // The beginning of the field, at most `tekens` characters, in `doel`
        // (wiped first; the caller wipes it after use).
        void veldBegin(size_t rij, size_t kolom, size_t tekens, wxString& doel) const;
        // Every row as texts (for tests and round trips; wiped by the caller).
        std::vector<std::vector<wxString>> alsTeksten() const;
        // Wipes the text and forgets every row.
        void wis();

        // Rows (from 0) whose quoted value was still open at the end of the
        // file.
        std::vector<size_t> onafgeslotenRijen;
        // Set when the file was not read (then there are no rows); the row
        // (from 0) where a limit was passed.
        Weigering weigering = Weigering::geen;
        size_t weigeringRij = 0;

    private:
        friend class CSVLezer;
        struct RijBegin {
            size_t tekst;  // offset of the row's text
            size_t kort;   // index of the row's first field in veldEindeKort
            size_t lang;   // and in veldEindeLang
        };
        // Where a row's text holds at most 65535 bytes, more than nearly
        // every row, its fields' ends take 2 bytes each; a longer row's 4.
        static constexpr size_t kortsteGrens = 0xFFFF;
        GeheimeBytes tekst;
        // Per field, from its row's text start: of the short rows, and of
        // the long ones.
        std::vector<uint16_t> veldEindeKort;
        std::vector<uint32_t> veldEindeLang;
        std::vector<RijBegin> rijBegin;  // per row, and one past the last
        size_t breedste = 0;
    };

    // Called now and then while a large file is read, with the bytes done
    // and the total; false stops the reading (Cancel).
    using VoortgangMelder = std::function<bool(size_t gedaan, size_t totaal)>;

    // Separator of an index: 0 ";", 1 ",", 2 space, 3 tab, 4 double quote
    // (then nothing is quoted); any other index gives ";".
    static wchar_t geefScheidingsteken(int index);

    // The rows of a decoded text.
    static CSVInhoud leesCSV(const wxString& tekst, wchar_t scheiding);
    // The rows of a file's bytes, decoded as the program decodes every text
    // file (DesktopFunkties::decodeerTekstBytes). Beyond a limit, or when the
    // reporter says stop, there are no rows and `weigering` says why.
    // `voortgang` reports the reading of the rows, `voorbereiding` the set-up
    // before it (decoding, counting, reserving); each reports from its start
    // (a file smaller than one progress step reports nothing).
    static CSVInhoud leesCSVBytes(const void* data, size_t aantal, int scheidingIndex,
                                  const VoortgangMelder& voortgang = {},
                                  const VoortgangMelder& voorbereiding = {});
    // The message for a file that was not read for a limit (empty for a file
    // that was read or a reading that was stopped).
    static wxString geefWeigeringTekst(const CSVInhoud& inhoud);

    // Reads the file into the grid: every cell emptied first, rows from row
    // 0, fields from column 0; the grid grows to fit and never shrinks. The
    // cells that will be in view are measured before the grid is touched
    // (a large file reports that step too, so Cancel is seen in it), then
    // sized as pasMatenAan sizes them. A file of at least one progress step
    // reports every step from its start (reading the bytes in blocks, the
    // set-up, the reading of the rows, the measuring, the filling), each in
    // its part of one bar, and never the bar's end; a stop at any report
    // leaves the grid untouched.
    // A file that reports its steps calls `vullenBegint` once more after
    // the last report, right before the grid is touched: from there the
    // reading cannot stop, and the caller shows that (false there still
    // stops, the grid untouched).
    // 0 read (an unclosed quote is reported as a warning); 1 not read, the
    // grid untouched: a limit passed (error logged) or the reporter said
    // stop; 2 the file cannot be opened (error logged, grid untouched).
    static int importeerCSVBestandInGrid(const wxFileName& bestand, int scheidingIndex,
                                         wxGrid* grid, const VoortgangMelder& voortgang = {},
                                         const std::function<bool()>& vullenBegint = {});

    // Sizes every column to its label, and the columns and rows in view
    // (from the first ones shown, as many as the window shows) to their
    // cells; the sizes become minimum sizes. Of a cell only its beginning is
    // measured (the first `maatRegels` lines, each up to `maatTekens`
    // characters): measuring every cell, or a whole long value, would take
    // minutes on a large file. Forgets what was measured before.
    static void pasMatenAan(wxGrid* grid);
    // Measures the cells that came into view since the last sizing (the
    // window scrolled or grew), and sizes their columns and rows; nothing
    // when the view is the same. For the owner's idle time.
    static void pasMatenAanInBeeld(wxGrid* grid);
    static constexpr size_t maatRegels = 40;
    static constexpr size_t maatTekens = 200;
    // The cell's beginning as it is measured and drawn: its first
    // `maatRegels` lines, each cut at `maatTekens` characters, in `doel`
    // (wiped first; the caller wipes it). A long value is never copied whole.
    static void geefCelBegin(wxGrid& grid, int rij, int kolom, wxString& doel);
};
