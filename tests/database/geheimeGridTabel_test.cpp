// The grid table for imported secrets: rows and columns move as a plain
// grid table moves them, and a cell's text is wiped when it is replaced or
// cleared (read through a pointer kept before; the storage stays with the
// cell, so no freed memory is read).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/h/geheimeGridTabel.h"

namespace {

using Tabel = std::vector<std::string>;  // rows, cells joined by '|'

// Turns the table into text through GetValue, with a bar before every cell but the first. Empty
// cells stay visible that way: a row of three empty cells is "||", so a missing column differs
// from an empty one.
Tabel inhoud(GeheimeGridTabel& t) {
    Tabel rijen;
    for (int r = 0; r < t.GetNumberRows(); ++r) {
        std::string rij;
        for (int k = 0; k < t.GetNumberCols(); ++k)
            rij += (k ? "|" : "") + t.GetValue(r, k).utf8_string();
        rijen.push_back(rij);
    }
    return rijen;
}

// A 3 x 3 table with cells "rk".
void vul(GeheimeGridTabel& t) {
    // The text of a cell is its first position, such as "12" for row 1, column 2, so after a
    // change it shows where the cell came from. The table must be at least 3 x 3, as SetValue
    // ignores cells outside it.
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) t.SetValue(r, k, wxString::Format("%d%d", r, k));
}

TEST(GeheimeGridTabel, RijenEnKolommenSchuivenZoalsInEenGewoneTabel) {
    struct Geval {
        const char* naam;
        // A plain function pointer is enough, since the lambdas capture nothing and work only on
        // the table passed in.
        void (*bewerk)(GeheimeGridTabel&);
        Tabel verwacht;
    };
    const Geval gevallen[] = {
        {"append cols",
         [](GeheimeGridTabel& t) { t.AppendCols(2); },
         {"00|01|02||", "10|11|12||", "20|21|22||"}},
        {"insert col 1",
         [](GeheimeGridTabel& t) { t.InsertCols(1, 1); },
         {"00||01|02", "10||11|12", "20||21|22"}},
        {"insert 2 cols at 0",
         [](GeheimeGridTabel& t) { t.InsertCols(0, 2); },
         {"||00|01|02", "||10|11|12", "||20|21|22"}},
        {"delete col 1",
         [](GeheimeGridTabel& t) { t.DeleteCols(1, 1); },
         {"00|02", "10|12", "20|22"}},
        {"delete cols beyond the end",
         [](GeheimeGridTabel& t) { t.DeleteCols(1, 5); },
         {"00", "10", "20"}},
        {"insert row 1",
         [](GeheimeGridTabel& t) { t.InsertRows(1, 1); },
         {"00|01|02", "||", "10|11|12", "20|21|22"}},
        {"delete rows 0-1", [](GeheimeGridTabel& t) { t.DeleteRows(0, 2); }, {"20|21|22"}},
        {"clear", [](GeheimeGridTabel& t) { t.Clear(); }, {"||", "||", "||"}},
        {"outside the table",
         [](GeheimeGridTabel& t) {
             // Index 3 is one past the last row or column. Such a write is ignored and must not
             // make the table grow.
             t.SetValue(3, 0, "x");
             t.SetValue(0, 3, "x");
         },
         {"00|01|02", "10|11|12", "20|21|22"}},
    };
    for (const Geval& g : gevallen) {
        // A new table for each case, so no case builds on the changes of the one before.
        GeheimeGridTabel t(3, 3);
        vul(t);
        g.bewerk(t);
        EXPECT_EQ(g.verwacht, inhoud(t)) << g.naam;
    }
}

TEST(GeheimeGridTabel, KolomLabelsVolgenDeKolommen) {
    GeheimeGridTabel t(1, 3);
    t.SetColLabelValue(0, "Label");
    t.SetColLabelValue(2, "Login");
    // The new column pushes "Login" from 2 to 3; deleting column 0 below brings it back to 2 and
    // takes "Label" away. Column 0 is then the inserted one, which had no label and so shows the
    // letter of its present place.
    t.InsertCols(1, 1);
    EXPECT_EQ("Label", t.GetColLabelValue(0));
    EXPECT_EQ("Login", t.GetColLabelValue(3));
    t.DeleteCols(0, 1);
    EXPECT_EQ("Login", t.GetColLabelValue(2));
    EXPECT_EQ("A", t.GetColLabelValue(0)) << "a column without its own label keeps the letter";
}

// Counts in units of wxStringCharType, not in bytes, to match what capacity() gives.
bool allesNul(const wxStringCharType* p, size_t tekens) {
    for (size_t i = 0; i < tekens; ++i)
        if (p[i] != 0) return false;
    return true;
}

TEST(GeheimeGridTabel, VervangenEnLegenWissenDeOudeTekst) {
    GeheimeGridTabel t(1, 1);
    t.SetValue(0, 0, wxString('S', 200));
    // This pointer holds only while the cell keeps its storage, so the new value must fit in the
    // old one's space.
    const wxStringCharType* opslag = t.geefCel(0, 0).wx_str();
    const size_t capaciteit = t.geefCel(0, 0).capacity();

    t.SetValue(0, 0, "kort");
    EXPECT_EQ("kort", t.GetValue(0, 0));
    // ASSERT, because after a move opslag would point to freed memory and must not be read.
    ASSERT_EQ(opslag, t.geefCel(0, 0).wx_str()) << "a shorter value reuses the cell's storage";
    // Starts after the four characters of "kort" and runs to the full capacity, not just to the
    // length of the new text, since the rest of the old value would lie there.
    EXPECT_TRUE(allesNul(opslag + 4, capaciteit - 4)) << "the longer value behind it is gone";

    t.Clear();
    EXPECT_TRUE(t.IsEmptyCell(0, 0));
    // Now from the first character, so "kort" itself must be gone as well.
    EXPECT_TRUE(allesNul(opslag, capaciteit));
}

}  // namespace
