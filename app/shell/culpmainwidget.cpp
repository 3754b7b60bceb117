/*
 * Keeps a table of the functions the window offers and brings their pages to the screen.
 * Construction registers the entries, all but home without a page; onSelectedFuction then adds the
 * tab, fetches the page and puts it on the stack the first time it is asked for. m_functions holds
 * what can be opened, m_stackPages which page sits at which stack index. A page taken into one
 * window's stack leaves the other's, whose onWidgetRemoved drops the tab there, so moving a tab
 * needs no message between windows.
 */
#include "culpmainwidget.h"

#include "cappsettings.h"
#include "capptiming.h"
#include "cbottomwidget.h"
#include "cfuncwidgetmanager.h"
#include "cgloballogic.h"
#include "chomewidget.h"
#include "cmaintabbar.h"
#include "csearchdevicethread.h"
#include "csqllogmanager.h"
#include "cuserpower.h"
#include "fancymessagebox.h"
#include "ilivepage.h"
#include "skin.h"

#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {
constexpr int kTabBarHeight = 70;
constexpr qreal kBorderRadius = 5;
constexpr qreal kMaskRadius = 10;
// The live-view pages, which can ask their window to open another page.
using P = CFuncWidgetManager;
constexpr int kFirstLivePage = P::FirstLivePage;
constexpr int kLastLivePage = P::FirstLivePage + P::kLivePages - 1;
// The home tab's id: no page of the factory.
constexpr int kHome = 0;
// The button of a page without a home button.
constexpr int kNoButton = 0;

enum class Condition
{
    Always,
    Administrator, // the logged-in user's type is 0
    LocalUser,     // the logged-in user is not a cloud account
};

// A page the window can open and its home button (group -1: none).
struct Function
{
    int id;
    const char* title;
    const char* icon;
    int group;
    int button;
    Condition condition;
};

// In the order of registration, which is also the order of the buttons in each group.
const Function kFunctions[] = {
    {kHome, QT_TRANSLATE_NOOP("CULPMainWidget", "Home"), "Home.png", -1, kNoButton,
     Condition::Always},
    {P::FirstLivePage, QT_TRANSLATE_NOOP("CULPMainWidget", "Monitor"), "Monitor.png", 0,
     P::MonitorButton, Condition::Always},
    {P::FirstLivePage + 1, "Monitor", "Monitor.png", -1, kNoButton, Condition::Always},
    {P::FirstLivePage + 2, "Monitor", "Monitor.png", -1, kNoButton, Condition::Always},
    {P::FirstLivePage + 3, "Monitor", "Monitor.png", -1, kNoButton, Condition::Always},
    {P::DeviceManagerPage, QT_TRANSLATE_NOOP("CULPMainWidget", "Device Manager"),
     "DeviceManager.png", 0, P::DeviceManagerPage, Condition::Always},
    {P::PlaybackPage, QT_TRANSLATE_NOOP("CULPMainWidget", "Playback"), "PlayBack.png", 0,
     P::PlaybackPage, Condition::Always},
    {P::RecordSettingsPage, QT_TRANSLATE_NOOP("CULPMainWidget", "Record Settings"),
     "RecordSettings.png", 0, P::RecordSettingsPage, Condition::Always},
    {P::LogPage, QT_TRANSLATE_NOOP("CULPMainWidget", "Log"), "Log.png", 0, P::LogPage,
     Condition::Always},
    {P::AlarmListPage, QT_TRANSLATE_NOOP("CULPMainWidget", "Alarm Info"), "AlarmInfo.png", 0,
     P::AlarmListPage, Condition::Always},
    {P::DeviceConfigPage, QT_TRANSLATE_NOOP("CULPMainWidget", "Device Config"), "DeviceConfig.png",
     1, P::DeviceConfigPage, Condition::Always},
    {P::AlarmConfigPage, QT_TRANSLATE_NOOP("CULPMainWidget", "Alarm Config"), "AlarmConfig.png", 1,
     P::AlarmConfigPage, Condition::Always},
    {P::TourPage, QT_TRANSLATE_NOOP("CULPMainWidget", "Tour Config"), "TourConfig.png", 1,
     P::TourPage, Condition::Always},
    {P::UserPage, QT_TRANSLATE_NOOP("CULPMainWidget", "User Manager"), "UserManager.png", 1,
     P::UserPage, Condition::Administrator},
    {P::SystemSettingsPage, QT_TRANSLATE_NOOP("CULPMainWidget", "System Config"),
     "SystemConfig.png", 1, P::SystemSettingsPage, Condition::Always},
    {P::EMapPage, QT_TRANSLATE_NOOP("CULPMainWidget", "Map"), "Map.png", 2, P::EMapPage,
     Condition::Always},
    {P::BackupPage, QT_TRANSLATE_NOOP("CULPMainWidget", "Backup"), "Backup.png", 2, P::BackupPage,
     Condition::LocalUser},
};

bool isLivePage(int id)
{
    return id >= kFirstLivePage && id <= kLastLivePage;
}

Qt::WindowFlags mainWindowFlags()
{
    return CAppSettings::hasFrame() ? Qt::WindowFlags() : Qt::FramelessWindowHint;
}
} // namespace

CULPMainWidget::CULPMainWidget(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_tabBar(new CMainTabBar(this)), m_stack(new QStackedLayout),
      m_bottom(new CBottomWidget(this)), m_licence(new QLabel(this)), m_home(nullptr)
{
    setObjectName(QStringLiteral("MainWindow"));
    // The style sheet's background reaches a plain QWidget subclass only with this.
    setAttribute(Qt::WA_StyledBackground);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* top = new QFrame(this);
    top->setObjectName(QStringLiteral("MainTop"));
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->setSpacing(0);
    m_tabBar->setTitle(QString());
    m_tabBar->setFixedHeight(kTabBarHeight);
    topLayout->addWidget(m_tabBar);
    layout->addWidget(top);

    m_stack->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_stack);
    m_stack->setCurrentIndex(0);

    layout->addWidget(m_bottom);
    m_bottom->hide();

    m_licence->setObjectName(QStringLiteral("Licence"));
    m_licence->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_licence->setText(CAppSettings::mainLicenceText() + QStringLiteral("   "));
    layout->addWidget(m_licence);

    m_home = new CHomeWidget(this);
    m_home->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Needs m_home in place: home is registered with it as its page, and the buttons are added to
    // it.
    registerFunctions();

    // Connected after the registration, so what the tab bar emits while the home tab is added
    // reaches no slot of this window.
    connect(m_tabBar, &CMainTabBar::dropWidget, this, &CULPMainWidget::onDropWidget);
    connect(m_tabBar, &CMainTabBar::selectedFunction, this, &CULPMainWidget::onSelectedFuction);
    connect(m_tabBar, &CMainTabBar::tabIsEmpty, this, &QWidget::close);
    connect(m_stack, &QStackedLayout::widgetRemoved, this, &CULPMainWidget::onWidgetRemoved);
    connect(m_home, &CHomeWidget::selectedFuction, this, &CULPMainWidget::onSelectedFuction);

    // One search when the window is built; its results fill the model of found devices.
    auto* search = new CSearchDeviceThread(this);
    search->setTimeout(CAppTiming::instance().lanSearchMs);
    search->start(QThread::InheritPriority);
}

CULPMainWidget::~CULPMainWidget()
{
    // The pages leave the stack as the children go; this window no longer answers.
    disconnect(m_stack, nullptr, this, nullptr);
    writeLogout();
    // These windows were built without a parent, so this list is what owns them; each in turn
    // deletes the windows dragged out of it.
    qDeleteAll(m_windows);
    m_windows.clear();
}

// The user is read once, while the window is built: functions whose condition fails get neither a
// button nor an entry in m_functions, and onSelectedFuction ignores their ids.
void CULPMainWidget::registerFunctions()
{
    OVK_UserInfo user;
    CGlobalLogic::instance()->getLoginedUser(&user);
    for (const Function& function : kFunctions) {
        if ((function.condition == Condition::Administrator && user.Type != 0) ||
            (function.condition == Condition::LocalUser && user.cloudAccount != 0))
            continue;
        const QIcon icon(skinPath() + QStringLiteral("/buttons/") + QLatin1String(function.icon));
        QString title = tr(function.title);
        // Live pages are numbered from 1: the page with id kFirstLivePage + 2 becomes
        // "Monitor(3)". The home button below keeps the bare title.
        if (isLivePage(function.id))
            title += QStringLiteral("(%1)").arg(function.id - kFirstLivePage + 1);
        // Only home gets its tab at once and cannot be closed; the others wait until they are
        // selected.
        if (function.id == 0)
            addFunction(0, title, icon, true, false);
        else
            addFunction(function.id, title, icon, false, true);
        if (function.group >= 0)
            m_home->addButton(function.group, tr(function.title), tr(function.title), icon,
                              function.button);
    }
}

int CULPMainWidget::addFunction(int id, const QString& title, const QIcon& icon, bool addTabNow,
                                bool closable)
{
    return registerFunction({id, title, icon, closable, id == 0 ? m_home : nullptr}, addTabNow);
}

int CULPMainWidget::addFunctionWidget(QWidget* page, const QString& title, const QIcon& icon,
                                      bool addTabNow, bool closable, int id)
{
    return registerFunction({id, title, icon, closable, page}, addTabNow);
}

int CULPMainWidget::registerFunction(sTabInfo info, bool addTabNow)
{
    if (addTabNow) {
        // The tab bar's answer becomes the id, so the entry below is stored under the number the
        // tab goes by.
        info.id = m_tabBar->addTab(info.title, info.icon, info.closable, info.page, info.id);
        if (info.page)
            m_stack->addWidget(info.page);
    }
    // Replaces an entry with the same id: a page arriving from another window takes the place of
    // the pageless entry that construction registered.
    m_functions.insert(info.id, info);
    return info.id;
}

void CULPMainWidget::openPage(int pageId)
{
    onSelectedFuction(pageId);
}

// The cast finds out whether the page implements ILivePage; a null page or one of another kind is
// left alone.
void CULPMainWidget::setWindowMode(int pageId, int count)
{
    if (auto* live =
            dynamic_cast<ILivePage*>(CFuncWidgetManager::instance()->getFuncWidget(pageId)))
        live->setWindowMode(count);
}

// The one way a page comes to the front, whether asked by the home buttons, the tab bar, a live
// page or openPage. The checks run before tabs and stack are touched, so a refused id leaves both
// as they were.
void CULPMainWidget::onSelectedFuction(int id)
{
    if (isMinimized())
        showNormal();
    if (!m_functions.contains(id))
        return;
    if (!CFuncWidgetManager::instance()->hasPower(id)) {
        CUserPower::refuse();
        return;
    }
    // A reference, since the page fetched further down is stored in the entry and used again next
    // time.
    sTabInfo& info = m_functions[id];
    // A function whose page this build does not have opens no empty tab.
    if (!info.page && !CFuncWidgetManager::instance()->hasPage(id)) {
        FancyMessageBox::showMessage(tr("This function is not available in this version."));
        return;
    }
    if (!m_tabBar->tab(id))
        m_tabBar->addTab(info.title, info.icon, true, info.page, id);
    m_tabBar->setCurrentIndex(id);
    if (!info.page)
        info.page = CFuncWidgetManager::instance()->getFuncWidget(id);
    if (!info.page)
        return;
    // A page shown in another window is taken out of that window's stack by this call, because a
    // widget has one parent.
    if (m_stack->indexOf(info.page) < 0)
        m_stack->addWidget(info.page);
    m_stack->setCurrentWidget(info.page);
    // Recorded after the page is in the stack, when its index is known; onWidgetRemoved needs it
    // to find the tab to close.
    m_stackPages[m_stack->indexOf(info.page)] = info.id;

    if (isLivePage(id))
        takePageRequests(info.page);
}

void CULPMainWidget::takePageRequests(QWidget* page)
{
    // Looked up by text because the page is known here only as a QWidget; a negative index means
    // it has no such signal.
    if (page->metaObject()->indexOfSignal("emitGotoFunctionWidget(int)") < 0)
        return;
    // Only the window that shows the page now answers it, not the one it came from.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<CULPMainWidget*>(widget))
            disconnect(page, SIGNAL(emitGotoFunctionWidget(int)), window,
                       SLOT(onSelectedFuction(int)));
    // The loop has also dropped an earlier connection to this window, so selecting the page twice
    // does not make one request arrive twice.
    connect(page, SIGNAL(emitGotoFunctionWidget(int)), this, SLOT(onSelectedFuction(int)));
}

void CULPMainWidget::onDropWidget(sTabInfo info, int mode)
{
    if (mode == 0) {
        if (!m_functions.contains(info.id))
            return;
        const sTabInfo own = m_functions.value(info.id);
        auto* window = new CULPMainWidget(nullptr, mainWindowFlags());
        m_windows.append(window);
        window->setWindowTitle(QApplication::applicationName());
        window->setMinimumSize(CAppSettings::minimizeSize());
        window->setGeometry(QRect(QCursor::pos(), CAppSettings::windowSize()));
        window->showNormal();
        // The new window's constructor has made its own entry for this id; this call puts one with
        // this window's page in its place.
        const int id = window->addFunctionWidget(own.page, own.title, own.icon, true, true, own.id);
        window->onSelectedFuction(id);
    } else if (mode == 1) {
        const int id = addFunctionWidget(info.page, info.title, info.icon, true, true, info.id);
        m_tabBar->setCurrentIndex(id);
        emit m_tabBar->selectedFunction(id);
    }
}

// Example: with ids 10, 11 and 12 at indices 0, 1 and 2, the removal of index 1 closes the tab of
// 11 and leaves 10 at 0 and 12 at 1. The entry in m_functions keeps its page, so choosing 11 here
// again fetches it back from the other window.
void CULPMainWidget::onWidgetRemoved(int index)
{
    const int id = m_stackPages.value(index, -1);
    // The stack renumbered the pages above the removed one: so does the map.
    QMap<int, int> shifted;
    for (auto it = m_stackPages.cbegin(); it != m_stackPages.cend(); ++it) {
        if (it.key() < index)
            shifted.insert(it.key(), it.value());
        else if (it.key() > index)
            shifted.insert(it.key() - 1, it.value());
    }
    // Stored before closeTab, so whatever closing the tab sets off here already sees the new
    // indices.
    m_stackPages = shifted;
    // The id is -1 for an index never recorded, such as the home page's before it is first
    // selected.
    if (id >= 0)
        m_tabBar->closeTab(id);
}

void CULPMainWidget::writeLogout()
{
    OVK_LogInfo row{};
    row.LogType = 0;
    row.SubLogType = 2;
    CSqlLogManager::setRowTime(row, QDateTime::currentDateTime());
    row.DeviceID = -1;
    row.ChannelID = -1;
    row.rowId = -1;
    CSqlLogManager::instance()->addLog(row);
}

void CULPMainWidget::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        painter.setPen(skinColor(SkinColorKey::Border));
        painter.setBrush(Qt::transparent);
        // One pixel less each way, because the outline is drawn on the far edge: in a window 800
        // wide it ends in column 799.
        painter.drawRoundedRect(rect().adjusted(0, 0, -1, -1), kBorderRadius, kBorderRadius);
    }
    QWidget::paintEvent(event);
}

void CULPMainWidget::resizeEvent(QResizeEvent* event)
{
    if (!CAppSettings::hasFrame()) {
        // Pixels left at color0 are cut from the window, those at color1 stay; the mask is rebuilt
        // at each resize as it does not stretch.
        QBitmap mask(size());
        mask.fill(Qt::color0);
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(rect(), kMaskRadius, kMaskRadius);
        painter.fillPath(path, Qt::color1);
        painter.end();
        setMask(mask);
    }
    QWidget::resizeEvent(event);
}
