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
