// The title strips, the two-window frameless dialog and its frame window: dragging, the
// buttons' places, maximising and closing, and where the frame sits over the veil.
#include "apphome.h"
#include "cappsettings.h"
#include "cdialogtitle.h"
#include "cfancydialog.h"
#include "ctitlebar.h"
#include "cwindow.h"
#include "skin.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The width equals the strip's 300 pixels, and the strips are laid along the window's top edge, so
// a point in the strip is the same point in the window.
const QRect kNormal(200, 150, 300, 200);
const QRect kMaximised(0, 0, 800, 600);

// A strip that records its button slots and toggles between two fixed geometries.
class RecordingTitleBar : public CTitleBar
{
public:
    using CTitleBar::CTitleBar;
    using CTitleBar::onMaxNormal;

    void onMinimal() override { ++minimals; }
    // Works on the base class's own m_maximized and m_normalGeometry, so the base's drag code
    // meets the same state it would after a real maximise. The argument is only recorded; the
    // direction of the toggle comes from m_maximized.
    void onMaxNormal(bool checked) override
    {
        maxNormalCalls << checked;
        if (m_maximized) {
            m_window->setGeometry(m_normalGeometry);
        } else {
            // Must be saved before the next line overwrites the geometry, or restoring would give
            // the maximised size back.
            m_normalGeometry = m_window->geometry();
            m_window->setGeometry(kMaximised);
        }
        m_maximized = !m_maximized;
    }
    void onClose() override { ++closes; }

    int minimals = 0;
    QList<bool> maxNormalCalls;
    int closes = 0;
};

// Gives each test its own home folder and resets the shared settings before and after it, so that
// no test sees values another one wrote.
class TitleBarTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        CAppSettings::resetForTest();
    }
    void TearDown() override { CAppSettings::resetForTest(); }

    QString skinFolder() const { return m_home.filePath(QStringLiteral("skin/default")); }
    void writeHasFrame(bool on) const
    {
        // The QSettings object is a temporary: it is destroyed at the end of the statement, which
        // writes the value to the file. Settings already loaded do not notice, so a caller resets
        // CAppSettings afterwards.
        QSettings(m_home.filePath(QStringLiteral("config.ini")), QSettings::IniFormat)
            .setValue(QStringLiteral("GUI/hasframe"), on);
    }

    AppHome m_home;
};

// A frameless window with a 300 x 20 strip along its top.
struct StripWindow
{
    StripWindow()
    {
        window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        window.setGeometry(kNormal);
        // The window owns the strip as its child and deletes it, so the plain pointer is valid as
        // long as this struct lives.
        strip = new RecordingTitleBar(&window);
        strip->setGeometry(0, 0, 300, 20);
    }

    QWidget window;
    RecordingTitleBar* strip;
};

QList<QToolButton*> buttonsByName(QWidget* strip, const char* name)
{
    // Names are not unique: the minimise and close buttons both answer to "SysMin", hence a list
    // and not a single button.
    return strip->findChildren<QToolButton*>(QLatin1String(name));
}

// Each case presses at (50, 10) and moves to (90, 40), a cursor offset of (40, 30). A left drag
// shifts the window by it, a right drag leaves the window alone, and a drag of a maximised window
// first restores the normal size.
TEST_F(TitleBarTest, DragMovesTheWindowByTheCursorOffset)
{
    const struct
    {
        const char* name;
        Qt::MouseButton button;
        bool maximisedFirst;
        QRect expected;
        QList<bool> maxNormalCalls;
    } cases[] = {{"left", Qt::LeftButton, false, kNormal.translated(40, 30), {}},
                 // The remembered position is the maximised one; the size is the normal one.
                 {"left, maximised",
                  Qt::LeftButton,
                  true,
                  QRect(kMaximised.topLeft() + QPoint(40, 30), kNormal.size()),
                  {false, true}},
                 {"right", Qt::RightButton, false, kNormal, {}}};
    for (const auto& c : cases) {
        StripWindow w;
        w.window.show();
        // Puts the window at kMaximised and logs the first false. The true after it in the
        // expected list comes from the strip itself, when the drag restores the window.
        if (c.maximisedFirst)
            w.strip->onMaxNormal(false);
        QTest::mousePress(w.strip, c.button, {}, QPoint(50, 10));
        QTest::mouseMove(w.strip, QPoint(90, 40));
        QTest::mouseRelease(w.strip, c.button, {}, QPoint(90, 40));
        EXPECT_EQ(w.window.geometry(), c.expected) << c.name;
        EXPECT_EQ(w.strip->maxNormalCalls, c.maxNormalCalls) << c.name;
        // After the release the mouse no longer drags.
        QMouseEvent move(QEvent::MouseMove, QPoint(10, 10), w.strip->mapToGlobal(QPoint(10, 10)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // Sent straight to the strip with no button held. A drag that had outlived the release
        // would take this point for a new cursor position and shift the window.
        QCoreApplication::sendEvent(w.strip, &move);
        EXPECT_EQ(w.window.geometry(), c.expected) << c.name;
    }
}

// Places count from the right edge of the 300 pixel strip: close ends 5 pixels short of it (275 +
// 20 = 295), and the others follow leftwards with gaps of 2 pixels, at 253 and 231.
TEST_F(TitleBarTest, ButtonsSitFromTheRightWithTheirNamesAndSlots)
{
    StripWindow w;
    w.strip->setSkinPath(skinFolder());
    w.window.show();
    EXPECT_EQ(w.strip->objectName(), QStringLiteral("DlgTitleBar"));
    const QList<QToolButton*> min = buttonsByName(w.strip, "SysMin");
    const QList<QToolButton*> max = buttonsByName(w.strip, "SysMax");
    ASSERT_EQ(min.size(), 2);
    ASSERT_EQ(max.size(), 1);
    // Children are found in the order they were made: minimise, then close.
    QToolButton* minimise = min[0];
    QToolButton* close = min[1];
    EXPECT_EQ(close->geometry(), QRect(275, 0, 20, 20));
    EXPECT_EQ(max[0]->geometry(), QRect(253, 0, 20, 20));
    EXPECT_EQ(minimise->geometry(), QRect(231, 0, 20, 20));
    EXPECT_TRUE(max[0]->isCheckable());
    EXPECT_FALSE(max[0]->icon().isNull());

    QTest::mouseClick(minimise, Qt::LeftButton);
    // The button is checkable, so its first click reports true. The window grows to kMaximised,
    // but no layout stretches the strip, so the close button stays where the next click expects
    // it.
    QTest::mouseClick(max[0], Qt::LeftButton);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_EQ(w.strip->minimals, 1);
    EXPECT_EQ(w.strip->maxNormalCalls, QList<bool>{true});
    EXPECT_EQ(w.strip->closes, 1);

    // The buttons are placed again on a resize, centred in the height: (30 - 20) / 2 = 5. At the
    // first height of 20 the same sum gave 0.
    w.strip->resize(300, 30);
    EXPECT_EQ(close->pos(), QPoint(275, 5));
}

// Two double clicks in a row maximise and restore, so the log reads true, false and the window
// ends at its normal geometry. With the minimise button hidden neither one reaches the slot, and
// the geometry never changes.
TEST_F(TitleBarTest, DoubleClickMaximisesUnlessMinimiseIsHidden)
{
    const struct
    {
        bool minHidden;
        QList<bool> calls;
    } cases[] = {{false, {true, false}}, {true, {}}};
    for (const auto& c : cases) {
        StripWindow w;
        w.strip->setMinButtonHidden(c.minHidden);
        w.window.show();
        QTest::mouseDClick(w.strip, Qt::LeftButton, {}, QPoint(50, 10));
        QTest::mouseDClick(w.strip, Qt::LeftButton, {}, QPoint(50, 10));
        EXPECT_EQ(w.strip->maxNormalCalls, c.calls) << c.minHidden;
        EXPECT_EQ(w.window.geometry(), kNormal);
        EXPECT_EQ(buttonsByName(w.strip, "SysMin")[0]->isVisible(), !c.minHidden);
    }
}

// The order matters: the value is written, the settings are reset so that they are read afresh,
// and only then is the strip built. The window has to be shown, since a button in a hidden window
// is never visible, whatever the strip decided.
TEST_F(TitleBarTest, ANativeFrameHidesTheButtons)
{
    for (const bool hasFrame : {false, true}) {
        writeHasFrame(hasFrame);
        CAppSettings::resetForTest();
        StripWindow w;
        w.window.show();
        for (QToolButton* button : w.strip->findChildren<QToolButton*>())
            EXPECT_EQ(button->isVisible(), !hasFrame) << qPrintable(button->objectName());
    }
}

TEST_F(TitleBarTest, SetTitleTitlesTheWindowAndPaintsInTheTitleColour)
{
    StripWindow w;
    w.strip->setTitleColor(Qt::red);
    w.strip->setTitleAlignment(Qt::AlignCenter);
    w.strip->setTitle(QStringLiteral("WWWWWWWW"));
    EXPECT_EQ(w.window.windowTitle(), QStringLiteral("WWWWWWWW"));
    // grab() renders the strip without the window being shown.
    const QImage picture = w.strip->grab().toImage();
    bool red = false;
    for (int x = 0; x < picture.width() && !red; ++x)
        for (int y = 0; y < picture.height() && !red; ++y) {
            const QColor colour = picture.pixelColor(x, y);
            // A range instead of pure red, because smoothed glyph edges mix the title colour with
            // the background. One pixel is enough, and both loops stop at it.
            red = colour.red() > 200 && colour.green() < 60 && colour.blue() < 60;
        }
    EXPECT_TRUE(red);
}

// A floating tool panel with a 300 x 20 strip along its top.
struct ToolPanel
{
    ToolPanel() : panel(nullptr, Qt::Window | Qt::FramelessWindowHint)
    {
        panel.setGeometry(kNormal);
        // Owned by the panel as its child, like the strip in StripWindow.
        title = new CDialogTitle(&panel);
        title->setGeometry(0, 0, 300, 20);
    }

    QWidget panel;
    CDialogTitle* title;
};

// QIcon has no comparison of its own, so icons are compared by the pixels they render at one
// common size.
QImage pictureOf(const QIcon& icon)
{
    return icon.pixmap(QSize(20, 20)).toImage();
}

TEST_F(TitleBarTest, DialogTitleMaximisesToTheScreensFreeAreaAndBack)
{
    ToolPanel tool;
    QWidget& panel = tool.panel;
    CDialogTitle* title = tool.title;
    title->setMinButtonHidden(true);
    title->setSkinPath(skinFolder());
    panel.show();
    QToolButton* max = buttonsByName(title, "SysMax")[0];
    const QImage maxPicture = pictureOf(QIcon(skinFolder() + "/icon/sys_max.png"));
    const QImage normalPicture = pictureOf(QIcon(skinFolder() + "/icon/sys_normal.png"));
    ASSERT_FALSE(maxPicture.isNull());
    // If both files gave the same picture, the icon checks below would pass without the icon ever
    // changing.
    ASSERT_NE(maxPicture, normalPicture);

    QTest::mouseClick(max, Qt::LeftButton);
    // Unlike RecordingTitleBar, this strip runs its real slot, so the expected geometry is read
    // from the panel's screen.
    EXPECT_EQ(panel.geometry(), panel.screen()->availableGeometry());
    EXPECT_TRUE(max->isChecked());
    EXPECT_EQ(pictureOf(max->icon()), normalPicture);
    EXPECT_EQ(max->toolTip(), "Restore Down");
    EXPECT_EQ(max->accessibleName(), "Restore Down");

    QTest::mouseClick(max, Qt::LeftButton);
    EXPECT_EQ(panel.geometry(), kNormal);
    EXPECT_FALSE(max->isChecked());
    EXPECT_EQ(pictureOf(max->icon()), maxPicture);
    EXPECT_EQ(max->toolTip(), "Maximize");

    // The panel strip has no minimise button; its double click does nothing.
    EXPECT_FALSE(buttonsByName(title, "SysMin")[0]->isVisible());
    QTest::mouseDClick(title, Qt::LeftButton, {}, QPoint(50, 10));
    EXPECT_EQ(panel.geometry(), kNormal);
}

// The counterpart of the test above: the minimise button is invisible here too, though
// setMinButtonHidden was not called. So it is the flag, not the button's visibility, that turns
// the double click off.
TEST_F(TitleBarTest, DialogTitleWithoutTheFlagStillMaximisesOnDoubleClick)
{
    ToolPanel tool;
    QWidget& panel = tool.panel;
    CDialogTitle* title = tool.title;
    panel.show();
    EXPECT_FALSE(buttonsByName(title, "SysMin")[0]->isVisible());
    QTest::mouseDClick(title, Qt::LeftButton, {}, QPoint(50, 10));
    EXPECT_EQ(panel.geometry(), panel.screen()->availableGeometry());
}

TEST_F(TitleBarTest, DialogTitleCloseHidesThePanelThenSignals)
{
    ToolPanel tool;
    QWidget& panel = tool.panel;
    CDialogTitle* title = tool.title;
    panel.show();
    bool hiddenWhenSignalled = false;
    // Reads the panel's visibility at the moment of the signal. Checking after the click could not
    // tell hiding before the signal from hiding after it.
    QObject::connect(title, &CDialogTitle::closed,
                     [&] { hiddenWhenSignalled = !panel.isVisible(); });
    QSignalSpy closed(title, &CDialogTitle::closed);
    // Index 1 is the close button, which shares its name with the minimise button.
    QTest::mouseClick(buttonsByName(title, "SysMin")[1], Qt::LeftButton);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(hiddenWhenSignalled);
}

// The frame is a top-level window, yet still a QObject child of the dialog, so findChild reaches
// it. The result is null if the dialog has no frame.
CWindow* frameOf(CFancyDialog& dialog)
{
    return dialog.findChild<CWindow*>();
}

TEST_F(TitleBarTest, FancyDialogCentresItsFrameOverTheVeil)
{
    CFancyDialog dialog;
    CWindow* frame = frameOf(dialog);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isWindow());
    EXPECT_EQ(frame->contentsMargins(), QMargins(6, 38, 6, 6));
    EXPECT_EQ(frame->size(), QSize(400, 300));
    EXPECT_EQ(dialog.size(), QSize(400, 300));
    // Qt stores the opacity in steps of 1/255, so 0.5 comes back as about 0.498.
    EXPECT_NEAR(dialog.windowOpacity(), 0.5, 0.01);

    frame->resize(500, 300);
    dialog.move(100, 100);
    dialog.show();
    EXPECT_TRUE(frame->isVisible());
    // The veil is 400 wide at x 100 and the frame 500 wide, so x is 100 + (400 - 500) / 2 = 50.
    // Both are 300 high, so y stays 100.
    EXPECT_EQ(frame->pos(), QPoint(50, 100));
    // The frame follows a resize of the shown veil: 100 + (600 - 500) / 2 = 150 across and 100 +
    // (400 - 300) / 2 = 150 down.
    dialog.resize(600, 400);
    EXPECT_EQ(frame->pos(), QPoint(150, 150));
    // Corners outside the radius are cut off.
    EXPECT_FALSE(frame->mask().contains(QPoint(1, 1)));
    EXPECT_TRUE(frame->mask().contains(QPoint(15, 1)));
    EXPECT_TRUE(frame->mask().contains(QPoint(250, 150)));
    EXPECT_FALSE(frame->mask().contains(QPoint(498, 298)));
}

// Here showing picks the veil's place, with and without a parent, so the frame has to be centred
// on the place the veil ends up at, not on the one it had before. The frame is 100 pixels wider
// than the veil and as high, hence 50 to the left and the same y.
TEST_F(TitleBarTest, FancyDialogCentresItsFrameWhereShowingPlacedTheVeil)
{
    QWidget owner;
    owner.setGeometry(300, 200, 800, 600);
    for (QWidget* parent : {static_cast<QWidget*>(nullptr), &owner}) {
        SCOPED_TRACE(parent ? "on its parent" : "on the screen");
        CFancyDialog dialog(parent);
        CWindow* frame = frameOf(dialog);
        frame->resize(500, 300);
        dialog.show();
        const QRect veil = dialog.geometry();
        EXPECT_EQ(frame->geometry(), QRect(veil.x() - 50, veil.y(), 500, 300));
    }
}

// WA_DontShowOnScreen lets the dialog count as visible for Qt while its native window is never
// shown. The test therefore looks at two levels: isVisible() of the widgets, and the window
// handles for what is really on the screen.
TEST_F(TitleBarTest, FancyDialogVeilStaysOffScreenWithoutACompositor)
{
    CFancyDialog dialog;
    dialog.show();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(frameOf(dialog)->isVisible());
    EXPECT_TRUE(dialog.testAttribute(Qt::WA_DontShowOnScreen));
    EXPECT_TRUE(!dialog.windowHandle() || !dialog.windowHandle()->isVisible());
    EXPECT_TRUE(frameOf(dialog)->windowHandle()->isVisible());
}

TEST_F(TitleBarTest, FancyDialogRunsModallyThroughItsFrameAndHidesItAfter)
{
    CFancyDialog dialog;
    CWindow* frame = frameOf(dialog);
    auto* accept = new QToolButton(frame);
    accept->setGeometry(20, 80, 60, 30);
    QObject::connect(accept, &QToolButton::clicked, &dialog, &QDialog::accept);
    bool frameShown = false;
    // exec() blocks, so the click is queued first and runs once the dialog's own event loop turns.
    QTimer::singleShot(0, [&] {
        frameShown = frame->isVisible();
        // Sent to the window handle and not to the button, so it passes Qt's check for modal
        // windows. If the modal dialog blocked its own frame, the click would be dropped and
        // exec() would not return.
        QTest::mouseClick(frame->windowHandle(), Qt::LeftButton, {}, QPoint(30, 90));
    });
    EXPECT_EQ(dialog.exec(), int(QDialog::Accepted));
    EXPECT_TRUE(frameShown);
    EXPECT_FALSE(frame->isVisible());
}

// One press, a cursor travel of (40, 30) and what should come of it: `moved` is the expected shift
// of the frame, null where the press must not start a drag.
struct FrameDrag
{
    const char* name;
    QPoint press; // in the frame window
    QPoint moved;
    int buttonClicks;
};

class WindowDrag : public TitleBarTest, public testing::WithParamInterface<FrameDrag>
{};

TEST_P(WindowDrag, MovesOnlyFromAFreeSpot)
{
    const FrameDrag& c = GetParam();
    CWindow frame;
    auto* button = new QToolButton(&frame);
    button->setGeometry(20, 80, 60, 30);
    // A label passes the press on to the window, which still leaves it alone.
    auto* label = new QLabel(QStringLiteral("Name"), &frame);
    label->setGeometry(100, 150, 100, 30);
    frame.setGeometry(100, 100, 400, 300);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    QSignalSpy clicked(button, &QToolButton::clicked);
    QWindow* handle = frame.windowHandle();
    QTest::mousePress(handle, Qt::LeftButton, {}, c.press);
    QTest::mouseMove(handle, c.press + QPoint(40, 30));
    // Positions are local to the frame, so the frame's own shift is taken off to keep the cursor
    // at one place on the screen. For the header the release is back at (200, 20); for the button
    // it is at (70, 120), below the button's rectangle, so no click is counted.
    QTest::mouseRelease(handle, Qt::LeftButton, {}, c.press + QPoint(40, 30) - c.moved);
    EXPECT_EQ(frame.pos(), QPoint(100, 100) + c.moved);
    EXPECT_EQ(clicked.count(), c.buttonClicks);
}

INSTANTIATE_TEST_SUITE_P(Spots, WindowDrag,
                         testing::Values(FrameDrag{"Header", {200, 20}, {40, 30}, 0},
                                         FrameDrag{"Body", {300, 250}, {40, 30}, 0},
                                         FrameDrag{"Button", {30, 90}, {0, 0}, 0},
                                         FrameDrag{"Label", {120, 160}, {0, 0}, 0}),
                         [](const testing::TestParamInfo<FrameDrag>& info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // hold no spaces.
                             return std::string(info.param.name);
                         });

// Press and release at one spot on the button: unlike the drag off it above, this gives a click,
// and the frame stays where it was.
TEST_F(TitleBarTest, AClickOnAButtonOfTheFrameReachesIt)
{
    CWindow frame;
    auto* button = new QToolButton(&frame);
    button->setGeometry(20, 80, 60, 30);
    frame.setGeometry(100, 100, 400, 300);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    QSignalSpy clicked(button, &QToolButton::clicked);
    QTest::mouseClick(frame.windowHandle(), Qt::LeftButton, {}, QPoint(30, 90));
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(frame.pos(), QPoint(100, 100));
}

// Whether any pixel of the area is within 15 of the colour in every channel; 57, for example,
// matches 42 to 72. The area must lie inside the picture. Its bottom and right are inclusive, as
// QRect defines them.
bool hasPixelNear(const QImage& picture, const QRect& area, const QColor& colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            if (qAbs(pixel.red() - colour.red()) < 16 &&
                qAbs(pixel.green() - colour.green()) < 16 &&
                qAbs(pixel.blue() - colour.blue()) < 16)
                return true;
        }
    return false;
}

TEST_F(TitleBarTest, FrameWindowHeaderTakesTheSkinsColours)
{
    loadSkin();
    const QColor begin = skinColor(SkinColorKey::TitleBackBegin);
    const QColor text = skinColor(SkinColorKey::TitleTextColor);
    // Keeps the match below meaningful: a header painted plain dark blue must not pass for one in
    // the skin's colour.
    ASSERT_NE(begin, QColor(Qt::darkBlue));
    CWindow frame;
    frame.setWindowTitle(QStringLiteral("WWWWWWWW"));
    frame.resize(400, 300);
    const QImage picture = frame.grab().toImage();
    // A small patch just inside the top left corner, x 2 to 5 and y 1 to 2.
    EXPECT_TRUE(hasPixelNear(picture, QRect(2, 1, 4, 2), begin));
    // The title is drawn in the skin's title colour, readable on its dark header.
    EXPECT_TRUE(hasPixelNear(picture, QRect(100, 10, 200, 36), text));
    // No pixel near this dark grey may appear in the same area, so a title drawn in it fails even
    // if the skin's colour turns up there as well.
    EXPECT_FALSE(hasPixelNear(picture, QRect(100, 10, 200, 36), QColor(57, 57, 57)));
}

} // namespace
