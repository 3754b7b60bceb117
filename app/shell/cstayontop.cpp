#include "cstayontop.h"

#include "windowmanager.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace {

constexpr uint32_t kStateRemove = 0;
constexpr uint32_t kStateAdd = 1;
constexpr uint32_t kSourceApplication = 1;

xcb_connection_t* x11Connection()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The window manager's way to keep a window above the others (EWMH _NET_WM_STATE); without a
// manager nobody reads it and the restack alone counts.
void askForAbove(xcb_connection_t* connection, xcb_window_t window, bool above)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom(connection, "_NET_WM_STATE");
    event.data.data32[0] = above ? kStateAdd : kStateRemove;
    event.data.data32[1] = atom(connection, "_NET_WM_STATE_ABOVE");
    event.data.data32[3] = kSourceApplication;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
}

// The program's full-screen window other than the given one, if any is shown.
const QWidget* fullScreenWindow(const QWidget* window)
{
    const QWidget* found = nullptr;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other != window && other->isVisible() && other->isFullScreen())
            found = other;
    }
    return found;
}

// A window manager keeps a focused full-screen window above every "above" window but its own
// transients (EWMH), so the window goes in front of the program's full-screen window as one of
// them; without one it is transient for the client leader again, as Qt made it.
void followFullScreen(xcb_connection_t* connection, const QWidget* window)
{
    const xcb_window_t own = xcb_window_t(window->winId());
    const QWidget* fullScreen = fullScreenWindow(window);
    xcb_window_t parent = fullScreen ? xcb_window_t(fullScreen->winId()) : XCB_WINDOW_NONE;
    if (parent == XCB_WINDOW_NONE) {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> leader(
            xcb_get_property_reply(connection,
                                   xcb_get_property(connection, 0, own,
                                                    atom(connection, "WM_CLIENT_LEADER"),
                                                    XCB_ATOM_WINDOW, 0, 1),
                                   nullptr),
            &std::free);
        if (leader && xcb_get_property_value_length(leader.get()) == sizeof(xcb_window_t))
            parent = *static_cast<const xcb_window_t*>(xcb_get_property_value(leader.get()));
    }
    if (parent == XCB_WINDOW_NONE)
        return;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, own, XCB_ATOM_WM_TRANSIENT_FOR,
                        XCB_ATOM_WINDOW, 32, 1, &parent);
}

} // namespace

CStayOnTop::CStayOnTop(QWidget* window) : QObject(window), m_window(window)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
    QCoreApplication::instance()->installEventFilter(this);
}

CStayOnTop::~CStayOnTop()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

CStayOnTop* CStayOnTop::install(QWidget* window)
{
    return new CStayOnTop(window);
}

void CStayOnTop::bringForward()
{
    if (!m_window->isVisible())
        return;
    m_fullScreen = fullScreenWindow(m_window);
    if (xcb_connection_t* connection = x11Connection()) {
        followFullScreen(connection, m_window);
        askForAbove(connection, xcb_window_t(m_window->winId()), true);
    }
    m_window->raise();
}

// A window manager lets a full-screen window fall below the windows kept above the others
// whenever a dialog or another window of the program takes the focus from it. So while a window
// of the program is full screen the tip is an ordinary window that stays behind it; only a new
// alarm brings it in front, and the full screen left, it is kept above the others again.
void CStayOnTop::followWindows()
{
    if (!m_window->isVisible())
        return;
    const QWidget* fullScreen = fullScreenWindow(m_window);
    if (fullScreen == m_fullScreen)
        return;
    m_fullScreen = fullScreen;
    if (xcb_connection_t* connection = x11Connection()) {
        if (!fullScreen)
            followFullScreen(connection, m_window);
        askForAbove(connection, xcb_window_t(m_window->winId()), !fullScreen);
    }
    if (!fullScreen)
        m_window->raise();
}

bool CStayOnTop::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::Hide || type == QEvent::WindowStateChange) &&
        watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
        QMetaObject::invokeMethod(this, &CStayOnTop::followWindows, Qt::QueuedConnection);
    return false;
}

// A manager that starts takes each window in by putting it into a frame of its own.
bool CStayOnTop::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (reparentOf(m_window, eventType, message) == Reparent::IntoFrame)
        bringForward();
    return false;
}
