// Vendor results onto the library's result codes.
#include "mapsdkerror.h"
#include "qtmessagelog.h"

#include <gtest/gtest.h>

namespace {

// Checks mapSdkError, which turns a vendor's result and a kind number into one of the library's
// codes. The first test walks a table of these rows, and the second checks which unmapped results
// are logged. The kind picks the mapping: -11301 gives -7 under kind 0 but 0 under kind 1.
struct Mapping
{
    int result;
    int kind;
    int code;
};

TEST(MapSdkError, NativeAndDahuaTables)
{
    // Under kind 0, zero and positive results both give 1, while under kind 3 a 5 gives 0. The
    // kind 3 codes are written as unsigned hex and cast because they exceed the range of int;
    // 0x80000004 becomes -2147483644.
    const Mapping table[] = {
        {0, 0, 1},
        {1, 0, 1},
        {57, 0, 1},
        {-10000, 0, -25},
        {-10001, 0, -11},
        {-10002, 0, -1},
        {-10005, 0, -4},
        {-10007, 0, -2},
        {-11000, 0, -25},
        {-11001, 0, -25},
        {-11200, 0, -10},
        {-11202, 0, -10},
        {-11201, 0, -21},
        {-11300, 0, -15},
        {-11301, 0, -7},
        {-11314, 0, -7},
        {-11315, 0, -7},
        {-11302, 0, -8},
        {-11303, 0, -27},
        {-11304, 0, -28},
        {-11307, 0, -3},
        {-11400, 0, -100},
        {-11401, 0, -100},
        {-11404, 0, -40},
        {-11405, 0, -41},
        {-11613, 0, -4},
        {-11700, 0, -42},
        {0, 3, 1},
        {int(0x80000001u), 3, 1},
        {int(0x80000003u), 3, -25},
        {int(0x8000004Fu), 3, -25},
        {int(0x80000004u), 3, -1},
        {int(0x80000007u), 3, -1},
        {int(0x80000005u), 3, -10},
        {int(0x80000008u), 3, -11},
        {int(0x8000001Du), 3, -11},
        {int(0x80000019u), 3, -15},
        {int(0x80000094u), 3, -15},
        {int(0x8000017Bu), 3, -15},
        {int(0x80000064u), 3, -7},
        {int(0x80000096u), 3, -7},
        {int(0x80000097u), 3, -7},
        {int(0x80000065u), 3, -8},
        {int(0x80000093u), 3, -8},
        {int(0x80000068u), 3, -27},
        {int(0x80000069u), 3, -28},
        {int(0x8000006Bu), 3, -3},
        {int(0x8000006Cu), 3, -3},
        {int(0x80000006u), 3, 0},
        {-1, 3, 0},
        {5, 3, 0},
        {0, 1, 0},
        {-11301, 1, 0},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, and the message names the failing row.
    for (const Mapping& m : table)
        EXPECT_EQ(mapSdkError(m.result, m.kind), m.code) << m.result << " kind " << m.kind;
}

// Logged through the library's one channel, never printed on the program's standard output.
TEST(MapSdkError, UntreatedNativeResultIsLoggedAndGivesZero)
{
    {
        const QtMessageLog log;
        testing::internal::CaptureStdout();
        EXPECT_EQ(mapSdkError(-12345, 0), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_TRUE(log.contains("sdk untreased error = -12345"));
    }
    // This needs a log of its own: the text sought below is also the beginning of the message for
    // -12345.
    const QtMessageLog log;
    EXPECT_EQ(mapSdkError(-1, 3), 0);
    EXPECT_FALSE(log.contains("sdk untreased error = -1"));
}

} // namespace
