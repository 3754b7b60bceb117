// The library's composition root: each device part registers itself with the frame here.
#include "calarmhandle.h"
#include "cdecodechannelmanager.h"
#include "cframeparts.h"
#include "connectorfactory.h"
#include "cstorethread.h"
#include "ovkclient.h"

void installLibraryParts(CFrameParts& parts)
{
    parts.alarmNotify = [](const ProcessMessage& m) { CAlarmHandle::instance()->pushMessage(m); };
    parts.stopPersistentThreads.push_back(&CAlarmHandle::stopIfRunning);
    // The stores' connections close with the library; a later start opens them again.
    parts.stopPersistentThreads.push_back([] { CStoreThread::instance().stop(); });
    parts.createNativeConnector = [] { getConnector(0, OVK_VENDOR_NATIVE); };
    parts.releaseNativeConnector = [] {
        releaseConnector(0, OVK_VENDOR_NATIVE);
        releaseConnector(0, OVK_VENDOR_JC);
    };
    parts.createDecodeChannels = [](int channels) {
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
