// The video cell off screen: where the render target goes, what a drag selects, the signals the
// mouse sends, activation and its border, the idle picture, the window messages and the context
// menu's entries.
#include "cappsettings.h"
#include "capptiming.h"
#include "crenderwindow.h"
#include "ctourviewwidget.h"
#include "cvideoframe.h"
#include "cvideowidget.h"
#include "fakecontainer.h"
#include "mouse.h"
#include "plaintext.h"
#include "qsubwidget.h"
#include "settled.h"
#include "sidebarelsewhere.h"
#include "skin.h"
#include "skinnedhome.h"

#include <QLabel>
#include <QMenu>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Registers the environment during static initialisation, which is before RUN_ALL_TESTS can start.
// GoogleTest takes ownership of the object, so nothing here may delete it; the variable exists
// only to make the call run.
const testing::Environment* const sideBar = testing::AddGlobalTestEnvironment(new SideBarElsewhere);

// Wraps the handle the way signal spies store it, so that it can be compared directly with a
// recorded argument.
QVariant handleOf(const CVideoWidget& cell)
{
    return QVariant::fromValue(cell.renderHandle());
}

// The regions a widget was asked to paint.
class PaintLog : public QObject
{
public:
    // Without a widget the log watches nothing until it is installed by hand, which the test of
    // installSurfaceEventFilter relies on.
    explicit PaintLog(QWidget* widget = nullptr)
    {
        if (widget)
            widget->installEventFilter(this);
    }
    QList<QRegion> regions;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            regions.append(static_cast<QPaintEvent*>(event)->region());
        // Returning false passes the event on. True would swallow the paint, and the widget under
        // test would never draw itself.
        return false;
    }
};

// One pure white pixel is enough. The mask drops the alpha byte, so only red, green and blue
// decide.
bool hasWhite(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) == 0xffffff)
                return true;
    return false;
}

// One row of input for QSubWidget::renderGeometry and the rectangle it must give, in surface
// coordinates.
struct GeometryCase
{
    const char* what;
    QSize surface;
    int strip;
    bool keepAspect;
    // Width divided by height; 0 means no ratio, and the picture then fills the area even with
    // keepAspect on.
    double ratio;
    QRect expected;
};

// Fractions are cut off. 640 x 320 with a strip of 20 leaves 300 rows: 300 * 16 / 9 gives 533
// columns, and (640 - 533) / 2 gives x = 53. For 400 x 320 the width limits: 400 * 9 / 16 is 225,
// less the strip 205, and (300 - 205) / 2 + 20 gives y = 67. In the last row the height would be 5
// - 20 = -15; it ends as 0, but y = 177 still comes from the negative value.
const GeometryCase GEOMETRY[] = {
    {"keep-aspect off fills below the strip", {400, 320}, 20, false, 16.0 / 9, {0, 20, 400, 300}},
    {"ratio 0 fills below the strip", {400, 320}, 20, true, 0, {0, 20, 400, 300}},
    {"too wide for 16:9: bars above and below", {400, 320}, 20, true, 16.0 / 9, {0, 67, 400, 205}},
    {"too tall for 16:9: bars left and right", {640, 320}, 20, true, 16.0 / 9, {53, 20, 533, 300}},
    {"a playback cell has no strip", {640, 320}, 0, true, 4.0 / 3, {107, 0, 426, 320}},
    {"a surface lower than its strip", {100, 15}, 20, false, 0, {0, 20, 100, 0}},
    {"a surface too narrow for its ratio", {10, 320}, 20, true, 16.0 / 9, {0, 177, 10, 0}},
};

TEST(VideoSurface, RenderTargetFollowsTheRatio)
{
    for (const GeometryCase& c : GEOMETRY) {
        SCOPED_TRACE(c.what);
        // Checks the bare calculation first, then the same numbers through a shown widget, so a
        // failure tells whether the arithmetic or the layout that applies it is wrong.
        EXPECT_EQ(QSubWidget::renderGeometry(c.surface, c.strip, c.keepAspect, c.ratio),
                  c.expected);
        QSubWidget surface(nullptr, 0);
        surface.setStripHeight(c.strip);
        surface.setKeepAspect(c.keepAspect);
        surface.setRatio(c.ratio);
        surface.resize(c.surface);
        ASSERT_TRUE(showSettled(surface));
        EXPECT_EQ(surface.renderTarget()->geometry(), c.expected);
    }
}

TEST(VideoSurface, FollowingTheStreamTakesItsRatio)
{
    QSubWidget surface(nullptr, 0);
    surface.resize(640, 320);
    surface.setKeepAspect(true);
    ASSERT_TRUE(showSettled(surface));
    // 4:3 is the stream ratio before any stream has reported one. It is separate from ratio(),
    // which is still 0 here.
    EXPECT_DOUBLE_EQ(surface.streamRatio(), 4.0 / 3);

    // Stored, not taken, while the surface does not follow the stream.
    surface.setStreamRatio(16.0 / 9);
    EXPECT_EQ(surface.ratio(), 0);
    // Keep-aspect is on, yet ratio 0 leaves nothing to keep, so the target takes all 300 rows
    // below the strip.
    EXPECT_EQ(surface.renderTarget()->geometry(), QRect(0, 20, 640, 300));

    // Turning following on applies the ratio stored earlier at once, without waiting for the next
    // setStreamRatio. The target moves with it, from the full 640 columns to 533.
    surface.setFollowStream(true);
    EXPECT_DOUBLE_EQ(surface.ratio(), 16.0 / 9);
    EXPECT_EQ(surface.renderTarget()->geometry(), QRect(53, 20, 533, 300));
    // While following, a new stream ratio moves the target immediately: 300 * 4 / 3 is 400
    // columns, centred at (640 - 400) / 2 = 120.
    surface.setStreamRatio(4.0 / 3);
    EXPECT_EQ(surface.renderTarget()->geometry(), QRect(120, 20, 400, 300));

    // Switching following off keeps the last ratio taken, 4:3, instead of going back to 0; the
    // 16:9 that arrives afterwards is only stored.
    surface.setFollowStream(false);
    surface.setStreamRatio(16.0 / 9);
    EXPECT_DOUBLE_EQ(surface.ratio(), 4.0 / 3);

    // Following before any stream ratio was set takes the 4:3 default, not 0.
    QSubWidget fresh(nullptr, 1);
    fresh.setFollowStream(true);
    EXPECT_DOUBLE_EQ(fresh.ratio(), 4.0 / 3);
}

TEST(VideoSurface, AStripOfHeightZeroGivesTheWholeSurface)
{
    QSubWidget surface(nullptr, 0);
    surface.resize(352, 288);
    ASSERT_TRUE(showSettled(surface));
    // A surface starts with a strip of 20, so 288 rows leave 268 for the picture.
    EXPECT_EQ(surface.renderTarget()->geometry(), QRect(0, 20, 352, 268));
    // Changed on a surface already shown: the target must be laid out again by the setter itself,
    // since no resize follows.
    surface.setStripHeight(0);
    EXPECT_EQ(surface.toolStrip()->height(), 0);
    EXPECT_EQ(surface.renderTarget()->geometry(), QRect(0, 0, 352, 288));
}

TEST(VideoCell, NewCellIsIdleAndInactive)
{
    FakeContainer container;
    // The container is the parent and deletes the cell, so the test holds a plain pointer.
    auto* cell = new CVideoWidget(&container, 7, 6);
    container.resize(400, 320);
    cell->resize(400, 320);
    ASSERT_TRUE(showSettled(container));
    QSubWidget* surface = cell->surface();

    EXPECT_EQ(cell->index(), 7);
    EXPECT_EQ(surface->index(), 7);
    EXPECT_EQ(cell->objectName(), "CVideoWidget");
    EXPECT_EQ(surface->objectName(), "CSubWidget");
    EXPECT_EQ(cell->sizePolicy(), QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding));
    EXPECT_FALSE(cell->isActive());
    EXPECT_FALSE(surface->isActive());
    EXPECT_FALSE(surface->isPlaying());
    EXPECT_TRUE(cell->titleLabel()->text().isEmpty());
    EXPECT_TRUE(surface->text().isEmpty());
    EXPECT_EQ(cell->binding(), 0);
    EXPECT_FALSE(cell->soundOn());
    EXPECT_FALSE(cell->toolStrip()->isVisible());
    EXPECT_FALSE(surface->renderTarget()->isVisible());
    EXPECT_EQ(surface->mouseMode(), QSubWidget::NoMouseMode);
    EXPECT_TRUE(surface->pictureRegion().isNull());
    EXPECT_FALSE(surface->keepAspect());
    EXPECT_EQ(surface->ratio(), 0);
    EXPECT_FALSE(surface->followStream());

    CVideoFrame* target = surface->renderTarget();
    ASSERT_NE(cell->renderHandle(), nullptr);
    // The handle given out is the native window id of the render target, not that of the cell or
    // the surface. Cell and surface must agree on it, because receivers of the signals identify a
    // window by this value.
    EXPECT_EQ(cell->renderHandle(), reinterpret_cast<void*>(target->winId()));
    EXPECT_EQ(surface->renderHandle(), cell->renderHandle());
    // These attributes keep Qt from painting or clearing the target, so that a picture drawn
    // straight into the native window is not overwritten. Mouse events pass through to the widget
    // beneath.
    for (Qt::WidgetAttribute a :
         {Qt::WA_NativeWindow, Qt::WA_PaintOnScreen, Qt::WA_NoSystemBackground,
          Qt::WA_OpaquePaintEvent, Qt::WA_TransparentForMouseEvents})
        EXPECT_TRUE(target->testAttribute(a)) << a;
    // The widget attribute only governs how Qt delivers mouse events; this flag tells the window
    // system as well that the native window takes no input.
    EXPECT_TRUE(target->windowHandle()->flags() & Qt::WindowTransparentForInput);
    // A widget with WA_PaintOnScreen that is drawn without Qt has to return a null paint engine.
    EXPECT_EQ(target->paintEngine(), nullptr);
    EXPECT_EQ(surface->cursor().shape(), Qt::PointingHandCursor);

    QWidget* strip = cell->toolStrip();
    EXPECT_EQ(strip->parentWidget(), surface);
    EXPECT_EQ(strip->pos(), QPoint(0, 0));
    // 396 is the cell's 400 less a border of 2 pixels on each side. The strip has its size already
    // while it is hidden.
    EXPECT_EQ(strip->size(), QSize(396, 20));
    EXPECT_EQ(strip->styleSheet(), "QToolButton{background:transparent;}");
    EXPECT_EQ(strip->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(strip->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(cell->titleLabel()->parentWidget(), strip);
    EXPECT_EQ(cell->titleLabel()->styleSheet(), "QLabel{color:white;background:rgba(0,0,0,0)}");

    // The third constructor argument decides this: with 5 the strip is not translucent, with 6, as
    // above, it is.
    CVideoWidget tourCell(nullptr, 0, 5);
    EXPECT_FALSE(tourCell.toolStrip()->testAttribute(Qt::WA_TranslucentBackground));
}

TEST(VideoCell, PlayingShowsTheRenderTargetAndTheStrip)
{
    CVideoWidget cell(nullptr, 0, 6);
    cell.resize(300, 200);
    ASSERT_TRUE(showSettled(cell));
    QSubWidget* surface = cell.surface();
    surface->setPlaying(true);
    EXPECT_TRUE(surface->renderTarget()->isVisible());
    EXPECT_TRUE(cell.toolStrip()->isVisible());
    EXPECT_EQ(cell.toolStrip()->size(), QSize(296, 20));
    surface->setPlaying(false);
    EXPECT_FALSE(surface->renderTarget()->isVisible());
    EXPECT_FALSE(cell.toolStrip()->isVisible());

    surface->setPlaying(true);
    cell.hide();
    // isVisible would be false merely because the parent is hidden. isHidden is true only if the
    // strip itself was hidden, so this shows that hiding the cell acts on the strip too.
    EXPECT_TRUE(cell.toolStrip()->isHidden());
}

TEST(VideoCell, ActivationRepaintsTheBorderOnlyWhenItChanges)
{
    CVideoWidget cell(nullptr, 0, 6);
    cell.resize(200, 160);
    ASSERT_TRUE(showSettled(cell));
    EXPECT_EQ(cell.grab().toImage().pixel(0, 0), qRgb(60, 60, 60));

    // Installed after the first grab, since grabbing paints the cell and would put an entry in the
    // log.
    PaintLog log(&cell);
    cell.setActive(true, false);
    EXPECT_TRUE(cell.isActive());
    EXPECT_TRUE(cell.surface()->isActive());
    // A repaint request is only queued, so the event loop has to run before the paint reaches the
    // log.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !log.regions.isEmpty(); }));
    // The cell is 200 x 160 and the inner rectangle leaves out 2 pixels on every side. Only that
    // ring may be repainted; a wider region would redraw the inside of the cell on each
    // activation.
    const QRegion ring = QRegion(0, 0, 200, 160).subtracted(QRegion(2, 2, 196, 156));
    EXPECT_EQ(log.regions.first(), ring);
    const QImage active = cell.grab().toImage();
    EXPECT_EQ(active.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(active.pixel(199, 159), qRgb(255, 255, 255));
    // An idle window shows no strip, active or not.
    EXPECT_FALSE(cell.toolStrip()->isVisible());

    // A marker repaint shows whether the second activation asked for one too.
    log.regions.clear();
    cell.setActive(true, false);
    // Pending requests merge into one paint event. Had the second activation asked for the ring,
    // the first logged region would be the ring together with this pixel, and the comparison below
    // would fail.
    cell.update(QRect(100, 0, 1, 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !log.regions.isEmpty(); }));
    EXPECT_EQ(log.regions.first(), QRegion(100, 0, 1, 1));

    cell.surface()->setPlaying(true);
    cell.setActive(false, false);
    EXPECT_EQ(cell.grab().toImage().pixel(0, 0), qRgb(60, 60, 60));
    // The strip follows playing and not activation: it stays when a playing window is deactivated.
    EXPECT_TRUE(cell.toolStrip()->isVisible());
}

// One mouse event and the container calls it must cause, in order. The same list gives the
// expected count of each signal.
struct MouseCase
{
    const char* what;
    bool onRenderTarget;
    QEvent::Type type;
    Qt::MouseButton button;
    QStringList calls;
};

TEST(VideoCell, MouseActivatesOpensTheMenuAndMaximises)
{
    // Only the left and right buttons act. A right press activates before it opens the menu, so
    // the menu belongs to the window that is active by then. Events aimed at the render target
    // must have the same effect as those on the surface around it.
    const MouseCase table[] = {
        {"left press", false, QEvent::MouseButtonPress, Qt::LeftButton, {"activate"}},
        {"right press", false, QEvent::MouseButtonPress, Qt::RightButton, {"activate", "menu"}},
        {"left double click", false, QEvent::MouseButtonDblClick, Qt::LeftButton, {"maximise"}},
        {"right double click", false, QEvent::MouseButtonDblClick, Qt::RightButton, {}},
        {"middle press", false, QEvent::MouseButtonPress, Qt::MiddleButton, {}},
        {"left release", false, QEvent::MouseButtonRelease, Qt::LeftButton, {}},
        {"left press on the picture", true, QEvent::MouseButtonPress, Qt::LeftButton, {"activate"}},
        {"right press on the picture",
         true,
         QEvent::MouseButtonPress,
         Qt::RightButton,
         {"activate", "menu"}},
        {"left double click on the picture",
         true,
         QEvent::MouseButtonDblClick,
         Qt::LeftButton,
         {"maximise"}},
    };
    for (const MouseCase& c : table) {
        SCOPED_TRACE(c.what);
        FakeContainer container;
        auto* cell = new CVideoWidget(&container, 3, 6);
        cell->resize(300, 200);
        cell->surface()->setPlaying(true);
        ASSERT_TRUE(showSettled(container));
        QSignalSpy active(cell, &CVideoWidget::sig_activWnd);
        QSignalSpy menu(cell, &CVideoWidget::sig_OnMouseRightBtnClick);
        QSignalSpy maximise(cell, &CVideoWidget::sig_dbWndclick);
        QWidget* target = c.onRenderTarget ? static_cast<QWidget*>(cell->surface()->renderTarget())
                                           : cell->surface();
        // A single event is sent. A real double click begins with a press, which would add an
        // "activate"; here the double click is seen alone.
        sendMouse(target, c.type, QPoint(40, 60), c.button);

        QStringList calls;
        for (const auto& [name, handle] : container.calls) {
            calls.append(name);
            EXPECT_EQ(handle, cell->renderHandle()) << qPrintable(name);
        }
        EXPECT_EQ(calls, c.calls);
        // Ties each signal to its container call: an empty list also demands that none of the
        // three signals was sent.
        EXPECT_EQ(active.count(), c.calls.count("activate"));
        EXPECT_EQ(menu.count(), c.calls.count("menu"));
        EXPECT_EQ(maximise.count(), c.calls.count("maximise"));
        for (const QSignalSpy* spy : {&active, &menu, &maximise})
            for (const QList<QVariant>& row : *spy)
                EXPECT_EQ(row.at(0), handleOf(*cell));
    }
}

TEST(VideoCell, ContainerHearsButtonsAndTheZoomSignals)
{
    FakeContainer container;
    auto* cell = new CVideoWidget(&container, 2, 6);
    cell->resize(300, 200);
    ASSERT_TRUE(showSettled(container));
    emit cell->sig_OnBtnClick(cell->renderHandle(), Btn_Capture);
    ASSERT_EQ(container.calls.size(), 1);
    EXPECT_EQ(container.calls[0], std::make_pair(QString("button"), cell->renderHandle()));
    EXPECT_EQ(container.buttons, QList<Btn_Type_EX>{Btn_Capture});

    // The spies sit on the container, so they show that the cell's zoom signals are passed on and
    // still carry the cell's handle.
    QSignalSpy bands(&container, &FakeContainer::sig_RectanglePoint);
    QSignalSpy regions(&container, &FakeContainer::sig_SelectRegion);
    cell->surface()->setMouseMode(QSubWidget::ZoomSelection);
    drag(cell->surface(), {20, 40}, {{120, 140}});
    ASSERT_EQ(regions.count(), 1);
    const QSize size = cell->surface()->size();
    EXPECT_EQ(regions.at(0), QVariantList({handleOf(*cell), QPoint(20, 40), QPoint(120, 140),
                                           size.width(), size.height()}));
    // The drag is over before an intermediate band is reported, so the only one is the band with
    // two null points sent on release, which clears the rectangle.
    ASSERT_EQ(bands.count(), 1);
    EXPECT_EQ(bands.at(0), QVariantList({handleOf(*cell), QPoint(), QPoint()}));
}

TEST(VideoCell, APlainParentGetsNoConnections)
{
    // Static because a message handler is a plain function pointer: the lambda may not capture,
    // but it can use a static. The list outlives the test, hence the clear when the test is
    // repeated.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type != QtDebugMsg)
                warnings.append(text);
        });
    // Declared before the cell so that the cell is destroyed first and leaves its parent. The
    // other way round, the parent would delete an object that lives on the stack.
    QWidget parent;
    CVideoWidget cell(&parent, 0, 6);
    // Restored before the checks, so only warnings from building the cell count, such as those Qt
    // prints for a connection to a missing slot.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.isEmpty()) << qPrintable(warnings.join('\n'));
    QSignalSpy active(&cell, &CVideoWidget::sig_activWnd);
    sendMouse(cell.surface(), QEvent::MouseButtonPress, QPoint(5, 30));
    EXPECT_EQ(active.count(), 1);
}

// A press at from, a move to each point of through, and a release at the last of them, or at from
// if there is none.
struct SelectionCase
{
    const char* what;
    int mode;
    QSize surface;
    QPoint from;
    std::vector<QPoint> through;
    bool selects;
    QPoint start;
    QPoint end;
};

TEST(VideoSurface, DragSelectsAZoomRegion)
{
    const QSize odd(401, 321); // ends are clamped to 400 x 320
    // A drag selects once it spans at least 5 pixels in one direction: 4 by 4 does not, 5 by 1
    // does. Only the release point counts, not the widest extent reached. Start and end keep the
    // order of the drag and are not sorted. On 401 x 321 the last pixel is (400, 320), so (900,
    // -40) becomes (400, 0). With 18 rows under a strip of 20 no picture area is left, and even
    // 290 columns select nothing.
    const SelectionCase table[] = {
        {"a band under 5 pixels both ways", 2, odd, {10, 30}, {{12, 33}}, false, {}, {}},
        {"4 pixels both ways", 2, odd, {10, 30}, {{14, 34}}, false, {}, {}},
        {"50 pixels down", 2, odd, {10, 30}, {{10, 80}}, true, {10, 30}, {10, 80}},
        {"5 pixels across", 2, odd, {10, 30}, {{15, 31}}, true, {10, 30}, {15, 31}},
        {"a reversed drag", 2, odd, {300, 250}, {{40, 60}}, true, {300, 250}, {40, 60}},
        {"the last point counts", 2, odd, {100, 100}, {{300, 300}, {102, 101}}, false, {}, {}},
        {"beyond the right and the top",
         2,
         odd,
         {100, 100},
         {{900, -40}},
         true,
         {100, 100},
         {400, 0}},
        {"beyond the left and the bottom",
         2,
         odd,
         {100, 100},
         {{-3, 700}},
         true,
         {100, 100},
         {0, 320}},
        {"a release where pressed", 2, odd, {100, 100}, {}, false, {}, {}},
        {"a drag without zoom mode", 0, odd, {10, 30}, {{200, 200}}, false, {}, {}},
        {"a surface without picture area", 2, {401, 18}, {10, 2}, {{300, 15}}, false, {}, {}},
    };
    for (const SelectionCase& c : table) {
        SCOPED_TRACE(c.what);
        QSubWidget surface(nullptr, 0);
        surface.resize(c.surface);
        ASSERT_TRUE(showSettled(surface));
        surface.setMouseMode(c.mode);
        QSignalSpy regions(&surface, &QSubWidget::sig_selectRegion);
        QSignalSpy bands(&surface, &QSubWidget::sig_RectanglePoint);
        QSignalSpy action(&surface, &QSubWidget::action);
        sendMouse(&surface, QEvent::MouseButtonPress, c.from);
        for (const QPoint& p : c.through)
            sendMouse(&surface, QEvent::MouseMove, p);
        sendMouse(&surface, QEvent::MouseButtonRelease,
                  c.through.empty() ? c.from : c.through.back());

        // Expected once in every row, so it does not depend on zoom mode or on a region being
        // selected.
        EXPECT_EQ(action.count(), 1);
        const QVariant handle = QVariant::fromValue(surface.renderHandle());
        if (!c.selects) {
            EXPECT_EQ(regions.count(), 0);
            EXPECT_EQ(bands.count(), 0);
            continue;
        }
        ASSERT_EQ(regions.count(), 1);
        // Width and height are those of the whole surface, strip included, because the points are
        // in surface coordinates too.
        EXPECT_EQ(regions.at(0),
                  QVariantList({handle, c.start, c.end, c.surface.width(), c.surface.height()}));
        ASSERT_EQ(bands.count(), 1);
        EXPECT_EQ(bands.at(0), QVariantList({handle, QPoint(), QPoint()}));
    }
}

TEST(VideoSurface, PictureDragsAreInSurfaceCoordinates)
{
    QSubWidget surface(nullptr, 0);
    surface.resize(400, 320);
    surface.setPlaying(true);
    ASSERT_TRUE(showSettled(surface));
    surface.setMouseMode(QSubWidget::ZoomSelection);
    QSignalSpy regions(&surface, &QSubWidget::sig_selectRegion);
    // The target begins 20 rows down, below the strip, so its (10, 10) is (10, 30) on the surface
    // and (110, 60) is (110, 80).
    drag(surface.renderTarget(), {10, 10}, {{110, 60}});
    ASSERT_EQ(regions.count(), 1);
    EXPECT_EQ(regions.at(0).at(1), QPoint(10, 30));
    EXPECT_EQ(regions.at(0).at(2), QPoint(110, 80));
}

TEST(VideoSurface, BandFollowsTheDragUntilRelease)
{
    QSubWidget surface(nullptr, 0);
    surface.resize(400, 320);
    ASSERT_TRUE(showSettled(surface));
    surface.setMouseMode(QSubWidget::ZoomSelection);
    QSignalSpy bands(&surface, &QSubWidget::sig_RectanglePoint);
    const QVariant handle = QVariant::fromValue(surface.renderHandle());

    sendMouse(&surface, QEvent::MouseButtonPress, {50, 40});
    sendMouse(&surface, QEvent::MouseMove, {150, 140});
    // The band arrives through the event loop and not from the move itself, so the test has to
    // wait for it.
    ASSERT_TRUE(bands.wait(5000));
    EXPECT_EQ(bands.last(), QVariantList({handle, QPoint(50, 40), QPoint(150, 140)}));
    sendMouse(&surface, QEvent::MouseMove, {250, 160});
    // Waits for the point and not just for another signal, since a band with the earlier end may
    // still come first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bands.last().at(2) == QPoint(250, 160); }, 5000));

    sendMouse(&surface, QEvent::MouseButtonRelease, {250, 160});
    // No waiting here: the clearing band is sent while the release is being handled. Anything
    // later would leave the old rectangle standing for a while.
    ASSERT_EQ(bands.last(), QVariantList({handle, QPoint(), QPoint()}));
    const qsizetype afterRelease = bands.count();
    // Five ticks without a further signal show that the ticking has stopped; a late band would
    // draw the rectangle again after it was cleared.
    QTest::qWait(5 * CAppTiming::instance().zoomBandTickMs);
    EXPECT_EQ(bands.count(), afterRelease);
}

struct MenuEntry
{
    QString text;
    bool checked;
    int data;
    // Needed to compare whole vectors of entries, which checks their order as well.
    bool operator==(const MenuEntry&) const = default;
};

// Lets GoogleTest print readable entries on a mismatch. It is found through the type's namespace,
// so it must stay beside MenuEntry.
std::ostream& operator<<(std::ostream& out, const MenuEntry& e)
{
    return out << e.text.toStdString() << (e.checked ? " [x] " : " [ ] ") << e.data;
}

struct MenuCase
{
    const char* what;
    bool playing;
    int mode;
    bool audioEntry;
    bool sound;
    std::vector<MenuEntry> entries;
};

TEST(VideoCell, ContextMenuEntriesFollowTheWindow)
{
    // The zoom entry depends on playing alone; the mode only sets its check mark. The audio entry
    // depends on the argument of fillContextMenu alone, so the sound being on adds nothing to a
    // live window's menu. When both are present, zoom comes first.
    const MenuCase table[] = {
        {"an idle live window", false, 0, false, false, {}},
        {"an idle live window in zoom mode", false, 2, false, false, {}},
        {"a playing live window", true, 0, false, true, {{"Digital Zoom", false, 2}}},
        {"a playing window in zoom mode", true, 2, false, false, {{"Digital Zoom", true, 2}}},
        {"an idle playback window", false, 0, true, true, {{"Audio", true, 3}}},
        {"a playing playback window",
         true,
         2,
         true,
         false,
         {{"Digital Zoom", true, 2}, {"Audio", false, 3}}},
    };
    for (const MenuCase& c : table) {
        SCOPED_TRACE(c.what);
        CVideoWidget cell(nullptr, 0, 6);
        cell.surface()->setPlaying(c.playing);
        cell.surface()->setMouseMode(c.mode);
        cell.setSoundOn(c.sound);
        QMenu menu;
        cell.fillContextMenu(&menu, c.audioEntry);
        std::vector<MenuEntry> entries;
        for (QAction* a : menu.actions()) {
            EXPECT_TRUE(a->isCheckable());
            entries.push_back({a->text(), a->isChecked(), a->data().toInt()});
        }
        EXPECT_EQ(entries, c.entries);
    }
}

TEST(VideoCell, MessagesSetTheTitleAndTheText)
{
    CVideoWidget cell(nullptr, 0, 6);
    emit cell.sig_wndMesInfo(WndMes_Title, 0, "Front door");
    EXPECT_EQ(cell.titleLabel()->text(), "Front door");
    emit cell.sig_wndMesInfo(WndMes_Text, 0, "No video");
    EXPECT_EQ(cell.surface()->text(), "No video");
    // Position and speed travel through the same signal but must leave both texts alone.
    emit cell.sig_wndMesInfo(WndMes_Position, 40, "position");
    emit cell.sig_wndMesInfo(WndMes_Speed, 2, "speed");
    EXPECT_EQ(cell.titleLabel()->text(), "Front door");
    EXPECT_EQ(cell.surface()->text(), "No video");
    cell.setTitleText("Yard");
    EXPECT_EQ(cell.titleLabel()->text(), "Yard");

    cell.surface()->setMouseMode(QSubWidget::ZoomSelection);
    // A reset ends the zoom mode and empties the title but keeps the surface's text.
    emit cell.sig_resetWnd();
    EXPECT_EQ(cell.surface()->mouseMode(), QSubWidget::NoMouseMode);
    EXPECT_TRUE(cell.titleLabel()->text().isEmpty());
    EXPECT_EQ(cell.surface()->text(), "No video");
}

TEST(VideoCell, ATitleWithMarkupShowsAsTyped)
{
    CVideoWidget cell(nullptr, 0, 6);
    const QString title = QStringLiteral("%1 - 2 - Main Stream").arg(kMarkupName);
    emit cell.sig_wndMesInfo(WndMes_Title, 0, title);
    // text() returns the string whatever the label's format is, so this alone would pass for a
    // label that renders markup. The next check covers how it is shown.
    EXPECT_EQ(cell.titleLabel()->text(), title);
    EXPECT_TRUE(showsAsTyped(cell.titleLabel()));
}

TEST(VideoCell, SurfaceTakesDropsAndFiltersFromTheCell)
{
    CVideoWidget cell(nullptr, 0, 6);
    cell.setSurfaceAcceptDrops(true);
    EXPECT_TRUE(cell.surface()->acceptDrops());
    cell.setSurfaceAcceptDrops(false);
    EXPECT_FALSE(cell.surface()->acceptDrops());

    PaintLog filter;
    cell.installSurfaceEventFilter(&filter);
    cell.resize(120, 90);
    ASSERT_TRUE(showSettled(cell));
    EXPECT_FALSE(filter.regions.isEmpty());
}

TEST(VideoSurface, IdlePictureCoversTheTextUntilPlaying)
{
    SkinnedHome home;
    ASSERT_TRUE(home.isValid());
    const QImage& picture = home.idlePicture;
    ASSERT_FALSE(picture.isNull());
    // The corner pixel serves as the picture's background colour, a sign of whether the picture
    // was drawn at all.
    const QRgb back = picture.pixel(0, 0);

    QSubWidget surface(nullptr, 0);
    surface.resize(356, 292);
    surface.setText("Connecting");
    ASSERT_TRUE(showSettled(surface));
    QImage idle = surface.grab().toImage();
    EXPECT_EQ(idle.pixel(2, 2), back);
    // The picture lies 2 pixels in from the left and the top, so (174, 144) in the picture is
    // (176, 146) on the surface.
    EXPECT_EQ(idle.pixel(176, 146), picture.pixel(174, 144));
    EXPECT_FALSE(hasWhite(idle)) << "the text shows over the idle picture";

    surface.setPlaying(true);
    // The strip's band above the picture shows no idle picture any more.
    EXPECT_NE(surface.grab().toImage().pixel(2, 2), back);

    // With a theme that does not exist the reloaded skin has no idle picture, and the text set
    // earlier must then appear.
    CAppSettings::setTheme("absent");
    loadSkin();
    surface.setPlaying(false);
    EXPECT_TRUE(hasWhite(surface.grab().toImage())) << "a missing picture hides the text";
}

// The tour editor's windows never play: their texts ("Unbinding Channel", the bound channel) are
// all they show, so the idle picture lies under the text instead of over it.
TEST(VideoSurface, TourWindowsShowTheirTextOverTheIdlePicture)
{
    SkinnedHome home;
    ASSERT_TRUE(home.isValid());
    ASSERT_FALSE(home.idlePicture.isNull());
    CTourViewWidget cell(nullptr, 0, 5);
    cell.resize(356, 312);
    cell.surface()->setText("Unbinding Channel");
    ASSERT_TRUE(showSettled(cell));
    // Only the surface is grabbed, so the cell's own border cannot supply the white pixel.
    EXPECT_TRUE(hasWhite(cell.surface()->grab().toImage()));
}

TEST(VideoCell, OffScreenThePlayerGetsNoWindow)
{
    CVideoWidget cell(nullptr, 0, 6);
    EXPECT_FALSE(CRenderWindow::hasXWindows());
    // The cell does have a native handle off screen, but it is no X window. 0 keeps it from being
    // passed to the player as one.
    EXPECT_EQ(CRenderWindow::playerHandle(cell.renderHandle()), 0);
}

} // namespace
