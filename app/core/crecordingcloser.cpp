#include "crecordingcloser.h"

#include "cglobaldata.h"
#include "cgloballogic.h"

#include <QEventLoop>
#include <QSet>
#include <QTimer>

void CRecordingCloser::closeAll(int waitMs)
{
    CGlobalLogic* gateway = CGlobalLogic::instance();
    QSet<int> recording;
    for (int window = 0; window < CGlobalData::kLivePages * CGlobalData::kWindowsPerPage;
         ++window) {
        if (gateway->isRecording(window))
            recording.insert(window);
    }
    if (recording.isEmpty())
        return;
    QEventLoop loop;
    // The library closes a window after its recording is logged and indexed.
    QObject::connect(gateway, &CGlobalLogic::closeVideoRsp, &loop, [&](int window) {
        recording.remove(window);
        if (recording.isEmpty())
            loop.quit();
    });
    QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
    // Not the gateway's close, which would drop the window from the live-window file.
    for (int window : recording.values())
        OVK_Client_StopPreviewByWnd(window);
    loop.exec();
}
