// Raw configuration reads and writes of the native layer against the emulator.
#include "configstore.h"
#include "devsim.h"
#include "morrow.h"
#include "vantrel.h"
#include "vtwire.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Fixture with an emulator of its own for a test: SetUp starts one simulated device and logs in,
// get and set go through the native layer over loopback, and store() looks straight at the
// emulator's records. Comparing the two sides shows what really travelled.
class VantrelConfig : public testing::Test
{
protected:
    void SetUp() override
    {
        DevSimDevice d;
        d.serial = "SN8001";
        d.users = {{"admin", "pw", false}};
        DevSimConfig config;
        config.devices = {d};
        sim = std::make_unique<DevSim>(config);
        std::string error;
        // A fatal failure in SetUp skips the test body, but googletest still runs TearDown, so sim
        // must already exist here.
        ASSERT_TRUE(sim->start(&error)) << error;
        VT_Init(nullptr, nullptr);
        VT_SetConnectTime(5000, 1);
        VT_SetAnswerTime(5000);
        uint8_t info[VT_DEVICE_INFO_SIZE];
        int32_t loginError = 0;
        // Name and password must match the user given to the device above.
        login = VT_Login("127.0.0.1", uint16_t(sim->devicePort(0)), "admin", "pw", info,
                         &loginError, 0);
        ASSERT_GT(login, 0) << loginError;
    }

    void TearDown() override
    {
        // The client side closes first, while the emulator it is connected to is still up.
        VT_Cleanup();
        sim->stop();
    }

    DevSimConfigStore& store() { return sim->configStore(); }

    // The vector's size is the buffer length offered to the layer, so the caller sizes it
    // beforehand; it is not resized to the record.
    int32_t get(int32_t command, int32_t channel, Bytes* out, int32_t* returned,
                int timeoutMs = 2000)
    {
        return VT_GetDevConfig(login, command, channel, out->data(), int32_t(out->size()), returned,
                               timeoutMs);
    }

    // The vector's size is also the record length sent, which lets a test write a wrong size on
    // purpose.
    int32_t set(int32_t command, int32_t channel, const Bytes& bytes, int timeoutMs = 2000)
    {
        return VT_SetDevConfig(login, command, channel, bytes.data(), int32_t(bytes.size()),
                               timeoutMs);
    }

    std::unique_ptr<DevSim> sim;
    int32_t login = 0;
};

TEST_F(VantrelConfig, LargeRecordsTravelWholeInPieces)
{
    const Bytes kept = store().record(0, MORROW_CMD_ENCODE, -1);
    ASSERT_EQ(kept.size(), sizeof(ENCODE_CONFIG_INFO));
    // The filler makes a byte that the read left out show up in the comparison, unless the record
    // holds 0xEE there too.
    Bytes read(kept.size(), 0xEE);
    int32_t returned = 0;
    EXPECT_EQ(get(MORROW_CMD_ENCODE, -1, &read, &returned), 1);
    EXPECT_EQ(returned, int32_t(kept.size()));
    EXPECT_EQ(read, kept);

    Bytes changed = kept;
    // XOR with 0xFF is sure to change a byte. The four positions must differ, because two flips of
    // the same byte would cancel out.
    changed.front() ^= 0xFF;
    changed[changed.size() / 2] ^= 0xFF;
    changed[VTW_CONFIG_PIECE] ^= 0xFF; // the first byte of the second piece
    changed.back() ^= 0xFF;
    EXPECT_EQ(set(MORROW_CMD_ENCODE, -1, changed), 1);
    EXPECT_EQ(store().record(0, MORROW_CMD_ENCODE, -1), changed);
}

TEST_F(VantrelConfig, AShortBufferGetsTheStartAndTheTrueLength)
{
    const Bytes kept = store().record(0, MORROW_CMD_GENERAL, -1);
    Bytes read(100, 0xEE);
    int32_t returned = 0;
    EXPECT_EQ(get(MORROW_CMD_GENERAL, -1, &read, &returned), 1);
    // The length reported is the record's, not the 100 bytes copied, so a caller sees a cut-off
    // read by a value above its buffer size.
    EXPECT_EQ(returned, int32_t(sizeof(GENERAL_CONFIG_INFO)));
    EXPECT_EQ(read, Bytes(kept.begin(), kept.begin() + 100));

    // A longer buffer keeps what lies past the record.
    Bytes longer(kept.size() + 8, 0xEE);
    EXPECT_EQ(get(MORROW_CMD_GENERAL, -1, &longer, &returned), 1);
    EXPECT_EQ(returned, int32_t(kept.size()));
    EXPECT_EQ(Bytes(longer.begin() + long(kept.size()), longer.end()), Bytes(8, 0xEE));
}

// One refused call. The size is the buffer offered for a read or the bytes sent for a write.
struct RefusalCase
{
    const char* name;
    bool write;
    int32_t command;
    int32_t channel;
    int32_t size;
    int32_t error;
};

// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// RefusalCase.
void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class VantrelConfigRefusal : public VantrelConfig, public testing::WithParamInterface<RefusalCase>
{};

TEST_P(VantrelConfigRefusal, ComesBackAsTheDevicesWord)
{
    const RefusalCase c = GetParam();
    Bytes bytes(size_t(c.size), 0);
    // Starting from -1 shows that a refused read really sets the length to 0.
    int32_t returned = -1;
    const int32_t result =
        c.write ? set(c.command, c.channel, bytes) : get(c.command, c.channel, &bytes, &returned);
    EXPECT_EQ(result, c.error);
    EXPECT_EQ(VT_GetLastError(), c.error);
    if (!c.write) {
        EXPECT_EQ(returned, 0);
    }
}

// The names may contain spaces because no name generator is given: they are just printed, and the
// cases are numbered 0 to 5.
INSTANTIATE_TEST_SUITE_P(
    Device, VantrelConfigRefusal,
    testing::Values(
        RefusalCase{"unknown command", false, 77, -1, 16, VT_ERR_NOT_SUPPORTED},
        RefusalCase{"read of a write-only command", false, MORROW_CMD_USER_ADD, -1, 4232,
                    VT_ERR_NOT_SUPPORTED},
        RefusalCase{"write of a read-only command", true, MORROW_CMD_DISK_INFO, -1, 4932,
                    VT_ERR_NOT_SUPPORTED},
        RefusalCase{"channel out of range", false, MORROW_CMD_CAMERA, 4, 11188, VT_ERR_INVALID_ARG},
        RefusalCase{"unknown service", false, MORROW_CMD_NET_SERVICE, 4242, 16, VT_ERR_INVALID_ARG},
        RefusalCase{"write of the wrong size", true, MORROW_CMD_GENERAL, -1, 8000,
                    VT_ERR_INVALID_ARG}));

TEST_F(VantrelConfig, BadArgumentsAndUnknownLoginsAreRefusedHere)
{
    Bytes bytes(16);
    // A start value other than 0 proves that even a refused call resets the length.
    int32_t returned = 5;
    EXPECT_EQ(VT_GetDevConfig(login, 5, -1, nullptr, 16, &returned, 1000), VT_ERR_INVALID_ARG);
    EXPECT_EQ(returned, 0);
    EXPECT_EQ(VT_GetDevConfig(login, 5, -1, bytes.data(), 0, &returned, 1000), VT_ERR_INVALID_ARG);
    EXPECT_EQ(VT_GetDevConfig(login, 5, -1, bytes.data(), 16, nullptr, 1000), VT_ERR_INVALID_ARG);
    EXPECT_EQ(VT_SetDevConfig(login, 5, -1, nullptr, 16, 1000), VT_ERR_INVALID_ARG);
    // The vector holds 16 bytes while the size claims one more than the maximum, so the size has
    // to be checked before the data is read.
    EXPECT_EQ(VT_SetDevConfig(login, 5, -1, bytes.data(), int32_t(VTW_CONFIG_MAX) + 1, 1000),
              VT_ERR_INVALID_ARG);
    // The other arguments are valid here, which leaves the login handle as the reason for the
    // refusal.
    EXPECT_EQ(VT_GetDevConfig(login + 100, 5, -1, bytes.data(), 16, &returned, 1000),
              VT_ERR_NOT_FOUND);
    EXPECT_EQ(VT_SetDevConfig(login + 100, 5, -1, bytes.data(), 16, 1000), VT_ERR_NOT_FOUND);
}

TEST_F(VantrelConfig, AWriteRefusedAtItsEndChangesNothing)
{
    const Bytes kept = store().record(0, MORROW_CMD_DISPLAY, -1);
    Bytes changed = kept;
    changed[10] ^= 1;
    // The injected answer must come back with its number unchanged.
    store().answerCommand(MORROW_CMD_DISPLAY, -11404);
    EXPECT_EQ(set(MORROW_CMD_DISPLAY, -1, changed), -11404);
    EXPECT_EQ(store().record(0, MORROW_CMD_DISPLAY, -1), kept);
    // The same bytes pass once the fault is gone, so the refusal came from the fault and not from
    // the data.
    store().clearFaults();
    EXPECT_EQ(set(MORROW_CMD_DISPLAY, -1, changed), 1);
    EXPECT_EQ(store().record(0, MORROW_CMD_DISPLAY, -1), changed);
}

TEST_F(VantrelConfig, TheWholeTransferHasOneTimeLimit)
{
    // Three answers of 200 add up to 600, over the limit of 300, although a single piece stays
    // within it. A limit counted per piece would let this read succeed.
    sim->setAnswerDelay(200);
    Bytes read(sizeof(PTZ_CONFIG_INFO)); // three pieces, each answered late
    int32_t returned = 0;
    EXPECT_EQ(get(MORROW_CMD_PTZ, -1, &read, &returned, 300), VT_ERR_TIMEOUT);
    sim->setAnswerDelay(0);
    // The login must still work after the timeout, with late answers possibly still on their way.
    EXPECT_EQ(get(MORROW_CMD_PTZ, -1, &read, &returned), 1);
}

TEST_F(VantrelConfig, AnAnswerThatIsNotTheProtocolEndsTheLogin)
{
    // Armed after SetUp, and for the configuration read alone, so the login exchange is not
    // touched.
    sim->garbleNext(VTW_CONFIG_GET_REQ, DevSim::Garbage::Truncated);
    Bytes read(516);
    int32_t returned = 0;
    EXPECT_EQ(get(MORROW_CMD_NET_COMMON, -1, &read, &returned), VT_ERR_PROTOCOL);
}

} // namespace
