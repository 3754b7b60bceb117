#include "cfuncwidgetmanager.h"

#include "cbackupwidget.h"
#include "cdesktopinfotipwidget.h"
#include "cdeviceconfigwidget.h"
#include "cdevicemanagerwidget.h"
#include "cgloballogic.h"
#include "cplaybackwidget.h"
#include "crealplaywidget.h"

#include <QFile>
#include <QList>

namespace {

constexpr int kNoRight = -1;
constexpr int kAlarmListPage = 12;
constexpr int kDesktopTipPage = 33;

struct PageKind
{
    int id;
    int right; // bit of OVK_UserRight the user needs, or kNoRight
    int windowBase;
    // construct<Page> or constructWithWindows<Page>; null while the id has no page
    CFuncWidgetManager::PageConstructor construct;
};

// Every page id the program knows; the "Monitor" button's id needs a right but is never a page.
// The system settings (11) take the client-configuration right and the device-list backup (34)
// the device manager's, so that neither is open to every user.
const PageKind PAGE_KINDS[] = {
    {CFuncWidgetManager::kMonitorButton, OVK_RIGHT_MONITOR_PROJ, 0, nullptr},
    {2, OVK_RIGHT_MONITOR_PROJ, 0, &CFuncWidgetManager::constructWithWindows<CRealPlayWidget>},
    {3, OVK_RIGHT_MONITOR_PROJ, 64, &CFuncWidgetManager::constructWithWindows<CRealPlayWidget>},
    {4, OVK_RIGHT_MONITOR_PROJ, 128, &CFuncWidgetManager::constructWithWindows<CRealPlayWidget>},
    {5, OVK_RIGHT_MONITOR_PROJ, 192, &CFuncWidgetManager::constructWithWindows<CRealPlayWidget>},
    {6, OVK_RIGHT_DEVICE_MANAGER, 0, &CFuncWidgetManager::construct<CDeviceManagerWidget>},
    {7, OVK_RIGHT_PLAYBACK, 256, &CFuncWidgetManager::constructWithWindows<CPlaybackWidget>},
    {8, OVK_RIGHT_RECORD, 0, nullptr},
    {9, OVK_RIGHT_CLIENT_LOG, 0, nullptr},
    {10, kNoRight, 0, nullptr},
    {11, OVK_RIGHT_CLIENT_CONFIG, 0, nullptr},
    {kAlarmListPage, kNoRight, 0, nullptr},
    {13, OVK_RIGHT_DEVICE_CONFIG, 0, &CFuncWidgetManager::construct<CDeviceConfigWidget>},
    {14, OVK_RIGHT_ALARM_CONFIG, 0, nullptr},
    {15, kNoRight, 0, nullptr},
    {16, OVK_RIGHT_EMAP, 0, nullptr},
    {kDesktopTipPage, kNoRight, 0, &CFuncWidgetManager::construct<CDesktopInfoTipWidget>},
    {34, OVK_RIGHT_DEVICE_MANAGER, 0, &CFuncWidgetManager::construct<CBackupWidget>},
};

const PageKind* pageKind(int id)
{
    for (const PageKind& kind : PAGE_KINDS) {
        if (kind.id == id)
            return &kind;
    }
    return nullptr;
}

int liveSlot(int id)
{
    const int slot = id - CFuncWidgetManager::kFirstLivePage;
    return slot >= 0 && slot < CFuncWidgetManager::kLivePages ? slot : -1;
}

CFuncWidgetManager* g_instance = nullptr;

} // namespace

CFuncWidgetManager* CFuncWidgetManager::instance()
{
    if (!g_instance)
        g_instance = new CFuncWidgetManager;
    return g_instance;
}

void CFuncWidgetManager::destroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

CFuncWidgetManager::CFuncWidgetManager()
{
    for (const PageKind& kind : PAGE_KINDS) {
        if (kind.construct)
            m_constructors.insert(kind.id, kind.construct);
    }
    connect(CGlobalLogic::instance(), &CGlobalLogic::capturePicture, this,
            &CFuncWidgetManager::onPictureCaptured);
}

// A page sitting in a window goes with that window; one that never got there goes here.
CFuncWidgetManager::~CFuncWidgetManager()
{
    const QList<QPointer<QWidget>> pages = m_pages.values();
    for (const QPointer<QWidget>& page : pages) {
        if (page && !page->parent())
            delete page.data();
    }
}

QWidget* CFuncWidgetManager::page(int id)
{
    if (QWidget* built = m_pages.value(id))
        return built;
    const PageConstructor construct = m_constructors.value(id);
    const PageKind* kind = pageKind(id);
    if (!construct || !kind)
        return nullptr;
    QWidget* built = construct(kind->windowBase);
    m_pages.insert(id, built);
    return built;
}

QWidget* CFuncWidgetManager::getFuncWidget(int id)
{
    QWidget* widget = page(id);
    if (!widget)
        return nullptr;
    if (const int slot = liveSlot(id); slot >= 0)
        m_monitorOpen[slot] = true;
    if (id == kDesktopTipPage && !m_pages.value(kAlarmListPage)) {
        if (QWidget* alarms = page(kAlarmListPage))
            alarms->hide();
    }
    widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return widget;
}

bool CFuncWidgetManager::hasPage(int id) const
{
    return m_pages.value(id) || (m_constructors.value(id) && pageKind(id));
}

bool CFuncWidgetManager::hasPower(int id)
{
    const PageKind* kind = pageKind(id);
    if (!kind || kind->right == kNoRight)
        return true;
    return (CGlobalLogic::instance()->getUserPower(kind->right) & 0xff) != 0;
}

int CFuncWidgetManager::takeFreeMonitorPage(int id)
{
    if (id != kMonitorButton)
        return -1;
    for (int slot = 0; slot < kLivePages; ++slot) {
        if (!m_monitorOpen[slot]) {
            m_monitorOpen[slot] = true;
            return slot;
        }
    }
    return -1;
}

bool CFuncWidgetManager::isMonitorPageOpen(int slot) const
{
    return slot >= 0 && slot < kLivePages && m_monitorOpen[slot];
}

int CFuncWidgetManager::closeMonitorPage(int id)
{
    if (const int slot = liveSlot(id); slot >= 0)
        m_monitorOpen[slot] = false;
    return id;
}

void CFuncWidgetManager::setPageConstructor(int id, PageConstructor construct)
{
    m_constructors.insert(id, construct);
}

void CFuncWidgetManager::setCaptureDialog(std::unique_ptr<ICaptureDialog> dialog)
{
    m_captureDialog = std::move(dialog);
}

// The dialog runs its own event loop, in which further captures arrive here again; they wait
// their turn, since one dialog cannot show two pictures at once.
void CFuncWidgetManager::onPictureCaptured(long device, int channel, int window, QString path)
{
    m_captures.enqueue({device, channel, window, path});
    if (m_showingCapture)
        return;
    m_showingCapture = true;
    while (!m_captures.isEmpty()) {
        const Capture capture = m_captures.dequeue();
        if (!m_captureDialog)
            continue;
        const bool kept = m_captureDialog->showCapture(capture.device, capture.channel,
                                                       capture.window, capture.path);
        if (!kept && !capture.path.isEmpty())
            QFile::remove(capture.path);
    }
    m_showingCapture = false;
}
