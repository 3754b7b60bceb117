#include "panelkeeper.h"

#include "cvideownd.h"
#include "floatingpanel.h"

#include <QEvent>
#include <QWidget>

PanelKeeper::PanelKeeper(QWidget* panel) : QObject(panel) {}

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
    // A panel settles its size, and centres itself, when it is first shown: it is placed after.
    panel->show();
    panel->raise();
    FloatingPanel::placePanel(panel, place ? place(panel) : panel->pos());
    emit shownFor(m_grid);
}

void PanelKeeper::hide()
{
    m_parked = false;
    panel()->hide();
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
    if (watched == m_grid && event->type() == QEvent::Hide && panel->isVisible()) {
        m_parked = true;
        panel->hide();
    } else if (watched == m_grid && event->type() == QEvent::Show && m_parked) {
        m_parked = false;
        panel->show();
        panel->raise();
        FloatingPanel::placePanel(panel, panel->pos());
    }
    return QObject::eventFilter(watched, event);
}
