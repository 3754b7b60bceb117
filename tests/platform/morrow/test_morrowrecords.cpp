// The public header only forward-declares these records; including it first proves that the
// definitions here complete the same types.
#include "morrow.h"
#include "ovkclient.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Checked by the compiler alone: the client functions must accept pointers to the records defined
// by the header included second. If the forward declaration named a different type, the pointer
// would not convert and the build would stop here.
static_assert(std::is_invocable_v<decltype(OVK_Client_SearchWifiDevices), int32_t, int32_t,
                                  SDK_NetWifiDeviceAll*>);
static_assert(
    std::is_invocable_v<decltype(OVK_Client_GetChannelName), int32_t, SDK_ChannelNameConfigAll*>);

namespace {

// Both ends are included, so range(51, 57) holds seven codes. A first above last gives an empty
// set.
std::set<int32_t> range(int32_t first, int32_t last)
{
    std::set<int32_t> codes;
    for (int32_t c = first; c <= last; ++c)
        codes.insert(c);
    return codes;
}

// Takes the first set by value and extends that copy, so the caller's set stays as it is. Codes
// found in both appear once.
std::set<int32_t> unite(std::set<int32_t> a, const std::set<int32_t>& b)
{
    a.insert(b.begin(), b.end());
    return a;
}

} // namespace

// Compares the table with a hand-written set in both directions, so a code that was added or
// dropped without changing this test fails.
TEST(MorrowCodeTable, ServesEachCodeOnceAndNothingElse)
{
    // Codes 0 to 61 without 12 and 13, plus 93, make 61 served codes.
    std::set<int32_t> served = unite(range(0, 61), {93});
    served.erase(12);
    served.erase(13);

    // Collected in table order and with repeats, because a set would hide both wrong order and
    // duplicates.
    std::vector<int32_t> codes;
    for (const MorrowCodeInfo& info : kMorrowCodeTable)
        codes.push_back(info.code);
    EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
    // A set drops repeats, so the sizes agree only when each code occurs once.
    EXPECT_EQ(std::set<int32_t>(codes.begin(), codes.end()).size(), codes.size()) << "duplicate";
    EXPECT_EQ(std::set<int32_t>(codes.begin(), codes.end()), served);

    // Values at the edges of the gaps and beyond both ends. The lookup must answer null for them
    // and not the nearest entry.
    for (int32_t code : {-1, 12, 13, 62, 92, 94, INT32_MAX})
        EXPECT_EQ(morrowCodeInfo(code), nullptr) << code;

    for (const MorrowCodeInfo& info : kMorrowCodeTable) {
        SCOPED_TRACE(info.code);
        // Compares addresses: the lookup returns the table's own entry, not a copy or another
        // entry with the same code.
        EXPECT_EQ(morrowCodeInfo(info.code), &info);
        // A request never carries more than the record, and a write hands on part of it.
        EXPECT_LE(info.bytes, info.recordBytes);
        // The part handed on by a write starts at writeOffset, so offset and length together must
        // stay inside the record.
        EXPECT_LE(info.writeOffset + info.writeBytes, info.recordBytes);
        // A code can be written exactly when it names bytes to hand on or is marked raw. An entry
        // with only one half of that would fail here.
        EXPECT_EQ(info.has(MORROW_CODE_WRITE), info.writeBytes > 0 || info.has(MORROW_CODE_RAW));
    }
}

// Checks each flag for equality with its list, so a flag set by mistake is caught as well as one
// that was forgotten.
TEST(MorrowCodeTable, DirectionsAndChecksFollowTheCodeLists)
{
    // Codes in neither this list nor the next one go both ways.
    const std::set<int32_t> readOnly{0, 1, 20, 32, 48, 49, 50, 58, 60, 61};
    const std::set<int32_t> writeOnly = unite(range(51, 57), {6, 23, 93});
    // These are the write-only codes together with 48, 49 and 61, which can only be read.
    const std::set<int32_t> unchecked = unite(range(51, 57), {6, 23, 48, 49, 61, 93});
    const std::set<int32_t> channelRead{33, 34, 37, 39, 41, 43, 44, 45, 46, 48, 49};
    // A subset of the reading list. Codes 37 and 39 can be written but take a channel only when
    // read; 48 and 49 cannot be written at all.
    const std::set<int32_t> channelWrite{33, 34, 41, 43, 44, 45, 46};

    for (const MorrowCodeInfo& info : kMorrowCodeTable) {
        SCOPED_TRACE(info.code);
        EXPECT_EQ(info.has(MORROW_CODE_READ), !writeOnly.count(info.code));
        EXPECT_EQ(info.has(MORROW_CODE_WRITE), !readOnly.count(info.code));
        EXPECT_EQ(info.has(MORROW_CODE_CHECKED), !unchecked.count(info.code));
        EXPECT_EQ(info.has(MORROW_CODE_READ_CHANNEL), channelRead.count(info.code) == 1);
        EXPECT_EQ(info.has(MORROW_CODE_WRITE_CHANNEL), channelWrite.count(info.code) == 1);
    }
}

// Covers the translation from the library's results to what the client interface reports. The
// library answers 0 for a record read done, while the client reports 1 for it, and a reported 0
// means nothing was read.
TEST(MorrowCodeTable, ResultRules)
{
    struct Case
    {
        bool write;
        int32_t code;
        // For codes that are not served this value is only a marker: the 5 given for 12 and 62
        // must be dropped and not passed on.
        int32_t value; // what the library returned
        int32_t reported;
    };
    // Two exceptions deserve care. Codes 20, 48 and 49 keep a 0 when read, and the PTZ write, code
    // 40, turns 0 into 1 while its negative values still pass. Refusal also differs by direction:
    // an unserved read reports 0, an unserved write MORROW_NOT_SUPPORTED.
    const Case cases[] = {
        {false, 2, 0, 1},   // a record read's 0 is success
        {false, 2, -3, -3}, // other values pass unchanged
        {false, 8, 0, 1},   // two-call reads: the combined value follows the same rule
        {false, 20, 0, 0},  // the Wi-Fi search reports the library's value as it is
        {false, 48, 0, 0},  // so do the bit-rate queries
        {false, 49, 7, 7},  //
        {false, 12, 5, 0},  // not served
        {false, 62, 5, 0},  //
        {false, 51, 0, 0},  // write-only code read
        {true, 2, 0, 0},    // a write reports the library's value
        {true, 40, 0, 1},   // except PTZ, whose 0 is success
        {true, 40, -100, -100},
        {true, 38, -40, -40},
        {true, 1, 0, MORROW_NOT_SUPPORTED}, // read-only
        {true, 13, 0, MORROW_NOT_SUPPORTED},
        {true, 94, 0, MORROW_NOT_SUPPORTED},
        {true, 93, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.write ? "write " : "read ") << c.code);
        EXPECT_EQ(c.write ? morrowWriteResult(c.code, c.value) : morrowReadResult(c.code, c.value),
                  c.reported);
    }
}

// Some records are put together from two requests or written only in part. The offsets in the
// table decide which bytes go where, so they are tied to offsetof and sizeof here.
TEST(MorrowCodeTable, SplitRecordsAndServicesNameTheirBytes)
{
    // The type names come first and the entries follow at the split. A write starts there, so the
    // names are not sent back; with entries of 336 bytes, five of them make 1,680.
    const MorrowCodeInfo& ddns = *morrowCodeInfo(OVK_CFG_NET_DDNS);
    EXPECT_EQ(ddns.splitOffset, static_cast<int32_t>(offsetof(NET_DDNS_CONFIG_INFO, entries)));
    EXPECT_EQ(ddns.writeOffset, ddns.splitOffset);
    EXPECT_EQ(ddns.writeBytes, static_cast<int32_t>(sizeof(NET_DDNS_ENTRY) * MORROW_DDNS_TYPES));

    // The overlay settings come first and the general settings follow at the split. A write hands
    // on the first part only, hence offset 0 and the size of the overlay record.
    const MorrowCodeInfo& overlay = *morrowCodeInfo(OVK_CFG_OUTPUT_MODE);
    EXPECT_EQ(overlay.splitOffset,
              static_cast<int32_t>(offsetof(OUTPUT_MODE_GENERAL_INFO, general)));
    EXPECT_EQ(overlay.writeOffset, 0);
    EXPECT_EQ(overlay.writeBytes, static_cast<int32_t>(sizeof(OUTPUT_MODE_CONFIG_INFO)));

    // Deletions hand on the entry's name only.
    EXPECT_EQ(morrowCodeInfo(OVK_CFG_DELETE_USER)->writeOffset,
              static_cast<int32_t>(offsetof(_USER_INFO, name)));
    EXPECT_EQ(morrowCodeInfo(OVK_CFG_DELETE_GROUP)->writeOffset,
              static_cast<int32_t>(offsetof(_USER_GROUP_INFO, name)));

    // The network services share one command, so their record sizes are looked up by sub-code.
    struct Service
    {
        int32_t subCode;
        int32_t bytes;
    };
    // The sizes 324 and 1,680 are the two halves of the DDNS record. Sub-codes 3 and 1006 use a
    // record of the same size. An unknown sub-code such as 7 and the no-service marker both give
    // 0.
    for (const Service& s : std::initializer_list<Service>{{1001, 324},
                                                           {2, 1680},
                                                           {3, 716},
                                                           {1006, 716},
                                                           {1005, 4},
                                                           {0, 516},
                                                           {-1004, 2104},
                                                           {28, 4712},
                                                           {7, 0},
                                                           {MORROW_NO_SERVICE, 0}})
        EXPECT_EQ(morrowNetServiceBytes(s.subCode), s.bytes) << s.subCode;

    // One code covers two searches and the channel picks between them: -1 asks for the local list
    // and 2 for the other, with different sizes.
    EXPECT_EQ(morrowReadBytes(OVK_CFG_DEVICE_SEARCH, -1), 72000);
    EXPECT_EQ(morrowReadBytes(OVK_CFG_DEVICE_SEARCH, 2), 61444);
    // For the version the bytes to read and the bytes named in the table differ, so a caller
    // sizing a buffer needs 632 and not 440.
    EXPECT_EQ(morrowReadBytes(OVK_CFG_SYSTEM_VERSION, -1), 632);
    EXPECT_EQ(morrowCodeInfo(OVK_CFG_SYSTEM_VERSION)->bytes, 440);
    // A code that can only be written has nothing to read and gives 0, just like a code that is
    // not served.
    EXPECT_EQ(morrowReadBytes(OVK_CFG_ADD_USER, -1), 0);
    EXPECT_EQ(morrowReadBytes(12, -1), 0);
}

// ---------------------------------------------------------------------------------------------
// Every record starts zero-filled.
// ---------------------------------------------------------------------------------------------

template <typename T> class MorrowRecordDefaults : public testing::Test
{};

using MorrowRecordTypes = testing::Types<
    SDK_SystemFunction, SYSTEM_VIRSION_INFO, NET_CONFIG_INFO, NET_DAS_CONFIG_INFO,
    NET_CLOUD_CONFIG_INFO, NET_EMAIL_CONFIG_INFO, NET_FTP_CONFIG_INFO, NET_DDNS_CONFIG_INFO,
    NET_PPPOE_CONFIG_INFO, NET_RTSP_CONFIG_INFO, NET_PUSH_CLEAR_CONFIG_INFO,
    NET_KEYBOARD_CONFIG_INFO, SDK_NetWifiDeviceAll, SDK_CONFIG_NET_COMMON, SDK_NetDevList,
    SDK_ChannelNameConfigAll, SDK_StorageDeviceInformationAll, RECORDSETTING_CONFIG,
    SDK_SnapshotConfig, GENERAL_CONFIG_INFO, RESUME_DEFAULT_INFO, ENCODE_CONFIG_INFO, BitRateList,
    OUTPUT_MODE_GENERAL_INFO, PTZ_CONFIG_INFO, CAMERA_PARAM_INFO, ABNORMAL_ALARM_CONFIG_INFO,
    MOTION_ALARM_CONFIG_INFO, SHELTER_ALARM_CONFIG_INFO, VIDEO_LOSS_ALARM_CONFIG_INFO,
    ALARM_IN_CONFIG_INFO, ALARM_OUT_CONFIG_INFO, _USER_MANAGE_INFO, _USER_INFO, _USER_GROUP_INFO,
    _CONF_MODIFYUSER, _CONF_MODIFYGROUP, _CONF_MODIFY_PSW, DIGIT_CHANNEL_CONFIG_INFO,
    DIGITAL_CHANNAEL_REMOTE_CHANNEL_INFO>;
// The check runs once per type in the list above, so a new record is covered only after it has
// been added there.
TYPED_TEST_SUITE(MorrowRecordDefaults, MorrowRecordTypes);

TYPED_TEST(MorrowRecordDefaults, StartAllZero)
{
    // Build the record over dirty memory so that only its own initialisers can zero it.
    std::unique_ptr<unsigned char[]> storage(new unsigned char[sizeof(TypeParam)]);
    // Any byte the record does not set itself keeps 0xA5. That includes padding put in by the
    // compiler, so gaps in a record need named, initialised members to pass.
    std::memset(storage.get(), 0xA5, sizeof(TypeParam));
    // The type is written without parentheses on purpose. With them the language could zero the
    // memory before the initialisers run, and a field lacking one would go unnoticed.
    auto* record = new (storage.get()) TypeParam;
    const auto* bytes = reinterpret_cast<const unsigned char*>(record);
    // Counting the zero bytes over the full size covers each field and gap without naming them.
    EXPECT_EQ(std::count(bytes, bytes + sizeof(TypeParam), 0),
              static_cast<long>(sizeof(TypeParam)));
    // An object made by placement new has to be destroyed by hand; the array pointer then frees
    // only the raw bytes.
    record->~TypeParam();
}

// ---------------------------------------------------------------------------------------------
// Fields land at their wire offsets, little-endian, and nothing else moves: a wire image written
// byte by byte reads back as the fields, and the fields written into a zero record give the
// same image.
// ---------------------------------------------------------------------------------------------

namespace {

// Ties one integer field to its place in the wire image. The offset is given as a number and the
// field by name, so the two are independent statements that have to agree.
template <typename T> struct IntProbe
{
    size_t offset;
    int width; // bytes
    // Wide enough to hold both -480 and 0x80000001 without change, so the comparison also notices
    // a field of the wrong signedness.
    int64_t value;
    // Plain function pointers are enough, as the macro below fills them with lambdas that capture
    // nothing.
    int64_t (*get)(const T&);
    void (*set)(T&, int64_t);
};

// The same pairing for a character array.
template <typename T> struct TextProbe
{
    size_t offset;
    const char* text;
    // Returns a writable pointer because the second half of the round trip stores text through it.
    char* (*field)(T&);
    // The full length of the array, which bounds both the reading and the writing of the text.
    size_t width;
};

// The member may be a path with indexes, such as elements[31].sensorType. The setter casts to the
// member's own type, so one probe form serves bytes, words and flags.
#define INT_PROBE(T, offset, width, value, member)                                                 \
    IntProbe<T>                                                                                    \
    {                                                                                              \
        offset, width, value, [](const T& r) -> int64_t { return r.member; },                      \
            [](T& r, int64_t v) {                                                                  \
                r.member = static_cast<std::remove_reference_t<decltype(r.member)>>(v);            \
            }                                                                                      \
    }

// The width comes from the member's declared array type. The expression inside sizeof is not
// evaluated, so no record is needed.
#define TEXT_PROBE(T, offset, text, member)                                                        \
    TextProbe<T>                                                                                   \
    {                                                                                              \
        offset, text, [](T& r) -> char* { return r.member; }, sizeof(std::declval<T&>().member)    \
    }

// Goes both ways because each direction catches something different: reading the image proves that
// the named fields lie at the given offsets, and comparing the written record proves that no other
// byte changed.
template <typename T>
void expectWireRoundTrip(std::initializer_list<IntProbe<T>> ints,
                         std::initializer_list<TextProbe<T>> texts = {})
{
    std::vector<unsigned char> wire(sizeof(T), 0);
    for (const IntProbe<T>& p : ints) {
        // Keeps the loop below inside the image when a probe names an offset beyond the record.
        ASSERT_LE(p.offset + p.width, wire.size());
        // Shifting the unsigned form keeps the byte pattern of negative values: -480 in four bytes
        // becomes 20 FE FF FF, lowest byte first.
        const auto bits = static_cast<uint64_t>(p.value);
        for (int i = 0; i < p.width; ++i)
            wire[p.offset + i] = static_cast<unsigned char>(bits >> (8 * i));
    }
    for (const TextProbe<T>& p : texts) {
        // Strictly shorter, so at least one zero byte is left to end the text inside its field.
        ASSERT_LT(std::strlen(p.text), p.width);
        std::memcpy(&wire[p.offset], p.text, std::strlen(p.text));
    }

    auto fromWire = std::make_unique<T>();
    // The cast to void pointer tells the compiler that overwriting a type with initialisers is
    // intended. The values then match only where the host itself stores integers lowest byte
    // first.
    std::memcpy(static_cast<void*>(fromWire.get()), wire.data(), wire.size());
    for (const IntProbe<T>& p : ints)
        EXPECT_EQ(p.get(*fromWire), p.value) << "at offset " << p.offset;
    // The length is bounded by the field, so a text at the wrong offset cannot make the check run
    // past it.
    for (const TextProbe<T>& p : texts)
        EXPECT_EQ(std::string(p.field(*fromWire), strnlen(p.field(*fromWire), p.width)), p.text)
            << "at offset " << p.offset;

    // Relies on a new record being all zero, as the default check above demands. Otherwise the
    // bytes without a probe would differ from the image.
    auto toWire = std::make_unique<T>();
    for (const IntProbe<T>& p : ints)
        p.set(*toWire, p.value);
    // Copies and then fills the rest of the field with zeros, which is what the image holds there.
    for (const TextProbe<T>& p : texts)
        std::strncpy(p.field(*toWire), p.text, p.width);
    const auto* bytes = reinterpret_cast<const unsigned char*>(toWire.get());
    // Compares the whole record, not only the probed places, and reports the first byte that
    // differs.
    const auto diff = std::mismatch(bytes, bytes + sizeof(T), wire.begin());
    EXPECT_EQ(diff.first, bytes + sizeof(T)) << "first different byte at " << diff.first - bytes;
}

} // namespace

TEST(MorrowRecords, GeneralSettingsAndOverlaysSitAtTheirOffsets)
{
    using G = GENERAL_CONFIG_INFO;
    // Names are stored in slots of 64 bytes, so the third language name starts at 232 + 2 * 64.
    // Probing later elements checks the stride as well as the start.
    expectWireRoundTrip<G>(
        {
            INT_PROBE(G, 1, 1, 1, timeZoneFlags[1]),
            INT_PROBE(G, 220, 4, -480, timeZoneBias),
            INT_PROBE(G, 8620, 4, 2024, sysYear),
            INT_PROBE(G, 8644, 4, 9, sysSecond),
            INT_PROBE(G, 8656, 4, 1, diskFullAction),
            INT_PROBE(G, 8748, 4, 2, dateSeparator),
            INT_PROBE(G, 8764 + 8, 4, 5, dstBegin.week),
            INT_PROBE(G, 8788 + 20, 4, 59, dstEnd.minute),
        },
        {
            TEXT_PROBE(G, 232 + 2 * 64, "German", languageNames[2]),
            TEXT_PROBE(G, 8428 + 64, "NTSC", videoStandardNames[1]),
        });

    using O = OUTPUT_MODE_GENERAL_INFO;
    // Channels are 360 bytes apart. The last bitmap byte, 39432 + 36863, is 76295, directly before
    // the general settings at 76296; from there the offsets of the plain general record apply
    // again, so the year is at 76296 + 8620.
    expectWireRoundTrip<O>(
        {
            INT_PROBE(O, 0 * 360 + 232 + 8, 4, 8192, outputMode.channels[0].titleArea.left),
            INT_PROBE(O, 3 * 360 + 260 + 12, 4, 4096, outputMode.channels[3].timeArea.top),
            INT_PROBE(O, 31 * 360 + 8 + 7 * 28 + 25, 1, 1,
                      outputMode.channels[31].maskAreas[7].enabled),
            INT_PROBE(O, 13576, 4, 175, outputMode.transparency),
            INT_PROBE(O, 13590, 1, 1, outputMode.antiShake),
            INT_PROBE(O, 39428, 4, 24, outputMode.titleBitmapHeight),
            INT_PROBE(O, 39432 + 36863, 1, 0xFF, outputMode.titleBitmapBits[36863]),
            INT_PROBE(O, 76296 + 8620, 4, 2024, general.sysYear),
            INT_PROBE(O, 76296 + 8752, 4, 1, general.timeFormat),
        },
        {
            TEXT_PROBE(O, 31 * 360 + 288, "CAM 32", outputMode.channels[31].titleText),
            TEXT_PROBE(O, 11528 + 31 * 64, "Gate", outputMode.channelNames[31]),
        });
}

TEST(MorrowRecords, EncodeRecordSitsAtItsOffsets)
{
    using E = ENCODE_CONFIG_INFO;
    // Channels take 396 bytes and the extra stream starts 132 into one, which puts the frame rate
    // of channel 5 at 1277920. The value 0x80000001 has its top bit set, so a signed mask field
    // would read back negative and fail. The last flag fills the final four bytes of the record.
    expectWireRoundTrip<E>({
        INT_PROBE(E, 6, 1, 1, profilePerChannel),
        INT_PROBE(E, 12, 4, 4, channelCount),
        INT_PROBE(E, 626148, 4, 53000000, encodePower),
        INT_PROBE(E, 626156 + 31 * 4, 4, 7, channelPowerLimit[31]),
        INT_PROBE(E, 626704 + 14 * 4, 4, 27, extraResolutionMask[0][14]),
        INT_PROBE(E, 626704 + (31 * 32 + 31) * 4, 4, 0x80000001, extraResolutionMask[31][31]),
        INT_PROBE(E, 1275792 + 5 * 396 + 132 + 16, 4, 11,
                  encodeChannels[5].extraStream.format.frameRate),
        INT_PROBE(E, 1275792 + 31 * 396 + 41, 1, 1, encodeChannels[31].mainStream.audioEnable),
        INT_PROBE(E, 1288580, 4, 1, encodeVideoStandard),
        INT_PROBE(E, 1293076 + 31 * 24 + 4, 4, 40, channelProfiles[31].profileCode),
        INT_PROBE(E, 1293848, 4, 2, profileIndex),
        INT_PROBE(E, 1294160 + 8 * 4, 4, 1, extraCompressionFlags[8]),
    });
}

TEST(MorrowRecords, AccountSetSitsAtItsOffsets)
{
    using U = _USER_MANAGE_INFO;
    // Groups are 4,164 bytes and users 4,232 bytes apart. Fifty groups from 4104 end at 212304,
    // where the user count sits, so a wrong group size would shift all the users. Using the last
    // group, user and right makes such a drift visible.
    expectWireRoundTrip<U>(
        {
            INT_PROBE(U, 0, 4, 100, rightCount),
            INT_PROBE(U, 4100, 4, 50, groupCount),
            INT_PROBE(U, 212304, 4, 60, userCount),
            INT_PROBE(U, 212308, 4, 1, users[0].rightCount),
            INT_PROBE(U, 216536 + 59 * 4232, 1, 1, users[59].reserved),
            INT_PROBE(U, 216536 + 59 * 4232 + 1, 1, 1, users[59].sharable),
        },
        {
            TEXT_PROBE(U, 4 + 127 * 32, "ImExport", rightNames[127]),
            TEXT_PROBE(U, 4140 + 49 * 4164, "operators", groups[49].name),
            TEXT_PROBE(U, 4172 + 49 * 4164 + 127 * 32, "Replay_16", groups[49].rights[127]),
            TEXT_PROBE(U, 212312, "Monitor_01", users[0].rights[0]),
            TEXT_PROBE(U, 216408 + 59 * 4232, "user", users[59].groupName),
            TEXT_PROBE(U, 216472 + 59 * 4232, "default", users[59].name),
        });

    using M = _CONF_MODIFYGROUP;
    // A name of 32 bytes, the group to change, precedes the new group record. The group's own
    // offsets therefore appear moved by 32: its name, at 36 within a group, is at 68 here.
    expectWireRoundTrip<M>({INT_PROBE(M, 32, 4, 3, group.rightCount)},
                           {
                               TEXT_PROBE(M, 0, "old", groupName),
                               TEXT_PROBE(M, 36, "memo", group.memo),
                               TEXT_PROBE(M, 68, "new", group.name),
                               TEXT_PROBE(M, 100, "Record", group.rights[0]),
                           });
}

TEST(MorrowRecords, AlarmRecordsSitAtTheirOffsets)
{
    using A = ALARM_IN_CONFIG_INFO;
    // Start of element 32, the one after the first 32 elements: 28 + 32 * 1560.
    constexpr size_t local = 49948;
    // Within an element the handler starts at 8. Its 32 PTZ links of 8 bytes begin at 32 and end
    // at 288, where the time sections follow with six sections of 28 bytes, 168 in all, for each
    // day.
    expectWireRoundTrip<A>({
        INT_PROBE(A, 10, 1, 1, header.canSnapshot),
        INT_PROBE(A, 20, 4, 4, header.analogChannelCount),
        INT_PROBE(A, 28, 1, 1, elements[0].enable),
        INT_PROBE(A, 28 + 31 * 1560 + 4, 4, 1, elements[31].sensorType),
        INT_PROBE(A, local + 8 + 32 + 31 * 8 + 4, 4, 255, elements[32].handler.ptzLinks[31].value),
        INT_PROBE(A, local + 8 + 288 + 6 * 168 + 5 * 28 + 24, 4, 59,
                  elements[32].handler.timeSections.days[6][5].endSecond),
        INT_PROBE(A, local + 8 + 1549, 1, 1, elements[32].handler.multiMedia),
    });

    using X = ABNORMAL_ALARM_CONFIG_INFO;
    // Probes reach into several alarm kinds in a row, so a size change in an early one shows up as
    // moved offsets in those after it.
    expectWireRoundTrip<X>({
        INT_PROBE(X, 9, 1, 1, noStorageSupported),
        INT_PROBE(X, 20 + 1476, 1, 1, noStorageDevice.handler.writeLog),
        INT_PROBE(X, 3132, 4, 10, storageLow.lowerLimit),
        INT_PROBE(X, 4708, 4, 0x0F, networkAbort.handler.recordMask),
        INT_PROBE(X, 6264 + 1468, 1, 1, ipConflict.handler.ptzOn),
    });

    using V = MOTION_ALARM_CONFIG_INFO;
    // The region holds one word per row from 36 on, so row 31 is at 160. The mask 0xFFFF sets the
    // low half of the word only, which shows its byte order.
    expectWireRoundTrip<V>({
        INT_PROBE(V, 16, 4, 2, header.alarmOutCount),
        INT_PROBE(V, 36 + 31 * 4, 4, 0xFFFF, region[31]),
        INT_PROBE(V, 188, 4, 600, handler.interval),
        INT_PROBE(V, 1716, 1, 1, gridValid),
    });
}

TEST(MorrowRecords, NetworkAndStorageRecordsSitAtTheirOffsets)
{
    using N = NET_CONFIG_INFO;
    // 172.16.5.20 in network order reads as this little-endian word.
    expectWireRoundTrip<N>({INT_PROBE(N, 68, 4, 0x140510AC, hostIp),
                            INT_PROBE(N, 148, 1, 1, dhcpEnabled),
                            INT_PROBE(N, 284, 4, 0x08080808, secondaryDns)},
                           {TEXT_PROBE(N, 113, "00:12:34:56:78:9a", mac)});

    using M = NET_EMAIL_CONFIG_INFO;
    // The sender begins at 209, right after a one-byte flag. Character arrays need no alignment,
    // so no gap may appear between them.
    expectWireRoundTrip<M>(
        {INT_PROBE(M, 72, 4, 465, smtpPort), INT_PROBE(M, 208, 1, 1, safeConnection)},
        {
            TEXT_PROBE(M, 209, "camera@example.org", sender),
            TEXT_PROBE(M, 273, "none", recipient),
            TEXT_PROBE(M, 593, "Alarm", subject),
        });

    using D = NET_DDNS_CONFIG_INFO;
    // Uses the last of the five entries, which starts at 324 + 4 * 336 = 1668. The domain at 66
    // and the password at 268 are counted from there.
    expectWireRoundTrip<D>(
        {INT_PROBE(D, 0, 4, 5, typeCount), INT_PROBE(D, 324 + 4 * 336, 1, 1, entries[4].enable)},
        {
            TEXT_PROBE(D, 4 + 4 * 64, "DynDNS", typeNames[4]),
            TEXT_PROBE(D, 324 + 4 * 336 + 66, "cam.example.org", entries[4].domain),
            TEXT_PROBE(D, 324 + 4 * 336 + 268, "secret", entries[4].password),
        });

    using S = SDK_StorageDeviceInformationAll;
    // A disk takes 616 bytes: 8 of its own and four partitions of 152. The last partition of the
    // last disk is probed, so an error in either size adds up and shows.
    expectWireRoundTrip<S>({
        INT_PROBE(S, 0, 4, 8, diskCount),
        INT_PROBE(S, 4 + 7 * 616 + 4, 4, 4, disks[7].partitionCount),
        INT_PROBE(S, 4 + 7 * 616 + 8 + 3 * 152 + 12, 4, 1024, disks[7].partitions[3].freeSizeMb),
        INT_PROBE(S, 4 + 7 * 616 + 8 + 3 * 152 + 56 + 24, 4, 30,
                  disks[7].partitions[3].endTime.second),
    });

    using R = RECORDSETTING_CONFIG;
    // Seven days of 168 bytes from 24 end at 1200, where the section types begin with six words
    // per day. The probed value joins two flags, so the word must hold a combination and not just
    // a single choice.
    expectWireRoundTrip<R>({
        INT_PROBE(R, 24 + 3 * 168 + 2 * 28 + 8, 4, 30, schedule.days[3][2].startMinute),
        INT_PROBE(R, 1200 + 24 * 6 + 4 * 5, 4, MORROW_SECTION_GENERAL | MORROW_SECTION_DETECT,
                  sectionTypes[6][5]),
        INT_PROBE(R, 1370, 1, 1, sdEnabled),
    });
}

#undef INT_PROBE
#undef TEXT_PROBE
