// Where the library's device parts plug into the frame: the modules the hub creates, the objects
// the event pump dispatches to, and what the pump creates at start and frees at stop. A part that
// is not plugged in is absent: messages meant for it are dropped.
#pragma once

#include "processmessage.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CLogicMdl;
class CProcessBase;

// What the hub forwards to the device login module.
class ILoginControl
{
public:
    virtual ~ILoginControl() = default;
    virtual void loginNow(int deviceId) = 0;
    virtual void loginLater(int deviceId) = 0;
    virtual void relogin(int deviceId) = 0;
    virtual void setAutoModifyIp(int enable) = 0;
};

// What the hub asks of the live-view module.
class IRecordingState
{
public:
    virtual ~IRecordingState() = default;
    // 1 while the plan recording of the device channel is open.
    virtual int recordingState(int deviceId, int channel) = 0;
};

// The record module runs its own workers and is stopped, never deleted, by the hub.
class IRecordModule
{
public:
    virtual ~IRecordModule() = default;
    virtual void stop() = 0;
};

struct CFrameParts
{
    using ModuleFactory = std::function<CProcessBase*(CLogicMdl* hub)>;
    using MessageTarget = std::function<void(const ProcessMessage& message)>;

    // Modules, created by the hub in this order and owned by it.
    ModuleFactory monitor;
    ModuleFactory login;
    ModuleFactory configure;
    ModuleFactory devControl;
    ModuleFactory playback;
    std::function<IRecordModule*(CLogicMdl* hub)> record;

    // Targets of the event pump's dispatch.
    std::function<void(const ProcessMessage& request, const ProcessMessage& reply)> previewReply;
    MessageTarget previewNotify;
    MessageTarget alarmNotify;
    MessageTarget playbackNotify;
    MessageTarget dataCenterNotify;
    MessageTarget configureNotify;
    MessageTarget devControlNotify;

    // Done by the event pump at construction, before the hub is made.
    std::function<void()> createNativeConnector;
    std::function<void(int channels)> createDecodeChannels;
    // Done by the event pump's destructor, around the context's destruction.
    std::function<void()> releasePreviewHandle;
    std::function<void()> releasePlaybackHandle;
    // Threads that call the program back through the context (the data centre's reload, the
    // alarm handle): they end before it goes.
    std::vector<std::function<void()>> stopBeforeContext;
    std::function<void()> releaseDataCenter;
    std::function<void()> releaseNativeConnector;

    // Objects that live until the process ends but whose threads stop when the library stops.
    std::vector<std::function<void()>> stopPersistentThreads;

    // Asked by a device removal: closes the device's video and has the login module log it out,
    // which then tells the data centre (CDataCenter::logoutDone).
    std::function<void(int deviceId)> closeDevice;

    // The stores a user's reload reads after the devices, in this order, on the reload thread.
    std::function<void()> loadViewProjects;
    std::function<void()> loadTourProjects;
    std::function<void()> loadLibrarySettings;
    std::function<void()> loadRecordPlans;
    std::function<void()> loadAlarmSettings;

    // Hands a window's display handle to the decode channel of the same number, if it exists.
    std::function<void(int window, intptr_t handle)> bindDecodeWindow;

    // The plan check's request to the preview handle: start the plan recording of a live window
    // into the folder (local 8-bit text), or stop it.
    std::function<void(int window, bool start, const std::string& folder)> planRecord;

    // The playback side's calls for windows from 256 on, which some live-view exports also take.
    std::function<bool(int window, int x1, int y1, int x2, int y2, int w, int h, bool enable)>
        playbackDisplayRegion;
    std::function<bool(int window, int* width, int* height)> playbackVideoSize;
    // Switches the sound of a playback window; the result is the player's.
    std::function<bool(int window, bool on)> playbackSound;

    // The parts of this build, installed by installLibraryParts on first use.
    static CFrameParts& instance();
};

// The library's composition root: plugs every built part into the frame.
void installLibraryParts(CFrameParts& parts);
