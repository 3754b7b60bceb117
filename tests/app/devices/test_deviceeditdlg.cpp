// The device edit dialog over the real library: adding by address and by a searched device's
// cloud ID, the checks before a save, editing a listed device, and the frameless window.
#include "cdeviceeditdlg.h"
#include "devicesfixture.h"
#include "tipplaces.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

namespace {

constexpr const char* kSerial = "0123456789AB";

class DeviceEditDlg : public DevicesFixture
{
protected:
    std::vector<DevSimDevice> devices() override
    {
        return {lanDevice(DevSimDevice::kNative, kSerial, "00:11:22:33:44:61", freePort()),
                lanDevice(DevSimDevice::kNative, "SNB", "00:11:22:33:44:62", freePort())};
    }

    void SetUp() override
    {
        DevicesFixture::SetUp();
        if (HasFatalFailure())
            return;
        logIn();
        m_dialog = std::make_unique<CDeviceEditDlg>();
    }

    void TearDown() override
    {
        m_dialog.reset();
        DevicesFixture::TearDown();
    }

    template <class T = QLineEdit> T* child(const char* name) const
    {
        return m_dialog->findChild<T*>(name);
    }

    void setLoginType(int data)
    {
        auto* type = child<QComboBox>("LoginType");
        type->setCurrentIndex(type->findData(data));
    }

    QToolButton* button(const QString& text) const { return buttonWithText(m_dialog.get(), text); }

    QStringList click(const char* text)
    {
        return tipsOf([&] { QTest::mouseClick(button(text), Qt::LeftButton); });
    }

    // Adds the first emulated device by address through the library; its id.
    int addByAddress(const char* name)
    {
        return m_gateway->addDevice(0, false, "127.0.0.1", m_sim->devicePort(1), QString(), "admin",
                                    "", name, OVK_VENDOR_NATIVE);
    }

    // Types the text key by key, each key carrying its character, as an input method sends it.
    static void type(QLineEdit* edit, const QString& text)
    {
        for (QChar c : text) {
            QTest::sendKeyEvent(QTest::Press, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    std::unique_ptr<CDeviceEditDlg> m_dialog;
};

TEST_F(DeviceEditDlg, TheChecksRunInOrderAndSaveNothing)
{
    struct Case
    {
        const char* name;
        int loginType;
        const char* cloudId;
        const char* address;
        const char* user;
        const char* deviceName;
        const char* tip;
        const char* field; // the tip stands by it
    };
    const char* const kNoAddress =
        "\"IP/Domain\" takes an address of four numbers from 0 to 255 or a host name: parts of 1 "
        "to 63 Latin letters, digits and hyphens between dots, none starting or ending with a "
        "hyphen, the first two not both numbers, 32 characters at most";
    const Case cases[] = {
        {"serial of 3", 2, "ABC", "", "", "", "Wrong serial format!", "CloudID"},
        {"serial of 11", 2, "0123456789A", "", "admin", "", "Wrong serial format!", "CloudID"},
        {"serial of 13", 2, "0123456789ABC", "", "admin", "", "Wrong serial format!", "CloudID"},
        {"no address", 0, "", "", "", "", "Input IP or Domain!", "IPorDomain"},
        {"blank address", 0, "", " \t ", "admin", "", "Input IP or Domain!", "IPorDomain"},
        // Digits and dots alone name no host: they must be an address.
        {"a group above 255", 0, "", "300.1.1.1", "", "", kNoAddress, "IPorDomain"},
        {"three groups", 0, "", "10.1.1", "admin", "", kNoAddress, "IPorDomain"},
        {"no user by address", 0, "", "127.0.0.1", "", "", "User name is Empty!", "UserName"},
        {"no user by serial", 2, "0123456789", "", "", "", "User name is Empty!", "UserName"},
        // A nameless device in the list could not be told from the others.
        {"no name by address", 0, "", "127.0.0.1", "admin", "", "Input device name!", "DeviceName"},
        {"blank name by address", 0, "", "127.0.0.1", "admin", "   ", "Input device name!",
         "DeviceName"},
        {"blank name by serial", 2, "0123456789", "", "admin", " \t", "Input device name!",
         "DeviceName"},
    };
    m_dialog->setDeviceId(-1);
    m_dialog->show();
    TipPlaces places;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setLoginType(c.loginType);
        child("CloudID")->setText(c.cloudId);
        child("IPorDomain")->setText(c.address);
        child("UserName")->setText(c.user);
        child("DeviceName")->setText(c.deviceName);
        EXPECT_EQ(click("OK"), QStringList{c.tip});
        EXPECT_TRUE(places.standsBy(c.tip, child(c.field)));
        EXPECT_TRUE(m_dialog->isVisible());
    }
    OVK_DeviceInfo first;
    EXPECT_EQ(m_gateway->getFirstDevice(&first), 0);
}

TEST_F(DeviceEditDlg, AddsByAddressAndTheDeviceLogsIn)
{
    m_dialog->setDeviceId(-1);
    m_dialog->show();
    EXPECT_EQ(m_dialog->windowTitle(), "Add Device");
    QTest::keyClicks(child("IPorDomain"), "127.0.0.1");
    // The name follows the address while it is empty.
    EXPECT_EQ(child("DeviceName")->text(), "127.0.0.1");
    child("Port")->setText(QString::number(m_sim->devicePort(0)));
    child("Password")->clear();
    QueuedSpy added(m_gateway, &CGlobalLogic::deviceAdded);
    EXPECT_EQ(click("OK"), QStringList());
    EXPECT_FALSE(m_dialog->isVisible());
    ASSERT_TRUE(added.waitFor(1));
    OVK_DeviceInfo stored;
    ASSERT_EQ(m_gateway->getFirstDevice(&stored), 1);
    EXPECT_STREQ(stored.Name, "127.0.0.1");
    EXPECT_EQ(stored.Port, m_sim->devicePort(0));
    EXPECT_EQ(stored.LoginType, 0);
    EXPECT_TRUE(waitFor([&] { return m_sim->state(0).sessions > 0; }));
}

TEST_F(DeviceEditDlg, AddsASearchedDeviceByItsCloudIdAndContinues)
{
    m_gateway->searchDevice(kLanSearchMs, 1);
    m_dialog->setDeviceId(-1);
    m_dialog->show();
    setLoginType(2);
    EXPECT_TRUE(child("CloudID")->isVisible());
    EXPECT_FALSE(child("IPorDomain")->isVisible());
    QTest::keyClicks(child("CloudID"), kSerial);
    EXPECT_EQ(child("DeviceName")->text(), kSerial);
    child("DeviceName")->setText("gate");
    child("Password")->clear();
    EXPECT_EQ(click("Save And Continue"), QStringList());
    // Still open, ready for the next device.
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(child("DeviceName")->text(), "");
    EXPECT_EQ(child("CloudID")->text(), "");
    EXPECT_EQ(child("Port")->text(), "34567");
    EXPECT_EQ(child("UserName")->text(), "admin");
    EXPECT_EQ(child<QComboBox>("LoginType")->currentData().toInt(), 0);

    OVK_DeviceInfo stored;
    ASSERT_EQ(m_gateway->getFirstDevice(&stored), 1);
    EXPECT_STREQ(stored.Name, "gate");
    EXPECT_STREQ(stored.CloudID, kSerial);
    // The key found the searched device: its address and port came with it.
    EXPECT_STREQ(stored.Address, "127.0.0.1");
    EXPECT_EQ(stored.Port, m_sim->devicePort(0));
    EXPECT_TRUE(waitFor([&] { return m_sim->state(0).sessions > 0; }));
}

TEST_F(DeviceEditDlg, ThePortTakesOnly1To65535)
{
    const struct
    {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"70000", "7000"}, {"65536", "6553"}, {"99999", "9999"}, {"65535", "65535"}, {"1", "1"},
    };
    m_dialog->show();
    QLineEdit* port = child("Port");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        port->clear();
        QTest::keyClicks(port, c.typed);
        EXPECT_EQ(port->text(), c.shown);
    }
    child("IPorDomain")->setText("127.0.0.1");
    child("DeviceName")->setText("gate");
    child("Password")->clear();
    for (const char* refused : {"0", ""}) {
        SCOPED_TRACE(refused);
        port->clear();
        QTest::keyClicks(port, refused);
        EXPECT_EQ(click("OK"), QStringList{"\"Port\" takes a number from 1 to 65535"});
        EXPECT_TRUE(m_dialog->isVisible());
    }
    OVK_DeviceInfo stored;
    EXPECT_EQ(m_gateway->getFirstDevice(&stored), 0);

    port->clear();
    QTest::keyClicks(port, "65535");
    EXPECT_EQ(click("OK"), QStringList());
    ASSERT_EQ(m_gateway->getFirstDevice(&stored), 1);
    EXPECT_EQ(stored.Port, 65535);
}

TEST_F(DeviceEditDlg, TextsStopAtTheirRecordFieldsAsTheyAreTyped)
{
    // Three bytes each in UTF-8: 21 of them and the NUL fill a 64-byte field.
    const QString wide(30, QChar(0x8bbe));
    // A host name takes Latin letters only.
    const struct
    {
        const char* field;
        int longestLatin;
        bool latinOnly = false;
    } cases[] = {{"DeviceName", 31}, {"IPorDomain", 32, true}, {"UserName", 31}, {"Password", 31}};
    m_dialog->show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        QLineEdit* edit = child(c.field);
        edit->clear();
        type(edit, wide);
        EXPECT_EQ(edit->text(), c.latinOnly ? QString() : wide.left(21));
        edit->clear();
        type(edit, QString(40, QLatin1Char('a')));
        EXPECT_EQ(edit->text().size(), c.longestLatin);
    }
    // What the field shows is what is stored.
    child("IPorDomain")->setText("127.0.0.1");
    child("UserName")->setText("admin");
    child("Password")->clear();
    child("DeviceName")->clear();
    type(child("DeviceName"), wide);
    EXPECT_EQ(click("OK"), QStringList());
    OVK_DeviceInfo stored;
    ASSERT_EQ(m_gateway->getFirstDevice(&stored), 1);
    EXPECT_EQ(QString::fromUtf8(stored.Name), wide.left(21));
}

// A text field full to its characters or to its record field's bytes says so when one more
// letter is refused, and its tooltip tells both limits; the address's host-name rule states its
// limit too.
TEST_F(DeviceEditDlg, TextsTellTheirLimits)
{
    // A host name takes Latin letters only: other letters break its rule before its limits.
    const struct
    {
        const char* field;
        const char* label;
        int characters;
        bool latinOnly = false;
    } fields[] = {{"DeviceName", "Device Name", 31},
                  {"IPorDomain", "IP/Domain", 32, true},
                  {"UserName", "UserName", 31},
                  {"Password", "Password", 31}};
    const struct
    {
        const char* what;
        QChar letter;
        int bytes;
    } letters[] = {
        {"Latin", QLatin1Char('a'), 1}, {"Cyrillic", QChar(0x0436), 2}, {"Han", QChar(0x8bbe), 3}};
    m_dialog->show();
    for (const auto& f : fields) {
        SCOPED_TRACE(f.field);
        QLineEdit* edit = child(f.field);
        // The address tells its host-name rule, which states its limit.
        if (f.latinOnly) {
            EXPECT_TRUE(
                edit->toolTip().endsWith(QString(", %1 characters at most").arg(f.characters)))
                << edit->toolTip().toStdString();
        } else {
            EXPECT_EQ(edit->toolTip(),
                      QString("At most %1 characters and 63 bytes: one byte for each Latin "
                              "letter, digit or sign, two to four for any other character")
                          .arg(f.characters));
        }
        for (const auto& l : letters) {
            if (f.latinOnly && l.bytes > 1)
                continue;
            SCOPED_TRACE(l.what);
            const QString fits(std::min(f.characters, 63 / l.bytes), l.letter);
            edit->clear();
            EXPECT_EQ(tipsOf([&] { type(edit, fits); }), QStringList());
            EXPECT_EQ(tipsOf([&] { type(edit, QString(l.letter)); }),
                      QStringList{QString("\"%1\" takes at most %2 characters and 63 bytes")
                                      .arg(f.label)
                                      .arg(f.characters)});
            EXPECT_EQ(edit->text(), fits);
        }
        // A host name's rule states the same limit as the field, as its tooltip does.
        if (f.latinOnly) {
            edit->clear();
            const QStringList told = tipsOf([&] { type(edit, QStringLiteral("!")); });
            ASSERT_EQ(told.size(), 1);
            EXPECT_EQ(told.first(), edit->toolTip());
        }
    }
}

TEST_F(DeviceEditDlg, ATakenNameIsExist)
{
    ASSERT_GT(addByAddress("front"), 0);
    m_dialog->show();
    child("IPorDomain")->setText("127.0.0.9");
    child("DeviceName")->setText("front");
    EXPECT_EQ(click("OK"), QStringList{"Device is exist!"});
    EXPECT_TRUE(m_dialog->isVisible());
}

// The library refuses a taken name on an edit without a word: the dialog tells it and stays.
TEST_F(DeviceEditDlg, AnEditToAnotherDevicesNameIsExist)
{
    ASSERT_GT(addByAddress("front"), 0);
    const int gate = m_gateway->addDevice(0, false, "127.0.0.1", m_sim->devicePort(0), QString(),
                                          "admin", "", "gate", OVK_VENDOR_NATIVE);
    ASSERT_GT(gate, 0);
    m_dialog->setDeviceId(gate);
    m_dialog->show();
    child("DeviceName")->setText("front");
    EXPECT_EQ(click("OK"), QStringList{"Device is exist!"});
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_STREQ(device(gate).Name, "gate");
    // Its own name is no other device's.
    child("DeviceName")->setText("gate");
    EXPECT_EQ(click("OK"), QStringList());
    EXPECT_FALSE(m_dialog->isVisible());
}

// Two records of one device log in over each other: an address and port that another listed
// device uses are refused, naming that device, however the address is spelled: host names
// compare without regard to case, and a host name stands for the address it reaches.
TEST_F(DeviceEditDlg, AnAddressAndPortInUseAreRefused)
{
    const int front = addByAddress("front");
    ASSERT_GT(front, 0);
    const int cam = m_gateway->addDevice(0, false, "Cam.Local", 8000, QString(), "admin", "", "cam",
                                         OVK_VENDOR_NATIVE);
    ASSERT_GT(cam, 0);
    const int local = m_gateway->addDevice(0, false, "localhost", 8002, QString(), "admin", "",
                                           "local", OVK_VENDOR_NATIVE);
    ASSERT_GT(local, 0);
    const QString port = QString::number(m_sim->devicePort(1));
    const QString takenByFront =
        "IP/Port 127.0.0.1:" + port + " is already used by the device \"front\"!";
    const struct
    {
        const char* what;
        int device;
        QString address;
        QString port;
        QStringList tips;
    } cases[] = {
        {"new at a listed one's", -1, "127.0.0.1", port, {takenByFront}},
        {"new at a host name in other case",
         -1,
         "cam.local",
         "8000",
         {"IP/Port cam.local:8000 is already used by the device \"cam\"!"}},
        {"edit onto another's", cam, "127.0.0.1", port, {takenByFront}},
        {"edit keeping its own", front, "127.0.0.1", port, {}},
        {"new at another port", -1, "127.0.0.1", "8001", {}},
        {"new by a host name of a listed address",
         -1,
         "localhost",
         port,
         {"IP/Port localhost:" + port + " is already used by the device \"front\"!"}},
        {"new by the address a listed host name reaches",
         -1,
         "127.0.0.1",
         "8002",
         {"IP/Port 127.0.0.1:8002 is already used by the device \"local\"!"}},
        {"edit onto a listed address by a host name",
         cam,
         "LOCALHOST",
         port,
         {"IP/Port LOCALHOST:" + port + " is already used by the device \"front\"!"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_dialog->setDeviceId(c.device);
        m_dialog->show();
        if (c.device < 0)
            child("DeviceName")->setText(QString("n%1").arg(&c - cases));
        child("IPorDomain")->setText(c.address);
        child("Port")->setText(c.port);
        TipPlaces places;
        EXPECT_EQ(click("OK"), c.tips);
        for (const QString& tip : c.tips)
            EXPECT_TRUE(places.standsBy(tip, child("IPorDomain")));
        EXPECT_EQ(m_dialog->isVisible(), !c.tips.isEmpty());
    }
    OVK_DeviceInfo stored;
    ASSERT_EQ(m_gateway->getDeviceInfo(cam, &stored), 1);
    EXPECT_STREQ(stored.Address, "Cam.Local");
    EXPECT_EQ(stored.Port, 8000);
    EXPECT_EQ(model(CModelManager::DeviceList)->rowCount(), 4);
}

TEST_F(DeviceEditDlg, EditingKeepsTheAutomaticLoginTypeAndCutsLongNames)
{
    m_gateway->searchDevice(kLanSearchMs, 1);
    // A password the device refuses: a login would put the type it chose into the record.
    const int id = m_gateway->addDevice(0, true, QString(), 0, QString(kSerial) + "_000000000000",
                                        "admin", "refused", "gate", OVK_VENDOR_NATIVE);
    ASSERT_GT(id, 0);
    ASSERT_EQ(device(id).LoginType, -1);
    m_dialog->setDeviceId(id);
    m_dialog->show();
    EXPECT_EQ(m_dialog->windowTitle(), "Edit Device");
    EXPECT_FALSE(button("Save And Continue")->isVisible());
    EXPECT_FALSE(child<QComboBox>("comboBoxVendor")->isEnabled());
    EXPECT_EQ(child<QComboBox>("LoginType")->currentData().toInt(), 2);
    EXPECT_EQ(child("CloudID")->text(), kSerial);
    // 31 characters of three bytes each: only 21 fit the 64-byte field with its NUL.
    child("DeviceName")->setText(QString(31, QChar(0x8bbe)));
    EXPECT_EQ(click("OK"), QStringList());
    EXPECT_FALSE(m_dialog->isVisible());
    const OVK_DeviceInfo stored = device(id);
    EXPECT_EQ(QString::fromUtf8(stored.Name), QString(21, QChar(0x8bbe)));
    EXPECT_EQ(stored.LoginType, -1);
    EXPECT_STREQ(stored.CloudID, kSerial);
}

TEST_F(DeviceEditDlg, TheFormFollowsTheDeviceItIsOpenedFor)
{
    const int first = addByAddress("front");
    const int second = m_gateway->addDevice(0, false, "127.0.0.2", 4321, QString(), "guest", "pw",
                                            "back", OVK_VENDOR_DAHUA);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    m_dialog->setDeviceId(first);
    m_dialog->show();
    EXPECT_EQ(child("DeviceName")->text(), "front");
    EXPECT_TRUE(child<QComboBox>("LoginType")->isEnabled());
    // Opened again for another device while it shows.
    m_dialog->setDeviceId(second);
    EXPECT_EQ(child("DeviceName")->text(), "back");
    EXPECT_EQ(child("IPorDomain")->text(), "127.0.0.2");
    EXPECT_EQ(child("Port")->text(), "4321");
    EXPECT_EQ(child("UserName")->text(), "guest");
    EXPECT_EQ(child<QComboBox>("comboBoxVendor")->currentText(), "DH");
    EXPECT_FALSE(child<QComboBox>("LoginType")->isEnabled());
    // A new device after it: the login type can be chosen again.
    m_dialog->setDeviceId(-1);
    EXPECT_TRUE(child<QComboBox>("LoginType")->isEnabled());
    EXPECT_TRUE(child<QComboBox>("comboBoxVendor")->isEnabled());
    EXPECT_EQ(child("DeviceName")->text(), "");
    // A device the library does not list leaves the fields and says so.
    child("DeviceName")->setText("kept");
    EXPECT_EQ(tipsOf([&] { m_dialog->setDeviceId(999); }), QStringList{"Read Device Info Error!"});
    EXPECT_EQ(child("DeviceName")->text(), "kept");
}

TEST_F(DeviceEditDlg, ANameTheOperatorWroteStays)
{
    m_dialog->show();
    QTest::keyClicks(child("IPorDomain"), "cam");
    EXPECT_EQ(child("DeviceName")->text(), "cam");
    child("DeviceName")->setText("Lobby");
    QTest::keyClicks(child("IPorDomain"), ".example");
    EXPECT_EQ(child("DeviceName")->text(), "Lobby");
}

TEST_F(DeviceEditDlg, VendorsAndGroupsComeFromTheLibrary)
{
    ASSERT_GT(m_gateway->addGroup("Hall"), 0);
    m_dialog->show();
    auto* vendors = child<QComboBox>("comboBoxVendor");
    QStringList texts;
    QList<int> codes;
    for (int i = 0; i < vendors->count(); ++i) {
        texts << vendors->itemText(i);
        codes << vendors->itemData(i).toInt();
    }
    EXPECT_EQ(texts, QStringList({"RQ", "DH", "Onvif"}));
    EXPECT_EQ(codes, QList<int>({0, 3, 1}));
    auto* groups = child<QComboBox>("Group");
    ASSERT_EQ(groups->count(), 2);
    EXPECT_EQ(groups->itemText(0), "Default Group");
    EXPECT_EQ(groups->itemText(1), "Hall");
    // A group added later shows at the next opening.
    m_dialog->hide();
    ASSERT_GT(m_gateway->addGroup("Yard"), 0);
    m_dialog->show();
    EXPECT_EQ(groups->count(), 3);
}

TEST_F(DeviceEditDlg, DraggedByItsTitleBandItMovesByTheDragDistance)
{
    m_dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
    EXPECT_TRUE(m_dialog->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(m_dialog->objectName(), "DeviceEditDlg");
    const QPoint start = m_dialog->pos();
    const QPoint band(m_dialog->width() / 2, 18);
    ASSERT_EQ(m_dialog->childAt(band), nullptr);
    QTest::mousePress(m_dialog.get(), Qt::LeftButton, {}, band);
    QTest::mouseMove(m_dialog.get(), band + QPoint(40, 25));
    QTest::mouseRelease(m_dialog.get(), Qt::LeftButton, {}, band + QPoint(40, 25));
    EXPECT_EQ(m_dialog->pos(), start + QPoint(40, 25));
    // The corners are cut round.
    EXPECT_FALSE(m_dialog->mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(m_dialog->mask().contains(QPoint(m_dialog->width() / 2, 1)));
}

} // namespace
