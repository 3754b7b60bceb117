// Tips on a private X server, with a window manager (openbox) and without one. A tip takes no
// click and no key: a click on a field under it reaches that field, and keys typed while it shows
// go to the field that has the focus, for a tip about a field in a window with no room beside
// it, one over the active window and the hint over a full-screen window. And the first frame of a
// tip on the screen already shows its text.
#include "capptiming.h"
#include "fancymessagebox.h"
#include "windowmanagerprocess.h"
#include "xdisplay.h"

#include <QApplication>
#include <QGridLayout>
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
#include <memory>

namespace {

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

// What the screen shows in an area: pixels that are not black, and those light as the tip's
// text, which its plate never is.
struct Shown
{
    int lit = 0;
    int light = 0;
};

Shown shownIn(const QRect& area)
{
    Shown shown;
    XImage* image = XGetImage(x(), DefaultRootWindow(x()), area.x(), area.y(), area.width(),
                              area.height(), AllPlanes, ZPixmap);
    if (!image)
        return shown;
    for (int row = 0; row < area.height(); ++row) {
        for (int column = 0; column < area.width(); ++column) {
            const unsigned long rgb = XGetPixel(image, column, row);
            const int red = int(rgb >> 16 & 0xff);
            const int green = int(rgb >> 8 & 0xff);
            const int blue = int(rgb & 0xff);
            shown.lit += (rgb & 0xffffff) != 0;
            shown.light += std::min({red, green, blue}) >= 180;
        }
    }
    XDestroyImage(image);
    return shown;
}

// A window filled with rows of two fields: whatever a tip stands beside, it covers a field.
class FieldWindow
{
public:
    FieldWindow() : m_window(std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint))
    {
        const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
        m_window->setGeometry(room);
        auto* grid = new QGridLayout(m_window.get());
        grid->setSpacing(6);
        const int rows = room.height() / 36;
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < 2; ++column) {
                auto* field = new QLineEdit(m_window.get());
                field->setFixedHeight(30);
                grid->addWidget(field, row, column);
                m_fields << field;
            }
        }
    }

    QWidget* window() const { return m_window.get(); }
    const QList<QLineEdit*>& fields() const { return m_fields; }
    // One in the middle of the left column.
    QLineEdit* middle() const { return m_fields.at(m_fields.size() / 4 * 2); }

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

private:
    std::unique_ptr<QWidget> m_window;
    QList<QLineEdit*> m_fields;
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

    // On the screen where Qt says it is: input sent there lands on it.
    bool placed(const QWidget* window)
    {
        return QTest::qWaitForWindowExposed(window->windowHandle(), 20000) &&
               (!GetParam() || framedAndPlaced(window)) &&
               QTest::qWaitFor([&] { return onScreen(window).topLeft() == window->pos(); });
    }

    WindowManagerProcess m_manager;
    int m_fadeMs = 0;
};

TEST_P(TipX11, AClickOnAFieldUnderATipReachesItAndKeysGoOnToTheFocus)
{
    // The tip stays up for all the clicks and keys.
    CAppTiming::instance().tipFadeMs = 600000;
    FancyMessageBox* tip = FancyMessageBox::instance();
    const struct
    {
        const char* name;
        bool fullScreen;
        bool aboutTheField;
    } cases[] = {
        {"about a field", false, true},
        {"over the active window", false, false},
        {"over a full-screen window", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FieldWindow form;
        if (c.fullScreen)
            form.window()->showFullScreen();
        else
            form.window()->show();
        ASSERT_TRUE(placed(form.window()));
        QLineEdit* focused = form.middle();
        clickAt(focused->mapToGlobal(focused->rect().center()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == focused; }));

        const QString text = QStringLiteral("A tip long enough to cover a field or two, and more");
        if (c.aboutTheField)
            FancyMessageBox::showMessage(text, focused);
        else
            FancyMessageBox::showMessage(text);
        ASSERT_TRUE(QTest::qWaitFor([&] { return viewable(tip); }));
        ASSERT_TRUE(!GetParam() || framedAndPlaced(tip));
        const QRect tipShown = onScreen(tip);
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
        EXPECT_EQ(focused->text(), "7");
        EXPECT_TRUE(tip->isVisible());
        EXPECT_EQ(onScreen(tip), tipShown);
        tip->fade()->stop();
        tip->hide();
    }
}

// The hint over a full-screen window that shows black: the first frame of the hint that shows
// on the screen holds its text, not a dark box that grows light.
TEST_P(TipX11, TheFirstFrameOfATipShowsItsText)
{
    FancyMessageBox* tip = FancyMessageBox::instance();
    QWidget black;
    black.setStyleSheet(QStringLiteral("background: black;"));
    black.setAttribute(Qt::WA_StyledBackground);
    black.showFullScreen();
    ASSERT_TRUE(placed(&black));
    // The hint stands in the middle of the screen.
    QRect area(QPoint(), QSize(600, 100));
    area.moveCenter(QGuiApplication::primaryScreen()->geometry().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownIn(area).lit == 0; }));

    FancyMessageBox::showMessage(QStringLiteral("Press the key 'ESC' to exit the full screen"));
    ASSERT_TRUE(area.contains(tip->geometry()));
    Shown first;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        first = shownIn(area);
        return first.lit > 0;
    }));
    // The text is some hundred pixels of its strokes.
    EXPECT_GE(first.light, 100) << first.lit << " pixels show, " << first.light << " light";
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, TipX11, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Openbox" : "None");
                         });

} // namespace
