// The start-up's reading of the command line.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "test_env.h"
#include "toepassing/opdrachtRegel.h"

namespace {

// Runs the arguments through the real parser description and returns the decision. The program
// name comes first because wxCmdLineParser skips argument 0, and the casts only serve the char**
// parameter.
StartBesluit besluit(std::initializer_list<const char*> args) {
    std::vector<char*> argv{const_cast<char*>("sorvek")};
    for (const char* s : args) argv.push_back(const_cast<char*>(s));
    wxCmdLineParser parser;
    beschrijfOpdrachtRegel(parser);
    parser.SetCmdLine(static_cast<int>(argv.size()), argv.data());
    return besluitStart(parser);
}

}  // namespace

TEST(OpdrachtRegelTest, SwitchesAndParameters) {
    sorvektest::TempDir map;
    const std::string bestaand = map.file("kluis.dbso");
    // The content is no database, so bestandOpenen below rests on the file being readable and not
    // on what it holds.
    std::ofstream(bestaand) << "x";
    const std::string ontbrekend = map.file("weg.dbso");

    StartBesluit b = besluit({});
    EXPECT_FALSE(b.gebruikTonen || b.versieTonen || b.stoppen);
    EXPECT_EQ(b.database, StartBesluit::geconfigureerd);
    // zonderParameter is true only for the bare command here; both -m and a file name turn it off.
    EXPECT_TRUE(b.zonderParameter);

    b = besluit({"-h"});  // help alone: usage, then a normal start
    EXPECT_TRUE(b.gebruikTonen);
    EXPECT_FALSE(b.stoppen);

    b = besluit({"-h", "-v"});  // usage, version lines, end
    EXPECT_TRUE(b.gebruikTonen && b.versieTonen && b.stoppen);

    b = besluit({"--version"});
    EXPECT_TRUE(b.versieTonen && b.stoppen);
    EXPECT_FALSE(b.gebruikTonen);

    b = besluit({"-m", bestaand.c_str()});  // memory wins; the file is ignored
    EXPECT_EQ(b.database, StartBesluit::geheugen);
    EXPECT_FALSE(b.zonderParameter);

    b = besluit({bestaand.c_str()});
    EXPECT_EQ(b.database, StartBesluit::bestandOpenen);
    EXPECT_EQ(b.bestand, bestaand);
    EXPECT_FALSE(b.zonderParameter);

    // A missing file is reported as onleesbaar instead of falling back to the configured database.
    b = besluit({ontbrekend.c_str()});
    EXPECT_EQ(b.database, StartBesluit::onleesbaar);

    b = besluit({map.path().c_str()});  // a folder is not a readable file
    EXPECT_EQ(b.database, StartBesluit::onleesbaar);
}

TEST(OpdrachtRegelTest, ParseErrorsShowUsageAndStop) {
    // One parameter too many, an unknown switch, and a value for a switch that takes none. Unlike
    // a lone -h, each of them shows the usage and also ends the start.
    for (auto b : {besluit({"a.dbso", "b.dbso"}), besluit({"-x"}), besluit({"--memory=3"})}) {
        EXPECT_TRUE(b.gebruikTonen);
        EXPECT_TRUE(b.stoppen);
        EXPECT_FALSE(b.versieTonen);
    }
}
