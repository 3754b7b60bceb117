/*
 * Holds the settings in one static Image plus a separate set of atomic alarm flags, both filled
 * from the ini file by load(). Getters mostly go through loaded() or loadedFilter(), which trigger
 * that load on first use. Setters write the file first and memory second, without loading, so a
 * load that comes later reads the new value back instead of undoing it. save() writes part of the
 * memory image to the file. Apart from the alarm flags and the loaded flag, nothing here is atomic
 * or locked.
 */
#include "cappsettings.h"

#include "capphome.h"

#include <QFile>
#include <QLocale>
#include <QSettings>
#include <atomic>

namespace {

constexpr const char* kAdminUserName = "admin";

// The group is spelled "Gui" here and "GUI" in the keys below. Where QSettings compares keys
// case-sensitively these are two groups, so changing the spelling would lose the stored value.
constexpr const char* kKeyShowTheme = "Gui/showtheme";
constexpr const char* kKeyTheme = "GUI/theme";
constexpr const char* kKeyWidth = "GUI/width";
constexpr const char* kKeyHeight = "GUI/height";
constexpr const char* kKeyMinimizeWidth = "GUI/minimizewidth";
constexpr const char* kKeyMinimizeHeight = "GUI/minimizeheight";
constexpr const char* kKeyHasFrame = "GUI/hasframe";
constexpr const char* kKeyWindowStatus = "GUI/windowstatus";
constexpr const char* kKeyShowWizard = "GUI/showwizard";
constexpr const char* kKeyWizardWaitTime = "GUI/wizardwaittime";
constexpr const char* kKeyMainLicence = "GUI/mainlicence";
constexpr const char* kKeyLoginLicence = "GUI/loginlicence";
constexpr const char* kKeyAlarmTipX = "GUI/alarmtipx";
constexpr const char* kKeyAlarmTipY = "GUI/alarmtipy";
constexpr const char* kKeyAlarmTipDock = "GUI/alarmtipdock";
constexpr const char* kKeyUsername = "Login/username";
constexpr const char* kKeyPassword = "Login/password";
constexpr const char* kKeyLoginType = "Login/type";
constexpr const char* kKeyAutoLogin = "Login/autologin";
constexpr const char* kKeySavePassword = "Login/savepassword";
constexpr const char* kKeyLanguage = "Local/language";
constexpr const char* kKeyMotionDetect = "AlarmGlobal/MotionDetect";
constexpr const char* kKeyVideoLoss = "AlarmGlobal/VideoLoss";
constexpr const char* kKeyBlindDetect = "AlarmGlobal/BlindDetect";
constexpr const char* kKeyIoAlarm = "AlarmGlobal/IOAlarm";
constexpr const char* kKeySoundMd = "AlarmGlobal/SoundMD";
constexpr const char* kKeySoundVl = "AlarmGlobal/SoundVL";
constexpr const char* kKeySoundBd = "AlarmGlobal/SoundBD";
constexpr const char* kKeySoundIoAlarm = "AlarmGlobal/SoundIOAlarm";
constexpr const char* kKeySoundFileMd = "AlarmGlobal/SoundFileMD";
constexpr const char* kKeySoundFileVl = "AlarmGlobal/SoundFileVL";
constexpr const char* kKeySoundFileBd = "AlarmGlobal/SoundFileBD";
constexpr const char* kKeySoundFileIoAlarm = "AlarmGlobal/SoundFileIOAlarm";
constexpr const char* kKeyRegisterUrl = "Cloud/RegisterUrl";
constexpr const char* kKeyCloudUrl = "Cloud/Url";
constexpr const char* kKeyDefaultVendor = "DefaultDeviceInfo/Vendor";
constexpr const char* kKeyDefaultPort = "DefaultDeviceInfo/DefaultPort";
constexpr const char* kKeyDefaultUser = "DefaultDeviceInfo/DefaultUser";
constexpr const char* kKeyDefaultPwd = "DefaultDeviceInfo/DefaultPwd";

constexpr int kDefaultWidth = 1080;
constexpr int kDefaultHeight = 720;
constexpr int kDefaultWizardWaitTime = 10;
constexpr const char* kDefaultTheme = "default";
constexpr const char* kDefaultRegisterUrl = "https://cloud.example.invalid/register";
constexpr const char* kDefaultCloudUrl = "cloud.example.invalid";
constexpr const char* kDefaultVendor = "RQ";
constexpr const char* kDefaultPort = "34567";
// Stands only until load() runs, which falls back to the system's locale name instead.
constexpr const char* kLanguageBeforeLoad = "en_us";

// The memory image. Values before the first load differ from the file defaults in the language
// and the alarm flags; save() writes whatever is here.
struct Image
{
    bool showTheme = true;
    QString theme = QLatin1String(kDefaultTheme);
    QSize windowSize{kDefaultWidth, kDefaultHeight};
    QSize minimizeSize{kDefaultWidth, kDefaultHeight};
    bool hasFrame = false;
    int windowStatus = 0;
    bool showWizard = true;
    int wizardWaitTime = kDefaultWizardWaitTime;
    QString mainLicence;
    QString loginLicence;
    // An optional rather than a point with a special value, because every coordinate, also 0 or a
    // negative one, can be a real place on the desktop.
    std::optional<QPoint> alarmTipPlace;
    std::optional<int> alarmTipDockOffset;
    sLoginInfo login;
    bool autoLogin = false;
    bool savePassword = false;
    QString language = QLatin1String(kLanguageBeforeLoad);
    bool soundMD = true;
    bool soundVL = true;
    bool soundBD = true;
    bool soundIOAlarm = true;
    QString soundFileMD;
    QString soundFileVL;
    QString soundFileBD;
    QString soundFileIOAlarm;
    QString registerUrl = QLatin1String(kDefaultRegisterUrl);
    QString cloudUrl = QLatin1String(kDefaultCloudUrl);
    QString defaultVendor = QLatin1String(kDefaultVendor);
    QString defaultPort = QLatin1String(kDefaultPort);
    QString defaultUser = CAppSettings::adminUserName();
    QString defaultPwd;
};

// The alarm filters are read on the library's threads as well: a racing setter only decides
// whether one alarm sees the old or the new flag.
struct AlarmFilters
{
    std::atomic<bool> motionDetect;
    std::atomic<bool> videoLoss;
    std::atomic<bool> blindDetect;
    std::atomic<bool> ioAlarm;

    // Construction and resetForTest() share setBeforeLoad(), so both give the same starting
    // values.
    AlarmFilters() { setBeforeLoad(); }
    void setBeforeLoad()
    {
        // These differ from what load() gives for a missing key: videoLoss is true here, but false
        // after loading a file that lacks it.
        motionDetect = false;
        videoLoss = true;
        blindDetect = true;
        ioAlarm = true;
    }
};

Image& image()
{
    // Built on the first call, so the image does not depend on the order in which static objects
    // of different source files are initialised.
    static Image values;
    return values;
}

AlarmFilters& filters()
{
    static AlarmFilters values;
    return values;
}

// Set as the last step of load() and cleared by resetForTest().
std::atomic<bool> g_loaded{false};

void ensureLoaded()
{
    // The acquire pairs with the release at the end of load(): a thread that sees true also sees
    // the filled image. Threads that see false at the same time would each run load(), which fills
    // the image without a lock, so the first load has to be done before other threads ask.
    if (!g_loaded.load(std::memory_order_acquire))
        CAppSettings::load();
}

// A sound file that has gone since it was chosen is forgotten; the built-in sound plays.
QString existingFile(const QString& path)
{
    // Runs only while loading. The setters take a path unchecked, and a file that disappears
    // during the run keeps its path in memory until the next load. Once a path is forgotten here,
    // save() writes the empty text over the stored one.
    return QFile::exists(path) ? path : QString();
}

void writeKey(const char* key, const QVariant& value)
{
    // The object lives for this one key only, and its destruction hands the change over for
    // writing. Other keys in the file are left as they are.
    QSettings file(CAppHome::globalSettingsFile(), QSettings::IniFormat);
    file.setValue(QLatin1String(key), value);
}

// The member pointer selects the field, and the type of the result follows from it. The value is
// returned as a copy, so callers cannot change the image through it.
template <typename T> T loaded(T Image::*value)
{
    ensureLoaded();
    return image().*value;
}

// A setter writes its key at once and does not load first.
template <typename T> void store(const char* key, T Image::*value, const T& to)
{
    // The file comes first. For example, setTheme("dark") before any getter writes the key and
    // sets memory; the first theme() then loads the file, overwrites memory and still returns
    // "dark". Setting memory alone would lose the value in that load.
    writeKey(key, QVariant::fromValue(to));
    image().*value = to;
}

bool loadedFilter(std::atomic<bool> AlarmFilters::*flag)
{
    // Once the file is loaded, a call costs two atomic reads and no file access, which matters
    // because it also runs on the library's threads.
    ensureLoaded();
    return (filters().*flag).load();
}

void storeFilter(const char* key, std::atomic<bool> AlarmFilters::*flag, bool on)
{
    writeKey(key, on);
    (filters().*flag).store(on);
}

} // namespace

// Defined here rather than in the header because the default name comes from adminUserName(); the
// password starts empty and the type at 0.
sLoginInfo::sLoginInfo() : username(CAppSettings::adminUserName()) {}

namespace CAppSettings {

QString adminUserName()
{
    return QLatin1String(kAdminUserName);
}

// Replaces the whole memory image with what the file holds, taking the given fallback for each
// missing key. It can be called again at any time to pick up a changed file.
void load()
{
    const QSettings file(CAppHome::globalSettingsFile(), QSettings::IniFormat);
    const auto text = [&file](const char* key, const QString& fallback = QString()) {
        return file.value(QLatin1String(key), fallback).toString();
    };
    // The fallback serves a missing key only. Qt reads the texts "0", "false" and the empty text
    // as false and other text as true.
    const auto flag = [&file](const char* key, bool fallback) {
        return file.value(QLatin1String(key), fallback).toBool();
    };
    // A stored text that is no number gives 0, not the fallback: "abc" under GUI/width yields 0,
    // while a missing key yields 1080.
    const auto number = [&file](const char* key, int fallback) {
        return file.value(QLatin1String(key), fallback).toInt();
    };
    // Both coordinates, as whole numbers, or no place.
    const auto place = [&file](const char* keyX, const char* keyY) -> std::optional<QPoint> {
        // A missing key converts to 0 with its flag false, so the flags tell "no value" from a
        // stored 0. With only x stored, there is no place at all, whereas 0 and 0 together are a
        // valid one.
        bool xIsNumber = false;
        bool yIsNumber = false;
        const int x = file.value(QLatin1String(keyX)).toInt(&xIsNumber);
        const int y = file.value(QLatin1String(keyY)).toInt(&yIsNumber);
        if (!xIsNumber || !yIsNumber)
            return std::nullopt;
        return QPoint(x, y);
    };

    Image& m = image();
    m.showTheme = flag(kKeyShowTheme, true);
    m.theme = text(kKeyTheme, QLatin1String(kDefaultTheme));
    m.windowSize = QSize(number(kKeyWidth, kDefaultWidth), number(kKeyHeight, kDefaultHeight));
    m.minimizeSize =
        QSize(number(kKeyMinimizeWidth, kDefaultWidth), number(kKeyMinimizeHeight, kDefaultHeight));
    m.hasFrame = flag(kKeyHasFrame, false);
    m.windowStatus = number(kKeyWindowStatus, 0);
    m.showWizard = flag(kKeyShowWizard, true);
    m.wizardWaitTime = number(kKeyWizardWaitTime, kDefaultWizardWaitTime);
    m.mainLicence = text(kKeyMainLicence);
    m.loginLicence = text(kKeyLoginLicence);
    m.alarmTipPlace = place(kKeyAlarmTipX, kKeyAlarmTipY);
    // The same test as for the place: an offset of 0 is a real value and must stay distinct from
    // none.
    bool dockIsNumber = false;
    const int dockOffset = file.value(QLatin1String(kKeyAlarmTipDock)).toInt(&dockIsNumber);
    m.alarmTipDockOffset = dockIsNumber ? std::optional<int>(dockOffset) : std::nullopt;
    m.login.username = text(kKeyUsername, adminUserName());
    m.login.password = text(kKeyPassword);
    m.login.type = number(kKeyLoginType, 0);
    m.autoLogin = flag(kKeyAutoLogin, false);
    m.savePassword = flag(kKeySavePassword, false);
    // Without a stored language this takes the system's, such as "de_DE". Since save() writes the
    // language back, the program then keeps it even if the system's language changes later.
    m.language = text(kKeyLanguage, QLocale::system().name());
    // A missing key turns a filter off, whatever its value before the load was.
    filters().motionDetect = flag(kKeyMotionDetect, false);
    filters().videoLoss = flag(kKeyVideoLoss, false);
    filters().blindDetect = flag(kKeyBlindDetect, false);
    filters().ioAlarm = flag(kKeyIoAlarm, false);
    m.soundMD = flag(kKeySoundMd, false);
    m.soundVL = flag(kKeySoundVl, false);
    m.soundBD = flag(kKeySoundBd, false);
    m.soundIOAlarm = flag(kKeySoundIoAlarm, false);
    m.soundFileMD = existingFile(text(kKeySoundFileMd));
    m.soundFileVL = existingFile(text(kKeySoundFileVl));
    m.soundFileBD = existingFile(text(kKeySoundFileBd));
    m.soundFileIOAlarm = existingFile(text(kKeySoundFileIoAlarm));
    m.registerUrl = text(kKeyRegisterUrl, QLatin1String(kDefaultRegisterUrl));
    m.cloudUrl = text(kKeyCloudUrl, QLatin1String(kDefaultCloudUrl));
    m.defaultVendor = text(kKeyDefaultVendor, QLatin1String(kDefaultVendor));
    m.defaultPort = text(kKeyDefaultPort, QLatin1String(kDefaultPort));
    m.defaultUser = text(kKeyDefaultUser, adminUserName());
    m.defaultPwd = text(kKeyDefaultPwd);
    // Must stay last: a thread that finds the flag set reads the image at once, so every field has
    // to be filled by then.
    g_loaded.store(true, std::memory_order_release);
}

// The keys left out need no write here. The login, its two flags and the alarm tip's place are
// written by their setters, and the licence texts, the cloud addresses and the default device
// values have no setter. No load is triggered, so without an earlier one the values from before
// the load are written.
void save()
{
    const Image& m = image();
    QSettings file(CAppHome::globalSettingsFile(), QSettings::IniFormat);
    const auto put = [&file](const char* key, const QVariant& value) {
        file.setValue(QLatin1String(key), value);
    };
    put(kKeyShowTheme, m.showTheme);
    put(kKeyTheme, m.theme);
    // The sizes have no setter, so this writes back what load() read or the defaults. After a
    // first run that loaded an empty file, it holds 1080 and 720, ready to be edited by hand.
    put(kKeyWidth, m.windowSize.width());
    put(kKeyHeight, m.windowSize.height());
    put(kKeyMinimizeHeight, m.minimizeSize.height());
    put(kKeyMinimizeWidth, m.minimizeSize.width());
    put(kKeyHasFrame, m.hasFrame);
    put(kKeyWindowStatus, m.windowStatus);
    put(kKeyLanguage, m.language);
    put(kKeyShowWizard, m.showWizard);
    put(kKeyWizardWaitTime, m.wizardWaitTime);
    // Each flag is read on its own, so a setter running at the same moment can affect one key
    // without the others.
    put(kKeyMotionDetect, filters().motionDetect.load());
    put(kKeySoundMd, m.soundMD);
    put(kKeyVideoLoss, filters().videoLoss.load());
    put(kKeySoundVl, m.soundVL);
    put(kKeyBlindDetect, filters().blindDetect.load());
    put(kKeySoundBd, m.soundBD);
    put(kKeyIoAlarm, filters().ioAlarm.load());
    put(kKeySoundIoAlarm, m.soundIOAlarm);
    put(kKeySoundFileMd, m.soundFileMD);
    put(kKeySoundFileVl, m.soundFileVL);
    put(kKeySoundFileBd, m.soundFileBD);
    put(kKeySoundFileIoAlarm, m.soundFileIOAlarm);
}

bool showTheme()
{
    return loaded(&Image::showTheme);
}

QString theme()
{
    return loaded(&Image::theme);
}

void setTheme(const QString& name)
{
    store(kKeyTheme, &Image::theme, name);
}

QSize windowSize()
{
    return loaded(&Image::windowSize);
}

QSize minimizeSize()
{
    return loaded(&Image::minimizeSize);
}

bool hasFrame()
{
    return loaded(&Image::hasFrame);
}

int windowStatus()
{
    return loaded(&Image::windowStatus);
}

bool showWizard()
{
    return loaded(&Image::showWizard);
}

void setShowWizard(bool on)
{
    store(kKeyShowWizard, &Image::showWizard, on);
}

int wizardWaitTime()
{
    return loaded(&Image::wizardWaitTime);
}

QString mainLicenceText()
{
    // Read straight from memory, here and in loginLicenceText(), without triggering a load: the
    // text is empty until load() or a getter that loads has run.
    return image().mainLicence;
}

QString loginLicenceText()
{
    return image().loginLicence;
}

std::optional<QPoint> alarmTipPlace()
{
    return loaded(&Image::alarmTipPlace);
}

std::optional<int> alarmTipDockOffset()
{
    return loaded(&Image::alarmTipDockOffset);
}

// Place and offset describe the same drag and are replaced together, so an offset from an earlier
// drag cannot survive next to a new place.
void setAlarmTipPlace(const QPoint& place, std::optional<int> dockOffset)
{
    {
        // The inner block destroys the settings object, and so passes on the changes, before
        // memory is updated; this is the order store() keeps too.
        QSettings file(CAppHome::globalSettingsFile(), QSettings::IniFormat);
        file.setValue(QLatin1String(kKeyAlarmTipX), place.x());
        file.setValue(QLatin1String(kKeyAlarmTipY), place.y());
        // Without an offset the key has to be removed: if an earlier drag had left 40 there, the
        // next load would read 40 again although the tip was dropped beside the window.
        if (dockOffset)
            file.setValue(QLatin1String(kKeyAlarmTipDock), *dockOffset);
        else
            file.remove(QLatin1String(kKeyAlarmTipDock));
    }
    image().alarmTipPlace = place;
    image().alarmTipDockOffset = dockOffset;
}

sLoginInfo loginInfo()
{
    return loaded(&Image::login);
}

// Writes three keys through one settings object, which store() cannot do, as it pairs one key with
// one field. The password is stored as passed, so enciphering it is up to the caller.
void setLoginInfo(const QString& user, const QString& password, int type)
{
    {
        QSettings file(CAppHome::globalSettingsFile(), QSettings::IniFormat);
        file.setValue(QLatin1String(kKeyUsername), user);
        file.setValue(QLatin1String(kKeyPassword), password);
        file.setValue(QLatin1String(kKeyLoginType), type);
    }
    sLoginInfo& login = image().login;
    login.username = user;
    login.password = password;
    login.type = type;
}

bool autoLogin()
{
    return loaded(&Image::autoLogin);
}

void setAutoLogin(bool on)
{
    store(kKeyAutoLogin, &Image::autoLogin, on);
}

bool savePassword()
{
    return loaded(&Image::savePassword);
}

void setSavePassword(bool on)
{
    store(kKeySavePassword, &Image::savePassword, on);
}

QString language()
{
    return loaded(&Image::language);
}

void setLanguage(const QString& name)
{
    store(kKeyLanguage, &Image::language, name);
}

bool motionDetect()
{
    return loadedFilter(&AlarmFilters::motionDetect);
}

void setMotionDetect(bool on)
{
    storeFilter(kKeyMotionDetect, &AlarmFilters::motionDetect, on);
}

bool videoLoss()
{
    return loadedFilter(&AlarmFilters::videoLoss);
}

void setVideoLoss(bool on)
{
    storeFilter(kKeyVideoLoss, &AlarmFilters::videoLoss, on);
}

bool blindDetect()
{
    return loadedFilter(&AlarmFilters::blindDetect);
}

void setBlindDetect(bool on)
{
    storeFilter(kKeyBlindDetect, &AlarmFilters::blindDetect, on);
}

bool ioAlarm()
{
    return loadedFilter(&AlarmFilters::ioAlarm);
}

void setIOAlarm(bool on)
{
    storeFilter(kKeyIoAlarm, &AlarmFilters::ioAlarm, on);
}

// The sound flags are plain values of the image, not atomics like the filters, so they are not
// meant to be read on one thread while another sets them.
bool soundMD()
{
    return loaded(&Image::soundMD);
}

void setSoundMD(bool on)
{
    store(kKeySoundMd, &Image::soundMD, on);
}

bool soundVL()
{
    return loaded(&Image::soundVL);
}

void setSoundVL(bool on)
{
    store(kKeySoundVl, &Image::soundVL, on);
}

bool soundBD()
{
    return loaded(&Image::soundBD);
}

void setSoundBD(bool on)
{
    store(kKeySoundBd, &Image::soundBD, on);
}

bool soundIOAlarm()
{
    return loaded(&Image::soundIOAlarm);
}

void setSoundIOAlarm(bool on)
{
    store(kKeySoundIoAlarm, &Image::soundIOAlarm, on);
}

QString soundFileMD()
{
    return loaded(&Image::soundFileMD);
}

// The path is stored as given, even if no such file exists. Such a path is returned until the next
// load, which then replaces it with an empty one.
void setSoundFileMD(const QString& path)
{
    store(kKeySoundFileMd, &Image::soundFileMD, path);
}

QString soundFileVL()
{
    return loaded(&Image::soundFileVL);
}

void setSoundFileVL(const QString& path)
{
    store(kKeySoundFileVl, &Image::soundFileVL, path);
}

QString soundFileBD()
{
    return loaded(&Image::soundFileBD);
}

void setSoundFileBD(const QString& path)
{
    store(kKeySoundFileBd, &Image::soundFileBD, path);
}

QString soundFileIOAlarm()
{
    return loaded(&Image::soundFileIOAlarm);
}

void setSoundFileIOAlarm(const QString& path)
{
    store(kKeySoundFileIoAlarm, &Image::soundFileIOAlarm, path);
}

// This address and cloudUrl() have no setter: they change only when the file is edited and loaded
// again.
QString registerUrl()
{
    return loaded(&Image::registerUrl);
}

QString cloudUrl()
{
    return loaded(&Image::cloudUrl);
}

// The four default device values are likewise read-only for the program. The port is kept as text,
// so no range or number check happens here.
QString defaultVendor()
{
    return loaded(&Image::defaultVendor);
}

QString defaultPort()
{
    return loaded(&Image::defaultPort);
}

QString defaultUser()
{
    return loaded(&Image::defaultUser);
}

QString defaultPwd()
{
    return loaded(&Image::defaultPwd);
}

QString userDirectory(const QString& userName)
{
    // The name becomes one folder below "/data/users/". Without this test an empty name would give
    // the users folder itself, ".." would give "/data", and "a/b" a folder one level too deep.
    // "operator2" passes and gives "/data/users/operator2" under the home folder.
    const bool oneComponent = !userName.isEmpty() && userName != QLatin1String(".") &&
                              userName != QLatin1String("..") &&
                              !userName.contains(QLatin1Char('/'));
    if (!oneComponent)
        return {};
    return CAppHome::path() + QStringLiteral("/data/users/") + userName;
}

QString userSettingsFile(const QString& userName)
{
    const QString directory = userDirectory(userName);
    // The empty result has to be passed on as it is; appending to it would give "/config.ini" in
    // the root folder.
    return directory.isEmpty() ? QString() : directory + QStringLiteral("/config.ini");
}

void resetForTest()
{
    // Only memory is reset; the file stays untouched. The image is replaced by a fresh one, but
    // the filters are set one by one because atomics cannot be copied.
    g_loaded.store(false, std::memory_order_release);
    image() = Image();
    filters().setBeforeLoad();
}

} // namespace CAppSettings
