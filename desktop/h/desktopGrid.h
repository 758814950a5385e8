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
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <wx/string.h>

class wxFileName;
class wxGrid;

class DesktopGrid {
public:
    // The cells may be passwords: they are wiped when the rows go.
    struct CSVInhoud {
        CSVInhoud() = default;
        CSVInhoud(CSVInhoud&&) = default;
        ~CSVInhoud();
        std::vector<std::vector<wxString>> rijen;
        // Rows (from 0) whose quoted value was still open at the end of the
        // file.
        std::vector<size_t> onafgeslotenRijen;
    };

    // Separator of an index: 0 ";", 1 ",", 2 space, 3 tab, 4 double quote
    // (then nothing is quoted); any other index gives ";".
    static wchar_t geefScheidingsteken(int index);

    // The rows of a decoded text. Every buffer of the reading is wiped.
    static CSVInhoud leesCSV(const wxString& tekst, wchar_t scheiding);
    // The rows of a file's bytes, decoded as the program decodes every text
    // file (DesktopFunkties::decodeerTekstBytes).
    static CSVInhoud leesCSVBytes(const void* data, size_t aantal, int scheidingIndex);

    // Reads the file into the grid: every cell emptied first, rows from row
    // 0, fields from column 0; the grid grows to fit and never shrinks.
    // 0 read (an unclosed quote is reported as a warning); 2 the file cannot
    // be opened (error logged, grid untouched).
    static int importeerCSVBestandInGrid(const wxFileName& bestand, int scheidingIndex,
                                         wxGrid* grid);
};
