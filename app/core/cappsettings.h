// The program's global settings ("config.ini" in the home folder): read once into memory on
// first use, every setter writes its key at once, save() writes the window, language and alarm
// keys back at exit. Only the program's keys are ever written; the library keeps its own.
#pragma once

#include <QPoint>
#include <QSize>
#include <QString>
#include <optional>

// The remembered login; the password is the enciphered hexadecimal text, empty when not kept.
struct sLoginInfo
{
    QString username;
    QString password;
    int type = 0;

    sLoginInfo();
};

namespace CAppSettings {

// The built-in administrator's user name: default of the remembered login and of the device
// user the add-device dialog offers.
QString adminUserName();

void load();
void save();

bool showTheme();
QString theme();
void setTheme(const QString& name);
QSize windowSize();
QSize minimizeSize();
bool hasFrame();
int windowStatus();
bool showWizard();
void setShowWizard(bool on);
int wizardWaitTime();
QString mainLicenceText();
QString loginLicenceText();
// Where the operator last dragged the desktop alarm tip, on the desktop; none until then.
std::optional<QPoint> alarmTipPlace();
// From the tip's right edge to the right end of the tab bar's free stretch, when the last drag
// took the tip into the stretch; none when it was dropped beside the main window.
std::optional<int> alarmTipDockOffset();
void setAlarmTipPlace(const QPoint& place, std::optional<int> dockOffset);

sLoginInfo loginInfo();
void setLoginInfo(const QString& user, const QString& password, int type);
bool autoLogin();
void setAutoLogin(bool on);
bool savePassword();
void setSavePassword(bool on);

QString language();
void setLanguage(const QString& name);

// The four alarm filters are also read on the library's threads.
bool motionDetect();
void setMotionDetect(bool on);
bool videoLoss();
void setVideoLoss(bool on);
bool blindDetect();
void setBlindDetect(bool on);
bool ioAlarm();
void setIOAlarm(bool on);

bool soundMD();
void setSoundMD(bool on);
bool soundVL();
void setSoundVL(bool on);
bool soundBD();
void setSoundBD(bool on);
bool soundIOAlarm();
void setSoundIOAlarm(bool on);
QString soundFileMD();
void setSoundFileMD(const QString& path);
QString soundFileVL();
void setSoundFileVL(const QString& path);
QString soundFileBD();
void setSoundFileBD(const QString& path);
QString soundFileIOAlarm();
void setSoundFileIOAlarm(const QString& path);

QString registerUrl();
QString cloudUrl();

QString defaultVendor();
QString defaultPort();
QString defaultUser();
QString defaultPwd();

// The per-user settings file of `userName` (home + "/data/users/" + name + "/config.ini"), which
// the pages read key by key; empty, meaning no file, unless the name is one plain path component.
QString userSettingsFile(const QString& userName);
// The folder of that file, empty under the same rule.
QString userDirectory(const QString& userName);

// Forgets the memory image so the next getter reads the file again (tests start each case
// from the file they wrote).
void resetForTest();

} // namespace CAppSettings
