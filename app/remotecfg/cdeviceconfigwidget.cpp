/*
 * Shows the device tree beside a stack that holds the button panel and the function pages, and
 * relays records between those pages and CGlobalLogic. A click in the tree sets the device and
 * channel used by later reads and saves; a change of either shows the current page anew, which
 * makes it read again. Reads leave through onGetDeviceConfig() and return in
 * onDeviceConfigUpdate(), which drops answers for a channel no longer bound. Saves need a
 * successful read of the same buffer for the bound device and channel, and onDeviceConfigSaved()
 * routes their results.
 */
#include "cdeviceconfigwidget.h"

#include "cconfigpagebase.h"
#include "cconfigrequests.h"
#include "cdeviceconfigpanel.h"
#include "cdevicetreewidget.h"
#include "cencodeconfig.h"
#include "cgloballogic.h"
#include "cmessagebox.h"
#include "ctoolmanagerconfig.h"
#include "fancymessagebox.h"
#include "morrow.h"
#include "skin.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QStackedLayout>

namespace {

constexpr int kTreeMode = 7;
constexpr int kTreeWidth = 180;
// A save result that leads to the restart question instead of the usual result tip.
constexpr int kRestartNeeded = -100;
constexpr int kNameTooLong = -40;
// Also what recordReadResult() gives while a new read is still in flight, so that the old record
// cannot be saved meanwhile.
constexpr int kNoDevice = -2;

// Gives the page types one common signature, so that PAGES can hold their builders as plain
// function pointers. The page becomes a child of the window, which deletes it.
template <class Page> QWidget* build(CDeviceConfigWidget* window)
{
    return new Page(window);
}

// The unchecked cast holds only because PAGES pairs this function with build<CEncodeConfig>; keep
// the two together. The page sends its bit rate queries to the window, and the window's two update
// signals lead back to it.
void relayEncode(CDeviceConfigWidget* window, QWidget* page)
{
    auto* encode = static_cast<CEncodeConfig*>(page);
    QObject::connect(window, &CDeviceConfigWidget::updateEncodeBitRateValue, encode,
                     &CEncodeConfig::updateEncodeBitRateValue);
    QObject::connect(window, &CDeviceConfigWidget::updateQualifiedRate, encode,
                     &CEncodeConfig::updateQualifiedRate);
    QObject::connect(encode, &CEncodeConfig::getCodeStearmValue, window,
                     &CDeviceConfigWidget::ongetCodeStearmValue);
    QObject::connect(encode, &CEncodeConfig::getCodeStreamValueByFrameChanged, window,
                     &CDeviceConfigWidget::ongetCodeStearmValueByFrameChanged);
}

// The cast relies on the pairing with build<CToolManagerConfig> in PAGES, as in relayEncode().
void relayUserManager(CDeviceConfigWidget* window, QWidget* page)
{
    auto* tools = static_cast<CToolManagerConfig*>(page);
    QObject::connect(window, &CDeviceConfigWidget::updateUserManagerResult, tools,
                     &CToolManagerConfig::updateUserManagerResult);
    QObject::connect(window, &CDeviceConfigWidget::updateUserManagerInfo, tools,
                     &CToolManagerConfig::updateUserManagerInfo);
}

// The window's pages in member order, which is also their order in the stack after the panel.
const ConfigPageRegistration PAGES[] = {
    {18, nullptr, nullptr},                              // network tab container
    {19, &build<CEncodeConfig>, &relayEncode},           // encode tab container
    {32, nullptr, nullptr},                              // overlay page
    {21, nullptr, nullptr},                              // camera page
    {20, nullptr, nullptr},                              // PTZ page
    {30, nullptr, nullptr},                              // version page
    {29, nullptr, nullptr},                              // system page
    {22, nullptr, nullptr},                              // abnormal-event page
    {23, nullptr, nullptr},                              // video detect tab container
    {24, nullptr, nullptr},                              // alarm input page
    {25, nullptr, nullptr},                              // alarm output page
    {26, nullptr, nullptr},                              // disk page
    {27, nullptr, nullptr},                              // record schedule page
    {28, nullptr, nullptr},                              // snapshot schedule page
    {31, &build<CToolManagerConfig>, &relayUserManager}, // tool tab container
};

// The order in which the pages' returnToMainPanel() reach the window, by function id.
const int RETURN_ORDER[] = {32, 18, 19, 21, 20, 30, 29, 22, 23, 26, 24, 25, 27, 28, 31};

// id is the function id that PAGES is searched for. A null tip repeats the text, and picture is a
// file name without its ".png".
struct FunctionButton
{
    int group;
    int id;
    const char* text;
    const char* tip;
    const char* picture;
};

const FunctionButton BUTTONS[] = {
    {CDeviceConfigPanel::GeneralGroup, 18, QT_TR_NOOP("Network"), nullptr, "Network"},
    {CDeviceConfigPanel::GeneralGroup, 19, QT_TR_NOOP("Encode Config"), nullptr, "EncodeConfig"},
    {CDeviceConfigPanel::GeneralGroup, 21, QT_TR_NOOP("Camera Param"), nullptr, "CameraParam"},
    {CDeviceConfigPanel::GeneralGroup, 20, QT_TR_NOOP("PTZ Config"), nullptr, "PTZConfig"},
    {CDeviceConfigPanel::GeneralGroup, 29, QT_TR_NOOP("System Config"), nullptr, "SystemConfig"},
    {CDeviceConfigPanel::GeneralGroup, 30, QT_TR_NOOP("Version Info"), nullptr, "VersionInfo"},
    {CDeviceConfigPanel::GeneralGroup, 31, QT_TR_NOOP("Tool Manager"), nullptr, "ToolManager"},
    {CDeviceConfigPanel::GeneralGroup, 32, QT_TR_NOOP("Overlay"), nullptr, "OutputMode"},
    {CDeviceConfigPanel::AlarmGroup, 22, QT_TR_NOOP("Abnormality"),
     QT_TR_NOOP("Exception Handling"), "ExceptionHandling"},
    {CDeviceConfigPanel::AlarmGroup, 23, QT_TR_NOOP("Video Detect"), nullptr, "VideoDetect"},
    {CDeviceConfigPanel::AlarmGroup, 24, QT_TR_NOOP("Alarm Input"), nullptr, "AlarmInOut"},
    {CDeviceConfigPanel::AlarmGroup, 25, QT_TR_NOOP("Alarm Output"), nullptr, "AlarmInOut"},
    {CDeviceConfigPanel::StorageGroup, 26, QT_TR_NOOP("Disk Manager"), nullptr, "DiskManager"},
    {CDeviceConfigPanel::StorageGroup, 27, QT_TR_NOOP("Record Config"), nullptr, "RecordSettings"},
    {CDeviceConfigPanel::StorageGroup, 28, QT_TR_NOOP("Snap Config"), nullptr, "Pictures"},
};

// The index serves PAGES and m_pages alike: id 21 gives 3. An id that is not listed gives -1.
int pageIndex(int id)
{
    for (size_t i = 0; i < std::size(PAGES); ++i) {
        if (PAGES[i].functionId == id)
            return int(i);
    }
    return -1;
}

} // namespace

// The order of the steps counts: the pages are built before the loops that connect them, since
// functionPage() and the relays need m_pages filled.
CDeviceConfigWidget::CDeviceConfigWidget(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    m_stack = new QStackedLayout;
    m_tree = new CDeviceTreeWidget(this, kTreeMode);
    m_tree->setMinimumSize(kTreeWidth, 200);
    m_tree->setMaximumSize(kTreeWidth, 65535);
    m_tree->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    layout->addWidget(m_tree);
    layout->addLayout(m_stack);

    m_panel = new CDeviceConfigPanel(this);
    m_panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_stack->addWidget(m_panel);
    for (size_t i = 0; i < std::size(PAGES); ++i) {
        // Such a row adds nothing to the stack, so a page's place in the stack can differ from its
        // row. That is why pages are brought up by pointer and not by index.
        if (!PAGES[i].build)
            continue;
        m_pages[i] = PAGES[i].build(this);
        m_stack->addWidget(m_pages[i]);
    }
    addFunctionButtons();

    // Qt calls directly connected slots in the order of their connection, so the window has taken
    // over the new channel before the panel hears of it.
    connect(m_tree, &CDeviceTreeWidget::channelClicked, this,
            &CDeviceConfigWidget::onBindDeviceChannel);
    connect(m_tree, &CDeviceTreeWidget::channelClicked, m_panel,
            &CDeviceConfigPanel::onBindDeviceChannel);
    connect(m_panel, &CDeviceConfigPanel::functionSelected, this,
            &CDeviceConfigWidget::onFunctionSelected);
    for (int id : RETURN_ORDER) {
        // Connected by name because a plain QWidget pointer declares no such signal. A renamed
        // signal would still compile and fail only at run time, with a warning from Qt.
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
    for (size_t i = 0; i < std::size(PAGES); ++i) {
        if (m_pages[i] && PAGES[i].connectRelays)
            PAGES[i].connectRelays(this, m_pages[i]);
    }
    connect(logic, &CGlobalLogic::capturePictureByDeviceConfig, this,
            &CDeviceConfigWidget::onCapturePictureByDeviceConfig);
    // The library writes no page buffer once it has stopped.
    connect(logic, &QObject::destroyed, [] { CConfigRequests::instance().freeKept(); });
}

void CDeviceConfigWidget::addFunctionButtons()
{
    // The picture "Network" is loaded from skinPath() plus "/buttons/Network.png".
    const QString buttons = skinPath() + QStringLiteral("/buttons/");
    for (const FunctionButton& button : BUTTONS) {
        const QString text = tr(button.text);
        m_panel->addFunctionButton(
            button.group, text, button.tip ? tr(button.tip) : text,
            QIcon(buttons + QLatin1String(button.picture) + QStringLiteral(".png")), button.id);
    }
}

// Null both for an unknown id and for a row without a page, so callers test the result.
QWidget* CDeviceConfigWidget::functionPage(int id) const
{
    const int index = pageIndex(id);
    return index < 0 ? nullptr : m_pages[size_t(index)];
}

QWidget* CDeviceConfigWidget::currentPage() const
{
    return m_stack->currentWidget();
}

// The window opens on the panel each time, not on the page that was left open.
void CDeviceConfigWidget::showEvent(QShowEvent* event)
{
    m_stack->setCurrentWidget(m_panel);
    QWidget::showEvent(event);
}

// For a page built on CConfigPageBase, becoming visible is what starts the read of its record. An
// id without a page leaves the stack as it is.
void CDeviceConfigWidget::onFunctionSelected(int id)
{
    if (QWidget* page = functionPage(id))
        m_stack->setCurrentWidget(page);
}

void CDeviceConfigWidget::onReturnMainPanel()
{
    m_stack->setCurrentWidget(m_panel);
}

void CDeviceConfigWidget::onBindDeviceChannel(long device, int channel)
{
    // A second click on the same channel does not reload the page, though deviceChanged() is still
    // emitted below.
    if (device != m_device || channel != m_channel) {
        // Both members are set before the page is shown anew, because its read request is answered
        // with them; the other order would read the previous channel.
        m_device = device;
        m_channel = channel;
        // Channel -1 names no single channel, so the window goes back to the panel instead of
        // reloading a page.
        if (channel == -1)
            onReturnMainPanel();
        else
            onUpdateCurrentConfigPage();
    }
    emit deviceChanged(device, channel);
}

// Hiding and showing sends the page a new show event, and a CConfigPageBase page reads its record
// in there. A mere repaint would keep the old channel's values.
void CDeviceConfigWidget::onUpdateCurrentConfigPage()
{
    QWidget* current = m_stack->currentWidget();
    if (!current)
        return;
    current->hide();
    current->show();
}

void CDeviceConfigWidget::onGetDeviceConfig(int code, char* buffer, int size)
{
    // A request without a bound device ends here with no answer, so a page that was disabled by
    // its showEvent() stays disabled.
    if (m_device <= 0 || !buffer || size <= 0)
        return;
    // Stays -1 except for alarm inputs. With no alarm inputs, 4 analog and 2 digital channels,
    // channel 4 gives 1 and channel 3 keeps -1; a device with alarm inputs of its own gives 0 for
    // every channel.
    int extra = -1;
    if (code == OVK_CFG_ALARM_IN) {
        // Zeroed, so that counts which are not filled in read as 0 and leave extra at -1.
        OVK_DeviceInfo info{};
        CGlobalLogic::instance()->getDeviceInfo(m_device, &info);
        if (info.AlarmInputChan != 0)
            extra = 0;
        else if (info.DigitalChan > 0 && m_channel >= info.AnalogChan)
            extra = 1;
    }
    // Noted before the request goes out, so that the answer cannot come in ahead of its own start.
    CConfigRequests::instance().readStarted(buffer);
    CGlobalLogic::instance()->getDeviceConfig(m_device, m_channel, code, buffer, size, extra);
}

// A page whose read failed or is still in flight holds zeros or another device's record.
int CDeviceConfigWidget::recordReadResult(const char* buffer) const
{
    const CConfigRequests& requests = CConfigRequests::instance();
    // Asked for the bound device and channel, because a buffer filled for another channel must not
    // count as read.
    const int lastRead = requests.lastReadResult(buffer, m_device, m_channel);
    // If a read gave 1 and a second one is running, the result is -2 until the answer arrives. An
    // earlier failure is passed on unchanged, so the tip can name it.
    if (requests.readsInFlight(buffer) > 0 && lastRead > 0)
        return kNoDevice;
    return lastRead;
}

// Pages ask before they write; this keeps anything that sends a buffer directly to the rule.
void CDeviceConfigWidget::onSaveDeviceConfig(int code, char* buffer, int size)
{
    const int read = recordReadResult(buffer);
    if (read <= 0) {
        FancyMessageBox::showMessage(CConfigPageBase::resultTip(code, true, read));
        return;
    }
    // The device and channel are the pair that the check above has just used, so a record goes
    // back to where it was read from.
    CGlobalLogic::instance()->setDeviceConfig(m_device, m_channel, code, buffer, size);
}

// data points to the buffer that the page sent with its request. The page therefore already holds
// the record, and updateConfig() needs to carry no pointer.
void CDeviceConfigWidget::onDeviceConfigUpdate(long device, int channel, int code, const char* data,
                                               int size, int result)
{
    // Only the last of several reads into one buffer loads its page.
    if (data && !CConfigRequests::instance().readAnswered(data, device, channel, result))
        return;
    // Comes after readAnswered(), so that an answer for a channel the user has left still ends its
    // read. Tested earlier, it would leave the buffer counted as in flight, and saving from it
    // would stay blocked.
    if (device != m_device || channel != m_channel)
        return;
    // Zero counts as a failure too. This is tested before data, so a failed read without a buffer
    // is still reported.
    if (result <= 0) {
        emit notifyUpdateConfigResult(code, result);
        return;
    }
    if (!data)
        return;
    // A record of a checked code is dropped when its size differs from the table's, so that no
    // page reads it with the wrong layout. Codes without a table entry, or above this bound, pass
    // without the check.
    if (code <= OVK_CFG_DIGITAL_REMOTE_CHANNEL) {
        const MorrowCodeInfo* info = morrowCodeInfo(code);
        if (info && info->has(MORROW_CODE_CHECKED) && size != info->bytes)
            return;
    }
    // The refresh goes on to updateConfig() as well. The cast only fits the signal's parameter
    // type.
    if (code == OVK_CFG_USER_MANAGE_REFRESH)
        emit updateUserManagerInfo(device, channel, code, const_cast<char*>(data), result);
    emit updateConfig(code, device, channel);
}

// Sends each result where it belongs. A mail test ends at its own signal, while a user or group
// change is announced on its own signal and then handled like any other save.
void CDeviceConfigWidget::onDeviceConfigSaved(long device, int channel, int code, int result)
{
    if (code == OVK_CFG_NET_EMAIL_TEST) {
        emit updateNetEmailTestResult(device, channel, result);
        return;
    }
    // Relies on the codes from adding a user to deleting a group being consecutive; a code placed
    // between them would be taken for a user change.
    if (code >= OVK_CFG_ADD_USER && code <= OVK_CFG_DELETE_GROUP)
        emit updateUserManagerResult(device, channel, code, result);
    // The same result for another code goes to the pages as an ordinary failure.
    if (code == OVK_CFG_OUTPUT_MODE && result == kNameTooLong) {
        FancyMessageBox::showMessage(tr("channel name is too long"));
        return;
    }
    if (result != kRestartNeeded) {
        // Goes to the connected pages, and the one with this code shows the tip.
        emit notifySaveConfigResult(code, result);
        return;
    }
    const QString text = tr("Save Config") + CGlobalLogic::errorText(kRestartNeeded) +
                         QStringLiteral(",") + tr("Whether to restart immediately?");
    // Escape and closing the box answer "No".
    const int answer = CMessageBox::question(QApplication::activeWindow(), tr("Prompt"), text,
                                             tr("Yes"), tr("No"), QString(), 0, 1);
    // The answer is the index of the button, and 0 is "Yes". The restart goes to the device that
    // was saved, which need not be the one bound by now.
    if (answer == 0)
        CGlobalLogic::instance()->rebootDevice(device);
}

// The signal carries a bare pointer into the list. Keeping the list in a member leaves that
// pointer valid until the next answer replaces it, where the parameter would be gone on return.
void CDeviceConfigWidget::onDeviceConfigGetEncodeBitRateValue(long, int, int stream,
                                                              QByteArray list, int value)
{
    m_bitRateList = list;
    emit updateEncodeBitRateValue(stream, m_bitRateList.data(), value);
}

// The list is kept in a member for the same reason as the bit rates, and apart from them, so
// neither answer overwrites the other.
void CDeviceConfigWidget::onUpdateQualifiedRate(long, int, int stream, QByteArray list)
{
    m_qualifiedList = list;
    emit updateQualifiedRate(stream, m_qualifiedList.data());
}

// record must point to a whole ENCODE_CONFIG_INFO, since the bytes are cast without a check. The
// channel argument comes from the page and is passed on beside the bound m_channel.
void CDeviceConfigWidget::ongetCodeStearmValue(char* record, int channel, int stream, int* list)
{
    CGlobalLogic::instance()->getDeviceEncodeConfigBitRateValue(
        m_device, m_channel, reinterpret_cast<ENCODE_CONFIG_INFO*>(record), channel, stream, list);
}

// format is cast in the same way and must point to an SDK_VIDEO_FORMAT.
void CDeviceConfigWidget::ongetCodeStearmValueByFrameChanged(char* record, int channel,
                                                             char* format, int stream, int* list)
{
    CGlobalLogic::instance()->getDeviceEncodeConfigBitRateValueByFrameChanged(
        m_device, m_channel, reinterpret_cast<ENCODE_CONFIG_INFO*>(record), channel,
        reinterpret_cast<SDK_VIDEO_FORMAT*>(format), stream, list);
}

// With no single channel bound, m_channel is -1 and the picture is taken from channel 0.
void CDeviceConfigWidget::onCatchPicture()
{
    CGlobalLogic::instance()->captureByChannel(m_device, m_channel == -1 ? 0 : m_channel, 0);
}

// Passes on the path alone, whichever device and channel the picture came from.
void CDeviceConfigWidget::onCapturePictureByDeviceConfig(long, int, int, QString path)
{
    emit updateCapturePic(path);
}
