/*
 * Runs the message hub with small stub modules and checks how messages find their way between the
 * application and the modules. A request posted from the application goes to the module its code
 * belongs to; the module answers at once, or parks the request, asks the login module and answers
 * when that reply arrives. Replies for the application leave through the upcall, which the fixture
 * collects in a log. The hub delivers on its own time, so tests wait for the log and use a later
 * request as proof that an earlier one has been dealt with.
 */
#include "cframeparts.h"
#include "clogicmdl.h"
#include "waitfor.h"

#include <gtest/gtest.h>
#include <mutex>
#include <vector>

namespace {

// Collects what the hub hands to the application side.
struct UpcallLog
{
    std::mutex mutex;
    std::vector<ProcessMessage> messages;

    // Static, because the hub takes a plain function and a user pointer, which here is the log. It
    // stores a copy, so the log does not depend on how long the hub keeps the message.
    static int collect(const ProcessMessage* message, void* user)
    {
        auto* log = static_cast<UpcallLog*>(user);
        std::lock_guard lock(log->mutex);
        log->messages.push_back(*message);
        return 0;
    }
    size_t size()
    {
        std::lock_guard lock(mutex);
        return messages.size();
    }
    // Throws when the index is past the end, so callers wait for the size first.
    ProcessMessage at(size_t i)
    {
        std::lock_guard lock(mutex);
        return messages.at(i);
    }
};

// A live-view module for the tests: refuses code 155, parks 152 until the login module answers.
class ParkingModule : public CProcessBase
{
public:
    using CProcessBase::CProcessBase;
    std::mutex mutex;
    std::vector<ProcessMessage> notes;

protected:
    // Holds the request and sends a login request in its place; onReply picks it up again when the
    // login module has answered.
    int onRequest(const ProcessMessage& m) override
    {
        if (m.code != 152)
            return -1;
        ProcessMessage login = m.applicationPart();
        login.code = 202;
        login.kind = MSG_REQUEST;
        login.source = MODULE_MONITOR;
        login.destination = MODULE_LOGIN;
        // The key of the held request travels in extra. A reply copies that field from its
        // request, so the key comes back with the login's answer.
        login.extra = holdRequest(m);
        postMessage(login);
        // Zero means that the answer follows later; -1 above makes the base class send a refusal
        // right away.
        return 0;
    }
    void onReply(const ProcessMessage& reply, const ProcessMessage&) override
    {
        ProcessMessage parked;
        // A key can be taken once, so a second reply to the same login request ends here without a
        // second answer.
        if (takeHeldRequest(reply.extra, parked) != 0)
            return;
        // makeReply swaps the two sides, so with these set the answer goes from the live-view
        // module to the application.
        parked.source = MODULE_APP;
        parked.destination = MODULE_MONITOR;
        ProcessMessage answer;
        makeReply(parked, answer, reply.result);
        postMessage(answer);
    }
    void onNotify(const ProcessMessage& m) override
    {
        std::lock_guard lock(mutex);
        notes.push_back(m);
    }
};

// A login module for the tests: answers every request with 1, twice when args[1] asks for it.
class LoginModule : public CProcessBase
{
public:
    using CProcessBase::CProcessBase;

protected:
    // Posts its replies itself and returns 0, so the base class adds none of its own.
    int onRequest(const ProcessMessage& m) override
    {
        ProcessMessage reply;
        makeReply(m, reply, 1);
        postMessage(reply);
        if (m.args[1] == 2)
            postMessage(reply);
        return 0;
    }
};

// Stands in for device control and keeps the notifications it is given, for the test to read under
// the mutex.
class RecordingModule : public CProcessBase
{
public:
    using CProcessBase::CProcessBase;
    std::mutex mutex;
    std::vector<ProcessMessage> notes;

protected:
    void onNotify(const ProcessMessage& m) override
    {
        std::lock_guard lock(mutex);
        notes.push_back(m);
    }
};

class MessageBus : public testing::Test
{
protected:
    // The factories are set before the hub is made, as it gets its modules from them. Two of them
    // also note the module's address, so tests can look inside it.
    void SetUp() override
    {
        saved = CFrameParts::instance();
        // Only the modules of the test: every other part of the library is absent.
        CFrameParts& parts = CFrameParts::instance();
        parts = CFrameParts{};
        parts.monitor = [this](CLogicMdl* hub) { return monitor = new ParkingModule(hub); };
        parts.login = [](CLogicMdl* hub) { return new LoginModule(hub); };
        parts.devControl = [this](CLogicMdl* hub) { return devControl = new RecordingModule(hub); };
        hub = std::make_unique<CLogicMdl>();
        hub->setUpcall(&UpcallLog::collect, &log);
    }
    // The hub goes first: until then it may still call into the log and the modules.
    void TearDown() override
    {
        hub.reset();
        CFrameParts::instance() = saved;
    }

    // The sequence is how a test recognises the reply, which carries it back unchanged.
    static ProcessMessage request(int code, int sequence, intptr_t arg0 = 0)
    {
        ProcessMessage m;
        m.code = code;
        m.kind = MSG_REQUEST;
        m.sequence = sequence;
        m.args[kArgChannel] = arg0;
        return m;
    }

    CFrameParts saved;
    // Set by the factories and not owned here; use them only while the hub exists.
    ParkingModule* monitor = nullptr;
    RecordingModule* devControl = nullptr;
    UpcallLog log;
    std::unique_ptr<CLogicMdl> hub;
};

} // namespace

// Both ends of the ranges are tried: 199 still belongs to live view, 200 and 201 stay with the
// hub, and login begins at 202. A negative code goes to the hub as well.
TEST(MessageRouting, CodeRangesChooseTheModule)
{
    const struct
    {
        int code;
        int destination;
    } cases[] = {
        {150, MODULE_HUB},         {151, MODULE_HUB},         {152, MODULE_MONITOR},
        {199, MODULE_MONITOR},     {200, MODULE_HUB},         {201, MODULE_HUB},
        {202, MODULE_LOGIN},       {249, MODULE_LOGIN},       {250, MODULE_HUB},
        {252, MODULE_CONFIGURE},   {349, MODULE_CONFIGURE},   {350, MODULE_HUB},
        {352, MODULE_DEV_CONTROL}, {399, MODULE_DEV_CONTROL}, {400, MODULE_HUB},
        {402, MODULE_PLAYBACK},    {499, MODULE_PLAYBACK},    {500, MODULE_HUB},
        {-3, MODULE_HUB},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CLogicMdl::destinationOfCode(c.code), c.destination) << "code " << c.code;
}

// Everything but kind, result and the two sides is carried over; the parking module relies on this
// for extra, and the application for the sequence.
TEST(MessageRouting, ReplyCopiesTheRequestWithSidesSwapped)
{
    ProcessMessage m;
    m.code = 155;
    m.sequence = 42;
    m.source = MODULE_APP;
    m.destination = MODULE_MONITOR;
    m.args[6] = 9;
    m.extra = 3;
    ProcessMessage::setText(m.text1, "abc");
    ProcessMessage reply;
    CProcessBase::makeReply(m, reply, -1);
    EXPECT_EQ(reply.kind, MSG_REPLY);
    EXPECT_EQ(reply.result, -1);
    EXPECT_EQ(reply.sequence, 42);
    EXPECT_EQ(reply.source, MODULE_MONITOR);
    EXPECT_EQ(reply.destination, MODULE_APP);
    EXPECT_EQ(reply.args[6], 9);
    EXPECT_EQ(reply.extra, 3);
    EXPECT_STREQ(reply.text1, "abc");
}

TEST(MessageRouting, PostWithoutTargetOrRouterSendsNothing)
{
    // With no router there is nowhere to send to: the post answers -1 and leaves nothing queued to
    // process.
    CProcessBase lonely(nullptr);
    EXPECT_EQ(lonely.postMessage(ProcessMessage{}), -1);
    EXPECT_FALSE(lonely.processOne());
}

TEST(MessageRouting, HeldRequestIsTakenOnce)
{
    CProcessBase module(nullptr);
    ProcessMessage m;
    m.code = 152;
    const int key = module.holdRequest(m);
    ProcessMessage out;
    EXPECT_EQ(module.takeHeldRequest(key, out), 0);
    EXPECT_EQ(out.code, 152);
    // The first take removed the request, so the same key now fails. This keeps a duplicate reply
    // from resuming a request twice.
    EXPECT_EQ(module.takeHeldRequest(key, out), -1);
}

// Code 155 goes to the live-view module, which returns -1 without posting anything; the reply seen
// here is built by the base class.
TEST_F(MessageBus, RefusedRequestIsAnsweredAutomatically)
{
    hub->postFromApp(request(155, 77));
    ASSERT_TRUE(waitFor([&] { return log.size() == 1; }));
    const ProcessMessage reply = log.at(0);
    EXPECT_EQ(reply.kind, MSG_REPLY);
    EXPECT_EQ(reply.code, 155);
    EXPECT_EQ(reply.result, -1);
    EXPECT_EQ(reply.sequence, 77);
    EXPECT_EQ(reply.source, MODULE_MONITOR);
    EXPECT_EQ(reply.destination, MODULE_APP);
}

TEST_F(MessageBus, RequestOutsideEveryRangeGetsNoReply)
{
    hub->postFromApp(request(200, 1));
    // A marker behind the unroutable request: had 200 been answered, its reply would stand first
    // in the log with sequence 1.
    hub->postFromApp(request(155, 2));
    ASSERT_TRUE(waitFor([&] { return log.size() >= 1; }));
    EXPECT_EQ(log.at(0).sequence, 2);
    EXPECT_EQ(log.size(), 1u);
}

// Each request is held under its own key while its login is under way. The third, for example, has
// to come back third, with sequence 102 and channel 2, so a mixed-up key would show.
TEST_F(MessageBus, ParkedRequestsResumeInOrderAfterTheLogin)
{
    for (int i = 0; i < 5; ++i)
        hub->postFromApp(request(152, 100 + i, i));
    ASSERT_TRUE(waitFor([&] { return log.size() == 5; }));
    for (int i = 0; i < 5; ++i) {
        const ProcessMessage reply = log.at(i);
        EXPECT_EQ(reply.code, 152);
        EXPECT_EQ(reply.result, 1);
        EXPECT_EQ(reply.sequence, 100 + i);
        EXPECT_EQ(reply.args[kArgChannel], i);
        EXPECT_EQ(reply.destination, MODULE_APP);
    }
}

TEST_F(MessageBus, SecondReplyToOneRequestIsDropped)
{
    // The login module answers this one twice; the parked request resumes once.
    ProcessMessage twice = request(152, 5);
    twice.args[1] = 2;
    hub->postFromApp(twice);
    ASSERT_TRUE(waitFor([&] { return log.size() == 1; }));
    // A later round trip through the same modules passes the duplicate on its way.
    hub->postFromApp(request(152, 6));
    ASSERT_TRUE(waitFor([&] { return log.size() >= 2; }));
    // A duplicate that got through would appear as another 5, either in place of the 6 or as a
    // third entry.
    EXPECT_EQ(log.at(0).sequence, 5);
    EXPECT_EQ(log.at(1).sequence, 6);
    EXPECT_EQ(log.size(), 2u);
}

// The hub does not pass code 101 on as it is: it sends 174 to live view and 354 to device control,
// with itself as the source and the device kept.
TEST_F(MessageBus, DeviceGoingAwayReachesLiveViewAndDeviceControl)
{
    ProcessMessage note;
    note.kind = MSG_NOTIFY;
    note.code = 101;
    note.args[kArgDevice] = 7;
    hub->postFromApp(note);
    // Generic, because the two modules are unrelated types that merely have the same two members.
    auto seen = [](auto* module) {
        std::lock_guard lock(module->mutex);
        return module->notes.size() == 1;
    };
    ASSERT_TRUE(waitFor([&] { return seen(monitor) && seen(devControl); }));
    EXPECT_EQ(monitor->notes[0].code, 174);
    EXPECT_EQ(monitor->notes[0].args[kArgDevice], 7);
    EXPECT_EQ(monitor->notes[0].source, MODULE_HUB);
    EXPECT_EQ(devControl->notes[0].code, 354);
    EXPECT_EQ(devControl->notes[0].args[kArgDevice], 7);
    EXPECT_EQ(devControl->notes[0].source, MODULE_HUB);
}

TEST_F(MessageBus, MessagesForAbsentModulesAreDropped)
{
    hub->postFromApp(request(260, 1)); // configuration module not plugged in
    // The live-view module is present, so its refusal shows that the hub carried on after the
    // dropped message.
    hub->postFromApp(request(155, 2));
    ASSERT_TRUE(waitFor([&] { return log.size() >= 1; }));
    EXPECT_EQ(log.at(0).sequence, 2);
}
