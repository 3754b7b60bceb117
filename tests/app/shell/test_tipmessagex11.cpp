// Tips on a private X server, with a window manager (openbox) and without one. A tip takes no
// click and no key: a click on a field under it reaches that field and keys go to the field with
// the focus, for a tip about a field in a window with no room beside it, one over the active
// window and the hint over a full-screen window, where Escape reaches the window. The hint shows
// over a full-screen window, its text in its first frame, whether it comes once the window is
// full-screen or while it goes full-screen.
#include "capptiming.h"
#include "fancymessagebox.h"
#include "windowmanagerprocess.h"
#include "xdisplay.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTest>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

constexpr char kHint[] = "Press the key 'ESC' to exit the full screen";

void typeKey(KeySym key)
{
    const KeyCode code = XKeysymToKeycode(x(), key);
    XTestFakeKeyEvent(x(), code, True, CurrentTime);
    XTestFakeKeyEvent(x(), code, False, CurrentTime);
    XFlush(x());
}

void typeDigits(const QString& digits)
{
    for (const QChar digit : digits)
        typeKey(XK_0 + digit.digitValue());
}

void clickAt(QPoint at)
{
    XTestFakeMotionEvent(x(), -1, at.x(), at.y(), CurrentTime);
    XTestFakeButtonEvent(x(), 1, True, CurrentTime);
    XTestFakeButtonEvent(x(), 1, False, CurrentTime);
    XFlush(x());
}

// Where the server shows a window, framed or not.
QRect onScreen(const QWidget* window)
{
    int left = 0;
    int top = 0;
    Window child = 0;
    XTranslateCoordinates(x(), windowOf(window), DefaultRootWindow(x()), 0, 0, &left, &top, &child);
    return QRect(QPoint(left, top), window->size());
}

bool viewable(const QWidget* window)
{
    QRect place;
    bool shown = false;
    return xGeometry(windowOf(window), &place, &shown) && shown;
}

// What the screen shows in an area: pixels that are not black, those light as the tip's text,
// which its plate never is, and those of the plate's greys.
struct Shown
{
    int pixels = 0;
    int lit = 0;
    int light = 0;
    int plate = 0;
};

Shown shownIn(const QRect& area)
{
    Shown shown;
    XImage* image = XGetImage(x(), DefaultRootWindow(x()), area.x(), area.y(), area.width(),
                              area.height(), AllPlanes, ZPixmap);
    if (!image)
        return shown;
    shown.pixels = area.width() * area.height();
    for (int row = 0; row < area.height(); ++row) {
        for (int column = 0; column < area.width(); ++column) {
            const unsigned long rgb = XGetPixel(image, column, row);
            const int channels[] = {int(rgb >> 16 & 0xff), int(rgb >> 8 & 0xff), int(rgb & 0xff)};
            const auto [least, most] =
                std::minmax_element(std::begin(channels), std::end(channels));
            shown.lit += (rgb & 0xffffff) != 0;
            shown.light += *least >= 180;
            shown.plate += *least >= 50 && *most <= 110 && *most - *least <= 4;
        }
    }
    XDestroyImage(image);
    return shown;
}

// The whole tip shows there: its plate over most of it and its text, some hundred light pixels.
bool showsTip(const Shown& shown)
{
    return shown.light >= 100 && shown.plate * 2 >= shown.pixels;
}

std::string describe(const Shown& shown)
{
    return std::to_string(shown.lit) + " of " + std::to_string(shown.pixels) + " pixels lit, " +
           std::to_string(shown.light) + " light, " + std::to_string(shown.plate) + " of the plate";
}

// A window filled with rows of two fields: whatever a tip stands beside, it covers a field. It
// counts the Escape keys that reach it.
class FieldWindow : public QWidget
{
public:
    FieldWindow() : QWidget(nullptr, Qt::FramelessWindowHint)
    {
        const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
        setGeometry(room);
        auto* grid = new QGridLayout(this);
        grid->setSpacing(6);
        const int rows = room.height() / 36;
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < 2; ++column) {
                auto* field = new QLineEdit(this);
                field->setFixedHeight(30);
                grid->addWidget(field, row, column);
                m_fields << field;
            }
        }
    }

    // One in the middle of the left column.
    QLineEdit* middle() const { return m_fields.at(m_fields.size() / 4 * 2); }
    int escapes() const { return m_escapes; }

    // The field other than `besides` that the area covers most.
    QLineEdit* mostCovered(const QRect& area, const QLineEdit* besides) const
    {
        QLineEdit* most = nullptr;
        int mostPixels = 0;
        for (QLineEdit* field : m_fields) {
            const QRect common = area & QRect(field->mapToGlobal(QPoint()), field->size());
            const int pixels = common.width() * common.height();
            if (field != besides && !common.isEmpty() && pixels > mostPixels) {
                most = field;
                mostPixels = pixels;
            }
        }
        return most;
    }

protected:
    // A line edit leaves Escape to its window.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape)
            ++m_escapes;
        QWidget::keyPressEvent(event);
    }

private:
    QList<QLineEdit*> m_fields;
    int m_escapes = 0;
};

class TipX11 : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        if (!testDisplay().display())
            GTEST_SKIP() << "no X server";
        if (GetParam()) {
            if (WindowManagerProcess::program().isEmpty())
                GTEST_SKIP() << "openbox is not installed";
            ASSERT_TRUE(m_manager.start());
        }
        m_fadeMs = CAppTiming::instance().tipFadeMs;
        // The tip stays up for all the clicks and keys.
        CAppTiming::instance().tipFadeMs = 600000;
    }

    void TearDown() override
    {
        if (!testDisplay().display())
            return;
        FancyMessageBox* box = FancyMessageBox::instance();
        box->fade()->stop();
        box->hide();
        CAppTiming::instance().tipFadeMs = m_fadeMs;
        m_manager.stop();
    }

    // On the screen where Qt maps it: input sent there lands on it. (Not where pos() says: Qt
    // keeps the frame a manager first gave a window that then went full-screen frameless.)
    bool placed(const QWidget* window)
    {
        return QTest::qWaitForWindowExposed(window->windowHandle(), 20000) &&
               (!GetParam() || framedAndPlaced(window)) &&
               QTest::qWaitFor(
                   [&] { return onScreen(window).topLeft() == window->mapToGlobal(QPoint()); },
                   20000);
    }

    WindowManagerProcess m_manager;
    int m_fadeMs = 0;
};

TEST_P(TipX11, AClickAndKeysOnAFieldUnderATipReachIt)
{
    FancyMessageBox* tip = FancyMessageBox::instance();
    const struct
    {
        const char* name;
        bool fullScreen;
        bool aboutTheField;
    } cases[] = {
        {"about a field", false, true},
        {"over the active window", false, false},
        {"the hint over a full-screen window", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FieldWindow form;
        if (c.fullScreen)
            form.showFullScreen();
        else
            form.show();
        ASSERT_TRUE(placed(&form));
        QLineEdit* focused = form.middle();
        clickAt(focused->mapToGlobal(focused->rect().center()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == focused; }));

        if (c.aboutTheField)
            FancyMessageBox::showMessage(QStringLiteral("A tip long enough to cover a field"),
                                         focused);
        else
            FancyMessageBox::showMessage(QLatin1String(kHint));
        ASSERT_TRUE(QTest::qWaitFor([&] { return viewable(tip); }));
        // In front of the form, where the operator sees it.
        QRect tipShown;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            tipShown = onScreen(tip);
            return showsTip(shownIn(tipShown));
        })) << describe(shownIn(tipShown));
        QLineEdit* covered = form.mostCovered(tipShown, focused);
        ASSERT_NE(covered, nullptr);

        typeDigits(QStringLiteral("7"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return focused->text() == "7"; }))
            << qPrintable(focused->text());
        const QRect under = tipShown & QRect(covered->mapToGlobal(QPoint()), covered->size());
        clickAt(under.center());
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == covered; }));
        typeDigits(QStringLiteral("4711"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return covered->text() == "4711"; }))
            << qPrintable(covered->text());
        typeKey(XK_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return form.escapes() == 1; }));
        EXPECT_EQ(focused->text(), "7");
        EXPECT_TRUE(tip->isVisible());
        EXPECT_EQ(onScreen(tip), tipShown);
        EXPECT_TRUE(showsTip(shownIn(tipShown))) << describe(shownIn(tipShown));
        tip->fade()->stop();
        tip->hide();
    }
}

// The hint over a full-screen window that shows black, shown as the program shows it when the
// grid goes full-screen, or once the window is: the first frame of it on the screen holds its
// text, not a dark box that grows light, and it stays in front once a manager has dealt with
// the window.
TEST_P(TipX11, TheHintShowsOverAFullScreenWindowFromItsFirstFrame)
{
    FancyMessageBox* tip = FancyMessageBox::instance();
    for (const bool waitForTheWindow : {true, false}) {
        SCOPED_TRACE(waitForTheWindow ? "once full-screen" : "while going full-screen");
        QWidget black;
        black.setStyleSheet(QStringLiteral("background: black;"));
        black.setAttribute(Qt::WA_StyledBackground);
        // As the grid goes full-screen: where no window manager takes the state, the window
        // sizes itself.
        black.setGeometry(QGuiApplication::primaryScreen()->geometry());
        black.showFullScreen();
        black.raise();
        black.activateWindow();
        if (waitForTheWindow) {
            // A manager maps it framed first and takes the state after: placed is not yet
            // full-screen.
            const QRect screen = QGuiApplication::primaryScreen()->geometry();
            ASSERT_TRUE(placed(&black));
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return black.geometry() == screen && onScreen(&black) == screen; }, 20000));
            ASSERT_TRUE(QTest::qWaitFor([&] { return shownIn(black.geometry()).lit == 0; }));
        }

        FancyMessageBox::showMessage(QLatin1String(kHint));
        const QRect hint = tip->geometry();
        EXPECT_LE((hint.center() - QGuiApplication::primaryScreen()->geometry().center())
                      .manhattanLength(),
                  2);
        if (waitForTheWindow) {
            Shown first;
            ASSERT_TRUE(QTest::qWaitFor([&] {
                first = shownIn(hint);
                return first.lit > 0;
            }));
            EXPECT_TRUE(showsTip(first)) << describe(first);
        } else {
            ASSERT_TRUE(placed(&black));
        }
        ASSERT_TRUE(!GetParam() || WindowManagerProcess::caughtUp());
        EXPECT_TRUE(QTest::qWaitFor([&] { return showsTip(shownIn(hint)); }))
            << describe(shownIn(hint));
        QTest::qWait(0);
        EXPECT_TRUE(showsTip(shownIn(hint))) << describe(shownIn(hint));
        tip->fade()->stop();
        tip->hide();
    }
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, TipX11, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Openbox" : "None");
                         });

} // namespace
