/*
 * Plays recordings in the playback windows and downloads them, by one of two routes. Files on this
 * computer go straight to the window's decode channel, while files on a device are asked for by
 * messages posted to the playback side, whose progress and failures come back through onNotify.
 * The window's CWndState tells which route it is on, and the request in CPlaybackRegistry holds
 * the list of files and the place in it, so each file's end can open the next. A playback uses its
 * window number as its id, a download takes a fresh one. A thread of the handle's own reports
 * positions until the destructor joins it.
 */
#include "cplaybackhandle.h"

#include "capptthread.h"
#include "cclientcontext.h"
#include "cdatacenter.h"
#include "cdecodechannelmanager.h"
#include "connectorfactory.h"
#include "cplaybackmdl.h"
#include "cplaybackregistry.h"
#include "ctiming.h"
#include "cwndstate.h"
#include "isocketinterface.h"
#include "messagecodes.h"

#include <algorithm>

namespace {

// Guarded by gHandleMutex. Besides serving instance(), it is what onLocalFileEnd compares its user
// pointer with to learn whether the handle it was registered for still exists.
CPlaybackHandle* gHandle = nullptr;
std::mutex gHandleMutex;
// Held while the player's thread handles a file's end and while the handle is destroyed, so
// that an end delivered late never reaches a handle that is gone.
std::mutex gFileEndMutex;

// Each pair in args is an argument index and its value, and an index that is not listed keeps what
// a new ProcessMessage holds. The meaning of an index depends on the code: the session id, for
// one, goes in argument 0 for some requests and in 6 for others.
void postPlayback(int code, int kind, std::initializer_list<std::pair<int, intptr_t>> args,
                  const char* text1 = nullptr)
{
    ProcessMessage m;
    m.code = code;
    m.kind = kind;
    for (const auto& [index, value] : args)
        m.args[index] = value;
    if (text1)
        ProcessMessage::setText(m.text1, text1);
    CAppThread::post(m);
}

void notifyPlayback(int subType, intptr_t a3, intptr_t a4, intptr_t a5, intptr_t a6 = 0,
                    intptr_t a7 = 0, intptr_t a8 = 0)
{
    CClientContext::instance().notifyGui(OVK_MSG_VIDEO, subType, a3, a4, a5, a6, a7, a8);
}

} // namespace

CPlaybackHandle* CPlaybackHandle::instance()
{
    std::lock_guard lock(gHandleMutex);
    if (!gHandle)
        gHandle = new CPlaybackHandle();
    return gHandle;
}

// The pointer is cleared first, so a file end that starts from now on finds no match and returns.
// Taking gFileEndMutex then waits out an end already being handled. gHandleMutex is released
// before that, because onLocalFileEnd takes the two in the opposite order and holding both here
// could deadlock.
void CPlaybackHandle::destroyInstance()
{
    CPlaybackHandle* handle;
    {
        std::lock_guard lock(gHandleMutex);
        handle = gHandle;
        gHandle = nullptr;
    }
    std::lock_guard ends(gFileEndMutex);
    delete handle;
}

CPlaybackHandle::CPlaybackHandle()
{
    m_thread.setTask(&CPlaybackHandle::positionTask, this);
    m_thread.start(QThread::InheritPriority);
}

// The position thread is joined before any window is stopped, so no report runs while the players
// close. The window list is copied so that m_mutex is not held during the stops. A listed window
// that is idle by now costs nothing, as stopPlayback does nothing for it.
CPlaybackHandle::~CPlaybackHandle()
{
    {
        // Set under the mutex the thread waits with. Otherwise the change could fall between its
        // test of m_stop and its sleep, and the join below would last a whole reporting interval.
        std::lock_guard lock(m_stopMutex);
        m_stop = true;
    }
    m_stopWake.notify_all();
    m_thread.wait();
    std::vector<int> windows;
    {
        std::lock_guard lock(m_mutex);
        windows = m_localWindows;
    }
    for (int window : windows)
        stopPlayback(window);
}

CWndState* CPlaybackHandle::windowState(int window)
{
    return CClientContext::instance().playbackWindow(window);
}

// Null for a negative window, which is what a download's request carries (-1), so callers must
// test the result before using the player.
CDecodeChannel* CPlaybackHandle::channelOf(int window)
{
    return window >= 0 ? CDecodeChannelManager::instance()->channel(window) : nullptr;
}

// An entry in this map is what makes progressThread report a window. Port and window are the same
// number in the calls made here.
void CPlaybackHandle::setPosition(int port, int window)
{
    std::lock_guard lock(m_positionMutex);
    m_positions[port] = window;
}

void CPlaybackHandle::removePosition(int port)
{
    std::lock_guard lock(m_positionMutex);
    m_positions.erase(port);
}

bool CPlaybackHandle::reportsPosition(int port)
{
    std::lock_guard lock(m_positionMutex);
    return m_positions.count(port) != 0;
}

void CPlaybackHandle::addLocalWindow(int window)
{
    std::lock_guard lock(m_mutex);
    if (std::find(m_localWindows.begin(), m_localWindows.end(), window) == m_localWindows.end())
        m_localWindows.push_back(window);
}

void CPlaybackHandle::removeLocalWindow(int window)
{
    std::lock_guard lock(m_mutex);
    m_localWindows.erase(std::remove(m_localWindows.begin(), m_localWindows.end(), window),
                         m_localWindows.end());
}

// The first record decides the route for the whole list, so local and device files are not to be
// mixed in one call. A return of 1 means the request was taken up, not that a picture is showing:
// a file that cannot be opened or played is told later by a kPlaybackFailed row.
int CPlaybackHandle::playbackByFile(int window, const OVK_RecordInfo* records, int count,
                                    int64_t startTime, OVK_PlaybackPosCallback callback, void* user)
{
    if (!records || count <= 0)
        return OVK_ERR_INVALID_ARG;
    CWndState* state = windowState(window);
    if (!state)
        return -37;
    CPlaybackRequest request = CPlaybackRequest::fromRecords(records, count);
    request.playbackId = window;
    request.window = window;
    request.displayHandle = state->displayHandle();
    request.startTime = startTime;
    request.callback = callback;
    request.user = user;
    if (records[0].isDeviceFile)
        playRemoteFiles(request);
    else
        playLocalFiles(request, true);
    return 1;
}

bool CPlaybackHandle::playRemoteFiles(const CPlaybackRequest& request)
{
    // This has to come before putRequest. The request is registered under the window's number, and
    // stopRemoteSession reads the channel and device of the session to close from the one
    // registered there.
    stopPlayback(request.window);
    if (!request.currentFile())
        return false;
    // The serial travels with the open and comes back with a failure. onPlaybackFailed compares it
    // with the registered request, so a late failure of an earlier open does not stop the new
    // playback in the same window.
    const int serial = CPlaybackRegistry::instance().putRequest(request.playbackId, request);
    CWndState* state = windowState(request.window);
    if (!state)
        return false;
    // The window's state is complete before the open is posted, since the handlers of progress and
    // failure ignore a message whose session id is not the window's.
    state->setDeviceId(request.deviceId);
    state->setChannel(request.channel);
    state->setSessionId(request.playbackId);
    state->setSpeed(CWndState::kNormalSpeed);
    state->setPlayState(kPlayDevice);
    state->setOpenWord(kOpenPlaying);
    setPosition(request.window, request.window);
    postPlayback(Msg::Playback::kOpenByFile, MSG_REQUEST,
                 {{0, request.playbackId}, {1, 0}, {2, serial}});
    notifyPlayback(Row::Video::kPlaybackState, request.deviceId, request.channel, 0, 0, 0, 1);
    return true;
}

// With first set, the request is registered and the window starts at normal speed. Without it,
// localFileEnded passes a copy of the registered request whose currentIndex has already moved on,
// and sets the speed itself afterwards. On false the window has no file playing, and past the
// first check the caller has also been told by a failure row.
bool CPlaybackHandle::playLocalFiles(CPlaybackRequest request, bool first)
{
    CWndState* state = windowState(request.window);
    if (request.records.empty() || !state)
        return false;
    CDecodeChannel* channel = channelOf(request.window);
    if (first) {
        CPlaybackRegistry::instance().putRequest(request.playbackId, request);
        stopPlayback(request.window);
        if (channel)
            channel->closeStream(0);
    } else {
        stopPlayback(request.window);
    }
    const OVK_RecordInfo* record = request.currentRecord();
    if (!channel || !record) {
        tellLocalFailure(request, OVK_NOTHING);
        return false;
    }
    const std::string path = CPlaybackRequest::pathOf(*record);
    if (!channel->openFile(0, request.vendorType, path.c_str())) {
        tellLocalFailure(request, OVK_ERR_FILE_UNPLAYABLE);
        return false;
    }
    // A start time inside the first record becomes a fraction of its length: for a record from
    // 1000 to 1600 and a start of 1150 it is 150 / 600 = 0.25. The strict comparisons also keep
    // the divisor above zero. A start on or outside the record's bounds plays it from its
    // beginning.
    if (first && request.currentIndex == 0 && request.startTime > 0 &&
        request.startTime > record->startTime && request.startTime < record->endTime)
        channel->setPlayPos(0, float(double(request.startTime - record->startTime) /
                                     double(record->endTime - record->startTime)));
    channel->setWindow(request.displayHandle);
    if (!channel->play(0)) {
        // The file was opened above, so it must be closed again on this path. The earlier failures
        // return before anything is open.
        channel->closeFile(0);
        tellLocalFailure(request, OVK_ERR_FILE_UNPLAYABLE);
        return false;
    }
    channel->setFileEndCallback(0, &CPlaybackHandle::onLocalFileEnd, this);
    state->setDeviceId(request.deviceId);
    state->setChannel(request.channel);
    state->setSound(true);
    if (first)
        state->setSpeed(CWndState::kNormalSpeed);
    state->setPlayState(kPlayLocal);
    state->setSessionId(request.playbackId);
    state->setOpenWord(kOpenPlaying);
    addLocalWindow(request.window);
    setPosition(request.window, request.window);
    notifyPlayback(Row::Video::kPlaybackState, request.deviceId, request.channel, 0, 0, 0, 0);
    return true;
}

void CPlaybackHandle::tellLocalFailure(const CPlaybackRequest& request, int reason)
{
    notifyPlayback(Row::Video::kPlaybackFailed, request.deviceId, request.channel, request.window,
                   reason, 0, 0);
}

// Called by the player with the pointer given to setFileEndCallback. gFileEndMutex stays held
// through localFileEnded, which keeps the handle alive for the whole call, while gHandleMutex is
// held just for the comparison, so that instance() is not blocked while the next file opens.
void CPlaybackHandle::onLocalFileEnd(int port, void* user)
{
    std::lock_guard ends(gFileEndMutex);
    {
        std::lock_guard lock(gHandleMutex);
        if (!user || user != gHandle)
            return;
    }
    static_cast<CPlaybackHandle*>(user)->localFileEnded(port);
}

// Goes on to the next record of the window's request, or stops the window after the last one. With
// three records currentIndex goes 0, 1, 2, and at 3 the window is stopped. If the next file does
// not play, or the window is already idle, control falls through to the last line and the window
// leaves the list of local windows.
void CPlaybackHandle::localFileEnded(int window)
{
    CWndState* state = windowState(window);
    std::shared_ptr<CPlaybackRequest> request;
    if (state && state->playState() != 0)
        request = CPlaybackRegistry::instance().request(state->sessionId());
    if (request) {
        {
            // No position of the finished file follows its end.
            std::lock_guard report(m_reportMutex);
            removePosition(window);
            tellPosition(*request, window, -1, 0);
        }
        const int next = ++request->currentIndex;
        if (size_t(next) < request->records.size()) {
            const int speed = state->speed();
            stopPlayback(window);
            if (playLocalFiles(*request, false)) {
                // The next file plays at the speed the window had, and stays in the list of
                // windows stopped when the library stops.
                for (int s = speed; s > CWndState::kNormalSpeed; s /= 2)
                    fast(window);
                // The speed is restored by repeated steps: a quarter of normal needs two calls of
                // slow. The test for s > 0 matters because zero doubled stays zero and the loop
                // would not end.
                for (int s = speed; s > 0 && s < CWndState::kNormalSpeed; s *= 2)
                    slow(window);
                return;
            }
        } else {
            stopPlayback(window);
        }
    }
    removeLocalWindow(window);
}

// Does nothing for an idle window, so it can be called before every start. In the row sent, the
// first value after the channel is 1 for a stop and 0 for a start, and the final one is 1 for a
// device and 0 for a local file. The window is not taken off the local list here.
void CPlaybackHandle::stopPlayback(int window)
{
    CWndState* state = windowState(window);
    if (!state)
        return;
    // Read before the branches, because both end in a reset of the state and the row sent
    // afterwards still has to name the device and channel that were playing.
    const int playState = state->playState();
    const int device = state->deviceId();
    const int channelNumber = state->channel();
    if (playState == kPlayDevice) {
        removePosition(window);
        stopRemoteSession(state->sessionId(), true, -1);
        notifyPlayback(Row::Video::kPlaybackState, device, channelNumber, 1, 0, 0, 1);
    } else if (playState == kPlayLocal) {
        if (CDecodeChannel* channel = channelOf(window)) {
            channel->closeSound(0);
            channel->stop(0, 0);
            channel->closeFile(0);
        }
        removePosition(window);
        state->reset();
        notifyPlayback(Row::Video::kPlaybackState, device, channelNumber, 1, 0, 0, 0);
    }
}

// Closes the device session of a window and, unless last is set, opens another file of the same
// request under the same id and serial. An index of -1 means the next file, any other value is the
// file to go to. Returns false, with nothing posted, when the request is gone or the window now
// belongs to another session.
bool CPlaybackHandle::stopRemoteSession(int playbackId, bool last, int index)
{
    const auto request = CPlaybackRegistry::instance().request(playbackId);
    if (!request)
        return false;
    CWndState* state = windowState(request->window);
    if (!state || state->sessionId() != playbackId)
        return false;
    postPlayback(Msg::Playback::kCloseByFile, MSG_REQUEST,
                 {{0, playbackId},
                  {1, 0},
                  {3, request->channel},
                  {6, last ? 1 : 0},
                  {8, request->window},
                  {9, request->deviceId}});
    if (last) {
        state->reset();
        return true;
    }
    // The request is shared with the registry, so this change is what later readers see. It must
    // come before the open is posted below, as that message carries the id and serial but no file
    // index.
    if (index == -1)
        ++request->currentIndex;
    else
        request->currentIndex = index;
    // The next file's session starts at normal speed; the caller is told so when it showed
    // another.
    const bool stepped = isStepped(state->speed());
    state->setSpeed(CWndState::kNormalSpeed);
    if (stepped)
        notifyPlayback(Row::Video::kPlaybackSpeed, request->deviceId, request->channel,
                       CWndState::kNormalSpeed, 0, 0, 1);
    postPlayback(Msg::Playback::kOpenByFile, MSG_REQUEST,
                 {{0, playbackId}, {1, 0}, {2, request->serial}});
    return true;
}

void CPlaybackHandle::onNotify(const ProcessMessage& message)
{
    if (message.code != Msg::App::kPlaybackProgress)
        return;
    const int kind = int(message.args[0]);
    if (kind == IPlaybackListener::kEventPosition || kind == IPlaybackListener::kEventDownload)
        onProgress(message);
    else if (kind == IPlaybackListener::kEventPlaybackFailed)
        onPlaybackFailed(message);
}

void CPlaybackHandle::onPlaybackFailed(const ProcessMessage& message)
{
    const int playbackId = int(message.args[kArgDevice]);
    const auto request = CPlaybackRegistry::instance().request(playbackId);
    // A newer request of the window has an open of its own coming.
    if (!request || request->serial != int(message.args[2]))
        return;
    CWndState* state = windowState(request->window);
    if (!state || state->sessionId() != playbackId || state->playState() != kPlayDevice)
        return;
    // Left as it was, the window would count as playing with nothing in it. Its caller hears why
    // first, then the end its position reports tell, as ever, so that a caller who knows no
    // failure row stops waiting too; no report of the window goes between the two.
    std::lock_guard report(m_reportMutex);
    // Called directly rather than through stopPlayback, which would also drop the window from the
    // position map. The entry stays, so progressThread can still report the end to the caller.
    stopRemoteSession(playbackId, true, -1);
    notifyPlayback(Row::Video::kPlaybackFailed, request->deviceId, request->channel,
                   request->window, message.args[CPlayBackMdl::kPlaybackFailureArg], 0, 1);
}

void CPlaybackHandle::onProgress(const ProcessMessage& message)
{
    const int playbackId = int(message.args[kArgDevice]);
    const int perMille = int(message.args[7]);
    const auto request = CPlaybackRegistry::instance().request(playbackId);
    if (!request)
        return;
    // Argument 1 is 0 for a playback and 2 for a download, as set when the open was posted. For a
    // playback nothing but the end matters here, since positions on the way come from
    // progressThread.
    if (message.args[1] == 0) {
        CWndState* state = windowState(request->window);
        if (state && state->sessionId() == playbackId && perMille == 1000) {
            // With three files, an end at index 1 gives 2 >= 3, so the next file is opened, and an
            // end at index 2 gives 3 >= 3, so the session is closed for good.
            const bool last = size_t(request->currentIndex + 1) >= request->files.size();
            stopRemoteSession(playbackId, last, -1);
        }
        return;
    }
    notifyPlayback(Row::Video::kDownloadProgress, message.args[8], message.args[2], playbackId,
                   reinterpret_cast<intptr_t>(message.text1),
                   reinterpret_cast<intptr_t>(message.text2), perMille);
    // A finished download's request is not needed again.
    if (perMille == 1000)
        CPlaybackRegistry::instance().removeRequest(playbackId);
}

// Works as a toggle on the window's open word: playing becomes paused, while paused and stepping
// both become playing. For a device, argument 6 is 1 to pause and argument 7 is 1 to leave frame
// stepping, and both are 0 for a plain resume. The paused row is sent here for local files; the
// device branch returns before it.
void CPlaybackHandle::pause(int window)
{
    CWndState* state = windowState(window);
    if (!state)
        return;
    const int playState = state->playState();
    if (playState != kPlayDevice && playState != kPlayLocal)
        return;
    // Normal speed again, for the player as for the window; a device's task returns the device
    // to it with the pause.
    stepPlayer(channelOf(window), state->speed(), CWndState::kNormalSpeed);
    state->setSpeed(CWndState::kNormalSpeed);
    const int open = state->openWord();
    if (playState == kPlayDevice) {
        const bool pausing = open == kOpenPlaying;
        const bool leavingSteps = open == kOpenStepping;
        postPlayback(Msg::Playback::kPause, MSG_REQUEST,
                     {{0, state->sessionId()},
                      {1, 0},
                      {3, -1},
                      {6, pausing ? 1 : 0},
                      {7, leavingSteps ? 1 : 0},
                      {8, window}});
        state->setOpenWord(pausing ? kOpenPaused : kOpenPlaying);
        return;
    }
    CDecodeChannel* channel = channelOf(window);
    bool paused = false;
    // A player left in frame stepping is started again with play, not by lifting a pause, and the
    // row then says that it is not paused.
    if (open == kOpenStepping) {
        if (channel)
            channel->play(0);
        state->setOpenWord(kOpenPlaying);
    } else {
        paused = open == kOpenPlaying;
        if (channel)
            channel->pause(0, paused);
        state->setOpenWord(paused ? kOpenPaused : kOpenPlaying);
    }
    notifyPlayback(Row::Video::kPlaybackPaused, state->deviceId(), state->channel(),
                   paused ? 1 : 0);
}

int CPlaybackHandle::fast(int window)
{
    return changeSpeed(window, true);
}

int CPlaybackHandle::slow(int window)
{
    return changeSpeed(window, false);
}

// Each call doubles or halves the speed within 128 to 8192: from 4096 a faster step gives 8192,
// and the next one returns 0 with nothing changed. A stored speed of zero or less counts as
// normal. A paused window is refused, as is one without a decode channel, because window, device
// and player must all take the step together.
int CPlaybackHandle::changeSpeed(int window, bool faster)
{
    CWndState* state = windowState(window);
    if (!state)
        return 0;
    const int playState = state->playState();
    if (playState != kPlayDevice && playState != kPlayLocal)
        return 0;
    const int speed = state->speed() > 0 ? state->speed() : CWndState::kNormalSpeed;
    if ((faster && speed >= 8192) || (!faster && speed <= 128) || state->openWord() == kOpenPaused)
        return 0;
    CDecodeChannel* channel = channelOf(window);
    if (!channel)
        return 0;
    const bool device = playState == kPlayDevice;
    // A device that sends at one pace only would leave the player waiting for its pictures.
    if (device && !deviceHasSpeeds(state->deviceId()))
        return 0;
    const int newSpeed = faster ? speed * 2 : speed / 2;
    state->setSpeed(newSpeed);
    // Argument 0 is the new speed here, so the session id goes in argument 6.
    if (device)
        postPlayback(faster ? Msg::Playback::kFaster : Msg::Playback::kSlower, MSG_REQUEST,
                     {{0, newSpeed}, {1, 0}, {6, state->sessionId()}, {8, window}});
    if (faster)
        channel->fast(0);
    else
        channel->slow(0);
    notifyPlayback(Row::Video::kPlaybackSpeed, state->deviceId(), state->channel(), newSpeed, 0, 0,
                   device ? 1 : 0);
    return 1;
}

bool CPlaybackHandle::isStepped(int speed)
{
    return speed > 0 && speed != CWndState::kNormalSpeed;
}

// Brings the player from one speed to another in the factor-of-two steps it offers: from four
// times normal down to normal takes two calls of slow. Both loops start at from, so at most one of
// them runs. A from of zero or less is turned away as not stepped, which also keeps the doubling
// loop finite.
void CPlaybackHandle::stepPlayer(CDecodeChannel* channel, int from, int to)
{
    if (!channel || !isStepped(from))
        return;
    for (int s = from; s > to; s /= 2)
        channel->slow(0);
    for (int s = from; s < to; s *= 2)
        channel->fast(0);
}

// An unknown device, or one without a connector, counts as having no speeds, and changeSpeed then
// refuses the step.
bool CPlaybackHandle::deviceHasSpeeds(int deviceId)
{
    const auto device = CDataCenter::instance()->findDevice(deviceId);
    ISocketInterFace* connector =
        device ? getConnector(device->DeviceType, device->Vendor) : nullptr;
    return connector && connector->hasPlaybackSpeeds();
}

// The position is in thousandths of the recording. The device is sent the number as it is, while
// the player takes a fraction: 250 becomes 0.25.
void CPlaybackHandle::seek(int window, int position)
{
    CWndState* state = windowState(window);
    if (!state)
        return;
    if (state->playState() == kPlayDevice) {
        postPlayback(Msg::Playback::kSeek, MSG_REQUEST,
                     {{0, state->sessionId()}, {1, 0}, {3, -1}, {7, position}, {8, window}});
    } else if (state->playState() == kPlayLocal) {
        if (CDecodeChannel* channel = channelOf(window))
            channel->setPlayPos(0, float(position) / 1000.0f);
    }
}

// The open word for stepping is what tells pause that the next press must resume normal play. A
// device window gets it when the request is posted, a local one after its player really has
// stepped.
void CPlaybackHandle::nextFrame(int window)
{
    CWndState* state = windowState(window);
    if (!state)
        return;
    if (state->playState() == kPlayDevice) {
        state->setOpenWord(kOpenStepping);
        postPlayback(Msg::Playback::kNextFrame, MSG_REQUEST,
                     {{1, 0}, {6, state->sessionId()}, {8, window}});
    } else if (state->playState() == kPlayLocal) {
        CDecodeChannel* channel = channelOf(window);
        if (channel && channel->nextFrame(0))
            state->setOpenWord(kOpenStepping);
    }
}

// As with nextFrame, a local window whose player cannot step back keeps its open word, so pause
// goes on treating it as playing or paused.
void CPlaybackHandle::prevFrame(int window)
{
    CWndState* state = windowState(window);
    if (!state)
        return;
    if (state->playState() == kPlayDevice) {
        state->setOpenWord(kOpenStepping);
        postPlayback(Msg::Playback::kPrevFrame, MSG_REQUEST,
                     {{1, 0}, {6, state->sessionId()}, {8, window}});
    } else if (state->playState() == kPlayLocal) {
        CDecodeChannel* channel = channelOf(window);
        if (channel && channel->prevFrame(0))
            state->setOpenWord(kOpenStepping);
    }
}

// The id is a fresh one instead of a window number, and the caller needs it for stopDownload and
// to recognise progress rows. The request must be registered before the open is posted, because
// onProgress drops progress whose id it cannot find; it is removed there once the download reaches
// 1000.
int CPlaybackHandle::startDownload(CPlaybackRequest request, const char* folder)
{
    request.playbackId = CClientContext::instance().nextRequestId();
    request.window = -1;
    CPlaybackRegistry::instance().putRequest(request.playbackId, request);
    postPlayback(Msg::Playback::kOpenByFile, MSG_REQUEST, {{0, request.playbackId}, {1, 2}},
                 folder);
    return request.playbackId;
}

void CPlaybackHandle::stopDownload(int playbackId)
{
    postPlayback(Msg::Playback::kCloseByFile, MSG_REQUEST, {{0, playbackId}, {1, 2}});
}

bool CPlaybackHandle::displayRegion(int window, int x1, int y1, int x2, int y2, int width,
                                    int height, bool enable)
{
    CWndState* state = windowState(window);
    if (!state)
        return false;
    if (state->playState() == kPlayLocal) {
        CDecodeChannel* channel = channelOf(window);
        return channel && channel->setDisplayRegion(state->displayHandle(), x1, y1, x2, y2, width,
                                                    height, enable);
    }
    ProcessMessage m;
    m.code = Msg::Playback::kDisplayRegion;
    m.kind = MSG_NOTIFY;
    m.args[kArgChannel] = state->channel();
    m.args[1] = width;
    m.args[2] = height;
    m.args[3] = enable ? 1 : 0;
    m.args[4] = state->displayHandle();
    m.args[kArgDevice] = state->deviceId();
    // The corners travel as raw integers in the text fields, two of 32 bits in each, so the
    // receiver must copy them out the same way and not read them as strings.
    const int32_t from[2] = {x1, y1};
    const int32_t to[2] = {x2, y2};
    memcpy(m.text1, from, sizeof from);
    memcpy(m.text2, to, sizeof to);
    CAppThread::post(m);
    return true;
}

// Refused unless the window is playing normally, so also while it is paused or stepping. For a
// local file the result is the player's own; for a device, true means that the request was posted.
bool CPlaybackHandle::openSound(int window)
{
    CWndState* state = windowState(window);
    if (!state || state->openWord() != kOpenPlaying)
        return false;
    if (state->playState() == kPlayLocal) {
        CDecodeChannel* channel = channelOf(window);
        return channel && channel->openSound(0);
    }
    postPlayback(Msg::Playback::kSoundOn, MSG_NOTIFY,
                 {{kArgChannel, state->channel()},
                  {1, state->playState()},
                  {kArgDevice, state->deviceId()}});
    return true;
}

bool CPlaybackHandle::closeSound(int window)
{
    CWndState* state = windowState(window);
    if (!state || state->openWord() != kOpenPlaying)
        return false;
    if (state->playState() == kPlayLocal) {
        CDecodeChannel* channel = channelOf(window);
        return channel && channel->closeSound(0);
    }
    postPlayback(Msg::Playback::kSoundOff, MSG_NOTIFY,
                 {{kArgChannel, state->channel()}, {kArgDevice, state->deviceId()}});
    return true;
}

bool CPlaybackHandle::getVideoSize(int window, int* width, int* height)
{
    CWndState* state = windowState(window);
    if (!state || state->openWord() == kOpenClosed || state->openWord() == 3)
        return false;
    if (CDecodeChannel* channel = channelOf(window))
        channel->getPictureSize(0, width, height);
    return true;
}

// Rounds down, so 1000 is returned only at or past the end. With begin 1000, end 5000 and a played
// time of 2000 the result is 1000 * 1000 / 4000 = 250.
int CPlaybackHandle::devicePerMille(int64_t playedTime, int64_t begin, int64_t end)
{
    // Nothing played yet, or a file without length, is at its start.
    if (end <= begin || playedTime <= begin)
        return 0;
    if (playedTime >= end)
        return 1000;
    // The times are the device's word and may lie any distance apart: the differences are taken
    // unsigned (both are positive) and their product wide, so nothing overflows.
    const uint64_t done = uint64_t(playedTime) - uint64_t(begin);
    const uint64_t length = uint64_t(end) - uint64_t(begin);
    return int(static_cast<unsigned __int128>(done) * 1000 / length);
}

// A perMille of -1 tells the caller that the file has ended. The callers hold m_reportMutex, which
// keeps the position thread and a file's end from reporting at the same time or out of order.
void CPlaybackHandle::tellPosition(const CPlaybackRequest& request, int window, int perMille,
                                   int64_t played)
{
    if (!request.callback)
        return;
    CClientContext::CallbackScope scope;
    request.callback(window, perMille, played, request.user);
}

void CPlaybackHandle::positionTask(void* user)
{
    static_cast<CPlaybackHandle*>(user)->progressThread();
}

// Each round works on a copy of the map, so m_positionMutex is free while callbacks run and
// windows can start or stop meanwhile. The request is looked up by window number, which works
// because a playback's id is its window.
void CPlaybackHandle::progressThread()
{
    for (;;) {
        std::map<int, int> positions;
        {
            std::lock_guard lock(m_positionMutex);
            positions = m_positions;
        }
        for (const auto& [port, window] : positions) {
            std::lock_guard report(m_reportMutex);
            // The copy may be out of date by now. Asking again under the report lock ensures that
            // a window whose end was just told by localFileEnded gets no further position.
            if (!reportsPosition(port))
                continue;
            CDecodeChannel* channel = channelOf(window);
            const auto request = CPlaybackRegistry::instance().request(window);
            CWndState* state = windowState(window);
            if (!channel || !request || !request->callback || !state)
                continue;
            if (state->openWord() == kOpenClosed) {
                tellPosition(*request, window, -1, 0);
            } else if (state->playState() == kPlayLocal) {
                const int64_t played = channel->getPlayedTime(0);
                // The player's position is a fraction, so 0.5 becomes 500. The clamp keeps a value
                // slightly outside the range from reaching the caller, for whom -1 means the end.
                const int perMille = std::clamp(int(channel->getPlayPos(0) * 1000), 0, 1000);
                tellPosition(*request, window, perMille, played);
            } else if (state->playState() == kPlayDevice && !request->records.empty()) {
                const int64_t played = channel->getPlayedTime(0);
                const OVK_RecordInfo& first = request->records.front();
                tellPosition(*request, window,
                             devicePerMille(played, first.startTime, first.endTime), played);
            }
        }
        std::unique_lock lock(m_stopMutex);
        // The wait returns true as soon as m_stop is set, even if that happened before it began,
        // and false when the interval has passed and the next round is due.
        if (m_stopWake.wait_for(lock,
                                std::chrono::milliseconds(CTiming::instance().playbackPositionMs),
                                [this] { return m_stop; }))
            return;
    }
}
