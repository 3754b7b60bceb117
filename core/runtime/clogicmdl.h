// The hub of the module bus: creates the modules, routes every message by code range or
// destination, hands messages for the application side to the registered upcall, and stops the
// modules again.
#pragma once

#include "cprocessbase.h"

#include <mutex>

class ILoginControl;
class IRecordingState;
class IRecordModule;

using UpcallFunction = int (*)(const ProcessMessage* message, void* user);

class CLogicMdl : public CProcessBase
{
public:
    // Creates the modules plugged into the frame and starts their threads and its own.
    CLogicMdl();
    ~CLogicMdl() override;

    // Entry from the application side: source 6, destination chosen by code range.
    void postFromApp(const ProcessMessage& message);
    void setUpcall(UpcallFunction upcall, void* user);

    static int destinationOfCode(int code);

    void loginNow(int deviceId);
    void loginLater(int deviceId);
    void relogin(int deviceId);
    bool isRecording(int deviceId, int channel);
    void setAutoModifyIp(int enable);

    CProcessBase* module(int moduleId) const;

protected:
    void dispatchAll(const ProcessMessage& message) override;
    void onNotify(const ProcessMessage& message) override;

private:
    void stopModules();

    CProcessBase* m_monitor = nullptr;
    CProcessBase* m_login = nullptr;
    CProcessBase* m_configure = nullptr;
    CProcessBase* m_devControl = nullptr;
    CProcessBase* m_playback = nullptr;
    IRecordModule* m_record = nullptr;

    std::mutex m_upcallMutex;
    UpcallFunction m_upcall = nullptr;
    void* m_upcallUser = nullptr;
};
