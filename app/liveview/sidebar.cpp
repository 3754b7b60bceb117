/*
 * Draws a strip of checkable items and keeps their checked state in step with the panels. A press
 * toggles an item's action, whose slot goes through showPanel() to PanelKeeper. In the other
 * direction, a panel's Hide event and the keeper's shownFor signal clear the item. The items,
 * panels() and the index given to showPanel() must share one order, PTZ at 0 and colour at 1.
 * Mouse movement expands the strip; leaving it starts a fade whose end collapses it.
 */
#include "sidebar.h"

#include "ccolorcontrolwidget.h"
#include "cgloballogic.h"
#include "cptzctrlpanel.h"
#include "cuserpower.h"
#include "panelkeeper.h"

#include <QAction>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScreen>

namespace {

constexpr int kFadeMs = 1000;
constexpr int kCollapsedWidth = 12;
constexpr int kExpandedWidth = 40;
constexpr int kIconHeight = 40;
constexpr int kTextHeight = 15;

QPointer<SideBar>& registeredSideBar()
{
    static QPointer<SideBar> bar;
    return bar;
}

} // namespace

SideBar::SideBar(QWidget* parent)
    : QFrame(parent, Qt::SubWindow | Qt::FramelessWindowHint),
      m_fade(new QPropertyAnimation(this, "fader", this))
{
    m_fade->setDuration(kFadeMs);
    m_fade->setEndValue(0.0f);
    connect(m_fade, &QPropertyAnimation::finished, this, &SideBar::onAnimationFinished);

    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);

    if (!CColorControlWidget::instance()) {
        auto* panel = new CColorControlWidget(this);
        CColorControlWidget::setInstance(panel);
        panel->installEventFilter(this);
        panel->hide();
    }
    if (!CPtzCtrlPanel::instance()) {
        auto* panel = new CPtzCtrlPanel(this);
        CPtzCtrlPanel::setInstance(panel);
        panel->installEventFilter(this);
        panel->hide();
    }

    addItem(tr("PTZ"), &SideBar::onPTZContral);
    addItem(tr("VideoColor"), &SideBar::onColorContral);
    resize(sizeHint());
    int item = 0;
    for (QWidget* panel : panels()) {
        if (panel)
            connect(PanelKeeper::of(panel), &PanelKeeper::shownFor, this,
                    [this, item](QWidget* grid) { onPanelShownFor(item, grid); });
        // Counted for a null panel too, so that the captured index still matches its item.
        ++item;
    }
}

// In item order.
QList<QWidget*> SideBar::panels()
{
    return {CPtzCtrlPanel::instance(), CColorControlWidget::instance()};
}

QPointer<SideBar> SideBar::instance()
{
    return registeredSideBar();
}

void SideBar::createOnce(QWidget* firstSurface)
{
    static bool created = false;
    if (created)
        return;
    // Set for the process and not cleared, so once the first surface is gone no later one makes
    // another bar.
    created = true;
    registeredSideBar() = new SideBar(firstSurface);
}

void SideBar::setFader(float fader)
{
    m_fader = fader;
    update();
}

QAction* SideBar::addItem(const QString& text, void (SideBar::*toggled)(bool))
{
    auto* item = new QAction(QIcon(), text, this);
    item->setCheckable(true);
    // toggled also fires for changes made in code, so clearing an item runs its slot with false
    // and hides the panel.
    connect(item, &QAction::toggled, this, toggled);
    m_items.append(item);
    update();
    return item;
}

int SideBar::itemsTop(int height) const
{
    return height / 2 - int(m_items.size()) * kItemHeight / 2;
}

QAction* SideBar::itemAt(const QPoint& at) const
{
    if (at.x() < 0 || at.x() >= width())
        return nullptr;
    const int offset = at.y() - itemsTop(height());
    // The sign is tested first because integer division rounds toward zero: -10 / 60 is 0 and
    // would hit the first item. In a bar 120 high, y 75 gives 75 / 60 = 1, the second item.
    if (offset < 0 || offset / kItemHeight >= m_items.size())
        return nullptr;
    return m_items.at(offset / kItemHeight);
}

QFont SideBar::itemFont() const
{
    QFont itemFont = font();
    itemFont.setFamily(QStringLiteral("Helvetica Neue"));
    return itemFont;
}

// Expanded, the bar is as wide as its longest text, which its usual width would clip.
QSize SideBar::sizeHint() const
{
    int width = kCollapsedWidth;
    if (!m_collapsed) {
        width = kExpandedWidth;
        const QFontMetrics metrics(itemFont());
        for (const QAction* item : m_items)
            width = qMax(width, metrics.horizontalAdvance(item->text()) + 8);
    }
    return QSize(width, int(m_items.size()) * kItemHeight);
}

void SideBar::setCollapsed(bool collapsed, bool animate)
{
    // Only collapsing is refused. Expanding goes on even when already expanded, since it also
    // stops a running fade and restores full opacity.
    if (collapsed && (m_pinned || m_collapsed))
        return;
    if (animate && collapsed) {
        // Restarting from the current value avoids a jump in brightness; the bar keeps its
        // expanded width until onAnimationFinished().
        m_fade->stop();
        m_fade->setStartValue(m_fader);
        m_fade->start();
        return;
    }
    m_fade->stop();
    m_fader = 1.0f;
    m_collapsed = collapsed;
    resize(sizeHint());
    update();
}

void SideBar::onAnimationFinished()
{
    // An interrupted fade does not get here, as stop() before the end emits no finished signal.
    // The factor goes back to 1 so that the next painting is at full strength.
    m_collapsed = m_fader <= 0.0f;
    m_fader = 1.0f;
    resize(sizeHint());
    update();
}

void SideBar::onPTZContral(bool on)
{
    if (on && !CUserPower::demand(OVK_RIGHT_PTZ)) {
        // Clearing the item calls this slot again with false, which skips the check and hides the
        // panel.
        m_items.at(0)->setChecked(false);
        return;
    }
    showPanel(CPtzCtrlPanel::instance(), 0, on);
}

void SideBar::onColorContral(bool on)
{
    showPanel(CColorControlWidget::instance(), 1, on);
}

// The panels are windows of their own: the bar's place is taken on the screen. A panel that
// has no room left of the bar goes right of it; one that would cover the other panel goes clear
// of it.
void SideBar::showPanel(QWidget* panel, int item, bool on)
{
    if (!panel)
        return;
    PanelKeeper* keeper = PanelKeeper::of(panel);
    if (!on) {
        keeper->hide();
        return;
    }
    keeper->show(this, [this, item](const QWidget* shown) {
        // Runs once the panel has its size. With the bar at x 100, a panel 260 wide would start at
        // -160; on a screen whose left is 0 it goes to 100 plus the bar's width.
        const QPoint corner = mapToGlobal(QPoint(0, item * kItemHeight));
        QPoint at(corner.x() - shown->width(), corner.y());
        if (const QScreen* where = screen(); where && at.x() < where->availableGeometry().left())
            at.setX(corner.x() + width());
        return at;
    });
}

// Shown for another page's grid, the panel is no longer this bar's.
void SideBar::onPanelShownFor(int item, QWidget* grid)
{
    if (grid == PanelKeeper::gridOf(this) || !m_items.at(item)->isChecked())
        return;
    // Without the blocker the toggled signal would reach showPanel() and hide the panel just shown
    // for the other grid.
    const QSignalBlocker quiet(m_items.at(item));
    m_items.at(item)->setChecked(false);
    update();
}

// Hidden with its page, or by the window manager, the panel stays switched on.
bool SideBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide && !event->spontaneous()) {
        const int item = int(panels().indexOf(qobject_cast<QWidget*>(watched)));
        // The keeper sets its parked flag before hiding, which tells a hide caused by the grid
        // apart. Otherwise the item is cleared, and its slot hides a panel that is already hidden.
        if (item >= 0 && !PanelKeeper::of(static_cast<QWidget*>(watched))->isParked())
            m_items.at(item)->setChecked(false);
    }
    return QFrame::eventFilter(watched, event);
}

// The surface below keeps its text clear of the bar: it lays the text out again.
void SideBar::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    if (QWidget* surface = parentWidget())
        surface->update();
}

void SideBar::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect dirty = event->rect();
    // Qt does not clear a widget marked opaque, so the background is filled before the translucent
    // greys are blended onto it.
    painter.fillRect(dirty, palette().window());
    if (!m_hover)
        return;
    if (m_collapsed) {
        painter.drawPixmap(1, height() / 2,
                           QPixmap(QStringLiteral(":/resources/images/arrow_left.png")));
        return;
    }
    // An alpha of 200 out of 255 at rest, and 100 at a factor of 0.5.
    const int alpha = int(m_fader * 200);
    const auto grey = [alpha](int level) { return QColor(level, level, level, alpha); };
    painter.setFont(itemFont());
    painter.fillRect(dirty, grey(125));
    painter.setPen(grey(125));
    painter.drawLine(dirty.topRight(), dirty.bottomRight());

    int top = itemsTop(dirty.height());
    for (qsizetype i = 0; i < m_items.size(); ++i, top += kItemHeight) {
        const QAction* item = m_items.at(i);
        const QRect band(dirty.left(), top, dirty.width(), kItemHeight);
        const auto line = [&painter, &band](const QColor& colour, int y) {
            painter.setPen(colour);
            painter.drawLine(band.left(), y, band.right(), y);
        };
        if (item->isChecked()) {
            painter.fillRect(band, grey(19));
            line(grey(9), band.top());
        } else {
            line(grey(15), band.top());
            line(grey(55), band.top() + 1);
        }
        if (i == m_items.size() - 1) {
            line(grey(15), band.bottom() - 1);
            line(grey(55), band.bottom());
        }
        item->icon().paint(&painter, QRect(band.left(), band.top(), band.width(), kIconHeight),
                           Qt::AlignCenter, QIcon::Normal, QIcon::Off);
        painter.setPen(grey(item->isChecked() ? 255 : 217));
        painter.drawText(QRect(band.left(), band.top() + kIconHeight, band.width(), kTextHeight),
                         Qt::AlignCenter, item->text());
    }
}

void SideBar::mouseMoveEvent(QMouseEvent* event)
{
    QFrame::mouseMoveEvent(event);
    // Mouse tracking is on, so a move without a button expands the bar and cancels a fade in
    // progress.
    setCollapsed(false, false);
}

void SideBar::mousePressEvent(QMouseEvent* event)
{
    if (QAction* item = itemAt(event->position().toPoint())) {
        // The toggled slot runs within setChecked(), so the panel has been switched before
        // itemPressed goes out.
        item->setChecked(!item->isChecked());
        emit itemPressed(item);
    }
    update();
}

void SideBar::mouseReleaseEvent(QMouseEvent* event)
{
    // Reports the item under the release point, which can differ from the one pressed.
    if (QAction* item = itemAt(event->position().toPoint()))
        emit itemClicked(item);
    update();
}

void SideBar::enterEvent(QEnterEvent* event)
{
    QFrame::enterEvent(event);
    m_hover = true;
    update();
}

// Leaving to the right, into the picture, hides the bar's painting.
void SideBar::leaveEvent(QEvent* event)
{
    QFrame::leaveEvent(event);
    setCollapsed(true, true);
    // Left on another side, the bar keeps its painting; after leaving to the right, enterEvent()
    // turns it back on.
    if (QCursor::pos().x() >= mapToGlobal(rect().topRight()).x())
        m_hover = false;
    update();
}
