// The file splitter on real files: round trips in every container, exact
// restores, and every kind of bad input reported as a failure.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <wx/filename.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <botan/hash.h>
#include <botan/hex.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "desktop/h/desktopVersnipperaar.h"
#include "desktop/support/berekenCRC32.h"
#include "log_capture.h"
#include "test_env.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Answers the CRC mismatch question itself and counts the questions.
class TestVersnipperaar : public DesktopVersnipperaar {
public:
    // Derives the parameters from the password, which is slow; the fixture therefore makes its two
    // objects once for the whole suite.
    explicit TestVersnipperaar(const wxString& meesterWachtwoord) : DesktopVersnipperaar(nullptr, meesterWachtwoord) {}
    // Takes ready parameters and skips the derivation, so a test can choose the block order itself
    // and afford a new object for each case.
    explicit TestVersnipperaar(const VersnipperaarInstellingen& inst) : DesktopVersnipperaar(nullptr, inst) {}
    // What the question is answered with. False means don't save, which makes plakSamen return 1;
    // with true it saves the data and returns 3.
    bool antwoord = false;
    int vragen = 0;

protected:
    bool vraagOpslaanOndanksCRCFout() override {
        ++vragen;
        return antwoord;
    }
};

// A byte takes one draw when it becomes zero and two draws otherwise, so about one in seven bytes
// is zero. The hashes in ProtectedOutputIsByteIdenticalInEveryOrderAndContainer are taken over
// data from this function: another formula or number of draws changes them all.
Bytes willekeurig(size_t lengte, unsigned zaad) {
    std::mt19937 gen(zaad);
    Bytes v(lengte);
    for (auto& b : v) b = static_cast<unsigned char>(gen() % 7 == 0 ? 0 : gen());
    return v;
}

// Replaces a file that already exists, which the tests use to put a damaged version in the place
// of a good one.
void schrijf(const std::string& pad, const Bytes& bytes) {
    std::ofstream uit(pad, std::ios::binary | std::ios::trunc);
    uit.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The length record in the gap after the blocks: the length (8 bytes) and its CRC-32 (4 bytes).
Bytes lengteRecord(uint64_t lengte) {
    Bytes gat(48, 0);
    // Low byte first: the length 300000 is 0x493E0 and is stored as E0 93 04 followed by five
    // zeros.
    for (int l = 0; l < 8; ++l) gat[size_t(l)] = static_cast<unsigned char>(lengte >> (8 * l));
    // Covers just the eight length bytes, so they have to be filled in before this line. The
    // remaining 36 bytes of the gap stay zero.
    const uint32_t controle = berekenCRC32(gat.data(), 8);
    for (int l = 0; l < 4; ++l) gat[size_t(8 + l)] = static_cast<unsigned char>(controle >> (8 * l));
    return gat;
}

Bytes lees(const std::string& pad) {
    // Opened at the end, so tellg gives the size at once; the read starts only after going back to
    // 0.
    std::ifstream in(pad, std::ios::binary | std::ios::ate);
    // A missing file gives the same empty result as an empty one. Tests that need the difference
    // ask bestaat.
    if (!in) return {};
    Bytes bytes(size_t(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    return bytes;
}

bool bestaat(const std::string& pad) { return access(pad.c_str(), F_OK) == 0; }

mode_t rechten(const std::string& pad) {
    struct stat st {};
    stat(pad.c_str(), &st);
    // Drops the file type bits, so the result can be compared directly with a mode such as 0600.
    return st.st_mode & 07777;
}

// Returns a set, because readdir has no fixed order. Tests compare it with the exact names they
// expect, so a temporary file left behind is noticed too.
std::set<std::string> inhoudVan(const std::string& map) {
    std::set<std::string> namen;
    if (DIR* d = opendir(map.c_str())) {
        while (dirent* e = readdir(d)) {
            // Copied into a string, since a later readdir may overwrite the entry.
            const std::string naam = e->d_name;
            if (naam != "." && naam != "..") namen.insert(naam);
        }
        closedir(d);
    }
    return namen;
}

wxFileName fn(const std::string& pad) { return wxFileName(wxString::FromUTF8(pad)); }
// An empty file name stands for no CRC file: the CRC data then goes into the container itself.
const wxFileName geenCRC;

// The fixed files and bytes further down were made with this password, so another one here makes
// those tests fail.
const char* const wachtwoord = "correct horse battery staple";

class BestandVersnipperaar : public testing::Test {
protected:
    // Deriving the parameters is slow on purpose: one object per password.
    static void SetUpTestSuite() {
        // Shared by every test of the suite. The tests may change antwoord and vragen, which SetUp
        // therefore puts back each time.
        splitter = new TestVersnipperaar(wachtwoord);
        // Differs from the other password in one letter, so it gives other parameters while both
        // are equally long.
        ander = new TestVersnipperaar("correct horse battery stable");
    }
    static void TearDownTestSuite() {
        delete splitter;
        delete ander;
        splitter = ander = nullptr;
    }
    void SetUp() override {
        splitter->antwoord = ander->antwoord = false;
        splitter->vragen = ander->vragen = 0;
        // Nothing may land in the working directory.
        char buf[4096];
        vorigeMap = getcwd(buf, sizeof buf);
        // The working directory is a separate, empty temporary one, so a file written to a
        // relative path ends up where TearDown looks for it.
        ASSERT_EQ(chdir(werkMap.path().c_str()), 0);
    }
    void TearDown() override {
        EXPECT_TRUE(inhoudVan(werkMap.path()).empty());
        // Leaves werkMap before the fixture and its temporary directories are destroyed.
        EXPECT_EQ(chdir(vorigeMap.c_str()), 0);
    }
    std::string pad(const std::string& naam) const { return map.file(naam); }

    // Protects and restores; returns the restore's result.
    int rondreis(const Bytes& origineel, int modus, bool metCRCBestand, Bytes& hersteld) {
        schrijf(pad("in.dat"), origineel);
        const wxFileName crc = metCRCBestand ? fn(pad("in.crc")) : geenCRC;
        const int rc = splitter->versnipper(fn(pad("in.dat")), fn(pad("beschermd.bin")), crc, modus);
        // Moves a failure of the protecting step out of the range of the restore's results: 102
        // means that versnipper returned 2, and a plain 2 means that plakSamen did.
        if (rc != 0) return 100 + rc;
        // Gets the same name that versnipper got, also in mode 2, where the file on disk is
        // beschermd.zip. The restore works out the archive name itself.
        const int terug = splitter->plakSamen(fn(pad("beschermd.bin")), crc, fn(pad("uit.dat")), modus);
        // Read whatever the result was, so callers must check the return value before they trust
        // hersteld.
        hersteld = lees(pad("uit.dat"));
        return terug;
    }

    // Static, because SetUpTestSuite runs before there is any fixture object.
    static TestVersnipperaar* splitter;
    static TestVersnipperaar* ander;
    // A new directory for each test. All files go through pad(), so tests can't see each other's
    // output.
    sorvektest::TempDir map{"sorvek-splitter"};
    sorvektest::TempDir werkMap{"sorvek-cwd"};
    std::string vorigeMap;
};

TestVersnipperaar* BestandVersnipperaar::splitter = nullptr;
TestVersnipperaar* BestandVersnipperaar::ander = nullptr;

TEST_F(BestandVersnipperaar, RoundTripsRestoreTheOriginalExactlyInEveryMode) {
    std::mt19937 gen(42);
    std::vector<size_t> lengtes = {1, 15, 16, 17, 47, 48, 49};
    // Three lengths from 50 to 20049. The generator has a fixed seed, so they are the same in each
    // run.
    for (int i = 0; i < 3; ++i) lengtes.push_back(50 + gen() % 20000);
    lengtes.push_back(300000);
    for (int modus = 0; modus <= 2; ++modus) {
        for (bool metCRCBestand : {false, true}) {
            for (size_t lengte : lengtes) {
                SCOPED_TRACE(testing::Message() << "mode " << modus << " crc file " << metCRCBestand << " length "
                                                << lengte);
                // A new capture for every case, so the messages checked below belong to this round
                // trip and not to an earlier one.
                sorvektest::LogCapture log;
                const Bytes origineel = willekeurig(lengte, unsigned(lengte));
                Bytes hersteld;
                ASSERT_EQ(rondreis(origineel, modus, metCRCBestand, hersteld), 0) << log.alles();
                EXPECT_EQ(hersteld, origineel);
                EXPECT_EQ(rechten(pad("uit.dat")), 0600u);
                EXPECT_TRUE(log.fouten().empty()) << log.alles();
                EXPECT_TRUE(log.bevat("The file was fragmented and saved successfully."));
                EXPECT_TRUE(log.bevat("restored with matching CRC value and saved successfully."));
            }
        }
    }
    // The question about saving in spite of a mismatch must not come up in a good round trip.
    EXPECT_EQ(splitter->vragen, 0);
}

TEST_F(BestandVersnipperaar, ContainerLayouts) {
    schrijf(pad("een.dat"), Bytes{0x5A});
    // Plain, CRC data inside: one block, three zero blocks, one CRC value.
    ASSERT_EQ(splitter->versnipper(fn(pad("een.dat")), fn(pad("a.bin")), geenCRC, 0), 0);
    const Bytes a = lees(pad("a.bin"));
    // 16 bytes of data, 48 of gap and 4 for the one CRC value.
    ASSERT_EQ(a.size(), 64u + 4u);
    EXPECT_EQ(Bytes(a.begin() + 16, a.begin() + 64), lengteRecord(1));
    EXPECT_EQ(rechten(pad("a.bin")), 0600u);

    // Plain with a CRC file: the fragmented data alone, the CRC data apart.
    schrijf(pad("zeventien.dat"), willekeurig(17, 1));
    ASSERT_EQ(splitter->versnipper(fn(pad("zeventien.dat")), fn(pad("b.bin")), fn(pad("b.crc")), 0), 0);
    // 17 bytes take two blocks: 32 + 48 = 80 here, and two CRC values of 4 bytes in the other
    // file.
    EXPECT_EQ(lees(pad("b.bin")).size(), 80u);
    EXPECT_EQ(lees(pad("b.crc")).size(), 8u);
    EXPECT_EQ(rechten(pad("b.crc")), 0600u);

    // Zlib: one stream with a zlib header.
    ASSERT_EQ(splitter->versnipper(fn(pad("zeventien.dat")), fn(pad("c.zip")), geenCRC, 1), 0);
    const Bytes c = lees(pad("c.zip"));
    ASSERT_GE(c.size(), 2u);
    // The first byte names the deflate method and a window of 32 KiB.
    EXPECT_EQ(c[0], 0x78);
    // A zlib header, read as one big-endian number, is a multiple of 31: 0x789C is 30876, which is
    // 31 * 996.
    EXPECT_EQ((c[0] * 256 + c[1]) % 31, 0);

    // Zip archive: report.bin becomes report.zip holding report.bin and
    // report_CRC.bin; no report.bin is written.
    ASSERT_EQ(splitter->versnipper(fn(pad("zeventien.dat")), fn(pad("report.bin")), geenCRC, 2), 0);
    EXPECT_FALSE(bestaat(pad("report.bin")));
    ASSERT_TRUE(bestaat(pad("report.zip")));
    EXPECT_EQ(rechten(pad("report.zip")), 0600u);
    wxFFileInputStream bestand(wxString::FromUTF8(pad("report.zip")));
    wxZipInputStream zip(bestand);
    std::vector<std::string> namen;
    std::vector<size_t> groottes;
    while (wxZipEntry* item = zip.GetNextEntry()) {
        namen.push_back(item->GetName().ToStdString());
        groottes.push_back(size_t(item->GetSize()));
        // GetNextEntry hands over ownership of the entry.
        delete item;
    }
    // The order counts too: the data comes first in the archive and the CRC data second.
    EXPECT_EQ(namen, (std::vector<std::string>{"report.bin", "report_CRC.bin"}));
    EXPECT_EQ(groottes, (std::vector<size_t>{80, 8}));
}

TEST_F(BestandVersnipperaar, ProtectedFormatIsStable) {
    // Protected by an earlier release with the password "correct horse
    // battery staple"; it must keep restoring, and protecting the same text
    // must keep giving these bytes, the length record in the gap apart.
    const char* const hex =
        "8a147fcbb707f6098420dd8379689fbc8a9b67ad568300007daa568300007daa6f345de2477287607ebc4ba1f7eb7847"
        "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "dcf1c53e36485c97de5a156a";
    Bytes beschermd;
    // Two hex digits per byte, 108 bytes in all: three blocks (48), the gap (48) and three CRC
    // values (12). The text of 35 bytes needs those three blocks.
    for (const char* p = hex; *p; p += 2)
        beschermd.push_back(static_cast<unsigned char>(std::stoi(std::string(p, 2), nullptr, 16)));
    const std::string tekst = "Sorvek protects this line of text.\n";
    const Bytes origineel(tekst.begin(), tekst.end());

    schrijf(pad("oud.bin"), beschermd);
    // The gap of this file is all zeros, so the restore has no recorded length and must still
    // return exactly 35 bytes.
    ASSERT_EQ(splitter->plakSamen(fn(pad("oud.bin")), geenCRC, fn(pad("uit.dat")), 0), 0);
    EXPECT_EQ(lees(pad("uit.dat")), origineel);

    schrijf(pad("in.dat"), origineel);
    ASSERT_EQ(splitter->versnipper(fn(pad("in.dat")), fn(pad("b.bin")), geenCRC, 0), 0);
    Bytes nieuw = beschermd;
    const Bytes record = lengteRecord(origineel.size());
    // Puts the record over the zeros at bytes 48 to 95. Everything before and after it has to
    // match the old file byte for byte.
    std::copy(record.begin(), record.end(), nieuw.begin() + 48);
    EXPECT_EQ(lees(pad("b.bin")), nieuw);
}

// Output of the current format, fixed: every block order in both streamed
// containers, with the CRC data inside or apart, over two chunks. A
// change of speed work must not change one byte.
TEST_F(BestandVersnipperaar, ProtectedOutputIsByteIdenticalInEveryOrderAndContainer) {
    // One row of the table: the settings of a run and the hash that its output must have.
    struct Geval {
        int volgorde, modus;
        size_t lengte;
        bool crcApart;
        const char* sha256;  // first 32 hex digits over output, "|" and CRC file
    };
    const Geval gevallen[] = {
        {0, 0, 35, false, "c439d7d025638fd0241b9fb543cdea0a"},
        {0, 0, 540007, false, "27273ecc04d86831c96aad0ac445fef3"},
        {0, 0, 540007, true, "fc6e5e22f612a560fddce9af523d61f1"},
        {0, 1, 35, false, "5cc33f189ad56d3d39fb899c4e0ed9dd"},
        {0, 1, 540007, false, "1fe6587e7842da63c513af9a05a13f67"},
        {0, 1, 540007, true, "c4991cbf1d84920d9b6d42498df82c99"},
        {1, 0, 35, false, "2b5226eaa89139783d512b6d4059a44a"},
        {1, 0, 540007, false, "3d1927d484a9ea41a0dc349c5cc07907"},
        {1, 0, 540007, true, "6de0ec6f2ca2aecafaddef75f450fe31"},
        {1, 1, 35, false, "43fda8b143fa6996387f70a34e754bb2"},
        {1, 1, 540007, false, "c1df4a8fbd79e76a374e5b174cdbc3f8"},
        {1, 1, 540007, true, "b5fbd61bedcc8606021188c22065521a"},
        {2, 0, 35, false, "5cdfc5323a1edddc4e981f6fcfb83db6"},
        {2, 0, 540007, false, "2aa3009f76d55aaf5146c5d4698f9598"},
        {2, 0, 540007, true, "6968387df57802348be9c598b0f1713d"},
        {2, 1, 35, false, "6248311c42a62d26e1bcdd9390eb618d"},
        {2, 1, 540007, false, "aa5acb881b4bc0fcf5526343fca3a693"},
        {2, 1, 540007, true, "045249fce7bb6b0033271e91de667faf"},
        {3, 0, 35, false, "534579d38a74adbf6821ca322577d3f9"},
        {3, 0, 540007, false, "2362042d458d31d2413795c6c2d97a1e"},
        {3, 0, 540007, true, "e75af49c847579d933c5c52f4a9c6c98"},
        {3, 1, 35, false, "59c9e9e6a0b244394f49e3ec217bfaa9"},
        {3, 1, 540007, false, "03f236554b93a96ae8aa4f1e96c7416e"},
        {3, 1, 540007, true, "cf01f8f1197a15875c4883c19f534f6e"}};
    // 35 bytes are three blocks. 540007 bytes are 33751 blocks, an odd number and more than the
    // 32768 that fit in one chunk, with 7 bytes in the last block. In mode 1 the hash is taken
    // over the compressed bytes, so it also guards the compression settings.
    for (const Geval& g : gevallen) {
        SCOPED_TRACE(testing::Message() << "order " << g.volgorde << " mode " << g.modus << " length " << g.lengte
                                        << " crc file " << g.crcApart);
        // The parameters are written out here instead of derived, so a change in the password
        // derivation can't disturb these hashes.
        VersnipperaarInstellingen inst;
        inst.blokVolgorde = g.volgorde;
        inst.woordA = 0x9E3779B9u;
        inst.woordB = 0x7F4A7C15u;
        inst.ketenWaarde = 0xA5C3;
        inst.periode = 7;
        TestVersnipperaar vast(inst);
        const Bytes origineel = willekeurig(g.lengte, unsigned(g.lengte));
        schrijf(pad("in.dat"), origineel);
        const wxFileName crc = g.crcApart ? fn(pad("in.crc")) : geenCRC;
        ASSERT_EQ(vast.versnipper(fn(pad("in.dat")), fn(pad("uit.bin")), crc, g.modus), 0);
        auto h = Botan::HashFunction::create_or_throw("SHA-256");
        h->update(lees(pad("uit.bin")));
        if (g.crcApart) {
            // The separator keeps the border between the two files in the hash: a byte that moved
            // from the end of one to the start of the other would change it.
            h->update("|");
            h->update(lees(pad("in.crc")));
        }
        // hex_encode with false gives lower case, as in the table. The first 32 digits are 128
        // bits of the hash.
        EXPECT_EQ(Botan::hex_encode(h->final(), false).substr(0, 32), g.sha256);
        // A matching hash alone doesn't show that the output can be read back, so it is restored
        // as well.
        ASSERT_EQ(vast.plakSamen(fn(pad("uit.bin")), crc, fn(pad("terug.dat")), g.modus), 0);
        EXPECT_EQ(lees(pad("terug.dat")), origineel);
    }
}

// Protected with the password "correct horse battery staple" by the current
// format (length record in the gap, CRC data inside), plain and zlib.
TEST_F(BestandVersnipperaar, CurrentFilesRestoreAndProtectByteForByte) {
    const Bytes origineel = lees(sorvektest::testData("splitter/oud.txt"));
    schrijf(pad("in.dat"), origineel);
    for (const auto& [naam, modus] : std::vector<std::pair<std::string, int>>{{"huidig-plat.bin", 0},
                                                                             {"huidig-zlib.bin", 1}}) {
        SCOPED_TRACE(naam);
        const Bytes vast = lees(sorvektest::testData("splitter/" + naam));
        schrijf(pad("vast.bin"), vast);
        // Tests both directions against one stored file: first that it still restores, then that
        // protecting the same text gives the same bytes again.
        ASSERT_EQ(splitter->plakSamen(fn(pad("vast.bin")), geenCRC, fn(pad("uit.dat")), modus), 0);
        EXPECT_EQ(lees(pad("uit.dat")), origineel);
        ASSERT_EQ(splitter->versnipper(fn(pad("in.dat")), fn(pad("nieuw.bin")), geenCRC, modus), 0);
        EXPECT_EQ(lees(pad("nieuw.bin")), vast);
    }
}

// Files written before the length record (an all-zero gap), one per
// container, made with the password "correct horse battery staple".
TEST_F(BestandVersnipperaar, FilesWithoutALengthRecordStillRestoreExactly) {
    const Bytes origineel = lees(sorvektest::testData("splitter/oud.txt"));
    // 101 bytes are six full blocks and 5 bytes, so the last block ends in 11 zeros of padding.
    // Without a length record the restore has to find the end through the CRC data.
    ASSERT_EQ(origineel.size(), 101u);
    const std::vector<std::pair<std::string, int>> gevallen = {
        {"oud-plat.bin", 0}, {"oud-zlib.bin", 1}, {"oud-zip.zip", 2}};
    for (const auto& [naam, modus] : gevallen) {
        SCOPED_TRACE(naam);
        // A zip archive needs its own name on disk, since mode 2 looks for the .zip that belongs
        // to the name it is given.
        const std::string doel = modus == 2 ? "oud-zip.zip" : "oud.bin";
        schrijf(pad(doel), lees(sorvektest::testData("splitter/" + naam)));
        sorvektest::LogCapture log;
        // The zip archive is named after the output it was made for.
        const wxFileName invoer = fn(pad(modus == 2 ? "oud-zip.bin" : "oud.bin"));
        ASSERT_EQ(splitter->plakSamen(invoer, geenCRC, fn(pad("uit.dat")), modus), 0) << log.alles();
        EXPECT_EQ(lees(pad("uit.dat")), origineel);
        // Removes the container, so the next case can't restore from the file of this one.
        unlink(pad(doel).c_str());
    }
}

// The exact length is recorded: a last block whose CRC register ends at 0
// (length 4 mod 16 ending in FF FF FF FF) would otherwise match with zeros
// after it.
TEST_F(BestandVersnipperaar, EveryLengthRestoresExactly) {
    std::vector<size_t> lengtes;
    for (size_t l = 1; l <= 40; ++l) lengtes.push_back(l);
    // All four are 4 more than a multiple of 16, and the last two lie just below and just above
    // one chunk.
    for (size_t l : {52, 68, 524288 - 12, 524288 + 4}) lengtes.push_back(l);  // chunks are 524288 bytes
    for (int modus = 0; modus <= 2; ++modus) {
        for (size_t lengte : lengtes) {
            SCOPED_TRACE(testing::Message() << "mode " << modus << " length " << lengte);
            Bytes origineel = willekeurig(lengte, unsigned(lengte * 3 + 1));
            // The CRC register starts at FF FF FF FF, so four such bytes bring it to 0 and zeros
            // after them keep it there. The last block then has the same CRC for every length from
            // 4 to 16, and only the length record can tell them apart.
            if (lengte % 16 == 4) std::fill(origineel.end() - 4, origineel.end(), 0xFF);
            if (lengte == 20) {
                const std::string hex = "0123456789abcdef";
                std::copy(hex.begin(), hex.end(), origineel.begin());
            }
            sorvektest::LogCapture log;
            Bytes hersteld;
            ASSERT_EQ(rondreis(origineel, modus, false, hersteld), 0) << log.alles();
            ASSERT_EQ(hersteld.size(), origineel.size());
            EXPECT_TRUE(hersteld == origineel);
        }
    }
    EXPECT_EQ(splitter->vragen, 0);
    // An empty file has nothing to protect.
    schrijf(pad("leeg.dat"), Bytes{});
    sorvektest::LogCapture log;
    // Returns 5, the same result as the engine gives when no block was placed.
    EXPECT_EQ(splitter->versnipper(fn(pad("leeg.dat")), fn(pad("b.bin")), geenCRC, 0), 5);
    unlink(pad("leeg.dat").c_str());
}

// Files are streamed in chunks: every block order round trips across chunk
// boundaries, for even and odd block counts.
TEST_F(BestandVersnipperaar, EveryBlockOrderStreamsAcrossChunks) {
    for (int volgorde = 0; volgorde < 4; ++volgorde) {
        // Sets all five parameters directly, with a different first word and period for each
        // order.
        VersnipperaarInstellingen inst;
        inst.blokVolgorde = volgorde;
        inst.woordA = 0x5A17C3E9u + unsigned(volgorde);
        inst.woordB = 0x0BADF00Du;
        inst.ketenWaarde = 0x0091;
        inst.periode = uint16_t(3 + volgorde);
        TestVersnipperaar eigen(inst);
        // These give 32770 and 32771 blocks, an even and an odd count, each a few blocks past the
        // 32768 of one chunk.
        for (size_t lengte : {size_t(524288 + 20), size_t(524288 + 33)}) {  // chunks are 524288 bytes
            for (int modus : {0, 1}) {
                SCOPED_TRACE(testing::Message() << "order " << volgorde << " length " << lengte << " mode " << modus);
                const Bytes origineel = willekeurig(lengte, unsigned(lengte + volgorde));
                schrijf(pad("in.dat"), origineel);
                sorvektest::LogCapture log;
                ASSERT_EQ(eigen.versnipper(fn(pad("in.dat")), fn(pad("b.bin")), geenCRC, modus), 0) << log.alles();
                ASSERT_EQ(eigen.plakSamen(fn(pad("b.bin")), geenCRC, fn(pad("uit.dat")), modus), 0) << log.alles();
                EXPECT_TRUE(lees(pad("uit.dat")) == origineel);
                // The same blocks in the same places as the engine puts them.
                if (modus == 0 && lengte == 524288 + 33) {
                    // An engine with the same parameters works the blocks out one at a time, so
                    // the streamed file is compared with something that knows no chunks.
                    Versnipperaar motor(inst);
                    const Bytes beschermd = lees(pad("b.bin"));
                    const uint64_t n = (lengte + 15) / 16;
                    // The first, middle and last step are enough to reach blocks from different
                    // parts of the file.
                    for (uint64_t i : {uint64_t(0), n / 2, n - 1}) {
                        uint64_t bron = 0, doel = 0;
                        Versnipperaar::blokPositie(volgorde, n, i, bron, doel);
                        unsigned char blok[16];
                        // The last source block is short: block 32770 starts at byte 524320, so a
                        // single byte is left of the 524321. Passing 16 there would read past the
                        // end of origineel.
                        motor.versnipperBlok(origineel.data() + 16 * bron, std::min<size_t>(16, lengte - 16 * bron), blok);
                        EXPECT_EQ(0, std::memcmp(blok, beschermd.data() + 16 * doel, 16)) << "step " << i;
                    }
                }
            }
        }
    }
}

TEST_F(BestandVersnipperaar, EmptyInputIsRefusedAndWritesNothing) {
    sorvektest::LogCapture log;
    schrijf(pad("leeg.dat"), Bytes{});
    for (int modus = 0; modus <= 2; ++modus) {
        EXPECT_EQ(splitter->versnipper(fn(pad("leeg.dat")), fn(pad("uit.bin")), geenCRC, modus), 5);
    }
    EXPECT_TRUE(log.bevat("Fragmentation of the loaded file wasn't possible."));
    // The refusal comes without leaving an output file or a temporary one, in any mode.
    EXPECT_EQ(inhoudVan(map.path()), std::set<std::string>{"leeg.dat"});
}

TEST_F(BestandVersnipperaar, WrongPasswordIsAMismatchAndSavesNothingUnlessAsked) {
    Bytes origineel = willekeurig(5000, 7);
    schrijf(pad("in.dat"), origineel);
    for (int modus = 0; modus <= 2; ++modus) {
        SCOPED_TRACE(modus);
        ASSERT_EQ(splitter->versnipper(fn(pad("in.dat")), fn(pad("b.bin")), geenCRC, modus), 0);
        {
            sorvektest::LogCapture log;
            ander->vragen = 0;
            ander->antwoord = false;
            // The question is asked once, the answer is no, and the result 1 means a mismatch with
            // nothing saved.
            EXPECT_EQ(ander->plakSamen(fn(pad("b.bin")), geenCRC, fn(pad("uit.dat")), modus), 1);
            EXPECT_EQ(ander->vragen, 1);
            EXPECT_FALSE(bestaat(pad("uit.dat")));
            EXPECT_FALSE(log.bevat("successfully")) << log.alles();
        }
        {
            // Saved on request, but never reported as a success.
            sorvektest::LogCapture log;
            ander->antwoord = true;
            // The result 3 keeps a file saved in spite of the mismatch apart from a good restore.
            // Callers must not treat it as 0.
            EXPECT_EQ(ander->plakSamen(fn(pad("b.bin")), geenCRC, fn(pad("uit.dat")), modus), 3);
            EXPECT_TRUE(bestaat(pad("uit.dat")));
            EXPECT_NE(lees(pad("uit.dat")), origineel);
            EXPECT_TRUE(log.bevat("probably corrupted")) << log.alles();
            EXPECT_FALSE(log.bevat("successfully")) << log.alles();
            // Removed, because the next mode starts by expecting that no output exists.
            unlink(pad("uit.dat").c_str());
        }
    }
}

TEST_F(BestandVersnipperaar, WrongModeIsAFailure) {
    schrijf(pad("in.dat"), willekeurig(3000, 11));
    for (int geschreven = 0; geschreven <= 2; ++geschreven) {
        ASSERT_EQ(splitter->versnipper(fn(pad("in.dat")), fn(pad("b.bin")), geenCRC, geschreven), 0);
        if (geschreven == 2) {
            // Mode 2 wrote b.zip. It gets the name that modes 0 and 1 open, so they really read
            // the archive instead of failing on a missing file.
            ASSERT_EQ(rename(pad("b.zip").c_str(), pad("b.bin").c_str()), 0);
        }
        for (int gelezen = 0; gelezen <= 2; ++gelezen) {
            if (gelezen == geschreven) continue;
            SCOPED_TRACE(testing::Message() << "written " << geschreven << " read " << gelezen);
            sorvektest::LogCapture log;
            const int rc = splitter->plakSamen(fn(pad("b.bin")), geenCRC, fn(pad("uit.dat")), gelezen);
            EXPECT_NE(rc, 0);
            // 3 would mean that damaged data was saved after a question. A wrong mode has to fail
            // before there is anything to ask, which the count at the end confirms.
            EXPECT_NE(rc, 3);
            EXPECT_FALSE(bestaat(pad("uit.dat")));
            EXPECT_FALSE(log.bevat("successfully")) << log.alles();
        }
        unlink(pad("b.bin").c_str());
    }
    EXPECT_EQ(splitter->vragen, 0);
}

// Only a zlib or gzip stream counts as compressed, not a plain protected
// file nor anything whose first bytes merely pass the zlib header check.
TEST_F(BestandVersnipperaar, OnlyAZlibOrGzipStreamIsCompressed) {
    schrijf(pad("in.dat"), willekeurig(70000, 22));
    ASSERT_EQ(splitter->versnipper(fn(pad("in.dat")), fn(pad("plat.bin")), geenCRC, 0), 0);
    ASSERT_EQ(splitter->versnipper(fn(pad("in.dat")), fn(pad("zlib.bin")), geenCRC, 1), 0);
    const Bytes inhoud = lees(pad("in.dat"));
    // Data that hardly compresses can grow a little, so there is spare room. The single deflate
    // call below must be able to finish in this buffer.
    Bytes gzip(inhoud.size() + 1024);
    {
        z_stream z{};
        // 15 is the largest window, and adding 16 makes zlib write a gzip header and trailer
        // instead of its own.
        ASSERT_EQ(deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
        z.next_in = const_cast<unsigned char*>(inhoud.data());
        z.avail_in = uInt(inhoud.size());
        z.next_out = gzip.data();
        z.avail_out = uInt(gzip.size());
        ASSERT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
        // avail_out is what deflate left unused, so this cuts the buffer to the bytes it wrote.
        gzip.resize(gzip.size() - z.avail_out);
        deflateEnd(&z);
    }
    schrijf(pad("gzip.bin"), gzip);
    // 0x78 0x9c is the header of zlib's default level; random bytes follow.
    Bytes kop = willekeurig(5000, 23);
    // These two bytes pass the check by 31, so the header alone would accept this file. The bytes
    // after them have to be looked at to refuse it.
    kop[0] = 0x78;
    kop[1] = 0x9c;
    schrijf(pad("kop.bin"), kop);
    // Only the header and the first bytes count: a stream cut short still is one.
    Bytes afgekapt = lees(pad("zlib.bin"));
    afgekapt.resize(afgekapt.size() / 2);
    schrijf(pad("afgekapt.bin"), afgekapt);
    schrijf(pad("leeg.bin"), Bytes());
    // The last name is never created: a missing file must give false, just as an empty one does.
    const struct {
        const char* naam;
        bool ingepakt;
    } gevallen[] = {{"plat.bin", false},     {"zlib.bin", true},     {"gzip.bin", true},
                    {"kop.bin", false},      {"afgekapt.bin", true}, {"leeg.bin", false},
                    {"ontbreekt.bin", false}};
    sorvektest::LogCapture log;
    for (const auto& geval : gevallen)
        EXPECT_EQ(DesktopVersnipperaar::isIngepakt(fn(pad(geval.naam))), geval.ingepakt)
            << geval.naam;
    EXPECT_TRUE(log.alles().empty()) << "asked quietly: " << log.alles();
}

TEST_F(BestandVersnipperaar, TruncatedInputIsAFailure) {
    schrijf(pad("in.dat"), willekeurig(4000, 12));
    for (int modus = 0; modus <= 2; ++modus) {
        // In mode 2 the calls still use b.bin, but the file that has to be damaged is b.zip.
        const std::string beschermd = modus == 2 ? pad("b.zip") : pad("b.bin");
        ASSERT_EQ(splitter->versnipper(fn(pad("in.dat")), fn(pad("b.bin")), geenCRC, modus), 0);
        const Bytes heel = lees(beschermd);
        // One byte short, one whole block with its CRC value short, half of it.
        for (size_t kort : {size_t(1), size_t(20), heel.size() / 2}) {
            // Plain output of n blocks is 20 * n + 48 bytes. The 4000 bytes give 250 blocks and
            // 5048 bytes, and 20 bytes less is exactly the size for 249 blocks. The size alone
            // can't show that cut, so the contents have to.
            SCOPED_TRACE(testing::Message() << "mode " << modus << " short by " << kort);
            schrijf(beschermd, Bytes(heel.begin(), heel.end() - long(kort)));
            sorvektest::LogCapture log;
            const int rc = splitter->plakSamen(fn(pad("b.bin")), geenCRC, fn(pad("uit.dat")), modus);
            EXPECT_NE(rc, 0);
            EXPECT_NE(rc, 3);
            // Checked after each cut, so a partly restored file may not remain even for a moment
            // past the call.
            EXPECT_FALSE(bestaat(pad("uit.dat")));
            EXPECT_FALSE(log.fouten().empty());
        }
        unlink(beschermd.c_str());
    }
}

TEST_F(BestandVersnipperaar, FlippedBitsAreReported) {
    schrijf(pad("in.dat"), willekeurig(4000, 13));
    for (int modus = 0; modus <= 2; ++modus) {
        const std::string beschermd = modus == 2 ? pad("b.zip") : pad("b.bin");
        ASSERT_EQ(splitter->versnipper(fn(pad("in.dat")), fn(pad("b.bin")), geenCRC, modus), 0);
        const Bytes heel = lees(beschermd);
        // Plain: a data block, the length record and its check, the zeros
        // after it, the CRC data. Compressed: spread over the stream.
        const size_t fragment = (250 + 3) * 16;
        // The plain fragment is 253 * 16 = 4048 bytes, so these places are 0 and 1234 in the
        // blocks, 4000 in the length, 4008 in its CRC, 4047 in the last zero of the gap and 4053
        // in the CRC data.
        const std::vector<size_t> plaatsen =
            modus == 0 ? std::vector<size_t>{0, 1234, fragment - 48, fragment - 40, fragment - 1, fragment + 5}
            : modus == 1 ? std::vector<size_t>{heel.size() / 3, heel.size() / 2, heel.size() - 3}
                         : std::vector<size_t>{heel.size() / 3, heel.size() / 2};
        for (size_t plaats : plaatsen) {
            SCOPED_TRACE(testing::Message() << "mode " << modus << " byte " << plaats);
            Bytes kapot = heel;
            // Changes one bit in a fresh copy, so the damage of earlier rounds doesn't add up.
            kapot[plaats] ^= 0x10;
            schrijf(beschermd, kapot);
            sorvektest::LogCapture log;
            splitter->vragen = 0;
            const int rc = splitter->plakSamen(fn(pad("b.bin")), geenCRC, fn(pad("uit.dat")), modus);
            // Either result is right, depending on where the bit lies: 1 when the data was read
            // but its CRC differs, 2 when the container or the record was already refused.
            EXPECT_TRUE(rc == 1 || rc == 2) << rc;
            // A question belongs to result 1 only. The answer is no here, which is why no file may
            // exist afterwards.
            EXPECT_EQ(splitter->vragen, rc == 1 ? 1 : 0);
            EXPECT_FALSE(bestaat(pad("uit.dat")));
            EXPECT_FALSE(log.bevat("successfully")) << log.alles();
        }
        unlink(beschermd.c_str());
    }
}

TEST_F(BestandVersnipperaar, NamedCrcFileIsRequiredAndMustBeComplete) {
    schrijf(pad("in.dat"), willekeurig(100, 14));  // 7 blocks: 28 bytes of CRC data
    ASSERT_EQ(splitter->versnipper(fn(pad("in.dat")), fn(pad("b.bin")), fn(pad("b.crc")), 0), 0);
    const Bytes crc = lees(pad("b.crc"));
    ASSERT_EQ(crc.size(), 28u);

    {
        sorvektest::LogCapture log;
        // A CRC file that was named but is gone must stop the restore; it may not fall back to
        // going on without a check.
        unlink(pad("b.crc").c_str());
        EXPECT_EQ(splitter->plakSamen(fn(pad("b.bin")), fn(pad("b.crc")), fn(pad("uit.dat")), 0), 2);
        EXPECT_TRUE(log.bevat("Opening the file for reading the CRC data wasn't possible. The assembly is aborted."));
    }
    {
        sorvektest::LogCapture log;
        // 27 bytes: six whole values and a part of the seventh.
        schrijf(pad("b.crc"), Bytes(crc.begin(), crc.end() - 1));
        EXPECT_EQ(splitter->plakSamen(fn(pad("b.bin")), fn(pad("b.crc")), fn(pad("uit.dat")), 0), 2);
        EXPECT_TRUE(log.bevat("Reading the CRC data wasn't possible. The assembly is aborted."));
    }
    {
        // Without the CRC file the data alone has no CRC data to check with.
        sorvektest::LogCapture log;
        // The file is 112 + 48 = 160 bytes. With the CRC data inside, a size would be 20 * n + 48,
        // and no whole n gives 160.
        EXPECT_EQ(splitter->plakSamen(fn(pad("b.bin")), geenCRC, fn(pad("uit.dat")), 0), 2);
    }
    EXPECT_FALSE(bestaat(pad("uit.dat")));
}

TEST_F(BestandVersnipperaar, CompressionBombIsRefused) {
    // The bound depends on the size of the compressed input. It is 64 MiB even for an empty one,
    // 100 MiB for 1 MiB, and stays at the largest 64-bit value where a multiplication would
    // overflow.
    EXPECT_EQ(DesktopVersnipperaar::geefUitpakGrens(0), 64u << 20);
    EXPECT_EQ(DesktopVersnipperaar::geefUitpakGrens(1u << 20), 100u << 20);
    EXPECT_EQ(DesktopVersnipperaar::geefUitpakGrens(UINT64_MAX), UINT64_MAX);

    // 80 MiB of zeros in about 80 KiB: far beyond the bound.
    {
        std::ofstream uit(pad("bom.bin"), std::ios::binary);
        z_stream z{};
        ASSERT_EQ(deflateInit(&z, 9), Z_OK);
        // One block of zeros is fed 80 times, so the test needs no 80 MiB of memory.
        std::vector<unsigned char> nullen(1 << 20, 0), buffer(1 << 16);
        for (int mib = 0; mib < 80; ++mib) {
            z.next_in = nullen.data();
            z.avail_in = uInt(nullen.size());
            // Only the last piece ends the stream; an earlier Z_FINISH would close it too soon.
            const int spoel = mib == 79 ? Z_FINISH : Z_NO_FLUSH;
            // A full output buffer means that deflate may have more waiting, so it is called again
            // with the same input until some room is left over.
            do {
                z.next_out = buffer.data();
                z.avail_out = uInt(buffer.size());
                deflate(&z, spoel);
                uit.write(reinterpret_cast<char*>(buffer.data()), std::streamsize(buffer.size() - z.avail_out));
            } while (z.avail_out == 0);
        }
        deflateEnd(&z);
    }
    sorvektest::LogCapture log;
    EXPECT_EQ(splitter->plakSamen(fn(pad("bom.bin")), geenCRC, fn(pad("uit.dat")), 1), 2);
    EXPECT_TRUE(log.bevat("expands beyond the safe limit")) << log.alles();
    EXPECT_FALSE(bestaat(pad("uit.dat")));
}

TEST_F(BestandVersnipperaar, CompressedOutputThatCouldNotBeRestoredIsNotWritten) {
    // 70 MiB of zeros compress far beyond the bound that the restore keeps.
    {
        std::ofstream uit(pad("nullen.dat"), std::ios::binary);
        const std::vector<char> mib(1 << 20, 0);
        for (int i = 0; i < 70; ++i) uit.write(mib.data(), std::streamsize(mib.size()));
    }
    for (int modus = 1; modus <= 2; ++modus) {
        sorvektest::LogCapture log;
        // The restore would refuse such a file, so protecting it has to fail now, while the
        // original is still at hand.
        EXPECT_EQ(splitter->versnipper(fn(pad("nullen.dat")), fn(pad("b.bin")), geenCRC, modus), 2);
        EXPECT_TRUE(log.bevat("protect it without compression")) << log.alles();
        EXPECT_FALSE(log.bevat("successfully"));
    }
    // Neither b.bin nor b.zip nor a temporary file may remain after the refusal.
    EXPECT_EQ(inhoudVan(map.path()), std::set<std::string>{"nullen.dat"});
}

TEST_F(BestandVersnipperaar, FailedWritesLeaveNoOutputAndKeepAnExistingFile) {
    const Bytes oud = {'o', 'u', 'd'};
    schrijf(pad("in.dat"), willekeurig(200000, 15));
    schrijf(pad("uit.bin"), oud);
    // Other rights than the 0600 checked at the end, so the test sees that a successful run sets
    // them anew.
    chmod(pad("uit.bin").c_str(), 0644);

    // The file size limit makes every write past 64 KiB fail.
    struct sigaction negeer {}, vorige {};
    // By default this signal ends the process. When it is ignored, the write fails with an error
    // instead, and that is the path under test.
    negeer.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &negeer, &vorige);
    rlimit oudeGrens{};
    getrlimit(RLIMIT_FSIZE, &oudeGrens);
    rlimit grens = oudeGrens;
    // Only the soft limit goes down. A process may raise that again up to the hard limit, so the
    // old value can be put back.
    grens.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &grens), 0);
    std::vector<int> resultaten;
    sorvektest::LogCapture log;
    // The results are collected and judged later. An ASSERT in this loop could leave the test with
    // the limit still in force and make later tests fail.
    for (int modus = 0; modus <= 1; ++modus)
        resultaten.push_back(splitter->versnipper(fn(pad("in.dat")), fn(pad("uit.bin")), geenCRC, modus));
    setrlimit(RLIMIT_FSIZE, &oudeGrens);
    sigaction(SIGXFSZ, &vorige, nullptr);

    EXPECT_EQ(resultaten, (std::vector<int>{2, 2}));
    EXPECT_TRUE(log.bevat("Saving the fragmented data wasn't possible."));
    EXPECT_FALSE(log.bevat("successfully"));
    // The old contents are intact although the new output failed halfway: 200000 bytes give 250048
    // in plain form, far beyond the 65536 allowed.
    EXPECT_EQ(lees(pad("uit.bin")), oud);
    // No unfinished temporary file may stay next to the target either.
    EXPECT_EQ(inhoudVan(map.path()), (std::set<std::string>{"in.dat", "uit.bin"}));

    // A successful run replaces it, readable by the user only.
    ASSERT_EQ(splitter->versnipper(fn(pad("in.dat")), fn(pad("uit.bin")), geenCRC, 0), 0);
    EXPECT_EQ(rechten(pad("uit.bin")), 0600u);
}

TEST_F(BestandVersnipperaar, UnusableFilesAndModes) {
    schrijf(pad("in.dat"), willekeurig(100, 16));
    {
        sorvektest::LogCapture log;
        // A missing input is tried with the protecting step and with the restore in all three
        // modes, as each mode opens its file in its own way.
        EXPECT_EQ(splitter->versnipper(fn(pad("ontbreekt.dat")), fn(pad("b.bin")), geenCRC, 0), 2);
        EXPECT_EQ(splitter->plakSamen(fn(pad("ontbreekt.dat")), geenCRC, fn(pad("uit.dat")), 0), 2);
        EXPECT_EQ(splitter->plakSamen(fn(pad("ontbreekt.dat")), geenCRC, fn(pad("uit.dat")), 1), 2);
        EXPECT_EQ(splitter->plakSamen(fn(pad("ontbreekt.dat")), geenCRC, fn(pad("uit.dat")), 2), 2);
        EXPECT_FALSE(log.fouten().empty());
    }
    {
        sorvektest::LogCapture log;
        EXPECT_EQ(splitter->versnipper(fn(pad("in.dat")), fn(pad("geen/map/b.bin")), geenCRC, 0), 2);
        EXPECT_TRUE(log.bevat("Opening the file for writing the fragmented data wasn't possible."));
    }
    {
        sorvektest::LogCapture log;
        // Here the main output could be created and only the CRC file can't. The listing at the
        // end shows that the whole step counts as failed.
        EXPECT_EQ(splitter->versnipper(fn(pad("in.dat")), fn(pad("b.bin")), fn(pad("geen/map/b.crc")), 0), 2);
        EXPECT_TRUE(log.bevat("Creating the file for writing the CRC data wasn't possible."));
    }
    {
        sorvektest::LogCapture log;
        // Modes run from 0 to 2; 3 is the first value beyond them and is refused in both
        // directions.
        EXPECT_EQ(splitter->versnipper(fn(pad("in.dat")), fn(pad("b.bin")), geenCRC, 3), 2);
        EXPECT_TRUE(log.bevat("Saving the fragmented data wasn't possible."));
    }
    // Makes a good b.bin, so the failures that follow come from the mode and the output path and
    // not from the input.
    ASSERT_EQ(splitter->versnipper(fn(pad("in.dat")), fn(pad("b.bin")), geenCRC, 0), 0);
    {
        sorvektest::LogCapture log;
        EXPECT_EQ(splitter->plakSamen(fn(pad("b.bin")), geenCRC, fn(pad("uit.dat")), 3), 2);
        EXPECT_TRUE(log.bevat("Loading the presented file wasn't possible."));
        EXPECT_EQ(splitter->plakSamen(fn(pad("b.bin")), geenCRC, fn(pad("geen/map/uit.dat")), 0), 2);
        EXPECT_TRUE(log.bevat("Opening the file for the restored data wasn't possible."));
    }
    {
        // Fewer than four blocks.
        sorvektest::LogCapture log;
        // 48 bytes are three blocks, the size of the gap alone, so no data block is left and the
        // result is 5 instead of 2.
        schrijf(pad("klein.bin"), Bytes(48, 0));
        EXPECT_EQ(splitter->plakSamen(fn(pad("klein.bin")), geenCRC, fn(pad("uit.dat")), 0), 5);
        EXPECT_TRUE(log.bevat("Restoration of the loaded file wasn't possible."));
    }
    // Covers all the failures above at once: b.bin comes from the one successful call, and there
    // is no uit.dat or CRC file.
    EXPECT_EQ(inhoudVan(map.path()), (std::set<std::string>{"in.dat", "b.bin", "klein.bin"}));
}

}  // namespace
