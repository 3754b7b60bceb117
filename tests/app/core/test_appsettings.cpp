/*
 * Checks how CAppSettings moves values between its memory image and the config.ini of a test home,
 * with QSettings on the same file as a second, independent reader. Three paths are told apart:
 * getters that load the file at first use, setters that write their own keys at once, and save(),
 * which writes a fixed group of keys from memory. The image is static and so outlives a test; the
 * fixture therefore resets it before and after each one, and a reset in the middle of a test
 * stands for a new program start. Tables of keys with their setters and getters let one test body
 * run over many settings.
 */
#include "apphome.h"
#include "cappsettings.h"
#include "ovkclient.h"

#include <QLocale>
#include <QSettings>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Keys the library keeps in the same global file.
const QList<QPair<QString, QString>> kLibraryKeys = {
    {"Cipher/DeviceKey", "00112233445566FF"}, {"Users/DefaultAdminPassword", "s3cret"},
    {"Sound/PlaybackDevice", "null"},         {"Cloud/UpdateServer", "127.0.0.1"},
    {"Search/NativeAddress", "127.0.0.1"},
};

// The exact set of keys save() leaves in a home that had no file. The first-run test compares
// whole lists, so a key added to save() must be added here too. "Gui/showtheme" differs from its
// neighbours by the case of its group and is a separate key, as the file cases below show. Login,
// cloud and banner keys are absent because save() does not write them.
const QStringList kSavedKeys = {
    "Gui/showtheme",
    "GUI/theme",
    "GUI/width",
    "GUI/height",
    "GUI/minimizeheight",
    "GUI/minimizewidth",
    "GUI/hasframe",
    "GUI/windowstatus",
    "Local/language",
    "GUI/showwizard",
    "GUI/wizardwaittime",
    "AlarmGlobal/MotionDetect",
    "AlarmGlobal/SoundMD",
    "AlarmGlobal/VideoLoss",
    "AlarmGlobal/SoundVL",
    "AlarmGlobal/BlindDetect",
    "AlarmGlobal/SoundBD",
    "AlarmGlobal/IOAlarm",
    "AlarmGlobal/SoundIOAlarm",
    "AlarmGlobal/SoundFileMD",
    "AlarmGlobal/SoundFileVL",
    "AlarmGlobal/SoundFileBD",
    "AlarmGlobal/SoundFileIOAlarm",
};

// Works on its own copy, so the caller's list keeps its order. Both sides of a key comparison go
// through here, which makes the order of keys in the file irrelevant, while a missing, extra or
// doubled key still shows.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Ties the static settings image to a home that lives for one test. What a test puts into the file
// reaches the getters only through a load, so writeFile() has to come before the first loading
// getter or after restart().
class AppSettingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion here keeps the test body from running, so no test goes on without a
        // valid home.
        ASSERT_TRUE(m_home.isValid());
        CAppSettings::resetForTest();
    }
    // Forgets this home's values, which would otherwise stay in static memory and answer the next
    // test's getters.
    void TearDown() override { CAppSettings::resetForTest(); }

    QString globalFile() const { return m_home.filePath("config.ini"); }

    // Opens the file anew for each question, so the answer comes from the stored values and not
    // from the image in CAppSettings. A key that is not there gives an invalid QVariant, which
    // converts to an empty string, 0 or false.
    QVariant fileValue(const QString& key) const
    {
        return QSettings(globalFile(), QSettings::IniFormat).value(key);
    }
    QStringList fileKeys() const { return QSettings(globalFile(), QSettings::IniFormat).allKeys(); }
    void writeFile(const QList<QPair<QString, QString>>& values) const
    {
        // The local object writes its changes out when it is destroyed, so the file is complete
        // once the function returns. Keys not named in the list keep their values, which lets a
        // test call this twice to build up one file.
        QSettings file(globalFile(), QSettings::IniFormat);
        for (const auto& [key, value] : values)
            file.setValue(key, value);
    }
    void expectLibraryKeysKept() const
    {
        for (const auto& [key, value] : kLibraryKeys)
            EXPECT_EQ(fileValue(key).toString(), value) << key.toStdString();
    }
    // Starts the next run: the memory image is read from the file again.
    static void restart() { CAppSettings::resetForTest(); }

    AppHome m_home;
};

// Follows a first start through its two stages: reading gives defaults without creating a file,
// and save() then creates it with exactly the keys of kSavedKeys.
TEST_F(AppSettingsTest, FirstRunWithoutFileUsesDefaultsAndSaveWritesOnlyItsGroups)
{
    EXPECT_EQ(CAppSettings::windowSize(), QSize(1080, 720));
    EXPECT_EQ(CAppSettings::minimizeSize(), QSize(1080, 720));
    EXPECT_FALSE(CAppSettings::hasFrame());
    EXPECT_EQ(CAppSettings::windowStatus(), 0);
    EXPECT_TRUE(CAppSettings::showTheme());
    EXPECT_EQ(CAppSettings::theme(), "default");
    // The default language follows the machine the test runs on, so it is compared with the system
    // locale and not with a fixed name.
    EXPECT_EQ(CAppSettings::language(), QLocale::system().name());
    EXPECT_TRUE(CAppSettings::showWizard());
    EXPECT_EQ(CAppSettings::wizardWaitTime(), 10);
    EXPECT_TRUE(CAppSettings::mainLicenceText().isEmpty());
    EXPECT_TRUE(CAppSettings::loginLicenceText().isEmpty());
    // No stored place is an empty optional and not a point at 0,0, which would be a valid place on
    // the screen.
    EXPECT_FALSE(CAppSettings::alarmTipPlace().has_value());
    for (bool flag :
         {CAppSettings::motionDetect(), CAppSettings::videoLoss(), CAppSettings::blindDetect(),
          CAppSettings::ioAlarm(), CAppSettings::soundMD(), CAppSettings::soundVL(),
          CAppSettings::soundBD(), CAppSettings::soundIOAlarm()})
        EXPECT_FALSE(flag);
    for (const QString& file : {CAppSettings::soundFileMD(), CAppSettings::soundFileVL(),
                                CAppSettings::soundFileBD(), CAppSettings::soundFileIOAlarm()})
        EXPECT_TRUE(file.isEmpty());
    const sLoginInfo login = CAppSettings::loginInfo();
    EXPECT_EQ(login.username, "admin");
    EXPECT_TRUE(login.password.isEmpty());
    EXPECT_EQ(login.type, 0);
    EXPECT_FALSE(CAppSettings::autoLogin());
    EXPECT_FALSE(CAppSettings::savePassword());
    EXPECT_EQ(CAppSettings::defaultVendor(), "RQ");
    EXPECT_EQ(CAppSettings::defaultPort(), "34567");
    EXPECT_EQ(CAppSettings::defaultUser(), "admin");
    EXPECT_TRUE(CAppSettings::defaultPwd().isEmpty());
    EXPECT_TRUE(CAppSettings::registerUrl().startsWith("https://"));
    EXPECT_FALSE(CAppSettings::cloudUrl().isEmpty());
    // Nothing before this line may write: a getter that stored its default would create the file
    // and fail here.
    EXPECT_FALSE(QFile::exists(globalFile()));

    CAppSettings::save();

    EXPECT_EQ(sorted(fileKeys()), sorted(kSavedKeys));
    EXPECT_EQ(fileValue("GUI/width").toInt(), 1080);
    EXPECT_EQ(fileValue("GUI/minimizeheight").toInt(), 720);
    EXPECT_EQ(fileValue("Local/language").toString(), QLocale::system().name());
    EXPECT_FALSE(fileValue("AlarmGlobal/VideoLoss").toBool());
    EXPECT_FALSE(fileValue("AlarmGlobal/SoundBD").toBool());
}

// save() does not load first. It writes the image as it stands before a load, where the language
// is "en_us", motion detection is off and the seven other flags are on. So the file's "Russian"
// becomes "en_us" and its VideoLoss "false" becomes true. The values differ from the first-run
// defaults, where a load without a file turns the flags off.
TEST_F(AppSettingsTest, SaveBeforeAnyLoadWritesTheValuesHeldBeforeLoading)
{
    writeFile({{"Local/language", "Russian"}, {"AlarmGlobal/VideoLoss", "false"}});

    CAppSettings::save();

    EXPECT_EQ(fileValue("Local/language").toString(), "en_us");
    EXPECT_FALSE(fileValue("AlarmGlobal/MotionDetect").toBool());
    for (const char* key : {"AlarmGlobal/VideoLoss", "AlarmGlobal/BlindDetect",
                            "AlarmGlobal/IOAlarm", "AlarmGlobal/SoundMD", "AlarmGlobal/SoundVL",
                            "AlarmGlobal/SoundBD", "AlarmGlobal/SoundIOAlarm"})
        EXPECT_TRUE(fileValue(key).toBool()) << key;
}

// The two banner getters return what memory holds and do not start a load, unlike the other
// getters tested here. They stay empty although the file has both texts, until some loading getter
// has run.
TEST_F(AppSettingsTest, BannerTextsAnswerFromMemoryWithoutLoading)
{
    writeFile({{"GUI/mainlicence", "Main banner"}, {"GUI/loginlicence", "Login banner"}});

    EXPECT_TRUE(CAppSettings::mainLicenceText().isEmpty());
    EXPECT_TRUE(CAppSettings::loginLicenceText().isEmpty());
    // Called for its side effect: it loads the whole file, banners included, and its result is not
    // needed.
    CAppSettings::theme();
    EXPECT_EQ(CAppSettings::mainLicenceText(), "Main banner");
    EXPECT_EQ(CAppSettings::loginLicenceText(), "Login banner");
}

// One file content and the answer a getter must give for it. The getter is stored as a function so
// that it runs inside the test, after the file is written; a value taken while the table is built
// would come too early.
struct FileCase
{
    const char* name;
    QList<QPair<QString, QString>> file;
    std::function<QVariant()> getter;
    QVariant expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FileCase. Failures then show the case name and not a dump of the object's bytes.
void PrintTo(const FileCase& c, std::ostream* os)
{
    *os << c.name;
}

class AppSettingsFileTest : public AppSettingsTest, public testing::WithParamInterface<FileCase>
{};

// SetUp has just reset the image, so the getter's call is the first one and loads the file written
// the line before.
TEST_P(AppSettingsFileTest, ReadsTheKeyFromTheFile)
{
    writeFile(GetParam().file);
    EXPECT_EQ(GetParam().getter(), GetParam().expected);
}

// The pairs with "Gui" and "GUI" show that a group's case counts: the wrong one leaves the default
// in place. "soon" as a waiting time reads 0 and not the default 10, since the key exists but is
// no number. For the alarm tip -5 is a valid coordinate, whereas "top" makes the whole place
// absent. The last lambda turns each name into part of the test's name, so names must be unique
// and hold letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, AppSettingsFileTest,
    testing::Values(FileCase{"ShowThemeUnderGui",
                             {{"Gui/showtheme", "false"}},
                             [] { return QVariant(CAppSettings::showTheme()); },
                             false},
                    FileCase{"ShowThemeUnderGUIIsNotIt",
                             {{"GUI/showtheme", "false"}},
                             [] { return QVariant(CAppSettings::showTheme()); },
                             true},
                    FileCase{"ThemeUnderGUI",
                             {{"GUI/theme", "night"}},
                             [] { return QVariant(CAppSettings::theme()); },
                             "night"},
                    FileCase{"ThemeUnderGuiIsNotIt",
                             {{"Gui/theme", "night"}},
                             [] { return QVariant(CAppSettings::theme()); },
                             "default"},
                    FileCase{"HandEditedWindowSize",
                             {{"GUI/width", "1400"}, {"GUI/height", "900"}},
                             [] { return QVariant(CAppSettings::windowSize()); },
                             QSize(1400, 900)},
                    FileCase{"MinimizeSize",
                             {{"GUI/minimizewidth", "800"}, {"GUI/minimizeheight", "600"}},
                             [] { return QVariant(CAppSettings::minimizeSize()); },
                             QSize(800, 600)},
                    FileCase{"NonNumberReadsZero",
                             {{"GUI/wizardwaittime", "soon"}},
                             [] { return QVariant(CAppSettings::wizardWaitTime()); },
                             0},
                    FileCase{"AlarmTipPlace",
                             {{"GUI/alarmtipx", "300"}, {"GUI/alarmtipy", "-5"}},
                             [] { return QVariant(CAppSettings::alarmTipPlace().has_value()); },
                             true},
                    FileCase{"AlarmTipPlaceNeedsBothNumbers",
                             {{"GUI/alarmtipx", "300"}, {"GUI/alarmtipy", "top"}},
                             [] { return QVariant(CAppSettings::alarmTipPlace().has_value()); },
                             false},
                    FileCase{"WindowStatus",
                             {{"GUI/windowstatus", "2"}},
                             [] { return QVariant(CAppSettings::windowStatus()); },
                             2},
                    FileCase{"HasFrame",
                             {{"GUI/hasframe", "true"}},
                             [] { return QVariant(CAppSettings::hasFrame()); },
                             true},
                    FileCase{"LoginUser",
                             {{"Login/username", "operator"}},
                             [] { return QVariant(CAppSettings::loginInfo().username); },
                             "operator"},
                    FileCase{"LoginType",
                             {{"Login/type", "1"}},
                             [] { return QVariant(CAppSettings::loginInfo().type); },
                             1},
                    FileCase{"CloudUrl",
                             {{"Cloud/Url", "127.0.0.1"}},
                             [] { return QVariant(CAppSettings::cloudUrl()); },
                             "127.0.0.1"},
                    FileCase{"DefaultUser",
                             {{"DefaultDeviceInfo/DefaultUser", "viewer"}},
                             [] { return QVariant(CAppSettings::defaultUser()); },
                             "viewer"}),
    [](const testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

// The eight alarm flags, each under its own key.
struct FlagCase
{
    const char* key;
    void (*set)(bool);
    bool (*get)();
};

// Setter and getter are plain pointers to static functions, so each row ties one key to the pair
// that must use it. Two rows with crossed functions would be caught by the test below.
const FlagCase kAlarmFlags[] = {
    {"AlarmGlobal/MotionDetect", CAppSettings::setMotionDetect, CAppSettings::motionDetect},
    {"AlarmGlobal/VideoLoss", CAppSettings::setVideoLoss, CAppSettings::videoLoss},
    {"AlarmGlobal/BlindDetect", CAppSettings::setBlindDetect, CAppSettings::blindDetect},
    {"AlarmGlobal/IOAlarm", CAppSettings::setIOAlarm, CAppSettings::ioAlarm},
    {"AlarmGlobal/SoundMD", CAppSettings::setSoundMD, CAppSettings::soundMD},
    {"AlarmGlobal/SoundVL", CAppSettings::setSoundVL, CAppSettings::soundVL},
    {"AlarmGlobal/SoundBD", CAppSettings::setSoundBD, CAppSettings::soundBD},
    {"AlarmGlobal/SoundIOAlarm", CAppSettings::setSoundIOAlarm, CAppSettings::soundIOAlarm},
};

// Each round starts from no file, sets one flag and looks for it both in memory and in the file,
// before and after a restart. With eight rounds over eight flags, a setter or getter that shares
// another's key fails in at least one round.
TEST_F(AppSettingsTest, EachAlarmFlagIsStoredUnderItsOwnKeyAndChangesNoOther)
{
    for (const FlagCase& changed : kAlarmFlags) {
        SCOPED_TRACE(changed.key);
        // The file goes before the reset; otherwise the next getter would load the flag the
        // previous round saved.
        QFile::remove(globalFile());
        restart();
        // The first getter of this loop also loads the settings. Without a load, the later save()
        // would write the flags as they stand before loading, most of them true.
        for (const FlagCase& flag : kAlarmFlags)
            EXPECT_FALSE(flag.get());

        changed.set(true);
        // The setter stores its single key at once; the other saved keys appear only with the
        // save() below.
        EXPECT_EQ(fileKeys(), QStringList{changed.key});
        EXPECT_TRUE(changed.get());

        CAppSettings::save();
        restart();
        for (const FlagCase& flag : kAlarmFlags) {
            // Both loops walk the same array, so comparing addresses tells whether this is the row
            // changed in this round.
            const bool expected = &flag == &changed;
            EXPECT_EQ(flag.get(), expected) << flag.key;
            EXPECT_EQ(fileValue(flag.key).toBool(), expected) << flag.key;
        }
    }
}

struct SoundFileCase
{
    const char* key;
    void (*set)(const QString&);
    QString (*get)();
};

const SoundFileCase kSoundFiles[] = {
    {"AlarmGlobal/SoundFileMD", CAppSettings::setSoundFileMD, CAppSettings::soundFileMD},
    {"AlarmGlobal/SoundFileVL", CAppSettings::setSoundFileVL, CAppSettings::soundFileVL},
    {"AlarmGlobal/SoundFileBD", CAppSettings::setSoundFileBD, CAppSettings::soundFileBD},
    {"AlarmGlobal/SoundFileIOAlarm", CAppSettings::setSoundFileIOAlarm,
     CAppSettings::soundFileIOAlarm},
};

// Shows that the file's existence is checked when the settings are loaded. A vanished sound reads
// as empty after the next start, while its path stays in the config file until save() writes the
// emptied value over it.
TEST_F(AppSettingsTest, SoundFileThatVanishedIsForgottenAtTheNextStart)
{
    for (const SoundFileCase& sound : kSoundFiles) {
        SCOPED_TRACE(sound.key);
        const QString wave = m_home.filePath(QStringLiteral("chosen.wav"));
        {
            // The inner scope closes the file before its path is used. Four bytes are enough,
            // because only the presence of the file matters to this test.
            QFile file(wave);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("RIFF");
        }
        sound.set(wave);
        restart();
        EXPECT_EQ(sound.get(), wave);

        ASSERT_TRUE(QFile::remove(wave));
        restart();
        EXPECT_TRUE(sound.get().isEmpty());
        EXPECT_EQ(fileValue(sound.key).toString(), wave);

        CAppSettings::save();
        EXPECT_TRUE(fileValue(sound.key).toString().isEmpty());
    }
}

// An empty password is still written as a key, so the file holds four login keys and nothing else.
// Writing it empty also replaces a password stored earlier.
TEST_F(AppSettingsTest, LoginWithoutRememberedPasswordKeepsUserAndTypeOnly)
{
    CAppSettings::setLoginInfo("operator", "", 1);
    CAppSettings::setSavePassword(false);

    EXPECT_EQ(sorted(fileKeys()),
              sorted({"Login/username", "Login/password", "Login/type", "Login/savepassword"}));
    EXPECT_EQ(fileValue("Login/password").toString(), "");
    restart();
    const sLoginInfo login = CAppSettings::loginInfo();
    EXPECT_EQ(login.username, "operator");
    EXPECT_TRUE(login.password.isEmpty());
    EXPECT_EQ(login.type, 1);
    EXPECT_FALSE(CAppSettings::savePassword());
}

// A default-constructed sLoginInfo must name a user the library really has, so the last check asks
// the library itself and not just the settings.
TEST_F(AppSettingsTest, DefaultLoginNamesTheLibrarysAdministrator)
{
    const sLoginInfo login;
    EXPECT_EQ(login.username, CAppSettings::adminUserName());
    EXPECT_TRUE(login.password.isEmpty());
    EXPECT_EQ(login.type, 0);
    EXPECT_EQ(OVK_Client_CheckUserExist(qPrintable(CAppSettings::adminUserName())), 1);
}

// One setter call, the keys it must write with their values, and a getter that must show the
// change in memory. More than one key may belong to a call, as with the login.
struct SetterCase
{
    const char* name;
    std::function<void()> set;
    QList<QPair<QString, QVariant>> written;
    std::function<QVariant()> getter;
    QVariant expected;
};

// The sound file does not exist, yet its getter returns the path, because a setter does not check
// for it; the check comes with the next load.
const SetterCase kSetters[] = {
    {"Theme",
     [] { CAppSettings::setTheme("night"); },
     {{"GUI/theme", "night"}},
     [] { return QVariant(CAppSettings::theme()); },
     "night"},
    {"Language",
     [] { CAppSettings::setLanguage("Russian"); },
     {{"Local/language", "Russian"}},
     [] { return QVariant(CAppSettings::language()); },
     "Russian"},
    {"ShowWizard",
     [] { CAppSettings::setShowWizard(false); },
     {{"GUI/showwizard", false}},
     [] { return QVariant(CAppSettings::showWizard()); },
     false},
    {"AutoLogin",
     [] { CAppSettings::setAutoLogin(true); },
     {{"Login/autologin", true}},
     [] { return QVariant(CAppSettings::autoLogin()); },
     true},
    {"SavePassword",
     [] { CAppSettings::setSavePassword(true); },
     {{"Login/savepassword", true}},
     [] { return QVariant(CAppSettings::savePassword()); },
     true},
    {"LoginInfo",
     [] { CAppSettings::setLoginInfo("operator", "0A1B", 0); },
     {{"Login/username", "operator"}, {"Login/password", "0A1B"}, {"Login/type", 0}},
     [] { return QVariant(CAppSettings::loginInfo().password); },
     "0A1B"},
    {"SoundFile",
     [] { CAppSettings::setSoundFileVL("/no/such.wav"); },
     {{"AlarmGlobal/SoundFileVL", "/no/such.wav"}},
     [] { return QVariant(CAppSettings::soundFileVL()); },
     "/no/such.wav"},
    {"AlarmTipPlace",
     [] {
         // Without a dock offset just the two coordinates are expected in the file; the next case
         // gives an offset and expects a third key.
         CAppSettings::setAlarmTipPlace({-20, 640}, std::nullopt);
     },
     {{"GUI/alarmtipx", -20}, {"GUI/alarmtipy", 640}},
     [] { return QVariant(CAppSettings::alarmTipPlace().value_or(QPoint())); },
     QPoint(-20, 640)},
    {"AlarmTipDocked",
     [] {
         CAppSettings::setAlarmTipPlace({300, 40}, 25);
     },
     {{"GUI/alarmtipx", 300}, {"GUI/alarmtipy", 40}, {"GUI/alarmtipdock", 25}},
     [] { return QVariant(CAppSettings::alarmTipDockOffset().value_or(-1)); },
     25},
};

// For each setter the file must hold the library's five keys plus the keys listed in its row, and
// no more. The theme setter thus leaves six keys, the login setter eight.
TEST_F(AppSettingsTest, SetterWritesItsKeysAtOnceAndLeavesTheLibrarysKeys)
{
    for (const SetterCase& setter : kSetters) {
        SCOPED_TRACE(setter.name);
        QFile::remove(globalFile());
        restart();
        writeFile(kLibraryKeys);
        // Loads before the setter runs, so the setter works on an image that matches the file just
        // written.
        CAppSettings::load();

        setter.set();

        QStringList expectedKeys;
        for (const auto& [key, value] : kLibraryKeys)
            expectedKeys << key;
        for (const auto& [key, value] : setter.written) {
            expectedKeys << key;
            // An INI file gives its values back as text, so both sides are compared as strings:
            // false as "false", -20 as "-20".
            EXPECT_EQ(fileValue(key).toString(), value.toString()) << key.toStdString();
        }
        EXPECT_EQ(sorted(fileKeys()), sorted(expectedKeys));
        EXPECT_EQ(setter.getter(), setter.expected);
        expectLibraryKeysKept();
    }
}

TEST_F(AppSettingsTest, SaveKeepsTheLibrarysKeysAndTheProgramsOtherKeys)
{
    writeFile(kLibraryKeys);
    writeFile({{"Login/username", "operator"},
               {"Cloud/Url", "127.0.0.1"},
               {"DefaultDeviceInfo/DefaultPort", "8000"},
               {"GUI/mainlicence", "Banner"},
               {"GUI/width", "1400"}});
    // This read loads the file before save(), which would otherwise overwrite the width of 1400
    // with the value held before loading. The height is not in the file and comes from the
    // default, hence 1400 by 720.
    const QSize loaded = CAppSettings::windowSize();

    CAppSettings::save();

    expectLibraryKeysKept();
    EXPECT_EQ(loaded, QSize(1400, 720));
    EXPECT_EQ(fileValue("GUI/width").toInt(), 1400);
    EXPECT_EQ(fileValue("Login/username").toString(), "operator");
    EXPECT_EQ(fileValue("Cloud/Url").toString(), "127.0.0.1");
    EXPECT_EQ(fileValue("DefaultDeviceInfo/DefaultPort").toString(), "8000");
    EXPECT_EQ(fileValue("GUI/mainlicence").toString(), "Banner");
}

// The user name becomes a folder name below data/users, so a name that is empty, is "." or "..",
// or contains a slash gets an empty path. Leading dots alone do no harm: "...dots" is an ordinary
// folder name.
TEST_F(AppSettingsTest, PerUserFileOnlyForAPlainName)
{
    EXPECT_EQ(CAppSettings::userSettingsFile("operator"),
              m_home.path() + "/data/users/operator/config.ini");
    EXPECT_EQ(CAppSettings::userSettingsFile("...dots"),
              m_home.path() + "/data/users/...dots/config.ini");
    for (const char* unsafe : {"", ".", "..", "a/b", "/etc", "../admin", "admin/.."}) {
        SCOPED_TRACE(unsafe);
        EXPECT_TRUE(CAppSettings::userSettingsFile(QString::fromLatin1(unsafe)).isEmpty());
    }
}

} // namespace
