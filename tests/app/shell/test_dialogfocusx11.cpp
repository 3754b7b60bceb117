// A dialog takes the keyboard focus when it opens on a bare X server, which has no window manager
// to give it: the keys the operator types go to the dialog, not to the main window under it. A
// click or a drag on a dialog's title band, with a window manager or without one, leaves Escape
// to the dialog.
#include "caddviewprojectdlg.h"
#include "calarmperiod.h"
#include "cdeviceeditdlg.h"
#include "cdialogfocus.h"
#include "cusermanagermodifypassword.h"
#include "mainwindowfixture.h"
#include "windowmanager.h"
#include "windowmanagerprocess.h"
#include "xdisplay.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <functional>
#include <memory>

namespace {

// A key pressed and let go on the server, as the operator's keyboard would.
void typeKey(KeySym key)
{
    const KeyCode code = XKeysymToKeycode(x(), key);
    XTestFakeKeyEvent(x(), code, True, CurrentTime);
    XTestFakeKeyEvent(x(), code, False, CurrentTime);
    XFlush(x());
}

void pointTo(QPoint at)
{
    XTestFakeMotionEvent(x(), -1, at.x(), at.y(), CurrentTime);
    XFlush(x());
}

void pressButton(bool down)
{
    XTestFakeButtonEvent(x(), 1, down ? True : False, CurrentTime);
    XFlush(x());
}

void clickAt(QPoint at)
{
    pointTo(at);
    pressButton(true);
    pressButton(false);
}

// Counts the mouse presses the program receives on one window.
class ButtonCounter : public QObject
{
public:
    explicit ButtonCounter(QWidget* window) : m_window(window) { qApp->installEventFilter(this); }

    int presses = 0;
    int moves = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::MouseButtonPress)
            ++presses;
        if (watched == m_window && event->type() == QEvent::MouseMove)
            ++moves;
        return false;
    }

private:
    QWidget* m_window;
};

// Whether the window manager has handled everything that reached it before now. It answers a
// frame extents request for a window it does not manage, which maps nothing and moves no focus.
bool managerHeardAll()
{
    Display* display = XOpenDisplay(DisplayString(x()));
    if (!display)
        return false;
    const Window root = DefaultRootWindow(display);
    const Window probe = XCreateSimpleWindow(display, root, 0, 0, 10, 10, 0, 0, 0);
    const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = probe;
    request.xclient.message_type = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    request.xclient.format = 32;
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush(display);
    const bool answered = QTest::qWaitFor(
        [&] {
            Atom type = None;
            int format = 0;
            unsigned long count = 0;
            unsigned long after = 0;
            unsigned char* data = nullptr;
            XGetWindowProperty(display, probe, extents, 0, 4, False, AnyPropertyType, &type,
                               &format, &count, &after, &data);
            if (data)
                XFree(data);
            return type != None;
        },
        5000);
    XDestroyWindow(display, probe);
    XCloseDisplay(display);
    return answered;
}

// The window the server sends the keys to.
bool serverFocusIs(Window expected)
{
    return QTest::qWaitFor(
        [&] {
            Window focus = 0;
            int revert = 0;
            XGetInputFocus(x(), &focus, &revert);
            return focus == expected;
        },
        5000);
}

class DialogFocusX11Test : public MainWindowTest
{
protected:
    void SetUp() override
    {
        if (!testDisplay().display())
            GTEST_SKIP() << "no X server";
        MainWindowTest::SetUp();
        CDialogFocus::install();
        loginAdmin();
        setWindowSizes({1000, 600}, {900, 500});
        m_window = std::make_unique<CULPMainWidget>(nullptr, Qt::FramelessWindowHint);
        m_window->setGeometry(50, 50, 1000, 600);
    }

    void TearDown() override
    {
        if (testDisplay().display())
            MainWindowTest::TearDown();
    }
};

TEST_F(DialogFocusX11Test, ADialogThatOpensTakesTheKeys)
{
    ASSERT_FALSE(windowManagerRuns());
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    // The operator clicked into the main window, where a click changes nothing: it has the keys.
    QWidget* stretch = m_window->tabBar()->freeStretch();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return stretch->isVisible() && stretch->width() > 0; }, 5000));
    const QPoint onBar = stretch->mapToGlobal(stretch->rect().center());
    clickAt(onBar);
    ASSERT_TRUE(serverFocusIs(windowOf(m_window.get())));

    const struct
    {
        const char* how;
        std::function<QDialog*(QWidget*)> open;
    } cases[] = {
        // The device dialog stands beside its page, as the device configuration's dialogs do.
        {"shown beside its page",
         [](QWidget* parent) {
             auto* dialog = new CDeviceEditDlg(parent);
             dialog->show();
             return dialog;
         }},
        {"modal",
         [](QWidget* parent) {
             auto* dialog = new CAddViewProjectDlg(parent);
             dialog->open();
             return dialog;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        std::unique_ptr<QDialog> dialog(c.open(m_window.get()));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        EXPECT_TRUE(serverFocusIs(windowOf(dialog.get())));
        // Its first field takes the keys.
        QLineEdit* field = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                return field && field->window() == dialog.get();
            },
            5000));
        field->clear();
        typeKey(XK_a);
        typeKey(XK_b);
        EXPECT_TRUE(QTest::qWaitFor([&] { return field->text() == "ab"; }, 5000))
            << qPrintable(field->text());
        typeKey(XK_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 5000));
        // Back to the main window, as the operator would.
        clickAt(onBar);
        ASSERT_TRUE(serverFocusIs(windowOf(m_window.get())));
    }
}

// The dialogs with a title band, each as its page opens it.
const struct
{
    const char* name;
    std::function<QDialog*(QWidget*)> open;
} TITLE_BAND_DIALOGS[] = {
    {"period",
     [](QWidget* parent) {
         auto* dialog = new CAlarmPeriod(parent);
         dialog->setPeriod(nullptr);
         dialog->show();
         return dialog;
     }},
    {"framed by the title band",
     [](QWidget* parent) {
         auto* dialog = new CAddViewProjectDlg(parent);
         dialog->open();
         return dialog;
     }},
    {"device",
     [](QWidget* parent) {
         auto* dialog = new CDeviceEditDlg(parent);
         dialog->show();
         return dialog;
     }},
    {"account",
     [](QWidget* parent) {
         auto* dialog = new CUserManagerModifyPassword(parent);
         dialog->show();
         return dialog;
     }},
};

class TitleBandX11Test : public DialogFocusX11Test
{
protected:
    void TearDown() override
    {
        m_windowManager.stop();
        DialogFocusX11Test::TearDown();
    }

    // Clicks each dialog's title band, then drags it by the band, and presses Escape after each:
    // the dialog closes at the first Escape.
    void clickAndDragThenEscape(bool managed)
    {
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        for (const auto& d : TITLE_BAND_DIALOGS) {
            SCOPED_TRACE(d.name);
            for (const bool drag : {false, true}) {
                SCOPED_TRACE(drag ? "dragged" : "clicked");
                std::unique_ptr<QDialog> dialog(d.open(m_window.get()));
                ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
                ASSERT_TRUE(serverFocusIs(windowOf(dialog.get())));
                // Clicks and drags press on spots apart, so that no press makes a double click.
                const QPoint band(dialog->width() * (drag ? 3 : 1) / 4, 10);
                ASSERT_EQ(dialog->childAt(band), nullptr);
                const QPoint before = dialog->pos();
                ButtonCounter counter(dialog.get());
                if (drag) {
                    ASSERT_NO_FATAL_FAILURE(dragBy(dialog.get(), band, QPoint(60, 40), managed));
                    EXPECT_TRUE(QTest::qWaitFor(
                        [&] { return nearBy(dialog->pos() - before, QPoint(60, 40)); }, 5000));
                } else {
                    clickAt(dialog->mapToGlobal(band));
                    ASSERT_TRUE(QTest::qWaitFor([&] { return counter.presses == 1; }, 5000));
                    // Whatever the program asked of the manager at the press, it has heard.
                    ASSERT_TRUE(!managed || managerHeardAll());
                    EXPECT_EQ(dialog->pos(), before);
                }
                typeKey(XK_Escape);
                EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 5000));
            }
        }
    }

    // Presses on `from` and moves the pointer by `by` in steps, as an operator's hand does, and
    // lets go once the window has followed: a manager moves it on the server and tells the
    // program at the end.
    static void dragBy(QDialog* dialog, QPoint from, QPoint by, bool managed)
    {
        const QPoint start = dialog->mapToGlobal(from);
        const Window window = windowOf(dialog);
        const QPoint before = onScreen(window);
        ButtonCounter seen(dialog);
        pointTo(start);
        pressButton(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return seen.presses == 1; }, 20000));
        constexpr int kSteps = 10;
        for (int step = 1; step <= kSteps; ++step) {
            pointTo(start + by * step / kSteps);
            if (step == 1) {
                // The first step passes the drag distance: the program hands the move to the
                // manager from where the pointer then stands, so the pointer waits for it there.
                ASSERT_TRUE(QTest::qWaitFor([&] { return seen.moves > 0; }, 20000));
                ASSERT_TRUE(!managed || managerHeardAll());
            } else {
                QTest::qWait(20);
            }
        }
        const bool followed =
            QTest::qWaitFor([&] { return nearBy(onScreen(window) - before, by); }, 5000);
        const QPoint moved = onScreen(window) - before;
        pressButton(false);
        ASSERT_TRUE(followed) << "moved by " << moved.x() << "," << moved.y() << " after "
                              << seen.moves << " moves";
    }

    // Where the server shows the window's top left corner.
    static QPoint onScreen(Window window)
    {
        int left = 0;
        int top = 0;
        Window child = 0;
        XTranslateCoordinates(x(), window, DefaultRootWindow(x()), 0, 0, &left, &top, &child);
        return QPoint(left, top);
    }

    // A manager moves the window from where the drag began, the drag distance after the press.
    static bool nearBy(QPoint moved, QPoint by)
    {
        return (moved - by).manhattanLength() <= QApplication::startDragDistance();
    }

    WindowManagerProcess m_windowManager;
};

TEST_F(TitleBandX11Test, WithoutAWindowManagerEscapeClosesAfterAClickOrADrag)
{
    ASSERT_FALSE(windowManagerRuns());
    clickAndDragThenEscape(false);
}

// A manager asked to move the window at the press took the keyboard until the next click or
// Escape: the first Escape after a click on the band only ended that move.
TEST_F(TitleBandX11Test, UnderAWindowManagerEscapeClosesAfterAClickOrADrag)
{
    if (WindowManagerProcess::program().isEmpty())
        GTEST_SKIP() << "no window manager installed";
    ASSERT_TRUE(m_windowManager.start());
    clickAndDragThenEscape(true);
}

} // namespace
