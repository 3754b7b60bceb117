/*
 * Asks the X server about the window manager and about a window's parent and place, over the
 * connection Qt already holds. Nothing is cached: windowManagerRuns() waits for the server's
 * replies at each call, so its answer follows a manager that comes or goes. Off X11 a manager
 * counts as running, no reparenting is reported and no geometry is requested.
 */
#include "windowmanager.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QRect>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace {
constexpr char kCheckProperty[] = "_NET_SUPPORTING_WM_CHECK";

struct FreeDeleter
{
    // xcb allocates its replies with malloc, so they must go back through free, not delete.
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply> using XcbReply = std::unique_ptr<Reply, FreeDeleter>;

// The window that `window`'s check property names; none when it has no such property.
xcb_window_t checkWindow(xcb_connection_t* connection, xcb_atom_t property, xcb_window_t window)
{
    // Errors are dropped: asking a window that no longer exists gives a null reply, which counts
    // as no property. The length of 1 is in 32-bit units, one window id.
    const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_WINDOW, 0, 1),
        nullptr));
    if (!reply || reply->type != XCB_ATOM_WINDOW || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) != sizeof(xcb_window_t))
        return XCB_WINDOW_NONE;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}
} // namespace

// A running manager names a window of its own on the root, and that window names itself; a
// manager that has gone leaves the root's property naming a window that no longer does.
bool windowManagerRuns()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return true;
    // Looks the atom up without creating it; if no client ever made it, no manager can have set
    // the property.
    const XcbReply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, sizeof kCheckProperty - 1, kCheckProperty),
        nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_window_t manager = checkWindow(connection, atom->atom, root);
    // The first test is needed because a missing property also yields XCB_WINDOW_NONE, and none
    // would otherwise equal none.
    return manager != XCB_WINDOW_NONE && checkWindow(connection, atom->atom, manager) == manager;
}

void minimizeWindow(QWidget* window)
{
    if (windowManagerRuns())
        window->showMinimized();
    else
        window->show();
}

Reparent reparentOf(const QWidget* window, const QByteArray& eventType, const void* message)
{
    // winId() would create a native window for a widget that has none yet, hence the test for a
    // created one first.
    if (eventType != "xcb_generic_event_t" || !window->testAttribute(Qt::WA_WState_Created))
        return Reparent::None;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks an event sent by another client: 149 and 21 are both a reparent
    // notification.
    if ((event->response_type & ~0x80) != XCB_REPARENT_NOTIFY)
        return Reparent::None;
    const auto* reparent = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || reparent->window != xcb_window_t(window->winId()))
        return Reparent::None;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x11->connection())).data->root;
    return reparent->parent == root ? Reparent::ToRoot : Reparent::IntoFrame;
}

void requestGeometry(const QWidget* window, const QRect& geometry)
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || !window->testAttribute(Qt::WA_WState_Created))
        return;
    // X counts in device pixels: at a ratio of 2, 800 x 600 at (100, 50) becomes 1600 x 1200 at
    // (200, 100).
    const qreal ratio = window->devicePixelRatioF();
    const QRect native(geometry.topLeft() * ratio, geometry.size() * ratio);
    const uint16_t mask = XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                          XCB_CONFIG_WINDOW_HEIGHT;
    // The values must stand in the order of the mask's bits, lowest first: x, y, width, height.
    const uint32_t values[] = {uint32_t(native.x()), uint32_t(native.y()), uint32_t(native.width()),
                               uint32_t(native.height())};
    xcb_configure_window(connection, xcb_window_t(window->winId()), mask, values);
    // xcb only queues the request; without the flush it could wait until something else is sent.
    xcb_flush(connection);
}
