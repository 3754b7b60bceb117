// The device edit dialog on a private X server, with a reparenting window manager (openbox)
// and without one: it opens centred on its parent's window, its drop-down lists open at their
// boxes, and it keeps its place when the login type changes and when it is opened again.
#include "cdeviceeditdlg.h"
#include "devicesfixture.h"
#include "xvfbserver.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QtGui/qguiapplication_platform.h>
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

// Whether the window manager has taken on a window of its own connection's: put it in a frame.
// A window mapped while the manager starts may go unnoticed, so the probe is mapped anew until
// it is taken on.
bool windowManagerTakesWindows()
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_window_t probe = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, root, 0, 0, 10, 10, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    bool framed = false;
    for (int attempt = 0; attempt < 20 && !framed; ++attempt) {
        xcb_unmap_window(c, probe);
        xcb_map_window(c, probe);
        xcb_flush(c);
        framed = QTest::qWaitFor(
            [&] {
                const XcbReply<xcb_query_tree_reply_t> tree(
                    xcb_query_tree_reply(c, xcb_query_tree(c, probe), nullptr), &std::free);
                return tree && tree->parent != root;
            },
            1000);
    }
    xcb_destroy_window(c, probe);
    xcb_disconnect(c);
    return framed;
}

class DeviceEditDlgX11 : public DevicesFixture, public testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        if (!server().running())
            GTEST_SKIP() << "no X server";
        if (GetParam()) {
            const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
            if (openbox.isEmpty())
                GTEST_SKIP() << "openbox is not installed";
            m_windowManager.start(openbox, {QStringLiteral("--sm-disable")});
            ASSERT_TRUE(m_windowManager.waitForStarted(10000));
            ASSERT_TRUE(windowManagerTakesWindows());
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
        if (m_windowManager.state() != QProcess::NotRunning) {
            m_windowManager.terminate();
            if (!m_windowManager.waitForFinished(10000))
                m_windowManager.kill();
            m_windowManager.waitForFinished(10000);
        }
    }

    QProcess m_windowManager;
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

INSTANTIATE_TEST_SUITE_P(WindowManagers, DeviceEditDlgX11, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Openbox" : "None");
                         });

} // namespace
