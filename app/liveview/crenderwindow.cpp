/*
 * Reaches past Qt to the X server: it takes the xcb connection of the running application and
 * draws the zoom band straight into a render window. The same connection, when there is none, is
 * what turns the other functions' answers to false and 0.
 */
#include "crenderwindow.h"

#include <QGuiApplication>
#include <xcb/xcb.h>

namespace {

xcb_connection_t* connection()
{
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The red bits of the screen's visual, the pixel of pure red.
uint32_t redPixel(xcb_connection_t* c)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem;
         xcb_depth_next(&depths))
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
             xcb_visualtype_next(&visuals))
            if (visuals.data->visual_id == screen->root_visual)
                return visuals.data->red_mask;
    return screen->white_pixel;
}

} // namespace

namespace CRenderWindow {

bool hasXWindows()
{
    return connection() != nullptr;
}

intptr_t playerHandle(void* handle)
{
    return hasXWindows() ? reinterpret_cast<intptr_t>(handle) : 0;
}

void drawBand(void* handle, const QPoint& p1, const QPoint& p2)
{
    xcb_connection_t* c = connection();
    if (!c || !handle)
        return;
    const auto window = static_cast<xcb_window_t>(reinterpret_cast<uintptr_t>(handle));
    const xcb_gcontext_t gc = xcb_generate_id(c);
    const uint32_t values[] = {redPixel(c), 1, XCB_LINE_STYLE_SOLID};
    xcb_create_gc(c, gc, window, XCB_GC_FOREGROUND | XCB_GC_LINE_WIDTH | XCB_GC_LINE_STYLE, values);
    const auto x1 = int16_t(p1.x()), y1 = int16_t(p1.y());
    const auto x2 = int16_t(p2.x()), y2 = int16_t(p2.y());
    // Two opposite corners give four sides: (10, 20) and (50, 60) join through (50, 20) and (10,
    // 60), whichever corner is the upper one.
    const xcb_segment_t sides[] = {
        {x1, y1, x2, y1}, {x2, y1, x2, y2}, {x2, y2, x1, y2}, {x1, y2, x1, y1}};
    xcb_poly_segment(c, window, gc, 4, sides);
    xcb_free_gc(c, gc);
    // xcb only queues requests; without the flush the band would wait in the buffer until
    // something else sends it.
    xcb_flush(c);
}

} // namespace CRenderWindow
