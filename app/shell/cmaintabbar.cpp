/*
 * Keeps one tab per page id and decides which of them the bar has room to show. An open tab is in
 * m_tabs and in exactly one of m_visible and m_hidden; fitTabs moves tabs between those two lists
 * when the width, the kept room or the set of tabs changes. A click on a tab or a menu entry ends
 * in selectedFunction, while setCurrentIndex only checks the button and tells nobody. Closing a
 * tab and dragging one between windows come in as signals and drop events, and both end with the
 * tab leaving its old bar through closeTab.
 */
#include "cmaintabbar.h"

#include "caboutdialog.h"
#include "cappexitcodes.h"
#include "cappresources.h"
#include "cappsettings.h"
#include "cappversioninfo.h"
#include "cfuncwidgetmanager.h"
#include "cglobaldata.h"
#include "cmaintab.h"
#include "cmessagebox.h"
#include "ctipname.h"
#include "cwindowmaximizer.h"
#include "ilivepage.h"
#include "skin.h"
#include "windowmanager.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCursor>
#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QSignalMapper>
#include <QToolButton>
#include <algorithm>
#include <iterator>

namespace {
constexpr int kTabBarHeight = 70;
constexpr int kTopMargin = 5;
// Room for the title bar's own buttons, which it places itself.
constexpr int kRightMargin = 90;
constexpr int kSystemIconSize = 18;

// Layout positions: the logo, then Home, then the closable tabs.
constexpr int kHomePosition = 1;
constexpr int kClosablePosition = 2;

// Every shown tab is counted at this width; the rest of the bar keeps the reserve.
constexpr int kTabWidth = 100;
constexpr int kReserve = 620;
// The hidden-tab menu opens this far left of its button.
constexpr int kMenuShift = 40;

// The names of the skins the build makes, so that the skin menu can show them translated.
[[maybe_unused]] const char* const kSkinNames[] = {
    QT_TRANSLATE_NOOP("CMainTabBar", "default"),
    QT_TRANSLATE_NOOP("CMainTabBar", "midnight"),
};

// Without the picture the frame stays plain, but it still fills layout position 0, on which
// kHomePosition and kClosablePosition count.
QFrame* makeLogo(QWidget* parent)
{
    auto* logo = new QFrame(parent);
    const QPixmap picture(skinPath() + QStringLiteral("/logos/logo_top_main.png"));
    if (picture.isNull())
        return logo;
    logo->setFixedSize(picture.size());
    QPalette palette = logo->palette();
    palette.setBrush(QPalette::Window, QBrush(picture));
    logo->setPalette(palette);
    logo->setAutoFillBackground(true);
    logo->setMask(picture.mask());
    return logo;
}
} // namespace

CMainTabBar::CMainTabBar(QWidget* parent)
    : CTitleBar(parent), m_layout(new QHBoxLayout(this)), m_buttons(new QButtonGroup(this)),
      m_mapper(new QSignalMapper(this))
{
    setSkinPath(skinPath());
    setObjectName(QStringLiteral("MainTabBar"));
    setTitle(QString());
    setFixedHeight(kTabBarHeight);
    setAcceptDrops(true);

    m_layout->setContentsMargins(0, kTopMargin, kRightMargin, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(makeLogo(this));
    m_freeStretch = new QWidget(this);
    m_freeStretch->setObjectName(QStringLiteral("FreeStretch"));
    m_freeStretch->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_layout->addWidget(m_freeStretch);

    m_hiddenButton =
        addBarButton("BtnHidenTabs", "/buttons/arrowdown.png", QSize(20, 40), QSize(20, 20));
    CTipName::apply(m_hiddenButton, tr("More Pages"));
    m_hiddenButton->hide();
    m_updateButton = addBarButton("BtnUpdate", "/buttons/update.png", QSize(22, 22), QSize(20, 20));
    CTipName::apply(m_updateButton,
                    tr("Application of a new version is released, click to download"));
    m_updateButton->hide();
    auto* gap = new QFrame(this);
    gap->setFixedSize(15, 20);
    gap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_layout->addWidget(gap);
    m_skinButton = addBarButton("BtnSkin", "/buttons/skin.png", QSize(20, 20), QSize(18, 18));
    CTipName::apply(m_skinButton, tr("Change skin"));
    m_skinButton->setVisible(CAppSettings::showTheme());
    CAppVersionInfo* version = CAppVersionInfo::instance();
    if (version->hasVersionFile()) {
        m_aboutButton = new QToolButton(this);
        m_aboutButton->setObjectName(QStringLiteral("BtnAbout"));
        m_aboutButton->setText(tr("About"));
        m_layout->addWidget(m_aboutButton);
        connect(m_aboutButton, &QToolButton::clicked, this, &CMainTabBar::onAbout);
    }

    // Later children stack above earlier ones, so the window buttons are raised over what was
    // added here.
    for (QToolButton* button : {m_minButton, m_maxButton, m_closeButton}) {
        button->setIconSize(QSize(kSystemIconSize, kSystemIconSize));
        button->raise();
    }

    m_buttons->setExclusive(true);
    connect(m_buttons, &QButtonGroup::idClicked, this, &CMainTabBar::selectedFunction);
    connect(m_hiddenButton, &QToolButton::clicked, this, &CMainTabBar::onShowHidenTab);
    // Slots run in the order they were connected: a tab picked in the menu is shown and checked
    // before selectedFunction goes out. The string mapping below belongs to the skin menu, so the
    // two menus share one mapper without mixing.
    connect(m_mapper, &QSignalMapper::mappedInt, this, &CMainTabBar::setCurrentIndex);
    connect(m_mapper, &QSignalMapper::mappedInt, this, &CMainTabBar::selectedFunction);
    connect(m_mapper, &QSignalMapper::mappedString, this, &CMainTabBar::onSelectSkin);
    connect(m_updateButton, &QToolButton::clicked, this, &CMainTabBar::onUpdate);
    connect(m_skinButton, &QToolButton::clicked, this, &CMainTabBar::onSkin);
    // Announced on the checker's thread, shown on this one.
    connect(version, &CAppVersionInfo::appUpdated, m_updateButton, &QToolButton::setVisible,
            Qt::QueuedConnection);
    if (m_window) {
        CWindowMaximizer* maximizer = CWindowMaximizer::of(m_window);
        connect(maximizer, &CWindowMaximizer::maximizedChanged, this,
                &CMainTabBar::followWindowState);
        // The signal reports later changes only, so the present state is read once here.
        followWindowState(maximizer->isMaximized());
    }
}

QToolButton* CMainTabBar::addBarButton(const char* name, const char* picture, QSize size,
                                       QSize iconSize)
{
    auto* button = new QToolButton(this);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(size);
    button->setIcon(QIcon(skinPath() + QLatin1String(picture)));
    button->setIconSize(iconSize);
    m_layout->addWidget(button);
    return button;
}

QList<int> CMainTabBar::tabIds() const
{
    QList<int> ids;
    for (const CMainTab* tab : m_visible)
        ids.append(tab->info().id);
    return ids;
}

QList<int> CMainTabBar::hiddenTabIds() const
{
    QList<int> ids;
    for (const CMainTab* tab : m_hidden)
        ids.append(tab->info().id);
    return ids;
}

int CMainTabBar::currentId() const
{
    QAbstractButton* checked = m_buttons->checkedButton();
    return checked ? m_buttons->id(checked) : -1;
}

int CMainTabBar::usedWidth() const
{
    return kTabWidth * int(m_visible.size());
}

int CMainTabBar::tabRoom() const
{
    // Negative on a bar narrower than the reserve: at 600 px it gives -20, and fittingTabs then
    // takes no tab.
    return width() - kReserve;
}

// The margins, the bar's other items at their laid-out widths (the menu button as it will be)
// and the room kept in the stretch.
int CMainTabBar::takenBesideTabs(bool withMenu) const
{
    const QMargins margins = m_layout->contentsMargins();
    int taken = margins.left() + margins.right() + m_keptInStretch;
    for (int i = 0; i < m_layout->count(); ++i) {
        const QWidget* widget = m_layout->itemAt(i)->widget();
        if (!widget || widget == m_freeStretch || qobject_cast<const CMainTab*>(widget))
            continue;
        // The menu button is judged by the caller's plan and not by its present state, because
        // fitting is what decides whether it shows. Other hidden items, such as the update button
        // before a release, take no room. The size hint is held between the minimum and maximum
        // widths, so an item with a fixed size counts at that size.
        if (widget == m_hiddenButton ? withMenu : !widget->isHidden())
            taken += std::clamp(widget->sizeHint().width(), widget->minimumWidth(),
                                widget->maximumWidth());
    }
    return taken;
}

// Each tab is counted at 100 px and taken while the count is below the bar's width less the
// reserve. A tab whose title is longer than that (a translation) is wider on the bar: it waits
// too when its own width would reach past what the bar's other items and the kept room leave.
qsizetype CMainTabBar::fittingTabs(const QList<CMainTab*>& order) const
{
    int counted = 0;
    int own = 0;
    qsizetype taken = 0;
    // The count is tested before a tab is added, so the last one may reach past the room. A bar
    // 1000 px wide has room 380: the counts 0, 100, 200 and 300 are below it, and four tabs are
    // taken.
    for (; taken < order.size() && counted < tabRoom(); ++taken) {
        CMainTab* tab = order.at(taken);
        // A tab that never showed has not had the skin's style sheet yet.
        tab->ensurePolished();
        own += tab->sizeHint().width();
        // The menu button needs room only if tabs would remain after this one. Of three tabs, the
        // first two are tested with the button's width taken off and the third without it, since
        // nothing would be left to put in the menu.
        if (own > width() - takenBesideTabs(taken + 1 < order.size()))
            break;
        counted += kTabWidth;
    }
    return taken;
}

void CMainTabBar::keepInStretch(int width)
{
    if (width == m_keptInStretch)
        return;
    m_keptInStretch = width;
    fitTabs();
}

// Needs at least one shown tab. The hidden tab stays in the layout, where it takes no room, so
// showing it again puts it back in its old place.
void CMainTabBar::hideLastVisible()
{
    CMainTab* last = m_visible.takeLast();
    last->hide();
    m_hidden.append(last);
}

void CMainTabBar::updateHiddenButton()
{
    m_hiddenButton->setVisible(!m_hidden.isEmpty());
}

int CMainTabBar::addTab(const QString& title, const QIcon& icon, bool closable, QWidget* page,
                        int id)
{
    // For an id that already has a tab, the title, icon, closable flag and page passed in are
    // ignored.
    if (id < 0 || !m_tabs.contains(id)) {
        auto* tab = new CMainTab(this);
        connect(tab, &CMainTab::dropWidget, this, &CMainTabBar::dropWidget);
        // Given -1, the group picks an unused id itself, from -2 downwards, so the id is read back
        // before it becomes the key and goes into the record.
        m_buttons->addButton(tab->tabButton(), id);
        id = m_buttons->id(tab->tabButton());
        if (closable)
            tab->setToolTip(tr("Drag Out of the window"));
        tab->setInfo({id, title, icon, closable, page});
        tab->show();
        m_tabs.insert(id, tab);
        // The layout and m_visible must keep the same order. With Home and A shown, a new closable
        // B goes to layout position 2 and list index 1, which gives Home, B, A in both.
        m_layout->insertWidget(closable ? kClosablePosition : kHomePosition, tab);
        // After Home, when there is one; the last shown tab makes room for it.
        m_visible.insert(closable ? qMin(1, int(m_visible.size())) : 0, tab);
        fitTabs();
        connect(tab, &CMainTab::closed, this, &CMainTabBar::onClosed);
    }
    // This sends no selectedFunction; a caller that wants the page to change must see to it
    // itself.
    setCurrentIndex(id);
    updateHiddenButton();
    return id;
}

void CMainTabBar::setCurrentIndex(int id)
{
    CMainTab* tab = m_tabs.value(id);
    if (!tab)
        return;
    // The chosen tab goes to the front of the closable ones and the last shown tab gives up its
    // place. With Home, A, B shown and X hidden, choosing X shows Home, X, A and puts B at the end
    // of m_hidden.
    if (m_hidden.removeOne(tab)) {
        const bool closable = tab->info().closable;
        m_layout->insertWidget(closable ? kClosablePosition : kHomePosition, tab);
        tab->show();
        m_visible.insert(closable ? qMin(1, int(m_visible.size())) : 0, tab);
        hideLastVisible();
        // A wider tab than the one it replaced.
        fitTabs();
    }
    tab->tabButton()->setChecked(true);
}

void CMainTabBar::closeTab(int id)
{
    // Runs even for an id that has no tab here; after that only the menu button is refreshed.
    CFuncWidgetManager::instance()->closeMonitorPage(id);
    // The tab object stays: a drag that started on it may still be running.
    CMainTab* tab = m_tabs.take(id);
    if (tab) {
        tab->hide();
        // A tab that did not fit was not counted and leaves no room behind; a shown one lets the
        // last hidden one back.
        if (!m_hidden.removeOne(tab)) {
            m_visible.removeOne(tab);
            fitTabs();
        }
        if (m_tabs.isEmpty()) {
            emit tabIsEmpty();
        } else if (!m_visible.isEmpty()) {
            // Whichever tab was closed, the first shown one becomes current. It is checked before
            // the signal goes out, so a receiver that asks for currentId gets the new id.
            const int first = m_visible.first()->info().id;
            setCurrentIndex(first);
            emit selectedFunction(first);
        }
    }
    updateHiddenButton();
}

void CMainTabBar::onClosed(QToolButton* tabButton)
{
    if (tabButton)
        closeTab(m_buttons->id(tabButton));
}

void CMainTabBar::onMinimal()
{
    if (m_window)
        minimizeWindow(m_window);
}

void CMainTabBar::onMaxNormal(bool)
{
    if (!m_window)
        return;
    CWindowMaximizer* maximizer = CWindowMaximizer::of(m_window);
    if (m_maximized)
        maximizer->restore();
    else
        maximizer->maximize();
    // The state is asked for again instead of being assumed, so the button shows what the window
    // really became.
    followWindowState(maximizer->isMaximized());
}

void CMainTabBar::followWindowState(bool maximized)
{
    showMaximized(maximized, skinPath() + (maximized ? QStringLiteral("/buttons/sys_normal.png")
                                                     : QStringLiteral("/buttons/sys_max.png")));
}

void CMainTabBar::recordLivePages(bool keepClosed)
{
    CFuncWidgetManager* factory = CFuncWidgetManager::instance();
    CGlobalData* data = CGlobalData::instance();
    for (int slot = 0; slot < CFuncWidgetManager::kLivePages; ++slot) {
        const bool open = factory->isMonitorPageOpen(slot);
        // With keepClosed a closed page is passed over entirely; without it the page is recorded
        // as not open.
        if (!open && keepClosed)
            continue;
        data->setPageActive(slot, open);
        if (!open)
            continue;
        // Slots count from 0 while page ids start at FirstLivePage. The cast leaves the window
        // count alone for a page that is no ILivePage.
        QWidget* page = factory->getFuncWidget(slot + CFuncWidgetManager::FirstLivePage);
        if (const auto* live = dynamic_cast<const ILivePage*>(page))
            data->setPageWindowCount(slot, live->windowMode());
    }
}

void CMainTabBar::onClose()
{
    // The snapshot must come before the loop, which closes the very pages it reports on.
    recordLivePages();
    for (QAbstractButton* button : m_buttons->buttons())
        CFuncWidgetManager::instance()->closeMonitorPage(m_buttons->id(button));
    if (m_window)
        m_window->close();
    close();
}

void CMainTabBar::onShowHidenTab()
{
    QMenu menu;
    for (const CMainTab* tab : std::as_const(m_hidden)) {
        QAction* action = menu.addAction(tab->info().icon, tab->info().title);
        // The action lives as long as this local menu, and QSignalMapper drops a mapping when its
        // object is destroyed, so the shared mapper collects no old entries.
        m_mapper->setMapping(action, tab->info().id);
        connect(action, &QAction::triggered, m_mapper, qOverload<>(&QSignalMapper::map));
    }
    const QPoint corner = m_hiddenButton->mapToGlobal(m_hiddenButton->rect().bottomLeft());
    menu.exec(corner - QPoint(kMenuShift, 0));
}

void CMainTabBar::onSkin()
{
    QMenu menu;
    const QString current = CAppSettings::theme();
    const QStringList skins = QDir(CAppResources::path(QStringLiteral("skin")))
                                  .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& name : skins) {
        // The text is translated when a translation exists and is the folder name otherwise. The
        // mapping below carries the raw name, because that is what the settings compare and store.
        QAction* action = menu.addAction(tr(name.toUtf8().constData()));
        if (name == current) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        m_mapper->setMapping(action, name);
        connect(action, &QAction::triggered, m_mapper, qOverload<>(&QSignalMapper::map));
    }
    menu.exec(QCursor::pos());
}

void CMainTabBar::onSelectSkin(const QString& name)
{
    if (name == CAppSettings::theme())
        return;
    // Stored before the question, so the choice is kept whatever the answer is.
    CAppSettings::setTheme(name);
    // Escape answers "No": the new skin waits for the next start.
    const int answer = CMessageBox::question(
        QApplication::activeWindow(), tr("Prompt"),
        tr("Do you want to restart this application immediately?"), tr("Yes"), tr("No"));
    // The answer is the button's index: 0 is Yes and 1 is No. The exit code is how the code after
    // the event loop can tell a restart from a normal end.
    if (answer == 0)
        QCoreApplication::exit(kRestartExitCode);
}

void CMainTabBar::onUpdate()
{
    CAppVersionInfo::instance()->runUpdate();
}

void CMainTabBar::onAbout()
{
    CAboutDialog dialog;
    dialog.exec();
}

void CMainTabBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, skinColor(SkinColorKey::TitleBackBegin));
    gradient.setColorAt(1, skinColor(SkinColorKey::TitleBackEnd));
    painter.fillRect(QRect(1, 1, width() - 2, height()), gradient);
    painter.setOpacity(0.6);
    // The line is drawn three rows high from the last row: on a bar 70 px high it starts at row
    // 69, and the two rows below are clipped. The opacity set above affects this line and not the
    // gradient.
    painter.fillRect(QRect(1, height() - 1, width() - 2, 3), Qt::gray);
}

// The last shown tabs wait in the menu, or the last hidden ones come back, until the bar shows
// as many as fit. While the window is being built the bar has no width yet: every tab counts
// until it shows.
void CMainTabBar::fitTabs()
{
    // Returning early loses nothing, because showEvent calls this again once the bar is visible.
    if (!isVisible())
        return;
    // Hidden tabs are appended backwards to restore the order on the bar. If Home, C, B, A lost A
    // and then B, m_hidden is A, B, and reading it from the end gives Home, C, B, A again.
    QList<CMainTab*> order = m_visible;
    std::copy(m_hidden.crbegin(), m_hidden.crend(), std::back_inserter(order));
    const qsizetype shown = fittingTabs(order);
    while (m_visible.size() > shown)
        hideLastVisible();
    // At most one of the two loops does work. The count never exceeds the length of the order, so
    // m_hidden still has a tab whenever this one takes from it.
    while (m_visible.size() < shown) {
        CMainTab* back = m_hidden.takeLast();
        back->show();
        m_visible.append(back);
    }
    updateHiddenButton();
}

void CMainTabBar::resizeEvent(QResizeEvent* event)
{
    fitTabs();
    CTitleBar::resizeEvent(event);
}

void CMainTabBar::showEvent(QShowEvent* event)
{
    CTitleBar::showEvent(event);
    fitTabs();
}

void CMainTabBar::dragEnterEvent(QDragEnterEvent* event)
{
    // The source of a tab drag is the CMainTab and not its bar, so a bar accepts its own tabs here
    // too; dropEvent tells them apart.
    if (event->source() != this)
        event->accept();
}

void CMainTabBar::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->source() != this)
        event->accept();
}

void CMainTabBar::dropEvent(QDropEvent* event)
{
    // Null when the drag comes from another application or from an object that is no widget; such
    // a drop ends at the CMainTab test below.
    auto* source = qobject_cast<QWidget*>(event->source());
    if (source == this) {
        event->ignore();
        return;
    }
    if (source && source->parentWidget() == this) {
        // One of this bar's own tabs: nothing moves.
        event->setDropAction(Qt::LinkAction);
        event->accept();
        return;
    }
    auto* tab = qobject_cast<CMainTab*>(source);
    if (!tab)
        return;
    event->setDropAction(Qt::DropAction(int(Qt::MoveAction) | int(Qt::TargetMoveAction)));
    // Mode 1 comes from the bar that receives the tab, mode 0 from the tab that was dragged out.
    // This runs inside the source tab's drag->exec, so the receivers finish before that tab goes
    // on to its own signals.
    emit dropWidget(tab->info(), 1);
    event->accept();
}
