/*
 * Runs the read and save cycle of a configuration page over one buffer. Showing the page disables
 * it, connects it to the current host and asks for the record; the host's answer, good or bad,
 * enables it again. A save goes out only while the host vouches for the buffer, and otherwise the
 * operator gets a tip. The host's signals carry a code, which each handler compares with the
 * page's own before acting.
 */
#include "cconfigpagebase.h"

#include "cconfigpagehost.h"
#include "cconfigrequests.h"
#include "cgloballogic.h"
#include "fancymessagebox.h"
#include "morrow.h"

#include <QtEndian>
#include <cstring>

namespace {

struct PageTitle
{
    int code;
    const char* title;
};

// The context given here has to stay this class's name, because pageTitle looks the titles up
// through the class's own tr().
const PageTitle PAGE_TITLES[] = {
    {OVK_CFG_NET_COMMON, QT_TRANSLATE_NOOP("CConfigPageBase", "TCP/IP")},
    {OVK_CFG_NET_DAS, QT_TRANSLATE_NOOP("CConfigPageBase", "DAS")},
    {OVK_CFG_NET_CLOUD, QT_TRANSLATE_NOOP("CConfigPageBase", "Cloud")},
    {OVK_CFG_NET_EMAIL, QT_TRANSLATE_NOOP("CConfigPageBase", "Email")},
    {OVK_CFG_NET_FTP, QT_TRANSLATE_NOOP("CConfigPageBase", "FTP")},
    {OVK_CFG_NET_DDNS, QT_TRANSLATE_NOOP("CConfigPageBase", "DDNS")},
    {OVK_CFG_NET_PPPOE, QT_TRANSLATE_NOOP("CConfigPageBase", "PPOE")},
    {OVK_CFG_NET_RTSP, QT_TRANSLATE_NOOP("CConfigPageBase", "RTSP")},
    {OVK_CFG_GENERAL, QT_TRANSLATE_NOOP("CConfigPageBase", "System")},
    {OVK_CFG_ENCODE, QT_TRANSLATE_NOOP("CConfigPageBase", "Encode")},
    {OVK_CFG_PTZ, QT_TRANSLATE_NOOP("CConfigPageBase", "PTZ")},
    {OVK_CFG_CAMERA_PARAM, QT_TRANSLATE_NOOP("CConfigPageBase", "Camera")},
    {OVK_CFG_ABNORMAL_ALARM, QT_TRANSLATE_NOOP("CConfigPageBase", "Exception")},
    {OVK_CFG_MOTION_ALARM, QT_TRANSLATE_NOOP("CConfigPageBase", "Motion Detect")},
    {OVK_CFG_SHELTER_ALARM, QT_TRANSLATE_NOOP("CConfigPageBase", "Camera Masking")},
    {OVK_CFG_VIDEO_LOSS_ALARM, QT_TRANSLATE_NOOP("CConfigPageBase", "Video Loss Detect")},
};

} // namespace

CConfigPageBase::CConfigPageBase(QWidget* parent)
    : CLoadingWidget(parent), m_buffer(CConfigRequests::instance().allocate(kBufferBytes))
{
    // Pages take the skin's window colour by their object names.
    setAttribute(Qt::WA_StyledBackground);
}

CConfigPageBase::~CConfigPageBase()
{
    // Returned to the object that allocated it, which also keeps the read results under this
    // buffer's address.
    CConfigRequests::instance().release(m_buffer);
}

void CConfigPageBase::bindConfigBuffer(int code, char** record, int size)
{
    if (!record)
        return;
    // Until this call the code is 0 and the size is the whole buffer. The record must fit into
    // kBufferBytes, and the pointer handed out holds until the page is destroyed.
    m_code = code;
    m_size = size;
    *record = m_buffer;
}

QString CConfigPageBase::pageTitle(int code)
{
    for (const PageTitle& entry : PAGE_TITLES) {
        if (entry.code == code)
            return tr(entry.title);
    }
    return QString();
}

QString CConfigPageBase::resultTip(int code, bool save, int result)
{
    return pageTitle(code) + QLatin1Char(' ') + (save ? tr("Save Config") : tr("Get Config")) +
           QLatin1Char(' ') + CGlobalLogic::errorText(result);
}

QString CConfigPageBase::nothingSavedTip(int code)
{
    // For a code without a title the text would begin with a space, which trimmed() takes off.
    return (pageTitle(code) + QLatin1Char(' ') + tr("Save Config") + QStringLiteral(": ") +
            tr("the page holds no values from the device, so nothing was saved"))
        .trimmed();
}

bool CConfigPageBase::saveAllowed() const
{
    const CConfigPageHost* host = CConfigPageHost::current();
    // Without a host nothing can vouch for the buffer, so the answer is no. A result of 0 or less
    // covers a failed read and one still out.
    return host && host->recordReadResult(m_buffer) > 0;
}

void CConfigPageBase::showEvent(QShowEvent* event)
{
    CLoadingWidget::showEvent(event);
    setEnabled(false);
    // The function panel waits for its record without covering its buttons.
    if (m_code == 0)
        emit hideLoading();
    if (CConfigPageHost* window = CConfigPageHost::current()) {
        // A page can be shown many times. Without these disconnects each show would add another
        // set of connections, and one request or result would then be handled several times.
        disconnect(this, &CConfigPageBase::getConfig, window, &CConfigPageHost::onGetDeviceConfig);
        disconnect(this, &CConfigPageBase::saveConfig, window,
                   &CConfigPageHost::onSaveDeviceConfig);
        disconnect(window, &CConfigPageHost::updateConfig, this, &CConfigPageBase::onUpdateConfig);
        disconnect(window, &CConfigPageHost::notifySaveConfigResult, this,
                   &CConfigPageBase::onNotifySavedResult);
        disconnect(window, &CConfigPageHost::notifyUpdateConfigResult, this,
                   &CConfigPageBase::onNotifyUpdateResult);
        connect(this, &CConfigPageBase::getConfig, window, &CConfigPageHost::onGetDeviceConfig);
        connect(this, &CConfigPageBase::saveConfig, window, &CConfigPageHost::onSaveDeviceConfig);
        connect(window, &CConfigPageHost::updateConfig, this, &CConfigPageBase::onUpdateConfig);
        connect(window, &CConfigPageHost::notifySaveConfigResult, this,
                &CConfigPageBase::onNotifySavedResult);
        connect(window, &CConfigPageHost::notifyUpdateConfigResult, this,
                &CConfigPageBase::onNotifyUpdateResult);
    }
    // Comes after the connections, since a signal sent before them would reach no host. With no
    // host the page stays disabled.
    emit getConfig(m_code, m_buffer, m_size);
}

void CConfigPageBase::onUpdateConfig(int code, long, int)
{
    if (code == m_code)
        setEnabled(true);
}

void CConfigPageBase::onSaveConfig()
{
    if (!saveAllowed()) {
        FancyMessageBox::showMessage(nothingSavedTip(m_code));
        return;
    }
    emit saveConfig(m_code, m_buffer, m_size);
}

void CConfigPageBase::onNotifyUpdateResult(int code, int result)
{
    if (code != m_code)
        return;
    const QString tip = resultTip(code, false, result);
    // Enabled after a failed read too, so the page isn't left locked; onSaveConfig still asks
    // saveAllowed before it sends anything.
    setEnabled(true);
    FancyMessageBox::showMessage(tip);
}

void CConfigPageBase::onNotifySavedResult(int code, int result)
{
    if (code == m_code)
        FancyMessageBox::showMessage(resultTip(code, true, result));
}

// Writes the value out high byte first and reads it back in the machine's order. On a
// little-endian machine 0x01020304 becomes 0x04030201, and a second call restores it.
int swapIPv4ByteOrder(int value)
{
    uchar bytes[4];
    qToBigEndian(quint32(value), bytes);
    quint32 swapped;
    std::memcpy(&swapped, bytes, sizeof swapped);
    return int(swapped);
}
