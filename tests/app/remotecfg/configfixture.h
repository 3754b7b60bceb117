// The configuration window over the real library and emulated devices: the gateway fixture
// with the configuration window built by the page factory, devices added and logged in, and the
// window's buttons found by their texts.
#pragma once

#include "cbuttonpanel.h"
#include "cconfigpagebase.h"
#include "cconfigrequests.h"
#include "cdeviceconfigpanel.h"
#include "cdeviceconfigwidget.h"
#include "cdevicetreewidget.h"
#include "cfuncwidgetmanager.h"
#include "cmessagebox.h"
#include "configstore.h"
#include "gatewayfixture.h"
#include "morrow.h"
#include "skin.h"
#include "waitfor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QTimer>
#include <QToolButton>
#include <functional>

class ConfigFixture : public GatewayFixture
{
protected:
    void SetUp() override
    {
        GatewayFixture::SetUp();
        CAppSettings::resetForTest();
        loadSkin();
        loginAdmin();
    }

    void TearDown() override
    {
        delete m_window;
        CFuncWidgetManager::destroyInstance();
        GatewayFixture::TearDown();
    }

    static DevSimDevice recorder(int analog = 8)
    {
        DevSimDevice d;
        d.serial = "SNREC";
        d.deviceType = 0;
        d.analogChannels = analog;
        d.alarmInputs = 4;
        d.alarmOutputs = 4;
        return d;
    }

    // Makes the device serve a capability record with these bytes set.
    void seedFunctions(std::initializer_list<int> set)
    {
        std::vector<uint8_t> record(sizeof(SDK_SystemFunction), 0);
        for (int index : set)
            record[size_t(index)] = 1;
        ASSERT_TRUE(m_sim->configStore().setRecord(0, MORROW_CMD_SYSTEM_FUNCTION, -1, record));
    }

    // The configuration window as the page factory builds it, shown.
    CDeviceConfigWidget* openWindow()
    {
        m_window = qobject_cast<CDeviceConfigWidget*>(
            CFuncWidgetManager::instance()->getFuncWidget(CFuncWidgetManager::DeviceConfigPage));
        EXPECT_NE(m_window, nullptr);
        m_window->resize(1100, 700);
        m_window->show();
        return m_window;
    }

    // Picks a device or channel in the window's tree and waits for the panel's record.
    void bind(long device, int channel, bool waitForRecord = true)
    {
        emit m_window->deviceTree()->channelClicked(device, channel);
        if (waitForRecord) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return m_window->panel()->isEnabled(); }, 10000));
        }
    }

    QToolButton* functionButton(const QString& text) const
    {
        for (QToolButton* button : m_window->panel()->findChildren<QToolButton*>())
            if (button->text() == text)
                return button;
        return nullptr;
    }

    // Texts of the buttons the panel shows, in their order.
    QStringList shownFunctions() const
    {
        QStringList shown;
        for (QToolButton* button : m_window->panel()->findChildren<QToolButton*>())
            if (!button->isHidden())
                shown << button->text();
        return shown;
    }

    // Tips shown once some have come, waiting for them.
    bool waitForTip(const QString& tip)
    {
        return QTest::qWaitFor([&] { return m_tips.contains(tip); }, 10000);
    }

    // Reboots the device has served so far, those asked before included.
    int rebootsServed()
    {
        waitForLibraryToCatchUp();
        return m_sim->state(0).reboots;
    }

    CDeviceConfigWidget* m_window = nullptr;
};

// The button with this text among the widget's own children.
inline QToolButton* childButton(QWidget* parent, const QString& text)
{
    for (QToolButton* button : parent->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        if (button->text() == text)
            return button;
    return nullptr;
}

// A page of any code and record size that counts the records it loads.
class CountingPage : public CConfigPageBase
{
public:
    CountingPage(int code, int size)
    {
        char* record = nullptr;
        bindConfigBuffer(code, &record, size);
    }

    void onUpdateConfig(int code, long device, int channel) override
    {
        if (code == configCode())
            ++loads;
        CConfigPageBase::onUpdateConfig(code, device, channel);
    }

    // Shows the page and waits until the window has taken every answer of its reads.
    bool showAndWaitForAnswers()
    {
        show();
        return waitFor([&] {
            QCoreApplication::processEvents();
            return CConfigRequests::instance().readsInFlight(configBuffer()) == 0;
        });
    }

    int loads = 0;
};

// Answers the next modal question with `act` once it shows; the text it showed.
class QuestionAnswerer : public QObject
{
public:
    explicit QuestionAnswerer(std::function<void(CMessageBox*)> act) : m_act(std::move(act))
    {
        m_poll.setInterval(5);
        connect(&m_poll, &QTimer::timeout, this, [this] { answerOpenBox(); });
        m_poll.start();
    }

    static void press(CMessageBox* box, const QString& text)
    {
        for (QAbstractButton* button :
             box->findChild<QDialogButtonBox*>(QStringLiteral("msgbox_buttonbox"))->buttons())
            if (button->text() == text)
                button->click();
    }

    QString text;

private:
    // The box is up once its text shows.
    void answerOpenBox()
    {
        const QList<QWidget*> windows = QApplication::topLevelWidgets();
        const auto textOf = [](QWidget* window) -> const QLabel* {
            auto* box = qobject_cast<CMessageBox*>(window);
            return box ? box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")) : nullptr;
        };
        const auto open = std::find_if(windows.begin(), windows.end(), [&](QWidget* window) {
            const QLabel* shown = textOf(window);
            return shown && shown->isVisible();
        });
        if (open == windows.end())
            return;
        m_poll.stop();
        text = textOf(*open)->text();
        m_act(qobject_cast<CMessageBox*>(*open));
    }

    std::function<void(CMessageBox*)> m_act;
    QTimer m_poll;
};
