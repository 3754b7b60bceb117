/*
 * Stands between the configuration pages and the bound device. Pages ask it to read or save a
 * buffer, and it passes the request on once its checks hold. CConfigRequests remembers how reads
 * into each buffer ended, and takeAnswer decides whether an answer may load a page.
 */
#include "cconfigpagehost.h"

#include "cconfigpagebase.h"
#include "cconfigrequests.h"
#include "cfuncwidgetmanager.h"
#include "fancymessagebox.h"
#include "morrow.h"

namespace {

constexpr int kNoDevice = -2;

CConfigPageHost* factoryWindow()
{
    return qobject_cast<CConfigPageHost*>(
        CFuncWidgetManager::instance()->getFuncWidget(CFuncWidgetManager::DeviceConfigPage));
}

CConfigPageHost::Lookup g_lookup = &factoryWindow;

} // namespace

CConfigPageHost::CConfigPageHost(QWidget* parent) : QWidget(parent) {}

void CConfigPageHost::setLookup(Lookup lookup)
{
    // Null brings back the default lookup, so g_lookup can be called without a check.
    g_lookup = lookup ? lookup : &factoryWindow;
}

CConfigPageHost* CConfigPageHost::current()
{
    return g_lookup();
}

void CConfigPageHost::setBound(long device, int channel)
{
    m_device = device;
    m_channel = channel;
}

// A page whose read failed or is still in flight holds zeros or another device's record.
int CConfigPageHost::recordReadResult(const char* buffer) const
{
    const CConfigRequests& requests = CConfigRequests::instance();
    const int lastRead = requests.lastReadResult(buffer, m_device, m_channel);
    // An earlier good result doesn't count while a new read is out, as the buffer may change at
    // any moment; an earlier failure is returned as it is.
    if (requests.readsInFlight(buffer) > 0 && lastRead > 0)
        return kNoDevice;
    return lastRead;
}

void CConfigPageHost::onGetDeviceConfig(int code, char* buffer, int size)
{
    if (m_device <= 0 || !buffer || size <= 0)
        return;
    // Counted before the request goes out, so the buffer is already barred from saving when an
    // answer comes.
    CConfigRequests::instance().readStarted(buffer);
    requestRecord(code, buffer, size);
}

// Pages ask before they write; this keeps anything that sends a buffer directly to the rule.
void CConfigPageHost::onSaveDeviceConfig(int code, char* buffer, int size)
{
    if (recordReadResult(buffer) <= 0) {
        FancyMessageBox::showMessage(CConfigPageBase::nothingSavedTip(code));
        return;
    }
    sendRecord(code, buffer, size);
}

// Unlike onSaveDeviceConfig, this needs no earlier read of the buffer, only a bound device.
void CConfigPageHost::onSendOperation(int code, char* buffer, int size)
{
    if (boundDevice() <= 0 || !buffer || size <= 0)
        return;
    sendRecord(code, buffer, size);
}

bool CConfigPageHost::takeAnswer(long device, int channel, int code, const char* data, int size,
                                 int result)
{
    // Only the last of several reads into one buffer loads its page.
    if (data && !CConfigRequests::instance().readAnswered(data, device, channel, result))
        return false;
    // Checked after readAnswered, so an answer for a device or channel no longer bound is still
    // booked.
    if (device != m_device || channel != m_channel)
        return false;
    if (result <= 0) {
        emit notifyUpdateConfigResult(code, result);
        return false;
    }
    if (!data)
        return false;
    // The size is compared only for codes up to this one whose info asks for it; others pass with
    // any size.
    if (code <= OVK_CFG_DIGITAL_REMOTE_CHANNEL) {
        const MorrowCodeInfo* info = morrowCodeInfo(code);
        if (info && info->has(MORROW_CODE_CHECKED) && size != info->bytes)
            return false;
    }
    return true;
}
