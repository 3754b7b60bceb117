/*
 * Edits one tour project in m_project, a working copy that goes to the store in storeProject.
 * openProject fills the copy and then the widgets from it. Binding and unbinding change the copy's
 * windows and the grid's captions together, while name, stay time and window count live in the
 * widgets until takeForm copies them over, so takeForm has to run before storeProject. m_opened
 * decides how a save goes: a negative index appends a project, another value edits the entry at
 * that index.
 */
#include "ctourprojectconfig.h"

#include "caddviewprojectdlg.h"
#include "cdevicetreewidget.h"
#include "cfieldnames.h"
#include "cgloballogic.h"
#include "cinputvalidators.h"
#include "cleastwidth.h"
#include "cnumberrange.h"
#include "ctextfieldlimit.h"
#include "ctitlebanddialog.h"
#include "cvideownd.h"
#include "cvtoolbtnpanel.h"
#include "fancymessagebox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <cstring>

namespace {

constexpr int kTourCells = 5;
constexpr int kToolStyle = 6;
// Counted in typed characters; the limit in bytes is CAddViewProjectDlg::kNameBytes, and the name
// field is given both.
constexpr int kMaxNameLength = 32;
constexpr int kNewStay = 10;
constexpr int kNewWindows = 4;
// The DeviceType whose captions leave out the channel number.
constexpr int kSingleCamera = 2;

// Made without a parent: the layout a button is added to hands it to the dialog, which then
// deletes it.
QToolButton* tourButton(const QString& text, int width)
{
    auto* button = new QToolButton;
    button->setObjectName(QStringLiteral("CommonToolButton"));
    button->setText(text);
    CLeastWidth::apply(button, width);
    button->setFixedHeight(35);
    return button;
}

// The length copied is that of the fitted text, not of the field, so this relies on fitName to
// keep the text within project.Name. Zeroing first removes the tail of a longer old name.
void setName(OVK_ProjectInfo& project, const QString& name)
{
    const QByteArray bytes = CAddViewProjectDlg::fitName(name).toLocal8Bit();
    std::memset(project.Name, 0, sizeof project.Name);
    std::memcpy(project.Name, bytes.constData(), size_t(bytes.size()));
}

} // namespace

CTourProjectConfig::CTourProjectConfig(QWidget* parent)
    : QDialog(parent), m_name(new QLineEdit), m_stay(new QLineEdit), m_grid(new CVideoWnd),
      m_tree(new CDeviceTreeWidget(this, 6)), m_split(new CVToolBtnPanel(this, true)),
      m_continue(tourButton(tr("Save And Continue"), 120)), m_save(tourButton(tr("Save"), 75)),
      m_cancel(tourButton(tr("Cancel"), 75)), m_missing(new QLabel)
{
    // The band is the dialog's only title: no window manager may draw one.
    setWindowTitle(tr("Tour Config"));
    setFixedSize(800, 480 + CTitleBandDialog::kBandBottom);
    CTitleBandDialog::frame(this);

    m_name->setContextMenuPolicy(Qt::NoContextMenu);
    // The bounds are the header's 5 and 120; takeForm still checks the lower one when saving.
    m_stay->setValidator(new CStrictIntValidator(kMinStay, kMaxStay, m_stay));
    m_stay->setContextMenuPolicy(Qt::NoContextMenu);

    m_grid->setStyleSheet(QStringLiteral("#CVideoWnd{background-color:rgb(92,101,118);}"));
    m_grid->initWindows(kTourCells, OVK_PROJECT_WINDOWS, kToolStyle);
    m_grid->SetShowWndNum(OVK_PROJECT_WINDOWS);
    m_grid->SetShowWndNum(kNewWindows);
    // The grid leaves no window active; channels go to the active one.
    m_grid->SetActiveWnd(0);

    m_tree->setFixedWidth(m_tree->sideWidth(180));
    m_tree->setMinimumHeight(200);
    m_split->setObjectName(QStringLiteral("VToolBtnPanel"));
    m_split->setSizePolicy(QSizePolicy::Expanding, m_split->sizePolicy().verticalPolicy());
    m_split->setMaximumHeight(50);

    // Columns 0 to 4 hold the name and stay row with the grid below it; the tree fills column 5
    // beside both. Row 1 takes the spare height, so the grid grows rather than the fields.
    auto* layout = new QGridLayout(this);
    auto* nameLabel = new QLabel(tr("Name:"));
    nameLabel->setBuddy(m_name);
    auto* stayLabel = new QLabel(tr("StayTime:"));
    stayLabel->setBuddy(m_stay);
    CTextFieldLimit::apply(m_name, nameLabel, kMaxNameLength, CAddViewProjectDlg::kNameBytes);
    CNumberRange::attach(m_stay, CFieldNames::labelName(stayLabel));
    layout->addWidget(nameLabel, 0, 0);
    layout->addWidget(m_name, 0, 1);
    layout->addWidget(stayLabel, 0, 2);
    layout->addWidget(m_stay, 0, 3);
    layout->addWidget(new QLabel(tr("(Seconds)")), 0, 4);
    layout->addWidget(m_grid, 1, 0, 1, 5);
    layout->addWidget(m_tree, 0, 5, 2, 1);
    m_missing->setObjectName(QStringLiteral("MissingDevicesNote"));
    m_missing->setWordWrap(true);
    m_missing->hide();
    layout->addWidget(m_missing, 2, 0, 1, 5);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_split);
    bottom->addStretch();
    bottom->addWidget(m_continue);
    bottom->addWidget(m_save);
    bottom->addWidget(m_cancel);
    bottom->addStretch();
    layout->addLayout(bottom, 3, 0, 1, 6);
    layout->setRowStretch(1, 1);

    // The split panel changes the grid alone; m_project.WindowMode catches up in takeForm.
    connect(m_split, &CVToolBtnPanel::changeWindowMode, m_grid, &CVideoWnd::SetShowWndNum);
    connect(m_cancel, &QToolButton::clicked, this, &QDialog::close);
    connect(m_save, &QToolButton::clicked, this, &CTourProjectConfig::onSave);
    connect(m_continue, &QToolButton::clicked, this, &CTourProjectConfig::onContinue);
    connect(m_tree, &CDeviceTreeWidget::realPlay, this, &CTourProjectConfig::onBindChannel);
    connect(m_tree, &CDeviceTreeWidget::doubleClickedView, this, &CTourProjectConfig::onBindView);
    connect(m_grid, &CVideoWnd::wndBtnClicked, this, &CTourProjectConfig::onVideoOpration);
    // A device removed while the editor is open leaves its windows' bindings behind.
    connect(CGlobalLogic::instance(), &CGlobalLogic::deviceRemoved, this,
            &CTourProjectConfig::showBindings);
}

// Channels count from 0 in the record and from 1 on screen: device Lobby, channel 2, stream 0
// reads "Lobby - 3 - Main Stream", and a single camera reads "Lobby - Main Stream". A stream other
// than 0 is called the sub stream.
QString CTourProjectConfig::windowText(const OVK_DeviceInfo& device, int channel, int stream) const
{
    const QString name =
        QString::fromLocal8Bit(device.Name, qstrnlen(device.Name, sizeof device.Name));
    const QString part = device.DeviceType == kSingleCamera
                             ? QStringLiteral("%1 - ").arg(name)
                             : QStringLiteral("%1 - %2 - ").arg(name).arg(channel + 1);
    return part + (stream == 0 ? tr("Main Stream") : tr("Sub Stream"));
}

// Rewrites the captions from the record without changing it, which is why it can also serve as the
// slot for a removed device. Windows beyond the current split get their text too, so it is right
// when a larger split brings them into view.
void CTourProjectConfig::showBindings()
{
    CGlobalLogic* gateway = CGlobalLogic::instance();
    for (int i = 0; i < OVK_PROJECT_WINDOWS; ++i) {
        const OVK_ProjectWindow& slot = m_project.Windows[i];
        OVK_DeviceInfo device;
        QString text = tr("Unbinding Channel");
        if (slot.isValid)
            text = gateway->getDeviceInfo(slot.DeviceID, &device) > 0
                       ? windowText(device, slot.Channel, slot.Stream)
                       : tr("Device No Longer Listed");
        m_grid->setWndText(m_grid->windowAt(i), text);
    }
    showMissingDevices();
}

// Windows past the ones shown are toured as well: the note names them too.
void CTourProjectConfig::showMissingDevices()
{
    CGlobalLogic* gateway = CGlobalLogic::instance();
    QStringList windows;
    for (int i = 0; i < OVK_PROJECT_WINDOWS; ++i) {
        const OVK_ProjectWindow& slot = m_project.Windows[i];
        OVK_DeviceInfo device;
        // Users count windows from 1: lost devices in windows 0 and 3 are reported as "1, 4".
        if (slot.isValid && gateway->getDeviceInfo(slot.DeviceID, &device) <= 0)
            windows << QString::number(i + 1);
    }
    m_missing->setText(
        tr("Device no longer listed in windows: %1").arg(windows.join(QStringLiteral(", "))));
    m_missing->setVisible(!windows.isEmpty());
}

// The index goes straight into Windows, so callers must pass one within it: onBindView loops over
// exactly that range and onVideoOpration drops negative ones. The note is rebuilt because the
// emptied window may have been named in it.
void CTourProjectConfig::unbind(int window)
{
    m_grid->setWndText(m_grid->windowAt(window), tr("Unbinding Channel"));
    m_project.Windows[window] = OVK_ProjectWindow();
    showMissingDevices();
}

void CTourProjectConfig::openProject(int index)
{
    CGlobalLogic* gateway = CGlobalLogic::instance();
    const int count = gateway->getTourProjectsCount();
    if (index >= 0) {
        // Starts from a fresh record, so nothing of the project edited before can show through.
        m_project = OVK_ProjectInfo();
        if (gateway->getTourProject(index, &m_project) > 0)
            m_opened = index;
        else
            index = -1;
    }
    // A project the store no longer holds opens as a new one: saved as an edit it would be
    // refused, or change the project opened before.
    if (index < 0) {
        // The suggested name takes the stored count plus one: with three projects stored it is
        // "Project 4". The ten seconds and four windows are defaults that the user can still
        // change before saving.
        m_opened = -1;
        setName(m_project, QStringLiteral("%1 %2").arg(tr("Project")).arg(count + 1));
        m_project.StayTime = kNewStay;
        m_project.WindowMode = kNewWindows;
        std::fill(std::begin(m_project.Windows), std::end(m_project.Windows), OVK_ProjectWindow());
    }
    // The widgets are filled from m_project for both kinds of project, so the record has to be
    // complete by this point.
    showBindings();
    m_grid->SetShowWndNum(m_project.WindowMode);
    m_name->setText(
        QString::fromLocal8Bit(m_project.Name, qstrnlen(m_project.Name, sizeof m_project.Name)));
    m_stay->setText(QString::number(m_project.StayTime));
}

// Everything that can refuse the binding comes before the first write, so a refusal leaves both
// caption and record as they were. An index outside the record and an unknown device are refused
// without a message; a channel in use elsewhere brings one.
bool CTourProjectConfig::bindChannel(int window, int device, int channel, int stream)
{
    if (window < 0 || window >= OVK_PROJECT_WINDOWS)
        return false;
    OVK_DeviceInfo info;
    if (OVK_Client_GetDeviceInfo(device, &info) <= 0)
        return false;
    // The stream is not compared: with channel 1 of a device in window 0 as main stream, its sub
    // stream is refused for window 2. The target window itself is skipped, so binding window 0
    // again to switch its stream works.
    for (int i = 0; i < OVK_PROJECT_WINDOWS; ++i) {
        const OVK_ProjectWindow& slot = m_project.Windows[i];
        if (i != window && slot.isValid && slot.DeviceID == device && slot.Channel == channel) {
            FancyMessageBox::showMessage(tr("Channel has been binded!"));
            return false;
        }
    }
    m_grid->setWndText(m_grid->windowAt(window), windowText(info, channel, stream));
    OVK_ProjectWindow& slot = m_project.Windows[window];
    slot.isValid = 1;
    slot.DeviceID = device;
    slot.Channel = channel;
    slot.Stream = stream;
    showMissingDevices();
    return true;
}

// The active window moves on after a success, so picking channels one after another fills the
// windows in turn; after a refusal the same window waits for another choice.
void CTourProjectConfig::onBindChannel(long device, int channel, int stream)
{
    if (bindChannel(m_grid->indexOfWindow(m_grid->activeWindow()), int(device), channel, stream))
        m_grid->ActiveNext();
}

// Replaces the bindings with those of a stored view. Each window is emptied first, since a
// leftover binding could make bindChannel refuse a channel that the view puts in a different
// window.
void CTourProjectConfig::onBindView(int view)
{
    for (int i = 0; i < OVK_PROJECT_WINDOWS; ++i)
        unbind(i);
    OVK_ViewProjectInfo project;
    if (CGlobalLogic::instance()->getViewProject(view, &project) <= 0)
        return;
    // Sets the split before binding and then goes through the windows the view shows: a WindowMode
    // of 4 binds windows 0 to 3. qMin keeps a larger mode from reading past the array.
    m_grid->SetShowWndNum(project.WindowMode);
    for (int i = 0; i < qMin(project.WindowMode, OVK_PROJECT_WINDOWS); ++i) {
        const OVK_ProjectWindow& slot = project.Windows[i];
        if (slot.isValid)
            bindChannel(i, slot.DeviceID, slot.Channel, slot.Stream);
    }
}

// Stop is the one window button with a meaning here: it clears the binding. A negative index means
// the grid does not know the window.
void CTourProjectConfig::onVideoOpration(void* window, Btn_Type_EX button)
{
    const int index = m_grid->indexOfWindow(window);
    if (button == Btn_Stop && index >= 0)
        unbind(index);
}

// The stay time is checked before anything is written, so a refused form leaves m_project
// unchanged. The bindings need no copying, as they are kept in the record while the user works.
bool CTourProjectConfig::takeForm()
{
    if (CNumberRange::stopsSave(m_stay))
        return false;
    bool number = false;
    const int stay = m_stay->text().toInt(&number);
    // Empty text fails the conversion and 4 is below the minimum of 5; either way the message is
    // shown and the cursor goes back to the field.
    if (!number || stay < kMinStay) {
        CNumberRange::of(m_stay)->tell();
        m_stay->setFocus();
        return false;
    }
    // Read from the grid because the split panel and a loaded view change the count there and not
    // in the record.
    m_project.WindowMode = m_grid->windowCount(0);
    m_project.StayTime = stay;
    setName(m_project, m_name->text());
    return true;
}

int CTourProjectConfig::storeProject()
{
    CGlobalLogic* gateway = CGlobalLogic::instance();
    // The append passes no index, so after it m_opened is still negative.
    const int result = m_opened < 0 ? gateway->appendTourProject(&m_project)
                                    : gateway->editTourProject(m_opened, &m_project);
    if (result > 0)
        emit projectEdited(m_project);
    else
        FancyMessageBox::showMessage(tr("Save Failed!"));
    return result;
}

// A refused form keeps the dialog open for correction; once storeProject has run, the dialog
// closes.
void CTourProjectConfig::onSave()
{
    if (!takeForm())
        return;
    storeProject();
    close();
}

void CTourProjectConfig::onContinue()
{
    if (!takeForm())
        return;
    // Forgetting the index after a success makes openProject start a new project, and its
    // suggested number already counts the one just appended.
    if (storeProject() > 0)
        m_opened = -1;
    openProject(m_opened);
}
