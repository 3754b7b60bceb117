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
#include "cmonitormdl.h"
#include "connectorfactory.h"
#include "convifconnect.h"
#include "cplaybackhandle.h"
#include "cplaybackmdl.h"
#include "cpreviewhandle.h"
#include "crecordmdl.h"
#include "crecordsettingsstore.h"
#include "cstoragemanager.h"
#include "cstorethread.h"
#include "ctourinfomanager.h"
#include "cviewprojectinfomanager.h"
#include "dhnetsdk.h"
#include "dhplay.h"
#include "kinzo.h"
#include "messagecodes.h"
#include "onvifclient.h"
#include "ovkclient.h"
#include "vantrel.h"

#include <QSettings>
#include <cstdio>
#include <optional>

namespace {

// The ALSA devices of speaker and microphone: settings of the global settings file ("default"
// when absent), taken when the library starts.
void applySoundSettings()
{
    const QSettings settings(CAppHome::globalSettingsFile(), QSettings::IniFormat);
    const QByteArray playback = settings.value("Sound/PlaybackDevice").toString().toLocal8Bit();
    const QByteArray capture = settings.value("Sound/CaptureDevice").toString().toLocal8Bit();
    KINZO_PLAY_SetAudioDevice(playback.constData(), capture.constData());
}

// Where a LAN search or discovery is sent: "Search/<Layer>Address" and "Search/<Layer>Port" of
// the global settings file, taken when the library starts. With neither key the layer keeps
// its target (broadcast or multicast by default); a missing half takes that default.
struct SearchTarget
{
    QByteArray address;
    int port = 0;
};

std::optional<SearchTarget> searchTarget(const QSettings& settings, const char* layer,
                                         const char* defaultAddress, int defaultPort)
{
    const QString addressKey = QStringLiteral("Search/%1Address").arg(QLatin1String(layer));
    const QString portKey = QStringLiteral("Search/%1Port").arg(QLatin1String(layer));
    if (!settings.contains(addressKey) && !settings.contains(portKey))
        return std::nullopt;
    bool portOk = false;
    const int port = settings.value(portKey).toInt(&portOk);
    return SearchTarget{
        settings.value(addressKey, QString::fromLatin1(defaultAddress)).toString().toLatin1(),
        portOk && port > 0 && port < 65536 ? port : defaultPort};
}

void applySearchTargets()
{
    const QSettings settings(CAppHome::globalSettingsFile(), QSettings::IniFormat);
    if (const auto native = searchTarget(settings, "Native", "255.255.255.255", 34569))
        VT_SetSearchTarget(native->address.constData(), native->port);
    if (const auto dahua = searchTarget(settings, "Dahua", "255.255.255.255", 37810))
        DHN_SetSearchTarget(dahua->address.constData(), dahua->port);
    if (const auto discovery = searchTarget(settings, "Discovery", "239.255.255.250", 3702)) {
        ONVIF_Settings onvif;
        ONVIF_GetSettings(&onvif);
        std::snprintf(onvif.discoveryAddress, sizeof onvif.discoveryAddress, "%s",
                      discovery->address.constData());
        onvif.discoveryPort = discovery->port;
        ONVIF_SetSettings(&onvif);
    }
}

} // namespace

void installLibraryParts(CFrameParts& parts)
{
    parts.alarmNotify = [](const ProcessMessage& m) { CAlarmHandle::instance()->pushMessage(m); };
    parts.stopPersistentThreads.push_back(&CAlarmHandle::stopIfRunning);
    parts.dataCenterNotify = [](const ProcessMessage& m) {
        if (m.code == Msg::App::kDeviceChanged)
            CDataCenter::instance()->saveDevice(int(m.args[kArgDevice]));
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
    parts.playbackDisplayRegion = [](int window, int x1, int y1, int x2, int y2, int w, int h,
                                     bool enable) {
        return CPlaybackHandle::instance()->displayRegion(window, x1, y1, x2, y2, w, h, enable);
    };
    parts.playbackVideoSize = [](int window, int* width, int* height) {
        return CPlaybackHandle::instance()->getVideoSize(window, width, height);
    };
    parts.playbackSound = [](int window, bool on) {
        return on ? CPlaybackHandle::instance()->openSound(window)
                  : CPlaybackHandle::instance()->closeSound(window);
    };
    parts.monitor = [](CLogicMdl* hub) { return new CMonitorMdl(hub); };
    parts.record = [](CLogicMdl* hub) -> IRecordModule* {
        CRecordMdl::instance()->start(hub);
        return CRecordMdl::instance();
    };
    parts.closeDevice = [](int deviceId) { CPreviewHandle::instance()->closeDevice(deviceId); };
    parts.previewReply = [](const ProcessMessage& request, const ProcessMessage& reply) {
        CPreviewHandle::instance()->onReply(request, reply);
    };
    parts.previewNotify = [](const ProcessMessage& m) { CPreviewHandle::instance()->onNotify(m); };
    // The plan check reaches the preview handle and the context: its threads end first.
    // The record settings are the logged-in user's: the next start has none until a user's
    // load, so its disk watch tells nothing of disks of the session before.
    parts.releasePreviewHandle = [] {
        CRecordMdl::instance()->stop();
        CRecordSettingsStore::instance().setSettings({});
        CPreviewHandle::destroyInstance();
    };
    parts.planRecord = [](int window, bool start, const std::string& folder) {
        if (start)
            CPreviewHandle::instance()->startPlanRecord(window, folder);
        else
            CPreviewHandle::instance()->stopPlanRecord(window);
    };
    parts.stopBeforeContext = {&CDataCenter::stopReload, &CAlarmHandle::stopIfRunning};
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
    // The players' callback thread ends with the library; the next file callback starts it.
    parts.stopPersistentThreads.push_back([] {
        KINZO_PLAY_Cleanup();
        DHPLAY_Cleanup();
    });
    parts.releaseNativeConnector = [] {
        releaseConnector(0, OVK_VENDOR_NATIVE);
        releaseConnector(0, OVK_VENDOR_JC);
    };
    parts.createDecodeChannels = [](int channels) {
        applySoundSettings();
        applySearchTargets();
        CDecodeChannelManager::instance()->createChannels(channels);
    };
    parts.bindDecodeWindow = [](int window, intptr_t handle) {
        // Window numbers only: the hidden channel is never bound to a window.
        if (window < 0 || window >= CDecodeChannelManager::kMaxChannels)
            return;
        if (CDecodeChannel* channel = CDecodeChannelManager::instance()->channel(window))
            channel->setWindow(handle);
    };
}
