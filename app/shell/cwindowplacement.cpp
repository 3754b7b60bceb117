#include "cwindowplacement.h"

#include "cscreenplace.h"

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace {

// Where the X server shows the window's top-left corner; false off X11.
bool placeOnServer(QWidget* window, QPoint* place)
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> reply(
        xcb_translate_coordinates_reply(
            connection,
            xcb_translate_coordinates(connection, xcb_window_t(window->winId()), root, 0, 0),
            nullptr),
        &std::free);
    if (!reply)
        return false;
    *place = QPoint(reply->dst_x, reply->dst_y);
    return true;
}

} // namespace

CWindowPlacement::CWindowPlacement(QWidget* window) : QObject(window), m_window(window) {}

void CWindowPlacement::install(QWidget* window)
{
    window->installEventFilter(new CWindowPlacement(window));
}

bool CWindowPlacement::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && !event->spontaneous()) {
        if (event->type() == QEvent::Show) {
            // Before the dialog's own show handling, which leaves a window the program moved
            // where it is.
            if (qobject_cast<QDialog*>(m_window) && !m_window->testAttribute(Qt::WA_Moved)) {
                centre();
                m_centred = true;
            }
            watchNativeWindow();
        } else if (event->type() == QEvent::Hide && m_centred) {
            m_window->setAttribute(Qt::WA_Moved, false);
            m_centred = false;
        }
    } else if (watched == m_native) {
        // The native window shows once the widget's own show handling has placed it.
        if (event->type() == QEvent::Show)
            m_placed = m_window->pos();
        else if (event->type() == QEvent::Expose)
            correctRecordedPlace();
    }
    return false;
}

void CWindowPlacement::centre()
{
    const QWidget* owner = m_window->parentWidget() ? m_window->parentWidget()->window() : nullptr;
    QScreen* screen = owner ? owner->screen() : m_window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    const QRect area = owner ? owner->geometry() : free;
    const QSize size = m_window->size();
    const QPoint middle(area.x() + (area.width() - size.width()) / 2,
                        area.y() + (area.height() - size.height()) / 2);
    // Wholly on the screen where it fits, its top-left corner on it where it does not.
    m_window->move(CScreenPlace::inside(QRect(middle, size), free).topLeft());
}

void CWindowPlacement::watchNativeWindow()
{
    QWindow* native = m_window->windowHandle();
    if (native == m_native)
        return;
    if (m_native)
        m_native->removeEventFilter(this);
    m_native = native;
    if (m_native)
        m_native->installEventFilter(this);
}

// Acts only while the server shows the window where the program placed it: a window the
// operator or the window manager moved elsewhere is left alone.
void CWindowPlacement::correctRecordedPlace()
{
    QPoint shown;
    if (!m_native->isExposed() || !placeOnServer(m_window, &shown) || shown != m_placed)
        return;
    if (m_window->pos() != m_placed) {
        // A correction, not a placement by the program.
        const bool moved = m_window->testAttribute(Qt::WA_Moved);
        m_window->move(m_placed);
        m_window->setAttribute(Qt::WA_Moved, moved);
    }
    if (m_native->position() != m_placed)
        m_native->setPosition(m_placed);
}
