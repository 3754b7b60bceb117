#include "cfuncwidgetmanager.h"

#include "cglobaldata.h"
#include "cgloballogic.h"
#include "cuserpower.h"

#include <QFile>
#include <QList>

namespace {

constexpr int kNoRight = -1;

struct PageKind
{
    int id;
    int right; // bit of OVK_UserRight the user needs, or kNoRight
    int windowBase;
};

// Every page id the program knows; the "Monitor" button's id needs a right but is never a page.
// The system settings (11) take the client-configuration right, so that they are not open to
// every user. The device-list backup (34) needs none: importing an exported list is how a user
// without the device manager's right gets devices into the list of their own.
const PageKind PAGE_KINDS[] = {
    {CFuncWidgetManager::MonitorButton, OVK_RIGHT_MONITOR_PROJ, 0},
    {CFuncWidgetManager::FirstLivePage, OVK_RIGHT_MONITOR_PROJ, 0},
    {CFuncWidgetManager::FirstLivePage + 1, OVK_RIGHT_MONITOR_PROJ, 64},
    {CFuncWidgetManager::FirstLivePage + 2, OVK_RIGHT_MONITOR_PROJ, 128},
    {CFuncWidgetManager::FirstLivePage + 3, OVK_RIGHT_MONITOR_PROJ, 192},
    {CFuncWidgetManager::DeviceManagerPage, OVK_RIGHT_DEVICE_MANAGER, 0},
    {CFuncWidgetManager::PlaybackPage, OVK_RIGHT_PLAYBACK, CGlobalData::kPlaybackWindowBase},
    {CFuncWidgetManager::RecordSettingsPage, OVK_RIGHT_RECORD, 0},
    {CFuncWidgetManager::LogPage, OVK_RIGHT_CLIENT_LOG, 0},
    {CFuncWidgetManager::TourPage, kNoRight, 0},
    {CFuncWidgetManager::SystemSettingsPage, OVK_RIGHT_CLIENT_CONFIG, 0},
    {CFuncWidgetManager::AlarmListPage, kNoRight, 0},
    {CFuncWidgetManager::DeviceConfigPage, OVK_RIGHT_DEVICE_CONFIG, 0},
    {CFuncWidgetManager::AlarmConfigPage, OVK_RIGHT_ALARM_CONFIG, 0},
    {CFuncWidgetManager::UserPage, kNoRight, 0},
    {CFuncWidgetManager::EMapPage, OVK_RIGHT_EMAP, 0},
    {CFuncWidgetManager::DesktopTipPage, kNoRight, 0},
    {CFuncWidgetManager::BackupPage, kNoRight, 0},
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
    const int slot = id - CFuncWidgetManager::FirstLivePage;
    return slot >= 0 && slot < CFuncWidgetManager::kLivePages ? slot : -1;
}

CFuncWidgetManager* g_instance = nullptr;
QHash<int, CFuncWidgetManager::PageConstructor> g_programPages;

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

void CFuncWidgetManager::setProgramPages(std::initializer_list<PageConstructorEntry> pages)
{
    g_programPages.clear();
    for (const PageConstructorEntry& entry : pages)
        g_programPages.insert(entry.id, entry.construct);
}

CFuncWidgetManager::CFuncWidgetManager() : m_constructors(g_programPages)
{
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
    if (id == DesktopTipPage && !m_pages.value(AlarmListPage)) {
        if (QWidget* alarms = page(AlarmListPage))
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
    return CUserPower::granted(kind->right);
}

int CFuncWidgetManager::takeFreeMonitorPage(int id)
{
    if (id != MonitorButton)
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
