/*
 * Stands between the GUI and the OVK client library. Calls go down through thin methods that
 * convert texts to the local code page and supply fixed buffers; answers and events come up
 * through onCoreMessage() and onPlayProgress(), which turn them into signals, client-log rows and
 * tips. Some of those signals return to slots of the same object, which restart previews after a
 * reconnect, log previews and sound alarms. The state kept between calls is the window bindings in
 * CGlobalData, the playback log book, the last stream of each channel and the tour's first window.
 */
#include "cgloballogic.h"

#include "cappresources.h"
#include "cappsettings.h"
#include "cglobaldata.h"
#include "cplaybackreportwindow.h"
#include "csoundplayer.h"
#include "csqllogmanager.h"
#include "ctiprelay.h"

#include <QDebug>
#include <QSettings>
#include <cstring>
#include <vector>

namespace {

CGlobalLogic* g_globalLogic = nullptr;

// These sizes count array entries, and each array goes to the library together with its count;
// only kPathBuffer is a number of bytes.
constexpr int kSearchBuffer = 1024;
constexpr int kRecordBuffer = 1024;
constexpr int kGroupBuffer = 128;
constexpr int kDeviceBuffer = 512;
constexpr int kPathBuffer = 512;
// Longest texts read from an event: the download texts, then the library's message texts.
constexpr int kDownloadTextMax = 255;
constexpr int kMessageTextMax = 256;
constexpr int kConfigOutputMode = 38;
// Room for the lines of an import's report at the first ask; a longer report is asked again.
constexpr int kImportLineBuffer = 256;

// Stored as SubLogType of the operation rows (LogType 0). The numbers end up in the log, so each
// must keep its meaning.
enum LogRow
{
    RowLogin = 1,
    RowStartPreview = 3,
    RowStopPreview = 4,
    RowStartRecord = 5,
    RowStopRecord = 6,
    RowStartPlayback = 7,
    RowStopPlayback = 8,
    RowDownloadRecord = 9,
    RowOpenSound = 10,
    RowCloseSound = 11,
    RowPtzControl = 14,
    RowVideoColor = 15,
    RowSaveView = 16,
    RowRemoveView = 17,
    RowCallView = 18,
};

// A text the library lends for the callback's length, copied within its bound.
QByteArray eventText(intptr_t pointer, int bound)
{
    const auto* text = reinterpret_cast<const char*>(pointer);
    if (!text)
        return QByteArray();
    // The text needs no NUL within the bound: a download text of 300 characters is cut to its
    // first 255.
    return QByteArray(text, int(qstrnlen(text, size_t(bound))));
}

// A bit-rate list the library lends: 32 int32 rates, zero bytes within them; none reads as an
// empty list.
QByteArray bitRateList(intptr_t pointer)
{
    // 32 rates of 4 bytes make 128 bytes. The length is given outright because a C-string copy
    // would stop at the first zero byte. A null pointer gives 128 zero bytes, so a receiver can
    // read 32 rates in either case.
    constexpr int kBytes = 32 * sizeof(int32_t);
    const auto* list = reinterpret_cast<const char*>(pointer);
    return list ? QByteArray(list, kBytes) : QByteArray(kBytes, '\0');
}

// Copies at most size - 1 bytes and adds the NUL: with size 4, "abcdef" becomes "abc". The size
// must be at least 1, for 0 - 1 would wrap to a huge length.
void copyText(char* target, size_t size, const QByteArray& text)
{
    const size_t length = qMin(size - 1, size_t(text.size()));
    std::memcpy(target, text.constData(), length);
    target[length] = '\0';
}

// Adds one operation row stamped with the present time. Rows that concern no device, such as a
// login or a view, pass -1 for device and channel.
void writeRow(int subType, int device, int channel, const QString& info = QString())
{
    OVK_LogInfo row;
    row.LogType = 0;
    row.SubLogType = subType;
    CSqlLogManager::setRowTime(row, QDateTime::currentDateTime());
    row.DeviceID = device;
    row.ChannelID = channel;
    copyText(row.Info, sizeof row.Info, info.toLocal8Bit());
    CSqlLogManager::instance()->addLog(row);
}

QString viewRowText(const QString& name)
{
    return QStringLiteral("%1 : %2").arg(CGlobalLogic::tr("View Name"), name);
}

QString playbackKindText(int kind)
{
    if (kind == 0)
        return CGlobalLogic::tr("Local Playback");
    if (kind == 1)
        return CGlobalLogic::tr("Device Playback");
    return CGlobalLogic::tr("Unknow");
}

int64_t secondsOf(const QDateTime& time)
{
    return time.toSecsSinceEpoch();
}

// Holds functions, not values, so the switch and the file are asked from the settings at each
// alarm.
struct AlarmSound
{
    bool (*enabled)();
    QString (*file)();
    const char* defaultName; // in the sound folder
};

// Returns false for a kind without a sound and leaves the struct unset, so the caller must test
// the result before it uses any field.
bool alarmSoundOf(int kind, AlarmSound* sound)
{
    switch (kind) {
    case OVK_ALARM_VIDEO_LOSS:
        *sound = {CAppSettings::soundVL, CAppSettings::soundFileVL, "lost.wav"};
        return true;
    case OVK_ALARM_EXTERNAL_INPUT:
        *sound = {CAppSettings::soundIOAlarm, CAppSettings::soundFileIOAlarm, "outAlarm.wav"};
        return true;
    case OVK_ALARM_MOTION:
        *sound = {CAppSettings::soundMD, CAppSettings::soundFileMD, "motion.wav"};
        return true;
    case OVK_ALARM_VIDEO_BLIND:
        *sound = {CAppSettings::soundBD, CAppSettings::soundFileBD, "cover.wav"};
        return true;
    default:
        return false;
    }
}

bool alarmPasses(int kind)
{
    switch (kind) {
    case OVK_ALARM_MOTION:
        return CAppSettings::motionDetect();
    case OVK_ALARM_VIDEO_LOSS:
        return CAppSettings::videoLoss();
    case OVK_ALARM_VIDEO_BLIND:
        return CAppSettings::blindDetect();
    case OVK_ALARM_EXTERNAL_INPUT:
        return CAppSettings::ioAlarm();
    default:
        // A kind without a setting of its own passes, so it is signalled and logged.
        return true;
    }
}

} // namespace

// Made on first use, and its constructor starts the library. After destroyInstance() the next call
// makes a new object and starts the library again.
CGlobalLogic* CGlobalLogic::instance()
{
    if (!g_globalLogic)
        g_globalLogic = new CGlobalLogic;
    return g_globalLogic;
}

void CGlobalLogic::destroyInstance()
{
    delete g_globalLogic;
    g_globalLogic = nullptr;
}

// The library gets this object's address as user data and hands it back with its events, which is
// how onCoreMessage() finds the object. Signals of the object are connected to its own slots: when
// one is emitted on another thread, Qt queues the slot to the thread this object lives in. The
// registered types let such queued signals carry these structs.
CGlobalLogic::CGlobalLogic() : m_alarmSounds(new CSoundPlayer(this))
{
    tourWidget = nullptr;
    OVK_Client_Init(0, &CGlobalLogic::onCoreMessage, reinterpret_cast<intptr_t>(this));
    qRegisterMetaType<OVK_LanDeviceInfo>("OVK_LanDeviceInfo");
    qRegisterMetaType<OVK_DeviceInfo>("OVK_DeviceInfo");
    connect(this, &CGlobalLogic::updateDeviceStatus, this, &CGlobalLogic::onUpdateDeviceStatus);
    connect(this, &CGlobalLogic::updateRealPlayStatus, this, &CGlobalLogic::onUpdateRealPlayStatus);
    connect(this, &CGlobalLogic::closeVideoByDeviceDisConnect, this,
            &CGlobalLogic::onCloseVideoByDeviceDisConnect);
    qRegisterMetaType<OVK_LogInfo>("OVK_LogInfo");
    qRegisterMetaType<OVK_RecordInfo>("OVK_RecordInfo");
    connect(this, &CGlobalLogic::alarmInfo, this, &CGlobalLogic::onAlarmInfo);
    connect(this, &CGlobalLogic::notifyRebootResult, this, &CGlobalLogic::onNotifyRebootResult);
}

CGlobalLogic::~CGlobalLogic()
{
    // Done in the destructor's body, while the members that the callbacks use still exist.
    OVK_Client_UnInit();
}

// Texts for the result codes that the other methods pass on: 1 is success and the listed errors
// are negative. -100 is also a success, with the note that the device must reboot first. A code
// not listed gives the general text.
QString CGlobalLogic::errorText(int code)
{
    switch (code) {
    case 1:
        return tr("Success");
    case -1:
        return tr("Invalid Param");
    case -2:
        return tr("Device Not Exist");
    case -3:
        return tr("Offline");
    case -4:
        return tr("Timeout");
    case -5:
        return tr("Connect Server Error!");
    case -6:
        return tr("Group Not Exist");
    case -7:
        return tr("Invalid Password");
    case -8:
        return tr("User Not Exist");
    case -12:
        return tr("Device Name Is Exist");
    case -25:
        return tr("Function is not supported");
    case -27:
        return tr("User is Locked");
    case -28:
        return tr("In BlackList");
    case OVK_ERR_SOUND_DEVICE:
        return tr("Sound Device Unavailable");
    case OVK_ERR_DEVICE_REFUSED:
        return tr("Refused by Device");
    case OVK_ERR_FILE_UNPLAYABLE:
        return tr("The record file cannot be played");
    case OVK_ERR_PLAYING_ELSEWHERE:
        return tr("The channel is playing back in another window");
    case OVK_ERR_UNKNOWN_KIND:
        return tr("Vendor, device type or login type not supported");
    case -100:
        return tr("Success") + QStringLiteral(",") + tr("Take effect affter reboot device");
    default:
        return tr("Unknow Error");
    }
}

// ---------------------------------------------------------------------------------------------
// Events
// ---------------------------------------------------------------------------------------------

void OVK_CALL CGlobalLogic::onCoreMessage(int32_t type, int32_t subType, intptr_t a3, intptr_t a4,
                                          intptr_t a5, intptr_t a6, intptr_t a7, intptr_t a8,
                                          intptr_t userData)
{
    auto* self = reinterpret_cast<CGlobalLogic*>(userData);
    if (self)
        self->handleMessage(type, subType, a3, a4, a5, a6, a7, a8);
}

void CGlobalLogic::handleMessage(int type, int subType, intptr_t a3, intptr_t a4, intptr_t a5,
                                 intptr_t a6, intptr_t a7, intptr_t a8)
{
    // No listed subtype reaches 100, so type and subtype make one case number.
    if (subType < 0 || subType > 99)
        return;
    const auto device = long(a3);
    const int channel = int(a4);
    // Type 3 with subtype 13 gives 313. Without the bound above, type 2 with subtype 113 would
    // give the same number.
    switch (type * 100 + subType) {
    case 101:
    case 103: {
        // Only subtype 3 reports a status: a positive a5 becomes 1, while 0 or a negative code
        // goes on unchanged. Both subtypes then send the device's present record, if it can be
        // read.
        if (subType == 3)
            emit updateDeviceStatus(device, a5 > 0 ? 1 : int(a5));
        OVK_DeviceInfo info;
        if (getDeviceInfo(device, &info) > 0)
            emit updateDeviceInfo(info);
        break;
    }
    case 104:
        emit updateDeviceStatus(device, 0);
        break;
    case 107:
        emit notifyRebootResult(device, int(a5));
        break;
    case 115:
        emit talkStartResult(device, int(a5));
        break;
    case 110:
        if (a6) {
            OVK_LogInfo entry;
            // Copied before the signal goes out, so a receiver on another thread does not depend
            // on the library's memory.
            std::memcpy(&entry, reinterpret_cast<const void*>(a6), sizeof entry);
            emit deviceLogInfoSearch(entry);
        }
        break;
    case 111:
        emit emitLoginfoDeviceBtnState(device, channel, int(a5));
        break;
    case 112: {
        // Without a row (a6 is null) the signal still goes out with an empty record, so the
        // receiver learns the state in a5.
        OVK_RecordInfo record;
        if (a6)
            std::memcpy(&record, reinterpret_cast<const void*>(a6), sizeof record);
        // The row does not say which search it answers; the library tells while it is given,
        // and leaves -1 for a row it does not give.
        int32_t search = -1;
        OVK_Client_GetRecordSearchSerial(&search);
        emit recordSearched(device, channel, record, int(a5), int(search));
        break;
    }
    case 113:
        writeRow(RowStartRecord, int(a3), channel);
        break;
    case 114:
        writeRow(RowStopRecord, int(a3), channel);
        break;
    case 200:
        // A failed open started nothing: the channel is not marked playing and no Start Preview
        // is logged for it.
        if (a8 < 0) {
            qDebug() << "OpenVideo Failed!";
            break;
        }
        // a5 is the stream, 0 for main or 1 for sub, and serves as the status too; event 201 sends
        // 2 for a stopped preview.
        emit updateRealPlayStatus(device, channel, int(a5));
        break;
    case 201:
        emit updateRealPlayStatus(device, channel, 2);
        break;
    case 203:
        emit closeVideoByDeviceDisConnect(device, channel, int(a5), int(a8));
        break;
    case 300:
        // Packs two numbers into one, a4 from bit 24 up and a3 below: a4 = 1 with a3 = 5 gives
        // 16777221. A receiver has to split it the same way.
        emit showVideoRsp(int(a5), long((a4 << 24) | a3));
        break;
    case 301:
        emit closeVideoRsp(int(a5));
        emit liveVideoLeft(int(a5), long(a3));
        break;
    case 302: {
        if (!a6) {
            CTipRelay::show(tr("Capture Failed!"));
            break;
        }
        const QString file = QString::fromLocal8Bit(reinterpret_cast<const char*>(a6));
        // The sign of a5 picks the signal: 0 and up goes out as capturePicture, a negative value
        // as capturePictureByDeviceConfig.
        if (a5 >= 0)
            emit capturePicture(device, channel, int(a5), file);
        else
            emit capturePictureByDeviceConfig(device, channel, int(a5), file);
        break;
    }
    case 303:
        // Events 303 and 304 read a6 in opposite ways: nonzero is true in 303 and false in 304.
        emit updateRecordStatus(device, channel, int(a5), a6 != 0);
        break;
    case 304:
        emit updateRecordStatus(device, channel, int(a5), a6 == 0);
        break;
    case 307:
        emit resolutionChanged(int(a3), channel, int(a5));
        break;
    case 308:
        emit openPlaybackRsp(int(a5), long((a4 << 24) | a3));
        break;
    case 309:
        emit closePlayBackRsp(int(a5));
        break;
    case 310:
        emit updateDownloadFilesPos(device, channel, int(a5), eventText(a6, kDownloadTextMax),
                                    eventText(a7, kDownloadTextMax), long(a8));
        break;
    case 311:
        emit updateDownloadFileState(device, channel, eventText(a6, kDownloadTextMax), int(a5));
        break;
    case 313: {
        // The event carries no window, so it comes from CPlaybackReportWindow, where
        // playbackByFile() and stopPlayback() name theirs around the library call. a5 is 0 for a
        // start and 1 for a stop; another value sends the signals but writes no row.
        const int window = CPlaybackReportWindow::current();
        emit playbackStoped(a5 != 0, device, channel, window);
        // A playback that starts plays: only a stopped one shows the paused picture.
        emit emitChangedPausedStyle(a5 != 0);
        if (a5 == 0)
            writePlaybackStart(window, {int(a3), channel, int(a8)});
        else if (a5 == 1)
            writePlaybackStop(window, CPlaybackLogBook::Playback{int(a3), channel, int(a8)});
        break;
    }
    case 314:
        // The event does not tell which way the speed changed, so both signals carry it.
        emit playbackFastedSpeed(int(a5));
        emit playbackSlowedSpeed(int(a5));
        break;
    case 315:
        if (tourWidget.load())
            emit tourChangeWindowMode(int(a5));
        break;
    case 316:
        writeRow(RowPtzControl, int(a3), channel);
        break;
    case 317:
        // Sound that did not open is no operation done: the operator is told instead.
        if (a5 == 1 && a8 != 0) {
            emit liveSoundFailed(device, channel, int(a8));
            break;
        }
        writeRow(a5 == 1 ? RowOpenSound : a5 == 0 ? RowCloseSound : 0, int(a3), channel);
        break;
    case 318:
        writeRow(RowVideoColor, int(a3), channel);
        break;
    case 319:
        handleLogin();
        break;
    case 320: {
        QString name;
        if (a6) {
            // The name is read within its field, so it need not end in a NUL. Without a project
            // the row is still written, with an empty name.
            const auto* project = reinterpret_cast<const OVK_ViewProjectInfo*>(a6);
            name = QString::fromLocal8Bit(project->Name,
                                          int(qstrnlen(project->Name, sizeof project->Name)));
        }
        writeRow(RowRemoveView, -1, -1, viewRowText(name));
        break;
    }
    case 321:
        // It ends the playback its start began in the client log.
        writePlaybackStop(int(a5), CPlaybackLogBook::Playback{int(a3), channel, int(a8)});
        emit playbackFailed(int(a5), device, channel, int(a6));
        break;
    case 400:
        emit deviceConfigUpdated(device, channel, int(a5), reinterpret_cast<const char*>(a6),
                                 int(a7), int(a8));
        break;
    case 401:
        // A saved output mode gets a signal of its own first; the general one follows in every
        // case.
        if (a5 == kConfigOutputMode)
            emit outputModeConfigChanged(device, channel);
        emit deviceConfigSaved(device, channel, int(a5), int(a6));
        break;
    case 402:
        emit getQualifiedRate(device, channel, int(a8), bitRateList(a6));
        break;
    case 403:
        emit deviceConfigGetEncodeBitRateValue(device, channel, int(a5), bitRateList(a6), int(a8));
        break;
    case 404:
        emit updateChannelNames(device, reinterpret_cast<char*>(a6), int(a5));
        break;
    case 700:
        // A store of the library could not open its file: the driver's text, in the local code
        // page as every text of the library.
        CTipRelay::show(QString::fromLocal8Bit(eventText(a6, kMessageTextMax)));
        break;
    case 701:
        if (a6)
            CTipRelay::show(QString::fromLatin1(eventText(a6, kMessageTextMax)));
        break;
    case 702:
        showRecordState(int(a5), QString::fromLocal8Bit(eventText(a6, kMessageTextMax)));
        break;
    default:
        // For alarms the subtype is the alarm kind itself. A kind at or above the count is
        // dropped, as is an unknown type.
        if (type == OVK_MSG_ALARM && subType < OVK_ALARM_KIND_COUNT)
            handleAlarm(subType, a3, a4, a5, a6);
        break;
    }
}

// The record mark of a window alone would go white with no word of why.
void CGlobalLogic::showRecordState(int state, const QString& place)
{
    // Each listed state gives a tip that names the disk or folder concerned; another state shows
    // nothing.
    switch (state) {
    case OVK_RECORD_GOES_ON:
        CTipRelay::show(tr("Recording resumes: the record folder %1 takes files.").arg(place));
        break;
    case OVK_RECORD_NO_ROOM:
        CTipRelay::show(tr("Recording stopped: no record disk has room (%1).").arg(place));
        break;
    case OVK_RECORD_DISK_UNREADABLE:
        CTipRelay::show(tr("Recording stopped: the record disk %1 cannot be read.").arg(place));
        break;
    case OVK_RECORD_FOLDER_GONE:
        CTipRelay::show(tr("Recording stopped: the record folder %1 was taken away.").arg(place));
        break;
    case OVK_RECORD_FOLDER_UNWRITABLE:
        CTipRelay::show(
            tr("Recording stopped: the record folder %1 cannot be written.").arg(place));
        break;
    default:
        break;
    }
}

// Alarms switched off in the settings end here, before any signal, row or sound. The others become
// a row with LogType 1, the kind as SubLogType and the time from a5 in seconds since the epoch.
// onAlarmInfo() then does the logging and the sound.
void CGlobalLogic::handleAlarm(int kind, intptr_t a3, intptr_t a4, intptr_t a5, intptr_t a6)
{
    if (!alarmPasses(kind))
        return;
    OVK_LogInfo alarm;
    alarm.LogType = 1;
    alarm.SubLogType = kind;
    CSqlLogManager::setRowTime(alarm, QDateTime::fromSecsSinceEpoch(qint64(int32_t(a5))));
    alarm.DeviceID = int(a3);
    alarm.ChannelID = int(a4);
    alarm.rowId = -1;
    alarm.Status = int(a6);
    emit alarmInfo(alarm);
}

// The login row is written first; then the settings of the user just logged in decide how long log
// rows are kept, so this needs a login that has already taken place.
void CGlobalLogic::handleLogin()
{
    writeRow(RowLogin, -1, -1);
    OVK_UserInfo user;
    getLoginedUser(&user);
    const QString name =
        QString::fromLocal8Bit(user.Name, int(qstrnlen(user.Name, sizeof user.Name)));
    // A name that is not one plain path component reads no file: the days default.
    const QString file = CAppSettings::userSettingsFile(name);
    const int days = file.isEmpty() ? 0
                                    : QSettings(file, QSettings::IniFormat)
                                          .value(QStringLiteral("System/LogSavingdays"), 0)
                                          .toInt();
    // 30 days is the least: 45 stays 45, while 7, a missing setting or text that is no number
    // gives 30.
    CSqlLogManager::instance()->setSavingDays(days > 29 ? days : 30);
}

// Each window's playback writes its Start Playback row and one Stop Playback row: the end of a
// file reports -1 before its stop, and whichever comes first writes the row.
void CGlobalLogic::writePlaybackStart(int window, const CPlaybackLogBook::Playback& playback)
{
    // A playback without a device writes no start row and is not entered in the log book, so it
    // leaves nothing there for a stop.
    if (playback.device <= 0)
        return;
    writeRow(RowStartPlayback, playback.device, playback.channel, playbackKindText(playback.kind));
    m_playbackLog.started(window, playback);
}

// A stop event names what stopped; a position report names only its window.
void CGlobalLogic::writePlaybackStop(int window, std::optional<CPlaybackLogBook::Playback> named)
{
    // ended() yields the start noted for this window; when there is none, no stop row is due.
    // Events 313 and 321 pass what ended, while onPlayProgress() passes nothing and the noted
    // start fills in.
    const auto started = m_playbackLog.ended(window);
    if (!started)
        return;
    const CPlaybackLogBook::Playback playback = named.value_or(*started);
    if (playback.device > 0)
        writeRow(RowStopPlayback, playback.device, playback.channel,
                 playbackKindText(playback.kind));
}

// Serves downloads as well as playbacks, since startDownloadRecordFile() passes it too. Each
// report goes out as a signal; only position -1, the end of a file, goes on to mark the window as
// ended and to write its stop row.
void OVK_CALL CGlobalLogic::onPlayProgress(int32_t window, int32_t position, int64_t playedTime,
                                           void* user)
{
    auto* self = static_cast<CGlobalLogic*>(user);
    if (!self)
        return;
    emit self->playbackTimePos(window, position, long(int32_t(playedTime)));
    if (position != -1)
        return;
    CPlaybackReportWindow::fileEnded(window);
    self->writePlaybackStop(window, std::nullopt);
}

// Only status 1 counts as connected; 0 and the negative codes alike send deviceDisconected.
// deviceConnected is emitted before the previews are restarted.
void CGlobalLogic::onUpdateDeviceStatus(long device, int status)
{
    if (status == 1) {
        emit deviceConnected(device);
        resumeDeviceVideos(device);
    } else {
        emit deviceDisconected(device);
    }
}

// Looks through the device's channels for previews to bring back: first one waiting from the saved
// session, then one lost when the device went away. An entry found leaves its list even when its
// window is busy or held by the tour, so it cannot take that window over at a later connection.
void CGlobalLogic::resumeDeviceVideos(long device)
{
    OVK_DeviceInfo info;
    const int count = getDeviceInfo(device, &info) > 0 ? info.AnalogChan + info.DigitalChan : 0;
    CGlobalData* data = CGlobalData::instance();
    for (int i = 0; i < count; ++i) {
        int window = -1;
        int stream = -1;
        // takePendingPreview() stands last in the condition because it removes the entry it finds:
        // while resuming is off, the entry has to stay.
        if (data->resumePreview() && data->takePendingPreview(int(device), i, &window, &stream)) {
            if (!tourHolds(window) && !isWindowPlaying(window))
                startPreview(device, i, window, stream);
            continue;
        }
        const bool found = data->findClosedVideo(int(device), i, &window, &stream);
        qDebug() << "device " << device << "channel " << i << "WndNo " << window
                 << "need reconnect real play = " << found;
        if (!found)
            continue;
        data->removeClosedVideo(int(device), i);
        // The running tour brings back its own windows, with the video of the view it shows
        // now, which need not be the one the window lost.
        if (tourHolds(window)) {
            qDebug() << "window of the tour " << window;
        } else if (isWindowPlaying(window)) {
            qDebug() << "window playing " << window;
        } else {
            startPreview(device, i, window, stream);
            qDebug() << "start real play window no = " << window;
        }
    }
}

// Status 0 and 1 mean a preview started on the main or the sub stream, 2 that it stopped; other
// values are ignored. The stream is kept for liveStream(), and a stop does not clear it.
void CGlobalLogic::onUpdateRealPlayStatus(long device, int channel, int status)
{
    if (status == 0 || status == 1) {
        m_liveStreams.insert({int(device), channel}, status);
        emit realPlayStarted(device, channel, status);
        writeRow(RowStartPreview, int(device), channel,
                 tr("Stream Type:") + (status == 0 ? tr("Main Stream") : tr("Sub Stream")));
    } else if (status == 2) {
        emit realPlayStoped(device, channel);
        writeRow(RowStopPreview, int(device), channel);
    }
}

// Stops the window, which drops its binding, and notes the video as closed, so that
// resumeDeviceVideos() can open the same channel and stream in the same window when the device is
// back.
void CGlobalLogic::onCloseVideoByDeviceDisConnect(long device, int channel, int window, int stream)
{
    stopPreviewByWnd(window);
    CGlobalData::instance()->addClosedVideo({int(device), channel, window, stream});
}

// Motion alarms are signalled and may sound, but they get no row in the log; the other kinds do.
void CGlobalLogic::onAlarmInfo(OVK_LogInfo alarm)
{
    if (alarm.SubLogType != OVK_ALARM_MOTION)
        CSqlLogManager::instance()->addLog(alarm);
    playAlarmSound(alarm.SubLogType);
}

// An empty file setting falls back to the program's own file in the sound folder. A sound that
// plays clears m_alarmSoundFailTold, so a failure after that is told once more.
void CGlobalLogic::playAlarmSound(int kind)
{
    AlarmSound sound;
    if (!alarmSoundOf(kind, &sound) || !sound.enabled())
        return;
    QString file = sound.file();
    if (file.isEmpty())
        file = CAppResources::path(QStringLiteral("sound")) + QLatin1Char('/') +
               QLatin1String(sound.defaultName);
    if (m_alarmSounds->play(kind, file)) {
        m_alarmSoundFailTold = false;
        return;
    }
    // Said once, as Play and Talk say it: every later alarm would repeat it.
    if (m_alarmSoundFailTold)
        return;
    m_alarmSoundFailTold = true;
    CTipRelay::show(errorText(OVK_ERR_SOUND_DEVICE));
}

void CGlobalLogic::onNotifyRebootResult(long, int result)
{
    if (result < 1)
        CTipRelay::show(tr("Reboot error") + QStringLiteral(",") + errorText(result));
    else
        CTipRelay::show(tr("Reboot device success"));
}

void CGlobalLogic::onGetChannelName(long device, char* buffer)
{
    OVK_Client_GetChannelName(int32_t(device), reinterpret_cast<SDK_ChannelNameConfigAll*>(buffer));
}

// ---------------------------------------------------------------------------------------------
// Users and login
// ---------------------------------------------------------------------------------------------

int CGlobalLogic::getPlatformCap()
{
    return OVK_Client_GetPlatformCap();
}

int CGlobalLogic::userLogin(const QString& name, const QString& password, int type,
                            const char* extra)
{
    return OVK_Client_UserLogin(name.toLocal8Bit().constData(), password.toLocal8Bit().constData(),
                                type, extra);
}

int CGlobalLogic::getLoginedUser(OVK_UserInfo* user)
{
    return OVK_Client_GetLoginedUser(user);
}

// Walks the library's user list with its first and next calls and sends one signal for each user.
// Returns 0 when there is none, else 1.
int CGlobalLogic::loadUsers()
{
    OVK_UserInfo user;
    if (OVK_Client_GetFirstUser(&user) < 1)
        return 0;
    emit userAdded(user);
    while (OVK_Client_GetNextUser(&user) > 0)
        emit userAdded(user);
    return 1;
}

// A positive result is the new user's ID; anything else is an error and sends no signal. The
// record for userAdded is put together here, and a name or password longer than its field is cut
// there.
int CGlobalLogic::addUser(const QString& name, const QString& password, int rights)
{
    const QByteArray name8 = name.toLocal8Bit();
    const QByteArray password8 = password.toLocal8Bit();
    const int result = OVK_Client_AddUser(name8.constData(), password8.constData(), rights);
    if (result <= 0)
        return result;
    OVK_UserInfo user;
    user.ID = result;
    copyText(user.Name, sizeof user.Name, name8);
    copyText(user.Password, sizeof user.Password, password8);
    user.cloudAccount = 0;
    user.Type = 1;
    user.Right = rights;
    emit userAdded(user);
    return result;
}

// Sends no signal, so the caller has to refresh what it shows.
int CGlobalLogic::editUser(const QString& name, const QString& newName, const QString& password,
                           int rights)
{
    return OVK_Client_EditUser(name.toLocal8Bit().constData(), newName.toLocal8Bit().constData(),
                               password.toLocal8Bit().constData(), rights);
}

int CGlobalLogic::getUserPower(int right)
{
    return OVK_Client_GetUserPower(right);
}

bool CGlobalLogic::removeUser(const QString& name)
{
    // Only a removal the library confirms counts; its errors are negative.
    return OVK_Client_RemoveUser(name.toLocal8Bit().constData()) > 0;
}

// std::nullopt stands for an error of the library and an empty text for a length of 0, so callers
// must not treat the two alike.
std::optional<QString> CGlobalLogic::removedUserFolder(const QString& name)
{
    const QByteArray account = name.toLocal8Bit();
    QByteArray folder(kPathBuffer, '\0');
    const int32_t length =
        OVK_Client_GetRemovedUserFolder(account.constData(), folder.data(), int32_t(folder.size()));
    if (length < 0)
        return std::nullopt;
    return QString::fromLocal8Bit(folder.constData(), length);
}

bool CGlobalLogic::userExists(const QString& name)
{
    return OVK_Client_CheckUserExist(name.toLocal8Bit().constData()) > 0;
}

// ---------------------------------------------------------------------------------------------
// Groups, devices, search
// ---------------------------------------------------------------------------------------------

int CGlobalLogic::getVendorCap()
{
    return OVK_Client_GetVendorCap();
}

// As in addUser(), the positive result is the new ID and the signal's record is built here.
int CGlobalLogic::addGroup(const QString& name)
{
    const QByteArray name8 = name.toLocal8Bit();
    const int result = OVK_Client_AddGroup(name8.constData());
    if (result <= 0)
        return result;
    OVK_DeviceGroupInfo group;
    group.ID = result;
    copyText(group.Name, sizeof group.Name, name8);
    emit groupAdded(group);
    return result;
}

// Once the library has removed the group, its devices are listed and removed one by one, each with
// its own deviceRemoved. groupRemoved comes last, so a receiver empties the group before it drops
// it.
int CGlobalLogic::removeGroup(long group)
{
    const int result = OVK_Client_RemoveGroup(int32_t(group));
    if (result <= 0)
        return result;
    std::vector<OVK_DeviceInfo> devices(kDeviceBuffer);
    int32_t count = kDeviceBuffer;
    if (OVK_Client_GetLocalDeviceList(int32_t(group), devices.data(), &count) > 0)
        for (int i = 0; i < count; ++i)
            removeDevice(devices[size_t(i)].ID);
    emit groupRemoved(group);
    return result;
}

// The cloud ID is used only for the native vendor; with another one the address and port are used
// even when byCloudId is set. The new device is then read back, so deviceAdded carries the
// library's own record, including a name it chose. When that read fails, its code is returned and
// no signal goes out.
int CGlobalLogic::addDevice(int group, bool byCloudId, const QString& address, int port,
                            const QString& cloudId, const QString& user, const QString& password,
                            const QString& name, int vendor)
{
    const QByteArray user8 = user.toLocal8Bit();
    const QByteArray password8 = password.toLocal8Bit();
    const QByteArray name8 = name.toLocal8Bit();
    // Without a name the library names the device by its address or serial; blanks alone would
    // list it nameless.
    const char* named = name.trimmed().isEmpty() ? nullptr : name8.constData();
    int result;
    if (!byCloudId || vendor != OVK_VENDOR_NATIVE)
        result =
            OVK_Client_AddDeviceByIP(address.toLocal8Bit().constData(), port, user8.constData(),
                                     password8.constData(), vendor, named, group);
    else
        result = OVK_Client_AddDeviceByID(cloudId.toLocal8Bit().constData(), user8.constData(),
                                          password8.constData(), vendor, named, group);
    if (result <= 0)
        return result;
    OVK_DeviceInfo device;
    const int read = getDeviceInfo(result, &device);
    if (read < 1)
        return read;
    emit deviceAdded(device);
    return result;
}

int CGlobalLogic::editDevice(long device, const OVK_DeviceInfo* info)
{
    return OVK_Client_EditDevice(int32_t(device), info);
}

// The record is read before the removal, because deviceRemoved carries all of it and there would
// be nothing left to read afterwards.
int CGlobalLogic::removeDevice(long device)
{
    OVK_DeviceInfo info;
    const int read = OVK_Client_GetDeviceInfo(int32_t(device), &info);
    if (read <= 0)
        return read;
    const int result = OVK_Client_RemoveDevice(int32_t(device));
    if (result > 0)
        emit deviceRemoved(info);
    return result;
}

// Sends the whole tree anew: clearAddedDevice first, then each group ahead of its devices, so a
// receiver has the parent when a device arrives. The return value is 0 on both paths and says
// nothing of success.
int CGlobalLogic::loadDeviceList()
{
    emit clearAddedDevice();
    std::vector<OVK_DeviceGroupInfo> groups(kGroupBuffer);
    int groupCount = kGroupBuffer;
    if (getGroupList(groups.data(), &groupCount) <= 0)
        return 0;
    std::vector<OVK_DeviceInfo> devices(kDeviceBuffer);
    for (int g = 0; g < groupCount; ++g) {
        const OVK_DeviceGroupInfo& group = groups[size_t(g)];
        emit groupAdded(group);
        std::fill(devices.begin(), devices.end(), OVK_DeviceInfo());
        // Holds the room in the array on the way in and the number of devices on the way out, so
        // it is set again for each group.
        int32_t count = kDeviceBuffer;
        if (OVK_Client_GetLocalDeviceList(group.ID, devices.data(), &count) <= 0)
            continue;
        for (int i = 0; i < count; ++i)
            emit deviceAdded(devices[size_t(i)]);
    }
    return 0;
}

int CGlobalLogic::getGroupList(OVK_DeviceGroupInfo* groups, int* count)
{
    if (!groups || !count)
        return -1;
    return OVK_Client_GetGroupList(groups, count);
}

int CGlobalLogic::getGroupInfo(long id, OVK_DeviceGroupInfo* group)
{
    if (!group)
        return -1;
    return OVK_Client_GetGroupInfo(int32_t(id), group);
}

int CGlobalLogic::getDeviceInfo(long id, OVK_DeviceInfo* device)
{
    if (!device)
        return -1;
    return OVK_Client_GetDeviceInfo(int32_t(id), device);
}

int CGlobalLogic::deviceVendor(long id)
{
    OVK_DeviceInfo info;
    return getDeviceInfo(id, &info) > 0 ? info.Vendor : -1;
}

// Puts the device's name before the reason; a device that cannot be read gives the reason alone.
QString CGlobalLogic::notSupportedText(long id)
{
    OVK_DeviceInfo info;
    const QString why = errorText(OVK_ERR_NOT_SUPPORTED);
    if (getDeviceInfo(id, &info) <= 0)
        return why;
    return QString::fromLocal8Bit(info.Name, qstrnlen(info.Name, sizeof info.Name)) +
           QStringLiteral(": ") + why;
}

int CGlobalLogic::getFirstDevice(OVK_DeviceInfo* device)
{
    return OVK_Client_GetFirstDevice(device, 1);
}

int CGlobalLogic::getNextDevice(OVK_DeviceInfo* device)
{
    return OVK_Client_GetNextDevice(device, 1);
}

int CGlobalLogic::exportDevicesDB(const QString& directory)
{
    return OVK_Client_ExportDevicesDB(directory);
}

// counts may be null. A failed import empties it; otherwise it gets the report, which is missing
// too when the library answers with an error.
int CGlobalLogic::importDevicesDB(const QString& directory, std::optional<ImportCounts>* counts)
{
    const int result = OVK_Client_ImportDevicesDB(directory);
    if (counts)
        *counts = result < 0 ? std::nullopt : importReport();
    return result;
}

std::optional<CGlobalLogic::ImportCounts> CGlobalLogic::importReport()
{
    OVK_ImportReport report;
    std::vector<OVK_ImportLine> lines(kImportLineBuffer);
    int32_t copied = int32_t(lines.size());
    // copied holds the room on the way in and the lines given on the way out, while the result is
    // the number of lines the report has. A report of 300 lines exceeds the first 256, so the
    // array grows to 300 and the report is asked for again.
    int32_t held = OVK_Client_GetImportReport(&report, lines.data(), &copied);
    if (held > copied) {
        lines.resize(size_t(held));
        copied = held;
        held = OVK_Client_GetImportReport(&report, lines.data(), &copied);
    }
    if (held < 0)
        return std::nullopt;
    ImportCounts counts{report.imported, report.failed, report.listed, {}};
    for (int i = 0; i < copied; ++i) {
        const OVK_ImportLine& line = lines[size_t(i)];
        counts.lines.append(
            {int(line.outcome),
             QString::fromLocal8Bit(line.name, qstrnlen(line.name, sizeof line.name)),
             int(line.line)});
    }
    return counts;
}

// The library collects the answers before its call returns, so the caller waits that long. The
// signals then follow in one go, with searchDeviceEnded last even when nothing was found.
void CGlobalLogic::searchDevice(int timeoutMs, int flag)
{
    std::vector<OVK_LanDeviceInfo> found(kSearchBuffer);
    int32_t count = kSearchBuffer;
    OVK_Client_SearchDevice(found.data(), &count, uint8_t(flag) != 0, timeoutMs);
    emit searchDeviceStarted();
    // The bound keeps the loop within the array: a count of 1500 becomes 1024, a negative one 0.
    for (int i = 0; i < qBound(0, int(count), kSearchBuffer); ++i)
        emit searchedOneDevice(found[size_t(i)]);
    emit searchDeviceEnded();
}

int CGlobalLogic::modifyIPWithoutLogin(const char* deviceKey, const char* address, int port,
                                       const char* netmask, const char* gateway, const char* user,
                                       const char* password)
{
    return OVK_Client_ModifyIPWithoutLogin(deviceKey, address, port, netmask, gateway, user,
                                           password);
}

int CGlobalLogic::enableAutoModDeviceIP(bool on)
{
    return OVK_Client_EnableAutoModDeviceIP(on);
}

int CGlobalLogic::rebootDevice(long device)
{
    return OVK_Client_RebootDevice(int32_t(device));
}

int CGlobalLogic::syncDeviceTime(long device)
{
    return OVK_Client_SycDeviceTime(int32_t(device));
}

// ---------------------------------------------------------------------------------------------
// Live video, windows, sound, capture, PTZ
// ---------------------------------------------------------------------------------------------

int CGlobalLogic::createPlayWindow(int window, intptr_t handle, int kind)
{
    return OVK_Client_CreatePlayWindow(window, handle, kind);
}

int CGlobalLogic::getWndChannelInfo(int window, int* device, int* channel)
{
    return OVK_Client_GetWndChannelInfo(window, device, channel);
}

// A window shows one channel, so its old binding is removed before the new one is added; a saved
// session would otherwise list the window twice. The binding is noted before the library is asked
// and does not depend on its answer.
int CGlobalLogic::startPreview(long device, int channel, int window, int stream)
{
    CGlobalData* data = CGlobalData::instance();
    data->removeWindowBinding(window);
    data->addWindowBinding(int(device), channel, window, stream, false, false);
    return OVK_Client_StartPreview(int32_t(device), window, channel, stream);
}

// The binding goes with the video, so a saved session does not open the window again.
int CGlobalLogic::stopPreviewByWnd(int window)
{
    CGlobalData::instance()->removeWindowBinding(window);
    return OVK_Client_StopPreviewByWnd(window);
}

int CGlobalLogic::stopPreview(long device, int channel)
{
    CGlobalData::instance()->removeChannelBinding(int(device), channel);
    return OVK_Client_StopPreview(int32_t(device), channel);
}

int CGlobalLogic::startDevicePreview(long device, int firstWindow, int stream)
{
    OVK_DeviceInfo info;
    const int read = getDeviceInfo(device, &info);
    if (read <= 0)
        return read;
    // The channels fill the page that holds firstWindow and go no further.
    const int page = CGlobalData::kWindowsPerPage;
    // For window 70 the page ends at 70 - 6 + 64 - 1 = 127, which leaves room for 58 channels; a
    // device with 4 channels fills windows 70 to 73.
    const int lastWindow = firstWindow - firstWindow % page + page - 1;
    const int count = qMin(info.AnalogChan + info.DigitalChan, lastWindow - firstWindow + 1);
    for (int i = 0; i < count; ++i)
        startPreview(device, i, firstWindow + i, stream);
    return read;
}

int CGlobalLogic::stopDevicePreview(long device)
{
    OVK_DeviceInfo info;
    const int read = getDeviceInfo(device, &info);
    if (read <= 0)
        return read;
    for (int i = 0; i < info.AnalogChan + info.DigitalChan; ++i)
        stopPreview(device, i);
    return read;
}

bool CGlobalLogic::isWindowPlaying(int window)
{
    return OVK_Client_IsWindowPlaying(window);
}

// A channel that has reported no stream gives 0, the main stream; a stopped one still gives its
// last stream.
int CGlobalLogic::liveStream(long device, int channel) const
{
    return m_liveStreams.value({int(device), channel}, 0);
}

int CGlobalLogic::displayRegion(int window, int x1, int y1, int x2, int y2, int width, int height,
                                bool on)
{
    return OVK_Client_DisplayRegion(window, x1, y1, x2, y2, width, height, uint8_t(on));
}

int CGlobalLogic::startTalk(long device)
{
    return OVK_Client_StartTalk(int32_t(device));
}

int CGlobalLogic::stopTalk(long device)
{
    return OVK_Client_StopTalk(int32_t(device));
}

bool CGlobalLogic::captureByWnd(int window, int value)
{
    return OVK_Client_CaptureByWnd(window, value, nullptr);
}

int CGlobalLogic::captureByChannel(long device, int channel, int value)
{
    return OVK_Client_CaptureByChannel(int32_t(device), channel, value, nullptr);
}

// Reads the window's plan, changes the switch and writes the plan back, so its other fields keep
// the values read. Wnd is set as well, so the plan names this window whatever the read gave.
int CGlobalLogic::setPlanRecord(int window, bool enable)
{
    OVK_RecordPlan plan;
    OVK_Client_GetRecordPlan(window, &plan);
    plan.Wnd = window;
    plan.Enable = enable ? 1 : 0;
    return OVK_Client_SetRecordPlan(&plan);
}

int CGlobalLogic::startPlanRecord(int window)
{
    return setPlanRecord(window, true);
}

int CGlobalLogic::stopPlanRecord(int window)
{
    return setPlanRecord(window, false);
}

// Goes by whether the window is recording now, not by the switch in its plan.
int CGlobalLogic::togglePlanRecord(int window)
{
    return isRecording(window) ? stopPlanRecord(window) : startPlanRecord(window);
}

bool CGlobalLogic::isRecording(int window)
{
    return OVK_Client_isRecording(window);
}

int CGlobalLogic::openSound(int window)
{
    return OVK_Client_OpenSound(window);
}

int CGlobalLogic::closeSound(int window)
{
    return OVK_Client_CloseSound(window);
}

int CGlobalLogic::toggleSound(int window)
{
    return OVK_Client_isSounding(window) ? closeSound(window) : openSound(window);
}

// A null array is refused here with -1, which errorText() shows as an invalid parameter.
int CGlobalLogic::setColorInfo(int window, const int* values)
{
    if (!values)
        return -1;
    return OVK_Client_SetColorInfo(window, values);
}

int CGlobalLogic::getColorInfo(int window, int* values)
{
    if (!values)
        return -1;
    return OVK_Client_GetColorInfo(window, values);
}

int CGlobalLogic::sendPTZCommand(int window, int command, int a, int b)
{
    return OVK_Client_SendPTZCommand(window, command, a, b);
}

int CGlobalLogic::getRecordSettings(OVK_RecordSettings* settings)
{
    return OVK_Client_GetRecordSettings(settings);
}

// ---------------------------------------------------------------------------------------------
// Tours and view projects
// ---------------------------------------------------------------------------------------------

int CGlobalLogic::getTourProjectsCount()
{
    return OVK_Client_GetTourProjectsCount();
}

int CGlobalLogic::loadTourProjects()
{
    OVK_ProjectInfo project;
    if (OVK_Client_GetFirstTourProject(&project) > 0) {
        emit projectAdded(project);
        while (OVK_Client_GetNextTourProject(&project) > 0)
            emit projectAdded(project);
    }
    return 1;
}

// On success the project is read again for the signal, so it must not be null, and the signal
// carries whatever the library changed in it.
int CGlobalLogic::appendTourProject(OVK_ProjectInfo* project)
{
    const int result = OVK_Client_AppendTourProject(project);
    if (result > 0)
        emit projectAdded(*project);
    return result;
}

int CGlobalLogic::removeTourProject(int id)
{
    const int result = OVK_Client_RemoveTourProject(id);
    if (result > 0)
        emit projectRemoved(id);
    return result;
}

int CGlobalLogic::getTourProject(int id, OVK_ProjectInfo* project)
{
    return OVK_Client_GetTourProject(id, project);
}

int CGlobalLogic::editTourProject(int id, OVK_ProjectInfo* project)
{
    return OVK_Client_EditTourProject(id, project);
}

int CGlobalLogic::startTour(int firstWindow)
{
    // Kept for tourHolds(). It keeps its value after the tour ends, which is why tourHolds() also
    // asks whether a tour is running.
    m_tourFirstWindow = firstWindow;
    return OVK_Client_StartTour(firstWindow);
}

// True for the OVK_PROJECT_WINDOWS windows from the tour's first one on, while a tour runs;
// resumeDeviceVideos() leaves those alone. The range is tested first, so the library is asked only
// about windows that could belong to the tour.
bool CGlobalLogic::tourHolds(int window)
{
    return window >= m_tourFirstWindow && window < m_tourFirstWindow + OVK_PROJECT_WINDOWS &&
           isTouring() == 1;
}

int CGlobalLogic::stopTour()
{
    return OVK_Client_StopTour();
}

int CGlobalLogic::isTouring()
{
    return OVK_Client_IsTouring();
}

// Receivers are told to clear their list first, so a second load does not double the entries.
int CGlobalLogic::loadViewProjects()
{
    emit clearViewProjects();
    OVK_ViewProjectInfo project;
    for (int result = OVK_Client_GetFirstViewProject(&project); result > 0;
         result = OVK_Client_GetNextViewProject(&project))
        emit viewProjectAdded(
            project.ProjectID,
            QString::fromLocal8Bit(project.Name, int(qstrnlen(project.Name, sizeof project.Name))));
    return 1;
}

// A positive result is the new view's ID, and only then do the signal and the Save View row
// follow.
int CGlobalLogic::createViewProject(const char* name, int firstWindow, int count)
{
    const int result = OVK_Client_CreateViewProject(name, firstWindow, count);
    if (result <= 0)
        return result;
    const QString text = QString::fromLocal8Bit(name);
    emit viewProjectAdded(result, text);
    writeRow(RowSaveView, -1, -1, viewRowText(text));
    return result;
}

// Every successful read writes a Call View row, so a caller that only wants to look a view up
// leaves a trace in the log too.
int CGlobalLogic::getViewProject(int id, OVK_ViewProjectInfo* project)
{
    const int result = OVK_Client_GetViewProject(id, project);
    if (result <= 0)
        return result;
    writeRow(RowCallView, -1, -1,
             viewRowText(QString::fromLocal8Bit(
                 project->Name, int(qstrnlen(project->Name, sizeof project->Name)))));
    return result;
}

// Writes no row itself; the Remove View row comes from event 320.
int CGlobalLogic::removeViewProject(int id)
{
    return OVK_Client_RemoveViewProject(id);
}

// ---------------------------------------------------------------------------------------------
// Records, playback, download, device logs
// ---------------------------------------------------------------------------------------------

int CGlobalLogic::queryLocalRecordByChannel(long device, int channel, const QDateTime& begin,
                                            const QDateTime& end, int type)
{
    std::vector<OVK_RecordInfo> records(kRecordBuffer);
    int32_t count = kRecordBuffer;
    const int result = OVK_Client_QureyLocalRecordByChannel(
        int32_t(device), channel, secondsOf(begin), secondsOf(end), type, records.data(), &count);
    // No records or an error: one signal with an empty record and state -1 tells the receiver that
    // nothing follows. Found records go out with state 0 each.
    if (result <= 0) {
        emit recordSearched(device, channel, OVK_RecordInfo(), -1);
        return result;
    }
    for (int i = 0; i < qBound(0, int(count), kRecordBuffer); ++i)
        emit recordSearched(device, channel, records[size_t(i)], 0);
    return result;
}

// Returns no records itself: they arrive as event 112, where the search serial from the library
// tells which search a row belongs to.
int CGlobalLogic::queryDeviceRecord(long device, int channel, const QDateTime& begin,
                                    const QDateTime& end, int type, int serial)
{
    return OVK_Client_QueryDeviceRecord(int32_t(device), channel, secondsOf(begin), secondsOf(end),
                                        type, serial);
}

int CGlobalLogic::playbackByFile(int window, const QList<OVK_RecordInfo>& files,
                                 const QDateTime& start)
{
    const std::vector<OVK_RecordInfo> array(files.begin(), files.end());
    const int64_t startTime = start.isValid() ? secondsOf(start) : 0;
    // Has to live across the library call, because event 313 asks CPlaybackReportWindow::current()
    // which window a report is for.
    const CPlaybackReportWindow::Call call(window);
    return OVK_Client_PlaybackByFile(window, array.data(), int32_t(array.size()), startTime,
                                     &CGlobalLogic::onPlayProgress, this);
}

int CGlobalLogic::stopPlayback(int window)
{
    const CPlaybackReportWindow::Call call(window);
    const int result = OVK_Client_StopPlayback(window);
    // This signal names only the window: device and channel are 0, so receivers must go by the
    // window. Event 313 sends the same signal with both filled in.
    if (result > 0)
        emit playbackStoped(true, 0, 0, window);
    return result;
}

// The state is read after the call: status 2 shows the paused style, another status takes it away.
// A call that fails shows the stopped style instead.
int CGlobalLogic::pausePlayback(int window)
{
    const int result = OVK_Client_PasuePlayback(window);
    if (result > 0)
        emit emitChangedPausedStyle(OVK_Client_GetPlaybackStatus(window) == 2);
    else
        emit emitChangedStopedStyle(true);
    return result;
}

int CGlobalLogic::fastPlayback(int window)
{
    return OVK_Client_FastPlayback(window);
}

int CGlobalLogic::slowPlayback(int window)
{
    return OVK_Client_SlowPlayback(window);
}

int CGlobalLogic::playbackNextFrame(int window)
{
    return OVK_Client_PlaybackNextFrame(window);
}

int CGlobalLogic::playbackPreFrame(int window)
{
    return OVK_Client_PlaybackPreFrame(window);
}

int CGlobalLogic::getPlaybackStatus(int window)
{
    return OVK_Client_GetPlaybackStatus(window);
}

int CGlobalLogic::getPlaySpeed(int window)
{
    return OVK_Client_GetPlaySpeed(window);
}

int CGlobalLogic::seekPlayback(int window, int position)
{
    return OVK_Client_SeekPlayback(window, position);
}

int CGlobalLogic::getPlayStatus(int window, int* state)
{
    return OVK_Client_GetPlayStatus(window, state);
}

// Progress comes through onPlayProgress(), the callback that playback uses. The null test guards
// the row below, which reads the record's times, device and channel; its text gives the start with
// its date and the end as a time alone.
int CGlobalLogic::startDownloadRecordFile(OVK_RecordInfo* record)
{
    const int result =
        OVK_Client_StartDownloadRecordFile(record, &CGlobalLogic::onPlayProgress, this);
    if (result <= 0 || !record)
        return result;
    const QString info =
        QDateTime::fromSecsSinceEpoch(record->startTime).toString("yyyy-MM-dd hh:mm:ss") + "-" +
        QDateTime::fromSecsSinceEpoch(record->endTime).toString("hh:mm:ss");
    writeRow(RowDownloadRecord, record->deviceId, record->channel, info);
    return result;
}

int CGlobalLogic::stopDownloadRecordFile(int value)
{
    return OVK_Client_StopDownloadRecordFile(value);
}

int CGlobalLogic::queryDeviceLogInfo(const QString& device, int a, int b, const QDateTime& begin,
                                     const QDateTime& end, int type)
{
    return OVK_Client_QueryDeviceLogInfo(device, a, b, secondsOf(begin), secondsOf(end), type);
}

// ---------------------------------------------------------------------------------------------
// Device configuration
// ---------------------------------------------------------------------------------------------

int CGlobalLogic::getDeviceConfig(long device, int channel, int code, void* buffer, int size,
                                  int extra)
{
    return OVK_Client_GetDeviceConfig(int32_t(device), channel, code, buffer, size, extra);
}

int CGlobalLogic::setDeviceConfig(long device, int channel, int code, const void* buffer, int size)
{
    return OVK_Client_SetDeviceConfig(int32_t(device), channel, code, buffer, size);
}

int CGlobalLogic::getDeviceEncodeConfigBitRateValue(long device, int unused,
                                                    ENCODE_CONFIG_INFO* record, int channel,
                                                    int stream, int* unusedOut)
{
    return OVK_Client_GetDeviceEncodeConfigBitRateValue(int32_t(device), unused, record, channel,
                                                        stream, unusedOut);
}

int CGlobalLogic::getDeviceEncodeConfigBitRateValueByFrameChanged(long device, int unused,
                                                                  ENCODE_CONFIG_INFO* record,
                                                                  int channel,
                                                                  SDK_VIDEO_FORMAT* format,
                                                                  int stream, int* unusedOut)
{
    return OVK_Client_GetDeviceEncodeConfigBitRateValueByFrameChanged(
        int32_t(device), unused, record, channel, format, stream, unusedOut);
}

int CGlobalLogic::searchWifiDevices(long device, int channel, SDK_NetWifiDeviceAll* buffer)
{
    return OVK_Client_SearchWifiDevices(int32_t(device), channel, buffer);
}

// ---------------------------------------------------------------------------------------------
// Paths and update
// ---------------------------------------------------------------------------------------------

int CGlobalLogic::setCapturePath(const QString& path)
{
    return OVK_Client_SetCapturePath(path.toLocal8Bit().constData());
}

int CGlobalLogic::setDownloadPath(const QString& path)
{
    return OVK_Client_SetDownloadPath(path.toLocal8Bit().constData());
}

QString CGlobalLogic::getCapturePath()
{
    // The zeroed buffer makes a call that writes nothing read as an empty path, and the bounded
    // length covers a path that fills the buffer without a NUL.
    char buffer[kPathBuffer] = {};
    OVK_Client_GetCapturePath(buffer, kPathBuffer);
    return QString::fromLocal8Bit(buffer, int(qstrnlen(buffer, kPathBuffer)));
}

QString CGlobalLogic::getDownloadPath()
{
    char buffer[kPathBuffer] = {};
    OVK_Client_GetDownloadPath(buffer, kPathBuffer);
    return QString::fromLocal8Bit(buffer, int(qstrnlen(buffer, kPathBuffer)));
}

// The buffer is question and answer in one, CAppVersionInfo::kRequestSize bytes long: the caller
// puts its version in front and finds the offered text behind it. CAppVersionInfo::run() comes
// here on the checker's thread.
bool CGlobalLogic::checkAppUpdate(char* buffer)
{
    return OVK_Client_CheckAppUpdate(buffer) > 0;
}
