/*
 * Asks the X server who owns the selection that a compositing manager holds while it runs. Nothing
 * is cached, so a manager that started or stopped since the last call is noticed.
 */
#include "compositor.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace {
// S0 stands for screen 0, so a manager of another X screen is not seen.
constexpr char kCompositorSelection[] = "_NET_WM_CM_S0";

struct FreeDeleter
{
    // xcb allocates replies with malloc, so delete would be wrong here.
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply> using XcbReply = std::unique_ptr<Reply, FreeDeleter>;
} // namespace

bool compositorRuns()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    // The 1 asks for an existing atom only: a name that no client has used gives none, and the
    // second query is skipped.
    const XcbReply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 1, sizeof kCompositorSelection - 1, kCompositorSelection),
        nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return false;
    const XcbReply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, atom->atom), nullptr));
    return owner && owner->owner != XCB_WINDOW_NONE;
}

bool translucencyShows()
{
    // The offscreen platform answers the X11 interface too, without a connection.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return !x11 || !x11->connection() || compositorRuns();
}
