// The address change form against emulated devices found by the LAN search: what reaches the
// device, what the operator is told, and which ports are never sent.
#include "cmodifyipwidget.h"
#include "devicesfixture.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>

namespace {

constexpr int kNetSetRequest = 22;
// The emulator's refusal of a change, which the library reports as a wrong password.
constexpr int32_t kNetRejected = -11404;

class ModifyIPWidget : public DevicesFixture
{
protected:
    std::vector<DevSimDevice> devices() override
    {
        return {lanDevice(DevSimDevice::kNative, "SNA", "00:11:22:33:44:51", 0)};
    }

    void SetUp() override
    {
        DevicesFixture::SetUp();
        if (HasFatalFailure())
            return;
        logIn();
        m_gateway->searchDevice(kLanSearchMs, 1);
        m_form = std::make_unique<CModifyIPWidget>();
        m_form->setRow(3);
        m_form->setDeviceKey("SNA_00:11:22:33:44:51");
        m_form->setAddress("127.0.0.1");
        m_form->setPort(34567);
        m_form->setSubMask("255.255.255.0");
        m_form->setGateway("192.168.1.1");
        m_form->show();
    }

    void TearDown() override
    {
        m_form.reset();
        DevicesFixture::TearDown();
    }

    QLineEdit* field(const char* name) const { return m_form->findChild<QLineEdit*>(name); }

    QStringList save()
    {
        return tipsOf([&] {
            QTest::mouseClick(m_form->findChild<QToolButton*>("toolButtonOK"), Qt::LeftButton);
        });
    }

    std::unique_ptr<CModifyIPWidget> m_form;
};

TEST_F(ModifyIPWidget, AChangeReachesTheDeviceAndIsReported)
{
    QSignalSpy saved(m_form.get(), &CModifyIPWidget::ipSaved);
    field("lineEditIP")->setText("10.9.0.5");
    field("lineEditPort")->setText("4000");
    field("lineEditSubMask")->setText("255.255.0.0");
    field("lineEditGateway")->setText("10.9.0.1");
    field("lineEditPassword")->clear();
    EXPECT_EQ(save(), QStringList{"Success!"});
    const DevSimDevice now = m_sim->state(0).current;
    EXPECT_EQ(now.address, "10.9.0.5");
    EXPECT_EQ(now.lanPort, 4000);
    EXPECT_EQ(now.netmask, "255.255.0.0");
    EXPECT_EQ(now.gateway, "10.9.0.1");
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.at(0), (QVariantList{3, "10.9.0.5", 4000, "255.255.0.0", "10.9.0.1"}));
}

TEST_F(ModifyIPWidget, ARefusedChangeShowsTheLibrarysErrorText)
{
    QSignalSpy saved(m_form.get(), &CModifyIPWidget::ipSaved);
    field("lineEditIP")->setText("10.9.0.6");
    field("lineEditPassword")->setText("wrong");
    EXPECT_EQ(save(), QStringList{"Invalid Password"});
    EXPECT_EQ(m_sim->state(0).current.address, "127.0.0.1");
    EXPECT_TRUE(saved.isEmpty());
}

// The device is told to answer its next change with a refusal: the ports before 65535 do not
// reach it, so 65535 is the one that gets that answer.
TEST_F(ModifyIPWidget, OnlyPortsFromOneTo65535AreSent)
{
    m_sim->failNext(kNetSetRequest, kNetRejected);
    field("lineEditIP")->setText("10.9.0.7");
    QSignalSpy saved(m_form.get(), &CModifyIPWidget::ipSaved);
    for (const char* port : {"", "0", "65536", "x"}) {
        field("lineEditPort")->setText(port);
        EXPECT_EQ(save(), QStringList{"\"Port\" takes a number from 1 to 65535"}) << port;
    }
    EXPECT_EQ(m_sim->state(0).current.address, "127.0.0.1");
    field("lineEditPort")->setText("65535");
    EXPECT_EQ(save(), QStringList{"Invalid Password"});
    EXPECT_EQ(save(), QStringList{"Success!"});
    EXPECT_EQ(m_sim->state(0).current.lanPort, 65535);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.at(0).at(2), 65535);
}

TEST_F(ModifyIPWidget, TheAddressFieldsTakeOnlyDottedAddresses)
{
    const struct
    {
        const char* name;
        const char* label;
    } fields[] = {
        {"lineEditIP", "IP"}, {"lineEditSubMask", "Submask"}, {"lineEditGateway", "Gateway"}};
    for (const auto& f : fields) {
        SCOPED_TRACE(f.name);
        QLineEdit* address = field(f.name);
        EXPECT_EQ(address->inputMask(), QString("000.000.000.000"));
        address->clear();
        address->setCursorPosition(0);
        QTest::keyClicks(address, "255.1.20.199");
        EXPECT_EQ(address->text(), "255.1.20.199");
        address->clear();
        address->setCursorPosition(0);
        const QStringList told = tipsOf([&] { QTest::keyClicks(address, "256"); });
        EXPECT_NE(address->text(), "256");
        EXPECT_FALSE(address->hasAcceptableInput());
        EXPECT_EQ(told, QStringList{
                            QStringLiteral("\"%1\" takes an address of four numbers from 0 to 255")
                                .arg(QLatin1String(f.label))});
    }
    EXPECT_EQ(field("lineEditUserName")->text(), "admin");
    EXPECT_EQ(field("lineEditPassword")->echoMode(), QLineEdit::Password);
}

// The port takes five digits; a paste of more is refused whole and told, never cut to five.
TEST_F(ModifyIPWidget, APortPasteIsRefusedWholeNotCutToFiveDigits)
{
    QLineEdit* port = field("lineEditPort");
    port->selectAll();
    const QStringList told = tipsOf([&] { port->insert("123456"); });
    EXPECT_EQ(port->text(), "34567");
    EXPECT_EQ(told, QStringList{"\"Port\" takes a number from 1 to 65535"});
    port->selectAll();
    port->insert("12345");
    EXPECT_EQ(port->text(), "12345");
}

// An address that is not whole, or what a refused key left in it, is not sent: the device would
// be out of reach. The form says which field and why, in the form's order.
TEST_F(ModifyIPWidget, AnAddressNotWholeOrLeftByARefusalIsNotSent)
{
    QSignalSpy saved(m_form.get(), &CModifyIPWidget::ipSaved);
    const auto retype = [&](const char* name, const char* keys) {
        QLineEdit* address = field(name);
        address->setFocus();
        address->selectAll();
        QTest::keyClick(address, Qt::Key_Delete);
        address->home(false);
        QTest::keyClicks(address, QLatin1String(keys));
    };
    retype("lineEditIP", "10.9.0");
    retype("lineEditGateway", "300.9.0.1");
    EXPECT_EQ(save(), QStringList{"\"IP\" takes an address of four numbers from 0 to 255"});
    retype("lineEditIP", "10.9.0.8");
    EXPECT_EQ(save(), QStringList{"\"Gateway\" shows 30.9.0.1, not what was typed: type an "
                                  "address of four numbers from 0 to 255"});
    EXPECT_EQ(m_sim->state(0).current.address, "127.0.0.1");
    EXPECT_TRUE(saved.isEmpty());
    retype("lineEditGateway", "10.9.0.1");
    EXPECT_EQ(save(), QStringList{"Success!"});
    EXPECT_EQ(m_sim->state(0).current.address, "10.9.0.8");
    EXPECT_EQ(m_sim->state(0).current.gateway, "10.9.0.1");
}

} // namespace
