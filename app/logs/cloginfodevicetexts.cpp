// The Type and Remark texts of device log entries, as the library classified each entry.
#include "cloginfodevice.h"

#include <iterator>

namespace {

// Decides whether the entry's content reaches the Remark cell: Bracketed shows it after the name,
// SubOnly leaves it out.
enum class Remark
{
    Bracketed, // "[" sub "]" content
    SubOnly,
};

// A row carries no number of its own: its position in its table, from 0, is the subtype it
// describes.
struct SubRow
{
    // Source text, translated only when an entry is shown. It is also the key of the translation,
    // so rewording it loses the translations made for the old wording.
    const char* sub;
    Remark remark;
};

// Subtypes 0 (Shut Down) to 11 (Save System State). A row inserted in the middle renames all the
// subtypes after it, and systemContent also relies on Time Changed being 1 and NTP being 4.
const SubRow kSystemRows[] = {
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Shut Down"), Remark::Bracketed},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Time Changed"), Remark::Bracketed},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Modify Time"), Remark::Bracketed},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Recover Time"), Remark::SubOnly},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "NTP"), Remark::Bracketed},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Clear Log"), Remark::Bracketed},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Reboot"), Remark::Bracketed},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Upgrade"), Remark::Bracketed},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Update"), Remark::Bracketed},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Set Time"), Remark::Bracketed},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Nat Server"), Remark::Bracketed},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Save System State"), Remark::Bracketed},
};

// Subtypes 0 to 4. Disk Over, subtype 2, is shown by name alone, whatever content came with it.
const SubRow kStorageRows[] = {
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Set Driver"), Remark::Bracketed},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "ClearDriver"), Remark::Bracketed},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Disk Over"), Remark::SubOnly},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Disk Changed"), Remark::Bracketed},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Disk Error"), Remark::Bracketed},
};

// Subtypes 0 to 9. Subtype 0 with the content "abc" reads "[Login]abc", while subtype 1 reads just
// "Logout".
const SubRow kUserRows[] = {
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Login"), Remark::Bracketed},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Logout"), Remark::SubOnly},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Restore"), Remark::Bracketed},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Add User"), Remark::Bracketed},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Modify User"), Remark::Bracketed},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Delete User"), Remark::Bracketed},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Modify Password"), Remark::Bracketed},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Add Group"), Remark::Bracketed},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Delete Group"), Remark::Bracketed},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Modify Group"), Remark::Bracketed},
};

const SubRow kFileRows[] = {
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "File Access Error"), Remark::Bracketed},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "File Search"), Remark::Bracketed},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "File Access"), Remark::Bracketed},
};

// Subtypes 0 to 3. Plain names are enough, because recordTexts builds each remark the same way and
// has no use for the content.
const char* const kRecordRows[] = {
    QT_TRANSLATE_NOOP("CLogInfoDevice", "Manual Record"),
    QT_TRANSLATE_NOOP("CLogInfoDevice", "Timing Record"),
    QT_TRANSLATE_NOOP("CLogInfoDevice", "Close Record"),
    QT_TRANSLATE_NOOP("CLogInfoDevice", "Unknow"),
};

// The kinds of the alarm rule; the first six name a channel after their content.
struct AlarmKind
{
    const char* sub;
    bool channel;
};

// The position is the kind, which is the remainder of the subtype divided by the number of rows.
const AlarmKind kAlarmKinds[] = {
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Local Alarm"), true},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Alarm Net"), true},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Alarm Manual"), true},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Motion Detect"), true},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Loss Detect"), true},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Camera Masking"), true},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Video Split"), false},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Storage Failure"), false},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Storage Low Space"), false},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Net Abort"), false},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Storage Not Exist"), false},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "IP Conflict"), false},
};
// Also the divisor that splits a subtype into action and kind. Adding a kind therefore changes how
// every subtype from 12 up is read, not only the new one.
constexpr int kAlarmKindCount = int(std::size(kAlarmKinds));

// Indexed by the quotient: subtypes 0 to 11 are starts, 12 to 23 stops and 24 to 35 latches.
const char* const kAlarmActions[] = {
    QT_TRANSLATE_NOOP("CLogInfoDevice", "Event Start"),
    QT_TRANSLATE_NOOP("CLogInfoDevice", "Event Stop"),
    QT_TRANSLATE_NOOP("CLogInfoDevice", "Event Latch"),
};

// The configurations a Save Config entry names, with the text each shows.
struct ConfigKey
{
    // Compared with the content exactly as it arrives, so it must not be translated; only the
    // display text is.
    const char* key;
    const char* display;
};

// Keys match as a whole and with their case, so "Encode" does not catch "EncodeStaticParam" and
// the order of the rows does not matter. Some displays differ from their key: "BlindDetect" is
// shown as Camera Masking.
const ConfigKey kConfigKeys[] = {
    {"NetCommon", QT_TRANSLATE_NOOP("CLogInfoDevice", "NetCommon")},
    {"NetDNS", QT_TRANSLATE_NOOP("CLogInfoDevice", "NetDNS")},
    {"MotionDetect", QT_TRANSLATE_NOOP("CLogInfoDevice", "MotionDetect")},
    {"Record", QT_TRANSLATE_NOOP("CLogInfoDevice", "Record")},
    {"GUISet", QT_TRANSLATE_NOOP("CLogInfoDevice", "GUI")},
    {"Play", QT_TRANSLATE_NOOP("CLogInfoDevice", "Play Back")},
    {"VideoWidget", QT_TRANSLATE_NOOP("CLogInfoDevice", "Video Widget")},
    {"VideoColor", QT_TRANSLATE_NOOP("CLogInfoDevice", "Video Color")},
    {"OSDInfo", QT_TRANSLATE_NOOP("CLogInfoDevice", "OSD Info")},
    {"NetDHCP", QT_TRANSLATE_NOOP("CLogInfoDevice", "NetDHCP")},
    {"General", QT_TRANSLATE_NOOP("CLogInfoDevice", "General")},
    {"Location", QT_TRANSLATE_NOOP("CLogInfoDevice", "Location")},
    {"BlindDetect", QT_TRANSLATE_NOOP("CLogInfoDevice", "Camera Masking")},
    {"LossDetect", QT_TRANSLATE_NOOP("CLogInfoDevice", "Loss Detect")},
    {"AlarmOut", QT_TRANSLATE_NOOP("CLogInfoDevice", "Alarm Out")},
    {"LocalAlarm", QT_TRANSLATE_NOOP("CLogInfoDevice", "Local Alarm")},
    {"EncodeStaticParam", QT_TRANSLATE_NOOP("CLogInfoDevice", "EncodeStaticParam")},
    {"EncodeStaticParamV2", QT_TRANSLATE_NOOP("CLogInfoDevice", "EncodeStaticParamV2")},
    {"Encode", QT_TRANSLATE_NOOP("CLogInfoDevice", "Encode")},
    {"NetDDNS", QT_TRANSLATE_NOOP("CLogInfoDevice", "NetDDNS")},
    {"NetEmail", QT_TRANSLATE_NOOP("CLogInfoDevice", "NetEmail")},
    {"NetNTP", QT_TRANSLATE_NOOP("CLogInfoDevice", "NetNTP")},
    {"NetPPPoE", QT_TRANSLATE_NOOP("CLogInfoDevice", "NetPPPoE")},
    {"Wifi", QT_TRANSLATE_NOOP("CLogInfoDevice", "Wifi")},
    {"Nat", QT_TRANSLATE_NOOP("CLogInfoDevice", "Nat")},
    {"RS485", QT_TRANSLATE_NOOP("CLogInfoDevice", "RS485")},
    {"Param", QT_TRANSLATE_NOOP("CLogInfoDevice", "Param")},
    {"ClearDriver", QT_TRANSLATE_NOOP("CLogInfoDevice", "Clear Driver")},
    {"StorageNotExist", QT_TRANSLATE_NOOP("CLogInfoDevice", "StorageNotExist")},
    {"NetIPConflict", QT_TRANSLATE_NOOP("CLogInfoDevice", "NetIP Conflict")},
    {"StorageLowSpace", QT_TRANSLATE_NOOP("CLogInfoDevice", "Storage Low Space")},
    {"Snapshot", QT_TRANSLATE_NOOP("CLogInfoDevice", "Snapshot")},
    {"RemoteDeviceV3", QT_TRANSLATE_NOOP("CLogInfoDevice", "RemoteDeviceV3")},
    {"Analyze", QT_TRANSLATE_NOOP("CLogInfoDevice", "Analyze")},
    {"StorageFailure", QT_TRANSLATE_NOOP("CLogInfoDevice", "Storage Failure")},
    {"Net3G", QT_TRANSLATE_NOOP("CLogInfoDevice", "Net3G")},
    {"AlarmServer", QT_TRANSLATE_NOOP("CLogInfoDevice", "AlarmServer")},
    {"DecodeParam", QT_TRANSLATE_NOOP("CLogInfoDevice", "DecodeParam")},
    {"Correspondent", QT_TRANSLATE_NOOP("CLogInfoDevice", "Correspondent")},
    {"NetAlarm", QT_TRANSLATE_NOOP("CLogInfoDevice", "NetAlarm")},
    {"PTZAlarmProtocol", QT_TRANSLATE_NOOP("CLogInfoDevice", "PTZAlarmProtocol")},
    {"AccountManual", QT_TRANSLATE_NOOP("CLogInfoDevice", "AccountManual")},
    {"ExUserMap", QT_TRANSLATE_NOOP("CLogInfoDevice", "ExUserMap")},
    {"Guide", QT_TRANSLATE_NOOP("CLogInfoDevice", "Guide")},
    {"TimeZone", QT_TRANSLATE_NOOP("CLogInfoDevice", "TimeZone")},
    {"VideoOut", QT_TRANSLATE_NOOP("CLogInfoDevice", "VideoOut")},
    {"CarPlate", QT_TRANSLATE_NOOP("CLogInfoDevice", "CarPlate")},
    {"ParameterEx", QT_TRANSLATE_NOOP("CLogInfoDevice", "ParameterEx")},
    {"NetAbort", QT_TRANSLATE_NOOP("CLogInfoDevice", "NetAbort")},
    {"ParamEx", QT_TRANSLATE_NOOP("CLogInfoDevice", "ParamEx")},
    {"FtpAutoUpload", QT_TRANSLATE_NOOP("CLogInfoDevice", "FtpAutoUpload")},
    {"TranCommData", QT_TRANSLATE_NOOP("CLogInfoDevice", "TranCommData")},
};

// Indexed by type minus 1, so the order has to follow LogType. The search box uses the same names
// after its All item.
const char* const kTypeNames[] = {
    QT_TRANSLATE_NOOP("CLogInfoDevice", "SystemManager"),
    QT_TRANSLATE_NOOP("CLogInfoDevice", "ConfigOperation"),
    QT_TRANSLATE_NOOP("CLogInfoDevice", "StorageManager"),
    QT_TRANSLATE_NOOP("CLogInfoDevice", "AlarmEvent"),
    QT_TRANSLATE_NOOP("CLogInfoDevice", "RecordOperation"),
    QT_TRANSLATE_NOOP("CLogInfoDevice", "UserManager"),
    QT_TRANSLATE_NOOP("CLogInfoDevice", "FileAccess"),
};

// Counts from 1, which leaves 0 free for All in the search box; an entry with type 0 gets no
// texts.
enum LogType
{
    SystemType = 1,
    ConfigType,
    StorageType,
    AlarmType,
    RecordType,
    UserType,
    FileType,
};

// Looked up now, so a language loaded later shows.
QString translated(const char* text)
{
    // The lookup uses the CLogInfoDevice context, the one each marked string here names. A string
    // without a translation comes back unchanged.
    return CLogInfoDevice::tr(text);
}

// No space is put between the parts: "NTP" and "abc" give "[NTP]abc", and an empty tail leaves
// just "[NTP]".
QString bracketed(const QString& head, const QString& tail)
{
    return QLatin1Char('[') + head + QLatin1Char(']') + tail;
}

// N is deduced from the table, so the bound follows when rows are added. A subtype outside it,
// such as 12 for the system table, gives a null pointer, which fromRow accepts.
template <std::size_t N> const SubRow* rowAt(const SubRow (&rows)[N], int subtype)
{
    return subtype >= 0 && subtype < int(N) ? &rows[subtype] : nullptr;
}

// Fills the name and the remark from a table row. A null row leaves both empty, so an unknown
// subtype still shows its type beside a blank remark.
void fromRow(const SubRow* row, const QString& content, CLogInfoDevice::LogTexts& texts)
{
    if (!row)
        return;
    texts.sub = translated(row->sub);
    texts.remark = row->remark == Remark::SubOnly ? texts.sub : bracketed(texts.sub, content);
}

// The system table replaces two fixed contents of one subtype each.
QString systemContent(int subtype, const QString& content)
{
    // Reads "[Time Changed]Check Time" in the end. Both the subtype and the exact content must
    // match; the same word under another subtype is shown as it came.
    if (subtype == 1 && content == QLatin1String("TimeChanged"))
        return translated(QT_TRANSLATE_NOOP("CLogInfoDevice", "Check Time"));
    // Subtype 4 is NTP, so this one reads "[NTP]Server Error".
    if (subtype == 4 && content == QLatin1String("ServerError"))
        return translated(QT_TRANSLATE_NOOP("CLogInfoDevice", "Server Error"));
    return content;
}

// Only subtype 0 has a text; for any other the name and the remark stay empty.
void configTexts(int subtype, const QString& content, CLogInfoDevice::LogTexts& texts)
{
    if (subtype != 0)
        return;
    texts.sub = translated(QT_TRANSLATE_NOOP("CLogInfoDevice", "Save Config"));
    // Starts as the raw content, so a configuration the table does not list is still shown under
    // its own key. "GUISet" gives "[Save Config]GUI", and an unlisted "Abc" gives "[Save
    // Config]Abc".
    QString shown = content;
    for (const ConfigKey& key : kConfigKeys) {
        if (content == QLatin1String(key.key)) {
            shown = translated(key.display);
            break;
        }
    }
    texts.remark = bracketed(texts.sub, shown);
}

// The subtype packs an action and a kind into one number. For 15 with the content "2", 15 / 12 is
// 1 and 15 % 12 is 3, so the remark reads "[Event Stop]Motion Detect2 Channel".
void alarmTexts(int subtype, const QString& content, CLogInfoDevice::LogTexts& texts)
{
    // Truncating division: a negative subtype gives a negative kind, which has no text.
    const int action = subtype / kAlarmKindCount;
    const int kind = subtype % kAlarmKindCount;
    if (kind < 0)
        return;
    // An action outside the table leaves the brackets empty but keeps the kind: 36 gives action 3
    // and kind 0, so the remark starts "[]Local Alarm". The lower bound matters for -12, which
    // gives action -1 with kind 0 and so passes the check above.
    const QString actionText = action >= 0 && action < int(std::size(kAlarmActions))
                                   ? translated(kAlarmActions[action])
                                   : QString();
    texts.sub = translated(kAlarmKinds[kind].sub);
    texts.remark = bracketed(actionText, texts.sub) + content;
    if (kAlarmKinds[kind].channel)
        texts.remark +=
            QLatin1Char(' ') + translated(QT_TRANSLATE_NOOP("CLogInfoDevice", "Channel"));
}

// Here the brackets hold the fixed word Record and the name follows them: subtype 0 reads
// "[Record]Manual Record". A subtype outside 0 to 3 leaves both texts empty.
void recordTexts(int subtype, CLogInfoDevice::LogTexts& texts)
{
    if (subtype < 0 || subtype >= int(std::size(kRecordRows)))
        return;
    texts.sub = translated(kRecordRows[subtype]);
    texts.remark = bracketed(translated(QT_TRANSLATE_NOOP("CLogInfoDevice", "Record")), texts.sub);
}

} // namespace

// Chooses the rule by type and lets it fill the name and the remark. A type outside 1 to 7 returns
// three empty strings; a known type with an unknown subtype returns the type's name alone.
CLogInfoDevice::LogTexts CLogInfoDevice::translateLogRecord(int type, int subtype,
                                                            const QString& content)
{
    LogTexts texts;
    if (type < SystemType || type > FileType)
        return texts;
    // Depends on the range check above: type 7 reads index 6, the last of the seven names.
    texts.type = translated(kTypeNames[type - SystemType]);
    switch (type) {
    case SystemType:
        // Only this type has its content replaced, and that happens before fromRow puts it behind
        // the brackets.
        fromRow(rowAt(kSystemRows, subtype), systemContent(subtype, content), texts);
        break;
    case ConfigType:
        configTexts(subtype, content, texts);
        break;
    case StorageType:
        fromRow(rowAt(kStorageRows, subtype), content, texts);
        break;
    case AlarmType:
        alarmTexts(subtype, content, texts);
        break;
    case RecordType:
        // The content is not passed on, so a record entry shows nothing of it.
        recordTexts(subtype, texts);
        break;
    case UserType:
        fromRow(rowAt(kUserRows, subtype), content, texts);
        break;
    case FileType:
        fromRow(rowAt(kFileRows, subtype), content, texts);
        break;
    default:
        break;
    }
    return texts;
}
