// The library's composition root: each device part registers itself with the frame here.
#include "calarmhandle.h"
#include "calarmmanager.h"
#include "capphome.h"
#include "capptthread.h"
#include "cconfigurehandle.h"
#include "cconfiguremdl.h"
#include "cdatacenter.h"
#include "cdecodechannelmanager.h"
#include "cdevcontrolmdl.h"
#include "cdevctrlhandle.h"
#include "cdhconnect.h"
#include "cframeparts.h"
#include "clibraryconfig.h"
#include "clogindevicemdl.h"
#include "connectorfactory.h"
#include "convifconnect.h"
#include "cplaybackhandle.h"
#include "cplaybackmdl.h"
#include "cstoragemanager.h"
#include "cstorethread.h"
#include "ctourinfomanager.h"
#include "cviewprojectinfomanager.h"
#include "kinzo.h"
#include "ovkclient.h"

#include <QSettings>

namespace {

constexpr int CODE_LOGOUT_HANDLED = 204;
constexpr int CODE_DEVICE_CHANGED = 8;
constexpr int CODE_DEVICE_STATE = 1;

// Until live video is plugged in there is no video to close: the login module is asked
// directly to log the device out, as the live-view side would after closing it.
void logoutForRemoval(int deviceId)
{
    ProcessMessage m;
    m.kind = MSG_NOTIFY;
    m.code = CODE_LOGOUT_HANDLED;
    m.args[ARG_DEVICE] = deviceId;
    CAppThread::post(m);
}

// For the same reason a lost connection (device state with the old login handle) is handed
// straight back, so the login module logs the handle out and queues the device again.
void answerLostConnection(const ProcessMessage& state)
{
    if (state.code != CODE_DEVICE_STATE || state.args[7] == 0)
        return;
    ProcessMessage m;
    m.kind = MSG_NOTIFY;
    m.code = CODE_LOGOUT_HANDLED;
    m.args[ARG_DEVICE] = state.args[ARG_DEVICE];
    m.args[7] = state.args[7];
    CAppThread::post(m);
}

// The ALSA devices of speaker and microphone: settings of the global settings file ("default"
// when absent), taken when the library starts.
void applySoundSettings()
{
    const QSettings settings(CAppHome::globalSettingsFile(), QSettings::IniFormat);
    const QByteArray playback = settings.value("Sound/PlaybackDevice").toString().toLocal8Bit();
    const QByteArray capture = settings.value("Sound/CaptureDevice").toString().toLocal8Bit();
    KINZO_PLAY_SetAudioDevice(playback.constData(), capture.constData());
}

} // namespace

void installLibraryParts(CFrameParts& parts)
{
    parts.alarmNotify = [](const ProcessMessage& m) { CAlarmHandle::instance()->pushMessage(m); };
    parts.stopPersistentThreads.push_back(&CAlarmHandle::stopIfRunning);
    parts.dataCenterNotify = [](const ProcessMessage& m) {
        if (m.code == CODE_DEVICE_CHANGED)
            CDataCenter::instance()->saveDevice(int(m.args[ARG_DEVICE]));
    };
    parts.login = [](CLogicMdl* hub) { return new CLoginDeviceMdl(hub); };
    parts.playback = [](CLogicMdl* hub) { return new CPlayBackMdl(hub); };
    parts.playbackNotify = [](const ProcessMessage& m) {
        CPlaybackHandle::instance()->onNotify(m);
    };
    parts.releasePlaybackHandle = &CPlaybackHandle::destroyInstance;
    parts.devControl = [](CLogicMdl* hub) { return new CDevControlMdl(hub); };
    parts.devControlNotify = [](const ProcessMessage& m) {
        CDevCtrlHandle::instance()->onNotify(m);
    };
    parts.configure = [](CLogicMdl* hub) { return new CConfigureMdl(hub); };
    parts.configureNotify = [](const ProcessMessage& m) {
        CConfigureHandle::instance()->onNotify(m);
    };
    parts.closeDevice = &logoutForRemoval;
    parts.previewNotify = &answerLostConnection;
    parts.releaseDataCenter = &CDataCenter::destroyInstance;
    parts.loadViewProjects = [] { CViewProjectInfoManager::instance().load(); };
    parts.loadTourProjects = [] { CTourInfoManager::instance().load(); };
    parts.loadLibrarySettings = [] { CLibraryConfig::instance().loadConfig(); };
    parts.loadRecordPlans = [] { CStorageManager::instance().loadPlans(); };
    parts.loadAlarmSettings = [] { CAlarmManager::instance().load(); };
    // The stores' connections close with the library; a later start opens them again.
    parts.stopPersistentThreads.push_back([] { CStoreThread::instance().stop(); });
    // The ONVIF connector lives on, but the layer's keep-alive and stream threads stop.
    parts.stopPersistentThreads.push_back(&COnvifConnect::stopLayerThreads);
    parts.createNativeConnector = [] { getConnector(0, OVK_VENDOR_NATIVE); };
    // The Dahua connector lives on, but its layer's threads end with the library.
    parts.stopPersistentThreads.push_back(&CDHConnect::stopThreadsIfCreated);
    parts.releaseNativeConnector = [] {
        releaseConnector(0, OVK_VENDOR_NATIVE);
        releaseConnector(0, OVK_VENDOR_JC);
    };
    parts.createDecodeChannels = [](int channels) {
        applySoundSettings();
        CDecodeChannelManager::instance()->createChannels(channels);
    };
    parts.bindDecodeWindow = [](int window, intptr_t handle) {
        // Window numbers only: the hidden channel is never bound to a window.
        if (window < 0 || window >= CDecodeChannelManager::MAX_CHANNELS)
            return;
        if (CDecodeChannel* channel = CDecodeChannelManager::instance()->channel(window))
            channel->setWindow(handle);
    };
}
