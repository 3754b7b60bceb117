#include "cwindowcloser.h"

#include "cglobaldata.h"
#include "cgloballogic.h"

#include <QEventLoop>
#include <QList>
#include <QPair>
#include <QSet>
#include <QTimer>

namespace {

// The library logs a playback's end while it stops it.
void stopPlaybacks(CGlobalLogic* gateway)
{
    constexpr int first = CGlobalData::kPlaybackWindowBase;
    for (int window = first; window < first + CGlobalData::kWindowsPerPage; ++window) {
        if (gateway->getPlaybackStatus(window) != 0)
            gateway->stopPlayback(window);
    }
}

void closeLiveWindows(CGlobalLogic* gateway, int waitMs)
{
    // By device and channel: a channel shown in several windows is reported once, when its last
    // window closes, after its recording is logged and indexed.
    QSet<QPair<int, int>> open;
    QList<int> windows;
    for (int window = 0; window < CGlobalData::kLivePages * CGlobalData::kWindowsPerPage;
         ++window) {
        int device = 0;
        int channel = 0;
        if (!gateway->isWindowPlaying(window) ||
            gateway->getWndChannelInfo(window, &device, &channel) <= 0)
            continue;
        windows.append(window);
        open.insert({device, channel});
    }
    if (windows.isEmpty())
        return;
    QEventLoop loop;
    // The gateway writes the channel's Stop Preview row as it tells this.
    QObject::connect(gateway, &CGlobalLogic::realPlayStoped, &loop, [&](long device, int channel) {
        open.remove({int(device), channel});
        if (open.isEmpty())
            loop.quit();
    });
    QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
    // Not the gateway's close, which would drop the window from the live-window file.
    for (int window : windows)
        OVK_Client_StopPreviewByWnd(window);
    loop.exec();
}

} // namespace

void CWindowCloser::closeAll(int waitMs)
{
    CGlobalLogic* gateway = CGlobalLogic::instance();
    stopPlaybacks(gateway);
    closeLiveWindows(gateway, waitMs);
}
