/*
 * Ties a panel's visibility to a grid's through one event filter installed on both. show() stores
 * the wanted place and shows the panel; the panel's own Show event then reaches eventFilter(),
 * which places it. m_parked marks a hide caused by the grid, and it alone lets the grid's next
 * Show bring the panel back.
 */
#include "panelkeeper.h"

#include "cvideownd.h"
#include "floatingpanel.h"

#include <QEvent>
#include <QWidget>

PanelKeeper::PanelKeeper(QWidget* panel) : QObject(panel)
{
    panel->installEventFilter(this);
}

PanelKeeper* PanelKeeper::of(QWidget* panel)
{
    if (auto* kept = panel->findChild<PanelKeeper*>(QString(), Qt::FindDirectChildrenOnly))
        return kept;
    return new PanelKeeper(panel);
}

QWidget* PanelKeeper::gridOf(QWidget* widget)
{
    for (; widget; widget = widget->parentWidget())
        if (qobject_cast<CVideoWnd*>(widget))
            return widget;
    return nullptr;
}

QWidget* PanelKeeper::panel() const
{
    return static_cast<QWidget*>(parent());
}

void PanelKeeper::show(QWidget* from, const Place& place)
{
    QWidget* panel = this->panel();
    watch(gridOf(from));
    m_parked = false;
    m_place = place;
    // A panel that is already visible gets no Show event from show(), so it is placed here.
    if (panel->isVisible())
        this->place();
    panel->show();
    panel->raise();
    emit shownFor(m_grid);
}

void PanelKeeper::hide()
{
    m_parked = false;
    panel()->hide();
}

// A panel settles its size, and centres itself, as it is shown: it is placed after that and
// before its window is mapped, so that it appears where it belongs rather than jumping there.
void PanelKeeper::place()
{
    QWidget* panel = this->panel();
    FloatingPanel::placePanel(panel, m_place ? m_place(panel) : panel->pos());
    // Used once: when the panel returns with its grid, the empty function leaves it at its last
    // position.
    m_place = {};
}

void PanelKeeper::watch(QWidget* grid)
{
    if (grid == m_grid)
        return;
    if (m_grid)
        m_grid->removeEventFilter(this);
    m_grid = grid;
    if (grid)
        grid->installEventFilter(this);
}

bool PanelKeeper::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* panel = this->panel();
    if (watched == panel && event->type() == QEvent::Show && !event->spontaneous()) {
        place();
    } else if (watched == m_grid && event->type() == QEvent::Hide && panel->isVisible()) {
        // Set before hiding, since SideBar's filter reads isParked() while the Hide event is
        // delivered.
        m_parked = true;
        panel->hide();
    } else if (watched == m_grid && event->type() == QEvent::Show && m_parked) {
        m_parked = false;
        panel->show();
        panel->raise();
    }
    return QObject::eventFilter(watched, event);
}
