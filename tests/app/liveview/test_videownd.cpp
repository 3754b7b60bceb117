// The grid container off screen: the split layouts, how many windows it shows and makes,
// activation, maximising, the aspect modes, the per-window operations and the relays of the
// cells' and the shared panels' signals.
#include "ccolorcontrolwidget.h"
#include "cmonitorwidget.h"
#include "cplayviewwidget.h"
#include "cptzctrlpanel.h"
#include "ctourviewwidget.h"
#include "cvideoframe.h"
#include "cvideowindow.h"
#include "cvideownd.h"
#include "mouse.h"
#include "qsubwidget.h"
#include "settled.h"
#include "sidebar.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The page is 720 x 720, which divides evenly by every number of rows and columns used.
constexpr int kSide = 720;

// A shown container of the kind, with n windows.
struct Grid
{
    CVideoWnd wnd;

    explicit Grid(int n = 1, int kind = 0, int limit = 64)
    {
        // Has to come before SetShowWndNum: a container that was not initialised ignores the
        // number and makes no page.
        wnd.initWindows(kind, limit, 6);
        wnd.SetShowWndNum(n);
        wnd.resize(kSide, kSide);
    }
    bool show() { return showSettled(wnd); }
    CVideoWindow* page() const { return wnd.currentPage(); }
    // Goes through the handle, as a host does, and gives null for an index whose window has not
    // been made.
    CVideoWidget* cell(int i) const { return wnd.widgetOf(wnd.windowAt(i)); }
    // Asks for visibility relative to the page, so the answer is right even in tests that never
    // show the container on screen.
    QList<bool> visible() const
    {
        QList<bool> shown;
        for (CVideoWidget* c : page()->cells())
            shown.append(c->isVisibleTo(page()));
        return shown;
    }
};

// The expected flags when the first windows of a page are shown: firstShown(2, 4) is true, true,
// false, false.
QList<bool> firstShown(int shown, int of)
{
    QList<bool> flags;
    for (int i = 0; i < of; ++i)
        flags.append(i < shown);
    return flags;
}

// Signal spies store handles as void* variants, so the expected value is wrapped with the same
// type to compare equal.
QVariant var(void* handle)
{
    return QVariant::fromValue(handle);
}

using Place = QRect; // column, row, columns, rows

struct PlacementCase
{
    int n;
    std::vector<Place> places;
};

// Fills row by row: with a side of 3, window 5 lands in column 5 % 3 = 2, row 5 / 3 = 1.
std::vector<Place> squareGrid(int n, int side)
{
    std::vector<Place> places;
    for (int i = 0; i < n; ++i)
        places.push_back({i % side, i / side, 1, 1});
    return places;
}

// The position in each list is the window's index, which does not have to follow the screen from
// top left: with 5 windows, window 0 is the wide one in the lower row, and with 13 it is the 2 x 2
// block in the middle.
const std::vector<PlacementCase>& placementCases()
{
    static const std::vector<PlacementCase> cases = {
        {1, {{0, 0, 1, 1}}},
        {2, {{0, 0, 1, 1}, {0, 1, 1, 1}}},
        {3, {{0, 0, 1, 1}, {0, 1, 1, 1}, {0, 2, 1, 1}}},
        {5, {{0, 1, 4, 1}, {0, 0, 1, 1}, {1, 0, 1, 1}, {2, 0, 1, 1}, {3, 0, 1, 1}}},
        {6, {{0, 0, 2, 2}, {2, 0, 1, 1}, {2, 1, 1, 1}, {0, 2, 1, 1}, {1, 2, 1, 1}, {2, 2, 1, 1}}},
        {7,
         {{0, 0, 1, 1},
          {1, 0, 1, 1},
          {0, 1, 1, 1},
          {1, 1, 1, 1},
          {0, 2, 1, 1},
          {1, 2, 1, 1},
          {0, 3, 1, 1}}},
        {8,
         {{0, 0, 3, 3},
          {3, 0, 1, 1},
          {3, 1, 1, 1},
          {3, 2, 1, 1},
          {0, 3, 1, 1},
          {1, 3, 1, 1},
          {2, 3, 1, 1},
          {3, 3, 1, 1}}},
        {13,
         {{1, 1, 2, 2},
          {0, 0, 1, 1},
          {1, 0, 1, 1},
          {2, 0, 1, 1},
          {3, 0, 1, 1},
          {0, 1, 1, 1},
          {3, 1, 1, 1},
          {0, 2, 1, 1},
          {3, 2, 1, 1},
          {0, 3, 1, 1},
          {1, 3, 1, 1},
          {2, 3, 1, 1},
          {3, 3, 1, 1}}},
        {20,
         [] {
             // Two 3 x 3 windows fill the upper half of a 6 x 6 grid and 18 single ones the lower
             // half. For i = 7 the place is column 1, row 3 + 1 = 4.
             std::vector<Place> places = {{0, 0, 3, 3}, {3, 0, 3, 3}};
             for (int i = 0; i < 18; ++i)
                 places.push_back({i % 6, 3 + i / 6, 1, 1});
             return places;
         }()},
        {9, squareGrid(9, 3)},
        {16, squareGrid(16, 4)},
        {64, squareGrid(64, 8)},
    };
    return cases;
}

TEST(GridLayout, CellsArePlacedByTheSplitTable)
{
    EXPECT_TRUE(CVideoWindow::placement(0).isEmpty());
    for (const PlacementCase& c : placementCases()) {
        SCOPED_TRACE(c.n);
        const QList<QRect> places = CVideoWindow::placement(c.n);
        // The static table is checked first, then a live grid against the same places, so a
        // failure shows whether the table or the layout is at fault.
        EXPECT_EQ(std::vector<Place>(places.begin(), places.end()), c.places);

        Grid grid(c.n);
        ASSERT_TRUE(grid.show());
        QGridLayout* layout = grid.page()->gridLayout();
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->count(), c.n);
        EXPECT_EQ(layout->spacing(), 0);
        EXPECT_EQ(grid.page()->size(), QSize(kSide, kSide));
        int columns = 0, rows = 0;
        for (const Place& p : c.places) {
            // QRect's right() and bottom() are the last column and row covered, hence the + 1. For
            // 6 windows this gives 3 columns of 240 pixels, and window 0, spanning 2 x 2, measures
            // 480 x 480.
            columns = std::max(columns, p.right() + 1);
            rows = std::max(rows, p.bottom() + 1);
        }
        const int w = kSide / columns, h = kSide / rows;
        for (int i = 0; i < c.n; ++i) {
            const Place& p = c.places[size_t(i)];
            int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
            layout->getItemPosition(layout->indexOf(grid.cell(i)), &row, &column, &rowSpan,
                                    &columnSpan);
            EXPECT_EQ(Place(column, row, columnSpan, rowSpan), p) << "cell " << i;
            EXPECT_EQ(grid.cell(i)->geometry(),
                      QRect(p.x() * w, p.y() * h, p.width() * w, p.height() * h))
                << "cell " << i;
        }
        EXPECT_EQ(grid.wnd.windowCount(0), c.n);
        EXPECT_EQ(grid.visible(), firstShown(c.n, c.n));
    }
}

TEST(GridLayout, FewerWindowsAreHiddenAndKeepTheirState)
{
    Grid grid(16);
    ASSERT_TRUE(grid.show());
    void* const tenth = grid.wnd.windowAt(10);
    grid.wnd.setWndPlaying(tenth, true);
    grid.wnd.setWndTitle(tenth, "Gate");
    // The shift binds tighter than the or, so the value is 50331665. It has bits in both the
    // highest and the lowest byte, so a binding cut short on the way would show up.
    grid.wnd.setWndBinding(tenth, 3 << 24 | 17);
    grid.wnd.setWndSound(tenth, true);

    grid.wnd.SetShowWndNum(4);
    EXPECT_EQ(grid.wnd.windowCount(0), 4);
    // Showing fewer windows hides the surplus cells without deleting them. Handles given out
    // earlier stay valid because of this.
    EXPECT_EQ(grid.page()->cells().size(), 16);
    EXPECT_EQ(grid.visible(), firstShown(4, 16));
    EXPECT_EQ(grid.cell(3)->geometry(), QRect(kSide / 2, kSide / 2, kSide / 2, kSide / 2));

    grid.wnd.SetShowWndNum(16);
    EXPECT_EQ(grid.visible(), firstShown(16, 16));
    // The handle and its index must be the same after shrinking and growing, since a host keeps
    // the handle as the window's identity.
    EXPECT_EQ(grid.wnd.windowAt(10), tenth);
    EXPECT_EQ(grid.wnd.indexOfWindow(tenth), 10);
    EXPECT_TRUE(grid.cell(10)->surface()->isPlaying());
    EXPECT_EQ(grid.cell(10)->titleLabel()->text(), "Gate");
    EXPECT_EQ(grid.wnd.wndBinding(tenth), 3 << 24 | 17);
    EXPECT_TRUE(grid.wnd.wndSound(tenth));

    // Zero is a valid number, unlike a negative one: it hides every window, and the handles can
    // still be looked up.
    grid.wnd.SetShowWndNum(0);
    EXPECT_EQ(grid.wnd.windowCount(0), 0);
    EXPECT_EQ(grid.visible(), firstShown(0, 16));
    EXPECT_EQ(grid.wnd.windowAt(15), grid.page()->cells().at(15)->renderHandle());
}

TEST(GridLayout, WindowNumbersOutsideTheLimitsChangeNothing)
{
    struct Case
    {
        const char* what;
        int limit;
        int n;
        // Windows shown and windows made are counted separately, since made windows are kept.
        // Going from 9 to 4 shows 4 and keeps 9, while 16 with a limit of 12 is refused as a
        // whole, not cut down to 12.
        int shown;
        int made;
    };
    const Case table[] = {
        {"negative", 64, -1, 9, 9},          {"above 64", 64, 65, 9, 9},
        {"64 of 64", 64, 64, 64, 64},        {"beyond the limit", 12, 16, 9, 9},
        {"up to the limit", 12, 12, 12, 12}, {"fewer within the limit", 12, 4, 4, 9},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.what);
        Grid grid(9, 0, c.limit);
        grid.wnd.SetShowWndNum(c.n);
        EXPECT_EQ(grid.wnd.windowCount(0), c.shown);
        EXPECT_EQ(grid.page()->cells().size(), c.made);
        // The last made window has a handle and the index just past it has none, which fixes the
        // exact bound of windowAt.
        EXPECT_NE(grid.wnd.windowAt(c.made - 1), nullptr);
        EXPECT_EQ(grid.wnd.windowAt(c.made), nullptr);
    }
    // Without initWindows there is no page, and every query has to cope with that.
    CVideoWnd bare;
    bare.SetShowWndNum(4);
    EXPECT_EQ(bare.windowCount(0), 0);
    EXPECT_EQ(bare.currentPage(), nullptr);
    EXPECT_EQ(bare.windowAt(0), nullptr);
}

TEST(GridLayout, KindsMakeTheirCells)
{
    struct Case
    {
        int kind;
        const char* className;
        // Play view cells have no tool strip, so their picture can start at the top of the
        // surface; the others give 20 rows to it.
        int stripHeight;
    };
    const Case table[] = {{0, "CMonitorWidget", 20},
                          {4, "CMonitorWidget", 20},
                          {2, "CPlayViewWidget", 0},
                          {5, "CTourViewWidget", 20}};
    for (const Case& c : table) {
        SCOPED_TRACE(c.kind);
        Grid grid(4, c.kind);
        EXPECT_EQ(grid.wnd.objectName(), "CVideoWnd");
        EXPECT_EQ(grid.wnd.sizePolicy(),
                  QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding));
        for (int i = 0; i < 4; ++i) {
            CVideoWidget* cell = grid.cell(i);
            ASSERT_NE(cell, nullptr);
            // The meta-object names the class the cell was really created as, although the pointer
            // is to the base class.
            EXPECT_STREQ(cell->metaObject()->className(), c.className);
            EXPECT_EQ(cell->index(), i);
            EXPECT_EQ(cell->toolStrip()->height(), c.stripHeight);
            EXPECT_FALSE(cell->surface()->acceptDrops());
            EXPECT_EQ(grid.wnd.indexOfWindow(cell->renderHandle()), i);
        }
        EXPECT_EQ(grid.wnd.activeWindow(), nullptr);
        EXPECT_EQ(grid.wnd.activeIndex(), -1);
    }
}

TEST(GridLayout, FirstContainerMakesTheSharedSideBarAndPanels)
{
    // Needs a process in which no container was made before. The side bar is made once per
    // process, so after an earlier test's grid is gone this one would get none and the check below
    // would fail.
    ASSERT_EQ(SideBar::instance(), nullptr);
    Grid first(4);
    SideBar* bar = SideBar::instance();
    ASSERT_NE(bar, nullptr);
    // The bar is a child of the first window's surface in the first container, and both panels are
    // children of the bar. All three live as long as that surface.
    EXPECT_EQ(bar->parentWidget(), first.cell(0)->surface());
    ASSERT_NE(CColorControlWidget::instance(), nullptr);
    ASSERT_NE(CPtzCtrlPanel::instance(), nullptr);
    EXPECT_EQ(CColorControlWidget::instance()->parentWidget(), bar);
    EXPECT_EQ(CPtzCtrlPanel::instance()->parentWidget(), bar);
    EXPECT_TRUE(CColorControlWidget::instance()->isHidden());
    EXPECT_TRUE(CPtzCtrlPanel::instance()->isHidden());

    // Every layout pass puts the side bar above the render target it lies over.
    QSubWidget* surface = first.cell(0)->surface();
    // Raising the render target covers the bar on purpose, so the next layout pass has something
    // to put right. Qt keeps sibling widgets in children() in stacking order, the topmost last.
    surface->renderTarget()->raise();
    first.wnd.SetShowWndNum(9);
    EXPECT_EQ(surface->children().last(), bar);
    // Activation raises the window's strip, still below the side bar.
    first.wnd.setWndPlaying(first.wnd.windowAt(0), true);
    first.wnd.SetActiveWnd(0);
    const QObjectList stack = surface->children();
    EXPECT_EQ(stack.last(), bar);
    // A higher position among the children means higher in the stack, so the order from below is
    // render target, strip, side bar.
    EXPECT_GT(stack.indexOf(first.cell(0)->toolStrip()),
              stack.indexOf(static_cast<QObject*>(surface->renderTarget())));

    Grid second(4);
    EXPECT_EQ(SideBar::instance(), bar);
}

TEST(GridLayout, ContainersTouchNoSideBarOnceItsSurfaceIsGone)
{
    // Made on the heap so that it can be destroyed while the second container is still alive.
    // Being the first, it holds the shared side bar.
    auto* first = new Grid(1);
    Grid second(1);
    ASSERT_NE(SideBar::instance(), nullptr);
    delete first;
    EXPECT_EQ(SideBar::instance(), nullptr);
    EXPECT_EQ(CColorControlWidget::instance(), nullptr);
    EXPECT_EQ(CPtzCtrlPanel::instance(), nullptr);
    // Layout and panel calls normally touch the shared widgets. Here these are gone, and the calls
    // must still do the rest of their work.
    second.wnd.SetShowWndNum(4);
    second.wnd.setPanelColor(10, 20, 30, 40);
    EXPECT_EQ(second.wnd.windowCount(0), 4);
    // A surface made now makes no second side bar: the process has had its one.
    Grid third(1);
    EXPECT_EQ(SideBar::instance(), nullptr);
}

TEST(GridActivation, WithAndWithoutSignals)
{
    Grid grid(4);
    QSignalSpy handles(&grid.wnd, &CVideoWnd::sig_activeWnd);
    QSignalSpy indices(&grid.wnd, &CVideoWnd::activeWnd);
    QSignalSpy sound(&grid.wnd, &CVideoWnd::soundWndChanged);
    void* const w0 = grid.wnd.windowAt(0);
    void* const w2 = grid.wnd.windowAt(2);

    // A literal 0 picks the overload taking an index, because int is an exact match; the null
    // pointer further down picks the one taking a handle.
    grid.wnd.SetActiveWnd(0);
    EXPECT_EQ(grid.wnd.activeWindow(), w0);
    EXPECT_EQ(grid.wnd.activeIndex(), 0);
    EXPECT_TRUE(grid.cell(0)->isActive());
    EXPECT_EQ(handles.count(), 0);
    EXPECT_EQ(indices.count(), 0);
    // The sound change is reported even when activation is asked to be silent. It carries the old
    // and the new window, with null for the old one when none was active.
    ASSERT_EQ(sound.count(), 1);
    EXPECT_EQ(sound.at(0), QVariantList({var(nullptr), var(w0)}));

    grid.wnd.SetActiveWnd(w2, true);
    EXPECT_FALSE(grid.cell(0)->isActive());
    EXPECT_TRUE(grid.cell(2)->isActive());
    ASSERT_EQ(handles.count(), 1);
    EXPECT_EQ(handles.at(0).at(0), var(w2));
    ASSERT_EQ(indices.count(), 1);
    EXPECT_EQ(indices.at(0).at(0), 2);
    EXPECT_EQ(sound.at(1), QVariantList({var(w0), var(w2)}));

    // The same window again, unknown handles and indices: nothing at all.
    grid.wnd.SetActiveWnd(w2, true);
    grid.wnd.slot_setActiveWnd(w2);
    // Its address is a valid pointer that belongs to no window, so it tests the lookup of handles
    // without touching a real cell.
    int bogus = 0;
    grid.wnd.SetActiveWnd(&bogus, true);
    grid.wnd.SetActiveWnd(nullptr, true);
    grid.wnd.SetActiveWnd(4);
    grid.wnd.SetActiveWnd(-1);
    EXPECT_EQ(grid.wnd.activeWindow(), w2);
    // Neither count has moved since the activation of window 2, so activating the same window
    // again or an unknown one leaves the sound where it is too.
    EXPECT_EQ(handles.count(), 1);
    EXPECT_EQ(sound.count(), 2);

    // The one-argument slot activates without signals.
    ASSERT_TRUE(QMetaObject::invokeMethod(&grid.wnd, "SetActiveWnd", Q_ARG(void*, w0)));
    EXPECT_EQ(grid.wnd.activeWindow(), w0);
    EXPECT_EQ(handles.count(), 1);
    EXPECT_EQ(sound.count(), 3);

    // A press in a window activates it with signals.
    sendMouse(grid.cell(3)->surface(), QEvent::MouseButtonPress, QPoint(30, 40));
    EXPECT_EQ(grid.wnd.activeIndex(), 3);
    EXPECT_EQ(indices.last().at(0), 3);
    EXPECT_EQ(handles.last().at(0), var(grid.wnd.windowAt(3)));
}

TEST(GridActivation, NextWindowWrapsAndStopsWhenMaximised)
{
    Grid grid(4);
    QSignalSpy indices(&grid.wnd, &CVideoWnd::activeWnd);

    // Without an active window it starts from the window of the lowest handle.
    void* lowest = grid.wnd.windowAt(0);
    for (int i = 1; i < 4; ++i)
        lowest = std::min(lowest, grid.wnd.windowAt(i));
    const int start = grid.wnd.indexOfWindow(lowest);
    grid.wnd.ActiveNext();
    // The search starts from the window of the lowest handle and moves one on, so that window
    // itself is not the first to become active. If it has index 3, the result wraps round to 0.
    EXPECT_EQ(grid.wnd.activeIndex(), (start + 1) % 4);

    grid.wnd.SetActiveWnd(3);
    // Clears the spy so the count below covers just the one step that asks for signals.
    indices.clear();
    grid.wnd.ActiveNext(true);
    EXPECT_EQ(grid.wnd.activeIndex(), 0);
    ASSERT_EQ(indices.count(), 1);
    EXPECT_EQ(indices.at(0).at(0), 0);
    ASSERT_TRUE(QMetaObject::invokeMethod(&grid.wnd, "ActiveNext"));
    EXPECT_EQ(grid.wnd.activeIndex(), 1);

    // Maximising shows a single window, and stepping on would activate a hidden one; the active
    // window therefore stays at 1.
    grid.wnd.slot_dbWndClick(grid.wnd.windowAt(1));
    ASSERT_EQ(grid.page()->showMode(), CVideoWindow::MaximisedMode);
    grid.wnd.ActiveNext();
    EXPECT_EQ(grid.wnd.activeIndex(), 1);

    // Hidden windows beyond the number shown are skipped.
    grid.wnd.slot_dbWndClick(grid.wnd.windowAt(1));
    grid.wnd.SetShowWndNum(2);
    grid.wnd.ActiveNext();
    EXPECT_EQ(grid.wnd.activeIndex(), 0);

    CVideoWnd empty;
    empty.ActiveNext();
    EXPECT_EQ(empty.activeWindow(), nullptr);
}

TEST(GridShowMode, DoubleClickMaximisesAndRestores)
{
    Grid grid(9);
    ASSERT_TRUE(grid.show());
    CVideoWindow* page = grid.page();
    EXPECT_EQ(page->showMode(), CVideoWindow::GridMode);
    void* const w2 = grid.wnd.windowAt(2);

    sendMouse(grid.cell(2)->surface(), QEvent::MouseButtonDblClick, QPoint(20, 40));
    EXPECT_EQ(page->showMode(), CVideoWindow::MaximisedMode);
    // Starts from nine hidden windows and marks just the maximised one as shown.
    QList<bool> only2 = firstShown(0, 9);
    only2[2] = true;
    EXPECT_EQ(grid.visible(), only2);
    EXPECT_TRUE(page->isVisible());
    // Qt's layouts recompute after a posted event, so the events are run before the geometry is
    // read.
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.cell(2)->geometry(), QRect(0, 0, kSide, kSide));

    grid.wnd.slot_dbWndClick(w2);
    EXPECT_EQ(page->showMode(), CVideoWindow::GridMode);
    EXPECT_EQ(grid.visible(), firstShown(9, 9));
    QCoreApplication::processEvents();
    // Window 2 is the third in the top row, so it returns to (480, 0) with 240 x 240 pixels.
    EXPECT_EQ(grid.cell(2)->geometry(), QRect(2 * kSide / 3, 0, kSide / 3, kSide / 3));

    // Laid out again with the same count: all shown, still maximised; the next double click
    // only returns to the grid.
    grid.wnd.slot_dbWndClick(w2);
    grid.wnd.SetShowWndNum(9);
    EXPECT_EQ(page->showMode(), CVideoWindow::MaximisedMode);
    EXPECT_EQ(grid.visible(), firstShown(9, 9));
    // The double click comes from window 5 although window 2 was maximised: on a maximised page it
    // restores the grid, whichever window it comes from.
    grid.wnd.slot_dbWndClick(grid.wnd.windowAt(5));
    EXPECT_EQ(page->showMode(), CVideoWindow::GridMode);
    EXPECT_EQ(grid.visible(), firstShown(9, 9));

    // A new count resets a maximised page.
    grid.wnd.slot_dbWndClick(w2);
    // The page last had 9 windows. A different number ends the maximised state, while the same
    // number further up kept it.
    grid.wnd.SetShowWndNum(4);
    EXPECT_EQ(page->showMode(), CVideoWindow::GridMode);

    // The large windows of 20 take their equal share, and all of the page maximised.
    grid.wnd.SetShowWndNum(20);
    QCoreApplication::processEvents();
    // 20 windows use 6 columns of 120 pixels, and window 1 spans columns 3 to 5: it starts at 360
    // and measures 360 x 360.
    EXPECT_EQ(grid.cell(1)->geometry(), QRect(kSide / 2, 0, kSide / 2, kSide / 2));
    grid.wnd.slot_dbWndClick(grid.wnd.windowAt(1));
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.cell(1)->geometry(), QRect(0, 0, kSide, kSide));
    grid.wnd.slot_dbWndClick(grid.wnd.windowAt(1));
    grid.wnd.SetShowWndNum(4);

    // An unknown handle hides nothing.
    int bogus = 0;
    grid.wnd.slot_dbWndClick(&bogus);
    EXPECT_EQ(page->showMode(), CVideoWindow::GridMode);
    // Twenty cells exist by now because the page has shown that many before, and four of them are
    // visible.
    EXPECT_EQ(grid.visible(), firstShown(4, 20));
}

TEST(GridShowMode, OneWindowShownIgnoresDoubleClicks)
{
    Grid grid(9);
    grid.wnd.SetShowWndNum(1);
    CVideoWindow* page = grid.page();
    // With one window shown there is nothing to maximise, so the page has a mode of its own that a
    // double click does not leave. A larger number leads back to the grid mode.
    EXPECT_EQ(page->showMode(), CVideoWindow::SingleMode);
    grid.wnd.slot_dbWndClick(grid.wnd.windowAt(0));
    grid.wnd.slot_dbWndClick(grid.wnd.windowAt(0));
    EXPECT_EQ(page->showMode(), CVideoWindow::SingleMode);
    EXPECT_EQ(grid.visible(), firstShown(1, 9));
    grid.wnd.SetShowWndNum(4);
    EXPECT_EQ(page->showMode(), CVideoWindow::GridMode);
}

TEST(GridAspect, ProportionModesSetTheRatio)
{
    struct Case
    {
        // Mode 0 clears the ratio, 1 follows the stream, 2 and 3 fix 4:3 and 16:9. Mode 1 gives
        // 4:3 here because no stream has reported its size yet.
        int mode;
        bool follows;
        double ratio;
    };
    const Case table[] = {
        {0, false, 0}, {1, true, 4.0 / 3}, {2, false, 4.0 / 3}, {3, false, 16.0 / 9}};
    for (const Case& c : table) {
        SCOPED_TRACE(c.mode);
        Grid grid(1);
        void* const w = grid.wnd.windowAt(0);
        QSubWidget* surface = grid.cell(0)->surface();
        // Both values start out different from each expected result: the ratio is 1.5 and the
        // follow flag is the reverse of what the mode should leave. A call that does nothing
        // therefore fails.
        surface->setRatio(1.5);
        surface->setFollowStream(c.mode != 1);
        grid.wnd.slot_OnChangeProtortion(w, c.mode);
        EXPECT_EQ(surface->followStream(), c.follows);
        EXPECT_DOUBLE_EQ(surface->ratio(), c.ratio);
    }

    Grid grid(1);
    void* const w = grid.wnd.windowAt(0);
    QSubWidget* surface = grid.cell(0)->surface();
    grid.wnd.slot_OnChangeProtortion(w, 3);
    // Modes outside 0 to 3 leave the ratio as it is.
    for (int other : {4, -1})
        grid.wnd.slot_OnChangeProtortion(w, other);
    EXPECT_DOUBLE_EQ(surface->ratio(), 16.0 / 9);
    int bogus = 0;
    // Mode 0 would clear the ratio, so 16:9 staying in place shows that the unknown handle reached
    // no window.
    grid.wnd.slot_OnChangeProtortion(&bogus, 0);
    EXPECT_DOUBLE_EQ(surface->ratio(), 16.0 / 9);
}

TEST(GridAspect, ProportionBoxAndResolutionReachTheRenderTarget)
{
    Grid grid(1);
    ASSERT_TRUE(grid.show());
    auto* cell = qobject_cast<CMonitorWidget*>(grid.cell(0));
    ASSERT_NE(cell, nullptr);
    QSubWidget* surface = cell->surface();
    const int w = surface->width(), h = surface->height();
    ASSERT_GT(w, 0);
    surface->setPlaying(true);

    // Without keep-aspect a ratio changes nothing on screen.
    cell->proportionBox()->setCurrentIndex(3);
    EXPECT_DOUBLE_EQ(surface->ratio(), 16.0 / 9);
    EXPECT_EQ(surface->renderTarget()->geometry(), QRect(0, 20, w, h - 20));

    grid.wnd.setKeepAspect(true);
    EXPECT_EQ(surface->renderTarget()->geometry(),
              QSubWidget::renderGeometry(surface->size(), 20, true, 16.0 / 9));
    // Makes sure the expected place differs from the full area; otherwise the check above would
    // pass with keep-aspect ignored.
    EXPECT_NE(surface->renderTarget()->geometry(), QRect(0, 20, w, h - 20));

    // "Original" follows the stream: 4:3 until the stream's resolution is known.
    cell->proportionBox()->setCurrentIndex(1);
    EXPECT_DOUBLE_EQ(surface->ratio(), 4.0 / 3);
    grid.wnd.onRealResolutionChanged(0, 1920, 1080);
    EXPECT_DOUBLE_EQ(surface->ratio(), 16.0 / 9);
    // A height of 0 would mean dividing by zero, window 1 has not been made, and -1 is no index.
    // All three reports are dropped and the last good ratio stays.
    grid.wnd.onRealResolutionChanged(0, 640, 0);
    grid.wnd.onRealResolutionChanged(1, 352, 288);
    grid.wnd.onRealResolutionChanged(-1, 352, 288);
    EXPECT_DOUBLE_EQ(surface->ratio(), 16.0 / 9);
    grid.wnd.onRealResolutionChanged(0, 352, 288);
    EXPECT_DOUBLE_EQ(surface->ratio(), 352.0 / 288);

    // Entry 0 sets the ratio to 0, which fills the whole area below the strip although keep-aspect
    // is still on.
    cell->proportionBox()->setCurrentIndex(0);
    EXPECT_EQ(surface->renderTarget()->geometry(), QRect(0, 20, w, h - 20));

    // Windows made later take the flag as well.
    grid.wnd.SetShowWndNum(4);
    // The container remembers the flag and applies it to cells it makes later; switching it off
    // reaches the old and the new cells alike.
    EXPECT_TRUE(grid.cell(3)->surface()->keepAspect());
    grid.wnd.setKeepAspect(false);
    EXPECT_FALSE(grid.cell(3)->surface()->keepAspect());
    EXPECT_FALSE(surface->keepAspect());
}

TEST(GridWindows, OperationsReachTheWindowOfTheHandle)
{
    Grid grid(4);
    void* const w = grid.wnd.windowAt(1);
    auto* cell = qobject_cast<CMonitorWidget*>(grid.cell(1));
    ASSERT_NE(cell, nullptr);
    QSubWidget* surface = cell->surface();

    grid.wnd.setWndText(w, "Connecting");
    EXPECT_EQ(surface->text(), "Connecting");
    grid.wnd.setWndTitle(w, "Lobby");
    EXPECT_EQ(cell->titleLabel()->text(), "Lobby");
    grid.wnd.setWndPlaying(w, true);
    EXPECT_TRUE(surface->isPlaying());
    grid.wnd.setWndBinding(w, 2 << 24 | 5);
    EXPECT_EQ(grid.wnd.wndBinding(w), 2 << 24 | 5);
    grid.wnd.setWndSound(w, true);
    EXPECT_TRUE(grid.wnd.wndSound(w));
    grid.wnd.setWndZoomMode(w, QSubWidget::ZoomSelection);
    EXPECT_EQ(surface->mouseMode(), QSubWidget::ZoomSelection);
    grid.wnd.setWndFollowStream(w, true);
    EXPECT_TRUE(surface->followStream());
    // Following is switched off before a ratio is set by hand, so the stream has no say in the
    // value checked next.
    grid.wnd.setWndFollowStream(w, false);
    grid.wnd.setWndRatio(w, 2.0);
    EXPECT_DOUBLE_EQ(surface->ratio(), 2.0);
    // This call takes the window's index where its neighbours take the handle.
    grid.wnd.setWndStreamRatio(1, 1.25);
    EXPECT_DOUBLE_EQ(surface->streamRatio(), 1.25);

    grid.wnd.setWndBtnCheck(w, Btn_Record, true);
    grid.wnd.setWndBtnCheck(w, Btn_Audio, true);
    EXPECT_TRUE(cell->recordButton()->isChecked());
    EXPECT_TRUE(cell->audioButton()->isChecked());
    // Made after Record and Audio were checked, so it counts just the calls that must do nothing:
    // Capture and Stop have no checked state here, and a null handle belongs to no window.
    QSignalSpy checks(cell, &CVideoWidget::sig_setBtnCheck);
    grid.wnd.setWndBtnCheck(w, Btn_Capture, true);
    grid.wnd.setWndBtnCheck(w, Btn_Stop, true);
    grid.wnd.setWndBtnCheck(nullptr, Btn_Record, false);
    EXPECT_EQ(checks.count(), 0);
    grid.wnd.setWndBtnCheck(w, Btn_Record, false);
    EXPECT_FALSE(cell->recordButton()->isChecked());

    // A reset unchecks Audio, ends the zoom mode and clears the title, nothing else.
    grid.wnd.resetWnd(w);
    EXPECT_FALSE(cell->audioButton()->isChecked());
    EXPECT_EQ(surface->mouseMode(), QSubWidget::NoMouseMode);
    EXPECT_TRUE(cell->titleLabel()->text().isEmpty());
    // The binding and the sound flag outlive a reset, so a host that reuses the window has to
    // clear them itself.
    EXPECT_EQ(grid.wnd.wndBinding(w), 2 << 24 | 5);
    EXPECT_TRUE(grid.wnd.wndSound(w));
}

TEST(GridWindows, UnknownHandlesAreIgnored)
{
    Grid grid(2);
    int bogus = 0;
    void* const unknown = &bogus;
    // A pointer to no window and a null pointer must act the same: setters do nothing, and queries
    // give null, -1, 0 or false.
    for (void* handle : {unknown, static_cast<void*>(nullptr)}) {
        grid.wnd.setWndText(handle, "x");
        grid.wnd.setWndTitle(handle, "x");
        grid.wnd.setWndPlaying(handle, true);
        grid.wnd.repaintWnd(handle);
        grid.wnd.resetWnd(handle);
        grid.wnd.setWndBinding(handle, 9);
        grid.wnd.setWndBtnCheck(handle, Btn_Record, true);
        grid.wnd.setWndSound(handle, true);
        grid.wnd.setWndZoomMode(handle, 2);
        grid.wnd.setWndRatio(handle, 2.0);
        grid.wnd.setWndFollowStream(handle, true);
        EXPECT_EQ(grid.wnd.widgetOf(handle), nullptr);
        EXPECT_EQ(grid.wnd.indexOfWindow(handle), -1);
        EXPECT_EQ(grid.wnd.wndBinding(handle), 0);
        EXPECT_FALSE(grid.wnd.wndSound(handle));
    }
    // One below the range, the first index past the two windows made, and one far beyond.
    for (int index : {-1, 2, 64}) {
        grid.wnd.setWndStreamRatio(index, 3.0);
        EXPECT_EQ(grid.wnd.windowAt(index), nullptr);
    }
    EXPECT_EQ(grid.wnd.windowCount(1), 0);
    EXPECT_EQ(grid.wnd.windowCount(-1), 0);

    QSignalSpy buttons(&grid.wnd, &CVideoWnd::wndBtnClicked);
    QSignalSpy menus(&grid.wnd, &CVideoWnd::sig_OnRightMouseClick);
    // The relays look the handle up before they pass a signal on, so a host does not hear of a
    // window the container does not have.
    grid.wnd.slot_OnWndBtnClicked(unknown, Btn_Audio);
    grid.wnd.slot_OnRightMouseClick(unknown);
    EXPECT_EQ(buttons.count(), 0);
    EXPECT_EQ(menus.count(), 0);

    // Every value tried above differs from its default, so a call that fell back to some real
    // window would show up here.
    for (int i = 0; i < 2; ++i) {
        const QSubWidget* surface = grid.cell(i)->surface();
        EXPECT_TRUE(surface->text().isEmpty());
        EXPECT_FALSE(surface->isPlaying());
        EXPECT_EQ(grid.cell(i)->binding(), 0);
        EXPECT_FALSE(grid.cell(i)->soundOn());
        EXPECT_EQ(surface->mouseMode(), 0);
        EXPECT_EQ(surface->ratio(), 0);
        EXPECT_DOUBLE_EQ(surface->streamRatio(), 4.0 / 3);
    }
}

TEST(GridRelays, WindowButtonsMenuAndZoomComeWithTheHandle)
{
    Grid grid(4);
    ASSERT_TRUE(grid.show());
    auto* cell = qobject_cast<CMonitorWidget*>(grid.cell(2));
    ASSERT_NE(cell, nullptr);
    void* const w = cell->renderHandle();
    QSignalSpy active(&grid.wnd, &CVideoWnd::activeWnd);
    QSignalSpy buttons(&grid.wnd, &CVideoWnd::wndBtnClicked);
    QSignalSpy menus(&grid.wnd, &CVideoWnd::sig_OnRightMouseClick);
    QSignalSpy ptz(&grid.wnd, &CVideoWnd::sig_onPtzClicked);
    QSignalSpy bands(&grid.wnd, &CVideoWnd::sig_RectanglePoint);
    QSignalSpy regions(&grid.wnd, &CVideoWnd::sig_SelectRegion);

    // Snapshot on an inactive window makes it active first, then captures it.
    QList<QString> order;
    QObject::connect(&grid.wnd, &CVideoWnd::activeWnd, [&] { order.append("active"); });
    QObject::connect(&grid.wnd, &CVideoWnd::wndBtnClicked, [&] { order.append("button"); });
    cell->snapshotButton()->click();
    EXPECT_EQ(order, QList<QString>({"active", "button"}));
    EXPECT_EQ(grid.wnd.activeIndex(), 2);
    ASSERT_EQ(buttons.count(), 1);
    EXPECT_EQ(buttons.at(0).at(0), var(w));
    EXPECT_EQ(buttons.at(0).at(1).value<Btn_Type_EX>(), Btn_Capture);

    // Audio flips the window's sound flag before the host hears of it.
    bool soundWhenHeard = false;
    QObject::connect(&grid.wnd, &CVideoWnd::wndBtnClicked, [&](void* h, Btn_Type_EX b) {
        if (b == Btn_Audio)
            soundWhenHeard = grid.wnd.wndSound(h);
    });
    // The first click turns the sound on and the second turns it off again. The flag is read
    // inside the handler, since reading it after the click would not prove the order.
    cell->audioButton()->click();
    EXPECT_TRUE(soundWhenHeard);
    cell->audioButton()->click();
    EXPECT_FALSE(grid.wnd.wndSound(w));
    cell->recordButton()->click();
    cell->closeButton()->click();
    QList<Btn_Type_EX> kinds;
    for (const QList<QVariant>& row : buttons)
        kinds.append(row.at(1).value<Btn_Type_EX>());
    EXPECT_EQ(kinds, QList<Btn_Type_EX>({Btn_Capture, Btn_Audio, Btn_Audio, Btn_Record, Btn_Stop}));
    // Window 2 became active with the snapshot, so the later clicks on its buttons repeat no
    // activation.
    EXPECT_EQ(active.count(), 1);

    cell->ptzButton()->click();
    EXPECT_EQ(ptz.count(), 1);

    // A right press both activates the window and asks for its menu, and the signal carries the
    // handle of the window under the mouse, not of the one active before.
    sendMouse(grid.cell(1)->surface(), QEvent::MouseButtonPress, QPoint(10, 30), Qt::RightButton);
    ASSERT_EQ(menus.count(), 1);
    EXPECT_EQ(menus.at(0).at(0), var(grid.wnd.windowAt(1)));
    EXPECT_EQ(grid.wnd.activeIndex(), 1);

    // The drag yields a region only in this mode. It gives one band signal and one region signal,
    // both with the handle of the window it took place in.
    grid.wnd.setWndZoomMode(w, QSubWidget::ZoomSelection);
    drag(cell->surface(), {10, 30}, {{80, 90}});
    ASSERT_EQ(regions.count(), 1);
    EXPECT_EQ(regions.at(0).at(0), var(w));
    ASSERT_EQ(bands.count(), 1);
    EXPECT_EQ(bands.at(0).at(0), var(w));
}

TEST(GridRelays, SharedPanelsReachEveryContainer)
{
    Grid one(4);
    Grid two(4);
    CColorControlWidget* colour = CColorControlWidget::instance();
    CPtzCtrlPanel* ptz = CPtzCtrlPanel::instance();
    ASSERT_NE(colour, nullptr);
    ASSERT_NE(ptz, nullptr);

    for (CVideoWnd* wnd : {&one.wnd, &two.wnd}) {
        QSignalSpy colours(wnd, &CVideoWnd::colorChanged);
        QSignalSpy defaults(wnd, &CVideoWnd::defaultColor);
        QSignalSpy colourDefaults(wnd, &CVideoWnd::colorDefault);
        QSignalSpy commands(wnd, &CVideoWnd::ptzContral);
        // A slider signals only a changed value. The second round sets 90 again and is heard
        // because onDefault in the first round has moved the slider away from it.
        colour->m_hueSlider->setValue(90);
        ASSERT_EQ(colours.count(), 1);
        EXPECT_EQ(colours.at(0).at(3), 90);
        colour->onDefault();
        EXPECT_EQ(defaults.count(), 1);
        // The panels' own signals are emitted directly here, so the check covers the relay alone,
        // with the number and order of its arguments.
        emit colour->colorDefault(1, 2, 3, 4);
        ASSERT_EQ(colourDefaults.count(), 1);
        EXPECT_EQ(colourDefaults.at(0), QVariantList({1, 2, 3, 4}));
        emit ptz->ptzContral(9, 1);
        ASSERT_EQ(commands.count(), 1);
        EXPECT_EQ(commands.at(0), QVariantList({9, 1}));
    }

    // Values shown in the panel are not sent.
    QSignalSpy colours(&one.wnd, &CVideoWnd::colorChanged);
    // The arguments go to chroma, contrast, saturation and hue in this order. If they were sent on
    // as changes, showing a window's stored values would write them back.
    one.wnd.setPanelColor(10, 20, 30, 40);
    EXPECT_EQ(colours.count(), 0);
    EXPECT_EQ(colour->m_chromaSlider->value(), 10);
    EXPECT_EQ(colour->m_contrastSlider->value(), 20);
    EXPECT_EQ(colour->m_saturationSlider->value(), 30);
    EXPECT_EQ(colour->m_hueSlider->value(), 40);

    // The host's PTZ answer shows the panel through the live windows.
    emit two.wnd.showPtzWidget(false);
    EXPECT_TRUE(ptz->isHidden());
    emit two.wnd.showPtzWidget(true);
    EXPECT_TRUE(ptz->isVisible());
}

TEST(GridKeys, KeyPressesStopAtTheContainer)
{
    Grid grid(1);
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent key(type, Qt::Key_Escape, Qt::NoModifier);
        // A key event is created as accepted, so it is marked ignored first; otherwise the check
        // would pass even if the container did nothing with it.
        key.ignore();
        QCoreApplication::sendEvent(&grid.wnd, &key);
        EXPECT_TRUE(key.isAccepted()) << type;
    }
}

} // namespace
