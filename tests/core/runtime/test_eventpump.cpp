/*
 * Drives the library's event pump through its start and stop calls and checks what comes out at
 * the program's callback and at the front-object hooks. The fixture swaps the global frame parts
 * for a stub live-view module and a recording reply hook before the start, and puts them back
 * after the stop. Tests then either post a request, which travels through the module and returns
 * as a reply, or push a notification straight into the client context. Delivery happens on other
 * threads, so results are awaited and shared records locked. The last tests use no fixture and
 * count threads across starts and stops.
 */
#include "callbacklog.h"
#include "capptthread.h"
#include "cclientcontext.h"
#include "cframeparts.h"
#include "clogicmdl.h"
#include "deadlockguard.h"
#include "ovkclient.h"
#include "threadbaseline.h"
#include "waitfor.h"

#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// A live-view module for the tests: accepts 152, refuses everything else.
class AnsweringModule : public CProcessBase
{
public:
    using CProcessBase::CProcessBase;

protected:
    // The returned value ends up as the result of the reply, so this module never builds one
    // itself.
    int onRequest(const ProcessMessage& m) override { return m.code == 152 ? 1 : -1; }
};

ProcessMessage notification(int code)
{
    ProcessMessage m;
    m.kind = MSG_NOTIFY;
    m.code = code;
    return m;
}

class EventPump : public testing::Test
{
protected:
    // The parts have to be in place before the start, because the library takes its modules from
    // them.
    void SetUp() override
    {
        saved = CFrameParts::instance();
        // Only the parts of the test: the pump's dispatch is what is looked at.
        CFrameParts& parts = CFrameParts::instance();
        parts = CFrameParts{};
        parts.monitor = [](CLogicMdl* hub) { return new AnsweringModule(hub); };
        // The hook gets the remembered request along with its reply. It locks because the test
        // body reads the list from its own thread.
        parts.previewReply = [this](const ProcessMessage& request, const ProcessMessage& reply) {
            std::lock_guard lock(mutex);
            previewReplies.emplace_back(request, reply);
        };
        ASSERT_EQ(OVK_Client_Init(0, &CallbackLog::record, reinterpret_cast<intptr_t>(&log)), 0);
    }
    // The stop comes first: the hooks refer to this fixture and may run until the pump has ended.
    void TearDown() override
    {
        EXPECT_EQ(OVK_Client_UnInit(), 0);
        CFrameParts::instance() = saved;
    }

    // Pushes a notification that always reaches the callback, and waits for it: everything
    // pushed before it has been dispatched by then.
    void drain()
    {
        // The count is read before the push, since the row may arrive at once and a later count
        // would already include it and wait for nothing.
        const size_t before = log.size();
        ProcessMessage marker = notification(26);
        marker.args[kArgDevice] = -999;
        CClientContext::instance().pushUpcall(marker);
        ASSERT_TRUE(waitFor([&] { return log.size() > before; }));
    }

    size_t replyCount()
    {
        std::lock_guard lock(mutex);
        return previewReplies.size();
    }

    CFrameParts saved;
    CallbackLog log;
    std::mutex mutex;
    // Each pair is the request as the library remembered it, then its reply; guarded by the mutex
    // above.
    std::vector<std::pair<ProcessMessage, ProcessMessage>> previewReplies;
};

} // namespace

// The posted request goes to the stub module, whose answer 1 comes back through the pump and is
// matched with the remembered request. That match uses up the remembered request.
TEST_F(EventPump, ModuleReplyReachesThePreviewHandleOnce)
{
    ProcessMessage request;
    request.code = 152;
    request.args[kArgDevice] = 3;
    CAppThread::post(request);
    ASSERT_TRUE(waitFor([&] { return replyCount() == 1; }));
    ProcessMessage remembered, reply;
    {
        std::lock_guard lock(mutex);
        std::tie(remembered, reply) = previewReplies[0];
    }
    EXPECT_EQ(remembered.code, 152);
    EXPECT_EQ(remembered.args[kArgDevice], 3);
    EXPECT_EQ(reply.result, 1);
    // The request was posted without a sequence of its own; what counts is that the remembered
    // copy and the reply carry the same one.
    EXPECT_EQ(reply.sequence, remembered.sequence);

    // The same reply once more finds no request waiting for it. The drain makes sure it has been
    // dispatched before the count is checked.
    CClientContext::instance().pushUpcall(reply);
    drain();
    EXPECT_EQ(replyCount(), 1u);
}

TEST_F(EventPump, ReplyWithAnUnlistedCodeGoesNowhere)
{
    ProcessMessage request;
    request.code = 155;
    CAppThread::post(request);
    // The accepted request serves as a marker: its reply comes after the refused one's, so a
    // wrongly delivered 155 would stand first in the list.
    ProcessMessage accepted;
    accepted.code = 152;
    CAppThread::post(accepted);
    ASSERT_TRUE(waitFor([&] { return replyCount() == 1; }));
    std::lock_guard lock(mutex);
    EXPECT_EQ(previewReplies[0].first.code, 152);
}

TEST_F(EventPump, NotificationsBecomeCallbackRows)
{
    struct Case
    {
        int code;
        int result;
        intptr_t args[10];
        const char* text;
        OVK_ClientMessage expected;
        // Null means that a6 is compared as a number. Otherwise the recorded text is compared and
        // a6 left out, also for an empty text as with code 269.
        const char* expectedText;
    };
    // Code 24 shows the usual mapping: args[6] = 12 becomes a3, args[0] = 1 becomes a4, args[1] =
    // 5 becomes a5 and args[8] = 9 becomes a6. Code 402 depends on the result: with -1 the result
    // itself stands in a5 and no text is expected, with 1 a4 is 0, a5 is 3 and the text comes
    // along.
    const Case cases[] = {
        {5,
         0,
         {2, 1, 0, 0, 0, 0, 11, 1700000000, 1},
         "",
         {8, 1, 11, 2, 1700000000, 1, 0, 0},
         nullptr},
        {24, 0, {1, 5, 0, 0, 0, 0, 12, 0, 9}, "", {3, 16, 12, 1, 5, 9, 0, 0}, nullptr},
        {26, 0, {4, 1, 0, 0, 0, 0, 14, 0, 4}, "", {3, 18, 14, 4, 1, 0, 0, 0}, nullptr},
        {268, 0, {128, 0, 0, 0, 0, 0, 15}, "entry", {1, 10, 15, 0, 128, 0, 0, 0}, "entry"},
        {269, 0, {1, 0, 0, 0, 0, 0, 16}, "", {1, 11, 16, 1, 0, 0, 0, 0}, ""},
        {402, -1, {2, 0, 0, 0, 0, 0, 17, 2}, "", {1, 12, 17, 2, -1, 0, 0, 0}, nullptr},
        {402, 1, {3, 0, 0, 0, 0, 0, 18, 3}, "file", {1, 12, 18, 0, 3, 0, 0, 0}, "file"},
    };
    for (const Case& c : cases) {
        ProcessMessage m = notification(c.code);
        m.result = c.result;
        // The size is that of the message's array, so the table's ten elements must not be fewer
        // than the message holds.
        std::memcpy(m.args, c.args, sizeof m.args);
        ProcessMessage::setText(m.text1, c.text);
        CClientContext::instance().pushUpcall(m);
    }
    // Rows come in the order of the pushes, which lets row i be compared with case i below.
    ASSERT_TRUE(waitFor([&] { return log.size() == std::size(cases); }));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const CallbackRow row = log.at(i);
        SCOPED_TRACE(testing::Message() << "code " << c.code << " result " << c.result);
        EXPECT_EQ(row.message.type, c.expected.type);
        EXPECT_EQ(row.message.subType, c.expected.subType);
        EXPECT_EQ(row.message.a3, c.expected.a3);
        EXPECT_EQ(row.message.a4, c.expected.a4);
        EXPECT_EQ(row.message.a5, c.expected.a5);
        if (c.expectedText)
            EXPECT_EQ(row.text, c.expectedText);
        else
            EXPECT_EQ(row.message.a6, c.expected.a6);
        EXPECT_EQ(row.message.a7, 0);
        EXPECT_EQ(row.message.a8, 0);
        EXPECT_EQ(row.message.userData, reinterpret_cast<intptr_t>(&log));
    }
}

TEST_F(EventPump, NotificationsReachTheirFrontObjects)
{
    std::mutex seenMutex;
    std::vector<std::pair<std::string, int>> seen;
    auto target = [&](const char* name) {
        // The name is captured by value because the parameter is gone once target returns; the
        // list and its mutex outlive the pushes.
        return [&, name](const ProcessMessage& m) {
            std::lock_guard lock(seenMutex);
            seen.emplace_back(name, m.code);
        };
    };
    // The hooks are set after the start but before the first push, so no notification is
    // dispatched with only some of them in place.
    CFrameParts& parts = CFrameParts::instance();
    parts.previewNotify = target("preview");
    parts.alarmNotify = target("alarm");
    parts.playbackNotify = target("playback");
    parts.dataCenterNotify = target("datacenter");
    parts.configureNotify = target("configure");
    parts.devControlNotify = target("devcontrol");

    const std::vector<std::pair<std::string, int>> expected = {
        {"preview", 1},    {"alarm", 2},       {"preview", 3},     {"playback", 7},
        {"datacenter", 8}, {"preview", 10},    {"preview", 12},    {"configure", 16},
        {"configure", 20}, {"devcontrol", 21}, {"devcontrol", 22}, {"preview", 25},
    };
    // Codes 4 and 999 have no entry in the expected list: they must reach none of the hooks.
    // Standing last, they are covered by the drain that follows.
    for (int code : {1, 2, 3, 7, 8, 10, 12, 16, 20, 21, 22, 25, 4, 999})
        CClientContext::instance().pushUpcall(notification(code));
    drain();
    std::lock_guard lock(seenMutex);
    EXPECT_EQ(seen, expected);
}

TEST_F(EventPump, SecondInitReplacesTheCallbackAndStartsNothing)
{
    drain();
    const size_t drained = log.size();
    // The baseline is taken after a drain, when the pump has shown that it runs, so a thread
    // counted later could only come from the second start.
    const ThreadBaseline threads;
    CallbackLog second;
    EXPECT_EQ(OVK_Client_Init(0, &CallbackLog::record, reinterpret_cast<intptr_t>(&second)), 0);
    EXPECT_EQ(threads.started(), 0);
    CClientContext::instance().pushUpcall(notification(26));
    ASSERT_TRUE(waitFor([&] { return second.size() == 1; }));
    EXPECT_EQ(log.size(), drained);
}

// The program stops the library from inside its callback, on the pump's own thread: the call
// returns at once and the stop ends once the callback has returned; a later run is not ended by it.
TEST_F(EventPump, UnInitInsideTheCallbackStopsOnceTheCallbackReturned)
{
    std::atomic<bool> returned{false};
    std::atomic<int> result{-99};
    std::atomic<bool> goneWhileInside{false};
    log.setHook([&](const OVK_ClientMessage&) {
        // The hook stays set for the second run, whose row must not stop the library again.
        if (returned)
            return;
        // The result is stored before the flag, so a test that has seen the flag reads the real
        // result and not -99.
        result = OVK_Client_UnInit();
        returned = true;
        goneWhileInside = waitFor([] { return !CClientContext::exists(); }, 300);
    });
    CClientContext::instance().pushUpcall(notification(26));
    {
        // The guard's limit is half that of the wait below, so a stuck call meets the guard first.
        const DeadlockGuard guard("OVK_Client_UnInit inside the program's callback", 30000);
        ASSERT_TRUE(waitFor([&] { return returned.load(); }, 60000));
    }
    EXPECT_EQ(result.load(), 0);
    EXPECT_FALSE(goneWhileInside.load());
    // The first run has to be gone before the next start, or the last check could be looking at
    // the old context.
    EXPECT_TRUE(waitFor([] { return !CClientContext::exists(); }));

    ASSERT_EQ(OVK_Client_Init(0, &CallbackLog::record, reinterpret_cast<intptr_t>(&log)), 0);
    CClientContext::instance().pushUpcall(notification(26));
    // The log is kept across both runs: one row from before the stop and one from the new run.
    EXPECT_TRUE(waitFor([&] { return log.size() == 2; }));
    EXPECT_TRUE(CClientContext::exists());
}

// A start asked for inside the callback while a stop is under way cannot wait for that stop, which
// waits for the callback's own thread: it is refused at once, and a start after the callback works.
TEST_F(EventPump, InitInsideTheCallbackDuringAStopIsRefused)
{
    std::atomic<bool> pushed{false};
    std::atomic<bool> returned{false};
    std::atomic<int> result{-99};
    log.setHook([&](const OVK_ClientMessage&) {
        if (returned)
            return;
        // The stop ends the context the test pushes through: not before the push is over.
        EXPECT_TRUE(waitFor([&] { return pushed.load(); }));
        // This only begins the stop, which cannot end while the callback is running, so the start
        // on the next line meets it half done.
        OVK_Client_UnInit();
        result = OVK_Client_Init(0, &CallbackLog::record, reinterpret_cast<intptr_t>(&log));
        returned = true;
    });
    CClientContext::instance().pushUpcall(notification(26));
    pushed = true;
    {
        const DeadlockGuard guard("OVK_Client_Init inside the program's callback", 30000);
        ASSERT_TRUE(waitFor([&] { return returned.load(); }, 60000));
    }
    // The arguments were the same valid ones used elsewhere; this code is how the refusal is
    // reported.
    EXPECT_EQ(result.load(), OVK_ERR_INVALID_ARG);
    EXPECT_TRUE(waitFor([] { return !CClientContext::exists(); }));

    ASSERT_EQ(OVK_Client_Init(0, &CallbackLog::record, reinterpret_cast<intptr_t>(&log)), 0);
    CClientContext::instance().pushUpcall(notification(26));
    EXPECT_TRUE(waitFor([&] { return log.size() == 2; }));
}

TEST(LibraryLifetime, UnInitWithoutInitAnswersZero)
{
    EXPECT_EQ(OVK_Client_UnInit(), 0);
    EXPECT_EQ(OVK_Client_UnInit(), 0);
}

TEST(LibraryLifetime, StartStopCyclesLeaveNoThreadRunning)
{
    // One baseline serves all five rounds, so a thread left by any round still shows in the later
    // ones.
    const ThreadBaseline threads;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(OVK_Client_Init(0, nullptr, 0), 0);
        EXPECT_GT(threads.started(), 0);
        CAppThread::post(notification(26));
        EXPECT_EQ(OVK_Client_UnInit(), 0);
        // A joined thread may take a moment to leave the task list.
        EXPECT_TRUE(threads.ended());
    }
}

// Posting alone starts the hub's thread, without any start call, and the stop has to end it all
// the same.
TEST(LibraryLifetime, HubStartedBeforeInitStopsAtUnInit)
{
    const ThreadBaseline threads;
    CAppThread::post(notification(26));
    EXPECT_GT(threads.started(), 0);
    EXPECT_EQ(OVK_Client_UnInit(), 0);
    EXPECT_TRUE(threads.ended());
}
