/*
 * Drives one form from a table: each entry of kKinds supplies a row's text, object names, settings
 * accessors and slots, and the constructor turns the entries into rows of widgets. Showing the
 * form copies the stored settings into the widgets through load, and Apply copies the widgets back
 * through the setters of the same entries, so a change stays in the form until then. The browse
 * and play slots pass their row number to browse or play, which work on the path text in that row.
 * Table order, KindRow values and grid rows must agree, since one index serves all three.
 */
#include "calarmglobalconfigwidget.h"

#include "cappresources.h"
#include "cappsettings.h"
#include "cfiledialogs.h"
#include "cgloballogic.h"
#include "csoundplayer.h"
#include "fancymessagebox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpacerItem>
#include <QToolButton>

namespace {

using Form = CAlarmGlobalConfigWidget;

// The values index both kKinds and m_rows, so a new kind needs its entry at the same position in
// the table, and kRows and kStoreOrder have to grow with it.
enum KindRow
{
    MotionRow,
    BlindRow,
    VideoLossRow,
    IOAlarmRow,
};

// One alarm kind: its texts, the object names of its widgets, its three settings and its sound
// file in the program's sound folder.
struct Kind
{
    const char* text;
    const char* typeName;
    const char* soundName;
    const char* pathName;
    // Plain function pointers, so load and onApply can handle a row without knowing which kind it
    // is.
    bool (*enabled)();
    void (*setEnabled)(bool);
    bool (*sound)();
    void (*setSound)(bool);
    QString (*file)();
    void (*setFile)(const QString&);
    // A bare file name; load puts the sound folder in front of it when no path is stored.
    const char* defaultFile;
    void (Form::*browse)();
    void (Form::*play)();
};

// In the order of the form's rows.
const Kind kKinds[] = {
    {QT_TRANSLATE_NOOP("CAlarmGlobalConfigWidget", "Monitor Detect"), "checkBoxEnableMotionDetect",
     "checkBoxEnableMDSound", "lineEditSoundFileMD", CAppSettings::motionDetect,
     CAppSettings::setMotionDetect, CAppSettings::soundMD, CAppSettings::setSoundMD,
     CAppSettings::soundFileMD, CAppSettings::setSoundFileMD, "motion.wav", &Form::onBrowseSoundMD,
     &Form::onPlaySoundMD},
    {QT_TRANSLATE_NOOP("CAlarmGlobalConfigWidget", "Camera Masking"), "checkBoxBlindDetect",
     "checkBoxBDSound", "lineEditSoundFileBD", CAppSettings::blindDetect,
     CAppSettings::setBlindDetect, CAppSettings::soundBD, CAppSettings::setSoundBD,
     CAppSettings::soundFileBD, CAppSettings::setSoundFileBD, "cover.wav", &Form::onBrowseSoundBD,
     &Form::onPlaySoundBD},
    {QT_TRANSLATE_NOOP("CAlarmGlobalConfigWidget", "Video Loss"), "checkBoxEnableVideoLoss",
     "checkBoxEnableVLSound", "lineEditSoundFileVL", CAppSettings::videoLoss,
     CAppSettings::setVideoLoss, CAppSettings::soundVL, CAppSettings::setSoundVL,
     CAppSettings::soundFileVL, CAppSettings::setSoundFileVL, "lost.wav", &Form::onBrowseSoundVL,
     &Form::onPlaySoundVL},
    {QT_TRANSLATE_NOOP("CAlarmGlobalConfigWidget", "IO Alarm"), "checkBoxEnableIOAlarm",
     "checkBoxEnableIOASound", "lineEditSoundFileIOA", CAppSettings::ioAlarm,
     CAppSettings::setIOAlarm, CAppSettings::soundIOAlarm, CAppSettings::setSoundIOAlarm,
     CAppSettings::soundFileIOAlarm, CAppSettings::setSoundFileIOAlarm, "outAlarm.wav",
     &Form::onBrowseSoundIOAlarm, &Form::onPlaySoundIOAlarm},
};

// The settings are written kind by kind in this order: motion, video loss, blind, IO alarm.
constexpr int kStoreOrder[] = {MotionRow, VideoLossRow, BlindRow, IOAlarmRow};

constexpr int kTypeMinWidth = 150;
constexpr int kPathWidth = 450;
constexpr QSize kSoundButton(35, 25);
constexpr QSize kApplyMinimum(80, 35);

// Joins the sound folder, a slash and the file name, so the result for the motion row ends in
// "/motion.wav".
QString defaultPath(const Kind& kind)
{
    return CAppResources::path(QStringLiteral("sound")) + QLatin1Char('/') +
           QLatin1String(kind.defaultFile);
}

QToolButton* soundButton(const QString& text, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("SoundToolButton"));
    button->setText(text);
    button->setFixedSize(kSoundButton);
    return button;
}

} // namespace

// Builds the widgets only: the boxes stay unticked and the paths empty until the first show event
// runs load. The player is a child of the form and is deleted with it.
CAlarmGlobalConfigWidget::CAlarmGlobalConfigWidget(QWidget* parent)
    : QWidget(parent), m_player(new CSoundPlayer(this))
{
    setObjectName(QStringLiteral("AlarmGlobal"));
    setStyleSheet(QStringLiteral("#AlarmGlobal{background:transparent;}"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    resize(832, 486);

    auto* grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setVerticalSpacing(20);
    for (int i = 0; i < kRows; ++i) {
        const Kind& kind = kKinds[i];
        Row& row = m_rows[size_t(i)];
        // The table holds the source text, marked for translation but not translated; the lookup
        // happens here, so a translator has to be installed before the form is built.
        row.type = new QCheckBox(tr(kind.text), this);
        row.type->setObjectName(QLatin1String(kind.typeName));
        row.type->setMinimumWidth(kTypeMinWidth);
        row.sound = new QCheckBox(tr("Sound"), this);
        row.sound->setObjectName(QLatin1String(kind.soundName));
        // Only the browse button changes the path.
        row.path = new QLineEdit(this);
        row.path->setObjectName(QLatin1String(kind.pathName));
        row.path->setFixedWidth(kPathWidth);
        row.path->setEnabled(false);
        QToolButton* browse = soundButton(tr("..."), this);
        QToolButton* play = soundButton(tr("Play"), this);
        // The type box spans columns 0 to 2, so the sound box starts at 3, the play button ends at
        // 6, and column 7 is left for the horizontal spacer.
        grid->addWidget(row.type, i, 0, 1, 3);
        grid->addWidget(row.sound, i, 3);
        grid->addWidget(row.path, i, 4);
        grid->addWidget(browse, i, 5);
        grid->addWidget(play, i, 6);
        connect(browse, &QToolButton::clicked, this, kind.browse);
        connect(play, &QToolButton::clicked, this, kind.play);
    }
    // The two expanding spacers take up the spare width and height, which keeps the rows packed at
    // the top left.
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 7);
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), kRows, 0);

    auto* applyRow = new QHBoxLayout;
    applyRow->setSpacing(6);
    auto* apply = new QToolButton(this);
    apply->setObjectName(QStringLiteral("CommonToolButton"));
    apply->setText(tr("Apply"));
    apply->setMinimumSize(kApplyMinimum);
    applyRow->addStretch();
    applyRow->addWidget(apply);
    applyRow->addStretch();
    // Row kRows holds the vertical spacer, so the button goes one row below it and spans the eight
    // columns 0 to 7.
    grid->addLayout(applyRow, kRows + 1, 0, 1, 8);
    connect(apply, &QToolButton::clicked, this, &CAlarmGlobalConfigWidget::onApply);
}

void CAlarmGlobalConfigWidget::showEvent(QShowEvent* event)
{
    load();
    QWidget::showEvent(event);
}

// Edits not applied are dropped: every showing starts from the stored settings.
void CAlarmGlobalConfigWidget::load()
{
    for (int i = 0; i < kRows; ++i) {
        const Kind& kind = kKinds[i];
        const Row& row = m_rows[size_t(i)];
        row.type->setChecked(kind.enabled());
        row.sound->setChecked(kind.sound());
        const QString file = kind.file();
        // An empty stored path is shown as the full path of the default file, and the next Apply
        // then stores that full path instead of the empty text.
        row.path->setText(file.isEmpty() ? defaultPath(kind) : file);
    }
}

void CAlarmGlobalConfigWidget::onApply()
{
    // Three passes over rows 0, 2, 1, 3: all enable switches are stored before the first sound
    // switch, and all sound switches before the first file path.
    for (int i : kStoreOrder)
        kKinds[i].setEnabled(m_rows[size_t(i)].type->isChecked());
    for (int i : kStoreOrder)
        kKinds[i].setSound(m_rows[size_t(i)].sound->isChecked());
    for (int i : kStoreOrder)
        kKinds[i].setFile(m_rows[size_t(i)].path->text());
    FancyMessageBox::showMessage(tr("Success!"));
}

void CAlarmGlobalConfigWidget::browse(int row)
{
    const QString file = CFileDialogs::openFile(this, tr("Select Sound File"), QString(),
                                                tr("Sound File") + QStringLiteral("(*.wav)"));
    if (!file.isEmpty())
        m_rows[size_t(row)].path->setText(file);
}

// Without a sound device the operator is told, as talk tells.
void CAlarmGlobalConfigWidget::play(int row)
{
    // The path comes from the form, not from the settings, so a file just chosen can be heard
    // before it is applied.
    if (!m_player->play(row, m_rows[size_t(row)].path->text()))
        FancyMessageBox::showMessage(CGlobalLogic::errorText(OVK_ERR_SOUND_DEVICE));
}

// The eight slots from here on give kKinds one member function per button; each passes on the
// fixed row number that the shared browse or play needs.
void CAlarmGlobalConfigWidget::onBrowseSoundMD()
{
    browse(MotionRow);
}

void CAlarmGlobalConfigWidget::onBrowseSoundBD()
{
    browse(BlindRow);
}

void CAlarmGlobalConfigWidget::onBrowseSoundVL()
{
    browse(VideoLossRow);
}

void CAlarmGlobalConfigWidget::onBrowseSoundIOAlarm()
{
    browse(IOAlarmRow);
}

void CAlarmGlobalConfigWidget::onPlaySoundMD()
{
    play(MotionRow);
}

void CAlarmGlobalConfigWidget::onPlaySoundBD()
{
    play(BlindRow);
}

void CAlarmGlobalConfigWidget::onPlaySoundVL()
{
    play(VideoLossRow);
}

void CAlarmGlobalConfigWidget::onPlaySoundIOAlarm()
{
    play(IOAlarmRow);
}
