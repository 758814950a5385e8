// Reading another process's write marker for the message.
#include <gtest/gtest.h>

#include "desktop/wx/wxSQLite3/sqLite3SchrijfMarkering.h"

TEST(SchrijfMarkering, DecodesSystemAndProcess) {
    struct Geval {
        uint32_t markering;
        const char* os;
        uint32_t procesId;
    };
    const Geval gevallen[] = {
        {1234, "Unknown operating system", 1234},
        {(8u << 20) + 4242, "Microsoft Windows NT", 4242},
        {(64u << 20) + 300, "Linux", 300},
        {(64u << 20) | 4194303u, "Linux", 4194303},  // the highest Linux process id
        {(2u << 20) + 7, "Apple Mac OS X", 7},
        {(8u << 20) | (3u << 20) | 5u, "Microsoft Windows NT", (3u << 20) | 5u},
        {(3u << 20) + 7, "Unknown operating system", 7},  // no single system
        {(4u << 20) + 7, "Unknown operating system", 7},  // a system the toolkit no longer knows
        {0xFFFFFFFFu, "Unknown operating system", 0xFFFFF},
    };
    for (const Geval& geval : gevallen) {
        SCOPED_TRACE(geval.markering);
        const SQLite3SchrijfMarkering gelezen = SQLite3SchrijfMarkering::decodeer(geval.markering);
        EXPECT_EQ(gelezen.osNaam, geval.os);
        EXPECT_EQ(gelezen.procesId, geval.procesId);
    }
}

// Process id 0 is no process of any system: no copy of this program wrote
// such a value as its marker, whatever its system part (they were read as
// "AIX with process ID 0", "Linux with process ID 0"). A Linux process id
// of 2^20 or more runs into the system part and is still a marker.
TEST(SchrijfMarkering, ProcessIdZeroIsNoMarker) {
    using Schrijver = SQLite3SchrijfMarkering::Schrijver;
    const uint32_t eigen = (64u << 20) | 4242u;
    struct Geval {
        uint32_t waarde;
        Schrijver schrijver;
    };
    const Geval gevallen[] = {
        {0x80000000u, Schrijver::vreemdeWaarde},          // AIX, -2147483648
        {64u << 20, Schrijver::vreemdeWaarde},            // Linux, 67108864
        {8u << 20, Schrijver::vreemdeWaarde},             // Windows NT
        {2u << 20, Schrijver::vreemdeWaarde},             // Mac OS X
        {1u << 20, Schrijver::vreemdeWaarde},             // Mac OS
        {1024u << 20, Schrijver::vreemdeWaarde},          // Solaris
        {(64u << 20) | (1u << 20), Schrijver::verlaten},  // Linux, process id 2^20
        {(64u << 20) | 1u, Schrijver::verlaten},
        {(8u << 20) | 1u, Schrijver::anderSysteem},
    };
    for (const Geval& geval : gevallen) {
        SCOPED_TRACE(geval.waarde);
        EXPECT_EQ(
            SQLite3SchrijfMarkering::beoordeel(geval.waarde, eigen, InGebruikSlot::Stand::vrij),
            geval.schrijver);
    }
}
