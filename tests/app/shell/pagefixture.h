// The page factory over the real gateway and library, with stand-in pages that remember what
// they were built with.
#pragma once

#include "capptiming.h"
#include "cfuncwidgetmanager.h"
#include "gatewayfixture.h"
#include "ilivepage.h"

#include <QPointer>
#include <QWidget>

// A page built as the pages without video windows are.
class PlainTestPage : public QWidget
{
public:
    explicit PlainTestPage(QWidget* parent) : QWidget(parent), bornWithParent(parent != nullptr)
    {
        ++built;
    }
    const bool bornWithParent;
    static inline int built = 0;
};

// A page built as the pages with video windows are: it takes its first window number, and
// shows a grid of `windows` as a live-view page does.
class WindowTestPage : public QWidget, public ILivePage
{
public:
    WindowTestPage(QWidget* parent, int firstWindow)
        : QWidget(parent), bornWithParent(parent != nullptr), firstWindow(firstWindow)
    {
        ++built;
    }
    int windowMode() const override { return windows; }
    void setWindowMode(int count) override { windows = count; }
    const bool bornWithParent;
    const int firstWindow;
    int windows = 4;
    static inline int built = 0;
};

class PageFactoryFixture : public GatewayFixture
{
protected:
    void SetUp() override
    {
        // The update checker every tab bar starts asks the library nothing during a test.
        CAppTiming::instance().updateCounterStart = 0;
        GatewayFixture::SetUp();
        PlainTestPage::built = 0;
        WindowTestPage::built = 0;
        m_factory = CFuncWidgetManager::instance();
    }

    void TearDown() override
    {
        CFuncWidgetManager::destroyInstance();
        m_factory = nullptr;
        GatewayFixture::TearDown();
        CAppTiming::instance().updateCounterStart = CAppTiming().updateCounterStart;
    }

    // Plugs the stand-ins in: window pages for the live-view pages and playback, plain ones
    // for the rest.
    void plugTestPages()
    {
        for (int id : {2, 3, 4, 5, 7})
            m_factory->setPageConstructor(
                id, &CFuncWidgetManager::constructWithWindows<WindowTestPage>);
        for (int id : {6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 33, 34})
            m_factory->setPageConstructor(id, &CFuncWidgetManager::construct<PlainTestPage>);
    }

    // Logs in a local user that the administrator created with these rights.
    void loginUser(const char* name, int rights)
    {
        loginAdmin();
        ASSERT_GT(m_gateway->addUser(name, "secret", rights), 0);
        ASSERT_EQ(m_gateway->userLogin(name, "secret", OVK_PLATFORM_LOCAL, nullptr), 1);
    }

    CFuncWidgetManager* m_factory = nullptr;
};
