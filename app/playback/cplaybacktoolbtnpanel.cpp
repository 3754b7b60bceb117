/*
 * Builds the bar of playback controls, turns what the user does on it into signals, and keeps its
 * tips, pictures and enabled states in line with what its slots are told. A button click goes
 * through the button group to onCommand, which handles the file dialog here and passes the other
 * commands on as signals. The reported speeds and the one-speed flag are stored, and the tips of
 * Slow and Fast are rebuilt from them after each change. The last chosen split is kept apart from
 * the window box, so that the box can return to it after full screen.
 */
#include "cplaybacktoolbtnpanel.h"

#include "cfiledialogs.h"
#include "ctipname.h"
#include "fancymessagebox.h"
#include "ovkclient.h"
#include "skin.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {

// The longest path the Open File dialog passes on, in characters.
constexpr int kMaxPathCharacters = 108;

// Two of these stand on either side of the command group and share the spare width, which keeps
// the group in the middle. The frame has no parent until a layout takes it over.
QFrame* filler()
{
    auto* frame = new QFrame;
    frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return frame;
}

QString picture(const char* name)
{
    return skinPath() + QLatin1String(name);
}

// The button's picture when enabled and, when named, when disabled.
QIcon stateIcon(const char* normal, const char* disabled = nullptr)
{
    QIcon icon(picture(normal));
    if (disabled)
        icon.addFile(picture(disabled), {}, QIcon::Disabled);
    return icon;
}

// Gives the tip's ending for a speed listed in the table. A speed that is not listed, such as 0 or
// 1024, gives an empty string and leaves the plain button name.
QString speedSuffix(int speed, std::initializer_list<std::pair<int, const char*>> suffixes)
{
    for (const auto& [value, suffix] : suffixes)
        if (speed == value)
            return QLatin1String(suffix);
    return {};
}

} // namespace

CPlaybackToolBtnPanel::CPlaybackToolBtnPanel(QWidget* parent)
    : QWidget(parent), m_buttons(new QButtonGroup(this)), m_syncPlayBox(new QCheckBox(this)),
      m_spacerLabel(new QLabel(this)), m_panelTypeBox(new QComboBox(this)),
      m_windowBox(new QComboBox(this))
{
    // Play/Pause is checkable and must toggle on every click.
    m_buttons->setExclusive(false);

    m_panelTypeBox->setMinimumWidth(80);
    connect(m_panelTypeBox, &QComboBox::currentIndexChanged, this,
            &CPlaybackToolBtnPanel::emitChangeRecordPanelType);
    connect(m_panelTypeBox, &QComboBox::currentIndexChanged, this,
            &CPlaybackToolBtnPanel::onPlayModeChanged);
    // Connected first, so the first item hides Sync Play at once.
    m_panelTypeBox->addItem(tr("File"));
    m_panelTypeBox->addItem(tr("Time"));

    m_syncPlayBox->setText(tr("Sync Play"));
    m_syncPlayBox->setLayoutDirection(Qt::RightToLeft);
    m_syncPlayBox->setFixedWidth(100);
    connect(m_syncPlayBox, &QCheckBox::stateChanged, this,
            &CPlaybackToolBtnPanel::changeSynPlayState);
    // As wide as the Sync Play box and shown and hidden together with it, so the command group
    // does not shift sideways in Time mode.
    m_spacerLabel->setFixedWidth(100);

    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("VToolBtnPanelGroup"));
    group->setFixedSize(400, 52);
    auto* commands = new QHBoxLayout(group);
    commands->setContentsMargins(0, 2, 0, 2);
    addCommand(OpenFile, tr("Open File"), commands)->setIcon(stateIcon("/buttons/OpenFile.png"));
    QToolButton* play = addCommand(PlayPause, tr("Play"), commands);
    // The picture follows the checked state, so onPlayOrPauseState only has to call setChecked to
    // change it.
    QIcon playIcon(picture("/buttons/PauseNormal.png"));
    playIcon.addFile(picture("/buttons/PlayNormal.png"), {}, QIcon::Normal, QIcon::On);
    play->setIcon(playIcon);
    play->setCheckable(true);
    play->setChecked(true);
    addCommand(Stop, tr("Stop"), commands)
        ->setIcon(stateIcon("/buttons/StopNormal.png", "/buttons/StopDisabled.png"));
    addCommand(Slow, tr("Slow"), commands)
        ->setIcon(stateIcon("/buttons/SlowNormal.png", "/buttons/SlowDisabled.png"));
    addCommand(Fast, tr("Fast"), commands)
        ->setIcon(stateIcon("/buttons/FastNormal.png", "/buttons/FastDisabled.png"));
    connect(m_buttons, &QButtonGroup::idClicked, this, &CPlaybackToolBtnPanel::onCommand);

    m_windowBox->setMinimumWidth(80);
    m_windowBox->addItems({tr("Split 1"), tr("Split 4"), tr("Split 9"), tr("Full Screen")});
    // Set before the connection below, so that choosing the initial split does not emit
    // changeWindowMode.
    m_windowBox->setCurrentIndex(m_splitIndex);
    connect(m_windowBox, &QComboBox::currentIndexChanged, this,
            &CPlaybackToolBtnPanel::onWndModeChanged);
    // Moving the box this way also runs onWndModeChanged when the index really changes.
    connect(this, &CPlaybackToolBtnPanel::setCurWndMode, m_windowBox, &QComboBox::setCurrentIndex);

    connect(this, &CPlaybackToolBtnPanel::emitChangedPausedStyle, this,
            &CPlaybackToolBtnPanel::onPlayOrPauseState);
    connect(this, &CPlaybackToolBtnPanel::emitChangedStopedStyle, button(Stop),
            &QWidget::setEnabled);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_panelTypeBox, 0, Qt::AlignBottom);
    layout->addWidget(m_syncPlayBox, 0, Qt::AlignBottom);
    layout->addWidget(filler());
    layout->addWidget(group);
    layout->addWidget(filler());
    layout->addWidget(m_spacerLabel);
    layout->addWidget(m_windowBox, 0, Qt::AlignBottom);
}

// The button group's ids are the Command values. The callers use the result without a null check,
// which relies on the constructor having added a button for each command.
QToolButton* CPlaybackToolBtnPanel::button(Command command) const
{
    return qobject_cast<QToolButton*>(m_buttons->button(command));
}

// Both limits must hold, because characters and bytes differ: 60 characters of three bytes each in
// the local encoding count as 60 for the first test but 180 for the second. The strict comparison
// leaves one byte of the field for the terminator.
bool CPlaybackToolBtnPanel::pathFits(const QString& path)
{
    return path.size() <= kMaxPathCharacters &&
           path.toLocal8Bit().size() < qsizetype(sizeof(OVK_RecordInfo::path));
}

// The button is created without a parent; adding it to the layout gives it to the group box that
// the layout belongs to.
QToolButton* CPlaybackToolBtnPanel::addCommand(Command command, const QString& toolTip,
                                               QLayout* into)
{
    auto* button = new QToolButton;
    button->setObjectName(QStringLiteral("VToolBtn"));
    button->setFixedSize(48, 48);
    button->setIconSize(QSize(48, 48));
    button->setToolTip(toolTip);
    CTipName::apply(button);
    m_buttons->addButton(button, command);
    into->addWidget(button);
    return button;
}

void CPlaybackToolBtnPanel::onCommand(int id)
{
    switch (id) {
    case OpenFile:
        onOpenFile();
        break;
    case PlayPause:
        emit playOrPause();
        break;
    case Stop:
        emit stop();
        break;
    case Slow:
        emit slow();
        break;
    case Fast:
        emit fast();
        break;
    }
}

void CPlaybackToolBtnPanel::onOpenFile()
{
    const QString path = CFileDialogs::openFile(
        this, tr("Open File"), QString(), tr("H264 Record File") + QStringLiteral("(*.h264)"));
    if (path.isEmpty())
        return;
    // A cut path would name another file: one that does not fit is refused whole.
    if (!pathFits(path)) {
        FancyMessageBox::showMessage(tr("Open file failed, the record file path was too long"));
        return;
    }
    emit emitPlayLocalFile(path);
}

// Indexes 0, 1 and 2 stand for grids of 1, 4 and 9 windows, computed as (index + 1) squared. The
// last item asks for full screen and leaves m_splitIndex alone, so the split from before is still
// known. A negative index means that nothing is selected.
void CPlaybackToolBtnPanel::onWndModeChanged(int index)
{
    if (index < 0)
        return;
    if (index < 3) {
        m_splitIndex = index;
        emit changeWindowMode((index + 1) * (index + 1));
        return;
    }
    emit emitMaximizeWindow(true);
}

void CPlaybackToolBtnPanel::onPlayModeChanged(int index)
{
    m_syncPlayBox->setVisible(index == 1);
    m_spacerLabel->setVisible(index == 1);
}

// Returns the box to the last split. Coming from full screen with m_splitIndex 1, the box moves
// from 3 to 1 and changeWindowMode(4) follows; if the box already shows that split, nothing more
// happens.
void CPlaybackToolBtnPanel::onSetWndModeNum()
{
    emit setCurWndMode(m_splitIndex);
}

void CPlaybackToolBtnPanel::onSlowedSpeed(int speed)
{
    m_slowSpeed = speed;
    showSpeedTips();
}

void CPlaybackToolBtnPanel::onFastedSpeed(int speed)
{
    m_fastSpeed = speed;
    showSpeedTips();
}

// The stored speeds are kept while the buttons are disabled, so their endings return to the tips
// once the flag is cleared.
void CPlaybackToolBtnPanel::onOneSpeed(bool oneSpeed)
{
    m_oneSpeed = oneSpeed;
    button(Slow)->setEnabled(!oneSpeed);
    button(Fast)->setEnabled(!oneSpeed);
    showSpeedTips();
}

void CPlaybackToolBtnPanel::showSpeedTips()
{
    // A disabled button says why it is disabled.
    const auto tip = [this](const QString& name, const QString& suffix) {
        return m_oneSpeed ? tr("%1: this recording plays at normal speed only").arg(name)
                          : name + suffix;
    };
    // The page sends the same speed to both slots, and each table lists only its own side of
    // normal: 512 gives "Slow X1/2" and a plain "Fast".
    button(Slow)->setToolTip(tip(
        tr("Slow"), speedSuffix(m_slowSpeed, {{512, " X1/2"}, {256, " X1/4"}, {128, " X1/8"}})));
    button(Fast)->setToolTip(
        tip(tr("Fast"), speedSuffix(m_fastSpeed, {{2048, " X2"}, {4096, " X4"}, {8192, " X8"}})));
}

// A click toggles the checkable button by itself, so this sets the state explicitly from the
// report instead of toggling it again.
void CPlaybackToolBtnPanel::onPlayOrPauseState(bool paused)
{
    QToolButton* play = button(PlayPause);
    play->setToolTip(paused ? tr("Play") : tr("Pause"));
    play->setChecked(!paused);
}
