/*
 * Maps the right names a device reports to texts for the operator. A fixed list of keys is turned
 * into two parallel lists by translated(), and text() finds a name's position in one through
 * indexOf() to read its text from the other. A name outside the list is shown as it came, so a
 * device may report rights this table does not know. The keys themselves stay untranslated,
 * because they are compared with what the device sends.
 */
#include "rightnametable.h"

#include <QCoreApplication>
#include <iterator>

namespace {

// In the order the table has always had: "Replay_16" after "Replay_20".
const char* const RIGHT_KEYS[] = {
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Account"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "AlarmConfig"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "AlarmIO"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "AutoMaintain"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Backup"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "ChannelTitle"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "CommConfig"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "CtrlPanel"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "DefaultConfig"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "DelLog"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "EncodeConfig"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "GeneralConfig"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "ModifyLanguage"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "ModifyVideoMode"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Monitor_01"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Monitor_02"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Monitor_03"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Monitor_04"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Monitor_05"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Monitor_06"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Monitor_07"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Monitor_08"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Monitor_09"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Monitor_10"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Monitor_11"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Monitor_12"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Monitor_13"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Monitor_14"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Monitor_15"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Monitor_16"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Monitor_17"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Monitor_18"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Monitor_19"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Monitor_20"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Monitor_21"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Monitor_22"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Monitor_23"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Monitor_24"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Monitor_25"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Monitor_26"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Monitor_27"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Monitor_28"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Monitor_29"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Monitor_30"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Monitor_31"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Monitor_32"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "NetConfig"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "OutputConfig"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "PTZControl"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "PtzConfig"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "QueryLog"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "TourConfig"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Record"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "RecordConfig"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Replay_01"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Replay_02"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Replay_03"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Replay_04"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Replay_05"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Replay_06"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Replay_07"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Replay_08"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Replay_09"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Replay_10"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Replay_11"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Replay_12"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Replay_13"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Replay_14"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Replay_15"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Replay_17"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Replay_18"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Replay_19"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Replay_20"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Replay_16"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Replay_21"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Replay_22"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Replay_23"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Replay_24"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Replay_25"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Replay_26"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Replay_27"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Replay_28"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Replay_29"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Replay_30"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Replay_31"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Replay_32"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "ShutDown"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "StorageManager"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "SysInfo"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "SysUpgrade"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Talk_01"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "VideoConfig"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "IPCCamera"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "DigitalManager"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "ColorConfig"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "TVadjustConfig"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "AlarmOutConfig"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Monitor"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Replay"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "ImExport"),
};
// Stops the build when an entry is added or dropped without changing this number. It checks the
// count alone: a misspelt or repeated key still compiles, and the device's right would then show
// untranslated or the second copy would never be found.
static_assert(std::size(RIGHT_KEYS) == 100);

} // namespace

// QT_TRANSLATE_NOOP only marks the keys for the translation tools and leaves them plain literals,
// so the lookup happens here, at run time. The result is a snapshot: after a change of language
// the table keeps its old texts until it is built again.
RightNameTable RightNameTable::translated()
{
    RightNameTable table;
    // Each pass appends once to both lists, which keeps a key and its text at the same index:
    // "Account" is 0 in both, and "Replay_16" is 73, right after "Replay_20" at 72.
    for (const char* key : RIGHT_KEYS) {
        table.keys.append(QLatin1String(key));
        // The context must be the one the keys are marked with, or no translation is found. Qt
        // returns the source text when it has none, so "Backup" then shows as "Backup" and the
        // list gets no gap.
        table.texts.append(QCoreApplication::translate("CUserManagerConfig", key));
    }
    return table;
}

// Searches from the front for a whole, exact match, so the order of the keys does not affect which
// right is found. "Monitor" gives 97, not the 14 of "Monitor_01", and "backup" gives -1.
int RightNameTable::indexOf(const QString& name) const
{
    return int(keys.indexOf(name));
}

// Falls back to the name for an unknown right, and so for every name when the table is empty, as a
// default-built one is.
QString RightNameTable::text(const QString& name) const
{
    const int index = indexOf(name);
    // The upper bound matters because both lists are public and can be filled unevenly: with three
    // keys and two texts, the third key has index 2, which is outside texts, and its name is
    // returned.
    return index >= 0 && index < texts.size() ? texts.at(index) : name;
}
