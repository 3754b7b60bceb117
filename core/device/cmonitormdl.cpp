/*
 * Plays the live video of device channels in windows and handles their sound, captures and
 * recordings, all driven by messages. A request or notification is dispatched to one handler,
 * which works on the channel's entry in m_channels and posts its own answer or notice to the
 * application. An open or a capture on a logged-out device first sends a login request, and the
 * reply brings a parked capture back to its handler. A worker thread, started with the first
 * recording, cuts files that have reached their length. The handlers and that thread share the
 * channel map, so both work on a channel only under m_mapLock.
 */
#include "cmonitormdl.h"

#include "cdatacenter.h"
#include "cdecodechannelmanager.h"
#include "cdiskspace.h"
#include "clivechannel.h"
#include "cmythread.h"
#include "crecordsettingsstore.h"
#include "ctiming.h"
#include "messagecodes.h"
#include "pathutils.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <iterator>
#include <thread>

namespace {

// The first two are login states of a device, the next two results of a login request. They are
// separate scales: a result of 1 means logged in already, a state of 1 would not count as logged
// in.
constexpr int kMonitorLoggedOut = 0;
constexpr int kMonitorLoggedIn = 2;
constexpr int kLoginAlready = 1;
constexpr int kLoginDone = 100;
constexpr int kCaptureWindow = CDecodeChannelManager::kHiddenPort;
constexpr int kCaptureRetryMs = 20;

int deviceOf(const ProcessMessage& m)
{
    return int(m.args[kArgDevice]);
}

int channelOf(const ProcessMessage& m)
{
    return int(m.args[kArgChannel]);
}

QString localString(const char* text)
{
    // The length is bounded by the size of the message field, so a text that fills it without a
    // terminating zero is not read past its end.
    return QString::fromLocal8Bit(text, int(strnlen(text, kProcessMessageText)));
}

} // namespace

CMonitorMdl::CMonitorMdl(CLogicMdl* hub) : CProcessBase(hub, false) {}

CMonitorMdl::~CMonitorMdl()
{
    // The thread goes first: its task walks the channel map through this object, so it must have
    // ended before the channels and the module are destroyed.
    stopRotationThread();
    clearChannels();
}

QString CMonitorMdl::channelKey(int deviceId, int channel)
{
    // Device 12 with channel 3 gives "12:3". The colon keeps it apart from device 1 with channel
    // 23, which would otherwise give the same digits.
    return QStringLiteral("%1:%2").arg(deviceId).arg(channel);
}

// The handlers post their own answers. A result of -1 means that nothing was posted;
// stopAllPlanRecords returns 1 without an answer, and capture returns 0 even when it posts none.
int CMonitorMdl::onRequest(const ProcessMessage& m)
{
    switch (m.code) {
    case Msg::Monitor::kCloseWindow:
        return closeWindow(m);
    case Msg::Monitor::kCloseChannel:
        return closeChannel(m);
    case Msg::Monitor::kCloseDevice:
        return closeDevice(m);
    case Msg::Monitor::kStartManualRecord:
        return startManualRecord(m);
    case Msg::Monitor::kStopManualRecord:
        return stopManualRecord(m);
    case Msg::Monitor::kStartPlanRecord:
        return startPlanRecord(m);
    case Msg::Monitor::kStopPlanRecord:
        return stopPlanRecord(m);
    case Msg::Monitor::kStopAllPlanRecords:
        return stopAllPlanRecords();
    case Msg::Monitor::kCapture:
        return capture(m);
    default:
        return -1;
    }
}

void CMonitorMdl::onNotify(const ProcessMessage& m)
{
    switch (m.code) {
    case Msg::Monitor::kOpenVideo:
        openVideo(m);
        break;
    case Msg::Monitor::kOpenSound:
        openSound(m, true);
        break;
    case Msg::Monitor::kCloseSound:
        openSound(m, false);
        break;
    case Msg::Monitor::kSetColor:
        setColor(m);
        break;
    case Msg::Monitor::kSetDisplayRegion:
        setDisplayRegion(m);
        break;
    case Msg::Monitor::kDeviceGone:
        onDeviceGone(m);
        break;
    default:
        break;
    }
}

void CMonitorMdl::onReply(const ProcessMessage& reply, const ProcessMessage& request)
{
    if (reply.code == Msg::Login::kLogin)
        onLoginReply(reply, request);
}

void CMonitorMdl::answer(const ProcessMessage& request, int result)
{
    ProcessMessage reply;
    makeReply(request, reply, result);
    postMessage(reply);
}

// Parks the request and asks the login module to log its device in. The ticket from holdRequest
// travels in the login's extra field, which is how onLoginReply finds the parked request again.
// The source is this module, so that the reply comes back here and not to the application.
void CMonitorMdl::askLogin(const ProcessMessage& m)
{
    ProcessMessage login = m.applicationPart();
    login.code = Msg::Login::kLogin;
    login.kind = MSG_REQUEST;
    login.source = MODULE_MONITOR;
    login.destination = MODULE_LOGIN;
    login.extra = holdRequest(m);
    postMessage(login);
}

void CMonitorMdl::onLoginReply(const ProcessMessage& reply, const ProcessMessage& request)
{
    ProcessMessage parked;
    // Taking the request also settles replies that have nothing parked under their ticket: they
    // end here.
    if (takeHeldRequest(request.extra, parked) != 0)
        return;
    // Only the application's requests are parked; its answer goes back there.
    parked.source = MODULE_APP;
    parked.destination = MODULE_MONITOR;
    // Both "already logged in" and "logged in now" let a parked capture run. With another result
    // the capture is dropped without an answer. capture checks the login state again for itself.
    const bool loggedIn = reply.result == kLoginAlready || reply.result == kLoginDone;
    // A parked open is dropped: the program opens the window again once the device is in.
    if (loggedIn && parked.code == Msg::Monitor::kCapture)
        capture(parked);
}

// Result is 0 when the window plays and -1 when it does not. The turn of the open request is
// passed back unchanged, and left is the window a failed move took the stream from, or -1.
void CMonitorMdl::notifyVideoOpened(int result, int stream, int window, int channel, int device,
                                    intptr_t turn, int left)
{
    ProcessMessage m;
    m.kind = MSG_NOTIFY;
    m.code = Msg::App::kVideoOpened;
    m.source = MODULE_MONITOR;
    m.destination = MODULE_APP;
    m.args[0] = result;
    m.args[1] = stream;
    m.args[2] = window;
    m.args[3] = channel;
    m.args[Msg::Monitor::kLeftWindowArg] = left;
    m.args[9] = device;
    m.args[Msg::Monitor::kWindowTurnArg] = turn;
    postMessage(m);
}

void CMonitorMdl::tellRow(int type, int subType, intptr_t a3, intptr_t a4, intptr_t a5, intptr_t a6,
                          intptr_t a7, intptr_t a8)
{
    ProcessMessage m;
    m.kind = MSG_NOTIFY;
    m.code = Msg::App::kLiveRow;
    m.source = MODULE_MONITOR;
    m.destination = MODULE_APP;
    // The eight values fill args[0] to args[7] in this order, so type and subType are what the
    // receiver has to look at first.
    const intptr_t fields[] = {type, subType, a3, a4, a5, a6, a7, a8};
    std::copy(std::begin(fields), std::end(fields), m.args);
    postMessage(m);
}

// The file's own window names its folder: the stream may have gone on to another window since.
void CMonitorMdl::reportFile(const CLiveChannel& channel, int endKind, const CRecordFile& file)
{
    ProcessMessage m;
    m.kind = MSG_NOTIFY;
    m.code = Msg::App::kRecordClosed;
    m.source = MODULE_MONITOR;
    m.destination = MODULE_APP;
    m.args[kArgChannel] = channel.channel();
    // 0 means the recording ended with this file, 1 that the next file of the same recording
    // follows it.
    m.args[1] = endKind;
    m.args[2] = file.window;
    m.args[kArgDevice] = channel.deviceId();
    // The times are kept in milliseconds and sent in whole seconds, rounded down: 61999 is sent as
    // 61.
    m.args[7] = file.startMs / 1000;
    m.args[8] = file.stopMs / 1000;
    ProcessMessage::setText(m.text1, file.name.toUtf8().constData());
    ProcessMessage::setText(m.text2, file.folder.toUtf8().constData());
    postMessage(m);
}

// Stops and reports whatever is being recorded on the channel. The caller holds m_mapLock and
// calls this before it stops the stream.
void CMonitorMdl::endRecordings(CLiveChannel& live)
{
    if (live.manualRecording()) {
        live.stopManualRecord();
        reportFile(live, 0, live.manualFile());
    }
    if (live.planRecording())
        endPlanRecord(live);
}

// Ends the recordings of a stream that moves to another window. The plan file is reported at once.
// The manual file is only handed back, because its report depends on whether the new stream
// starts; the caller must pass it to followManualRecord, or it is never reported.
std::optional<CRecordFile> CMonitorMdl::leaveWindow(CLiveChannel& live)
{
    std::optional<CRecordFile> manual;
    if (live.manualRecording()) {
        live.stopManualRecord();
        manual = live.manualFile();
    }
    if (live.planRecording())
        endPlanRecord(live);
    return manual;
}

void CMonitorMdl::followManualRecord(CLiveChannel& live, CRecordFile last, bool streaming)
{
    // Without a stream the recording ends here, and is reported as stopped.
    const bool goesOn = streaming && live.startManualRecord(0, last.folder);
    // last is a copy made before the next recording started, so the report describes the closed
    // file even though the channel may already be writing a new one.
    reportFile(live, goesOn ? 1 : 0, last);
}

void CMonitorMdl::endPlanRecord(CLiveChannel& live)
{
    live.stopPlanRecord();
    // The row carries -1 in place of a window, unlike the started row, which names it.
    tellRow(OVK_MSG_DEVICE, Row::Device::kPlanRecordStopped, live.deviceId(), live.channel(), -1);
    reportFile(live, 0, live.planFile());
}

// The caller must hold m_mapLock, and keep it for as long as it uses the pointer: the map owns the
// channel, and another thread may erase it once the lock is free.
CLiveChannel* CMonitorMdl::findLocked(const QString& key) const
{
    const auto it = m_channels.find(key);
    return it == m_channels.end() ? nullptr : it->second.get();
}

// The lock is gone when this returns, so the result only tells whether the channel exists. To work
// on the channel, take the lock and use findLocked, as openVideo and capture do.
CLiveChannel* CMonitorMdl::findChannel(const QString& key)
{
    std::lock_guard lock(m_mapLock);
    return findLocked(key);
}

CLiveChannel* CMonitorMdl::addChannel(const QString& key, int deviceId, int channel, int window)
{
    std::lock_guard lock(m_mapLock);
    // An entry that exists already is kept as it is, with its old window. The new window is used
    // only when the channel is created here.
    auto& slot = m_channels[key];
    if (!slot)
        slot = std::make_unique<CLiveChannel>(
            [this](int subType, intptr_t a3, intptr_t a4, intptr_t a5, intptr_t a6) {
                tellRow(OVK_MSG_VIDEO, subType, a3, a4, a5, a6);
            },
            deviceId, channel, window);
    return slot.get();
}

void CMonitorMdl::removeChannel(const QString& key)
{
    // Declared before the lock so that it is destroyed after it: the map is free again by the time
    // the channel's destructor runs.
    std::unique_ptr<CLiveChannel> removed;
    std::lock_guard lock(m_mapLock);
    const auto it = m_channels.find(key);
    if (it == m_channels.end())
        return;
    removed = std::move(it->second);
    m_channels.erase(it);
}

void CMonitorMdl::clearChannels()
{
    std::lock_guard lock(m_mapLock);
    m_channels.clear();
}

// Sleeps in slices of at most 10 ms, so a stop request is noticed within about one slice. Returns
// true when the full time has passed and false when the module is stopping.
bool CMonitorMdl::pause(int ms)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!stopRequested()) {
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::milliseconds(0))
            return true;
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(left, std::chrono::milliseconds(10)));
    }
    return false;
}

void CMonitorMdl::openVideo(const ProcessMessage& m)
{
    const int deviceId = deviceOf(m);
    const int channel = channelOf(m);
    const int stream = int(m.args[1]);
    const intptr_t display = m.args[4];
    const int window = int(m.args[8]);
    const intptr_t turn = m.args[Msg::Monitor::kWindowTurnArg];
    CDataCenter* center = CDataCenter::instance();
    // A device gone meanwhile opens nothing: the window must not go on counting as playing.
    if (!center->findDevice(deviceId)) {
        notifyVideoOpened(-1, stream, window, channel, deviceId, turn);
        return;
    }
    const int state = center->deviceLoginState(deviceId);
    // Only the logged-out state asks for a login. In a state that is neither 0 nor 2 the window is
    // just told that it did not open.
    if (state != kMonitorLoggedIn) {
        if (state == kMonitorLoggedOut)
            askLogin(m);
        // The open is not kept for the login: the window is told it did not open (the one
        // failure its row knows), so nobody takes it for playing, and whoever opened it opens it
        // again once the device is in.
        notifyVideoOpened(-1, stream, window, channel, deviceId, turn);
        return;
    }
    const QString key = channelKey(deviceId, channel);
    if (!findChannel(key))
        addChannel(key, deviceId, channel, window);
    // Held until the end, so the rotation thread cannot meet the channel halfway through its move
    // to another window.
    std::lock_guard lock(m_mapLock);
    CLiveChannel* live = findLocked(key);
    // An entry created a moment ago has no stream yet, so it falls through to the start below.
    const bool wasLive = live->streamHandle() > 0;
    // Where the stream is drawn decides: that is the decode channel of its window.
    if (wasLive && live->stream() == stream && live->decodeIndex() == window) {
        live->setWindow(display);
        notifyVideoOpened(0, stream, window, channel, deviceId, turn);
        return;
    }
    // Read before setWindowNumber overwrites it further down.
    const int left = wasLive ? live->window() : -1;
    std::optional<CRecordFile> manual;
    // Only a change of window ends the recordings here. Another stream in the same window does not
    // go through leaveWindow.
    if (wasLive && live->decodeIndex() != window)
        manual = leaveWindow(*live);
    live->setStream(stream);
    // A stream moving to another window is that window's from now on: the old window's close
    // must leave it alone, and its recordings are made in the new window's folder.
    live->setWindowNumber(window);
    const bool ok = live->startRealPlay(display, window);
    // The data center's entry is set when the stream runs and cleared when a running one was lost.
    // A first open that fails has nothing to clear.
    if (ok)
        center->setChannelStream(key, 1, stream);
    else if (wasLive)
        center->setChannelStream(key, 0, 0);
    if (manual)
        followManualRecord(*live, *manual, ok);
    // Moving from window 2 to window 5 sends left as -1 when the start succeeds, and as 2 when it
    // fails, so that the application learns about the old window as well.
    notifyVideoOpened(ok ? 0 : -1, stream, window, channel, deviceId, turn, ok ? -1 : left);
}

int CMonitorMdl::closeWindow(const ProcessMessage& m)
{
    const int deviceId = deviceOf(m);
    CDataCenter* center = CDataCenter::instance();
    if (!center->findDevice(deviceId))
        return -1;
    const QString key = channelKey(deviceId, channelOf(m));
    bool idle = false;
    {
        std::lock_guard lock(m_mapLock);
        CLiveChannel* live = findLocked(key);
        if (!live)
            return -1;
        // The channel went on to another window since: this window has no stream of its own
        // left to stop.
        if (live->decodeIndex() != int(m.args[1])) {
            answer(m, 0);
            return 0;
        }
        // The stream's end ends its manual file too, so the file is reported whatever the
        // window believed; an unreported file would stay out of the index for good.
        endRecordings(*live);
        live->stopRealPlay(m.args[4]);
        // The entry is given up only when the stop left no stream handle; otherwise the channel
        // stays in the map.
        idle = live->streamHandle() == 0;
    }
    // Done outside the block above because removeChannel takes the map lock itself.
    if (idle) {
        removeChannel(key);
        center->setChannelStream(key, 0, 0);
    }
    answer(m, 0);
    return 0;
}

// Closes the channel whichever window shows it, unlike closeWindow. The entry is removed even when
// it had no decode channel, and -1 is returned only when the device or the entry did not exist.
int CMonitorMdl::closeChannel(const ProcessMessage& m)
{
    const int deviceId = deviceOf(m);
    CDataCenter* center = CDataCenter::instance();
    if (!center->findDevice(deviceId))
        return -1;
    const QString key = channelKey(deviceId, channelOf(m));
    bool existed = false;
    {
        std::lock_guard lock(m_mapLock);
        if (CLiveChannel* live = findLocked(key)) {
            existed = true;
            if (live->decodeIndex() != -1) {
                endRecordings(*live);
                live->stopRealPlay(0);
                // Clears the handle whatever stopRealPlay left in it.
                live->setStreamHandle(0);
                center->setChannelStream(key, 0, 0);
            }
        }
    }
    removeChannel(key);
    if (!existed)
        return -1;
    answer(m, 0);
    return 0;
}

int CMonitorMdl::closeDevice(const ProcessMessage& m)
{
    const int deviceId = deviceOf(m);
    CDataCenter* center = CDataCenter::instance();
    // Answers 0 even when the device had no streams. The function passed in runs once for each
    // ended stream, with the map lock held.
    endDeviceStreams(deviceId, [&](const QString& key, int channel, int window) {
        center->setChannelStream(key, 0, 0);
        tellRow(OVK_MSG_LIVE, Row::Live::kClosed, deviceId, channel, window);
        tellRow(OVK_MSG_VIDEO, Row::Video::kClosed, deviceId, channel, window);
    });
    answer(m, 0);
    return 0;
}

void CMonitorMdl::onDeviceGone(const ProcessMessage& m)
{
    // With an empty callback neither the closed rows nor the data center's stream entries are
    // touched. Recordings are still ended and their files reported.
    endDeviceStreams(deviceOf(m), {});
}

void CMonitorMdl::endDeviceStreams(int deviceId, const StreamEnded& ended)
{
    std::lock_guard lock(m_mapLock);
    for (auto it = m_channels.begin(); it != m_channels.end();) {
        CLiveChannel* live = it->second.get();
        // Entries without a stream are passed over and stay in the map, even when they belong to
        // the device.
        if (live->deviceId() != deviceId || live->streamHandle() == 0) {
            ++it;
            continue;
        }
        endRecordings(*live);
        live->stopRealPlay(0);
        // Key, channel and window are copied out because the erase below destroys both the map
        // node and the channel.
        const QString key = it->first;
        const int channel = live->channel();
        const int window = live->window();
        it = m_channels.erase(it);
        if (ended)
            ended(key, channel, window);
    }
}

// Saves one picture of the channel to a file. If the channel is not streaming, a stream is started
// for the capture alone and stopped afterwards. Only a successful capture posts an answer.
int CMonitorMdl::capture(const ProcessMessage& m)
{
    const int deviceId = deviceOf(m);
    const int channel = channelOf(m);
    if (CDataCenter::instance()->deviceLoginState(deviceId) != kMonitorLoggedIn) {
        askLogin(m);
        return 0;
    }
    // The library's own name is a time to the millisecond, which captures of several windows
    // share: each gets a free name of its own. A path the caller chose is used as it is.
    const bool ownName = m.args[Msg::Monitor::kCaptureOwnNameArg] != 0;
    QString path = localString(m.text1);
    if (ownName) {
        // The folder must exist before a name can be reserved in it.
        makePath(QFileInfo(path).path().toLocal8Bit().toStdString());
        path = reserveFreeFile(path);
    }
    if (path.isEmpty())
        return 0;
    const QString key = channelKey(deviceId, channel);
    if (!findChannel(key))
        addChannel(key, deviceId, channel, kCaptureWindow);
    bool wasLive = true;
    {
        std::lock_guard lock(m_mapLock);
        CLiveChannel* live = findLocked(key);
        // Decides both ends of the work: a stream that was running is left running, one started
        // here is stopped and its entry removed.
        wasLive = live->streamHandle() > 0;
        if (!wasLive)
            live->startRealPlay(0, kCaptureWindow);
    }
    // The capture is tried until a picture has come (a channel opened just now has none yet),
    // without holding the lock that the exports and the rotation need meanwhile.
    bool ok = false;
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(CTiming::instance().captureWaitMs);
    for (;;) {
        {
            std::lock_guard lock(m_mapLock);
            ok = findLocked(key)->capture(path);
        }
        // Checked after the attempt, so there is at least one try even with a wait of 0. A wait of
        // 100 ms with 20 ms pauses gives about six tries, the last one at the deadline.
        if (ok || std::chrono::steady_clock::now() >= deadline)
            break;
        if (!pause(kCaptureRetryMs))
            break;
    }
    if (!wasLive) {
        {
            std::lock_guard lock(m_mapLock);
            findLocked(key)->stopRealPlay(0);
        }
        removeChannel(key);
    }
    if (!ok) {
        // Only a name reserved above is removed. A path the caller chose may be a file that was
        // there before, so it is left alone.
        if (ownName)
            QFile::remove(path);
        return 0;
    }
    // The answer is built from a copy that carries the path really used, which differs from the
    // requested one when a free name was picked.
    ProcessMessage done = m;
    ProcessMessage::setText(done.text1, path.toLocal8Bit().constData());
    answer(done, 0);
    return 0;
}

void CMonitorMdl::openSound(const ProcessMessage& m, bool on)
{
    std::lock_guard lock(m_mapLock);
    CLiveChannel* live = findLocked(channelKey(deviceOf(m), channelOf(m)));
    if (!live)
        return;
    // Stays true for closing, so only a failed opening reports the sound device error. args[1]
    // gives the state that was asked for, not the one reached.
    bool switched = true;
    if (on)
        switched = live->openSound();
    else
        live->closeSound();
    ProcessMessage notice;
    notice.kind = MSG_NOTIFY;
    notice.code = Msg::App::kSound;
    notice.source = MODULE_MONITOR;
    notice.destination = MODULE_APP;
    notice.args[kArgDevice] = deviceOf(m);
    notice.args[kArgChannel] = channelOf(m);
    notice.args[1] = on ? 1 : 0;
    notice.args[2] = -1;
    notice.args[3] = switched ? 0 : OVK_ERR_SOUND_DEVICE;
    postMessage(notice);
}

void CMonitorMdl::setColor(const ProcessMessage& m)
{
    std::lock_guard lock(m_mapLock);
    CLiveChannel* live = findLocked(channelKey(deviceOf(m), channelOf(m)));
    if (!live)
        return;
    // Two of the four values travel in the extra and sequence fields of the message, so a sender
    // must not use those for anything else here.
    live->setColor(int(m.args[1]), int(m.args[2]), m.extra, m.sequence);
    ProcessMessage notice;
    notice.kind = MSG_NOTIFY;
    notice.code = Msg::App::kColor;
    notice.source = MODULE_MONITOR;
    notice.destination = MODULE_APP;
    notice.args[kArgDevice] = deviceOf(m);
    notice.args[kArgChannel] = channelOf(m);
    notice.args[1] = -1;
    postMessage(notice);
}

void CMonitorMdl::setDisplayRegion(const ProcessMessage& m)
{
    int32_t first[2] = {};
    int32_t second[2] = {};
    // The text fields hold two 32-bit integers each, not characters. They are copied as bytes
    // because a character buffer need not be aligned for integers.
    std::memcpy(first, m.text1, sizeof first);
    std::memcpy(second, m.text2, sizeof second);
    std::lock_guard lock(m_mapLock);
    CLiveChannel* live = findLocked(channelKey(deviceOf(m), channelOf(m)));
    if (live)
        live->setDisplayRegion(m.args[4], first[0], first[1], second[0], second[1], int(m.args[1]),
                               int(m.args[2]), m.args[3] != 0);
}

int CMonitorMdl::startManualRecord(const ProcessMessage& m)
{
    const QString key = channelKey(deviceOf(m), channelOf(m));
    std::lock_guard lock(m_mapLock);
    CLiveChannel* live = findLocked(key);
    // The channel must have an entry already: recording never opens one itself.
    if (!live || live->manualRecording())
        return -1;
    const bool ok = live->startManualRecord(0, localString(m.text1));
    // Also written when the start failed, which sets the flag to false.
    CDataCenter::instance()->setChannelRecording(key, ok);
    if (!ok)
        return -1;
    ensureRotationThread();
    answer(m, 0);
    return 0;
}

int CMonitorMdl::stopManualRecord(const ProcessMessage& m)
{
    std::lock_guard lock(m_mapLock);
    CLiveChannel* live = findLocked(channelKey(deviceOf(m), channelOf(m)));
    if (!live || !live->manualRecording())
        return -1;
    // Stopped before the file is read, and answered before the file is reported, so the
    // application gets the reply first.
    live->stopManualRecord();
    answer(m, 0);
    reportFile(*live, 0, live->manualFile());
    return 0;
}

int CMonitorMdl::startPlanRecord(const ProcessMessage& m)
{
    // One disk with enough room is sufficient, and a disk whose free space cannot be read is
    // skipped. The settings lock ends with this block, before the map lock is taken.
    bool room = false;
    {
        CRecordSettingsStore& store = CRecordSettingsStore::instance();
        std::lock_guard settingsLock(store.mutex());
        const OVK_RecordSettings& settings = store.settingsLocked();
        for (const std::string& disk : settings.Disks) {
            uint64_t freeMiB = 0;
            if (!CDiskSpace::freeMiB(QString::fromLocal8Bit(disk.c_str()), &freeMiB))
                continue;
            // The free space must be more than the reserve: with LeaveSpace 1024, a disk with 1024
            // MiB free is refused and one with 1025 is accepted.
            if (freeMiB > uint64_t(uint32_t(settings.LeaveSpace))) {
                room = true;
                break;
            }
        }
    }
    if (!room)
        return -1;
    const int deviceId = deviceOf(m);
    const int channel = channelOf(m);
    const int window = int(m.args[1]);
    std::lock_guard lock(m_mapLock);
    CLiveChannel* live = findLocked(channelKey(deviceId, channel));
    if (!live)
        return -1;
    // A second start for the same window is refused. For another window the running file is closed
    // and a new recording starts under the new number.
    if (live->planRecording()) {
        if (live->window() == window)
            return -1;
        // The file of the old window is kept and indexed like every other closed file.
        endPlanRecord(*live);
        live->setWindowNumber(window);
    }
    if (!live->startPlanRecord(localString(m.text1)))
        return -1;
    // Only a recording that runs is announced: each announced one is announced ended too.
    tellRow(OVK_MSG_DEVICE, Row::Device::kPlanRecordStarted, deviceId, channel, window);
    ensureRotationThread();
    answer(m, 0);
    return 0;
}

int CMonitorMdl::stopPlanRecord(const ProcessMessage& m)
{
    const int deviceId = deviceOf(m);
    const int channel = channelOf(m);
    std::lock_guard lock(m_mapLock);
    CLiveChannel* live = findLocked(channelKey(deviceId, channel));
    if (!live || !live->planRecording())
        return -1;
    endPlanRecord(*live);
    answer(m, 0);
    return 0;
}

int CMonitorMdl::stopAllPlanRecords()
{
    std::lock_guard lock(m_mapLock);
    for (auto& [key, live] : m_channels)
        if (live->planRecording())
            endPlanRecord(*live);
    return 1;
}

// Tells about plan recordings only: a channel with just a manual recording is not looked at for
// that, and an unknown channel gives 0.
int CMonitorMdl::isRecording(int deviceId, int channel)
{
    std::lock_guard lock(m_mapLock);
    CLiveChannel* live = findLocked(channelKey(deviceId, channel));
    return live ? live->isPlanRecording() : 0;
}

// Both callers hold m_mapLock, so two starts cannot create two threads. The new thread's first
// pass waits for that lock until the caller is done.
void CMonitorMdl::ensureRotationThread()
{
    if (m_rotation && m_rotation->isRunning())
        return;
    {
        std::lock_guard lock(m_rotationMutex);
        // Cleared before the start, or the loop would see an old stop and end at once.
        m_rotationStop = false;
    }
    if (!m_rotation)
        m_rotation = new CMyThread;
    m_rotation->setTask(&CMonitorMdl::rotationEntry, this);
    m_rotation->start(QThread::InheritPriority);
}

// Must not be called with m_mapLock held: the thread may need that lock to finish its pass, and
// the wait below would then never return.
void CMonitorMdl::stopRotationThread()
{
    {
        // The flag is set under the mutex so that the loop cannot check it, miss the wake and
        // still sleep a full tick.
        std::lock_guard lock(m_rotationMutex);
        m_rotationStop = true;
    }
    m_rotationWake.notify_all();
    if (m_rotation) {
        m_rotation->wait();
        delete m_rotation;
        m_rotation = nullptr;
    }
}

void CMonitorMdl::rotationEntry(void* user)
{
    static_cast<CMonitorMdl*>(user)->recordTimerLoop();
}

void CMonitorMdl::recordTimerLoop()
{
    std::unique_lock lock(m_rotationMutex);
    while (!m_rotationStop) {
        // Released during the pass, so that a stop request does not have to wait for files being
        // cut just to set the flag. The first pass runs at once, later ones after each tick.
        lock.unlock();
        rotateRecordings();
        lock.lock();
        m_rotationWake.wait_for(lock, std::chrono::milliseconds(CTiming::instance().rotationTickMs),
                                [this] { return m_rotationStop; });
    }
}

void CMonitorMdl::rotateRecordings()
{
    // Read once, so that all channels of a pass are measured against the same time.
    const int64_t now = QDateTime::currentMSecsSinceEpoch();
    const CTiming& timing = CTiming::instance();
    const int64_t manualLength = timing.manualFileMs;
    int64_t planLength = 0;
    QString planFolder;
    {
        // Taken before the map lock: the two locks are never held together here.
        CRecordSettingsStore& store = CRecordSettingsStore::instance();
        std::lock_guard settingsLock(store.mutex());
        // Multiplied in 64 bits: with packetMinuteMs at 60000, a PackageTime of 10 gives 600000
        // ms, while 40000 gives 2400000000, too much for a signed 32-bit number.
        planLength = int64_t(uint32_t(store.settingsLocked().PackageTime)) * timing.packetMinuteMs;
        // Without a ready disk the folder stays empty, which makes cutPlanRecord end the recording
        // when its file is due.
        if (store.diskReady())
            planFolder = QString::fromLocal8Bit(store.recordFolderLocked().c_str());
    }
    std::lock_guard lock(m_mapLock);
    for (auto& [key, live] : m_channels) {
        // Manual and plan recordings are timed apart, each from the start of its own file, so one
        // pass may cut both on the same channel.
        if (live->manualRecording() && now - live->manualFile().startMs >= manualLength) {
            live->stopManualRecord();
            followManualRecord(*live, live->manualFile(), true);
        }
        if (live->planRecording() && now - live->planFile().startMs >= planLength)
            cutPlanRecord(*live, planFolder);
    }
}

void CMonitorMdl::cutPlanRecord(CLiveChannel& live, const QString& folder)
{
    // Without a disk that has room the recording ends, as the plan would not start it again.
    if (folder.isEmpty()) {
        endPlanRecord(live);
        return;
    }
    // Copied before the cut, because afterwards planFile may describe the next file.
    CRecordFile closed = live.planFile();
    // The next file follows without a gap, on the disk chosen now; the recording goes on, so
    // nothing is announced unless it could not.
    const bool goesOn = live.cutPlanRecord(folder);
    if (!goesOn)
        tellRow(OVK_MSG_DEVICE, Row::Device::kPlanRecordStopped, live.deviceId(), live.channel(),
                -1);
    // The copy was made while the file was still being written, so its end time is read from the
    // channel after the cut.
    closed.stopMs = live.planFile().stopMs;
    reportFile(live, goesOn ? 1 : 0, closed);
}
