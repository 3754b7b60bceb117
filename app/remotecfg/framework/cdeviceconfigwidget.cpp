/*
 * Joins the device tree, the button panel and the function pages into one window and carries
 * records between the pages and CGlobalLogic. A choice in the tree sets the bound device and
 * channel, which each request then uses. The pages ask through the host's slots, which end in
 * requestRecord() and sendRecord(), and the answers come back as signals of CGlobalLogic that the
 * window checks or reshapes and emits again. The window has to be bound before the panel, because
 * the panel asks for its record during its own bind.
 */
#include "cdeviceconfigwidget.h"

#include "cconfigpagebase.h"
#include "cconfigpageregistry.h"
#include "cconfigrequests.h"
#include "cdeviceconfigpanel.h"
#include "cdevicetree.h"
#include "cdevicetreeview.h"
#include "cdevicetreewidget.h"
#include "cfieldnames.h"
#include "cgloballogic.h"
#include "cmessagebox.h"
#include "cmodelmanager.h"
#include "fancymessagebox.h"
#include "morrow.h"
#include "skin.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QStackedLayout>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

constexpr int kTreeMode = 7;
constexpr int kTreeWidth = 180;
// Save results that onDeviceConfigSaved() deals with itself instead of passing them to the page.
constexpr int kRestartNeeded = -100;
constexpr int kNameTooLong = -40;

// One button of the panel. Its group has to be the one that the panel's groupOf() gives for the
// id, because hiding looks for the button there.
struct FunctionEntry
{
    ConfigFunction id;
    int group;
    // Marked for translation in the table and translated by tr() only when the buttons are made.
    const char* text;
    const char* tip; // null: the text
    const char* picture;
};

// The window's functions in the order of the panel's buttons.
const FunctionEntry FUNCTIONS[] = {
    {NetworkFunction, CDeviceConfigPanel::GeneralGroup, QT_TR_NOOP("Network"), nullptr, "Network"},
    {EncodeFunction, CDeviceConfigPanel::GeneralGroup, QT_TR_NOOP("Encode Config"), nullptr,
     "EncodeConfig"},
    {CameraFunction, CDeviceConfigPanel::GeneralGroup, QT_TR_NOOP("Camera Param"), nullptr,
     "CameraParam"},
    {PtzFunction, CDeviceConfigPanel::GeneralGroup, QT_TR_NOOP("PTZ Config"), nullptr, "PTZConfig"},
    {SystemFunction, CDeviceConfigPanel::GeneralGroup, QT_TR_NOOP("System Config"), nullptr,
     "SystemConfig"},
    {VersionFunction, CDeviceConfigPanel::GeneralGroup, QT_TR_NOOP("Version Info"), nullptr,
     "VersionInfo"},
    {ToolManagerFunction, CDeviceConfigPanel::GeneralGroup, QT_TR_NOOP("Tool Manager"), nullptr,
     "ToolManager"},
    {OverlayFunction, CDeviceConfigPanel::GeneralGroup, QT_TR_NOOP("Overlay"), nullptr,
     "OutputMode"},
    {AbnormalityFunction, CDeviceConfigPanel::AlarmGroup, QT_TR_NOOP("Abnormality"),
     QT_TR_NOOP("Exception Handling"), "ExceptionHandling"},
    {VideoDetectFunction, CDeviceConfigPanel::AlarmGroup, QT_TR_NOOP("Video Detect"), nullptr,
     "VideoDetect"},
    {AlarmInputFunction, CDeviceConfigPanel::AlarmGroup, QT_TR_NOOP("Alarm Input"), nullptr,
     "AlarmInOut"},
    {AlarmOutputFunction, CDeviceConfigPanel::AlarmGroup, QT_TR_NOOP("Alarm Output"), nullptr,
     "AlarmInOut"},
    {DiskFunction, CDeviceConfigPanel::StorageGroup, QT_TR_NOOP("Disk Manager"), nullptr,
     "DiskManager"},
    {RecordScheduleFunction, CDeviceConfigPanel::StorageGroup, QT_TR_NOOP("Record Config"), nullptr,
     "RecordSettings"},
    {SnapScheduleFunction, CDeviceConfigPanel::StorageGroup, QT_TR_NOOP("Snap Config"), nullptr,
     "Pictures"},
};

// The window's pages in member order, which is also their order in the stack after the panel.
const ConfigFunction MEMBER_ORDER[] = {
    NetworkFunction,        EncodeFunction,       OverlayFunction,
    CameraFunction,         PtzFunction,          VersionFunction,
    SystemFunction,         AbnormalityFunction,  VideoDetectFunction,
    AlarmInputFunction,     AlarmOutputFunction,  DiskFunction,
    RecordScheduleFunction, SnapScheduleFunction, ToolManagerFunction,
};
// A page's place in m_pages is its function's place in this table. Only the count is checked: a
// function listed twice would push another one out, and pageIndex() would give -1 for that one.
static_assert(std::size(MEMBER_ORDER) == kFunctionCount);

// The order in which the pages' returnToMainPanel() reach the window.
const ConfigFunction RETURN_ORDER[] = {
    OverlayFunction,        NetworkFunction,      EncodeFunction,
    CameraFunction,         PtzFunction,          VersionFunction,
    SystemFunction,         AbnormalityFunction,  VideoDetectFunction,
    DiskFunction,           AlarmInputFunction,   AlarmOutputFunction,
    RecordScheduleFunction, SnapScheduleFunction, ToolManagerFunction,
};

int pageIndex(int id)
{
    for (size_t i = 0; i < std::size(MEMBER_ORDER); ++i) {
        if (MEMBER_ORDER[i] == id)
            return int(i);
    }
    return -1;
}

} // namespace

CDeviceConfigWidget::CDeviceConfigWidget(QWidget* parent) : CConfigPageHost(parent)
{
    auto* layout = new QHBoxLayout(this);
    m_stack = new QStackedLayout;
    m_tree = new CDeviceTreeWidget(this, kTreeMode);
    const int treeWidth = m_tree->sideWidth(kTreeWidth);
    // Equal least and greatest widths fix the tree's width, while its height may grow with the
    // window.
    m_tree->setMinimumSize(treeWidth, 200);
    m_tree->setMaximumSize(treeWidth, 65535);
    m_tree->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    layout->addWidget(m_tree);
    // The note stays readable over the disabled functions below it.
    auto* right = new QVBoxLayout;
    m_offlineNote = new QLabel(this);
    m_offlineNote->setObjectName(QStringLiteral("DeviceOfflineNote"));
    m_offlineNote->setWordWrap(true);
    m_offlineNote->hide();
    right->addWidget(m_offlineNote);
    right->addLayout(m_stack);
    layout->addLayout(right);

    // The panel's constructor clears BoundDevice, so it is built before the pages. Being first in
    // the stack, it is also the first view.
    m_panel = new CDeviceConfigPanel(this);
    m_panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_stack->addWidget(m_panel);
    for (size_t i = 0; i < std::size(MEMBER_ORDER); ++i) {
        const ConfigPageRegistration* page = CConfigPageRegistry::find(MEMBER_ORDER[i]);
        // A function without a registered page gets none, and the code below tests for that.
        if (!page)
            continue;
        m_pages[i] = page->build(this);
        CFieldNames::byLabels(m_pages[i]);
        m_stack->addWidget(m_pages[i]);
    }
    addFunctionButtons();

    // The window's slot is connected before the panel's and so runs first: the panel's request for
    // the capability record then already goes to the new device and channel.
    connect(m_tree, &CDeviceTreeWidget::channelClicked, this,
            &CDeviceConfigWidget::onBindDeviceChannel);
    connect(m_tree, &CDeviceTreeWidget::channelClicked, m_panel,
            &CDeviceConfigPanel::onBindDeviceChannel);
    connect(m_panel, &CDeviceConfigPanel::functionSelected, this,
            &CDeviceConfigWidget::onFunctionSelected);
    // A device's channels may enter the tree after the device was bound, so the choice is made
    // again when rows arrive.
    connect(CModelManager::instance()->model(CModelManager::DeviceTree),
            &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex& parent) { onTreeRowsInserted(parent); });
    // After the trees' own handling, which marks the device's item connected.
    connect(CGlobalLogic::instance(), &CGlobalLogic::deviceConnected, this,
            &CDeviceConfigWidget::onDeviceConnected);
    for (int id : RETURN_ORDER) {
        // The pages are known here only as QWidget, so the signal is found by its name at run
        // time.
        if (QWidget* page = functionPage(id))
            connect(page, SIGNAL(returnToMainPanel()), this, SLOT(onReturnMainPanel()));
    }
    CGlobalLogic* logic = CGlobalLogic::instance();
    connect(logic, &CGlobalLogic::deviceConfigUpdated, this,
            &CDeviceConfigWidget::onDeviceConfigUpdate);
    connect(logic, &CGlobalLogic::deviceConfigSaved, this,
            &CDeviceConfigWidget::onDeviceConfigSaved);
    connect(logic, &CGlobalLogic::deviceConfigGetEncodeBitRateValue, this,
            &CDeviceConfigWidget::onDeviceConfigGetEncodeBitRateValue);
    connect(logic, &CGlobalLogic::getQualifiedRate, this,
            &CDeviceConfigWidget::onUpdateQualifiedRate);
    for (size_t i = 0; i < std::size(MEMBER_ORDER); ++i) {
        const ConfigPageRegistration* page = CConfigPageRegistry::find(MEMBER_ORDER[i]);
        // m_pages[i] is tested first: it is set only where a registration was found, so page is
        // not null when connectRelays is read.
        if (m_pages[i] && page->connectRelays)
            page->connectRelays(this, m_pages[i]);
    }
    connect(logic, &CGlobalLogic::capturePictureByDeviceConfig, this,
            &CDeviceConfigWidget::onCapturePictureByDeviceConfig);
    connect(logic, &CGlobalLogic::deviceRemoved, this, &CDeviceConfigWidget::onDeviceRemoved);
    // The library writes no page buffer once it has stopped.
    connect(logic, &QObject::destroyed, [] { CConfigRequests::instance().freeKept(); });
}

void CDeviceConfigWidget::addFunctionButtons()
{
    // The picture name completes the path: "PTZConfig" becomes buttons/PTZConfig.png under the
    // skin's folder.
    const QString buttons = skinPath() + QStringLiteral("/buttons/");
    for (const FunctionEntry& button : FUNCTIONS) {
        const QString text = tr(button.text);
        m_panel->addFunctionButton(
            button.group, text, button.tip ? tr(button.tip) : text,
            QIcon(buttons + QLatin1String(button.picture) + QStringLiteral(".png")), button.id);
    }
}

QWidget* CDeviceConfigWidget::functionPage(int id) const
{
    const int index = pageIndex(id);
    // Null stands both for an unknown id and for a function without a page; the callers treat the
    // two alike.
    return index < 0 ? nullptr : m_pages[size_t(index)];
}

QWidget* CDeviceConfigWidget::currentPage() const
{
    return m_stack->currentWidget();
}

void CDeviceConfigWidget::showEvent(QShowEvent* event)
{
    // Each showing of the window starts at the buttons, not at the page that was open last.
    m_stack->setCurrentWidget(m_panel);
    QWidget::showEvent(event);
}

void CDeviceConfigWidget::onFunctionSelected(int id)
{
    // An id without a page leaves the current view in place.
    if (QWidget* page = functionPage(id))
        m_stack->setCurrentWidget(page);
}

void CDeviceConfigWidget::onReturnMainPanel()
{
    m_stack->setCurrentWidget(m_panel);
}

// Takes a choice in the tree, a device that came back, or device 0 when the bound one was deleted.
// A new binding either returns to the buttons or reloads the open page: device 5 with channel 2
// reloads it, device 5 with channel -1 returns.
void CDeviceConfigWidget::onBindDeviceChannel(long device, int channel)
{
    showOfflineNote(device > 0 ? 0 : chosenOfflineDevice());
    if (device != boundDevice() || channel != boundChannel()) {
        // Set before the page is shown again, since the reads it starts go to the bound device and
        // channel.
        setBound(device, channel);
        // No page can show a device that is not logged in.
        if (channel == -1 || device <= 0)
            onReturnMainPanel();
        else
            onUpdateCurrentConfigPage();
    }
    // Sent for a repeated choice too, when nothing above has changed.
    emit deviceChanged(device, channel);
}

long CDeviceConfigWidget::chosenOfflineDevice() const
{
    // Asks the tree itself, because the click gave no usable device id. A channel or a connected
    // device gives 0, which showOfflineNote() takes as nothing to show.
    const QModelIndex chosen = m_tree->tree()->view()->currentIndex();
    if (chosen.data(CModelManager::ItemTypeRole).toInt() != CModelManager::DeviceItem ||
        chosen.data(CModelManager::ConnectedRole).toInt() > 0)
        return 0;
    return long(chosen.data(CModelManager::IdRole).toLongLong());
}

void CDeviceConfigWidget::showOfflineNote(long device)
{
    // Kept even when the device's details cannot be read and no note shows, because
    // onDeviceConnected() waits for this id.
    m_offlineDevice = device;
    OVK_DeviceInfo info{};
    if (device <= 0 || CGlobalLogic::instance()->getDeviceInfo(device, &info) < 0) {
        m_offlineNote->hide();
        return;
    }
    m_offlineNote->setText(
        tr("\"%1\" is offline: its functions become available when it is back online")
            .arg(QString::fromLocal8Bit(info.Name)));
    m_offlineNote->show();
}

void CDeviceConfigWidget::onDeviceConnected(long device)
{
    // Only the device the operator had chosen while it was offline is bound on its return; other
    // devices that connect do not change the view.
    if (device <= 0 || device != m_offlineDevice)
        return;
    const QStandardItem* item =
        CModelManager::instance()->deviceItem(CModelManager::DeviceTree, device);
    // A device marked as single-channel is bound to channel 0, others as a whole with -1.
    const int channel = item && item->data(CModelManager::SingleChannelRole).toInt() == 1 ? 0 : -1;
    // The same order as for a click: window first, then panel.
    onBindDeviceChannel(device, channel);
    m_panel->onBindDeviceChannel(device, channel);
}

// The deleted device is let go as when the operator picks no device, without the click that
// would unbind it; the item the tree fell back to is bound to nothing, and so is not marked.
void CDeviceConfigWidget::onDeviceRemoved(const OVK_DeviceInfo& device)
{
    if (device.ID != boundDevice())
        return;
    // Clearing also drops the current index, so chosenOfflineDevice() finds no item in the next
    // call and no offline note appears.
    m_tree->tree()->view()->selectionModel()->clear();
    onBindDeviceChannel(0, -1);
    m_panel->onBindDeviceChannel(0, -1);
}

void CDeviceConfigWidget::onTreeRowsInserted(const QModelIndex& parent)
{
    const QStandardItem* device =
        CModelManager::instance()->deviceItem(CModelManager::DeviceTree, boundDevice());
    // Rows at the top level or under another device are of no interest; only those under the bound
    // device's own item lead to a new selection.
    if (device && parent.isValid() && device->index() == parent)
        m_tree->onSelectDeviceChannel(boundDevice(), boundChannel());
}

void CDeviceConfigWidget::onUpdateCurrentConfigPage()
{
    QWidget* current = m_stack->currentWidget();
    if (!current)
        return;
    // Pages load their records on being shown, so hiding and showing the open one makes it read
    // again for the new binding.
    current->hide();
    current->show();
}

void CDeviceConfigWidget::requestRecord(int code, char* buffer, int size)
{
    // Only alarm input records use another value than -1. It is 0 when the device has alarm inputs
    // of its own, and 1 when it has none but has digital channels and the bound channel is past
    // the analog ones. With no alarm inputs, 4 analog and 4 digital channels, channel 5 gives 1
    // and channel 2 stays at -1.
    int extra = -1;
    if (code == OVK_CFG_ALARM_IN) {
        OVK_DeviceInfo info{};
        CGlobalLogic::instance()->getDeviceInfo(boundDevice(), &info);
        if (info.AlarmInputChan != 0)
            extra = 0;
        else if (info.DigitalChan > 0 && boundChannel() >= info.AnalogChan)
            extra = 1;
    }
    CGlobalLogic::instance()->getDeviceConfig(boundDevice(), boundChannel(), code, buffer, size,
                                              extra);
}

void CDeviceConfigWidget::sendRecord(int code, char* buffer, int size)
{
    CGlobalLogic::instance()->setDeviceConfig(boundDevice(), boundChannel(), code, buffer, size);
}

void CDeviceConfigWidget::onDeviceConfigUpdate(long device, int channel, int code, const char* data,
                                               int size, int result)
{
    // Stops failed answers, those for another binding and those that a later read of the same
    // buffer has overtaken.
    if (!takeAnswer(device, channel, code, data, size, result))
        return;
    // This answer goes out twice: first with its data and result, then like any other as
    // updateConfig().
    if (code == OVK_CFG_USER_MANAGE_REFRESH)
        emit updateUserManagerInfo(device, channel, code, const_cast<char*>(data), result);
    emit updateConfig(code, device, channel);
}

// Sorts a save's result by code first and by value after that. A mail test, a name that is too
// long and a needed restart are each dealt with here, and notifySaveConfigResult() is not emitted
// for them.
void CDeviceConfigWidget::onDeviceConfigSaved(long device, int channel, int code, int result)
{
    if (code == OVK_CFG_NET_EMAIL_TEST) {
        emit updateNetEmailTestResult(device, channel, result);
        return;
    }
    // The codes from adding a user to deleting a group are taken as one unbroken range. There is
    // no return here, so the general handling below follows as well.
    if (code >= OVK_CFG_ADD_USER && code <= OVK_CFG_DELETE_GROUP)
        emit updateUserManagerResult(device, channel, code, result);
    if (code == OVK_CFG_OUTPUT_MODE && result == kNameTooLong) {
        FancyMessageBox::showMessage(tr("channel name is too long"));
        return;
    }
    if (result != kRestartNeeded) {
        emit notifySaveConfigResult(code, result);
        return;
    }
    const QString text = tr("Save Config") + CGlobalLogic::errorText(kRestartNeeded) +
                         QStringLiteral(",") + tr("Whether to restart immediately?");
    // Escape and closing the box answer "No".
    const int answer = CMessageBox::question(QApplication::activeWindow(), tr("Prompt"), text,
                                             tr("Yes"), tr("No"), QString(), 0, 1);
    // 0 is the first button, "Yes". The restart goes to the device that answered the save, which
    // need not be the bound one by now.
    if (answer == 0)
        CGlobalLogic::instance()->rebootDevice(device);
}

void CDeviceConfigWidget::onDeviceConfigGetEncodeBitRateValue(long, int, int stream,
                                                              QByteArray list, int value)
{
    // The signal hands out a bare pointer, so the bytes are kept in a member. The pointer holds
    // only until the next answer replaces them, and a receiver that needs them longer has to copy
    // them.
    m_bitRateList = list;
    emit updateEncodeBitRateValue(stream, m_bitRateList.data(), value);
}

void CDeviceConfigWidget::onUpdateQualifiedRate(long, int, int stream, QByteArray list)
{
    // Has a member of its own, so a bit rate answer does not overwrite a list still in use.
    m_qualifiedList = list;
    emit updateQualifiedRate(stream, m_qualifiedList.data());
}

void CDeviceConfigWidget::ongetCodeStearmValue(char* record, int channel, int stream, int* list)
{
    // The page sends its record as plain bytes, so the buffer has to hold an ENCODE_CONFIG_INFO.
    // The channel argument is passed on beside the bound channel and does not replace it.
    CGlobalLogic::instance()->getDeviceEncodeConfigBitRateValue(
        boundDevice(), boundChannel(), reinterpret_cast<ENCODE_CONFIG_INFO*>(record), channel,
        stream, list);
}

void CDeviceConfigWidget::ongetCodeStearmValueByFrameChanged(char* record, int channel,
                                                             char* format, int stream, int* list)
{
    // As above, and format has to point to an SDK_VIDEO_FORMAT.
    CGlobalLogic::instance()->getDeviceEncodeConfigBitRateValueByFrameChanged(
        boundDevice(), boundChannel(), reinterpret_cast<ENCODE_CONFIG_INFO*>(record), channel,
        reinterpret_cast<SDK_VIDEO_FORMAT*>(format), stream, list);
}

void CDeviceConfigWidget::onCatchPicture()
{
    // With the whole device bound (-1) the picture is taken from channel 0.
    CGlobalLogic::instance()->captureByChannel(boundDevice(),
                                               boundChannel() == -1 ? 0 : boundChannel(), 0);
}

void CDeviceConfigWidget::onCapturePictureByDeviceConfig(long, int, int, QString path)
{
    // Only the path goes on to the pages; the other arguments are not used.
    emit updateCapturePic(path);
}
