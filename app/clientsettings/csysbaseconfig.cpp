/*
 * Builds the form of basic client settings, fills it from several stores and writes it back.
 * Showing the form runs load(), which reads the user's ini file, the start-at-login entry, the
 * folders held by CGlobalLogic and the CAppSettings keys. The three login boxes keep in step
 * through their state handlers. Default and the Browse buttons change widgets, while onApply()
 * writes through store() and then handles a changed language, which can end the event loop with
 * the restart code. Without an ini file, reads fall back to defaults and store() reports failure.
 */
#include "csysbaseconfig.h"

#include "cappexitcodes.h"
#include "cappresources.h"
#include "cappsettings.h"
#include "cautostartentry.h"
#include "cfieldnames.h"
#include "cfiledialogs.h"
#include "cgloballogic.h"
#include "cipher.h"
#include "cleastwidth.h"
#include "cmessagebox.h"
#include "csqllogmanager.h"
#include "fancymessagebox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>
#include <memory>

namespace {

// Parallel to the items of the retention box: position 1, shown as "60days", stands for 60. The
// constructor adds the texts in this order, and load() and store() convert by position, so a new
// period has to go into both places.
constexpr int kSavingDays[] = {30, 60, 90};
// Longer download folders no longer fit the library's record paths.
constexpr int kMaxDownloadPath = 170;

// In the ini file the part before the slash becomes the section, so the last two keys share one. A
// renamed key would leave the values already stored under the old one unread.
const char* const kLogSavingDaysKey = "System/LogSavingdays";
const char* const kResumePreviewKey = "Monitor/ResumePreview";
const char* const kAutoStreamKey = "Monitor/AutoStream";

// The language names the translation catalogues are named after, marked for translation.
[[maybe_unused]] const char* const kLanguageNames[] = {
    QT_TRANSLATE_NOOP("CSysBaseConfig", "SimpChinese"),
    QT_TRANSLATE_NOOP("CSysBaseConfig", "Russian"),
    QT_TRANSLATE_NOOP("CSysBaseConfig", "TradChinese"),
    QT_TRANSLATE_NOOP("CSysBaseConfig", "English"),
};
// Both the data of the item added last to the language list and the fallback of languageInUse(),
// so the fallback can be found in the list.
const QString kEnglish = QStringLiteral("English");

// Fills the caller's record besides returning the name, because store() also needs the password
// and the cloud account field from it.
QString loggedInUserName(OVK_UserInfo* user)
{
    CGlobalLogic::instance()->getLoginedUser(user);
    // Name is a fixed array, so its size bounds the length in case no terminating zero is present.
    return QString::fromLocal8Bit(user->Name, int(qstrnlen(user->Name, sizeof user->Name)));
}

// The per-user settings file; none when the name cannot name a folder.
std::unique_ptr<QSettings> userSettings(const QString& userName)
{
    const QString path = CAppSettings::userSettingsFile(userName);
    // Callers have to allow for null: load() then reads empty values, and synced() answers false.
    if (path.isEmpty())
        return nullptr;
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

// Writes what the settings object holds; false when the file could not take it.
bool synced(QSettings* file)
{
    // A missing file counts as a failed write, so Apply warns the operator when the user has no
    // settings file.
    if (!file)
        return false;
    // QSettings delays its writes, so status() can speak for them only after sync() has forced
    // them out. sync() also takes in changes made to the file from outside.
    file->sync();
    return file->status() == QSettings::NoError;
}

QLabel* fieldLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setMinimumWidth(120);
    return label;
}

// The height is a minimum: 25 for the buttons beside a path, 35 for Apply and Default.
QToolButton* configButton(const QString& text, int height, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setObjectName(QStringLiteral("CommonToolButton"));
    button->setMinimumSize(80, height);
    return button;
}

} // namespace

CSysBaseConfig::CSysBaseConfig(QWidget* parent) : QWidget(parent)
{
    // Creates the widgets behind the member pointers, so it has to come before everything below
    // that uses them.
    buildForm();
    CFieldNames::byLabels(this);
    for (const char* text : {"30days", "60days", "90days"})
        comboBoxLogRetentionTime->addItem(tr(text));
    buildLanguageList();

    connect(toolButtonApply, &QToolButton::clicked, this, &CSysBaseConfig::onApply);
    connect(toolButtonDefault, &QToolButton::clicked, this, &CSysBaseConfig::onSettingDefault);
    connect(toolButtonBrowse, &QToolButton::clicked, this, &CSysBaseConfig::onOpenFilePath);
    connect(toolButtonDownloadBrowse, &QToolButton::clicked, this,
            &CSysBaseConfig::onOpenDownloadFilePath);
    // The state handlers are connected before the first load(), which waits for the form to be
    // shown, because load() relies on them to settle the login boxes.
    connect(checkBoxRememberPassword, &QCheckBox::stateChanged, this,
            &CSysBaseConfig::onCheckRememberPswStateChanged);
    connect(checkBoxAutoLogin, &QCheckBox::stateChanged, this,
            &CSysBaseConfig::onCheckAutoLoginStateChanged);
    connect(checkBoxAutoStartApp, &QCheckBox::stateChanged, this,
            &CSysBaseConfig::onCheckAutoStartAppStateChanged);

    // The wizard fills the local device list, which a cloud account does not use.
    if (CAppSettings::loginInfo().type != 0)
        checkBoxShowWizard->hide();
}

void CSysBaseConfig::buildForm()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new QGroupBox(this);
    card->setObjectName(QStringLiteral("ButtonPanelGroup"));
    outer->addWidget(card);

    auto* grid = new QGridLayout(card);
    grid->setContentsMargins(40, 40, 40, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(12);

    comboBoxLogRetentionTime = new QComboBox(card);
    comboBoxLogRetentionTime->setObjectName(QStringLiteral("comboBoxLogRetentionTime"));
    CLeastWidth::apply(comboBoxLogRetentionTime, 120);
    comboBoxLanguage = new QComboBox(card);
    comboBoxLanguage->setObjectName(QStringLiteral("comboBoxLanguage"));
    CLeastWidth::apply(comboBoxLanguage, 120);
    grid->addWidget(fieldLabel(tr("Log Saved Time"), card), 1, 1);
    grid->addWidget(comboBoxLogRetentionTime, 1, 2);
    grid->addWidget(fieldLabel(tr("Language"), card), 2, 1);
    grid->addWidget(comboBoxLanguage, 2, 2);

    lineEditPicturePath = new QLineEdit(card);
    lineEditPicturePath->setObjectName(QStringLiteral("lineEditPicturePath"));
    lineEditPicturePath->setEnabled(false);
    lineEditPicturePath->setContextMenuPolicy(Qt::NoContextMenu);
    lineEditPicturePath->setMinimumWidth(400);
    toolButtonBrowse = configButton(tr("Browse"), 25, card);
    grid->addWidget(fieldLabel(tr("Picture Path"), card), 3, 1);
    grid->addWidget(lineEditPicturePath, 3, 2, 1, 3);
    grid->addWidget(toolButtonBrowse, 3, 5);
    // Takes up the spare width, so the path fields and their buttons keep to the left.
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 3, 6);

    lineEditDownloadPath = new QLineEdit(card);
    lineEditDownloadPath->setObjectName(QStringLiteral("lineEditDownloadPath"));
    // A path is picked with Browse and not typed; the length check sits in
    // onOpenDownloadFilePath() and would not see typed text.
    lineEditDownloadPath->setEnabled(false);
    toolButtonDownloadBrowse = configButton(tr("Browse"), 25, card);
    grid->addWidget(fieldLabel(tr("Download Path"), card), 4, 1);
    grid->addWidget(lineEditDownloadPath, 4, 2, 1, 3);
    grid->addWidget(toolButtonDownloadBrowse, 4, 5);

    const auto checkBox = [card](const QString& text, const char* name) {
        auto* box = new QCheckBox(text, card);
        box->setObjectName(QLatin1String(name));
        return box;
    };
    checkBoxRememberPassword = checkBox(tr("Remember login password"), "checkBoxRememberPassword");
    checkBoxAutoLogin = checkBox(tr("Auto login"), "checkBoxAutoLogin");
    checkBoxAutoStartApp = checkBox(tr("Auto start application"), "checkBoxAutoStartApp");
    checkBoxAutoSelectStream = checkBox(tr("Auto Switching between Sub Stream and Main Stream"),
                                        "checkBoxAutoSelectStream");
    checkBoxResumeLastPreviewStatus =
        checkBox(tr("Resume the last preview status"), "checkBoxResumeLastPreviewStatus");
    checkBoxShowWizard = checkBox(tr("Show Start Up Wizard"), "checkBoxShowWizard");
    grid->addWidget(checkBoxRememberPassword, 5, 1, 1, 2);
    grid->addWidget(checkBoxAutoLogin, 6, 1, 1, 2);
    grid->addWidget(checkBoxAutoStartApp, 8, 1, 1, 2);
    grid->addWidget(checkBoxAutoSelectStream, 10, 1, 1, 4);
    grid->addWidget(checkBoxResumeLastPreviewStatus, 12, 1, 1, 4);
    grid->addWidget(checkBoxShowWizard, 13, 1, 1, 4);
    // Takes up the spare height between the boxes and the Apply and Default buttons.
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 14, 4);

    toolButtonApply = configButton(tr("Apply"), 35, card);
    toolButtonDefault = configButton(tr("Default"), 35, card);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch();
    buttons->addWidget(toolButtonApply);
    buttons->addWidget(toolButtonDefault);
    buttons->addStretch();
    grid->addLayout(buttons, 17, 0, 1, 7);
}

// Listing order, as the folder gives it; the Qt catalogue beside each language is no language.
void CSysBaseConfig::buildLanguageList()
{
    const QDir folder(CAppResources::path(QStringLiteral("translations")));
    const QStringList files = folder.entryList(QDir::Files, QDir::Unsorted);
    for (const QString& file : files) {
        if (file.contains(QStringLiteral("_Qt")) || !file.contains(QStringLiteral(".qm")))
            continue;
        // "Russian.qm" gives "Russian". The plain name is kept as the item's data, since that is
        // what the stored setting is compared with; its translation is only the shown text, and a
        // name without one shows as it stands.
        const QString language = QString(file).remove(QStringLiteral(".qm"));
        comboBoxLanguage->addItem(tr(language.toUtf8().constData()), language);
    }
    // Added without looking for a catalogue, so the list has at least one item and the English
    // fallback can be selected.
    comboBoxLanguage->addItem(tr("English"), kEnglish);
}

// The program loads the catalogue named by the setting; without one of that name it runs in
// English, whatever the setting says (the first run's setting is the system locale's name).
QString CSysBaseConfig::languageInUse() const
{
    // A stored name such as "de_DE" that equals no item's data gives "English".
    const QString stored = CAppSettings::language();
    return comboBoxLanguage->findData(stored) >= 0 ? stored : kEnglish;
}

void CSysBaseConfig::showEvent(QShowEvent* event)
{
    // Runs on each show, so changes left without Apply are dropped when the form comes back.
    load();
    QWidget::showEvent(event);
}

// The boxes are set in this order so that the login rules run as the operator would meet them.
void CSysBaseConfig::load()
{
    // languageInUse() returns a name the list holds, so this index is not -1.
    comboBoxLanguage->setCurrentIndex(comboBoxLanguage->findData(languageInUse()));

    OVK_UserInfo user;
    const std::unique_ptr<QSettings> file = userSettings(loggedInUserName(&user));
    const auto value = [&file](const char* key) {
        return file ? file->value(QLatin1String(key)) : QVariant();
    };
    // Turns days into a list position. A stored 60 gives index 1; a missing key reads as 0, the
    // search ends at 3, one past the last entry, and position 0 (30 days) is chosen.
    const int days = value(kLogSavingDaysKey).toInt();
    const int index = int(std::find(std::begin(kSavingDays), std::end(kSavingDays), days) -
                          std::begin(kSavingDays));
    comboBoxLogRetentionTime->setCurrentIndex(index < int(std::size(kSavingDays)) ? index : 0);

    // The whole command is compared, so an entry that starts something else shows as unticked.
    // Ticking this box also ticks the two login boxes through its handler, so their stored values
    // must come later to correct that. On a fresh form with the entry present and savePassword()
    // false, this line ticks all three and the last line clears them again.
    checkBoxAutoStartApp->setChecked(CAutoStartEntry::read() == CAutoStartEntry::programCommand());
    lineEditPicturePath->setText(CGlobalLogic::instance()->getCapturePath());
    lineEditDownloadPath->setText(CGlobalLogic::instance()->getDownloadPath());
    checkBoxAutoSelectStream->setChecked(value(kAutoStreamKey).toBool());
    checkBoxResumeLastPreviewStatus->setChecked(value(kResumePreviewKey).toBool());
    checkBoxShowWizard->setChecked(CAppSettings::showWizard());
    checkBoxAutoLogin->setChecked(CAppSettings::autoLogin());
    checkBoxRememberPassword->setChecked(CAppSettings::savePassword());
}

// Auto login and start at login both rest on the remembered password, so clearing it clears them.
// setChecked() signals only a real change, so handlers that set each other's boxes come to an end.
void CSysBaseConfig::onCheckRememberPswStateChanged(int state)
{
    if (state == Qt::Unchecked) {
        checkBoxAutoStartApp->setChecked(false);
        checkBoxAutoLogin->setChecked(false);
    }
}

// The password box is left alone, as a password may be remembered without logging in by itself.
void CSysBaseConfig::onCheckAutoLoginStateChanged(int state)
{
    if (state == Qt::Unchecked)
        checkBoxAutoStartApp->setChecked(false);
}

// Starting at login needs the login to go through by itself.
void CSysBaseConfig::onCheckAutoStartAppStateChanged(int state)
{
    if (state == Qt::Checked) {
        // Both boxes are set here because the auto login handler acts on unticking only and would
        // not tick the password box.
        checkBoxRememberPassword->setChecked(true);
        checkBoxAutoLogin->setChecked(true);
    }
}

QString CSysBaseConfig::chooseFolder()
{
    // DontResolveSymlinks returns a chosen link under its own path, not that of its target.
    return CFileDialogs::existingFolder(this, tr("Open Directory"), QStringLiteral("/home"),
                                        QFileDialog::ShowDirsOnly |
                                            QFileDialog::DontResolveSymlinks);
}

void CSysBaseConfig::onOpenFilePath()
{
    const QString folder = chooseFolder();
    if (!folder.isEmpty())
        lineEditPicturePath->setText(folder);
}

void CSysBaseConfig::onOpenDownloadFilePath()
{
    const QString folder = chooseFolder();
    // A path of 170 characters passes and one of 171 is refused, leaving the field as it was. A
    // cancelled dialog gives an empty string, which passes here and is dropped by the test below.
    if (folder.size() > kMaxDownloadPath) {
        FancyMessageBox::showMessage(
            tr("Download path is too long, please reset the download path"), lineEditDownloadPath);
        return;
    }
    if (!folder.isEmpty())
        lineEditDownloadPath->setText(folder);
}

// Changes the form alone; nothing is stored until Apply. The download path keeps its value, and so
// does the picture path when the user has no folder.
void CSysBaseConfig::onSettingDefault()
{
    comboBoxLogRetentionTime->setCurrentIndex(0);
    OVK_UserInfo user;
    const QString userFolder = CAppSettings::userDirectory(loggedInUserName(&user));
    if (!userFolder.isEmpty())
        lineEditPicturePath->setText(userFolder + QStringLiteral("/pictures"));
    // The search goes by shown text, so the name passes through the same translation as in
    // buildLanguageList(). Without that catalogue the first item is taken.
    const int language =
        comboBoxLanguage->findText(tr("SimpChinese"), Qt::MatchExactly | Qt::MatchCaseSensitive);
    comboBoxLanguage->setCurrentIndex(language >= 0 ? language : 0);
    checkBoxAutoStartApp->setChecked(false);
    checkBoxResumeLastPreviewStatus->setChecked(false);
    checkBoxAutoSelectStream->setChecked(true);
    checkBoxShowWizard->setChecked(true);
    checkBoxAutoLogin->setChecked(false);
    checkBoxRememberPassword->setChecked(false);
}

// Writes in steps and gathers the checkable results in one flag, so a failed step does not keep
// the later ones from running.
bool CSysBaseConfig::store()
{
    OVK_UserInfo user;
    const QString userName = loggedInUserName(&user);
    const std::unique_ptr<QSettings> file = userSettings(userName);
    const int index = comboBoxLogRetentionTime->currentIndex();
    // With nothing selected the index is -1 and 30 days are used; the test also keeps the index
    // inside the array.
    const int days = index >= 0 && index < int(std::size(kSavingDays)) ? kSavingDays[index] : 30;
    if (file) {
        file->setValue(QLatin1String(kLogSavingDaysKey), days);
        file->setValue(QLatin1String(kResumePreviewKey),
                       checkBoxResumeLastPreviewStatus->isChecked());
    }
    // Passed on even without a settings file, so the log manager gets the chosen days either way.
    CSqlLogManager::instance()->setSavingDays(days);
    // Written before the library rewrites the same file with its folders.
    bool stored = synced(file.get());

    // The &= operator does not short-circuit, so the entry is set or removed even when the sync
    // before it failed.
    stored &= checkBoxAutoStartApp->isChecked()
                  ? CAutoStartEntry::set(CAutoStartEntry::programCommand())
                  : CAutoStartEntry::remove();

    // Folders are handed over with forward slashes: "a\b" becomes "a/b".
    CGlobalLogic::instance()->setCapturePath(
        lineEditPicturePath->text().replace(QLatin1Char('\\'), QLatin1Char('/')));
    CGlobalLogic::instance()->setDownloadPath(
        lineEditDownloadPath->text().replace(QLatin1Char('\\'), QLatin1Char('/')));

    if (file)
        file->setValue(QLatin1String(kAutoStreamKey), checkBoxAutoSelectStream->isChecked());
    // This second sync writes the stream key and merges it with what the file has gained since the
    // first one.
    stored &= synced(file.get());

    CAppSettings::setShowWizard(checkBoxShowWizard->isChecked());
    CAppSettings::setAutoLogin(checkBoxAutoLogin->isChecked());
    CAppSettings::setSavePassword(checkBoxRememberPassword->isChecked());
    // Uses the record that loggedInUserName() filled above. fromLatin1() reads up to the first
    // zero byte, so the enciphered password has to be zero-terminated text.
    if (checkBoxRememberPassword->isChecked()) {
        char enciphered[256] = {};
        encryptPassword(user.Password, enciphered, sizeof enciphered);
        CAppSettings::setLoginInfo(userName, QString::fromLatin1(enciphered), user.cloudAccount);
    }
    return stored;
}

// The language is stored before the restart question: "No" takes it at the next start.
void CSysBaseConfig::onApply()
{
    // store() does not touch the language, so languageInUse() below still reads the earlier
    // setting to compare with.
    const bool stored = store();
    if (!stored)
        FancyMessageBox::showMessage(tr("Some settings could not be saved!"));
    const QString language = comboBoxLanguage->currentData().toString();
    if (language != languageInUse()) {
        CAppSettings::setLanguage(language);
        // Escape answers "No": only a pressed "Yes" restarts.
        const int answer = CMessageBox::question(
            QApplication::activeWindow(), tr("Prompt"),
            tr("Do you want to restart this application immediately?"), tr("Yes"), tr("No"));
        // 0 is the first button, "Yes". exit() ends the event loop with the restart code as its
        // result.
        if (answer == 0)
            QCoreApplication::exit(kRestartExitCode);
        // Whichever button was pressed, the success message is skipped; a failed store has been
        // reported by then.
        return;
    }
    if (stored)
        FancyMessageBox::showMessage(tr("Success!"));
}
