// The operator's mouse on a window of a grid host, through the X server as a real mouse goes:
// XTest input lands in the X window under the pointer, which over a playing window is the
// picture the library's player draws into. Each action is one step of a timer, since a context
// menu runs its own event loop inside the mouse handling, and waits for what the program does.
#pragma once

#include "cdisplaywidget.h"
#include "cvideowidget.h"
#include "cvideowindow.h"
#include "cvideownd.h"
#include "qsubwidget.h"
#include "xdisplay.h"
#include "xpointer.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QString>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <functional>
#include <memory>

class WindowMouse
{
public:
    WindowMouse(CDisplayWidget* host, int index) : m_host(host), m_index(index) {}

    CVideoWidget* cell() const { return wnd()->widgetOf(wnd()->windowAt(m_index)); }
    QSubWidget* surface() const { return cell()->surface(); }

    // Where the operator points: the middle of the picture, below the tool strip.
    QPoint middle() const { return pictureArea().center(); }

    // The picture's X window is on screen under that point: what the clicks land in.
    bool pictureUnderMiddle() const
    {
        const Window target = windowOf(cell()->renderHandle());
        XWindowAttributes a;
        if (!XGetWindowAttributes(x(), target, &a) || a.map_state != IsViewable)
            return false;
        int left = 0;
        int top = 0;
        Window child = 0;
        XTranslateCoordinates(x(), target, DefaultRootWindow(x()), 0, 0, &left, &top, &child);
        return QRect(left, top, a.width, a.height).contains(middle());
    }

    // A left click selects the window.
    bool select() const
    {
        wnd()->SetActiveWnd(m_index == 0 ? 1 : 0);
        return run(clicks(1, 1), [this] { return wnd()->activeIndex() == m_index; });
    }

    // A double click fills the grid with the window, another gives the grid back.
    bool fillAndBack() const
    {
        const auto filled = [this] {
            const CVideoWindow* page = wnd()->currentPage();
            return page->showMode() == CVideoWindow::MaximisedMode && !cell()->isHidden() &&
                   cell()->width() * 2 > page->width() && cell()->height() * 2 > page->height();
        };
        if (!run(clicks(1, 2), filled))
            return false;
        return run(clicks(1, 2), [this] {
            const CVideoWindow* page = wnd()->currentPage();
            return page->showMode() == CVideoWindow::GridMode &&
                   cell()->width() * 4 < page->width() * 3;
        });
    }

    // A right click opens the window's menu; choosing "Digital Zoom" in it turns the zoom band
    // on. An idle window offers nothing: the click only selects it.
    bool menuTurnsZoomOn() const
    {
        const auto zoomEntry = [] {
            const auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return static_cast<QAction*>(nullptr);
            for (QAction* action : menu->actions())
                if (action->text() == QStringLiteral("Digital Zoom"))
                    return action;
            return static_cast<QAction*>(nullptr);
        };
        // The pointer goes onto the entry once the menu is up; a hand that sees no menu after a
        // while clicks again.
        auto since = std::make_shared<QElapsedTimer>();
        since->start();
        const QPoint at = middle();
        const auto pointAtZoom = [zoomEntry, since, at] {
            if (QAction* zoom = zoomEntry()) {
                const auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                pointerTo(menu->mapToGlobal(menu->actionGeometry(zoom).center()));
                return true;
            }
            if (since->elapsed() > 3000) {
                pointerTo(at);
                XTestFakeButtonEvent(x(), 3, True, CurrentTime);
                XTestFakeButtonEvent(x(), 3, False, CurrentTime);
                XFlush(x());
                since->start();
            }
            return false;
        };
        const auto chooseZoom = [zoomEntry] {
            QAction* zoom = zoomEntry();
            const auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!zoom || menu->activeAction() != zoom)
                return false;
            button(true);
            button(false);
            return true;
        };
        return run(clicks(3, 1) << pointAtZoom << chooseZoom, [this] {
            return !QApplication::activePopupWidget() &&
                   surface()->mouseMode() == QSubWidget::ZoomSelection;
        });
    }

    bool rightClickOnlySelects() const
    {
        wnd()->SetActiveWnd(m_index == 0 ? 1 : 0);
        if (!run(clicks(3, 1), [this] { return wnd()->activeIndex() == m_index; }))
            return false;
        // The menu would have opened in the handling of the click that selected the window.
        return !QApplication::activePopupWidget();
    }

    // A band dragged over the top left quarter of the picture, with the zoom band on, makes the
    // library show that part of the picture.
    bool bandZooms() const
    {
        const QRect area = pictureArea();
        const QPoint from = area.topLeft() + QPoint(area.width() / 8, area.height() / 8);
        const QPoint to = area.center();
        return run(glideSteps(from, to), [this] { return !surface()->pictureRegion().isNull(); });
    }

private:
    CVideoWnd* wnd() const { return m_host->videoWnd(); }

    // The surface below the strip, in global coordinates.
    QRect pictureArea() const
    {
        const QSubWidget* s = surface();
        const int strip = s->toolStrip()->height();
        return QRect(s->mapToGlobal(QPoint(0, strip)), QSize(s->width(), s->height() - strip));
    }

    QList<std::function<bool()>> clicks(unsigned xButton, int count) const
    {
        return clickSteps(middle(), xButton, count);
    }

    static bool run(QList<std::function<bool()>> steps, const std::function<bool()>& done)
    {
        return runPointerSteps(std::move(steps), done);
    }

    CDisplayWidget* m_host;
    int m_index;
};
