// The first-run wizard over the real library: devices an emulator reports to a LAN search are
// added after the countdown, each by its serial; the other roads add nothing.
#include "boxanswer.h"
#include "cappsettings.h"
#include "capptiming.h"
#include "cmessagebox.h"
#include "ctitlebanddialog.h"
#include "cwaitingwidget.h"
#include "cwizarddlg.h"
#include "modelfixture.h"
#include "onvifdevicesim.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <thread>

namespace {

using CM = CModelManager;

// Records what the countdown shows before each of its ticks.
class TickRecorder : public QObject
{
public:
    // The filter sees an event before the waiting widget handles it, so each text noted is the one
    // on display before that tick takes effect.
    explicit TickRecorder(CWaitingWidget* waiting) : m_waiting(waiting)
    {
        waiting->installEventFilter(this);
    }
    QStringList shown;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Timer)
            shown << timerText(m_waiting);
        // False lets the event go on to the widget. Returning true would swallow the tick, and the
        // countdown would never advance.
        return false;
    }

public:
    static QString timerText(CWaitingWidget* waiting)
    {
        return waiting->findChild<QLabel*>(QStringLiteral("labelTimer"))->text();
    }

private:
    CWaitingWidget* m_waiting;
};

// Gives each test four devices to find, each at its own loopback address: two native and one Dahua
// on the emulated LAN, plus an ONVIF camera. searchLan() fills the results table. After that
// devices() shows what the library holds and resultKeys() what still waits, both as sorted
// strings, so whole lists can be compared whatever the order of arrival.
class Wizard : public ModelFixture
{
protected:
    void SetUp() override
    {
        // The timing object is shared by the whole process, so its value is kept here and put back
        // in TearDown(). With a tick of 30 ms the countdown from 3 lasts about 90 ms instead of
        // three seconds.
        m_tick = CAppTiming::instance().wizardTickMs;
        CAppTiming::instance().wizardTickMs = 30;
        ModelFixture::SetUp();
    }

    void TearDown() override
    {
        ModelFixture::TearDown();
        // Null when configure() gave up before it made the camera; TearDown() runs after a failed
        // SetUp() too.
        if (m_camera)
            m_camera->stop();
        CAppTiming::instance().wizardTickMs = m_tick;
    }

    // The emulator runs before the library starts, so the search can be pointed at it.
    void configure(QSettings& settings) override
    {
        // Apart from the camera's address: the library keeps a device that answers both ways as
        // a native one.
        startLanSim(settings,
                    {lanDevice(DevSimDevice::kNative, "127.0.0.4", "SNA", "00:11:22:33:44:51"),
                     lanDevice(DevSimDevice::kNative, "127.0.0.2", "SNB", "00:11:22:33:44:52"),
                     lanDevice(DevSimDevice::kDahua, "127.0.0.3", "SNC", "00:11:22:33:44:53")});
        // A failed ASSERT in a helper only returns from that helper, so the failure has to be
        // looked for here before going on.
        if (HasFatalFailure())
            return;
        devsim::OnvifSimConfig camera;
        camera.serial = "ONV1";
        m_camera = std::make_unique<devsim::OnvifDeviceSim>(camera);
        ASSERT_TRUE(m_camera->start());
        settings.setValue("Search/DiscoveryAddress", "127.0.0.1");
        // The camera's port is asked for only after start() has succeeded, and the search is then
        // sent to that port on loopback.
        settings.setValue("Search/DiscoveryPort", m_camera->discoveryPort());
        // The countdown starts from this number: it shows 3, 2 and 1 before its three ticks and
        // ends on 0.
        settings.setValue("GUI/wizardwaittime", 3);
    }

    // Logs in and lets the library search the emulator's LAN, as the main window does.
    void searchLan(int expectedRows)
    {
        logIn();
        // The search call runs on a thread of its own, joined at once, so the captured this cannot
        // outlive the fixture. The wait below is still needed for the rows to show up in the
        // model.
        std::thread search([this] { m_gateway->searchDevice(kLanSearchMs, 1); });
        search.join();
        // The count must match exactly. On a time-out the message gives the number of rows that
        // did arrive.
        ASSERT_TRUE(settle([&] { return results()->rowCount() == expectedRows; }))
            << results()->rowCount();
    }

    QStandardItemModel* results() const { return model(CM::SearchResult); }

    // The devices of the local list as "name cloud-id group".
    QStringList devices() const
    {
        QStringList found;
        OVK_DeviceInfo d;
        // A positive result means d holds a device; zero or less ends the walk, so an empty list
        // gives no strings. A device without a cloud ID leaves two spaces in its string, as in
        // "SNB  0".
        for (int more = m_gateway->getFirstDevice(&d); more > 0;
             more = m_gateway->getNextDevice(&d))
            found << QString("%1 %2 %3").arg(d.Name, d.CloudID).arg(d.GroupID);
        found.sort();
        return found;
    }

    // The found devices still waiting, as "address vendor", sorted.
    QStringList resultKeys() const
    {
        QStringList found;
        for (int row = 0; row < results()->rowCount(); ++row)
            found << rowKey(row);
        found.sort();
        return found;
    }

    QString rowKey(int row) const
    {
        const QStandardItem* item = results()->item(row, 0);
        return QString("%1 %2")
            .arg(item->data(CM::AddressRole).toString())
            .arg(item->data(CM::VendorRole).toInt());
    }

    // The row of a found device; the searches answer in no fixed order.
    int rowOf(const QString& key) const
    {
        for (int row = 0; row < results()->rowCount(); ++row)
            if (rowKey(row) == key)
                return row;
        // The failure is recorded but does not stop the test, which carries on with row 0.
        ADD_FAILURE() << "no row " << key.toStdString();
        return 0;
    }

    // Reads the administrator's own settings file in the test's home. A key that was never written
    // gives an invalid QVariant, which lets a test tell "not stored" from "stored as false".
    QVariant userSetting(const char* key) const
    {
        return QSettings(m_home.filePath("data/users/admin/config.ini"), QSettings::IniFormat)
            .value(key);
    }

    // Searches by the visible text, because the wizard's buttons share one object name.
    static QToolButton* button(CWizardDlg& wizard, const char* name)
    {
        for (QToolButton* b : wizard.findChildren<QToolButton*>())
            if (b->text() == QLatin1String(name))
                return b;
        return nullptr;
    }

    std::unique_ptr<devsim::OnvifDeviceSim> m_camera;
    int m_tick = 0;
};

TEST_F(Wizard, YesAddsEveryAcceptedDeviceOnceTheCountdownEnds)
{
    logIn();
    // SNB's name is taken by a device elsewhere, so the library refuses it.
    ASSERT_GT(m_gateway->addDevice(0, false, "10.9.9.9", 34567, QString(), "admin", "pw", "SNB",
                                   OVK_VENDOR_NATIVE),
              0);
    // Group 0 in the device strings stands for no group, so a real group has to have a positive
    // ID.
    const int yard = m_gateway->addGroup("Yard");
    ASSERT_GT(yard, 0);
    searchLan(4);
    ASSERT_EQ(resultKeys(),
              QStringList({"127.0.0.1 1", "127.0.0.2 0", "127.0.0.3 3", "127.0.0.4 0"}));
    // The operator put the Dahua device in the yard; the key role is not what the wizard adds
    // by.
    const int groupColumn = results()->columnCount() - 1;
    results()->item(rowOf("127.0.0.3 3"), groupColumn)->setData(yard, CM::GroupIdRole);
    results()->item(rowOf("127.0.0.4 0"), 0)->setData("unused-key", CM::DeviceKeyRole);
    // Each device is named by the serial its search answer carried.
    const QString dahuaSerial =
        results()->item(rowOf("127.0.0.3 3"), 0)->data(CM::CloudIdRole).toString();
    // The serials are read before the wizard runs, because the rows of devices it adds leave the
    // results table.
    const QString onvifSerial =
        results()->item(rowOf("127.0.0.1 1"), 0)->data(CM::CloudIdRole).toString();
    ASSERT_FALSE(dahuaSerial.isEmpty());
    ASSERT_FALSE(onvifSerial.isEmpty());

    CWizardDlg wizard;
    wizard.show();
    CWaitingWidget* waiting = wizard.waitingWidget();
    TickRecorder ticks(waiting);
    QStringList atAction;
    // Notes the state at the very moment of the signal: the countdown is already closed and the
    // added devices are already gone from the results. A second signal would lengthen the list and
    // fail the comparison below.
    QObject::connect(&wizard, &CWizardDlg::sig_action, [&](int id) {
        atAction << QString::number(id) << (waiting->isVisible() ? "counting" : "closed")
                 << resultKeys().join(',');
    });
    // Must exist before the click: the click returns only when the box has been answered and the
    // countdown is over, so the answer has to come from a timer running meanwhile.
    BoxAnswer answer([](CMessageBox* box) { press(box, "Yes"); });
    QTest::mouseClick(button(wizard, "Next"), Qt::LeftButton);

    EXPECT_EQ(answer.texts.first(), "Prompt");
    EXPECT_TRUE(answer.texts.contains(
        "This operation may modify the device's IP address,whether to continue?"));
    // BoxAnswer keeps the window title first, then the labels, then the buttons, so the last two
    // texts are the buttons.
    EXPECT_EQ(answer.texts.mid(answer.texts.size() - 2), QStringList({"Yes", "No"}));
    EXPECT_EQ(userSetting("System/automodifyip").toBool(), true);
    EXPECT_FALSE(wizard.isVisible());
    EXPECT_EQ(ticks.shown, QStringList({"3(Seconds)", "2(Seconds)", "1(Seconds)"}));
    // The last text is read separately, since no tick follows it for the recorder to note.
    EXPECT_EQ(TickRecorder::timerText(waiting), "0(Seconds)");
    EXPECT_EQ(atAction, QStringList({"6", "closed", "127.0.0.2 0"}));
    // The library keeps the serial part of a native device's "serial_MAC" key as its cloud ID.
    QStringList expected = {QString("%1  %2").arg(dahuaSerial).arg(yard),
                            QString("%1  0").arg(onvifSerial), "SNA SNA 0", "SNB  0"};
    // devices() returns a sorted list, and the serials decide where two of these entries fall.
    expected.sort();
    EXPECT_EQ(devices(), expected);
    // The refused device keeps its row, while the three that were added have lost theirs.
    EXPECT_EQ(resultKeys(), QStringList({"127.0.0.2 0"}));
}

// Both roads end on the device manager page: only a user who may open it is offered them.
TEST_F(Wizard, IsOfferedToAUserWhoAsksForItAndMayManageDevices)
{
    const int allRights = 0x3ff;
    const struct
    {
        const char* name;
        int rights; // -1: the administrator
        bool asked;
        bool offered;
    } cases[] = {
        {"administrator, asked", -1, true, true},
        {"administrator, not asked", -1, false, false},
        {"device manager right only", 1 << OVK_RIGHT_DEVICE_MANAGER, true, true},
        {"every right but the device manager", allRights & ~(1 << OVK_RIGHT_DEVICE_MANAGER), true,
         false},
        {"no right", 0, true, false},
    };
    logIn();
    // The cases share one library, so each user needs a new name: guard1, guard2 and guard3.
    int users = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have left a guard logged in; each case starts again from the
        // administrator, who adds the next user.
        loginAdmin();
        if (c.rights >= 0) {
            const QString name = QString("guard%1").arg(++users);
            ASSERT_GT(m_gateway->addUser(name, "secret", c.rights), 0);
            ASSERT_EQ(m_gateway->userLogin(name, "secret", OVK_PLATFORM_LOCAL, nullptr), 1);
        }
        CAppSettings::setShowWizard(c.asked);
        EXPECT_EQ(CWizardDlg::isOffered(), c.offered);
    }
}

TEST_F(Wizard, NoOrEscapeClosesTheWizardAndChangesNothing)
{
    const struct
    {
        const char* name;
        std::function<void(CMessageBox*)> act;
    } cases[] = {{"No", [](CMessageBox* box) { press(box, "No"); }}, {"Escape", &pressEscape}};
    // One search serves both cases: the second finds its four rows only because the first left
    // them alone.
    searchLan(4);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CWizardDlg wizard;
        wizard.show();
        QSignalSpy asked(&wizard, &CWizardDlg::sig_action);
        BoxAnswer answer(c.act);
        QTest::mouseClick(button(wizard, "Next"), Qt::LeftButton);
        EXPECT_FALSE(wizard.isVisible());
        // Declining still ends the dialog as accepted and still sends action 6, just as the road
        // that adds devices does.
        EXPECT_EQ(wizard.result(), QDialog::Accepted);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked.at(0).at(0).toInt(), 6);
        EXPECT_FALSE(wizard.waitingWidget()->isVisible());
        EXPECT_FALSE(userSetting("System/automodifyip").isValid());
        EXPECT_EQ(resultKeys().size(), 4);
        EXPECT_TRUE(devices().isEmpty());
    }
}

TEST_F(Wizard, CancellingTheCountdownAddsNothingYetKeepsTheSetting)
{
    searchLan(4);
    CWizardDlg wizard;
    wizard.show();
    CWaitingWidget* waiting = wizard.waitingWidget();
    QSignalSpy asked(&wizard, &CWizardDlg::sig_action);
    QSignalSpy timedOut(waiting, &CWaitingWidget::sig_timeout);
    // Cancel once the first tick has shown.
    TickRecorder ticks(waiting);
    QTimer cancel;
    cancel.setInterval(5);
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        // Less than 3 means the first tick has passed. Polling every 5 ms against a tick of 30 ms
        // catches the countdown while it still has time to run.
        if (waiting->isVisible() && waiting->remainingSeconds() < 3) {
            // Stopped before the click, so that the poll cannot press Cancel twice.
            cancel.stop();
            QTest::mouseClick(waiting->findChild<QToolButton*>("toolButtonCancel"), Qt::LeftButton);
        }
    });
    cancel.start();
    BoxAnswer answer([](CMessageBox* box) { press(box, "Yes"); });
    QTest::mouseClick(button(wizard, "Next"), Qt::LeftButton);
    EXPECT_FALSE(waiting->isVisible());
    // Zero is also what a finished countdown shows, so the silent sig_timeout below is what proves
    // the cancel.
    EXPECT_EQ(waiting->remainingSeconds(), 0);
    EXPECT_EQ(asked.size(), 1);
    // Yes stores the setting whatever becomes of the countdown after it.
    EXPECT_EQ(userSetting("System/automodifyip").toBool(), true);
    // Nothing comes later either.
    QTest::qWait(200);
    // The wait of 200 ms is longer than a whole countdown of about 90 ms, so a timer left running
    // would have fired by now.
    EXPECT_EQ(timedOut.size(), 0);
    EXPECT_TRUE(devices().isEmpty());
    EXPECT_EQ(resultKeys().size(), 4);
}

TEST_F(Wizard, ManualHidesTheWizardAndOpensTheDeviceManager)
{
    searchLan(4);
    CWizardDlg wizard;
    wizard.show();
    QSignalSpy asked(&wizard, &CWizardDlg::sig_action);
    wizard.findChild<QRadioButton*>("radioButtonManualAdd")->setChecked(true);
    // No BoxAnswer is set up, because this road is expected to ask nothing.
    QTest::mouseClick(button(wizard, "Next"), Qt::LeftButton);
    EXPECT_FALSE(wizard.isVisible());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.at(0).at(0).toInt(), 6);
    EXPECT_FALSE(userSetting("System/automodifyip").isValid());
    EXPECT_TRUE(devices().isEmpty());
}

TEST_F(Wizard, DoNotShowNextTimeIsStoredAtOnce)
{
    logIn();
    CWizardDlg wizard;
    wizard.show();
    QCheckBox* dontShow = wizard.findChild<QCheckBox*>("checkBoxDontShow");
    // Resets the settings object before reading, so that the answer does not rest on what the
    // click left in it.
    const auto stored = [&] {
        CAppSettings::resetForTest();
        return CAppSettings::showWizard();
    };
    EXPECT_TRUE(stored());
    QTest::mouseClick(dontShow, Qt::LeftButton);
    EXPECT_FALSE(stored());
    QTest::mouseClick(dontShow, Qt::LeftButton);
    EXPECT_TRUE(stored());
    // Leaves the box ticked, so the last check shows that Cancel does not undo the choice.
    QTest::mouseClick(dontShow, Qt::LeftButton);
    QSignalSpy asked(&wizard, &CWizardDlg::sig_action);
    QTest::mouseClick(button(wizard, "Cancel"), Qt::LeftButton);
    EXPECT_FALSE(wizard.isVisible());
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_EQ(asked.size(), 0);
    EXPECT_FALSE(stored());
}

TEST_F(Wizard, TheFormAndItsCountdown)
{
    CWizardDlg wizard;
    EXPECT_EQ(wizard.objectName(), "CWizardDlg");
    EXPECT_EQ(wizard.windowTitle(), "Wizard");
    EXPECT_EQ(wizard.size(), QSize(400, 179 + CTitleBandDialog::kBandBottom));
    // Equal limits mean that the operator cannot resize the dialog.
    EXPECT_EQ(wizard.minimumSize(), wizard.maximumSize());
    EXPECT_TRUE(wizard.findChild<QRadioButton*>("radioButtonAutoAdd")->isChecked());
    EXPECT_EQ(wizard.findChild<QLabel*>("labelTip")->text(), "Select a way to add some devices.");
    for (const char* name : {"Cancel", "Next"}) {
        EXPECT_EQ(button(wizard, name)->objectName(), "CommonToolButton") << name;
        EXPECT_GE(button(wizard, name)->minimumWidth(), 80) << name;
    }
    CWaitingWidget* waiting = wizard.waitingWidget();
    // Having no parent, the countdown is a window of its own and not a part of the wizard's form.
    EXPECT_EQ(waiting->parent(), nullptr);
    EXPECT_TRUE(waiting->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(waiting->findChild<QLabel*>("labelContent")->text(),
              "Please wait for the program to automatically add nearby devices");
    // The configured wait time is on the label before any tick has run.
    EXPECT_EQ(TickRecorder::timerText(waiting), "3(Seconds)");
}

} // namespace
