#include "cplaybacktask.h"

#include "cclientcontext.h"
#include "cdatacenter.h"
#include "cdecodechannelmanager.h"
#include "cfilestampclock.h"
#include "connectorfactory.h"
#include "ctiming.h"
#include "messagecodes.h"
#include "pathutils.h"

#include <QString>
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>

namespace {

int64_t steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

CPlaybackTask::CPlaybackTask(IPlaybackListener* listener) : m_listener(listener)
{
    m_thread.setTask(&CPlaybackTask::progressTask, this);
}

CPlaybackTask::~CPlaybackTask()
{
    stopProgress();
    if (m_handle != 0)
        close();
}

void CPlaybackTask::reset()
{
    m_mode = kModePlayback;
    m_handle = 0;
    m_vendor = -1;
    m_download = false;
    m_paused = false;
    m_deviceId = 0;
    m_channel = 0;
    m_playbackId = 0;
    m_serial = 0;
    m_total = 0;
    m_done = 0;
    m_lastPositionMs = 0;
    m_lastHeardMs = 0;
    m_window = -1;
    // A new session starts at the device's normal speed.
    m_direction = 0;
    m_level = 0;
}

std::string CPlaybackTask::fileName() const
{
    std::lock_guard lock(m_textMutex);
    return m_fileName;
}

std::string CPlaybackTask::savePath() const
{
    std::lock_guard lock(m_textMutex);
    return m_savePath;
}

std::optional<OVK_DeviceInfo> CPlaybackTask::device() const
{
    return CDataCenter::instance()->findDevice(m_deviceId);
}

ISocketInterFace* CPlaybackTask::sessionConnector() const
{
    const int vendor = m_vendor;
    return vendor >= 0 ? getConnector(m_deviceType, vendor) : nullptr;
}

CDecodeChannel* CPlaybackTask::decodeChannel() const
{
    const int window = m_window;
    return window >= 0 ? CDecodeChannelManager::instance()->channel(window) : nullptr;
}

std::string CPlaybackTask::downloadFileName(const char* deviceName, int channel, const tm& now)
{
    std::string name = deviceName ? deviceName : "";
    for (char& c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '_';
    for (size_t at = name.find(".."); at != std::string::npos; at = name.find("..", at))
        name.replace(at, 2, "__");
    return QStringLiteral("%1_%2_%3%4%5%6%7%8.h264")
        .arg(QString::fromLocal8Bit(name.c_str()))
        .arg(channel + 1)
        .arg(now.tm_year + 1900)
        .arg(now.tm_mon + 1)
        .arg(now.tm_mday)
        .arg(now.tm_hour)
        .arg(now.tm_min)
        .arg(now.tm_sec)
        .toLocal8Bit()
        .toStdString();
}

int CPlaybackTask::openFiles(bool download, const CPlaybackRequest& request, const char* saveFolder)
{
    // A session still open belongs to the connector it was opened with.
    ISocketInterFace* previous = m_handle != 0 ? sessionConnector() : nullptr;
    if (download && previous && m_mode == kModeDownload) {
        // A finished download of this channel still holds its session. It ends before the task
        // takes the new request, so no late report of it carries the new file's names.
        previous->stopDownload(m_handle, 0, 0);
        previous = nullptr;
        m_handle = 0;
        m_lastPositionMs = 0;
    }
    m_download = download;
    m_mode = kModePlayback;
    m_deviceId = request.deviceId;
    const auto dev = device();
    if (!dev)
        return OVK_ERR_NOT_EXIST;
    m_channel = request.channel;
    m_playbackId = request.playbackId;
    m_serial = request.serial;
    const OVK_RecordInfo* record = request.currentRecord();
    {
        std::lock_guard lock(m_textMutex);
        m_fileName = record ? CPlaybackRequest::pathOf(*record) : std::string();
        m_savePath = saveFolder ? saveFolder : "";
    }
    ISocketInterFace* connector = getConnector(dev->DeviceType, dev->Vendor);
    if (!connector)
        return OVK_ERR_NOT_SUPPORTED;
    PlaybackFileInfo item;
    if (!download) {
        CDecodeChannel* channel = CDecodeChannelManager::instance()->channel(request.window);
        if (!channel)
            return 0;
        // A null display handle decodes without drawing.
        channel->setWindow(request.displayHandle);
        if (!channel->openStream(0, dev->Vendor, false) || !channel->play(0))
            return 0;
        if (!request.currentFile())
            return OVK_ERR_INVALID_ARG;
        item = *request.currentFile();
        if (m_handle != 0 && previous)
            previous->stopPlayBack(m_handle, 0, 0);
        m_deviceType = dev->DeviceType;
        m_vendor = dev->Vendor;
        m_window = request.window;
        // A device that answers the open and then sends nothing is found out as one that goes
        // silent midway.
        m_lastHeardMs = steadyMs();
        const int handle = connector->playBackByFile(dev->loginHandle, request.channel, &item,
                                                     &CPlaybackTask::onPosition,
                                                     &CPlaybackTask::onStreamData, this);
        if (handle <= 0) {
            m_handle = 0;
            channel->stop(0, 0);
            channel->closeStream(0);
            reset();
            return handle;
        }
        const int64_t begin = record->startTime;
        if (request.currentIndex == 0 && request.startTime > 0 && request.startTime > begin &&
            request.startTime < record->endTime &&
            !connector->seekPlayBack(handle, secondsInto(begin, request.startTime), 0, 0, 0)) {
            connector->stopPlayBack(handle, 0, 0);
            channel->stop(0, 0);
            channel->closeStream(0);
            reset();
            return 0;
        }
        m_handle = handle;
        CClientContext::instance().notifyGui(OVK_MSG_VIDEO, Row::Video::kPlaybackOpened, m_deviceId,
                                             m_channel, m_window);
        startProgress();
        return handle;
    }
    m_mode = kModeDownload;
    if (!request.currentFile())
        return OVK_ERR_INVALID_ARG;
    item = *request.currentFile();
    m_handle = 0;
    m_deviceType = dev->DeviceType;
    m_vendor = dev->Vendor;
    // The download folder is made when it is missing; a file in its place fails the open.
    makePath(saveFolder ? saveFolder : "");
    const time_t seconds = time_t(CFileStampClock::now().toSecsSinceEpoch());
    tm local{};
    localtime_r(&seconds, &local);
    // Two downloads of a channel within one second get the same name: the later one takes a
    // numbered name of its own, so neither writes over the other or any other file.
    const std::string path =
        reserveFreeFile(QString::fromLocal8Bit(std::string(saveFolder ? saveFolder : "") + "/" +
                                               downloadFileName(dev->Name, request.channel, local)))
            .toLocal8Bit()
            .toStdString();
    if (path.empty())
        return 0;
    {
        std::lock_guard lock(m_textMutex);
        m_savePath = path;
    }
    m_total = 0;
    m_done = 0;
    // Silence counts from the start: a download that never reports stalls as well. Downloading
    // from the start, so a second download of the channel is refused at once and the end the
    // connector may report before it returns is kept.
    m_lastPositionMs = steadyMs();
    m_downloadState = kDownloading;
    const int handle = connector->downloadByFile(dev->loginHandle, request.channel, &item,
                                                 path.c_str(), &CPlaybackTask::onPosition, this);
    if (handle <= 0) {
        // The name was claimed for this download only.
        remove(path.c_str());
        return 0;
    }
    startProgress();
    m_handle = handle;
    return handle;
}

bool CPlaybackTask::close()
{
    bool result = true;
    const int handle = m_handle;
    // A session outlives its device's removal: it is stopped all the same, through the connector
    // that opened it, so no connector callback reaches a task that is about to go.
    ISocketInterFace* connector = sessionConnector();
    if (handle != 0 && connector) {
        if (m_mode == kModePlayback) {
            const bool ok = connector->stopPlayBack(handle, 0, 0);
            if (CDecodeChannel* channel = decodeChannel()) {
                stopProgress();
                channel->stop(0, 0);
                channel->closeStream(0);
            }
            if (ok)
                CClientContext::instance().notifyGui(OVK_MSG_VIDEO, Row::Video::kPlaybackClosed,
                                                     m_deviceId, m_channel, m_window);
            result = ok;
        } else {
            result = connector->stopDownload(handle, 0, 0);
            // A file that did not reach its end never stands as a downloaded recording.
            if (m_downloadState != kDownloaded)
                remove(savePath().c_str());
        }
    }
    reset();
    return result;
}

bool CPlaybackTask::togglePause()
{
    const auto dev = device();
    ISocketInterFace* connector = dev ? sessionConnector() : nullptr;
    if (!connector || m_handle == 0)
        return false;
    const bool paused = !m_paused;
    bool ok = connector->pausePlayBack(m_handle, 0, 0, paused);
    if (ok) {
        m_paused = paused;
        // A paused device sends nothing: its silence counts again from the resume.
        if (!paused)
            heard();
    }
    if (ok && m_mode == kModePlayback) {
        CDecodeChannel* channel = decodeChannel();
        ok = channel && channel->pause(0, paused);
        if (ok)
            backToNormalSpeed(connector);
    }
    return ok;
}

void CPlaybackTask::backToNormalSpeed(ISocketInterFace* connector)
{
    const bool stepped = m_level != 0;
    m_direction = 0;
    m_level = 0;
    // Left untold, the device would go on sending at the old pace.
    if (stepped && connector)
        connector->fastPlayBack(m_handle, m_channel, 0);
}

bool CPlaybackTask::setSpeed(int step)
{
    const auto dev = device();
    ISocketInterFace* connector = dev ? sessionConnector() : nullptr;
    if (!connector || m_handle == 0)
        return false;
    const int handle = m_handle;
    const int channel = m_channel;
    if (step == kStepNormal) {
        m_direction = 0;
        m_level = 0;
        return connector->fastPlayBack(handle, channel, 0);
    }
    const bool faster = step == kStepFaster;
    const int towards = faster ? 2 : 1;
    const int against = faster ? 1 : 2;
    if (m_direction == against) {
        // Undo one step the other way.
        const int level = m_level - 1;
        m_level = level;
        if (level <= 0) {
            // Level 0 is normal speed, which only the faster call names.
            m_level = 0;
            m_direction = 0;
            return connector->fastPlayBack(handle, channel, 0);
        }
        return faster ? connector->slowPlayBack(handle, channel, m_level)
                      : connector->fastPlayBack(handle, channel, m_level);
    }
    if (m_level >= 3)
        return false;
    m_direction = towards;
    m_level = m_level + 1;
    return faster ? connector->fastPlayBack(handle, channel, m_level)
                  : connector->slowPlayBack(handle, channel, m_level);
}

bool CPlaybackTask::seek(int position, const CPlaybackRequest& request)
{
    if (m_handle == 0)
        return false;
    m_mode = kModePlayback;
    m_deviceId = request.deviceId;
    m_channel = request.channel;
    m_playbackId = request.playbackId;
    const auto dev = device();
    ISocketInterFace* connector = dev ? sessionConnector() : nullptr;
    if (!connector || request.records.empty())
        return false;
    if (CDecodeChannel* channel = decodeChannel()) {
        channel->resetBuffers(0);
        channel->refreshPlay(0);
    }
    const SeekTarget target = seekTarget(request.records.front(), position);
    connector->seekPlayBack(m_handle, target.seconds, target.offsetKB, 0, 0);
    return false;
}

int CPlaybackTask::secondsInto(int64_t begin, int64_t time)
{
    if (time <= begin)
        return 0;
    // Taken unsigned, the distance of any two 64-bit times is exact.
    const uint64_t seconds = uint64_t(time) - uint64_t(begin);
    return int(std::min<uint64_t>(seconds, INT32_MAX));
}

CPlaybackTask::SeekTarget CPlaybackTask::seekTarget(const OVK_RecordInfo& first, int position)
{
    const int64_t perMille = std::clamp(position, 0, 1000);
    const uint64_t span =
        first.endTime > first.startTime ? uint64_t(first.endTime) - uint64_t(first.startTime) : 0;
    const auto seconds = static_cast<unsigned __int128>(span) * uint64_t(perMille) / 1000;
    SeekTarget target;
    target.seconds = int(std::min<unsigned __int128>(seconds, INT32_MAX));
    target.offsetKB = int(int64_t(first.sizeKB) * perMille / 1000);
    return target;
}

bool CPlaybackTask::nextFrame()
{
    CDecodeChannel* channel = decodeChannel();
    if (!channel || !channel->isOpen())
        return false;
    m_paused = true;
    backToNormalSpeed(sessionConnector());
    return channel->nextFrame(0);
}

bool CPlaybackTask::prevFrame()
{
    CDecodeChannel* channel = decodeChannel();
    if (!channel || !channel->isOpen())
        return false;
    m_paused = true;
    backToNormalSpeed(sessionConnector());
    return channel->prevFrame(0);
}

void CPlaybackTask::setDisplayRegion(intptr_t display, int x1, int y1, int x2, int y2, int width,
                                     int height, bool enable)
{
    CDecodeChannel* channel = decodeChannel();
    if (channel && channel->isOpen())
        channel->setDisplayRegion(display, x1, y1, x2, y2, width, height, enable);
}

void CPlaybackTask::openSound()
{
    CDecodeChannel* channel = decodeChannel();
    if (channel && channel->isOpen())
        channel->openSound(0);
}

void CPlaybackTask::closeSound()
{
    CDecodeChannel* channel = decodeChannel();
    if (channel && channel->isOpen())
        channel->closeSound(0);
}

void CPlaybackTask::onPosition(int, int total, int done, void* user)
{
    auto* self = static_cast<CPlaybackTask*>(user);
    if (!self || !self->m_listener)
        return;
    if (done == kPositionBroken) {
        self->onBroken();
        return;
    }
    if (!self->m_download)
        self->heard();
    if (total == 0)
        return;
    self->m_lastPositionMs = steadyMs();
    unsigned perMille;
    if (done == kPositionEnd) {
        // The connector's end of the file.
        perMille = 1000;
        self->m_total = unsigned(total);
        self->m_done = unsigned(total);
        self->m_lastPositionMs = 0;
    } else {
        self->m_total = unsigned(total);
        self->m_done = unsigned(done);
        // A device may count past its own total: that is the end, never more.
        perMille =
            unsigned(std::min<uint64_t>(uint64_t(unsigned(done)) * 1000 / unsigned(total), 1000));
    }
    self->m_listener->onPlaybackEvent(self->m_download ? IPlaybackListener::kEventDownload
                                                       : IPlaybackListener::kEventPosition,
                                      self, int(perMille));
}

void CPlaybackTask::onBroken()
{
    // Told now, not after the stall time, and once: the stall checks stay quiet.
    m_lastPositionMs = 0;
    m_lastHeardMs = 0;
    if (m_download)
        m_listener->onPlaybackEvent(IPlaybackListener::kEventStalled, this, 0);
    else
        m_listener->onPlaybackEvent(IPlaybackListener::kEventPlaybackFailed, this, m_serial);
}

int CPlaybackTask::onStreamData(int, int dataType, const uint8_t* data, int length, void* user)
{
    auto* self = static_cast<CPlaybackTask*>(user);
    if (!self || self->m_download)
        return 0;
    self->heard();
    CDecodeChannel* channel = self->decodeChannel();
    if (!channel || !channel->isOpen())
        return 0;
    return channel->inputData(0, data, length, dataType) ? 1 : 0;
}

void CPlaybackTask::heard()
{
    // Not once the session is closed, broken or told.
    if (m_lastHeardMs.load() != 0)
        m_lastHeardMs = steadyMs();
}

void CPlaybackTask::checkSilence()
{
    const int64_t last = m_lastHeardMs;
    if (m_handle == 0 || m_download || m_paused || last == 0 ||
        steadyMs() - last < CTiming::instance().playbackSilenceMs)
        return;
    // Its window would wait for ever: the window's request is ended through the module, which
    // closes the session.
    m_lastHeardMs = 0;
    m_listener->onPlaybackEvent(IPlaybackListener::kEventPlaybackSilent, this, m_serial);
}

void CPlaybackTask::startProgress()
{
    if (m_thread.isRunning())
        return;
    {
        std::lock_guard lock(m_stopMutex);
        m_stop = false;
    }
    m_thread.start(QThread::InheritPriority);
}

void CPlaybackTask::stopProgress()
{
    {
        std::lock_guard lock(m_stopMutex);
        m_stop = true;
    }
    m_stopWake.notify_all();
    m_thread.wait();
}

void CPlaybackTask::progressTask(void* user)
{
    static_cast<CPlaybackTask*>(user)->progressLoop();
}

void CPlaybackTask::progressLoop()
{
    for (;;) {
        if (m_listener)
            checkSilence();
        if (m_handle != 0 && m_listener && m_download) {
            const int64_t last = m_lastPositionMs;
            const unsigned total = m_total; // read once: a close may clear it meanwhile
            if (last != 0 && steadyMs() - last >= CTiming::instance().playbackStallMs) {
                // No total yet: nothing of the file came.
                const unsigned perMille =
                    total != 0 ? unsigned(uint64_t(m_done.load()) * 1000 / total) : 0;
                if (perMille > 950) {
                    // Close enough to the end to count as done; reported once.
                    m_lastPositionMs = 0;
                    m_listener->onPlaybackEvent(IPlaybackListener::kEventDownload, this, 1000);
                } else {
                    m_listener->onPlaybackEvent(IPlaybackListener::kEventStalled, this, 0);
                }
            }
        }
        std::unique_lock lock(m_stopMutex);
        if (m_stopWake.wait_for(lock,
                                std::chrono::milliseconds(CTiming::instance().playbackProgressMs),
                                [this] { return m_stop; }))
            return;
    }
}
