/*
 * Packs a device record search into a playback request and posts it to CAppThread; the 0 returned
 * says only that the request was posted, not that the search ran or found something.
 */
#include "cnetmanager.h"

#include "capptthread.h"
#include "messagecodes.h"
#include "processmessage.h"

CNetManager* CNetManager::instance()
{
    static CNetManager* manager = new CNetManager();
    return manager;
}

int CNetManager::queryDeviceRecord(int deviceId, int channel, int64_t begin, int64_t end,
                                   int recordType, int serial)
{
    ProcessMessage m;
    m.code = Msg::Playback::kSearchRecords;
    m.kind = MSG_REQUEST;
    m.args[kArgChannel] = channel;
    m.args[2] = recordType;
    m.args[Msg::Playback::kSearchSerialArg] = serial;
    m.args[kArgDevice] = deviceId;
    m.args[8] = intptr_t(begin);
    m.args[9] = intptr_t(end);
    CAppThread::post(m);
    return 0;
}
