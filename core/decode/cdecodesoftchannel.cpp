/*
 * Runs one player port through either the Kinzo or the DHPlay library, chosen on each call by the
 * vendor type that openStream or openFile stored last. An open therefore comes first, then play,
 * with inputData feeding a stream, and a type that an operation does not serve gets false or 0.
 * Two locks split the state: m_playMutex keeps the playing and paused flags in step with the
 * player calls and the bound window, while m_mutex guards the record and dump files. No method
 * holds both at once.
 */
#include "cdecodesoftchannel.h"

#include "devicetime.h"
#include "dhplay.h"
#include "kinzo.h"
#include "ovkclient.h"
#include "pathutils.h"

#include <QDebug>
#include <QDir>
#include <QMutexLocker>
#include <climits>
#include <cstring>
#include <ctime>

namespace {

constexpr int kKinzoStreamBuffer = 7680000;
constexpr int kDhplayStreamBuffer = 4096000;
// Six 32-bit fields, 24 bytes: year, month, day, hour, minute and second.
constexpr int kPlayedDateTimeSize = 6 * sizeof(int32_t);

// Which player serves a type, by the rows of the player-type table.
bool kinzoFor(int type, std::initializer_list<int> types)
{
    for (int t : types)
        if (t == type)
            return true;
    return false;
}

bool isDhplay(int type)
{
    return type == OVK_VENDOR_DAHUA;
}

// The common row: Kinzo for the native and ONVIF types.
bool isKinzo(int type)
{
    return type == OVK_VENDOR_NATIVE || type == OVK_VENDOR_ONVIF;
}

// Given to DHPlay as a callback that does nothing; Kinzo is passed a null one instead.
void ignoreFileIndex(int, int, void*) {}

} // namespace

CDecodeSoftChannel::CDecodeSoftChannel(int port)
{
    m_port = port;
}

// Closes the two files only. The player port is not touched, so the caller stops and closes it
// before the channel goes.
CDecodeSoftChannel::~CDecodeSoftChannel()
{
    QMutexLocker lock(&m_mutex);
    if (m_dumpFile)
        fclose(m_dumpFile);
    if (m_recordFile)
        fclose(m_recordFile);
}

// Stores the window for the next play, and moves a running picture at once. The exchange makes
// binding the same handle again a no-op for the player, and the lock keeps a play, pause or stop
// from falling between the flag test and the call. A zero handle is refused, so a binding can be
// replaced but not removed.
bool CDecodeSoftChannel::setWindow(intptr_t handle)
{
    if (!handle)
        return false;
    QMutexLocker lock(&m_playMutex);
    // A window bound while the player runs, such as one the program makes only after the video
    // opened, gets the pictures from now on. A paused player keeps its picture where it is.
    if (m_displayHandle.exchange(handle) != handle && m_playing && !m_paused)
        playIn(handle);
    return true;
}

bool CDecodeSoftChannel::reserved1(int, int, int, int, int)
{
    return false;
}

bool CDecodeSoftChannel::setDisplayRegion(intptr_t, int fromX, int fromY, int toX, int toY, int,
                                          int, bool enable)
{
    if (m_playerType != OVK_VENDOR_NATIVE)
        return false;
    // Switching the region off passes an empty rectangle whatever coordinates came in.
    const KINZO_RECT rect = enable ? KINZO_RECT{fromX, fromY, toX, toY} : KINZO_RECT{0, 0, 0, 0};
    return KINZO_PLAY_SetDisplayRegion(m_port, 0, &rect, 0, enable ? 1 : 0) == 1;
}

bool CDecodeSoftChannel::openStream(int, int vendorType, bool realTime)
{
    m_playerType = vendorType;
    // An open channel reports success without opening the port a second time.
    if (m_open)
        return true;
    const int port = m_port;
    const int mode = realTime ? KINZO_STREAM_REALTIME : KINZO_STREAM_FILE;
    bool ok = false;
    if (kinzoFor(vendorType, {OVK_VENDOR_NATIVE, OVK_VENDOR_ONVIF, OVK_VENDOR_JC})) {
        const unsigned char header = 0;
        ok = KINZO_PLAY_OpenStream(port, &header, 1, kKinzoStreamBuffer) == 1;
        if (ok && KINZO_PLAY_SetStreamOpenMode(port, mode) != 1) {
            KINZO_PLAY_CloseStream(port); // half open is not open
            ok = false;
        }
    } else if (isDhplay(vendorType)) {
        // The order is the reverse of Kinzo's: here the mode is set before the stream opens, so a
        // refused mode leaves nothing to close.
        ok = DHPLAY_SetStreamOpenMode(port, mode) == 1 &&
             DHPLAY_OpenStream(port, nullptr, 0, kDhplayStreamBuffer) == 1;
    }
    if (ok)
        m_open = true;
    return ok;
}

bool CDecodeSoftChannel::closeStream(int)
{
    QMutexLocker lock(&m_playMutex);
    // Cleared even if nothing is open, so that a later setWindow does not start the player again.
    m_playing = false;
    if (!m_open)
        return true;
    const int type = m_playerType;
    bool ok;
    if (kinzoFor(type, {OVK_VENDOR_NATIVE, OVK_VENDOR_ONVIF, OVK_VENDOR_JC})) {
        // Kinzo's answer is not looked at, so closing always succeeds for these types. A DHPlay
        // failure is returned, but the channel counts as closed in both cases.
        KINZO_PLAY_CloseStream(m_port);
        ok = true;
    } else if (isDhplay(type)) {
        ok = DHPLAY_CloseStream(m_port) == 1;
    } else {
        return false;
    }
    m_open = false;
    return ok;
}

bool CDecodeSoftChannel::openFile(int, int vendorType, const char* path)
{
    m_playerType = vendorType;
    bool ok = false;
    // Files take one type more than streams: OVK_VENDOR_ICATCH can be opened here but not in
    // openStream.
    if (kinzoFor(vendorType,
                 {OVK_VENDOR_NATIVE, OVK_VENDOR_ONVIF, OVK_VENDOR_JC, OVK_VENDOR_ICATCH})) {
        KINZO_PLAY_SetFileRefCallBack(m_port, nullptr, this);
        ok = KINZO_PLAY_OpenFile(m_port, path) == 1;
    } else if (isDhplay(vendorType)) {
        DHPLAY_SetFileRefCallBack(m_port, ignoreFileIndex, this);
        ok = DHPLAY_OpenFile(m_port, path) == 1;
    } else {
        return false;
    }
    // Follows the result, so a failed open leaves the channel marked closed.
    m_open = ok;
    return ok;
}

bool CDecodeSoftChannel::closeFile(int)
{
    QMutexLocker lock(&m_playMutex);
    m_playing = false;
    const int type = m_playerType;
    bool ok;
    if (kinzoFor(type, {OVK_VENDOR_NATIVE, OVK_VENDOR_ONVIF, OVK_VENDOR_JC, OVK_VENDOR_ICATCH}))
        ok = KINZO_PLAY_CloseFile(m_port) == 1;
    else if (isDhplay(type))
        ok = DHPLAY_CloseFile(m_port) == 1;
    else
        return false;
    // The channel counts as closed even when the player reports a failure; only the return value
    // tells of it.
    m_open = false;
    return ok;
}

bool CDecodeSoftChannel::play(int)
{
    QMutexLocker lock(&m_playMutex);
    // Before any setWindow the handle is 0. If the player accepts that, m_playing is true, and
    // this is what lets a later setWindow hand over the real window.
    m_playing = playIn(m_displayHandle);
    m_paused = false;
    return m_playing;
}

// Starts the port in the given window without touching the flags. Call it with m_playMutex held,
// as play and setWindow do; setWindow relies on it to redirect a player that already runs.
bool CDecodeSoftChannel::playIn(intptr_t handle)
{
    const int type = m_playerType;
    const auto window = static_cast<unsigned long>(handle);
    if (kinzoFor(type, {OVK_VENDOR_NATIVE, OVK_VENDOR_ONVIF, OVK_VENDOR_JC, OVK_VENDOR_ICATCH})) {
        if (KINZO_PLAY_Play(m_port, window) == 1)
            return true;
        qDebug("KINZO_PLAY_Play:%d", KINZO_PLAY_GetLastError(m_port));
        return false;
    }
    if (isDhplay(type))
        return DHPLAY_Play(m_port, window) == 1;
    return false;
}

bool CDecodeSoftChannel::stop(int, int)
{
    QMutexLocker lock(&m_playMutex);
    // Only playing ends here: m_open stays set, so play can follow without another open. m_paused
    // keeps its value until play clears it.
    m_playing = false;
    const int type = m_playerType;
    if (kinzoFor(type, {OVK_VENDOR_NATIVE, OVK_VENDOR_ONVIF, OVK_VENDOR_JC, OVK_VENDOR_ICATCH}))
        return KINZO_PLAY_Stop(m_port) == 1;
    if (isDhplay(type))
        return DHPLAY_Stop(m_port) == 1;
    return false;
}

bool CDecodeSoftChannel::inputData(int, const uint8_t* data, int length, int)
{
    const int type = m_playerType;
    bool ok;
    if (isKinzo(type))
        ok = KINZO_PLAY_InputData(m_port, data, length) == 1;
    else if (isDhplay(type))
        ok = DHPLAY_InputData(m_port, data, length) == 1;
    else
        return false;
    // Taken after the player call, so a slow decoder does not hold up the file operations. The
    // dump gets the data even if the player refused it, while a type without a player returned
    // above and dumps nothing.
    QMutexLocker lock(&m_mutex);
    if (m_dumpFile && data && length > 0)
        fwrite(data, 1, static_cast<size_t>(length), m_dumpFile);
    return ok;
}

bool CDecodeSoftChannel::openSound(int)
{
    if (isKinzo(m_playerType))
        return KINZO_PLAY_PlaySound(m_port) == 1;
    if (isDhplay(m_playerType))
        return DHPLAY_PlaySound(m_port) == 1;
    return false;
}

bool CDecodeSoftChannel::closeSound(int)
{
    // The stop call takes no port, unlike the one that starts the sound, so nothing here limits it
    // to this channel.
    if (isKinzo(m_playerType))
        return KINZO_PLAY_StopSound() == 1;
    if (isDhplay(m_playerType))
        return DHPLAY_StopSound() == 1;
    return false;
}

bool CDecodeSoftChannel::capturePicture(int, const char* path)
{
    const int type = m_playerType;
    // Wider than the common row: OVK_VENDOR_JC can take a snapshot too.
    if (kinzoFor(type, {OVK_VENDOR_NATIVE, OVK_VENDOR_ONVIF, OVK_VENDOR_JC}))
        return KINZO_PLAY_Snapshot(m_port, path, 0) == 1;
    if (isDhplay(type))
        return DHPLAY_Snapshot(m_port, path) == 1;
    return false;
}

bool CDecodeSoftChannel::setColor(int, int brightness, int contrast, int saturation, int hue)
{
    if (isKinzo(m_playerType))
        return KINZO_PLAY_SetColor(m_port, 0, brightness, contrast, saturation, hue) == 1;
    if (isDhplay(m_playerType))
        return DHPLAY_SetColor(m_port, 0, brightness, contrast, saturation, hue) == 1;
    return false;
}

bool CDecodeSoftChannel::getColor(int, int* brightness, int* contrast, int* saturation, int* hue)
{
    if (isKinzo(m_playerType))
        return KINZO_PLAY_GetColor(m_port, 0, brightness, contrast, saturation, hue) == 1;
    if (isDhplay(m_playerType))
        return DHPLAY_GetColor(m_port, 0, brightness, contrast, saturation, hue) == 1;
    return false;
}

bool CDecodeSoftChannel::fast(int)
{
    if (isKinzo(m_playerType))
        return KINZO_PLAY_Fast(m_port) == 1;
    if (isDhplay(m_playerType))
        return DHPLAY_Fast(m_port) == 1;
    return false;
}

bool CDecodeSoftChannel::slow(int)
{
    if (isKinzo(m_playerType))
        return KINZO_PLAY_Slow(m_port) == 1;
    if (isDhplay(m_playerType))
        return DHPLAY_Slow(m_port) == 1;
    return false;
}

bool CDecodeSoftChannel::pause(int, bool paused)
{
    QMutexLocker lock(&m_playMutex);
    bool ok = false;
    if (isKinzo(m_playerType)) {
        ok = KINZO_PLAY_Pause(m_port, paused ? 1 : 0) == 1;
        // Kinzo needs a second call to resume. Play stands left of the &&, so it runs even if the
        // unpause failed, and both must succeed for a true result.
        if (!paused)
            ok = KINZO_PLAY_Play(m_port, 0) == 1 && ok;
    } else if (isDhplay(m_playerType)) {
        ok = DHPLAY_Pause(m_port, paused ? 1 : 0) == 1;
    }
    // Changed only on success, because setWindow reads the flag to decide whether the picture may
    // move.
    if (ok)
        m_paused = paused;
    return ok;
}

bool CDecodeSoftChannel::setPlayPos(int, float position)
{
    if (isKinzo(m_playerType))
        return KINZO_PLAY_SetPlayPos(m_port, position) == 1;
    if (isDhplay(m_playerType))
        return DHPLAY_SetPlayPos(m_port, position) == 1;
    return false;
}

float CDecodeSoftChannel::getPlayPos(int)
{
    if (isKinzo(m_playerType))
        return KINZO_PLAY_GetPlayPos(m_port);
    if (isDhplay(m_playerType))
        return DHPLAY_GetPlayPos(m_port);
    return 0.0f;
}

// Gives the time of the current picture in seconds, or 0 when it is not known: for another type,
// after a failed query, or when the fields make no valid time.
int64_t CDecodeSoftChannel::getPlayedTime(int)
{
    if (isKinzo(m_playerType))
        return KINZO_PLAY_GetPlayedAbsTime(m_port);
    if (!isDhplay(m_playerType))
        return 0;
    // The Dahua player tells the time of its picture only as local calendar fields: without
    // them a device playback of that vendor would stand at its start for good.
    int32_t fields[6] = {};
    int length = 0;
    if (DHPLAY_QueryInfo(m_port, DHPLAY_QUERY_PLAYED_TIME, reinterpret_cast<char*>(fields),
                         int(sizeof fields), &length) != 1)
        return 0;
    return deviceLocalSeconds(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5])
        .value_or(0);
}

bool CDecodeSoftChannel::nextFrame(int)
{
    if (isKinzo(m_playerType))
        return KINZO_PLAY_OneByOne(m_port) == 1;
    if (isDhplay(m_playerType))
        return DHPLAY_OneByOne(m_port) == 1;
    return false;
}

bool CDecodeSoftChannel::prevFrame(int)
{
    if (isKinzo(m_playerType))
        return KINZO_PLAY_OneByOneBack(m_port) == 1;
    if (isDhplay(m_playerType))
        return DHPLAY_OneByOneBack(m_port) == 1;
    return false;
}

// The three reserved slots have no caller and name no player call of their own.
bool CDecodeSoftChannel::reserved23(int, int)
{
    return false;
}

int CDecodeSoftChannel::reserved24(int)
{
    return 0;
}

bool CDecodeSoftChannel::reserved27(int)
{
    return false;
}

bool CDecodeSoftChannel::refreshPlay(int)
{
    if (isKinzo(m_playerType))
        return KINZO_PLAY_RefreshPlay(m_port) == 1;
    if (isDhplay(m_playerType))
        return DHPLAY_RefreshPlay(m_port) == 1;
    return false;
}

bool CDecodeSoftChannel::resetBuffers(int)
{
    // The single & is deliberate: && would skip the second buffer when the first reset fails.
    if (isKinzo(m_playerType))
        return (KINZO_PLAY_ResetBuffer(m_port, KINZO_BUF_VIDEO_RENDER) == 1) &
               (KINZO_PLAY_ResetBuffer(m_port, KINZO_BUF_VIDEO_SRC) == 1);
    if (isDhplay(m_playerType))
        return (DHPLAY_ResetBuffer(m_port, DHPLAY_BUF_VIDEO_RENDER) == 1) &
               (DHPLAY_ResetBuffer(m_port, DHPLAY_BUF_VIDEO_SRC) == 1);
    return false;
}

// Fills six 32-bit calendar fields. DHPlay writes them itself, while for Kinzo they are worked out
// from getPlayedTime in the time zone of this machine.
bool CDecodeSoftChannel::getPlayedDateTime(int, int kind, char* buffer, int size, int* length)
{
    if (kind != 1 || !length)
        return false;
    if (isDhplay(m_playerType))
        return DHPLAY_QueryInfo(m_port, DHPLAY_QUERY_PLAYED_TIME, buffer, size, length) == 1;
    if (!isKinzo(m_playerType))
        return false;
    *length = kPlayedDateTimeSize;
    // The length is already set at this point, so a caller whose buffer is too small still learns
    // that 24 bytes are needed.
    if (size < kPlayedDateTimeSize || !buffer)
        return false;
    const time_t played = static_cast<time_t>(getPlayedTime(0));
    tm local{};
    if (!localtime_r(&played, &local))
        return false;
    // tm counts years from 1900 and months from 0: 5 March 2024 is held as 124, 2 and 5, and goes
    // out as 2024, 3 and 5.
    const int32_t fields[6] = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                               local.tm_hour,        local.tm_min,     local.tm_sec};
    // Copied as bytes, since a char buffer need not be aligned for int32_t.
    memcpy(buffer, fields, sizeof fields);
    return true;
}

bool CDecodeSoftChannel::startDataRecord(int, const char* path, int recordType)
{
    if (!m_open || !path)
        return false;
    const int type = m_playerType;
    if (isKinzo(type))
        return KINZO_PLAY_StartDataRecord(m_port, path, recordType) == 1;
    if (isDhplay(type)) {
        // A path cut short would record into another file: too long is refused.
        char local[PATH_MAX] = {};
        // The test uses >= because the closing NUL needs a place too: a path of exactly PATH_MAX
        // bytes is refused.
        if (strlen(path) >= sizeof local)
            return false;
        utf8ToLocal(path, local, sizeof local);
        return DHPLAY_StartDataRecord(m_port, local, recordType) == 1;
    }
    if (type == OVK_VENDOR_JC) {
        QMutexLocker lock(&m_mutex);
        // A second start closes the running file first, so its handle is not lost. The append mode
        // keeps what a file at that path already holds.
        if (m_recordFile)
            fclose(m_recordFile);
        m_recordFile = fopen(path, "ab+");
        return m_recordFile != nullptr;
    }
    return false;
}

// The player is picked by the current type, so stop a recording before the channel is opened for
// another vendor. Unlike the start, it does not ask for an open channel.
bool CDecodeSoftChannel::stopDataRecord(int)
{
    const int type = m_playerType;
    if (isKinzo(type))
        return KINZO_PLAY_StopDataRecord(m_port) == 1;
    if (isDhplay(type))
        return DHPLAY_StopDataRecord(m_port) == 1;
    if (type == OVK_VENDOR_JC) {
        QMutexLocker lock(&m_mutex);
        if (!m_recordFile)
            return false;
        fclose(m_recordFile);
        m_recordFile = nullptr;
        return true;
    }
    return false;
}

bool CDecodeSoftChannel::openDumpFile(int, const char* path)
{
    if (!path || !*path)
        return false;
    const QString file = QString::fromLocal8Bit(path);
    const int slash = file.lastIndexOf('/');
    // A bare name gives -1 and a file directly under the root gives 0; neither has a folder to
    // make.
    if (slash > 0) {
        const QString folder = file.left(slash);
        // mkdir makes one level only: for /a/b/c.dat, /a must already exist.
        if (!QDir(folder).exists() && !QDir().mkdir(folder))
            return false;
    }
    QMutexLocker lock(&m_mutex);
    // A second open replaces the running file instead of losing its handle.
    if (m_dumpFile)
        fclose(m_dumpFile);
    m_dumpFile = fopen(path, "ab+");
    return m_dumpFile != nullptr;
}

bool CDecodeSoftChannel::closeDumpFile(int)
{
    QMutexLocker lock(&m_mutex);
    if (!m_dumpFile)
        return false;
    fclose(m_dumpFile);
    m_dumpFile = nullptr;
    return true;
}

bool CDecodeSoftChannel::isDumping()
{
    QMutexLocker lock(&m_mutex);
    return m_dumpFile != nullptr;
}

bool CDecodeSoftChannel::setVolume(int, int volume)
{
    // Only the low 16 bits reach the player, so a larger value wraps instead of being capped:
    // 70000 becomes 4464.
    const auto word = static_cast<unsigned short>(volume & 0xffff);
    if (isKinzo(m_playerType))
        return KINZO_PLAY_SetVolume(m_port, word) == 1;
    if (isDhplay(m_playerType))
        return DHPLAY_SetVolume(m_port, word) == 1;
    return false;
}

int CDecodeSoftChannel::getVolume(int)
{
    if (isKinzo(m_playerType))
        return KINZO_PLAY_GetVolume(m_port);
    if (isDhplay(m_playerType))
        return DHPLAY_GetVolume(m_port);
    return 0;
}

bool CDecodeSoftChannel::getPictureSize(int, int* width, int* height)
{
    if (!width || !height)
        return false;
    // Native only, without the ONVIF type that the common row includes; for that one the call
    // fails and both outputs keep their values.
    if (m_playerType == OVK_VENDOR_NATIVE)
        return KINZO_PLAY_GetPictureSize(m_port, width, height) == 1;
    if (isDhplay(m_playerType))
        return DHPLAY_GetPictureSize(m_port, width, height) == 1;
    return false;
}

bool CDecodeSoftChannel::reserved37(int, int, int, int)
{
    return false;
}

// Registers with the player of the current type, so call it after the open that sets this type.
bool CDecodeSoftChannel::setFileEndCallback(int, FileEndCallback callback, void* user)
{
    if (isKinzo(m_playerType))
        return KINZO_PLAY_SetFileEndCallback(m_port, callback, user) == 1;
    if (isDhplay(m_playerType))
        return DHPLAY_SetFileEndCallback(m_port, callback, user) == 1;
    return false;
}

bool CDecodeSoftChannel::setEventCallback(int, intptr_t, intptr_t, intptr_t)
{
    // Accepts and ignores everything, which lets the manager call it on a new channel that has no
    // player type yet.
    return true;
}

void CDecodeSoftChannel::setPort(int port)
{
    // Changes only the number that later calls use. Nothing is stopped or moved on the old port,
    // so set it while the channel is closed.
    m_port = port;
}

int CDecodeSoftChannel::port()
{
    return m_port;
}
