/*
 * Runs one live stream from a device's connector into a decode channel and steers the recordings,
 * captures, sound and picture settings made from it. startRealPlay picks the decode channel by
 * index and hands the connector a callback with this object as its user pointer; the data then
 * arrives on the connector's thread and finds the decode channel through the same index. That
 * index is shared by nearly everything here: once stopRealPlay has reset it, the recording, sound
 * and colour calls find no channel and do nothing. Recordings are therefore stopped before the
 * stream is. Start and end times of the last manual and plan file are kept for whoever reports
 * them.
 */
#include "clivechannel.h"

#include "cdatacenter.h"
#include "cdecodechannelmanager.h"
#include "cfilestampclock.h"
#include "connectorfactory.h"
#include "isocketinterface.h"
#include "messagecodes.h"
#include "pathutils.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr const char* kFileTimeFormat = "yyyyMMddhhmmsszzz";

// Claims the recording file of a start time in a folder. Names repeat (two starts within a
// millisecond, the hour the clock turns back): a taken name gets a numbered one of its own.
QString claimFileAt(const QString& dir, const QDateTime& now)
{
    // The name is the start time down to the millisecond, 17 digits followed by .h264.
    return reserveFreeFile(dir + QLatin1Char('/') + now.toString(QLatin1String(kFileTimeFormat)) +
                           QStringLiteral(".h264"));
}

} // namespace

CLiveChannel::CLiveChannel(Teller teller, int deviceId, int channel, int window)
    : m_teller(std::move(teller)), m_deviceId(deviceId), m_channel(channel), m_window(window)
{}

void CLiveChannel::notify(int subType, intptr_t a3, intptr_t a4, intptr_t a5, intptr_t a6) const
{
    if (m_teller)
        m_teller(subType, a3, a4, a5, a6);
}

CLiveChannel::~CLiveChannel()
{
    // The connector holds this object as its callback's user pointer, so a running stream must end
    // before the object goes. Window 0 selects the branch that stops it even without a decode
    // channel.
    if (m_streamHandle > 0)
        stopRealPlay(0);
}

CDecodeChannel* CLiveChannel::decodeChannelAt(int index) const
{
    return index < 0 ? nullptr : CDecodeChannelManager::instance()->channel(index);
}

CDecodeChannel* CLiveChannel::decodeChannel() const
{
    return decodeChannelAt(m_decodeIndex);
}

// True only when the decode channel plays and the connector returned a handle above 0. Each later
// failure closes the decode channel again, so no half-opened channel stays behind.
bool CLiveChannel::startRealPlay(intptr_t display, int index)
{
    // The index is set before the stream starts because liveDataCallback may run as soon as the
    // connector has it. The old value tells which channel a moved stream leaves.
    const int previous = m_decodeIndex.exchange(index);
    const std::optional<OVK_DeviceInfo> device = CDataCenter::instance()->findDevice(m_deviceId);
    if (!device)
        return false;
    ISocketInterFace* connector = getConnector(device->DeviceType, device->Vendor);
    // A stream moving to another window leaves nothing playing in the old window's channel.
    if (previous >= 0 && previous != index && m_streamHandle > 0)
        if (CDecodeChannel* old = decodeChannelAt(previous)) {
            old->stop(0, 0);
            old->closeStream(0);
        }
    // The device's stream ends before another starts, and also when none can: a stream no
    // window shows must not run on unseen.
    if (connector && m_streamHandle > 0)
        connector->stopRealPlay(m_streamHandle, device->loginHandle, m_channel);
    m_streamHandle = 0;
    CDecodeChannel* decode = decodeChannel();
    if (!connector || !decode)
        return false;
    decode->setWindow(display);
    if (!decode->openStream(0, device->Vendor, true))
        return false;
    // The decode channel is opened and playing before data is asked for, so the first block
    // already has somewhere to go.
    if (decode->play(0)) {
        const int handle = connector->startRealPlay(device->loginHandle, m_channel, m_stream,
                                                    display, &CLiveChannel::liveDataCallback, this);
        if (handle > 0) {
            m_streamHandle = handle;
            return true;
        }
    }
    decode->stop(0, 0);
    decode->closeStream(0);
    return false;
}

// With a window given, a missing decode channel ends the call and leaves the state as it is. With
// 0 the connector's stream is stopped regardless and the state is reset.
int CLiveChannel::stopRealPlay(intptr_t display)
{
    const std::optional<OVK_DeviceInfo> device = CDataCenter::instance()->findDevice(m_deviceId);
    if (!device)
        return 0;
    ISocketInterFace* connector = getConnector(device->DeviceType, device->Vendor);
    CDecodeChannel* decode = decodeChannel();
    if (display) {
        if (!decode)
            return 0;
        if (connector) {
            connector->stopRealPlay(m_streamHandle, device->loginHandle, m_channel);
            decode->stop(0, 0);
            decode->closeStream(0);
        }
    } else {
        if (connector)
            connector->stopRealPlay(m_streamHandle, device->loginHandle, m_channel);
        if (decode) {
            decode->stop(0, 0);
            decode->closeStream(0);
        }
    }
    reset();
    return 0;
}

// Leaves the plan flag, the sound flag and both file records as they are; only the stream's own
// state and the manual flag are cleared.
void CLiveChannel::reset()
{
    m_streamHandle = 0;
    m_stream = 0;
    m_manual = false;
    m_decodeIndex = -1;
}

void CLiveChannel::setWindow(intptr_t display)
{
    CDecodeChannel* decode = decodeChannel();
    if (decode && decode->isOpen())
        decode->setWindow(display);
}

int CLiveChannel::liveDataCallback(int, int, const uint8_t* data, int length, void* user)
{
    if (!user)
        return 0;
    static_cast<CLiveChannel*>(user)->onStreamData(data, length);
    return 0;
}

void CLiveChannel::onStreamData(const uint8_t* data, int length)
{
    CDecodeChannel* decode = decodeChannel();
    if (!decode)
        return;
    decode->inputData(0, data, length, 0);
    m_lastFrameMs = QDateTime::currentMSecsSinceEpoch();
    int width = 0;
    int height = 0;
    if (!decode->getPictureSize(0, &width, &height))
        return;
    // The size starts at 0 by 0, so the first decoded picture is reported, and after that only a
    // change is.
    if (width != m_lastWidth || height != m_lastHeight) {
        m_lastWidth = width;
        m_lastHeight = height;
        notify(Row::Video::kPictureSize, m_window, width, height, 0);
    }
}

// The file goes into a subfolder numbered from 1: window 0 records into folder/1. The start time
// and the file name come from one clock reading, so they agree.
bool CLiveChannel::startManualRecord(int recordType, const QString& folder)
{
    const QDateTime now = CFileStampClock::now();
    m_manualFile.folder = folder;
    // Nothing is ever written at the root for a missing folder.
    if (folder.isEmpty())
        return false;
    const QString dir = folder + QLatin1Char('/') + QString::number(m_window + 1);
    QDir().mkpath(dir);
    const std::optional<OVK_DeviceInfo> device = CDataCenter::instance()->findDevice(m_deviceId);
    CDecodeChannel* decode = decodeChannel();
    if (!device || !decode)
        return false;
    const QString path = claimFileAt(dir, now);
    if (path.isEmpty())
        return false;
    const bool ok = decode->startDataRecord(0, path.toLocal8Bit().constData(), recordType);
    m_manual = ok;
    if (ok) {
        m_manualFile.window = m_window;
        m_manualFile.name = QFileInfo(path).fileName();
        m_manualFile.startMs = now.toMSecsSinceEpoch();
    } else {
        // A recording that did not start gives its claimed name back, so no empty file stays in
        // the folder.
        QFile::remove(path);
    }
    return ok;
}

void CLiveChannel::stopManualRecord()
{
    CDecodeChannel* decode = decodeChannel();
    if (!decode)
        return;
    m_manual = false;
    // Taken before the recorder is closed, from the last data received rather than from the
    // current time.
    m_manualFile.stopMs = fileEndMs(m_manualFile.startMs);
    decode->stopDataRecord(0);
}

bool CLiveChannel::startPlanRecord(const QString& folder)
{
    m_planFile.folder = folder;
    if (folder.isEmpty())
        return false;
    const std::optional<OVK_DeviceInfo> device = CDataCenter::instance()->findDevice(m_deviceId);
    CDecodeChannel* decode = decodeChannel();
    // The folder is made whether or not the recording can start.
    QDir().mkpath(planDir());
    if (!device || !decode)
        return false;
    // A dump already running counts as success and keeps its file; a new one is opened only when
    // none runs. The program is told only when the result differs from the plan flag, so repeated
    // calls stay quiet.
    const bool ok = decode->isDumping() || openPlanFile(decode);
    if (ok != m_plan)
        notify(Row::Video::kPlanRecordState, m_deviceId, m_channel, m_window, ok ? 1 : 0);
    m_plan = ok;
    return ok;
}

QString CLiveChannel::planDir() const
{
    QString dir = m_planFile.folder + QLatin1Char('/') + QString::number(m_window + 1);
    // A folder that ends in a slash would give a double one: "D:/rec/" with window 2 becomes
    // "D:/rec/3".
    dir.replace(QStringLiteral("//"), QStringLiteral("/"));
    return dir;
}

bool CLiveChannel::openPlanFile(CDecodeChannel* decode)
{
    const QDateTime now = CFileStampClock::now();
    const QString dir = planDir();
    QDir().mkpath(dir);
    const QString path = claimFileAt(dir, now);
    if (path.isEmpty())
        return false;
    if (!decode->openDumpFile(0, path.toLocal8Bit().constData())) {
        QFile::remove(path);
        return false;
    }
    // Window, name and start change only once the new file is open. After a failure they still
    // describe the previous file, which cutPlanRecord needs for its stop report.
    m_planFile.window = m_window;
    m_planFile.name = QFileInfo(path).fileName();
    m_planFile.startMs = now.toMSecsSinceEpoch();
    return true;
}

bool CLiveChannel::stopPlanRecord()
{
    CDecodeChannel* decode = decodeChannel();
    if (!decode)
        return false;
    m_plan = false;
    m_planFile.stopMs = fileEndMs(m_planFile.startMs);
    const bool ok = decode->closeDumpFile(0);
    // The window whose recording ended, which the stream may have left since.
    if (ok)
        notify(Row::Video::kPlanRecordStopped, m_deviceId, m_channel, m_planFile.window, 1);
    return ok;
}

// After a successful cut stopMs is the old file's end while name and startMs are already the new
// file's. A caller that reports the old file must copy its name and start before the call.
bool CLiveChannel::cutPlanRecord(const QString& folder)
{
    CDecodeChannel* decode = decodeChannel();
    if (!decode)
        return false;
    m_planFile.stopMs = fileEndMs(m_planFile.startMs);
    const bool closed = decode->closeDumpFile(0);
    m_planFile.folder = folder;
    m_plan = openPlanFile(decode);
    if (!m_plan && closed)
        notify(Row::Video::kPlanRecordStopped, m_deviceId, m_channel, m_planFile.window, 1);
    return m_plan;
}

int64_t CLiveChannel::fileEndMs(int64_t startMs) const
{
    // The end never lies before the start: a file begun at 5000 with the last data at 4200 ends at
    // 5000, with the last data at 9000 it ends at 9000.
    return std::max<int64_t>(startMs, m_lastFrameMs);
}

int CLiveChannel::isPlanRecording()
{
    CDecodeChannel* decode = decodeChannel();
    if (!decode)
        return 0;
    // The decode channel's answer replaces the flag, which may be out of date if the dump ended on
    // its own.
    m_plan = decode->isDumping();
    return m_plan ? 1 : 0;
}

bool CLiveChannel::capture(const QString& path)
{
    CDecodeChannel* decode = decodeChannel();
    if (!decode)
        return false;
    // Either kind of slash may separate the folders, so the later of the two counts: "C:/a\b.jpg"
    // has the folder "C:/a".
    const qsizetype cut =
        std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    makePath((cut < 0 ? path : path.left(cut)).toLocal8Bit().toStdString());
    return decode->capturePicture(0, path.toLocal8Bit().constData());
}

bool CLiveChannel::openSound()
{
    CDecodeChannel* decode = decodeChannel();
    m_sound = decode && decode->openSound(0);
    return m_sound;
}

void CLiveChannel::closeSound()
{
    CDecodeChannel* decode = decodeChannel();
    // A close that fails leaves the sound marked as on.
    if (decode)
        m_sound = !decode->closeSound(0);
}

void CLiveChannel::setColor(int brightness, int contrast, int saturation, int hue)
{
    CDecodeChannel* decode = decodeChannel();
    if (decode && decode->isOpen())
        decode->setColor(0, brightness, contrast, saturation, hue);
}

void CLiveChannel::setDisplayRegion(intptr_t display, int x1, int y1, int x2, int y2, int w, int h,
                                    bool enable)
{
    CDecodeChannel* decode = decodeChannel();
    if (decode && decode->isOpen())
        decode->setDisplayRegion(display, x1, y1, x2, y2, w, h, enable);
}
