#include "cappsettings.h"

#include "capphome.h"

#include <QFile>
#include <QLocale>
#include <QSettings>
#include <atomic>

namespace {

constexpr const char* ADMIN_USER_NAME = "admin";

constexpr const char* KEY_SHOW_THEME = "Gui/showtheme";
constexpr const char* KEY_THEME = "GUI/theme";
constexpr const char* KEY_WIDTH = "GUI/width";
constexpr const char* KEY_HEIGHT = "GUI/height";
constexpr const char* KEY_MINIMIZE_WIDTH = "GUI/minimizewidth";
constexpr const char* KEY_MINIMIZE_HEIGHT = "GUI/minimizeheight";
constexpr const char* KEY_HAS_FRAME = "GUI/hasframe";
constexpr const char* KEY_WINDOW_STATUS = "GUI/windowstatus";
constexpr const char* KEY_SHOW_WIZARD = "GUI/showwizard";
constexpr const char* KEY_WIZARD_WAIT_TIME = "GUI/wizardwaittime";
constexpr const char* KEY_MAIN_LICENCE = "GUI/mainlicence";
constexpr const char* KEY_LOGIN_LICENCE = "GUI/loginlicence";
constexpr const char* KEY_USERNAME = "Login/username";
constexpr const char* KEY_PASSWORD = "Login/password";
constexpr const char* KEY_LOGIN_TYPE = "Login/type";
constexpr const char* KEY_AUTO_LOGIN = "Login/autologin";
constexpr const char* KEY_SAVE_PASSWORD = "Login/savepassword";
constexpr const char* KEY_LANGUAGE = "Local/language";
constexpr const char* KEY_MOTION_DETECT = "AlarmGlobal/MotionDetect";
constexpr const char* KEY_VIDEO_LOSS = "AlarmGlobal/VideoLoss";
constexpr const char* KEY_BLIND_DETECT = "AlarmGlobal/BlindDetect";
constexpr const char* KEY_IO_ALARM = "AlarmGlobal/IOAlarm";
constexpr const char* KEY_SOUND_MD = "AlarmGlobal/SoundMD";
constexpr const char* KEY_SOUND_VL = "AlarmGlobal/SoundVL";
constexpr const char* KEY_SOUND_BD = "AlarmGlobal/SoundBD";
constexpr const char* KEY_SOUND_IO_ALARM = "AlarmGlobal/SoundIOAlarm";
constexpr const char* KEY_SOUND_FILE_MD = "AlarmGlobal/SoundFileMD";
constexpr const char* KEY_SOUND_FILE_VL = "AlarmGlobal/SoundFileVL";
constexpr const char* KEY_SOUND_FILE_BD = "AlarmGlobal/SoundFileBD";
constexpr const char* KEY_SOUND_FILE_IO_ALARM = "AlarmGlobal/SoundFileIOAlarm";
constexpr const char* KEY_REGISTER_URL = "Cloud/RegisterUrl";
constexpr const char* KEY_CLOUD_URL = "Cloud/Url";
constexpr const char* KEY_DEFAULT_VENDOR = "DefaultDeviceInfo/Vendor";
constexpr const char* KEY_DEFAULT_PORT = "DefaultDeviceInfo/DefaultPort";
constexpr const char* KEY_DEFAULT_USER = "DefaultDeviceInfo/DefaultUser";
constexpr const char* KEY_DEFAULT_PWD = "DefaultDeviceInfo/DefaultPwd";

constexpr int DEFAULT_WIDTH = 1080;
constexpr int DEFAULT_HEIGHT = 720;
constexpr int DEFAULT_WIZARD_WAIT_TIME = 10;
constexpr const char* DEFAULT_THEME = "default";
constexpr const char* DEFAULT_REGISTER_URL = "https://cloud.example.invalid/register";
constexpr const char* DEFAULT_CLOUD_URL = "cloud.example.invalid";
constexpr const char* DEFAULT_VENDOR = "RQ";
constexpr const char* DEFAULT_PORT = "34567";
constexpr const char* LANGUAGE_BEFORE_LOAD = "en_us";

// The memory image. Values before the first load differ from the file defaults in the language
// and the alarm flags; save() writes whatever is here.
struct Image
{
    bool showTheme = true;
    QString theme = QLatin1String(DEFAULT_THEME);
    QSize windowSize{DEFAULT_WIDTH, DEFAULT_HEIGHT};
    QSize minimizeSize{DEFAULT_WIDTH, DEFAULT_HEIGHT};
    bool hasFrame = false;
    int windowStatus = 0;
    bool showWizard = true;
    int wizardWaitTime = DEFAULT_WIZARD_WAIT_TIME;
    QString mainLicence;
    QString loginLicence;
    sLoginInfo login;
    bool autoLogin = false;
    bool savePassword = false;
    QString language = QLatin1String(LANGUAGE_BEFORE_LOAD);
    bool soundMD = true;
    bool soundVL = true;
    bool soundBD = true;
    bool soundIOAlarm = true;
    QString soundFileMD;
    QString soundFileVL;
    QString soundFileBD;
    QString soundFileIOAlarm;
    QString registerUrl = QLatin1String(DEFAULT_REGISTER_URL);
    QString cloudUrl = QLatin1String(DEFAULT_CLOUD_URL);
    QString defaultVendor = QLatin1String(DEFAULT_VENDOR);
    QString defaultPort = QLatin1String(DEFAULT_PORT);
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

    AlarmFilters() { setBeforeLoad(); }
    void setBeforeLoad()
    {
        motionDetect = false;
        videoLoss = true;
        blindDetect = true;
        ioAlarm = true;
    }
};

Image& image()
{
    static Image values;
    return values;
}

AlarmFilters& filters()
{
    static AlarmFilters values;
    return values;
}

std::atomic<bool> g_loaded{false};

void ensureLoaded()
{
    if (!g_loaded.load(std::memory_order_acquire))
        CAppSettings::load();
}

// A sound file that has gone since it was chosen is forgotten; the built-in sound plays.
QString existingFile(const QString& path)
{
    return QFile::exists(path) ? path : QString();
}

void writeKey(const char* key, const QVariant& value)
{
    QSettings file(CAppHome::globalSettingsFile(), QSettings::IniFormat);
    file.setValue(QLatin1String(key), value);
}

template <typename T> T loaded(T Image::*value)
{
    ensureLoaded();
    return image().*value;
}

// A setter writes its key at once and does not load first.
template <typename T> void store(const char* key, T Image::*value, const T& to)
{
    writeKey(key, QVariant::fromValue(to));
    image().*value = to;
}

bool loadedFilter(std::atomic<bool> AlarmFilters::*flag)
{
    ensureLoaded();
    return (filters().*flag).load();
}

void storeFilter(const char* key, std::atomic<bool> AlarmFilters::*flag, bool on)
{
    writeKey(key, on);
    (filters().*flag).store(on);
}

} // namespace

sLoginInfo::sLoginInfo() : username(CAppSettings::adminUserName()) {}

namespace CAppSettings {

QString adminUserName()
{
    return QLatin1String(ADMIN_USER_NAME);
}

void load()
{
    const QSettings file(CAppHome::globalSettingsFile(), QSettings::IniFormat);
    const auto text = [&file](const char* key, const QString& fallback = QString()) {
        return file.value(QLatin1String(key), fallback).toString();
    };
    const auto flag = [&file](const char* key, bool fallback) {
        return file.value(QLatin1String(key), fallback).toBool();
    };
    const auto number = [&file](const char* key, int fallback) {
        return file.value(QLatin1String(key), fallback).toInt();
    };

    Image& m = image();
    m.showTheme = flag(KEY_SHOW_THEME, true);
    m.theme = text(KEY_THEME, QLatin1String(DEFAULT_THEME));
    m.windowSize = QSize(number(KEY_WIDTH, DEFAULT_WIDTH), number(KEY_HEIGHT, DEFAULT_HEIGHT));
    m.minimizeSize = QSize(number(KEY_MINIMIZE_WIDTH, DEFAULT_WIDTH),
                           number(KEY_MINIMIZE_HEIGHT, DEFAULT_HEIGHT));
    m.hasFrame = flag(KEY_HAS_FRAME, false);
    m.windowStatus = number(KEY_WINDOW_STATUS, 0);
    m.showWizard = flag(KEY_SHOW_WIZARD, true);
    m.wizardWaitTime = number(KEY_WIZARD_WAIT_TIME, DEFAULT_WIZARD_WAIT_TIME);
    m.mainLicence = text(KEY_MAIN_LICENCE);
    m.loginLicence = text(KEY_LOGIN_LICENCE);
    m.login.username = text(KEY_USERNAME, adminUserName());
    m.login.password = text(KEY_PASSWORD);
    m.login.type = number(KEY_LOGIN_TYPE, 0);
    m.autoLogin = flag(KEY_AUTO_LOGIN, false);
    m.savePassword = flag(KEY_SAVE_PASSWORD, false);
    m.language = text(KEY_LANGUAGE, QLocale::system().name());
    filters().motionDetect = flag(KEY_MOTION_DETECT, false);
    filters().videoLoss = flag(KEY_VIDEO_LOSS, false);
    filters().blindDetect = flag(KEY_BLIND_DETECT, false);
    filters().ioAlarm = flag(KEY_IO_ALARM, false);
    m.soundMD = flag(KEY_SOUND_MD, false);
    m.soundVL = flag(KEY_SOUND_VL, false);
    m.soundBD = flag(KEY_SOUND_BD, false);
    m.soundIOAlarm = flag(KEY_SOUND_IO_ALARM, false);
    m.soundFileMD = existingFile(text(KEY_SOUND_FILE_MD));
    m.soundFileVL = existingFile(text(KEY_SOUND_FILE_VL));
    m.soundFileBD = existingFile(text(KEY_SOUND_FILE_BD));
    m.soundFileIOAlarm = existingFile(text(KEY_SOUND_FILE_IO_ALARM));
    m.registerUrl = text(KEY_REGISTER_URL, QLatin1String(DEFAULT_REGISTER_URL));
    m.cloudUrl = text(KEY_CLOUD_URL, QLatin1String(DEFAULT_CLOUD_URL));
    m.defaultVendor = text(KEY_DEFAULT_VENDOR, QLatin1String(DEFAULT_VENDOR));
    m.defaultPort = text(KEY_DEFAULT_PORT, QLatin1String(DEFAULT_PORT));
    m.defaultUser = text(KEY_DEFAULT_USER, adminUserName());
    m.defaultPwd = text(KEY_DEFAULT_PWD);
    g_loaded.store(true, std::memory_order_release);
}

void save()
{
    const Image& m = image();
    QSettings file(CAppHome::globalSettingsFile(), QSettings::IniFormat);
    const auto put = [&file](const char* key, const QVariant& value) {
        file.setValue(QLatin1String(key), value);
    };
    put(KEY_SHOW_THEME, m.showTheme);
    put(KEY_THEME, m.theme);
    put(KEY_WIDTH, m.windowSize.width());
    put(KEY_HEIGHT, m.windowSize.height());
    put(KEY_MINIMIZE_HEIGHT, m.minimizeSize.height());
    put(KEY_MINIMIZE_WIDTH, m.minimizeSize.width());
    put(KEY_HAS_FRAME, m.hasFrame);
    put(KEY_WINDOW_STATUS, m.windowStatus);
    put(KEY_LANGUAGE, m.language);
    put(KEY_SHOW_WIZARD, m.showWizard);
    put(KEY_WIZARD_WAIT_TIME, m.wizardWaitTime);
    put(KEY_MOTION_DETECT, filters().motionDetect.load());
    put(KEY_SOUND_MD, m.soundMD);
    put(KEY_VIDEO_LOSS, filters().videoLoss.load());
    put(KEY_SOUND_VL, m.soundVL);
    put(KEY_BLIND_DETECT, filters().blindDetect.load());
    put(KEY_SOUND_BD, m.soundBD);
    put(KEY_IO_ALARM, filters().ioAlarm.load());
    put(KEY_SOUND_IO_ALARM, m.soundIOAlarm);
    put(KEY_SOUND_FILE_MD, m.soundFileMD);
    put(KEY_SOUND_FILE_VL, m.soundFileVL);
    put(KEY_SOUND_FILE_BD, m.soundFileBD);
    put(KEY_SOUND_FILE_IO_ALARM, m.soundFileIOAlarm);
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
    store(KEY_THEME, &Image::theme, name);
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
    store(KEY_SHOW_WIZARD, &Image::showWizard, on);
}

int wizardWaitTime()
{
    return loaded(&Image::wizardWaitTime);
}

QString mainLicenceText()
{
    return image().mainLicence;
}

QString loginLicenceText()
{
    return image().loginLicence;
}

sLoginInfo loginInfo()
{
    return loaded(&Image::login);
}

void setLoginInfo(const QString& user, const QString& password, int type)
{
    {
        QSettings file(CAppHome::globalSettingsFile(), QSettings::IniFormat);
        file.setValue(QLatin1String(KEY_USERNAME), user);
        file.setValue(QLatin1String(KEY_PASSWORD), password);
        file.setValue(QLatin1String(KEY_LOGIN_TYPE), type);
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
    store(KEY_AUTO_LOGIN, &Image::autoLogin, on);
}

bool savePassword()
{
    return loaded(&Image::savePassword);
}

void setSavePassword(bool on)
{
    store(KEY_SAVE_PASSWORD, &Image::savePassword, on);
}

QString language()
{
    return loaded(&Image::language);
}

void setLanguage(const QString& name)
{
    store(KEY_LANGUAGE, &Image::language, name);
}

bool motionDetect()
{
    return loadedFilter(&AlarmFilters::motionDetect);
}

void setMotionDetect(bool on)
{
    storeFilter(KEY_MOTION_DETECT, &AlarmFilters::motionDetect, on);
}

bool videoLoss()
{
    return loadedFilter(&AlarmFilters::videoLoss);
}

void setVideoLoss(bool on)
{
    storeFilter(KEY_VIDEO_LOSS, &AlarmFilters::videoLoss, on);
}

bool blindDetect()
{
    return loadedFilter(&AlarmFilters::blindDetect);
}

void setBlindDetect(bool on)
{
    storeFilter(KEY_BLIND_DETECT, &AlarmFilters::blindDetect, on);
}

bool ioAlarm()
{
    return loadedFilter(&AlarmFilters::ioAlarm);
}

void setIOAlarm(bool on)
{
    storeFilter(KEY_IO_ALARM, &AlarmFilters::ioAlarm, on);
}

bool soundMD()
{
    return loaded(&Image::soundMD);
}

void setSoundMD(bool on)
{
    store(KEY_SOUND_MD, &Image::soundMD, on);
}

bool soundVL()
{
    return loaded(&Image::soundVL);
}

void setSoundVL(bool on)
{
    store(KEY_SOUND_VL, &Image::soundVL, on);
}

bool soundBD()
{
    return loaded(&Image::soundBD);
}

void setSoundBD(bool on)
{
    store(KEY_SOUND_BD, &Image::soundBD, on);
}

bool soundIOAlarm()
{
    return loaded(&Image::soundIOAlarm);
}

void setSoundIOAlarm(bool on)
{
    store(KEY_SOUND_IO_ALARM, &Image::soundIOAlarm, on);
}

QString soundFileMD()
{
    return loaded(&Image::soundFileMD);
}

void setSoundFileMD(const QString& path)
{
    store(KEY_SOUND_FILE_MD, &Image::soundFileMD, path);
}

QString soundFileVL()
{
    return loaded(&Image::soundFileVL);
}

void setSoundFileVL(const QString& path)
{
    store(KEY_SOUND_FILE_VL, &Image::soundFileVL, path);
}

QString soundFileBD()
{
    return loaded(&Image::soundFileBD);
}

void setSoundFileBD(const QString& path)
{
    store(KEY_SOUND_FILE_BD, &Image::soundFileBD, path);
}

QString soundFileIOAlarm()
{
    return loaded(&Image::soundFileIOAlarm);
}

void setSoundFileIOAlarm(const QString& path)
{
    store(KEY_SOUND_FILE_IO_ALARM, &Image::soundFileIOAlarm, path);
}

QString registerUrl()
{
    return loaded(&Image::registerUrl);
}

QString cloudUrl()
{
    return loaded(&Image::cloudUrl);
}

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
    return directory.isEmpty() ? QString() : directory + QStringLiteral("/config.ini");
}

void resetForTest()
{
    g_loaded.store(false, std::memory_order_release);
    image() = Image();
    filters().setBeforeLoad();
}

} // namespace CAppSettings
