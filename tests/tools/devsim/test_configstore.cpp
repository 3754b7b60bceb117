// The emulator's configuration records: what a device starts with, how it takes writes, and the
// pieces of the wire protocol, driven without a network.
#include "configstore.h"
#include "morrow.h"
#include "vtwire.h"

#include <arpa/inet.h>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Tests DevSimConfigStore by calling it directly, either through record() for a whole record or
// through handle() with the wire requests that the fixture builds. getPiece and setPiece send one
// piece each, and write chains pieces into a whole record. recordOf and bytesOf turn bytes into
// structures and back. The expected numbers come from the one device that device() describes, and
// the session number passed to handle() keeps one connection's transfers and refusals apart from
// another's.
template <typename T> std::unique_ptr<T> recordOf(const Bytes& bytes)
{
    // make_unique zeroes the structure, so fields beyond the end of a short or empty answer read
    // as 0 instead of leftover memory.
    auto r = std::make_unique<T>();
    // The smaller size bounds the copy both ways: a longer answer cannot overrun the structure and
    // a shorter one is not read past its end.
    memcpy(static_cast<void*>(r.get()), bytes.data(), std::min(bytes.size(), sizeof(T)));
    return r;
}

// The counts differ from each other so that a mix-up shows. Channels add up to 4 + 2 = 6, numbered
// 0 to 5, and alarm inputs run from 0 to 2.
DevSimDevice device()
{
    DevSimDevice d;
    d.serial = "SN9001";
    d.analogChannels = 4;
    d.digitalChannels = 2;
    d.alarmInputs = 3;
    d.alarmOutputs = 2;
    d.users = {{"admin", "pw", false}};
    d.address = "10.1.2.3";
    return d;
}

// GoogleTest builds a new fixture for each test, so writes, faults and sessions never carry over
// from one test to the next. Device 0 is the only device in the store.
class ConfigStore : public testing::Test
{
protected:
    DevSimConfigStore store{{device()}};

    // One piece of a read, as the layer asks for it: the answer's payload.
    Bytes getPiece(uint32_t session, int32_t command, int32_t channel, uint32_t offset)
    {
        // The request is command, channel and offset, four bytes each. In the answer the tests
        // read the result word at 0, the record's total size at 4, this piece's length at 12, and
        // the data from 16.
        uint8_t request[VTW_CONFIG_GET_REQ_SIZE];
        vtwPutInt(request, command);
        vtwPutInt(request + 4, channel);
        vtwPut32(request + 8, offset);
        return store.handle(0, session, VTW_CONFIG_GET_REQ, request);
    }

    int32_t setPiece(uint32_t session, int32_t command, int32_t channel, uint32_t total,
                     uint32_t offset, const Bytes& piece)
    {
        // The request has a fixed size and is zero-filled, so a short last piece is padded. The
        // piece's real length goes into the field at 16, and the piece must fit in what is left
        // after the first 20 bytes.
        Bytes request(VTW_CONFIG_SET_REQ_SIZE, 0);
        vtwPutInt(request.data(), command);
        vtwPutInt(request.data() + 4, channel);
        vtwPut32(request.data() + 8, total);
        vtwPut32(request.data() + 12, offset);
        vtwPut32(request.data() + 16, uint32_t(piece.size()));
        memcpy(request.data() + 20, piece.data(), piece.size());
        return vtwGetInt(store.handle(0, session, VTW_CONFIG_SET_REQ, request.data()).data());
    }

    // A whole record written piece after piece: the last piece's answer.
    int32_t write(uint32_t session, int32_t command, const Bytes& record)
    {
        // An empty record sends no piece at all and returns this 0.
        int32_t answer = 0;
        for (uint32_t offset = 0; offset < record.size(); offset += VTW_CONFIG_PIECE) {
            // Full pieces, then whatever remains. A record smaller than VTW_CONFIG_PIECE goes out
            // as a single piece at offset 0, which is also its last.
            const size_t length = std::min<size_t>(VTW_CONFIG_PIECE, record.size() - offset);
            // Earlier answers are overwritten, so a refusal of a middle piece shows only if the
            // last piece is refused too. The channel is fixed at -1, so this suits records that
            // belong to the whole device.
            answer = setPiece(session, command, -1, uint32_t(record.size()), offset,
                              Bytes(record.begin() + offset, record.begin() + offset + length));
        }
        return answer;
    }

    // Why the device refused the session's last account change, as the session reads it.
    int32_t refusal(uint32_t session)
    {
        // Reading the reason also clears it, so a second call for the same session returns
        // MORROW_ACCOUNT_NO_REASON. The payload is a single four-byte number, hence the total of
        // 4.
        const Bytes answer = getPiece(session, MORROW_CMD_ACCOUNT_REFUSAL, -1, 0);
        EXPECT_EQ(vtwGetInt(answer.data()), 0);
        EXPECT_EQ(vtwGet32(answer.data() + 4), 4u);
        return vtwGetInt(answer.data() + 16);
    }
};

// The inverse of recordOf: it copies the structure's memory as it stands, so callers zero the
// structure first to keep unset fields at 0.
template <typename T> Bytes bytesOf(const T& record)
{
    const auto* p = reinterpret_cast<const uint8_t*>(&record);
    return Bytes(p, p + sizeof(T));
}

TEST_F(ConfigStore, StartsWithPlausibleRecords)
{
    const auto users = recordOf<_USER_MANAGE_INFO>(store.record(0, MORROW_CMD_USER_MANAGE, -1));
    // device() names one user. The second, "default", is added by the store itself. The count is
    // asserted because the entries are indexed afterwards.
    ASSERT_EQ(users->userCount, 2);
    EXPECT_STREQ(users->users[0].name, "admin");
    EXPECT_STREQ(users->users[0].password, "pw");
    EXPECT_STREQ(users->users[0].groupName, "admin");
    EXPECT_EQ(users->users[0].reserved, 1);
    EXPECT_STREQ(users->users[1].name, "default");
    EXPECT_STREQ(users->users[1].groupName, "user");
    ASSERT_EQ(users->groupCount, 2);
    // The admin group holds as many rights as there are right names, while the user group must
    // hold fewer.
    EXPECT_EQ(users->groups[0].rightCount, users->rightCount);
    EXPECT_LT(users->groups[1].rightCount, users->rightCount);
    EXPECT_STREQ(users->rightNames[0], "ShutDown");
    EXPECT_STREQ(users->rightNames[users->rightCount - 1], "Replay_06");

    const auto disks =
        recordOf<SDK_StorageDeviceInformationAll>(store.record(0, MORROW_CMD_DISK_INFO, -1));
    ASSERT_EQ(disks->diskCount, 2);
    EXPECT_EQ(disks->disks[1].partitionCount, 2);
    EXPECT_LE(disks->disks[1].partitions[0].freeSizeMb, disks->disks[1].partitions[0].totalSizeMb);

    // The channel argument selects the record here: 1001 gives the one that reads as
    // NET_DDNS_CONFIG_INFO.
    const auto ddns = recordOf<NET_DDNS_CONFIG_INFO>(store.record(0, MORROW_CMD_NET_SERVICE, 1001));
    EXPECT_EQ(ddns->typeCount, 3);
    EXPECT_STREQ(ddns->typeNames[2], "FreeDDNS");

    const auto net = recordOf<NET_CONFIG_INFO>(store.record(0, MORROW_CMD_NET_COMMON, -1));
    in_addr a{};
    inet_pton(AF_INET, "10.1.2.3", &a);
    // inet_pton writes network byte order, so this also fixes the byte order in which the record
    // keeps the address.
    EXPECT_EQ(net->hostIp, a.s_addr);
    EXPECT_STREQ(net->mac, "00:11:22:33:44:55");

    const auto version =
        recordOf<SYSTEM_VIRSION_INFO>(store.record(0, MORROW_CMD_SYSTEM_VERSION, -1));
    EXPECT_EQ(version->channelCountA, 4);
    EXPECT_EQ(version->channelCountB, 2);
    EXPECT_EQ(version->alarmInCount, 3);

    const auto encode = recordOf<ENCODE_CONFIG_INFO>(store.record(0, MORROW_CMD_ENCODE, -1));
    EXPECT_EQ(encode->channelCount, 6);
    // Index 5 is the last of the six channels and is filled in. Index 6 exists in the array but
    // must stay zero.
    EXPECT_EQ(encode->encodeChannels[5].mainStream.format.frameRate, 25);
    EXPECT_EQ(encode->encodeChannels[6].mainStream.format.frameRate, 0);

    const auto names =
        recordOf<SDK_ChannelNameConfigAll>(store.record(0, MORROW_CMD_CHANNEL_NAME, -1));
    EXPECT_STREQ(names->channelNames[0], "CAM01");
    EXPECT_STREQ(names->channelNames[5], "CAM06");
    EXPECT_STREQ(names->channelNames[6], "");
}

TEST_F(ConfigStore, KeepsRecordsPerChannelWhereTheCommandHasOne)
{
    // Camera records cover analog and digital channels together, so 5 is the last and 6 gives an
    // empty answer.
    EXPECT_EQ(store.record(0, MORROW_CMD_CAMERA, 5).size(), sizeof(CAMERA_PARAM_INFO));
    EXPECT_TRUE(store.record(0, MORROW_CMD_CAMERA, 6).empty());
    EXPECT_EQ(store.record(0, MORROW_CMD_ALARM_IN, 2).size(), sizeof(ALARM_IN_CONFIG_INFO));
    EXPECT_TRUE(store.record(0, MORROW_CMD_ALARM_IN, 3).empty());
    // Digital alarm inputs are numbered after the analog channels: with 4 of those, 3 is refused
    // and 4 is accepted.
    EXPECT_TRUE(store.record(0, MORROW_CMD_ALARM_IN_DIGITAL, 3).empty());
    EXPECT_FALSE(store.record(0, MORROW_CMD_ALARM_IN_DIGITAL, 4).empty());
    // Adding a user is a write with no record behind it, so reading it back gives nothing.
    EXPECT_TRUE(store.record(0, MORROW_CMD_USER_ADD, -1).empty());
    // There is no device 1, and the store answers with an empty record.
    EXPECT_TRUE(store.record(1, MORROW_CMD_GENERAL, -1).empty());

    // A channel's record is its own.
    auto motion = recordOf<MOTION_ALARM_CONFIG_INFO>(store.record(0, MORROW_CMD_MOTION_ALARM, 1));
    motion->sensitivity = 6;
    const auto* p = reinterpret_cast<const uint8_t*>(motion.get());
    const Bytes bytes(p, p + sizeof *motion);
    // The total equals the length of this one piece, so the write is complete at once and takes
    // effect.
    ASSERT_EQ(setPiece(1, MORROW_CMD_MOTION_ALARM, 1, uint32_t(bytes.size()), 0, bytes), 0);
    EXPECT_EQ(recordOf<MOTION_ALARM_CONFIG_INFO>(store.record(0, MORROW_CMD_MOTION_ALARM, 1))
                  ->sensitivity,
              6);
    // Channel 2 still has the starting value 3, so the write to channel 1 did not reach a shared
    // record.
    EXPECT_EQ(recordOf<MOTION_ALARM_CONFIG_INFO>(store.record(0, MORROW_CMD_MOTION_ALARM, 2))
                  ->sensitivity,
              3);
}

TEST_F(ConfigStore, PiecesMustComeInOrderWithinTheirSession)
{
    const Bytes first = getPiece(1, MORROW_CMD_PTZ, -1, 0);
    EXPECT_EQ(vtwGetInt(first.data()), 0);
    EXPECT_EQ(vtwGet32(first.data() + 4), sizeof(PTZ_CONFIG_INFO));
    EXPECT_EQ(vtwGet32(first.data() + 12), VTW_CONFIG_PIECE);
    // Another session has no read under way; this one must ask for the next piece.
    EXPECT_EQ(vtwGetInt(getPiece(2, MORROW_CMD_PTZ, -1, VTW_CONFIG_PIECE).data()), -10002);
    // Skips the piece at VTW_CONFIG_PIECE, which is the one that was due.
    EXPECT_EQ(vtwGetInt(getPiece(1, MORROW_CMD_PTZ, -1, 2 * VTW_CONFIG_PIECE).data()), -10002);
    // This offset was right before the skip. The refusal ended the read, so the session has to
    // begin again at offset 0.
    EXPECT_EQ(vtwGetInt(getPiece(1, MORROW_CMD_PTZ, -1, VTW_CONFIG_PIECE).data()), -10002);

    const Bytes ptz = store.record(0, MORROW_CMD_PTZ, -1);
    const Bytes head(ptz.begin(), ptz.begin() + VTW_CONFIG_PIECE);
    // The second piece of the record, which therefore has to be at least two pieces long.
    const Bytes next(ptz.begin() + VTW_CONFIG_PIECE, ptz.begin() + 2 * VTW_CONFIG_PIECE);
    EXPECT_EQ(setPiece(3, MORROW_CMD_PTZ, -1, uint32_t(ptz.size()), 0, head), 0);
    // Sends the right bytes at the wrong offset: one piece has arrived, so VTW_CONFIG_PIECE was
    // expected and twice that is refused.
    EXPECT_EQ(setPiece(3, MORROW_CMD_PTZ, -1, uint32_t(ptz.size()), 2 * VTW_CONFIG_PIECE, next),
              -10002);
    // The session ended: what it had sent is gone.
    EXPECT_EQ(setPiece(4, MORROW_CMD_PTZ, -1, uint32_t(ptz.size()), 0, head), 0);
    store.forgetSession(4);
    // The same piece would have been the next one in order had the session not been forgotten.
    EXPECT_EQ(setPiece(4, MORROW_CMD_PTZ, -1, uint32_t(ptz.size()), VTW_CONFIG_PIECE, next),
              -10002);
    // A write counts only once the whole record is in, and no session above got that far.
    EXPECT_EQ(store.writeCount(0, MORROW_CMD_PTZ), 0);
}

TEST_F(ConfigStore, FaultsApplyUntilCleared)
{
    store.answerCommand(MORROW_CMD_GENERAL, -11400);
    EXPECT_EQ(vtwGetInt(getPiece(1, MORROW_CMD_GENERAL, -1, 0).data()), -11400);
    // Asked twice to show that the fault stays until it is cleared and is not used up by the first
    // answer.
    EXPECT_EQ(vtwGetInt(getPiece(1, MORROW_CMD_GENERAL, -1, 0).data()), -11400);
    EXPECT_EQ(vtwGetInt(getPiece(1, MORROW_CMD_NET_COMMON, -1, 0).data()), 0);
    store.clearFaults();
    store.resizeCommand(MORROW_CMD_NET_COMMON, -16);
    // The record is 516 bytes, so -16 announces 500.
    EXPECT_EQ(vtwGet32(getPiece(2, MORROW_CMD_NET_COMMON, -1, 0).data() + 4), 500u);
    store.resizeCommand(MORROW_CMD_NET_COMMON, 16);
    // A second resize replaces the first: 516 + 16 = 532. Adding the two up would have given 516
    // again.
    EXPECT_EQ(vtwGet32(getPiece(2, MORROW_CMD_NET_COMMON, -1, 0).data() + 4), 532u);
    store.clearFaults();
    EXPECT_EQ(vtwGet32(getPiece(2, MORROW_CMD_NET_COMMON, -1, 0).data() + 4), 516u);
}

TEST_F(ConfigStore, GuardsItsOwnAccounts)
{
    char name[32] = "admin";
    // Copied before the buffer is reused. The strcpy calls below leave old bytes after the
    // terminator, which do not matter because a name ends at its first zero.
    const Bytes admin(name, name + 32);
    EXPECT_EQ(setPiece(1, MORROW_CMD_USER_DELETE, -1, 32, 0, admin), -10002);
    strcpy(name, "nobody");
    // An unknown user has its own error word, -11302, while deleting the device's own account
    // gives the general -10002.
    EXPECT_EQ(setPiece(1, MORROW_CMD_USER_DELETE, -1, 32, 0, Bytes(name, name + 32)), -11302);
    strcpy(name, "admin");
    // The name is now that of a group, which is refused as well.
    EXPECT_EQ(setPiece(1, MORROW_CMD_GROUP_DELETE, -1, 32, 0, Bytes(name, name + 32)), -10002);
    EXPECT_EQ(recordOf<_USER_MANAGE_INFO>(store.record(0, MORROW_CMD_USER_MANAGE, -1))->userCount,
              2);
}

// Each account rule refuses with its own reason, kept for the connection that asked and read
// once; the error word is the plain one it always was, and the accounts stay as they were.
TEST_F(ConfigStore, EachAccountRefusalKeepsItsReasonForTheConnection)
{
    // This and the following helpers each build the record of one account command. They start from
    // a zeroed structure, so fields they do not set are empty.
    auto user = [](const char* name, const char* group) {
        _USER_INFO u{};
        strcpy(u.name, name);
        strcpy(u.groupName, group);
        return bytesOf(u);
    };
    auto group = [](const char* name) {
        _USER_GROUP_INFO g{};
        strcpy(g.name, name);
        return bytesOf(g);
    };
    auto modifyUser = [](const char* current, const char* name, const char* group) {
        _CONF_MODIFYUSER m{};
        strcpy(m.userName, current);
        strcpy(m.user.name, name);
        strcpy(m.user.groupName, group);
        return bytesOf(m);
    };
    auto modifyGroup = [](const char* current, const char* name) {
        _CONF_MODIFYGROUP m{};
        strcpy(m.groupName, current);
        strcpy(m.group.name, name);
        return bytesOf(m);
    };
    auto password = [](const char* name, const char* old) {
        _CONF_MODIFY_PSW m{};
        strcpy(m.userName, name);
        strcpy(m.password, old);
        strcpy(m.newPassword, "new");
        return bytesOf(m);
    };
    // The delete commands take a bare name in a fixed-length field, so the text is padded with
    // zeros to MORROW_NAME_BYTES.
    auto name = [](const char* text) {
        Bytes field(MORROW_NAME_BYTES, 0);
        memcpy(field.data(), text, strlen(text));
        return field;
    };
    struct Case
    {
        const char* what;
        int32_t command;
        Bytes record;
        // The word is the direct answer to the write, and the reason is what refusal() reads
        // afterwards. Many cases share -10002, so only the reason tells an existing user from a
        // missing group.
        int32_t word;
        int32_t reason;
    };
    const Case cases[] = {
        {"add an existing user", MORROW_CMD_USER_ADD, user("admin", "admin"), -10002,
         MORROW_ACCOUNT_USER_EXISTS},
        {"add a user to no group", MORROW_CMD_USER_ADD, user("ann", "night"), -10002,
         MORROW_ACCOUNT_NO_GROUP},
        {"add a user without a name", MORROW_CMD_USER_ADD, user("", "admin"), -10002,
         MORROW_ACCOUNT_NO_REASON},
        {"add an existing group", MORROW_CMD_GROUP_ADD, group("user"), -10002,
         MORROW_ACCOUNT_GROUP_EXISTS},
        {"modify an unknown user", MORROW_CMD_USER_MODIFY, modifyUser("nobody", "x", "admin"),
         -11302, MORROW_ACCOUNT_NO_USER},
        {"rename a user to a taken name", MORROW_CMD_USER_MODIFY,
         modifyUser("admin", "default", "admin"), -10002, MORROW_ACCOUNT_USER_EXISTS},
        {"move a user to no group", MORROW_CMD_USER_MODIFY, modifyUser("admin", "admin", "night"),
         -10002, MORROW_ACCOUNT_NO_GROUP},
        {"modify an unknown group", MORROW_CMD_GROUP_MODIFY, modifyGroup("night", "late"), -10002,
         MORROW_ACCOUNT_NO_GROUP},
        {"rename a group to a taken name", MORROW_CMD_GROUP_MODIFY, modifyGroup("admin", "user"),
         -10002, MORROW_ACCOUNT_GROUP_EXISTS},
        {"password of an unknown user", MORROW_CMD_PASSWORD_MODIFY, password("nobody", "pw"),
         -11302, MORROW_ACCOUNT_NO_USER},
        {"wrong old password", MORROW_CMD_PASSWORD_MODIFY, password("admin", "wrong"), -11301,
         MORROW_ACCOUNT_WRONG_PASSWORD},
        {"delete an unknown user", MORROW_CMD_USER_DELETE, name("nobody"), -11302,
         MORROW_ACCOUNT_NO_USER},
        {"delete a reserved user", MORROW_CMD_USER_DELETE, name("default"), -10002,
         MORROW_ACCOUNT_RESERVED_USER},
        {"delete an unknown group", MORROW_CMD_GROUP_DELETE, name("night"), -10002,
         MORROW_ACCOUNT_NO_GROUP},
        {"delete a group in use", MORROW_CMD_GROUP_DELETE, name("user"), -10002,
         MORROW_ACCOUNT_GROUP_IN_USE},
    };
    // Taken once before the loop. Each case must leave the accounts exactly like this, which also
    // keeps the cases independent of their order.
    const Bytes accounts = store.record(0, MORROW_CMD_USER_MANAGE, -1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(write(1, c.command, c.record), c.word);
        // Comes before session 1 reads its own reason, to show that another session neither sees
        // the reason nor uses it up.
        EXPECT_EQ(refusal(2), MORROW_ACCOUNT_NO_REASON); // another connection's
        EXPECT_EQ(refusal(1), c.reason);
        EXPECT_EQ(refusal(1), MORROW_ACCOUNT_NO_REASON); // answered once
        EXPECT_EQ(store.record(0, MORROW_CMD_USER_MANAGE, -1), accounts);
    }

    // A later write of the connection, taken, leaves no reason behind; nor does an ended one.
    ASSERT_EQ(write(1, MORROW_CMD_GROUP_ADD, group("user")), -10002);
    // The refused write just before left a reason unread. This accepted one must clear it, or the
    // next read would still say that the group exists.
    EXPECT_EQ(write(1, MORROW_CMD_GROUP_ADD, group("night")), 0);
    EXPECT_EQ(refusal(1), MORROW_ACCOUNT_NO_REASON);
    ASSERT_EQ(write(3, MORROW_CMD_GROUP_ADD, group("user")), -10002);
    store.forgetSession(3);
    EXPECT_EQ(refusal(3), MORROW_ACCOUNT_NO_REASON);
}

} // namespace
