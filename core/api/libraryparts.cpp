// The library's composition root: each device part registers itself with the frame here.
#include "calarmhandle.h"
#include "cframeparts.h"

void installLibraryParts(CFrameParts& parts)
{
    parts.alarmNotify = [](const ProcessMessage& m) { CAlarmHandle::instance()->pushMessage(m); };
    parts.stopPersistentThreads.push_back(&CAlarmHandle::stopIfRunning);
}
