/*
 * Sorts one device log entry into a category, an item number within it and two texts, keyword and
 * info. classifyDeviceLog() looks the type up in kLogTypes, takes category and status from the
 * row, then either copies the row's fixed text or hands the data to the row's parser. Parsers
 * write straight into the result, and only those for events and records change the status. A field
 * that nobody writes keeps its DeviceLogClass default, and nothing is remembered between calls.
 */
#include "devicelogclassify.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>

namespace {

// The first entry whose first k characters equal the data's, k the shorter length; -1 for none.
int prefixMatch(const std::string& data, std::initializer_list<const char*> names)
{
    int index = 0;
    for (const char* name : names) {
        // Comparing only the shorter length accepts data with a tail, such as "Timing,2", as well
        // as data cut short. Empty data compares zero characters and so matches entry 0, and a cut
        // text that fits several names takes the earliest, which makes the order of the names
        // count.
        const size_t k = std::min(std::strlen(name), data.size());
        if (data.compare(0, k, name, k) == 0)
            return index;
        ++index;
    }
    return -1;
}

const char* nameAt(std::initializer_list<const char*> names, int index)
{
    // Turns prefixMatch()'s -1 into an empty text; an index past the end is not checked.
    return index < 0 ? "" : *(names.begin() + index);
}

// The data after its first comma; empty without one.
std::string afterComma(const std::string& data)
{
    const size_t comma = data.find(',');
    return comma == std::string::npos ? std::string() : data.substr(comma + 1);
}

// Cuts at the first comma only: "a,b,c" gives keyword "a" and info "b,c". Without a comma all of
// it is info.
void split(const std::string& data, DeviceLogClass* c)
{
    const size_t comma = data.find(',');
    if (comma == std::string::npos) {
        c->info = data;
    } else {
        c->keyword = data.substr(0, comma);
        c->info = data.substr(comma + 1);
    }
}

void copyData(const std::string& data, DeviceLogClass* c)
{
    c->info = data;
}

void parseShutDown(const std::string& data, DeviceLogClass* c)
{
    // With a bracket, "Abnormal" anywhere in the data wins; otherwise the text before the bracket
    // is kept, so "Normal[1]" gives "Normal".
    const size_t bracket = data.find('[');
    if (bracket == std::string::npos)
        split(data, c);
    else
        c->info = data.find("Abnormal") != std::string::npos ? "Abnormal" : data.substr(0, bracket);
}

void parseNatServer(const std::string& data, DeviceLogClass* c)
{
    static const auto names = {"Reboot for update host ip", "Update host ip",
                               "Register Status switch"};
    // The keyword is "&" and the full name from the list, whatever tail the data had. Unmatched
    // data leaves both texts unset.
    const int i = prefixMatch(data, names);
    if (i >= 0)
        c->keyword = std::string("&") + nameAt(names, i);
}

void parseSaveConfig(const std::string& data, DeviceLogClass* c)
{
    const size_t colon = data.find(':');
    if (colon == std::string::npos) {
        c->info = data;
    } else {
        // The colon is dropped from the keyword but stays at the head of info: "Encode:1" gives
        // "Encode" and ":1".
        c->keyword = data.substr(0, colon);
        c->info = data.substr(colon);
    }
}

void parseSetDriverType(const std::string& data, DeviceLogClass* c)
{
    // Both texts get the same part after the comma; without a comma neither is set.
    if (data.find(',') != std::string::npos)
        c->keyword = c->info = afterComma(data);
}

// The events' items follow each other by twelve: start, stop, latch; the table gives the first.
void parseEvent(const std::string& data, DeviceLogClass* c)
{
    static const auto names = {"LocalAlarm",   "AlarmNet",        "AlarmManual",
                               "MotionDetect", "LossDetect",      "BlindDetect",
                               "VideoSplit",   "StorageFailure",  "StorageLowSpace",
                               "NetAbort",     "StorageNotExist", "NetIPConflict"};
    const int i = prefixMatch(data, names);
    // status arrives holding the row's first item, 0, 12 or 24. EventStop with "MotionDetect"
    // gives 12 + 3 = 15; an unknown event gives 0 for all three types.
    c->status = i < 0 ? 0 : c->status + i;
    // Only the first six events, up to BlindDetect, keep what follows the name, separator
    // included: "MotionDetect,3" gives info ",3".
    if (i >= 0 && i <= 5) {
        const size_t length = std::strlen(nameAt(names, i));
        if (data.size() > length)
            c->info = data.substr(length);
    }
}

void parseRecord(const std::string& data, DeviceLogClass* c)
{
    if (data.find(',') == std::string::npos)
        return;
    // An unknown kind counts as 0, the same item as Manual. "Timing,2" gives status 1 and info
    // "2".
    c->status = std::max(0, prefixMatch(data, {"Manual", "Timing", "Close"}));
    c->info = afterComma(data);
}

void parseLogIn(const std::string& data, DeviceLogClass* c)
{
    const size_t comma = data.find(',');
    // The search starts at the first comma itself, so "admin,206" matches there and a later field
    // such as "admin,x,206" matches too.
    const size_t mark = comma == std::string::npos ? std::string::npos : data.find(",2", comma);
    if (mark == std::string::npos) {
        split(data, c);
        return;
    }
    c->keyword = data.substr(0, comma);
    // Read whole, so a number beyond an int never wraps onto one of the codes.
    const long n = std::strtol(data.c_str() + mark + 1, nullptr, 10);
    // "admin,206" ends as keyword "admin" and info "acklist!". A number outside these codes leaves
    // info unset, and its text is not kept.
    switch (n) {
    case 203:
    case 205:
        c->info = "islocked!";
        break;
    case 206:
        c->info = "acklist!";
        break;
    case 207:
        c->info = "haslanded!";
        break;
    case 208:
        c->info = "LogOut";
        break;
    default:
        break;
    }
}

void parseLogOut(const std::string& data, DeviceLogClass* c)
{
    const size_t comma = data.find(',');
    if (comma == std::string::npos) {
        c->info = data;
    } else {
        // Whatever follows the comma is replaced by the fixed text; only data without a comma is
        // passed on whole.
        c->keyword = data.substr(0, comma);
        c->info = "LogOut";
    }
}

void parseFileAccessError(const std::string& data, DeviceLogClass* c)
{
    // Only the first letter decides, and its case matters; empty data falls through to the empty
    // text.
    const char first = data.empty() ? 0 : data[0];
    c->info = first == 'R'   ? "ReadFileFailed"
              : first == 'W' ? "IWriteFileFailed"
              : first == 'D' ? "DeleteFileFailed"
                             : "";
}

void parseFileSearch(const std::string& data, DeviceLogClass* c)
{
    // Starred conversions are not counted, so sscanf returns 1 only when the whole pattern up to
    // the letter matched: "1-2-3 4:5:6, 7, M" gives "SearchDetect". Anything else is split at its
    // comma, while an unlisted letter gives an empty info.
    char kind = 0;
    // The data is only ever an argument here, never a format. The numbers are matched, not
    // stored: a device's number need not fit an int.
    if (std::sscanf(data.c_str(), "%*d-%*d-%*d %*d:%*d:%*d, %*d, %c", &kind) != 1) {
        split(data, c);
        return;
    }
    c->info = kind == '*' || kind == '?' ? "SearchAll"
              : kind == 'A'              ? "SearchAlarm"
              : kind == 'H'              ? "SearchHand"
              : kind == 'M'              ? "SearchDetect"
                                         : "";
}

void parseFileAccess(const std::string& data, DeviceLogClass* c)
{
    if (data.find(',') == std::string::npos) {
        c->info = data;
        return;
    }
    static const auto names = {"Backup", "PlayBack", "Download"};
    // Both texts get the listed name without the data's tail: "PlayBack,1" gives "PlayBack" twice.
    // An unlisted name empties both.
    c->keyword = c->info = nameAt(names, prefixMatch(data, names));
}

// One row per known type. A row needs either a parser or a fixed info, because the parser is
// called unchecked when info is null.
struct LogType
{
    const char* name;
    int32_t category;
    int32_t status;
    void (*parse)(const std::string& data, DeviceLogClass* c);
    const char* info = nullptr; // a text that stands for every entry of the type
};

// Status numbers count within their category. The three event rows stand twelve apart because
// parseEvent() adds an index of 0 to 11, so a new event name would need wider gaps.
const LogType kLogTypes[] = {
    {"ShutDown", 1, 0, parseShutDown},
    {"TimeChanged", 1, 1, nullptr, "TimeChanged"},
    {"ModifyTime", 1, 2, nullptr, "TimeChanged"},
    {"RecoverTime", 1, 3, nullptr, "RecoverTime"},
    {"NTP", 1, 4, nullptr, "ServerError"},
    {"ClearLog", 1, 5, copyData},
    {"Reboot", 1, 6, copyData},
    {"Upgrade", 1, 7, copyData},
    {"Update", 1, 8, nullptr, "UpdateFailed"},
    {"SetTime", 1, 9, copyData},
    {"NatServer", 1, 10, parseNatServer},
    {"SaveSystemState", 1, 11, copyData},
    {"SaveConfig", 2, 0, parseSaveConfig},
    {"SetDriverType", 3, 0, parseSetDriverType},
    {"ClearDriver", 3, 1, nullptr, "ClearDriver"},
    {"DiskOver", 3, 2, nullptr, "DiskOver"},
    {"DiskChanged", 3, 3, nullptr, "DiskChanged"},
    {"StorageDeviceError", 3, 4, nullptr, "StorageDeviceError"},
    {"EventStart", 4, 0, parseEvent},
    {"EventStop", 4, 12, parseEvent},
    {"EventLatch", 4, 24, parseEvent},
    {"Record", 5, 0, parseRecord},
    {"LogIn", 6, 0, parseLogIn},
    {"LogOut", 6, 1, parseLogOut},
    {"AccountRestore", 6, 2, nullptr, "AccountManual"},
    {"AddUser", 6, 3, copyData},
    {"ModifyUser", 6, 4, copyData},
    {"DeleteUser", 6, 5, copyData},
    {"ModifyPassword", 6, 6, copyData},
    {"AddGroup", 6, 7, copyData},
    {"DeleteGroup", 6, 8, copyData},
    {"ModifyGroup", 6, 9, copyData},
    {"FileAccessError", 7, 0, parseFileAccessError},
    {"FileSearch", 7, 1, parseFileSearch},
    {"FileAccess", 7, 2, parseFileAccess},
};

} // namespace

DeviceLogClass classifyDeviceLog(const std::string& type, const std::string& data)
{
    DeviceLogClass c;
    // The type must match a name exactly, case included; unlike the data, it is not matched by
    // prefix.
    const auto known = std::find_if(std::begin(kLogTypes), std::end(kLogTypes),
                                    [&](const LogType& t) { return type == t.name; });
    if (known == std::end(kLogTypes)) {
        split(data, &c); // other types: category 8, item 0
        return c;
    }
    // Set before the parser runs, since parseEvent() adds to the status it finds.
    c.subLogType = known->category;
    c.status = known->status;
    if (known->info)
        c.info = known->info;
    else
        known->parse(data, &c);
    return c;
}
