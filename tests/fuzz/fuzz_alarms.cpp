// Alarms a native device pushes, through the native connector and the login module's turning of
// an alarm record into the application's notification. A fake device on loopback answers from
// the input: pieces of a 16-bit length and the bytes, answering in turn the login, the clock
// setting that follows it, the switching of alarm reports (on, off, on ...) and the logout; alarms
// travel between the answers.
#include "clogindevicemdl.h"
#include "crqconnect.h"
#include "ctiming.h"
#include "fakenativedevice.h"
#include "fuzztarget.h"
#include "nativeseeds.h"
#include "vantrel.h"

#include <algorithm>
#include <cstring>

namespace {

using namespace nativeseeds;

constexpr int kWaitMs = 2000;
constexpr size_t kMostSwitches = 8;

volatile intptr_t gSink = 0;

// As the login module takes an alarm from a vendor thread.
void onAlarm(int loginHandle, int kind, const uint8_t* message, int length, void*)
{
    AlarmRecord alarm;
    alarm.deviceId = 1;
    alarm.loginHandle = loginHandle;
    alarm.kind = kind;
    alarm.length = length;
    if (message && length > 0)
        memcpy(alarm.message, message, std::min<size_t>(size_t(length), sizeof alarm.message));
    const ProcessMessage m = CLoginDeviceMdl::alarmMessage(alarm);
    for (intptr_t word : m.args)
        gSink = gSink + word;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CRQConnect* const connector = [] {
        CTiming::instance().nativeConnectMs = kWaitMs;
        CRQConnect* c = CRQConnect::instance();
        c->setCallback(0, reinterpret_cast<AnyCallback>(&onAlarm), nullptr);
        return c;
    }();
    std::vector<std::string> answers = splitPieces(data, size, nullptr);
    if (answers.empty())
        return 0;
    const size_t switches = std::min(answers.size() > 3 ? answers.size() - 3 : 0, kMostSwitches);
    FakeNativeDevice device(std::move(answers));
    OVK_DeviceInfo d;
    strcpy(d.Address, "127.0.0.1");
    d.Port = device.port();
    OVK_DeviceInfo out;
    const int login = connector->login(d, &out);
    if (login <= 0)
        return 0;
    for (size_t i = 0; i < switches; ++i)
        connector->setAlarmListen(login, i % 2 == 0);
    // The logout joins the connection's reader: every alarm it read has been handed on.
    connector->logout(login);
    return 0;
}

std::vector<std::string> ulpFuzzSeeds()
{
    const TimeRecord morning{2030, 1, 1, 2, 8, 30, 0, 0};
    const TimeRecord evening{2030, 6, 30, 0, 23, 59, 60, 1};
    return {
        joinPieces(
            {loginAnswer(), result(VTW_SET_TIME_REQ, 1),
             alarm(0, 4, 1, morning) + result(VTW_ALARM_LISTEN_REQ, 2),
             alarm(3, 5, 0, evening) + alarm(1, 25, 1, morning) + result(VTW_ALARM_LISTEN_REQ, 3),
             alarm(2, 11, 1, evening) + result(VTW_ALARM_LISTEN_REQ, 4), result(VTW_LOGOUT_REQ, 5)},
            {}),
        joinPieces({loginAnswer(), result(VTW_SET_TIME_REQ, 1),
                    result(VTW_ALARM_LISTEN_REQ, 2, VT_ERR_NOT_SUPPORTED), alarm(0, 1, 1, morning),
                    result(VTW_LOGOUT_REQ, 4)},
                   {}),
    };
}
