/*
 * Pushes hand-built alarm messages into the client context and checks the rows that reach the
 * application's callback. Delivery is asynchronous, so each test waits on the log's row count
 * before it reads a row. The log is handed over as the callback's user value and must outlive the
 * run: it is declared before the init and goes out of scope after the uninit.
 */
#include "callbacklog.h"
#include "cclientcontext.h"
#include "threadbaseline.h"
#include "waitfor.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

// A device alarm as the login module sends it to the application side.
ProcessMessage deviceAlarm(int device, int channel, int kind, int state, int64_t time)
{
    // The slots arrive as: args[1] in subType, args[2] in a6, args[7] in a5.
    ProcessMessage m;
    m.kind = MSG_NOTIFY;
    m.code = 2;
    m.args[kArgDevice] = device;
    m.args[kArgChannel] = channel;
    m.args[1] = kind;
    m.args[2] = state;
    m.args[7] = intptr_t(time);
    return m;
}

} // namespace

TEST(AlarmHandle, AlarmsReachTheCallbackInArrivalOrder)
{
    CallbackLog log;
    OVK_Client_Init(0, &CallbackLog::record, reinterpret_cast<intptr_t>(&log));
    for (int i = 0; i < 20; ++i)
        CClientContext::instance().pushUpcall(
            deviceAlarm(100 + i, i % 4, i % OVK_ALARM_KIND_COUNT, i % 2, 1700000000 + i));
    ASSERT_TRUE(waitFor([&] { return log.size() == 20; }));
    for (int i = 0; i < 20; ++i) {
        const OVK_ClientMessage row = log.at(size_t(i)).message;
        EXPECT_EQ(row.type, OVK_MSG_ALARM);
        EXPECT_EQ(row.subType, i % OVK_ALARM_KIND_COUNT);
        EXPECT_EQ(row.a3, 100 + i);
        EXPECT_EQ(row.a4, i % 4);
        EXPECT_EQ(row.a5, 1700000000 + i);
        EXPECT_EQ(row.a6, i % 2);
        EXPECT_EQ(row.a7, 0);
        EXPECT_EQ(row.a8, 0);
    }
    OVK_Client_UnInit();
}

TEST(AlarmHandle, StopsWithTheLibraryAndServesTheNextRun)
{
    // Taken before the first init, so that it counts none of the library's threads.
    const ThreadBaseline threads;
    for (int run = 0; run < 2; ++run) {
        CallbackLog log;
        OVK_Client_Init(0, &CallbackLog::record, reinterpret_cast<intptr_t>(&log));
        CClientContext::instance().pushUpcall(deviceAlarm(1, 0, OVK_ALARM_MOTION, 1, 5));
        ASSERT_TRUE(waitFor([&] { return log.size() == 1; }));
        EXPECT_EQ(log.at(0).message.subType, OVK_ALARM_MOTION);
        OVK_Client_UnInit();
        EXPECT_TRUE(threads.ended());
    }
}
