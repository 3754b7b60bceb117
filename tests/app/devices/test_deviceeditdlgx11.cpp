// The device edit dialog on a private X server, with a reparenting window manager (openbox)
// and without one: it opens centred on its parent's window, its drop-down lists open at their
// boxes, and it keeps its place when the login type changes and when it is opened again. A tip
// about one of its fields leaves the operator's next click and keys to the fields.
#include "capptiming.h"
#include "cdeviceeditdlg.h"
#include "devicesfixture.h"
#include "fancymessagebox.h"
#include "windowmanagerprocess.h"
#include "xvfbserver.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QTest>
#include <QtGui/qguiapplication_platform.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace {

// Started before main() makes the QApplication, which then connects to it.
XvfbServer& server()
{
    static XvfbServer instance("1600x1000x24");
    return instance;
}

const bool onServer = [] {
    if (server().running())
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    return true;
}();

xcb_connection_t* connection()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

template <typename Reply> using XcbReply = std::unique_ptr<Reply, decltype(&std::free)>;

// Where the server shows the window of a widget; an empty rectangle when it cannot tell.
QRect onScreen(QWidget* window)
{
    xcb_connection_t* c = connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const XcbReply<xcb_translate_coordinates_reply_t> at(
        xcb_translate_coordinates_reply(
            c, xcb_translate_coordinates(c, xcb_window_t(window->winId()), root, 0, 0), nullptr),
        &std::free);
    return at ? QRect(QPoint(at->dst_x, at->dst_y), window->size()) : QRect();
}

// The operator's keyboard and mouse on the server.
Display* hand()
{
    static Display* const display = XOpenDisplay(server().display().c_str());
    return display;
}

void typeKey(KeySym key, bool withControl = false)
{
    const KeyCode control = XKeysymToKeycode(hand(), XK_Control_L);
    const KeyCode code = XKeysymToKeycode(hand(), key);
    if (withControl)
        XTestFakeKeyEvent(hand(), control, True, CurrentTime);
    XTestFakeKeyEvent(hand(), code, True, CurrentTime);
    XTestFakeKeyEvent(hand(), code, False, CurrentTime);
    if (withControl)
        XTestFakeKeyEvent(hand(), control, False, CurrentTime);
    XFlush(hand());
}

void clickAt(QPoint at)
{
    XTestFakeMotionEvent(hand(), -1, at.x(), at.y(), CurrentTime);
    XTestFakeButtonEvent(hand(), 1, True, CurrentTime);
    XTestFakeButtonEvent(hand(), 1, False, CurrentTime);
    XFlush(hand());
}

void clickInto(const QWidget* field)
{
    clickAt(field->mapToGlobal(field->rect().center()));
}

class DeviceEditDlgX11 : public DevicesFixture, public testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        if (!server().running())
            GTEST_SKIP() << "no X server";
        if (GetParam()) {
            if (WindowManagerProcess::program().isEmpty())
                GTEST_SKIP() << "openbox is not installed";
            ASSERT_TRUE(m_windowManager.start());
        }
        DevicesFixture::SetUp();
        m_fixtureUp = true;
        if (HasFatalFailure())
            return;
        logIn();
    }

    void TearDown() override
    {
        if (m_fixtureUp)
            DevicesFixture::TearDown();
        m_windowManager.stop();
    }

    WindowManagerProcess m_windowManager;
    bool m_fixtureUp = false;
};

TEST_P(DeviceEditDlgX11, OpensCentredListsDropAtTheirBoxesAndItKeepsItsPlace)
{
    // A frameless window with a page, as the device manager's.
    QWidget owner(nullptr, Qt::FramelessWindowHint);
    owner.setGeometry(200, 150, 1000, 700);
    auto* page = new QWidget(&owner);
    page->setGeometry(0, 60, 1000, 640);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner, 20000));
    QRect ownerShown;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            ownerShown = onScreen(&owner);
            return ownerShown.topLeft() == owner.pos();
        },
        10000));

    // The window manager places each new window anew: a few dialogs, each opened twice.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        CDeviceEditDlg dialog(page);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QRect shown;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                shown = onScreen(&dialog);
                return (shown.center() - ownerShown.center()).manhattanLength() <= 2;
            },
            10000))
            << "shown at " << shown.x() << "," << shown.y() << " over a window at "
            << ownerShown.x() << "," << ownerShown.y();
        // Qt's record of the place: what the drop-down lists are placed by.
        const auto recordedRight = [&] {
            return dialog.mapToGlobal(QPoint(0, 0)) == shown.topLeft();
        };
        EXPECT_TRUE(QTest::qWaitFor(recordedRight, 10000));

        auto* loginType = dialog.findChild<QComboBox*>(QStringLiteral("LoginType"));
        ASSERT_NE(loginType, nullptr);
        loginType->showPopup();
        QWidget* list = loginType->view()->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
        const QRect box(shown.topLeft() + loginType->mapTo(&dialog, QPoint(0, 0)),
                        loginType->size());
        const QRect listShown = onScreen(list);
        EXPECT_TRUE(listShown.intersects(box.adjusted(0, -1, 0, 1)))
            << "list at " << listShown.x() << "," << listShown.y() << ", box at " << box.x() << ","
            << box.y();
        loginType->hidePopup();

        loginType->setCurrentIndex(loginType->findData(2));
        QTest::qWait(200);
        EXPECT_EQ(onScreen(&dialog).topLeft(), shown.topLeft());
        dialog.close();
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return onScreen(&dialog).topLeft() == shown.topLeft(); }, 10000))
            << "opened again at " << onScreen(&dialog).x() << "," << onScreen(&dialog).y();
        EXPECT_TRUE(QTest::qWaitFor(recordedRight, 10000));
    }
}

// The operator types a host name too long for "IP/Domain", which shows a tip about it, clicks
// Port, selects its text and types a port: Port takes the port, IP/Domain keeps the name.
TEST_P(DeviceEditDlgX11, AfterATipAboutTheAddressAClickOnPortReachesIt)
{
    const int fadeMs = CAppTiming::instance().tipFadeMs;
    // The tip stays up for all the clicks and keys.
    CAppTiming::instance().tipFadeMs = 600000;
    CDeviceEditDlg dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return onScreen(&dialog).topLeft() == dialog.mapToGlobal(QPoint(0, 0)); }, 10000));
    auto* address = dialog.findChild<QLineEdit*>(QStringLiteral("IPorDomain"));
    auto* port = dialog.findChild<QLineEdit*>(QStringLiteral("Port"));
    ASSERT_TRUE(address && port);
    clickInto(address);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == address; }));

    FancyMessageBox* tip = FancyMessageBox::instance();
    QSignalSpy tips(tip, &FancyMessageBox::tipShown);
    for (int i = 0; i < 40; ++i)
        typeKey(XK_c);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tips.isEmpty() && tip->isVisible(); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return address->text().size() >= 30; }));
    const QString name = address->text();

    clickInto(port);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == port; }));
    typeKey(XK_a, true);
    for (const KeySym digit : {XK_3, XK_7, XK_2, XK_0, XK_5})
        typeKey(digit);
    EXPECT_TRUE(QTest::qWaitFor([&] { return port->text() == "37205"; }))
        << qPrintable(port->text());
    EXPECT_EQ(address->text(), name);
    EXPECT_TRUE(tip->isVisible());
    tip->fade()->stop();
    tip->hide();
    CAppTiming::instance().tipFadeMs = fadeMs;
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, DeviceEditDlgX11, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Openbox" : "None");
                         });

} // namespace
