/*
 * Carries one device record between a settings page and the config window. A page holds one buffer
 * for its whole life; bindConfigBuffer() ties it to a code and size, and must do so before the
 * page is shown, because showEvent() sends both with the read request. The page is disabled until
 * onUpdateConfig() or onNotifyUpdateResult() hears the answer for its code. Saving sends the same
 * buffer back, and only if its last read succeeded.
 */
#include "cconfigpagebase.h"

#include "cconfigrequests.h"
#include "cdeviceconfigwidget.h"
#include "cfuncwidgetmanager.h"
#include "cgloballogic.h"
#include "fancymessagebox.h"

#include <QtEndian>
#include <cstring>

namespace {

constexpr int kConfigWindowPage = 13;
// The read result when there is no config window. Results of 0 or less count as failed, so it
// blocks saving too.
constexpr int kNoDevice = -2;

// Titles are only marked for translation here; pageTitle() translates them at each lookup. A code
// without a row gets an empty title.
struct PageTitle
{
    int code;
    const char* title;
};

const PageTitle PAGE_TITLES[] = {
    {2, QT_TRANSLATE_NOOP("CConfigPageBase", "TCP/IP")},
    {3, QT_TRANSLATE_NOOP("CConfigPageBase", "DAS")},
    {4, QT_TRANSLATE_NOOP("CConfigPageBase", "Cloud")},
    {5, QT_TRANSLATE_NOOP("CConfigPageBase", "Email")},
    {7, QT_TRANSLATE_NOOP("CConfigPageBase", "FTP")},
    {8, QT_TRANSLATE_NOOP("CConfigPageBase", "DDNS")},
    {9, QT_TRANSLATE_NOOP("CConfigPageBase", "PPOE")},
    {10, QT_TRANSLATE_NOOP("CConfigPageBase", "RTSP")},
    {35, QT_TRANSLATE_NOOP("CConfigPageBase", "System")},
    {37, QT_TRANSLATE_NOOP("CConfigPageBase", "Encode")},
    {40, QT_TRANSLATE_NOOP("CConfigPageBase", "PTZ")},
    {41, QT_TRANSLATE_NOOP("CConfigPageBase", "Camera")},
    {42, QT_TRANSLATE_NOOP("CConfigPageBase", "Exception")},
    {43, QT_TRANSLATE_NOOP("CConfigPageBase", "Motion Detect")},
    {44, QT_TRANSLATE_NOOP("CConfigPageBase", "Camera Masking")},
    {45, QT_TRANSLATE_NOOP("CConfigPageBase", "Video Loss Detect")},
};

// Null when the manager has no such widget or it is of another type, so callers test it.
CDeviceConfigWidget* configWindow()
{
    return qobject_cast<CDeviceConfigWidget*>(
        CFuncWidgetManager::instance()->getFuncWidget(kConfigWindowPage));
}

} // namespace

CConfigPageBase::CConfigPageBase(QWidget* parent)
    : CLoadingWidget(parent), m_buffer(CConfigRequests::instance().allocate(kBufferBytes))
{
    // Pages take the skin's window colour by their object names.
    setAttribute(Qt::WA_StyledBackground);
}

// Handed back instead of deleted, because a read may still be due to write into it.
CConfigPageBase::~CConfigPageBase()
{
    CConfigRequests::instance().release(m_buffer);
}

// size must not exceed kBufferBytes, the length of the buffer that the read will fill. A null
// record leaves the page unbound.
void CConfigPageBase::bindConfigBuffer(int code, char** record, int size)
{
    if (!record)
        return;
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

// For code 40 with save false, the untranslated tip is "PTZ Get Config" followed by the error
// text.
QString CConfigPageBase::resultTip(int code, bool save, int result)
{
    return pageTitle(code) + QLatin1Char(' ') + (save ? tr("Save Config") : tr("Get Config")) +
           QLatin1Char(' ') + CGlobalLogic::errorText(result);
}

int CConfigPageBase::recordReadResult() const
{
    const CDeviceConfigWidget* window = configWindow();
    return window ? window->recordReadResult(m_buffer) : kNoDevice;
}

bool CConfigPageBase::saveAllowed() const
{
    return recordReadResult() > 0;
}

// Each show reads the record afresh, which the window uses to reload a page by hiding and showing
// it. The page is disabled first so that old values cannot be edited while the read runs.
void CConfigPageBase::showEvent(QShowEvent* event)
{
    CLoadingWidget::showEvent(event);
    setEnabled(false);
    // The function panel waits for its record without covering its buttons.
    if (m_code == 0)
        emit hideLoading();
    CDeviceConfigWidget* window = configWindow();
    if (window) {
        // This runs at every show, and connect() adds a further connection each time. Without the
        // disconnects, a third show would make one save go out three times.
        disconnect(this, &CConfigPageBase::getConfig, window,
                   &CDeviceConfigWidget::onGetDeviceConfig);
        disconnect(this, &CConfigPageBase::saveConfig, window,
                   &CDeviceConfigWidget::onSaveDeviceConfig);
        disconnect(window, &CDeviceConfigWidget::updateConfig, this,
                   &CConfigPageBase::onUpdateConfig);
        disconnect(window, &CDeviceConfigWidget::notifySaveConfigResult, this,
                   &CConfigPageBase::onNotifySavedResult);
        disconnect(window, &CDeviceConfigWidget::notifyUpdateConfigResult, this,
                   &CConfigPageBase::onNotifyUpdateResult);
        connect(this, &CConfigPageBase::getConfig, window, &CDeviceConfigWidget::onGetDeviceConfig);
        connect(this, &CConfigPageBase::saveConfig, window,
                &CDeviceConfigWidget::onSaveDeviceConfig);
        connect(window, &CDeviceConfigWidget::updateConfig, this, &CConfigPageBase::onUpdateConfig);
        connect(window, &CDeviceConfigWidget::notifySaveConfigResult, this,
                &CConfigPageBase::onNotifySavedResult);
        connect(window, &CDeviceConfigWidget::notifyUpdateConfigResult, this,
                &CConfigPageBase::onNotifyUpdateResult);
    }
    // Comes last, since the window hears it only through the connections made above.
    emit getConfig(m_code, m_buffer, m_size);
}

// The window's signal reaches the pages that have connected to it, so each picks out its own code.
void CConfigPageBase::onUpdateConfig(int code, long, int)
{
    if (code == m_code)
        setEnabled(true);
}

void CConfigPageBase::onSaveConfig()
{
    // Zero is refused along with the negative results, and the tip names the read's result as the
    // reason.
    const int read = recordReadResult();
    if (read <= 0) {
        FancyMessageBox::showMessage(resultTip(m_code, true, read));
        return;
    }
    emit saveConfig(m_code, m_buffer, m_size);
}

void CConfigPageBase::onNotifyUpdateResult(int code, int result)
{
    if (code != m_code)
        return;
    const QString tip = resultTip(code, false, result);
    // The page can be used again after a failed read, but saving stays blocked until a read
    // succeeds.
    setEnabled(true);
    FancyMessageBox::showMessage(tip);
}

void CConfigPageBase::onNotifySavedResult(int code, int result)
{
    if (code == m_code)
        FancyMessageBox::showMessage(resultTip(code, true, result));
}

// Writes the value as big-endian bytes and reads them back in host order. On a little-endian
// machine 0x0A000001 becomes 0x0100000A; on a big-endian one it stays the same. Applying it twice
// restores the value.
int swapIPv4ByteOrder(int value)
{
    uchar bytes[4];
    qToBigEndian(quint32(value), bytes);
    quint32 swapped;
    std::memcpy(&swapped, bytes, sizeof swapped);
    return int(swapped);
}
