// The veil on a real X server: absent on a bare server, shown once a compositing manager owns
// its selection.
#include "xvfbserver.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <xcb/xcb.h>

namespace {

// Runs the probe on the display and returns its line.
QString probe(const std::string& display)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The probe runs as a process of its own because Qt picks its platform and display when the
    // application starts.
    env.insert("DISPLAY", QString::fromStdString(display));
    // Replaces any platform the tests themselves run with.
    env.insert("QT_QPA_PLATFORM", "xcb");
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(MESSAGE_BOX_PROBE), {});
    // These are EXPECTs because gtest's ASSERTs cannot stand in a function that returns a value.
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

// Stands in for a compositing manager: owns the compositor selection of screen 0.
class CompositorSelection
{
public:
    explicit CompositorSelection(const std::string& display)
        : m_connection(xcb_connect(display.c_str(), nullptr))
    {
        // xcb_connect() gives a connection object even on failure, so the destructor may
        // disconnect it either way; m_owned stays false.
        if (xcb_connection_has_error(m_connection))
            return;
        // The first root is screen 0, the one the selection's name ends in.
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        const xcb_window_t window = xcb_generate_id(m_connection);
        // Never drawn: it exists only to own the selection.
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        static const char name[] = "_NET_WM_CM_S0";
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
            xcb_intern_atom_reply(m_connection,
                                  xcb_intern_atom(m_connection, 0, sizeof name - 1, name), nullptr),
            &std::free);
        if (!atom)
            return;
        xcb_set_selection_owner(m_connection, window, atom->atom, XCB_CURRENT_TIME);
        // Asking for the owner waits for the server's reply, so the claim has taken effect before
        // the constructor returns.
        std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
            xcb_get_selection_owner_reply(
                m_connection, xcb_get_selection_owner(m_connection, atom->atom), nullptr),
            &std::free);
        m_owned = owner && owner->owner == window;
    }
    // Closing the connection destroys the window and so gives up the selection; the object must
    // live as long as the compositor should seem to run.
    ~CompositorSelection() { xcb_disconnect(m_connection); }
    CompositorSelection(const CompositorSelection&) = delete;
    CompositorSelection& operator=(const CompositorSelection&) = delete;

    bool owned() const { return m_owned; }

private:
    xcb_connection_t* m_connection;
    bool m_owned = false;
};

TEST(MessageBoxVeil, ShownOnlyWhileACompositorRuns)
{
    XvfbServer server;
    ASSERT_TRUE(server.running());
    // Only the compositor and veil fields change between the two probes.
    EXPECT_EQ(probe(server.display()), QStringLiteral("compositor=0 veil=0 covers=1 result=1"));
    CompositorSelection compositor(server.display());
    ASSERT_TRUE(compositor.owned());
    EXPECT_EQ(probe(server.display()), QStringLiteral("compositor=1 veil=1 covers=1 result=1"));
}

} // namespace
