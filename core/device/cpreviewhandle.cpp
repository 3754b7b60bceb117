/*
 * Turns live-view requests into messages for the modules that do the work, and turns their answers
 * and notices into rows for the interface. A window's state is changed under a WindowHold as its
 * request is posted, without waiting for the answer. Opens and closes take a new turn number from
 * the window, and requests that name one window carry it, so a late answer about an earlier video
 * can be told from one about the current video. Rows told during a hold are collected, queued when
 * the outermost hold ends and delivered with the windows unlocked. The same object owns the tour
 * and remembers which windows the operator has claimed from it.
 */
#include "cpreviewhandle.h"

#include "capptthread.h"
#include "cclientcontext.h"
#include "cdatacenter.h"
#include "cdecodechannelmanager.h"
#include "cfilestampclock.h"
#include "clibraryconfig.h"
#include "cmonitorprocess.h"
#include "cstoragemanager.h"
#include "ctiming.h"
#include "cwndstate.h"
#include "fixedtext.h"
#include "messagecodes.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

constexpr int kPreviewWindows = CPreviewHandle::kLiveWindows;
// Repeat lookups after a first failed one, each preceded by a wait.
constexpr int kWindowLookups = 4;
constexpr int kRecordTypeLocal = 4;

// May be null, so callers test the result before they touch the window.
CWndState* liveWindow(int window)
{
    return CClientContext::instance().previewWindow(window);
}

// Fills only the code, kind, device and channel; the caller adds the other arguments its code
// needs before posting.
ProcessMessage message(int code, MessageKind kind, int deviceId, int channel)
{
    ProcessMessage m;
    m.code = code;
    m.kind = kind;
    m.args[kArgDevice] = deviceId;
    m.args[kArgChannel] = channel;
    return m;
}

// sendRows() and the capture answer call this without a window hold of their own; everything else
// goes through WindowHold::tell() to keep the order of the rows.
void notifyPreview(int type, int subType, intptr_t a3 = 0, intptr_t a4 = 0, intptr_t a5 = 0,
                   intptr_t a6 = 0, intptr_t a7 = 0, intptr_t a8 = 0)
{
    CClientContext::instance().notifyGui(type, subType, a3, a4, a5, a6, a7, a8);
}

// A text field takes 255 bytes; a longer path would name another file, so it is refused.
bool fitsText(const QByteArray& text)
{
    // The strict comparison keeps one byte for the terminating zero. An empty path is refused as
    // well.
    return !text.isEmpty() && text.size() < kProcessMessageText;
}

// Guarded by the mutex below; null before the first use and after destroyInstance().
CPreviewHandle* g_previewHandle = nullptr;
std::mutex g_previewHandleMutex;

} // namespace

// Creates the object on first use, and again if called after destroyInstance(). The mutex makes
// two simultaneous first callers get the same object.
CPreviewHandle* CPreviewHandle::instance()
{
    std::lock_guard lock(g_previewHandleMutex);
    if (!g_previewHandle)
        g_previewHandle = new CPreviewHandle;
    return g_previewHandle;
}

void CPreviewHandle::destroyInstance()
{
    CPreviewHandle* handle;
    {
        std::lock_guard lock(g_previewHandleMutex);
        handle = g_previewHandle;
        g_previewHandle = nullptr;
    }
    // Deleted outside the mutex, because the destructor may have to stop a running tour and a call
    // to instance() during that time would otherwise wait for the lock.
    delete handle;
}

CPreviewHandle::CPreviewHandle() : m_tour(new CMonitorProcess) {}

// Holds nest: startPreview() calls stopPreviewByWnd() while it already has one, so the same thread
// must be able to lock m_windowMutex again. The count changes only under that mutex and shows the
// destructor which hold is the outermost.
CPreviewHandle::WindowHold::WindowHold(CPreviewHandle& handle) : m_handle(handle)
{
    m_handle.m_windowMutex.lock();
    ++m_handle.m_holds;
}

CPreviewHandle::WindowHold::~WindowHold()
{
    // Only the outermost hold moves the rows on, so those of nested calls go out together with
    // their caller's, in the order they were told. The result is kept in a local because another
    // thread may change m_holds as soon as the windows are unlocked.
    const bool outermost = --m_handle.m_holds == 0;
    if (outermost) {
        // Queued before the windows are let go: the next decision's rows come behind these.
        std::lock_guard lock(m_handle.m_outboxMutex);
        m_handle.m_outbox.insert(m_handle.m_outbox.end(), m_handle.m_rows.begin(),
                                 m_handle.m_rows.end());
        m_handle.m_rows.clear();
    }
    // The windows are unlocked before delivery, so a listener that reacts to a row by calling back
    // in does not do so under this hold.
    m_handle.m_windowMutex.unlock();
    if (outermost)
        m_handle.sendRows();
}

// Delivers the queued rows one at a time, in order. While one caller is sending, another thread,
// or a listener calling back in, finds m_sending set and returns at once; the running loop picks
// up its rows too. A row can therefore be delivered on another thread than the one that told it.
void CPreviewHandle::sendRows()
{
    std::unique_lock lock(m_outboxMutex);
    if (m_sending)
        return;
    m_sending = true;
    while (!m_outbox.empty()) {
        // Copied and removed before the unlock, since other holds may append to the outbox while
        // the row is being delivered.
        const PendingRow r = m_outbox.front();
        m_outbox.pop_front();
        lock.unlock();
        notifyPreview(r.type, r.subType, r.a3, r.a4, r.a5, r.a6, r.a7, r.a8);
        lock.lock();
    }
    // Cleared under the same lock that found the outbox empty. A row queued later therefore meets
    // no sender and is sent by its own caller, so none is left behind.
    m_sending = false;
}

// Only collects the row, under the window mutex; nothing reaches the interface before the
// outermost hold ends. The values must still be valid then, so a pointer to something local to the
// caller must not be passed.
void CPreviewHandle::WindowHold::tell(int type, int subType, intptr_t a3, intptr_t a4, intptr_t a5,
                                      intptr_t a6, intptr_t a7, intptr_t a8)
{
    m_handle.m_rows.push_back({type, subType, a3, a4, a5, a6, a7, a8});
}

// Takes away the operator's mark, so heldByOperator() no longer reports the window. A number
// outside the live windows is ignored.
void CPreviewHandle::claimForTour(int window)
{
    WindowHold hold(*this);
    if (window >= 0 && window < kPreviewWindows)
        m_heldByOperator[size_t(window)] = false;
}

bool CPreviewHandle::heldByOperator(int window) const
{
    return window >= 0 && window < kPreviewWindows && m_heldByOperator[size_t(window)];
}

// Must be called before the window's reset(), as it judges by the play state the reset clears. The
// caller has the windows held. A window that was not playing, or is reserved after its device was
// lost, gets no mark.
void CPreviewHandle::holdClosed(int window, const CWndState& state)
{
    if (window >= 0 && window < kPreviewWindows && state.playState() == 1 && !state.reserved())
        m_heldByOperator[size_t(window)] = true;
}

CPreviewHandle::~CPreviewHandle()
{
    if (m_tour->isRunning())
        m_tour->stopTour();
    delete m_tour;
}

// Returns the turn of the new video, or 0 when the window was not found. The window counts as
// playing from here on, before any answer has come; onVideoOpened() empties it again if the open
// fails.
int CPreviewHandle::startPreview(int deviceId, int channel, int window, int stream, int opening,
                                 Opener opener)
{
    CWndState* state = liveWindow(window);
    // One lookup and then up to four more, each after a sleep of previewWindowWaitMs. This happens
    // before the method's own hold, so waiting for a window does not by itself keep other threads
    // from the rest.
    for (int i = 0; !state && i < kWindowLookups; ++i) {
        std::this_thread::sleep_for(
            std::chrono::milliseconds(CTiming::instance().previewWindowWaitMs));
        state = liveWindow(window);
    }
    if (!state)
        return 0;
    WindowHold hold(*this);
    // The close takes one turn and the open below takes a newer one. When the answer to the close
    // arrives, onReply() sees the difference and leaves the new video alone.
    if (state->playState() == 1)
        stopPreviewByWnd(window, opener);
    // A channel plays in one window at a time and its stream goes on in the new one: the window
    // it leaves is closed, not left counting as playing a stream that went elsewhere. The
    // live-view module ends the recordings the stream leaves there.
    for (int i = 0; i < kPreviewWindows; ++i) {
        CWndState* other = liveWindow(i);
        if (i == window || !other || other->playState() != 1 || other->deviceId() != deviceId ||
            other->channel() != channel)
            continue;
        // The operator took the channel from there: the window stays empty until the next view.
        if (opener == Opener::Operator)
            holdClosed(i, *other);
        // The new turn makes an open answer still due for the old video stale, so onVideoOpened()
        // will not fill the emptied window again.
        other->nextTurn();
        other->reset();
        hold.tell(OVK_MSG_VIDEO, Row::Video::kClosed, deviceId, channel, i);
    }
    // An open by the operator keeps the window his; one by any other opener gives the mark up.
    if (window < kPreviewWindows)
        m_heldByOperator[size_t(window)] = opener == Opener::Operator;
    ProcessMessage m = message(Msg::Monitor::kOpenVideo, MSG_NOTIFY, deviceId, channel);
    m.args[1] = stream;
    m.args[2] = opening;
    m.args[4] = state->displayHandle();
    m.args[8] = window;
    // Taken after the close above, so it is the window's newest turn. It goes into the message, to
    // come back with the answer, and to the caller.
    const int turn = state->nextTurn();
    m.args[Msg::Monitor::kWindowTurnArg] = turn;
    state->setDeviceId(deviceId);
    state->setChannel(channel);
    state->setStream(stream);
    state->setOpenWord(1);
    state->setPlayState(1);
    state->setOpening(opening);
    // Posted once the state is complete and while the hold lasts. Even a very quick answer has to
    // wait for the windows and then finds this video in place.
    CAppThread::post(m);
    return turn;
}

// Empties the window at once and asks for the close without waiting for it. A window that is not
// playing is left as it is and no request goes out.
void CPreviewHandle::stopPreviewByWnd(int window, Opener closer)
{
    WindowHold hold(*this);
    CWndState* state = liveWindow(window);
    if (!state || state->playState() != 1)
        return;
    if (closer == Opener::Operator)
        holdClosed(window, *state);
    // The device, channel, recording mark and display are read into the request now, because the
    // reset() at the end clears them from the window.
    ProcessMessage m =
        message(Msg::Monitor::kCloseWindow, MSG_REQUEST, state->deviceId(), state->channel());
    m.args[1] = window;
    m.args[2] = state->manualRecording() ? 1 : 0;
    m.args[4] = state->displayHandle();
    m.args[Msg::Monitor::kWindowTurnArg] = state->nextTurn();
    CAppThread::post(m);
    state->reset();
}

// The windows are let go at once and named in the request (one byte each in text1): the
// channel may be opened again, in another window or the same one, before the answer comes.
void CPreviewHandle::stopPreview(int deviceId, int channel)
{
    static_assert(kPreviewWindows <= kProcessMessageText);
    WindowHold hold(*this);
    ProcessMessage m = message(Msg::Monitor::kCloseChannel, MSG_REQUEST, deviceId, channel);
    bool showing = false;
    for (int i = 0; i < kPreviewWindows; ++i) {
        CWndState* state = liveWindow(i);
        if (state && state->openWord() != 0 && state->deviceId() == deviceId &&
            state->channel() == channel) {
            // onReply() reads these bytes back and tells a close only for the windows marked here.
            m.text1[i] = 1;
            holdClosed(i, *state);
            state->nextTurn();
            state->reset();
            showing = true;
        }
    }
    // When no window showed the channel there is nothing to close, so no request is sent.
    if (showing)
        CAppThread::post(m);
}

void CPreviewHandle::stopAllLive()
{
    // An empty range spares no window, so every playing one is closed.
    stopLiveOutside(0, 0);
}

// Closes the playing windows outside first to first + count - 1. With first 4 and count 4, windows
// 4 to 7 play on and the others close. The operator's marks are left unchanged, since holdClosed()
// is not called.
void CPreviewHandle::stopLiveOutside(int first, int count)
{
    WindowHold hold(*this);
    for (int i = 0; i < kPreviewWindows; ++i) {
        if (i >= first && i < first + count)
            continue;
        CWndState* state = liveWindow(i);
        if (!state || state->playState() != 1)
            continue;
        ProcessMessage m =
            message(Msg::Monitor::kCloseWindow, MSG_REQUEST, state->deviceId(), state->channel());
        m.args[1] = i;
        m.args[4] = state->displayHandle();
        m.args[Msg::Monitor::kWindowTurnArg] = state->nextTurn();
        CAppThread::post(m);
        state->reset();
    }
}

// Pairs windows and devices in order, showing channel 0 of each device, until either runs out:
// three devices and nine windows give three previews. The one hold round the walk keeps the rows
// back until all opens are posted.
void CPreviewHandle::startPreviewAll(int stream)
{
    CClientContext& context = CClientContext::instance();
    CDataCenter* center = CDataCenter::instance();
    WindowHold hold(*this);
    CWndState* window = context.firstPreviewWindow();
    std::optional<OVK_DeviceInfo> device = center->firstDevice();
    while (window && device) {
        startPreview(device->ID, 0, window->index(), stream, 1);
        window = context.nextPreviewWindow();
        device = center->nextDevice();
    }
}

void CPreviewHandle::closeDevice(int deviceId)
{
    const std::optional<OVK_DeviceInfo> device = CDataCenter::instance()->findDevice(deviceId);
    // Only a logged-in device has its windows released; the 1 asks for a logout once the close has
    // succeeded. The talk is stopped in either case.
    if (device && device->loginHandle > 0)
        releaseDeviceWindows(deviceId, 1);
    stopTalk(deviceId);
}

// Empties the device's windows whatever their play state, each with a new turn so that an open
// answer still on its way is ignored. The request goes out even if no window showed the device,
// because the logout depends on its answer.
void CPreviewHandle::releaseDeviceWindows(int deviceId, int flag)
{
    WindowHold hold(*this);
    for (int i = 0; i < kPreviewWindows; ++i) {
        CWndState* state = liveWindow(i);
        if (state && state->deviceId() == deviceId) {
            state->nextTurn();
            state->reset();
        }
    }
    ProcessMessage m = message(Msg::Monitor::kCloseDevice, MSG_REQUEST, deviceId, flag);
    CAppThread::post(m);
}

void CPreviewHandle::stopTalk(int deviceId)
{
    CAppThread::post(message(Msg::DevControl::kStopTalk, MSG_REQUEST, deviceId, 0));
}

void CPreviewHandle::startPlanRecord(int window, const std::string& folder)
{
    WindowHold hold(*this);
    const CWndState* state = liveWindow(window);
    // A folder must fit its text field together with the ending zero. One that is empty or too
    // long starts no recording, and the caller is not told.
    if (!state || state->openWord() != 1 || folder.empty() || folder.size() >= kProcessMessageText)
        return;
    ProcessMessage m =
        message(Msg::Monitor::kStartPlanRecord, MSG_REQUEST, state->deviceId(), state->channel());
    m.args[1] = window;
    ProcessMessage::setText(m.text1, folder.c_str());
    CAppThread::post(m);
}

// The request names only the device and channel, whereas the start also names the window.
void CPreviewHandle::stopPlanRecord(int window)
{
    WindowHold hold(*this);
    const CWndState* state = liveWindow(window);
    if (!state || state->openWord() != 1)
        return;
    CAppThread::post(
        message(Msg::Monitor::kStopPlanRecord, MSG_REQUEST, state->deviceId(), state->channel()));
}

// A path from the caller is used as it stands. Otherwise the name is a time stamp of seventeen
// digits, from the year down to milliseconds, in the configured folder. Empty means that no folder
// is configured.
QByteArray CPreviewHandle::capturePath(const char* path)
{
    if (path && *path)
        return QByteArray(path);
    const QString folder = CLibraryConfig::instance().capturePath();
    if (folder.isEmpty())
        return {};
    return QStringLiteral("%1/%2.bmp")
        .arg(folder, CFileStampClock::now().toString(QStringLiteral("yyyyMMddhhmmsszzz")))
        .toLocal8Bit();
}

// True means only that the request was posted. Whether a picture came of it is told later, when
// onReply() passes on the kCaptured row.
bool CPreviewHandle::captureByWnd(int window, const char* path)
{
    const CWndState* state = liveWindow(window);
    if (!state || state->openWord() != 1)
        return false;
    const QByteArray target = capturePath(path);
    if (!fitsText(target))
        return false;
    ProcessMessage m =
        message(Msg::Monitor::kCapture, MSG_REQUEST, state->deviceId(), state->channel());
    m.args[1] = window;
    // 1 when the name was made by capturePath(), 0 when the caller chose it.
    m.args[Msg::Monitor::kCaptureOwnNameArg] = path && *path ? 0 : 1;
    ProcessMessage::setText(m.text1, target.constData());
    CAppThread::post(m);
    return true;
}

int CPreviewHandle::captureByChannel(int deviceId, int channel, const char* path)
{
    const QByteArray target = capturePath(path);
    // Tested apart from the length so that the caller can tell a missing folder from a path that
    // is too long; fitsText() alone would refuse both alike.
    if (target.isEmpty())
        return OVK_ERR_NOT_EXIST;
    if (!fitsText(target))
        return OVK_ERR_INVALID_ARG;
    ProcessMessage m = message(Msg::Monitor::kCapture, MSG_REQUEST, deviceId, channel);
    // No window is meant. onReply() puts this value in the window's place of the kCaptured row, so
    // the receiver sees -1 there.
    m.args[1] = -1;
    m.args[Msg::Monitor::kCaptureOwnNameArg] = path && *path ? 0 : 1;
    ProcessMessage::setText(m.text1, target.constData());
    CAppThread::post(m);
    return OVK_SUCCESS;
}

// The window must not be null. It is not marked as recording here: that waits for the answer, and
// OVK_SUCCESS says only that the request was posted.
int CPreviewHandle::startManualRecord(CWndState* window, const char* folder)
{
    const QByteArray target = folder && *folder
                                  ? QByteArray(folder)
                                  : CLibraryConfig::instance().recordPath().toLocal8Bit();
    if (target.isEmpty())
        return OVK_ERR_NOT_EXIST;
    if (!fitsText(target))
        return OVK_ERR_INVALID_ARG;
    WindowHold hold(*this);
    ProcessMessage m = message(Msg::Monitor::kStartManualRecord, MSG_REQUEST, window->deviceId(),
                               window->channel());
    // onReply() finds the window by this field when it sets the recording mark, so start and stop
    // must both fill it.
    m.extra = window->index();
    ProcessMessage::setText(m.text1, target.constData());
    CAppThread::post(m);
    return OVK_SUCCESS;
}

void CPreviewHandle::stopManualRecord(CWndState* window)
{
    WindowHold hold(*this);
    ProcessMessage m = message(Msg::Monitor::kStopManualRecord, MSG_REQUEST, window->deviceId(),
                               window->channel());
    m.extra = window->index();
    CAppThread::post(m);
}

// True means that the request was posted. If the sound then fails to open, onSoundSwitched()
// clears the mark on the channel's windows.
bool CPreviewHandle::openSound(int window)
{
    const CWndState* state = liveWindow(window);
    if (!state || state->openWord() != 1)
        return false;
    CAppThread::post(
        message(Msg::Monitor::kOpenSound, MSG_NOTIFY, state->deviceId(), state->channel()));
    return true;
}

bool CPreviewHandle::closeSound(int window)
{
    const CWndState* state = liveWindow(window);
    if (!state || state->openWord() != 1)
        return false;
    CAppThread::post(
        message(Msg::Monitor::kCloseSound, MSG_NOTIFY, state->deviceId(), state->channel()));
    return true;
}

bool CPreviewHandle::setColorInfo(int window, int brightness, int contrast, int saturation, int hue)
{
    const CWndState* state = liveWindow(window);
    if (!state || state->openWord() == 0)
        return false;
    ProcessMessage m =
        message(Msg::Monitor::kSetColor, MSG_NOTIFY, state->deviceId(), state->channel());
    m.args[1] = brightness;
    m.args[2] = contrast;
    // Saturation travels in extra and hue in sequence, so whoever handles kSetColor must read them
    // from there.
    m.extra = saturation;
    m.sequence = hue;
    CAppThread::post(m);
    return true;
}

// Asks the window's decode channel directly instead of posting a message, so the values are there
// on return. The four outputs are written only when the result is true.
bool CPreviewHandle::getColorInfo(int window, int* brightness, int* contrast, int* saturation,
                                  int* hue)
{
    const CWndState* state = liveWindow(window);
    if (!state || state->openWord() == 0)
        return false;
    CDecodeChannel* decode = CDecodeChannelManager::instance()->channel(state->index());
    if (!decode)
        return false;
    // Start values, kept for whatever getColor() does not set.
    int values[4] = {64, 64, 64, 64};
    decode->getColor(0, &values[0], &values[1], &values[2], &values[3]);
    *brightness = values[0];
    *contrast = values[1];
    *saturation = values[2];
    *hue = values[3];
    return true;
}

// Needs only an existing window, not one that is playing, so a region can be sent for an empty one
// too.
bool CPreviewHandle::displayRegion(int window, int x1, int y1, int x2, int y2, int w, int h,
                                   bool enable)
{
    const CWndState* state = liveWindow(window);
    if (!state)
        return false;
    ProcessMessage m =
        message(Msg::Monitor::kSetDisplayRegion, MSG_NOTIFY, state->deviceId(), state->channel());
    m.args[1] = w;
    m.args[2] = h;
    m.args[3] = enable ? 1 : 0;
    m.args[4] = state->displayHandle();
    // The corners travel as raw 32-bit pairs in the text fields: x1 and y1 fill the first eight
    // bytes of text1, x2 and y2 those of text2. A small number contains zero bytes, so the
    // receiver must copy them out as integers and not treat them as strings.
    const int32_t first[2] = {x1, y1};
    const int32_t second[2] = {x2, y2};
    std::memcpy(m.text1, first, sizeof first);
    std::memcpy(m.text2, second, sizeof second);
    CAppThread::post(m);
    return true;
}

// True says that the window is open, not that a size was found. Without a decode channel, width
// and height keep what the caller put in, so they should be set beforehand.
bool CPreviewHandle::getVideoSize(int window, int* width, int* height)
{
    const CWndState* state = liveWindow(window);
    if (!state || state->openWord() == 0 || state->openWord() == 3)
        return false;
    if (CDecodeChannel* decode = CDecodeChannelManager::instance()->channel(state->index()))
        decode->getPictureSize(0, width, height);
    return true;
}

void CPreviewHandle::sendPtzCommand(int window, int command, int value, int value2)
{
    if (window < 0)
        return;
    const CWndState* state = liveWindow(window);
    if (!state || state->playState() != 1)
        return;
    // As unsigned, a negative command becomes a very large number and fails every range below: -1
    // is dropped just as 14 is. Commands 0 to 7, 8 to 13 and the pair 28 and 29 each get their own
    // message code.
    const auto kind = static_cast<unsigned>(command);
    int code;
    if (kind <= 7)
        code = Msg::Configure::kPtz;
    else if (kind <= 13)
        code = Msg::Configure::kPtzValue;
    else if (kind == 28 || kind == 29)
        code = Msg::Configure::kPtzLogin;
    else
        return;
    ProcessMessage m = message(code, MSG_REQUEST, state->deviceId(), state->channel());
    m.args[1] = command;
    // For 28 and 29 only value2 is sent, in the place where the other commands carry value.
    if (code == Msg::Configure::kPtzLogin) {
        m.args[2] = value2;
    } else {
        m.args[2] = value;
        m.args[8] = value2;
    }
    CAppThread::post(m);
}

bool CPreviewHandle::startTour(int firstWindow)
{
    stopTour();
    // A tour starts on empty windows, also where the last one left its view.
    stopAllLive();
    // stopTour() has put the first window back to 0, so the new one is set after it and before the
    // tour starts.
    m_tour->setFirstWindow(firstWindow);
    m_tour->startTour();
    CClientContext::instance().setTouring(1);
    return true;
}

bool CPreviewHandle::stopTour()
{
    CClientContext& context = CClientContext::instance();
    // Read before the flag is cleared below, as it decides which windows stay open.
    const bool touring = context.touring() == 1;
    m_tour->stopTour();
    // The view the tour shows stays whole, its windows playing on; every other window closes.
    if (touring)
        stopLiveOutside(m_tour->firstWindow(), OVK_PROJECT_WINDOWS);
    else
        stopAllLive();
    // Put back only now, because the range of windows spared above starts at the tour's first
    // window.
    m_tour->setFirstWindow(0);
    context.setTouring(0);
    return true;
}

// The request comes back with its answer, so its arguments still say which window, turn or flag
// was meant, even if the window has changed since.
void CPreviewHandle::onReply(const ProcessMessage& request, const ProcessMessage& reply)
{
    // The capture's row points into the reply: it is told during this call, outside any hold.
    if (reply.code == Msg::Monitor::kCapture) {
        notifyPreview(OVK_MSG_VIDEO, Row::Video::kCaptured, int(request.args[kArgDevice]),
                      int(request.args[kArgChannel]), request.args[1],
                      reinterpret_cast<intptr_t>(reply.text1));
        return;
    }
    WindowHold hold(*this);
    const int deviceId = int(request.args[kArgDevice]);
    const int channel = int(request.args[kArgChannel]);
    CDataCenter* center = CDataCenter::instance();
    const QString key = CDataCenter::channelKey(deviceId, channel);
    int open = 0;
    int stream = 0;
    const bool paired = center->getChannelStream(key, &open, &stream);
    switch (reply.code) {
    case Msg::Monitor::kCloseWindow: {
        // A window opened again since the close was asked shows its new video: the answer
        // closes neither it nor, when it shows this channel, the channel.
        const int window = int(request.args[1]);
        CWndState* state = liveWindow(window);
        // Suppose the close took turn 8 and a new open took 9: the answer still carries 8, so the
        // window was reopened. Without a later open or close the turns are equal.
        const bool reopened = state && state->turn() != request.args[Msg::Monitor::kWindowTurnArg];
        // The channel plays on in the window it went to; only this window closed.
        if (paired && open != 0) {
            if (!reopened)
                hold.tell(OVK_MSG_VIDEO, Row::Video::kClosed, deviceId, channel, window);
            break;
        }
        if (!reopened && state && state->deviceId() == deviceId && state->channel() == channel)
            state->reset();
        // The channel's end is told unless the reopened window shows this very channel. If it now
        // shows another one, the channel is reported closed but the window is not. reopened is
        // true only with a state, so the reads after it never meet a null pointer.
        if (!reopened || state->deviceId() != deviceId || state->channel() != channel)
            hold.tell(OVK_MSG_LIVE, Row::Live::kClosed, deviceId, channel, window);
        if (!reopened)
            hold.tell(OVK_MSG_VIDEO, Row::Video::kClosed, deviceId, channel, window);
        break;
    }
    case Msg::Monitor::kCloseChannel: {
        // For a device that no longer exists no rows are told.
        if (!center->findDevice(deviceId))
            break;
        for (int i = 0; i < kPreviewWindows; ++i) {
            if (!request.text1[i])
                continue;
            // A window that shows the channel again was reopened after the request.
            const CWndState* state = liveWindow(i);
            if (state && state->openWord() != 0 && state->deviceId() == deviceId &&
                state->channel() == channel)
                continue;
            hold.tell(OVK_MSG_VIDEO, Row::Video::kClosed, deviceId, channel, i);
            hold.tell(OVK_MSG_LIVE, Row::Live::kClosed, deviceId, channel, i);
        }
        break;
    }
    case Msg::Monitor::kCloseDevice:
        // releaseDeviceWindows() put its flag in the channel argument. A flag of 0 or a failed
        // close posts no logout from here.
        if (reply.result == 0 && request.args[kArgChannel] != 0) {
            ProcessMessage m = message(Msg::Login::kLogoutDevice, MSG_NOTIFY, deviceId, 0);
            CAppThread::post(m);
        }
        break;
    case Msg::Monitor::kStartManualRecord:
    case Msg::Monitor::kStopManualRecord:
        // The mark follows what the data center says of the channel, not what was asked for, so
        // start and stop can share this step.
        if (CWndState* state = liveWindow(request.extra))
            state->setManualRecording(center->isChannelRecording(key));
        break;
    case Msg::DevControl::kStartTalk:
        // The program marks the device talking when it asks; it must learn when talk did not start.
        hold.tell(OVK_MSG_DEVICE, Row::Device::kTalkStarted, deviceId, 0, reply.result);
        break;
    default:
        break;
    }
}

void CPreviewHandle::onNotify(const ProcessMessage& message)
{
    switch (message.code) {
    case Msg::App::kDeviceConnection:
        onDeviceConnection(message);
        break;
    case Msg::App::kVideoOpened:
        onVideoOpened(message);
        break;
    case Msg::App::kRecordClosed:
        onRecordClosed(message);
        break;
    case Msg::App::kSound:
        onSoundSwitched(message);
        break;
    case Msg::App::kLiveRow:
        onLiveRow(message);
        break;
    default:
        // The disk supervisor's notice that no disk has room needs nothing here.
        break;
    }
}

// The row is told for success and failure alike, with the result as its last value.
void CPreviewHandle::onSoundSwitched(const ProcessMessage& m)
{
    const int deviceId = int(m.args[kArgDevice]);
    const int channel = int(m.args[kArgChannel]);
    const intptr_t result = m.args[3];
    WindowHold hold(*this);
    // Sound that could not open leaves no window of the channel marked as sounding.
    if (result != 0) {
        for (int i = 0; i < kPreviewWindows; ++i) {
            CWndState* state = liveWindow(i);
            if (state && state->deviceId() == deviceId && state->channel() == channel)
                state->setSound(false);
        }
    }
    hold.tell(OVK_MSG_VIDEO, Row::Video::kSound, deviceId, channel, m.args[1], 0, 0, result);
}

// Passes on a ready-made row through the same queue, so it keeps its place among the others. The
// first two arguments are its type and subtype, and the next six are its values.
void CPreviewHandle::onLiveRow(const ProcessMessage& m)
{
    WindowHold hold(*this);
    hold.tell(int(m.args[0]), int(m.args[1]), m.args[2], m.args[3], m.args[4], m.args[5], m.args[6],
              m.args[7]);
}

void CPreviewHandle::onDeviceConnection(const ProcessMessage& m)
{
    const int deviceId = int(m.args[kArgDevice]);
    const int oldHandle = int(m.args[7]);
    CDataCenter* center = CDataCenter::instance();
    if (!center->findDevice(deviceId) || center->deviceLoginState(deviceId) == 2)
        return;
    // Without an old handle there is no earlier login to end, so windows and device are left
    // alone.
    if (oldHandle == 0)
        return;
    WindowHold hold(*this);
    for (int i = 0; i < kPreviewWindows; ++i) {
        CWndState* state = liveWindow(i);
        if (!state || state->opening() != 1 || state->deviceId() != deviceId)
            continue;
        // The window is not reset: it keeps its device and channel, marked as reserved until an
        // open succeeds in it. While it is reserved, closing it does not count as the operator's
        // claim.
        state->setReserved(true);
        hold.tell(OVK_MSG_LIVE, Row::Live::kDeviceLost, deviceId, state->channel(), i, 0, 0,
                  state->stream());
        hold.tell(OVK_MSG_VIDEO, Row::Video::kClosed, deviceId, state->channel(), i);
    }
    hold.tell(OVK_MSG_DEVICE, Row::Device::kDisconnected, deviceId);
    ProcessMessage logout = message(Msg::Login::kLogoutDevice, MSG_NOTIFY, deviceId, 0);
    // Names the login that was lost by the handle the notice brought.
    logout.args[7] = oldHandle;
    CAppThread::post(logout);
    announceDeviceGone(deviceId);
}

void CPreviewHandle::announceDeviceGone(int deviceId)
{
    CAppThread::post(message(Msg::Hub::kDeviceGoingAway, MSG_NOTIFY, deviceId, 0));
}

void CPreviewHandle::onVideoOpened(const ProcessMessage& m)
{
    const int result = int(m.args[0]);
    const int stream = int(m.args[1]);
    const int window = int(m.args[2]);
    const int channel = int(m.args[3]);
    const int deviceId = int(m.args[9]);
    const int left = int(m.args[Msg::Monitor::kLeftWindowArg]);
    WindowHold hold(*this);
    CWndState* state = liveWindow(window);
    // An answer about a video the window no longer shows, closed or opened anew since, changes
    // nothing of the window.
    const bool current = state && m.args[Msg::Monitor::kWindowTurnArg] == state->turn();
    // A failed open empties the window that startPreview() had already marked as playing. A
    // success writes the state again from the answer and ends a reservation left by a lost device.
    if (current && result != 0) {
        state->reset();
    } else if (current) {
        state->setReserved(false);
        state->setOpenWord(1);
        state->setPlayState(1);
        state->setDeviceId(deviceId);
        state->setChannel(channel);
    }
    // The opened or failed device channel: after a failure the reset state names none.
    if (state)
        hold.tell(OVK_MSG_LIVE, Row::Live::kOpened, deviceId, channel, stream, 0, 0, result);
    // The failed open ended the stream the channel had: it plays nowhere now.
    if (result != 0 && left >= 0)
        hold.tell(OVK_MSG_LIVE, Row::Live::kClosed, deviceId, channel, left);
    // The rows above concern the channel and are told for a stale answer too. Those below concern
    // what the window shows, which only an answer with the current turn may report.
    if (!current)
        return;
    if (result >= 0)
        hold.tell(OVK_MSG_VIDEO, Row::Video::kShown, state->deviceId(), state->channel(), window, 0,
                  0, result);
    else
        // A window taken over from another video was never told that one closed.
        hold.tell(OVK_MSG_VIDEO, Row::Video::kClosed, deviceId, channel, window);
}

void CPreviewHandle::onRecordClosed(const ProcessMessage& m)
{
    const int deviceId = int(m.args[kArgDevice]);
    const int channel = int(m.args[kArgChannel]);
    const std::optional<OVK_DeviceInfo> device = CDataCenter::instance()->findDevice(deviceId);
    // A recording of an unknown device is neither indexed nor removed, and no marks change.
    if (!device)
        return;
    // The file is indexed or dropped before the window shows the recording's end, so whoever
    // sees it stopped finds the file in the index.
    keepClosedRecord(m, *device);
    const int endKind = int(m.args[1]);
    // Only kinds 0 and 2 end the recording. With 1, for example, a file was closed but the channel
    // and its window still count as recording.
    const bool recording = endKind != 0 && endKind != 2;
    // Taken only after the file work, so disk access does not keep other threads from the windows.
    WindowHold hold(*this);
    CDataCenter::instance()->setChannelRecording(CDataCenter::channelKey(deviceId, channel),
                                                 recording);
    if (CWndState* state = CClientContext::instance().findLiveWindow(deviceId, channel))
        state->setManualRecording(recording);
}

void CPreviewHandle::keepClosedRecord(const ProcessMessage& m, const OVK_DeviceInfo& device)
{
    const int window = int(m.args[2]);
    const QString folder = QString::fromUtf8(fixedtext::bytes(m.text2));
    const QString name = QString::fromUtf8(fixedtext::bytes(m.text1));
    // An empty name would make the path the window's folder itself.
    if (name.isEmpty())
        return;
    // Folders count windows from 1 while the code counts from 0: window 2 with the name a.h264
    // lies in the subfolder 3 of the recording folder.
    const QString path = QStringLiteral("%1/%2/%3").arg(folder).arg(window + 1).arg(name);
    const QFileInfo file(path);
    if (!file.exists() || !file.isFile())
        return;
    // A file of this size or less is deleted instead of indexed.
    if (file.size() <= kSmallestRecord) {
        QFile::remove(path);
        return;
    }
    CLocalRecordRow row;
    row.deviceId = device.ID;
    row.type = kRecordTypeLocal;
    row.channel = uint8_t(int(m.args[kArgChannel]));
    row.window = uint8_t(window);
    row.start = int32_t(m.args[7]);
    row.end = int32_t(m.args[8]);
    const QByteArray utf8 = path.toUtf8();
    // At most one byte less than the field holds is copied, which leaves the last byte for the
    // ending zero.
    std::memcpy(row.path, utf8.constData(), std::min(size_t(utf8.size()), sizeof row.path - 1));
    // Whole kilobytes, rounded down: 10000 bytes are stored as 9.
    row.sizeKB = int32_t(file.size() / 1024);
    row.provider = device.Vendor;
    CStorageManager::instance().addRecordFile(row);
}
