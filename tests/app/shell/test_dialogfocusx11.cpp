// A dialog takes the keyboard focus when it opens on a bare X server, which has no window manager
// to give it: the keys the operator types go to the dialog, not to the main window under it.
#include "caddviewprojectdlg.h"
#include "cdeviceeditdlg.h"
#include "cdialogfocus.h"
#include "mainwindowfixture.h"
#include "windowmanager.h"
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

void clickAt(QPoint at)
{
    XTestFakeMotionEvent(x(), -1, at.x(), at.y(), CurrentTime);
    XTestFakeButtonEvent(x(), 1, True, CurrentTime);
    XTestFakeButtonEvent(x(), 1, False, CurrentTime);
    XFlush(x());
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

} // namespace
