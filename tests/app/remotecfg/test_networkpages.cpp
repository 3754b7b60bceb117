// The network pages byte for byte, through the page harness: what each page shows of its
// record, what a save sends (every untouched byte as received), and the rules of their fields.
#include "caddressfield.h"
#include "cnetdasconfig.h"
#include "cnetddnsconfig.h"
#include "cnetemailconfig.h"
#include "cnetftpconfig.h"
#include "cnetppoeconfig.h"
#include "cnetrqcloudconfig.h"
#include "cnetrtspconfig.h"
#include "cnettcpipconfig.h"
#include "configpageharness.h"
#include "fancymessagebox.h"
#include "morrow.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace {

// A record whose every byte differs from its neighbours', so that a byte moved or lost shows.
template <class Record> Record patterned()
{
    Record record;
    auto* bytes = reinterpret_cast<uint8_t*>(&record);
    // The values run 3, 10, 17 and so on; at index 36 the value is 255 and at 37 it wraps to 6.
    // The loop covers padding too. Most fields get values no device would store, so a test sets
    // those that a page checks or shows and leaves the rest as markers.
    for (size_t i = 0; i < sizeof record; ++i)
        bytes[i] = uint8_t(i * 7 + 3);
    return record;
}

// The whole object, padding included. A comparison of two such arrays therefore also covers bytes
// that no widget shows.
template <class Record> QByteArray bytesOf(const Record& record)
{
    return QByteArray(reinterpret_cast<const char*>(&record), int(sizeof record));
}

// The record a save sent, as its type; a zeroed one when nothing was sent.
template <class Record> Record sentRecord(ConfigPageHarness& harness)
{
    // Taking the record removes it from the harness, so one save can be read once. A record of
    // another size is not copied: the zeroed one comes back, and the caller's comparisons fail on
    // it.
    Record record{};
    const std::optional<QByteArray> sent = harness.takeSent();
    EXPECT_TRUE(sent.has_value());
    if (sent && sent->size() == int(sizeof record))
        std::memcpy(&record, sent->constData(), sizeof record);
    return record;
}

// Zeroing first matters after patterned(): without it the pattern would follow the text's NUL and
// come back changed from a save. A text of the full width leaves no NUL.
template <size_t N> void setText(char (&field)[N], const char* text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text, std::min(N, std::strlen(text)));
}

// A host name of width letters that fills its record field without a NUL: a dot halfway keeps
// its parts within 63 characters.
QByteArray fullHostName(char letter, size_t width)
{
    // With a width of 64 the dot is at index 32, which gives parts of 32 and 31 letters.
    QByteArray name(qsizetype(width), letter);
    name[qsizetype(width / 2)] = '.';
    return name;
}

// The bytes lie in memory in the order the address is read, whatever the host's byte order, as the
// record keeps them. The number is good for comparing and copying, not for arithmetic.
uint32_t ipv4Field(uint8_t a, uint8_t b, uint8_t c, uint8_t d)
{
    const uint8_t bytes[4] = {a, b, c, d};
    uint32_t field;
    std::memcpy(&field, bytes, sizeof field);
    return field;
}

// A missing widget is recorded with its name before the null goes back, so the log tells which one
// it was even if the caller then uses the pointer.
template <class Page> QLineEdit* edit(Page& page, const char* name)
{
    auto* found = page.template findChild<QLineEdit*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

template <class Page> QCheckBox* box(Page& page, const char* name)
{
    auto* found = page.template findChild<QCheckBox*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Types over a field's text as the operator does.
void typeInto(QLineEdit* field, const QString& text)
{
    // The first key replaces the selection. An empty text would type nothing and leave the field
    // as it was; retype() further down empties the field by a key of its own.
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
}

// The fields the page shows get values it can give back unchanged, and the others keep the
// pattern. The switches are set to 0 or 1, because a check box saves nothing else: a 7 would come
// back as 1.
NET_CONFIG_INFO tcpRecord()
{
    NET_CONFIG_INFO record = patterned<NET_CONFIG_INFO>();
    record.dhcpSupported = 1;
    record.hostIp = ipv4Field(172, 16, 5, 20);
    record.subnetMask = ipv4Field(255, 255, 0, 0);
    record.gateway = ipv4Field(172, 16, 0, 1);
    record.primaryDns = ipv4Field(8, 8, 4, 4);
    record.secondaryDns = 0;
    record.httpPort = 8080;
    record.tcpPort = 34567;
    record.transferPolicy = 2;
    record.highSpeedDownload = 1;
    setText(record.mac, "00:11:22:33:44:55");
    record.dhcpEnabled = 0;
    return record;
}

} // namespace

// The round trip of an untouched page. A difference in any byte means that the page rewrote
// something it only had to carry.
TEST(TcpIpPage, ShowsTheRecordAndSendsItBackUnchanged)
{
    ConfigPageHarness harness(4, -1);
    CNetTCPIPConfig page;
    ASSERT_TRUE(harness.open(&page));
    EXPECT_EQ(harness.requestedCode(), OVK_CFG_NET_COMMON);
    const NET_CONFIG_INFO record = tcpRecord();
    harness.answer(record);
    EXPECT_TRUE(page.isEnabled());
    EXPECT_EQ(edit(page, "lineEditIP")->text(), "172.16.5.20");
    EXPECT_EQ(edit(page, "lineEditSubmask")->text(), "255.255.0.0");
    EXPECT_EQ(edit(page, "lineEditGateway")->text(), "172.16.0.1");
    EXPECT_EQ(edit(page, "lineEditPrimaryDNS")->text(), "8.8.4.4");
    // An address of 0 is shown as four zeros, not as an empty field, and goes back as 0.
    EXPECT_EQ(edit(page, "lineEditSecDNS")->text(), "0.0.0.0");
    EXPECT_EQ(edit(page, "lineEditHttpPort")->text(), "8080");
    EXPECT_EQ(edit(page, "lineEditTCPPort")->text(), "34567");
    EXPECT_EQ(edit(page, "lineEditMAC")->text(), "00:11:22:33:44:55");
    EXPECT_TRUE(edit(page, "lineEditMAC")->isReadOnly());
    EXPECT_TRUE(box(page, "checkBoxEnableHSD")->isChecked());
    // The list of interfaces has one entry and cannot be changed, so it has no part in what is
    // saved.
    auto* interfaces = page.findChild<QComboBox*>(QStringLiteral("comboBoxInterfaces"));
    EXPECT_EQ(interfaces->count(), 1);
    EXPECT_FALSE(interfaces->isEnabled());
    auto* policy = page.findChild<QComboBox*>(QStringLiteral("comboBoxTransPolicy"));
    // The record holds 2, the third item: the stored value is the position in the list.
    EXPECT_EQ(policy->currentText(), "FluencyPre");
    for (const char* name : {"lineEditIP", "lineEditSubmask", "lineEditGateway",
                             "lineEditPrimaryDNS", "lineEditSecDNS"})
        EXPECT_EQ(edit(page, name)->inputMask(), "000.000.000.000") << name;

    page.onSaveConfig();
    EXPECT_EQ(harness.sentCode(), OVK_CFG_NET_COMMON);
    EXPECT_EQ(harness.takeSent(), bytesOf(record));
}

// The DHCP box is hidden by byte 0 yet loaded and saved; it disables only address, mask and
// gateway.
TEST(TcpIpPage, DhcpHiddenOrShownIsSavedAndDisablesTheAddress)
{
    for (const uint8_t supported : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(int(supported));
        ConfigPageHarness harness;
        CNetTCPIPConfig page;
        ASSERT_TRUE(harness.open(&page));
        NET_CONFIG_INFO record = tcpRecord();
        record.dhcpSupported = supported;
        // Any value other than 0 ticks the box. Saving writes the box's state and not the value
        // read, so the 7 goes out as 1.
        record.dhcpEnabled = 7;
        harness.answer(record);
        QCheckBox* dhcp = box(page, "checkBoxEnableDHCP");
        // isHidden() tells whether the box itself was hidden, independent of whether its window is
        // on screen.
        EXPECT_EQ(dhcp->isHidden(), supported == 0);
        EXPECT_TRUE(dhcp->isChecked());
        for (const char* name : {"lineEditIP", "lineEditSubmask", "lineEditGateway"})
            EXPECT_FALSE(edit(page, name)->isEnabled()) << name;
        for (const char* name : {"lineEditPrimaryDNS", "lineEditSecDNS", "lineEditTCPPort"})
            EXPECT_TRUE(edit(page, name)->isEnabled()) << name;
        page.onSaveConfig();
        NET_CONFIG_INFO sent = sentRecord<NET_CONFIG_INFO>(harness);
        EXPECT_EQ(sent.dhcpEnabled, 1);
        // Disabled fields are saved from their text.
        EXPECT_EQ(sent.hostIp, record.hostIp);

        // Unticking gives the address fields back and saves 0, even in the round where the box is
        // hidden.
        dhcp->setChecked(false);
        EXPECT_TRUE(edit(page, "lineEditIP")->isEnabled());
        page.onSaveConfig();
        EXPECT_EQ(sentRecord<NET_CONFIG_INFO>(harness).dhcpEnabled, 0);
    }
}

// The fourth item exists for device type 2 alone. A stored value without an item, be it 3 on
// another type, 4 or -1, selects nothing and is sent back as it was read, so a save does not
// change a setting the page cannot show.
TEST(TcpIpPage, TransmissionOnlyForType2AndNoItemKeepsTheValueRead)
{
    const struct
    {
        int32_t deviceType;
        int32_t stored;
        int items;
        QString shown;
        int32_t saved;
    } cases[] = {
        {2, 3, 4, "TransMission", 3}, {0, 3, 3, "", 3}, {2, 0, 4, "Adaptive", 0},
        {0, -1, 3, "", -1},           {2, 4, 4, "", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.deviceType << " " << c.stored);
        ConfigPageHarness harness;
        // Set before the page is built and opened, so that the type is known whenever the page
        // makes up its list.
        BoundDevice.deviceType = c.deviceType;
        CNetTCPIPConfig page;
        ASSERT_TRUE(harness.open(&page));
        NET_CONFIG_INFO record = tcpRecord();
        record.transferPolicy = c.stored;
        harness.answer(record);
        auto* policy = page.findChild<QComboBox*>(QStringLiteral("comboBoxTransPolicy"));
        EXPECT_EQ(policy->count(), c.items);
        EXPECT_EQ(policy->currentText(), c.shown);
        page.onSaveConfig();
        EXPECT_EQ(sentRecord<NET_CONFIG_INFO>(harness).transferPolicy, c.saved);
    }
}

// Addresses are four decimal groups: a leading zero is no octal, 0.0.0.0 is none; ports save
// their number; the MAC is never written.
TEST(TcpIpPage, WhatEditedFieldsSave)
{
    ConfigPageHarness harness;
    CNetTCPIPConfig page;
    ASSERT_TRUE(harness.open(&page));
    const NET_CONFIG_INFO record = tcpRecord();
    harness.answer(record);
    // setText() from the program does not pass through the validator as typing does, so these
    // texts reach the save as they stand. 010 is read as decimal 10; read as octal it would be 8.
    edit(page, "lineEditIP")->setText(QStringLiteral("192.168.010.001"));
    edit(page, "lineEditSubmask")->setText(QStringLiteral("255.255.255.0"));
    edit(page, "lineEditGateway")->setText(QStringLiteral("10.0.0.254"));
    edit(page, "lineEditPrimaryDNS")->setText(QStringLiteral("0.0.0.0"));
    edit(page, "lineEditTCPPort")->setText(QStringLiteral("65535"));
    // A leading plus is part of a valid number: 81 is saved.
    edit(page, "lineEditHttpPort")->setText(QStringLiteral("+81"));
    // Missing from the expected record on purpose: the field's text is not written back, even when
    // the program changes it.
    edit(page, "lineEditMAC")->setText(QStringLiteral("ff:ff"));
    box(page, "checkBoxEnableHSD")->setChecked(false);
    page.onSaveConfig();
    NET_CONFIG_INFO expected = record;
    expected.hostIp = ipv4Field(192, 168, 10, 1);
    expected.subnetMask = ipv4Field(255, 255, 255, 0);
    expected.gateway = ipv4Field(10, 0, 0, 254);
    expected.primaryDns = 0;
    expected.tcpPort = 65535;
    expected.httpPort = 81;
    expected.highSpeedDownload = 0;
    EXPECT_EQ(harness.takeSent(), bytesOf(expected));
}

// A key an address field refuses is told at once with the field's name and its rule. What the
// refusal left, the rest of the address typed after it, is not saved: Apply sends nothing and
// names the field until the operator changes the group the refusal cut; then the address saves.
TEST(TcpIpPage, AGroupAbove255IsToldAndWhatItLeftIsNotSaved)
{
    const struct
    {
        const char* field;
        const char* label;
        const char* typed;
        const char* shown;
        const char* mended;
        uint32_t saved;
        size_t offset;
    } cases[] = {
        {"lineEditIP", "IP", "300.1.1.1", "30.1.1.1", "10.1.1.1", ipv4Field(10, 1, 1, 1),
         offsetof(NET_CONFIG_INFO, hostIp)},
        {"lineEditSubmask", "Submask", "255.255.256.0", "255.255.25.0", "255.255.255.0",
         ipv4Field(255, 255, 255, 0), offsetof(NET_CONFIG_INFO, subnetMask)},
        {"lineEditGateway", "Gateway", "256.1.1.1", "25.1.1.1", "192.1.1.1",
         ipv4Field(192, 1, 1, 1), offsetof(NET_CONFIG_INFO, gateway)},
        {"lineEditPrimaryDNS", "Primary DNS", "8.8.8.888", "8.8.8.88", "8.8.8.8",
         ipv4Field(8, 8, 8, 8), offsetof(NET_CONFIG_INFO, primaryDns)},
        {"lineEditSecDNS", "Secondary DNS", "999.1.1.1", "99.1.1.1", "1.1.1.1",
         ipv4Field(1, 1, 1, 1), offsetof(NET_CONFIG_INFO, secondaryDns)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        ConfigPageHarness harness;
        CNetTCPIPConfig page;
        ASSERT_TRUE(harness.open(&page));
        harness.answer(tcpRecord());
        QLineEdit* field = edit(page, c.field);
        field->setFocus();
        field->selectAll();
        // The old address is cleared and the cursor put at the first group, so that the typed keys
        // fill the groups from the left. The spy is made after that, so it counts the tips of the
        // typing alone.
        QTest::keyClick(field, Qt::Key_Delete);
        field->home(false);
        QSignalSpy tips(FancyMessageBox::instance(), &FancyMessageBox::tipShown);
        QTest::keyClicks(field, QLatin1String(c.typed));
        EXPECT_EQ(field->text(), QLatin1String(c.shown));
        // One refused key, one tip: the keys after it are taken without comment. takeFirst()
        // empties the spy again, so the next count belongs to the save.
        ASSERT_EQ(tips.count(), 1);
        EXPECT_EQ(tips.takeFirst().first().toString(),
                  QStringLiteral("\"%1\" takes an address of four numbers from 0 to 255")
                      .arg(QLatin1String(c.label)));
        page.onSaveConfig();
        EXPECT_EQ(harness.takeSent(), std::nullopt);
        ASSERT_EQ(tips.count(), 1);
        EXPECT_EQ(tips.takeFirst().first().toString(),
                  QStringLiteral("\"%1\" shows %2, not what was typed: type an address of four "
                                 "numbers from 0 to 255")
                      .arg(QLatin1String(c.label), QLatin1String(c.shown)));
        // The refused save also puts the cursor into the field it names.
        EXPECT_EQ(page.focusWidget(), field);

        // Typed over, the address is the operator's.
        field->selectAll();
        QTest::keyClicks(field, QLatin1String(c.mended));
        page.onSaveConfig();
        EXPECT_EQ(tips.count(), 0);
        const std::optional<QByteArray> sent = harness.takeSent();
        ASSERT_TRUE(sent.has_value());
        uint32_t saved = 0;
        // Read by offset from the raw bytes, so that one loop can serve five different fields of
        // the record.
        std::memcpy(&saved, sent->constData() + c.offset, sizeof saved);
        EXPECT_EQ(saved, c.saved);
    }
}

// A paste an address field cannot take whole is refused and told, the device's address left to go
// back as it came; a whole address pasted replaces the field's and is saved.
TEST(TcpIpPage, APastedAddressIsTakenWholeOrRefusedAndTold)
{
    ConfigPageHarness harness;
    CNetTCPIPConfig page;
    ASSERT_TRUE(harness.open(&page));
    const NET_CONFIG_INFO record = tcpRecord();
    harness.answer(record);
    QLineEdit* ip = edit(page, "lineEditIP");
    ip->setFocus();
    // One paste with a group that is too large, one with a letter and one that is too short. None
    // of them changes a single group of the field.
    for (const char* pasted : {"300.1.1.1", "10.1.x.1", "10.1"}) {
        SCOPED_TRACE(pasted);
        QGuiApplication::clipboard()->setText(QLatin1String(pasted));
        QSignalSpy tips(FancyMessageBox::instance(), &FancyMessageBox::tipShown);
        QTest::keyClick(ip, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(ip->text(), QStringLiteral("172.16.5.20"));
        ASSERT_EQ(tips.count(), 1);
        EXPECT_EQ(tips.first().first().toString(),
                  QStringLiteral("\"IP\" takes an address of four numbers from 0 to 255"));
        // Unlike a key refused while typing, a refused paste does not hold back this save: the
        // operator has typed nothing here, and the field still shows the device's own address.
        page.onSaveConfig();
        EXPECT_EQ(sentRecord<NET_CONFIG_INFO>(harness).hostIp, record.hostIp);
    }
    // Nothing is selected before the paste, yet the address replaces the old one instead of being
    // inserted into it.
    QGuiApplication::clipboard()->setText(QStringLiteral("10.20.30.40"));
    QTest::keyClick(ip, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(ip->text(), QStringLiteral("10.20.30.40"));
    page.onSaveConfig();
    EXPECT_EQ(sentRecord<NET_CONFIG_INFO>(harness).hostIp, ipv4Field(10, 20, 30, 40));
}

// Answers that are not the page's own record of the bound device and channel touch nothing.
TEST(TcpIpPage, OtherAnswersChangeNothing)
{
    ConfigPageHarness harness(4, 2);
    CNetTCPIPConfig page;
    ASSERT_TRUE(harness.open(&page));
    // The record is put into the buffer without an answer. A page that took one of the signals
    // below for its own would now show 172.16.5.20. The temporary record lives until the end of
    // the statement, long enough for the copy.
    std::memcpy(page.configBuffer(), &static_cast<const NET_CONFIG_INFO&>(tcpRecord()),
                sizeof(NET_CONFIG_INFO));
    const struct
    {
        int code;
        long device;
        // Each row differs from what the page waits for in one thing: the code, the device or the
        // channel. All three have to match.
        int channel;
    } others[] = {{OVK_CFG_NET_DAS, 4, 2}, {OVK_CFG_NET_COMMON, 5, 2}, {OVK_CFG_NET_COMMON, 4, 1}};
    for (const auto& other : others) {
        emit harness.updateConfig(other.code, other.device, other.channel);
        // The dots belong to the input mask; the field itself is empty.
        EXPECT_EQ(edit(page, "lineEditIP")->text(), "...");
        EXPECT_FALSE(page.isEnabled());
    }
}

TEST(DasPage, ShowsTheRecordAndSendsItBackUnchanged)
{
    ConfigPageHarness harness;
    CNetDASConfig page;
    ASSERT_TRUE(harness.open(&page));
    EXPECT_EQ(harness.requestedCode(), OVK_CFG_NET_DAS);
    NET_DAS_CONFIG_INFO record = patterned<NET_DAS_CONFIG_INFO>();
    record.enable = 0;
    setText(record.serverAddress, "das.example.net");
    record.serverPort = 9500;
    setText(record.userName, "operator");
    setText(record.password, "s3cret");
    // A text as long as its field has no NUL and is read no further.
    std::memset(record.serialNumber, 'S', sizeof record.serialNumber);
    harness.answer(record);
    EXPECT_FALSE(box(page, "checkBoxEnable")->isChecked());
    EXPECT_EQ(edit(page, "lineEditServerAddr")->text(), "das.example.net");
    EXPECT_EQ(edit(page, "lineEditServerPort")->text(), "9500");
    EXPECT_EQ(edit(page, "lineEditUserName")->text(), "operator");
    EXPECT_EQ(edit(page, "lineEditPassword")->text(), "s3cret");
    EXPECT_EQ(edit(page, "lineEditPassword")->echoMode(), QLineEdit::Password);
    // The field is 64 bytes wide and all of them are letters. Reading on to the next NUL would add
    // bytes of the neighbouring field to the text.
    EXPECT_EQ(edit(page, "lineEditSerialNO")->text(), QString(64, QLatin1Char('S')));
    for (const char* name : {"lineEditSerialNO", "lineEditServerAddr", "lineEditServerPort",
                             "lineEditUserName", "lineEditPassword"})
        EXPECT_FALSE(edit(page, name)->isEnabled()) << name;
    // The service is off and its fields are disabled, yet their texts are saved like any others.
    // The full serial number goes back without a NUL.
    page.onSaveConfig();
    EXPECT_EQ(harness.takeSent(), bytesOf(record));

    box(page, "checkBoxEnable")->setChecked(true);
    EXPECT_TRUE(edit(page, "lineEditPassword")->isEnabled());
    // Switching the service on changes what can be edited, not what is shown.
    EXPECT_EQ(edit(page, "lineEditPassword")->text(), "s3cret");
}

// A text set past its field by the program, not typed, is not cut on saving: the save names the
// field; one that fills it is saved whole.
TEST(DasPage, PortAndTextsSave)
{
    ConfigPageHarness harness;
    CNetDASConfig page;
    ASSERT_TRUE(harness.open(&page));
    // The enable byte is left as the pattern has it. It loads as a ticked box, which is why the
    // expected record below has a 1 there.
    NET_DAS_CONFIG_INFO record = patterned<NET_DAS_CONFIG_INFO>();
    setText(record.serverAddress, "das.example.net");
    record.serverPort = 9500;
    setText(record.userName, "operator");
    setText(record.password, "s3cret");
    setText(record.serialNumber, "SN1");
    harness.answer(record);
    edit(page, "lineEditServerPort")->setText(QStringLiteral("65535"));
    // 70 letters for a field of 64 bytes. The save reports this and sends nothing, so the port and
    // the address set beside it are held back as well.
    edit(page, "lineEditUserName")->setText(QString(70, QLatin1Char('u')));
    edit(page, "lineEditServerAddr")->setText(QStringLiteral("short"));
    QSignalSpy tips(FancyMessageBox::instance(), &FancyMessageBox::tipShown);
    page.onSaveConfig();
    EXPECT_EQ(harness.takeSent(), std::nullopt);
    ASSERT_EQ(tips.count(), 1);
    EXPECT_EQ(tips.first().first().toString(), "\"UserName\" takes at most 64 bytes");
    edit(page, "lineEditUserName")->setText(QString(64, QLatin1Char('u')));
    page.onSaveConfig();
    NET_DAS_CONFIG_INFO expected = record;
    expected.enable = 1;
    expected.serverPort = 65535;
    // Exactly 64 letters fill the array to its last byte.
    std::memset(expected.userName, 'u', sizeof expected.userName);
    setText(expected.serverAddress, "short");
    EXPECT_EQ(harness.takeSent(), bytesOf(expected));
}

TEST(CloudPage, MtuAndEnableAndUntouchedBytes)
{
    ConfigPageHarness harness;
    CNetRQCloudConfig page;
    ASSERT_TRUE(harness.open(&page));
    EXPECT_EQ(harness.requestedCode(), OVK_CFG_NET_CLOUD);
    NET_CLOUD_CONFIG_INFO record = patterned<NET_CLOUD_CONFIG_INFO>();
    record.enable = 0;
    record.mtu = 1400;
    harness.answer(record);
    QLineEdit* mtu = edit(page, "lineEditMTU");
    EXPECT_EQ(mtu->text(), "1400");
    // The number is shown while the service is off, but cannot be changed.
    EXPECT_FALSE(mtu->isEnabled());
    page.onSaveConfig();
    EXPECT_EQ(harness.takeSent(), bytesOf(record));
    // The lookup needs the object name exactly as the page spells it.
    box(page, "checkBoxEnabe")->setChecked(true);
    EXPECT_TRUE(mtu->isEnabled());
    // From the smallest datagram every host takes to an Ethernet frame's payload.
    const struct
    {
        const char* text;
        std::optional<int32_t> saved;
    } cases[] = {{"1500", 1500},        {"+576", 576},          {"0", std::nullopt},
                 {"575", std::nullopt}, {"1501", std::nullopt}, {"2147483647", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Set by the program and so not filtered key by key: the range is checked by the save
        // itself. 576 and 1500 are the ends that still pass, and 575 and 1501 the first values
        // beyond them.
        mtu->setText(QString::fromLatin1(c.text));
        page.onSaveConfig();
        if (!c.saved) {
            EXPECT_EQ(harness.takeSent(), std::nullopt);
            continue;
        }
        // Built from the received record each time, so the rows do not depend on each other:
        // switch and size differ, and every other byte is the device's.
        NET_CLOUD_CONFIG_INFO expected = record;
        expected.enable = 1;
        expected.mtu = *c.saved;
        EXPECT_EQ(harness.takeSent(), bytesOf(expected));
    }
}

namespace {

// A record with every service field filled and the service on, so the page can save it and start a
// test without an edit.
NET_EMAIL_CONFIG_INFO emailRecord()
{
    NET_EMAIL_CONFIG_INFO record = patterned<NET_EMAIL_CONFIG_INFO>();
    record.enable = 1;
    setText(record.smtpServer, "smtp.example.net");
    record.smtpPort = 587;
    setText(record.userName, "alarm");
    // The letter with the dots takes two bytes in UTF-8. The record goes back unchanged only if
    // the page reads and writes the text in the same encoding.
    setText(record.password, "pässword");
    record.safeConnection = 1;
    setText(record.sender, "dvr@example.net");
    setText(record.recipient, "ops@example.net");
    setText(record.subject, "Alarm");
    return record;
}

// The line edits that follow the "Enable" box. The box for the safe connection and the test button
// follow it too and are checked separately, since they are of other types.
const char* const EMAIL_DEPENDENTS[] = {
    "lineEditSMTPServerAddr", "lineEditSMTPPort",  "lineEditUserName", "lineEditPassword",
    "lineEditSendor",         "lineEditRecipient", "lineEditSubject",
};

// Searched by its label; null when there is no such button.
QPushButton* testButton(CNetEmailConfig& page)
{
    for (QPushButton* button : page.findChildren<QPushButton*>())
        if (button->text() == "Test")
            return button;
    return nullptr;
}

QString status(CNetEmailConfig& page)
{
    return page.findChild<QLabel*>(QStringLiteral("labelStatus"))->text();
}

} // namespace

TEST(EmailPage, ShowsTheRecordAndSendsItBackUnchanged)
{
    ConfigPageHarness harness;
    CNetEmailConfig page;
    ASSERT_TRUE(harness.open(&page));
    EXPECT_EQ(harness.requestedCode(), OVK_CFG_NET_EMAIL);
    const NET_EMAIL_CONFIG_INFO record = emailRecord();
    harness.answer(record);
    EXPECT_TRUE(box(page, "checkBoxEnable")->isChecked());
    EXPECT_TRUE(box(page, "checkBoxSafeConnection")->isChecked());
    EXPECT_EQ(edit(page, "lineEditSMTPServerAddr")->text(), "smtp.example.net");
    EXPECT_EQ(edit(page, "lineEditSMTPPort")->text(), "587");
    EXPECT_EQ(edit(page, "lineEditPassword")->text(), QString::fromUtf8("pässword"));
    EXPECT_EQ(edit(page, "lineEditPassword")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(edit(page, "lineEditSendor")->text(), "dvr@example.net");
    EXPECT_EQ(edit(page, "lineEditRecipient")->text(), "ops@example.net");
    EXPECT_EQ(edit(page, "lineEditSubject")->text(), "Alarm");
    EXPECT_TRUE(testButton(page)->isEnabled());
    // The label stays empty until a test has been started or a result has come.
    EXPECT_EQ(status(page), "");
    page.onSaveConfig();
    EXPECT_EQ(harness.takeSent(), bytesOf(record));
}

// "none" is the device's word for no recipient: shown empty and saved as zeros; a recipient of
// 32 bytes fills its field.
TEST(EmailPage, Recipient)
{
    // The comparison is exact: "None" with a capital and "none " with a space are ordinary texts,
    // shown and saved as they are. The last row fills all 32 bytes and leaves no NUL.
    const struct
    {
        const char* stored;
        QString shown;
        QString typed;
        QByteArray saved;
    } cases[] = {
        {"none", "", "", QByteArray(32, 0)},
        {"None", "None", "None", QByteArray("None") + QByteArray(28, 0)},
        {"none ", "none ", "none ", QByteArray("none ") + QByteArray(27, 0)},
        {"a", "a", QString(32, QLatin1Char('r')), QByteArray(32, 'r')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        ConfigPageHarness harness;
        CNetEmailConfig page;
        ASSERT_TRUE(harness.open(&page));
        NET_EMAIL_CONFIG_INFO record = emailRecord();
        setText(record.recipient, c.stored);
        harness.answer(record);
        EXPECT_EQ(edit(page, "lineEditRecipient")->text(), c.shown);
        edit(page, "lineEditRecipient")->setText(c.typed);
        page.onSaveConfig();
        const NET_EMAIL_CONFIG_INFO sent = sentRecord<NET_EMAIL_CONFIG_INFO>(harness);
        // Built with the length given, so the array holds all 32 bytes and the zeros after the
        // text are compared as well.
        EXPECT_EQ(QByteArray(sent.recipient, 32), c.saved);
    }
}

TEST(EmailPage, EnableRuleAndWhatIsSavedDisabled)
{
    ConfigPageHarness harness;
    CNetEmailConfig page;
    ASSERT_TRUE(harness.open(&page));
    NET_EMAIL_CONFIG_INFO record = emailRecord();
    record.enable = 0;
    record.smtpPort = 25;
    harness.answer(record);
    for (const char* name : EMAIL_DEPENDENTS)
        EXPECT_FALSE(edit(page, name)->isEnabled()) << name;
    EXPECT_FALSE(box(page, "checkBoxSafeConnection")->isEnabled());
    EXPECT_FALSE(testButton(page)->isEnabled());
    EXPECT_EQ(edit(page, "lineEditSMTPPort")->text(), "25");
    NET_EMAIL_CONFIG_INFO expected = record;
    // A full-width name set while the service is off. Disabled fields are saved from their text,
    // so the new server is in the record although nobody could have typed it.
    const QByteArray server = fullHostName('s', sizeof expected.smtpServer);
    edit(page, "lineEditSMTPServerAddr")->setText(QString::fromLatin1(server));
    page.onSaveConfig();
    setText(expected.smtpServer, server.constData());
    EXPECT_EQ(harness.takeSent(), bytesOf(expected));

    // Switching on enables everything that depends on the box together, the test button included,
    // since a good record is there.
    box(page, "checkBoxEnable")->setChecked(true);
    for (const char* name : EMAIL_DEPENDENTS)
        EXPECT_TRUE(edit(page, name)->isEnabled()) << name;
    EXPECT_TRUE(box(page, "checkBoxSafeConnection")->isEnabled());
    EXPECT_TRUE(testButton(page)->isEnabled());
}

// Test sends the buffer itself: without a record it may send, it stays disabled.
TEST(EmailPage, TestWaitsForAGoodRead)
{
    ConfigPageHarness harness;
    CNetEmailConfig page;
    EXPECT_FALSE(testButton(page)->isEnabled());
    ASSERT_TRUE(harness.open(&page));
    // After a failed read the page itself is enabled again and its boxes can be used, but the
    // buffer holds no record the test could send.
    harness.fail(-4);
    EXPECT_TRUE(page.isEnabled());
    box(page, "checkBoxEnable")->setChecked(true);
    EXPECT_FALSE(testButton(page)->isEnabled());
    // A result of another page's test does not enable it either.
    page.onUpdateNetEmailTestResult(1, 0, 1);
    EXPECT_FALSE(testButton(page)->isEnabled());
}

TEST(EmailPage, TestResults)
{
    const struct
    {
        long device;
        int channel;
        int result;
        QString shown;
    } cases[] = {
        {3, 1, 1, "Test Success!"},
        {3, 1, 0, "Connect Server Failed!"},
        {3, 1, -100, "Connect Server Failed!"},
        {3, 1, -10002, "Connect Server Failed!"},
        {4, 1, 1, "Checking Failed!"},
        {3, 0, 1, "Checking Failed!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        ConfigPageHarness harness(3, 1);
        CNetEmailConfig page;
        ASSERT_TRUE(harness.open(&page));
        harness.answer(emailRecord());
        // A result reaches the page whether it sent the test or not, Enable off meanwhile.
        box(page, "checkBoxEnable")->setChecked(false);
        page.onUpdateNetEmailTestResult(c.device, c.channel, c.result);
        EXPECT_EQ(status(page), c.shown);
        // The result gives the button back even though the service was switched off in the
        // meantime.
        EXPECT_TRUE(testButton(page)->isEnabled());
    }
}

namespace {

// All the texts are shorter than their fields, the numbers lie within their ranges and the
// switches are 0 or 1, so the page can send the record back byte for byte.
NET_FTP_CONFIG_INFO ftpRecord()
{
    NET_FTP_CONFIG_INFO record = patterned<NET_FTP_CONFIG_INFO>();
    record.enable = 1;
    setText(record.serverAddress, "ftp.example.net");
    record.serverPort = 21;
    setText(record.userName, "upload");
    setText(record.password, "pw");
    record.anonymous = 0;
    setText(record.remotePath, "/clips");
    record.maxFileLength = 128;
    return record;
}

const char* const FTP_DEPENDENTS[] = {"lineEditServerAddr", "lineEditServerPort",
                                      "lineEditUserName",   "lineEditPassword",
                                      "lineEditMaxFileLen", "lineEditRemotePath"};

} // namespace

TEST(FtpPage, ShowsTheRecordAndSendsItBackUnchanged)
{
    ConfigPageHarness harness;
    CNetFTPConfig page;
    ASSERT_TRUE(harness.open(&page));
    EXPECT_EQ(harness.requestedCode(), OVK_CFG_NET_FTP);
    const NET_FTP_CONFIG_INFO record = ftpRecord();
    harness.answer(record);
    EXPECT_EQ(edit(page, "lineEditServerAddr")->text(), "ftp.example.net");
    EXPECT_EQ(edit(page, "lineEditServerPort")->text(), "21");
    EXPECT_EQ(edit(page, "lineEditMaxFileLen")->text(), "128");
    EXPECT_EQ(edit(page, "lineEditRemotePath")->text(), "/clips");
    EXPECT_EQ(edit(page, "lineEditPassword")->echoMode(), QLineEdit::Password);
    page.onSaveConfig();
    EXPECT_EQ(harness.takeSent(), bytesOf(record));
}

// The record's port is shown as it is; one out of 1-65535 is not saved changed.
TEST(FtpPage, PortFromTheRecordIsShownAsItIs)
{
    // The rows stand at both sides of the range: 0 just below it, 70000 above it, and 65535 as its
    // last value. The refused ones are shown unaltered, so the operator sees what the device
    // holds.
    const struct
    {
        int32_t stored;
        QString shown;
        std::optional<int32_t> saved;
    } cases[] = {{0, "0", std::nullopt}, {70000, "70000", std::nullopt}, {65535, "65535", 65535}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        ConfigPageHarness harness;
        CNetFTPConfig page;
        ASSERT_TRUE(harness.open(&page));
        NET_FTP_CONFIG_INFO record = ftpRecord();
        record.serverPort = c.stored;
        harness.answer(record);
        EXPECT_EQ(edit(page, "lineEditServerPort")->text(), c.shown);
        page.onSaveConfig();
        if (c.saved) {
            EXPECT_EQ(sentRecord<NET_FTP_CONFIG_INFO>(harness).serverPort, *c.saved);
        } else {
            EXPECT_EQ(harness.takeSent(), std::nullopt);
        }
    }
}

// Typed: the field can be cleared and retyped, and no keystroke leaves 1-65535 for good.
TEST(FtpPage, TypingThePort)
{
    ConfigPageHarness harness;
    CNetFTPConfig page;
    ASSERT_TRUE(harness.open(&page));
    harness.answer(ftpRecord());
    QLineEdit* port = edit(page, "lineEditServerPort");
    // The cursor goes behind the 21, and two backspaces empty the field. An empty field is out of
    // range for a save but has to be allowed while typing; otherwise a one-digit port could not be
    // replaced.
    port->setFocus();
    port->end(false);
    QTest::keyClick(port, Qt::Key_Backspace);
    QTest::keyClick(port, Qt::Key_Backspace);
    EXPECT_EQ(port->text(), "");
    QTest::keyClicks(port, QStringLiteral("990"));
    EXPECT_EQ(port->text(), "990");
    page.onSaveConfig();
    EXPECT_EQ(sentRecord<NET_FTP_CONFIG_INFO>(harness).serverPort, 990);
    typeInto(port, QStringLiteral("70000"));
    // The fifth key would make 70000, which is above 65535, so the field stays at four digits.
    EXPECT_EQ(port->text(), "7000");
}

TEST(FtpPage, EnableAnonymousAndFileLength)
{
    ConfigPageHarness harness;
    CNetFTPConfig page;
    ASSERT_TRUE(harness.open(&page));
    NET_FTP_CONFIG_INFO record = ftpRecord();
    record.enable = 0;
    harness.answer(record);
    for (const char* name : FTP_DEPENDENTS)
        EXPECT_FALSE(edit(page, name)->isEnabled()) << name;
    EXPECT_FALSE(box(page, "checkBoxAnonymous")->isEnabled());
    box(page, "checkBoxEnable")->setChecked(true);
    // The anonymous login does not disable the user name or the password: all six fields stay
    // open, and the name set below is saved along with it.
    box(page, "checkBoxAnonymous")->setChecked(true);
    for (const char* name : FTP_DEPENDENTS)
        EXPECT_TRUE(edit(page, name)->isEnabled()) << name;
    QLineEdit* length = edit(page, "lineEditMaxFileLen");
    // 99999 is the largest length, so the sixth and the seventh key are refused.
    typeInto(length, QStringLiteral("1234567"));
    EXPECT_EQ(length->text(), "12345");
    edit(page, "lineEditUserName")->setText(QStringLiteral("still"));
    const QByteArray server = fullHostName('f', sizeof record.serverAddress);
    edit(page, "lineEditServerAddr")->setText(QString::fromLatin1(server));
    page.onSaveConfig();
    EXPECT_EQ(harness.takeSent(), std::nullopt); // not the shortened number
    // The same number as the field already showed, but this time typed as such. What held back the
    // save before was the refused keys, not the value.
    typeInto(length, QStringLiteral("12345"));
    page.onSaveConfig();
    NET_FTP_CONFIG_INFO expected = record;
    expected.enable = 1;
    expected.anonymous = 1;
    expected.maxFileLength = 12345;
    setText(expected.userName, "still");
    setText(expected.serverAddress, server.constData());
    EXPECT_EQ(harness.takeSent(), bytesOf(expected));
}

namespace {

// All entries are filled in whatever the count says, so a page that listed or saved one past the
// count would show a believable name. Names run from TypeA and hosts from host0, and the second
// entry alone is switched on.
NET_DDNS_CONFIG_INFO ddnsRecord(int32_t count)
{
    NET_DDNS_CONFIG_INFO record = patterned<NET_DDNS_CONFIG_INFO>();
    record.typeCount = count;
    for (int i = 0; i < MORROW_DDNS_TYPES; ++i) {
        setText(record.typeNames[i], QByteArray("Type").append(char('A' + i)).constData());
        NET_DDNS_ENTRY& entry = record.entries[i];
        entry.enable = i == 1 ? 1 : 0;
        setText(entry.domain, QByteArray("host").append(char('0' + i)).constData());
        setText(entry.userName, "user");
        setText(entry.password, "pw");
    }
    return record;
}

QStringList items(QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

} // namespace

// The count comes from the device and is not taken as it is: 7 lists the five entries the record
// has room for, and 0 or a negative count lists none.
TEST(DdnsPage, ListsTheOfferedTypesWithinTheRecord)
{
    const struct
    {
        int32_t count;
        QStringList listed;
    } cases[] = {
        {3, {"TypeA", "TypeB", "TypeC"}},
        {7, {"TypeA", "TypeB", "TypeC", "TypeD", "TypeE"}},
        {0, {}},
        {-1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        ConfigPageHarness harness;
        CNetDDNSConfig page;
        ASSERT_TRUE(harness.open(&page));
        EXPECT_EQ(harness.requestedCode(), OVK_CFG_NET_DDNS);
        const NET_DDNS_CONFIG_INFO record = ddnsRecord(c.count);
        harness.answer(record);
        auto* types = page.findChild<QComboBox*>(QStringLiteral("comboBoxDDNSType"));
        EXPECT_EQ(items(types), c.listed);
        page.onSaveConfig();
        // Without a listed type there is no entry the form could belong to, so the save sends
        // nothing and leaves the buffer as it was received.
        if (c.listed.isEmpty()) {
            EXPECT_EQ(harness.takeSent(), std::nullopt);
            EXPECT_EQ(QByteArray(page.configBuffer(), int(sizeof record)), bytesOf(record));
        } else {
            EXPECT_EQ(types->currentIndex(), 0);
            EXPECT_EQ(edit(page, "lineEditDomain")->text(), "host0");
            // The count is part of this comparison: a 7 goes back as 7, although five types were
            // listed.
            EXPECT_EQ(harness.takeSent(), bytesOf(record));
        }
    }
}

// Switching the type drops the form's edits; only the shown entry is written.
TEST(DdnsPage, OnlyTheShownEntryIsSaved)
{
    ConfigPageHarness harness;
    CNetDDNSConfig page;
    ASSERT_TRUE(harness.open(&page));
    const NET_DDNS_CONFIG_INFO record = ddnsRecord(3);
    harness.answer(record);
    QLineEdit* domain = edit(page, "lineEditDomain");
    EXPECT_FALSE(domain->isEnabled());
    // Set on the first type and lost with the switch to the second: the form is filled again from
    // the entry chosen.
    domain->setText(QStringLiteral("edited"));
    auto* types = page.findChild<QComboBox*>(QStringLiteral("comboBoxDDNSType"));
    types->setCurrentIndex(1);
    EXPECT_EQ(domain->text(), "host1");
    EXPECT_TRUE(box(page, "checkBoxEnable")->isChecked());
    EXPECT_TRUE(domain->isEnabled());
    // 70 letters would not fit the field and would stop a save. The next switch drops them along
    // with the new password, so neither reaches the record nor gets in the way of the save.
    domain->setText(QString(70, QLatin1Char('d')));
    edit(page, "lineEditPassword")->setText(QStringLiteral("new"));
    types->setCurrentIndex(2);
    box(page, "checkBoxEnable")->setChecked(true);
    EXPECT_TRUE(domain->isEnabled());
    domain->setText(QStringLiteral("third"));
    page.onSaveConfig();
    NET_DDNS_CONFIG_INFO expected = record;
    expected.entries[2].enable = 1;
    setText(expected.entries[2].domain, "third");
    EXPECT_EQ(harness.takeSent(), bytesOf(expected));

    // Going back shows the second entry as received. The record expected now holds both saves,
    // because the third entry's change stayed in the buffer after it was sent.
    types->setCurrentIndex(1);
    const QByteArray full = fullHostName('d', sizeof expected.entries[1].domain);
    domain->setText(QString::fromLatin1(full));
    page.onSaveConfig();
    setText(expected.entries[1].domain, full.constData());
    EXPECT_EQ(harness.takeSent(), bytesOf(expected));
}

// Names are looked up in the page's translations; the record keeps the device's bytes.
TEST(DdnsPage, TypeNamesAreTranslated)
{
    class Translator : public QTranslator
    {
    public:
        // A translator with no file loaded counts as empty in the base class, and
        // installTranslator() reports failure for an empty one.
        bool isEmpty() const override { return false; }
        QString translate(const char* context, const char* source, const char*, int) const override
        {
            // The source text arrives in UTF-8, while the record below holds the same letter as
            // one Latin-1 byte. A match therefore shows that the page converted the name before it
            // looked it up.
            if (QByteArray(context) == "CNetDDNSConfig" && QByteArray(source) == "Caf\xc3\xa9")
                return QStringLiteral("Translated");
            // A null string tells Qt that there is no translation, and the source text is used
            // instead.
            return QString();
        }
    } translator;
    QCoreApplication::installTranslator(&translator);
    ConfigPageHarness harness;
    CNetDDNSConfig page;
    ASSERT_TRUE(harness.open(&page));
    NET_DDNS_CONFIG_INFO record = ddnsRecord(2);
    setText(record.typeNames[0], "Caf\xe9");
    setText(record.typeNames[1], "Ni\xf1o");
    harness.answer(record);
    auto* types = page.findChild<QComboBox*>(QStringLiteral("comboBoxDDNSType"));
    // The first name is found in the translations; the second is not and is shown as converted
    // from Latin-1.
    EXPECT_EQ(items(types), QStringList({"Translated", QString::fromUtf8("Ni\xc3\xb1o")}));
    page.onSaveConfig();
    EXPECT_EQ(harness.takeSent(), bytesOf(record));
    // A translator holds for the whole application, so it is taken out again for the tests that
    // follow.
    QCoreApplication::removeTranslator(&translator);
}

namespace {

NET_PPPOE_CONFIG_INFO pppoeRecord()
{
    NET_PPPOE_CONFIG_INFO record = patterned<NET_PPPOE_CONFIG_INFO>();
    record.enable = 1;
    setText(record.userName, "dialer");
    setText(record.password, "pw");
    record.ipAddress = ipv4Field(192, 0, 2, 1);
    return record;
}

} // namespace

TEST(PppoePage, ShowsTheRecordAndSendsItBackUnchanged)
{
    ConfigPageHarness harness;
    CNetPPOEConfig page;
    ASSERT_TRUE(harness.open(&page));
    EXPECT_EQ(harness.requestedCode(), OVK_CFG_NET_PPPOE);
    NET_PPPOE_CONFIG_INFO record = pppoeRecord();
    // The user name fills its 64 bytes, so the page has to stop at the field's width and not look
    // for a NUL.
    std::memset(record.userName, 'n', sizeof record.userName);
    harness.answer(record);
    EXPECT_EQ(edit(page, "lineEditIP")->text(), "192.0.2.1");
    EXPECT_EQ(edit(page, "lineEditIP")->inputMask(), "000.000.000.000");
    EXPECT_EQ(edit(page, "lineEditUserName")->text(), QString(64, QLatin1Char('n')));
    EXPECT_EQ(edit(page, "lineEditPassword")->echoMode(), QLineEdit::Password);
    for (const char* name : {"lineEditUserName", "lineEditPassword", "lineEditIP"})
        EXPECT_TRUE(edit(page, name)->isEnabled()) << name;
    page.onSaveConfig();
    EXPECT_EQ(harness.takeSent(), bytesOf(record));
}

// Any change of the box disables the address; only a record shown enables it again.
TEST(PppoePage, TheBoxNeverEnablesTheAddress)
{
    ConfigPageHarness harness;
    CNetPPOEConfig page;
    ASSERT_TRUE(harness.open(&page));
    NET_PPPOE_CONFIG_INFO record = pppoeRecord();
    record.enable = 0;
    harness.answer(record);
    for (const char* name : {"lineEditUserName", "lineEditPassword", "lineEditIP"})
        EXPECT_FALSE(edit(page, name)->isEnabled()) << name;
    // Ticking the box opens the user name and the password but leaves the address closed. That
    // differs from the record loaded with the service on, where all three are open.
    box(page, "checkBoxEnable")->setChecked(true);
    EXPECT_TRUE(edit(page, "lineEditUserName")->isEnabled());
    EXPECT_TRUE(edit(page, "lineEditPassword")->isEnabled());
    EXPECT_FALSE(edit(page, "lineEditIP")->isEnabled());
    // The address is disabled at this point, but its text is still what the save reads, with
    // leading zeros taken as decimal.
    edit(page, "lineEditIP")->setText(QStringLiteral("192.168.010.001"));
    edit(page, "lineEditUserName")->setText(QString(64, QLatin1Char('x')));
    page.onSaveConfig();
    NET_PPPOE_CONFIG_INFO expected = record;
    expected.enable = 1;
    expected.ipAddress = ipv4Field(192, 168, 10, 1);
    std::memset(expected.userName, 'x', sizeof expected.userName);
    EXPECT_EQ(harness.takeSent(), bytesOf(expected));

    box(page, "checkBoxEnable")->setChecked(false);
    for (const char* name : {"lineEditUserName", "lineEditPassword", "lineEditIP"})
        EXPECT_FALSE(edit(page, name)->isEnabled()) << name;
    // Disabled, an address that is not whole still stops the save.
    for (const QString& text : {QStringLiteral("10.1.1."), QString()}) {
        edit(page, "lineEditIP")->setText(text);
        page.onSaveConfig();
        EXPECT_EQ(harness.takeSent(), std::nullopt);
    }
}

// The record's port is shown as it is; one out of 1-65535 is not saved changed.
TEST(RtspPage, PortShownAndSaved)
{
    const struct
    {
        uint8_t enable;
        int32_t stored;
        QString shown;
        std::optional<int32_t> saved;
    } cases[] = {
        {0, 554, "554", 554},
        {1, 0, "0", std::nullopt},
        {1, 70000, "70000", std::nullopt},
        {1, -5, "-5", std::nullopt},
    };
    // The port is checked on saving whether it was edited or not. The first row also shows that a
    // service switched off keeps its port and sends it back.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        ConfigPageHarness harness;
        CNetRTSPConfig page;
        ASSERT_TRUE(harness.open(&page));
        EXPECT_EQ(harness.requestedCode(), OVK_CFG_NET_RTSP);
        NET_RTSP_CONFIG_INFO record = patterned<NET_RTSP_CONFIG_INFO>();
        record.enable = c.enable;
        record.port = c.stored;
        harness.answer(record);
        QLineEdit* port = edit(page, "lineEditPort");
        EXPECT_EQ(port->text(), c.shown);
        EXPECT_EQ(port->isEnabled(), c.enable != 0);
        EXPECT_EQ(box(page, "checkBoxEnable")->isChecked(), c.enable != 0);
        page.onSaveConfig();
        if (!c.saved) {
            EXPECT_EQ(harness.takeSent(), std::nullopt);
            continue;
        }
        NET_RTSP_CONFIG_INFO expected = record;
        expected.port = *c.saved;
        EXPECT_EQ(harness.takeSent(), bytesOf(expected));
    }
}

// A record read again into the same page shows its port, and the save stops at it again.
TEST(RtspPage, EveryLoadIsShownAndChecked)
{
    ConfigPageHarness harness;
    CNetRTSPConfig page;
    NET_RTSP_CONFIG_INFO record{};
    for (int show = 0; show < 2; ++show) {
        SCOPED_TRACE(show);
        // The page reads its record when it is shown, so it has to be hidden before it can be
        // opened a second time. Hiding a page that was not shown yet changes nothing.
        page.hide();
        ASSERT_TRUE(harness.open(&page));
        // A good port first and then a 0. If the page kept the port or the verdict of its first
        // load, the second round would still send.
        record.port = show == 0 ? 554 : 0;
        harness.answer(record);
        EXPECT_EQ(edit(page, "lineEditPort")->text(), QString::number(record.port));
        page.onSaveConfig();
        EXPECT_EQ(harness.takeSent().has_value(), show == 0);
    }
}

TEST(RtspPage, TypingAndTheEnableBox)
{
    ConfigPageHarness harness;
    CNetRTSPConfig page;
    ASSERT_TRUE(harness.open(&page));
    NET_RTSP_CONFIG_INFO record{};
    record.enable = 1;
    record.port = 554;
    harness.answer(record);
    QLineEdit* port = edit(page, "lineEditPort");
    port->setFocus();
    port->end(false);
    // One backspace for each digit of 554.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(port, Qt::Key_Backspace);
    EXPECT_EQ(port->text(), "");
    QTest::keyClicks(port, QStringLiteral("8554"));
    EXPECT_EQ(port->text(), "8554");
    typeInto(port, QStringLiteral("70000"));
    EXPECT_EQ(port->text(), "7000");
    page.onSaveConfig();
    EXPECT_EQ(harness.takeSent(), std::nullopt); // not the shortened number
    // Typing the same digits again clears the refusal that stopped the save before.
    typeInto(port, QStringLiteral("7000"));
    box(page, "checkBoxEnable")->setChecked(false);
    EXPECT_FALSE(port->isEnabled());
    page.onSaveConfig();
    const NET_RTSP_CONFIG_INFO sent = sentRecord<NET_RTSP_CONFIG_INFO>(harness);
    EXPECT_EQ(sent.enable, 0);
    // The port is disabled with the service, but its number still goes into the record.
    EXPECT_EQ(sent.port, 7000);
}

// A save without a good read writes nothing into the buffer and sends nothing, on every page,
// and says why: no result of the device's stands behind it.
TEST(NetworkPages, NoRecordNoSave)
{
    const struct
    {
        const char* page;
        // A function and not an object, because each round needs a page without a history. The
        // caller owns what it returns.
        std::function<CConfigPageBase*()> build;
        const char* field;
    } pages[] = {
        {"TCP/IP", [] { return new CNetTCPIPConfig; }, "lineEditTCPPort"},
        {"DAS", [] { return new CNetDASConfig; }, "lineEditServerPort"},
        {"Cloud", [] { return new CNetRQCloudConfig; }, "lineEditMTU"},
        {"Email", [] { return new CNetEmailConfig; }, "lineEditSMTPPort"},
        {"FTP", [] { return new CNetFTPConfig; }, "lineEditMaxFileLen"},
        {"DDNS", [] { return new CNetDDNSConfig; }, "lineEditDomain"},
        {"PPOE", [] { return new CNetPPOEConfig; }, "lineEditUserName"},
        {"RTSP", [] { return new CNetRTSPConfig; }, "lineEditPort"},
    };
    for (const auto& p : pages) {
        // Two ways of having no record: the read is still unanswered, or it was answered with a
        // failure.
        for (const bool failed : {false, true}) {
            SCOPED_TRACE(testing::Message() << p.page << (failed ? " failed" : " still out"));
            ConfigPageHarness harness;
            // Declared after the harness, so the page is destroyed first and does not outlive what
            // it is connected to.
            std::unique_ptr<CConfigPageBase> page(p.build());
            ASSERT_TRUE(harness.open(page.get()));
            if (failed)
                harness.fail(-1);
            auto* field = page->findChild<QLineEdit*>(QLatin1String(p.field));
            ASSERT_NE(field, nullptr);
            field->setText(QStringLiteral("99"));
            // Made after the read has failed, so a tip about the failed read is not counted with
            // the save's.
            QSignalSpy tips(FancyMessageBox::instance(), &FancyMessageBox::tipShown);
            page->onSaveConfig();
            EXPECT_EQ(harness.takeSent(), std::nullopt);
            // The buffer is zeroed before the read and still is: the 99 stayed in the widget.
            EXPECT_EQ(QByteArray(page->configBuffer(), page->configSize()),
                      QByteArray(page->configSize(), 0));
            ASSERT_EQ(tips.count(), 1);
            EXPECT_EQ(tips.first().first().toString(),
                      QLatin1String(p.page) +
                          " Save Config: the page holds no values from the device, so nothing "
                          "was saved");
        }
    }
}

namespace {

// A network page with a record it can send back, every field enabled.
struct PageUnderTest
{
    // The name goes into the failure messages only. The record is kept as bytes, so pages with
    // different record types fit into the same tables and loops.
    const char* name;
    // Returns a new page on each call, and the caller has to own it.
    std::function<CConfigPageBase*()> build;
    QByteArray record;
};

PageUnderTest tcpPage()
{
    return {"TCP/IP", [] { return new CNetTCPIPConfig; }, bytesOf(tcpRecord())};
}

// The service is switched on, because a disabled field would take no keys. All texts are short and
// the port is in range, so that in a test just the field under test can stop the save.
PageUnderTest dasPage()
{
    NET_DAS_CONFIG_INFO record = patterned<NET_DAS_CONFIG_INFO>();
    record.enable = 1;
    setText(record.serverAddress, "das.example.net");
    record.serverPort = 9500;
    setText(record.userName, "operator");
    setText(record.password, "s3cret");
    setText(record.serialNumber, "SN1");
    return {"DAS", [] { return new CNetDASConfig; }, bytesOf(record)};
}

// The form shows the first entry, so that one alone needs proper values. The other entries keep
// the pattern and come back untouched.
PageUnderTest ddnsPage()
{
    NET_DDNS_CONFIG_INFO record = patterned<NET_DDNS_CONFIG_INFO>();
    record.typeCount = 2;
    setText(record.typeNames[0], "Oray");
    setText(record.typeNames[1], "DynDns");
    record.entries[0].enable = 1;
    setText(record.entries[0].domain, "cam.example.net");
    setText(record.entries[0].userName, "operator");
    setText(record.entries[0].password, "s3cret");
    return {"DDNS", [] { return new CNetDDNSConfig; }, bytesOf(record)};
}

PageUnderTest pppoePage()
{
    // The address keeps the pattern: any four bytes are a whole address, so it does not stop a
    // save.
    NET_PPPOE_CONFIG_INFO record = patterned<NET_PPPOE_CONFIG_INFO>();
    record.enable = 1;
    setText(record.userName, "operator");
    setText(record.password, "s3cret");
    return {"PPPoE", [] { return new CNetPPOEConfig; }, bytesOf(record)};
}

PageUnderTest cloudPage()
{
    NET_CLOUD_CONFIG_INFO record = patterned<NET_CLOUD_CONFIG_INFO>();
    record.enable = 1;
    // Inside the range of 576 to 1500 that the page accepts.
    record.mtu = 1280;
    return {"Cloud", [] { return new CNetRQCloudConfig; }, bytesOf(record)};
}

PageUnderTest emailPage()
{
    return {"Email", [] { return new CNetEmailConfig; }, bytesOf(emailRecord())};
}

PageUnderTest ftpPage()
{
    return {"FTP", [] { return new CNetFTPConfig; }, bytesOf(ftpRecord())};
}

PageUnderTest rtspPage()
{
    NET_RTSP_CONFIG_INFO record = patterned<NET_RTSP_CONFIG_INFO>();
    record.enable = 1;
    record.port = 554;
    return {"RTSP", [] { return new CNetRTSPConfig; }, bytesOf(record)};
}

// Copied byte by byte, since an offset into the raw data need not be aligned for a number. The
// offset is not checked here: the caller must know that four bytes follow it.
int32_t int32At(const QByteArray& bytes, size_t offset)
{
    int32_t value = 0;
    std::memcpy(&value, bytes.constData() + offset, sizeof value);
    return value;
}

// The array is passed by value and copied on the first write, so the caller's record stays as it
// was.
QByteArray withInt32(QByteArray bytes, size_t offset, int32_t value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof value);
    return bytes;
}

// What a save that sends nothing tells: that the field holds no whole address, its range (a number
// field), or that it shows what a refused keystroke left, not what was typed.
constexpr int32_t kRefused = std::numeric_limits<int32_t>::min();
// The three lowest numbers an int32_t can hold. No port, length or address saved in the tables
// equals one of them, so a single return value can carry either the number saved or the reason for
// the refusal.
constexpr int32_t kOutOfRange = kRefused + 1;
constexpr int32_t kNotTyped = kRefused + 2;

// A number field: what typing leaves in it, how many keystrokes it refused, each told with its
// range, and what a save then writes to its record field, or kOutOfRange or kNotTyped.
struct TypedNumberCase
{
    // A plain function pointer: the page and its record are made when the row is run, not when the
    // table is set up.
    PageUnderTest (*page)();
    const char* field;
    size_t offset;
    const char* label;
    const char* range;
    const char* typed;
    const char* shown;
    // The typing gives one tip for each refused key, so this is also the number of tips expected
    // before the save.
    int refusals;
    int32_t saved;
};

// Each of these macros stands for the first five members of a row, from the page to the range. A
// row then adds what is typed, what is shown, the refusals and the outcome. They are undefined
// again after the table.
#define TCP_PORT                                                                                   \
    tcpPage, "lineEditTCPPort", offsetof(NET_CONFIG_INFO, tcpPort), "TCP Port", "1 to 65535"
#define HTTP_PORT                                                                                  \
    tcpPage, "lineEditHttpPort", offsetof(NET_CONFIG_INFO, httpPort), "Http Port", "1 to 65535"
#define DAS_PORT                                                                                   \
    dasPage, "lineEditServerPort", offsetof(NET_DAS_CONFIG_INFO, serverPort), "Server Port",       \
        "1 to 65535"
#define MTU cloudPage, "lineEditMTU", offsetof(NET_CLOUD_CONFIG_INFO, mtu), "MTU", "576 to 1500"
#define SMTP_PORT                                                                                  \
    emailPage, "lineEditSMTPPort", offsetof(NET_EMAIL_CONFIG_INFO, smtpPort), "Port", "1 to 65535"
#define FILE_LENGTH                                                                                \
    ftpPage, "lineEditMaxFileLen", offsetof(NET_FTP_CONFIG_INFO, maxFileLength), "Max File Len",   \
        "0 to 99999"
#define FTP_PORT                                                                                   \
    ftpPage, "lineEditServerPort", offsetof(NET_FTP_CONFIG_INFO, serverPort), "Server Port",       \
        "1 to 65535"
#define RTSP_PORT                                                                                  \
    rtspPage, "lineEditPort", offsetof(NET_RTSP_CONFIG_INFO, port), "Port", "1 to 65535"

// A refusal counts when the field already held digits: "8o" leaves 8 and is not saved. The minus
// of "-80" meets an empty field, so 80 is saved. The range is judged first: "-5x" leaves 5, which
// is out of range as an MTU but merely not what was typed as a file length. "999999999" stops at
// 999, since a fourth 9 would pass 1500, and six keys are refused.
const TypedNumberCase TYPED_NUMBER_CASES[] = {
    {TCP_PORT, "8o", "8", 1, kNotTyped},
    {TCP_PORT, "70000", "7000", 1, kNotTyped},
    {TCP_PORT, "-80", "80", 1, 80},
    {TCP_PORT, "0", "0", 0, kOutOfRange},
    {HTTP_PORT, "abc", "", 3, kOutOfRange},
    {HTTP_PORT, "65536", "6553", 1, kNotTyped},
    {HTTP_PORT, "+", "+", 0, kOutOfRange},
    {DAS_PORT, "99999", "9999", 1, kNotTyped},
    {DAS_PORT, "x", "", 1, kOutOfRange},
    {MTU, "-5x", "5", 2, kOutOfRange},
    {MTU, "0", "0", 0, kOutOfRange},
    {MTU, "100", "100", 0, kOutOfRange},
    {MTU, "999999999", "999", 6, kNotTyped},
    {MTU, "99999", "999", 2, kNotTyped},
    {MTU, "1501", "150", 1, kOutOfRange},
    {MTU, "1,500", "1500", 1, kNotTyped},
    {MTU, "1400", "1400", 0, 1400},
    {SMTP_PORT, "2s5", "25", 1, kNotTyped},
    {SMTP_PORT, "25", "25", 0, 25},
    {SMTP_PORT, "", "", 0, kOutOfRange},
    {FILE_LENGTH, "-5x", "5", 2, kNotTyped},
    {FILE_LENGTH, "", "", 0, kOutOfRange},
    {FTP_PORT, "2l", "2", 1, kNotTyped},
    {FTP_PORT, "990", "990", 0, 990},
    {FTP_PORT, "", "", 0, kOutOfRange},
    {RTSP_PORT, "8554", "8554", 0, 8554},
    {RTSP_PORT, "", "", 0, kOutOfRange},
    {RTSP_PORT, "0", "0", 0, kOutOfRange},
    {RTSP_PORT, "655350", "65535", 1, kNotTyped},
};

#undef TCP_PORT
#undef HTTP_PORT
#undef DAS_PORT
#undef MTU
#undef SMTP_PORT
#undef FILE_LENGTH
#undef FTP_PORT
#undef RTSP_PORT

// The same wording serves twice: as the answer to a refused key and as the reason for a save that
// found a value out of range.
QString rangeTip(const char* label, const char* range)
{
    return QStringLiteral("\"%1\" takes a number from %2")
        .arg(QLatin1String(label), QLatin1String(range));
}

// Names what the field shows, because that number is valid in itself; a tip with the range alone
// would leave the operator looking for a fault in it.
QString notTypedTip(const char* label, const char* shown, const char* range)
{
    return QStringLiteral("\"%1\" shows %2, not what was typed: type a number from %3")
        .arg(QLatin1String(label), QLatin1String(shown), QLatin1String(range));
}

QString addressTip(const char* label)
{
    return QStringLiteral("\"%1\" takes an address of four numbers from 0 to 255")
        .arg(QLatin1String(label));
}

// Saves the page; the value the save wrote at offset, or what the tip that named the field told
// when it sent nothing: kRefused for an address, kOutOfRange or kNotTyped for a number field with
// a range, which shows what a refused keystroke left.
int32_t saveAndRead(ConfigPageHarness& harness, CConfigPageBase& page, size_t offset,
                    const char* label, const char* range = nullptr, const char* shown = nullptr)
{
    // A spy of its own, so the tips given while typing are not counted. A save that sends must be
    // silent, and one that does not must give exactly one tip.
    QSignalSpy tips(FancyMessageBox::instance(), &FancyMessageBox::tipShown);
    page.onSaveConfig();
    const std::optional<QByteArray> sent = harness.takeSent();
    if (sent) {
        EXPECT_EQ(tips.count(), 0);
        return int32At(*sent, offset);
    }
    EXPECT_EQ(tips.count(), 1);
    if (tips.isEmpty())
        return kRefused;
    const QString tip = tips.first().first().toString();
    // The tips are told apart by their full wording. Without a range the field is an address, and
    // the first two outcomes cannot be returned.
    if (range && tip == rangeTip(label, range))
        return kOutOfRange;
    if (range && shown && tip == notTypedTip(label, shown, range))
        return kNotTyped;
    // Any wording left over has to be the address tip. Another one is recorded as a failure,
    // although the value returned is the same.
    EXPECT_EQ(tip, addressTip(label));
    return kRefused;
}

// The rule a field that takes a host name tells; the servers' record fields hold 64 bytes.
QString hostRule(const char* label)
{
    // Used for the tip and for the tooltip, which have to agree word for word.
    return QStringLiteral("\"%1\" takes an address of four numbers from 0 to 255 or a host "
                          "name: parts of 1 to 63 Latin letters, digits and hyphens between dots, "
                          "none starting or ending with a hyphen, the first two not both numbers, "
                          "64 characters at most")
        .arg(QLatin1String(label));
}

// Empties the field and types the text key by key from its start, as the operator does.
QLineEdit* retype(CConfigPageBase& page, const char* name, const char* typed)
{
    QLineEdit* field = edit(page, name);
    field->setFocus();
    field->selectAll();
    // The field is emptied by a key, so an empty text leaves it blank, which the rows for blank
    // fields need. home() matters for the address fields, whose mask has fixed places: typing
    // starts in the first group.
    QTest::keyClick(field, Qt::Key_Delete);
    field->home(false);
    QTest::keyClicks(field, QString::fromLatin1(typed));
    return field;
}

} // namespace

// Typed as the operator types: a keystroke the record field cannot take is refused and told
// with the field's range at once; a field left blank or out of range ("MTU" 100 below its 576),
// or holding what a refused keystroke left, stops the save with a tip that names it and its range.
TEST(NetworkPages, NumberFieldsTakeOnlyWhatTheirRecordTakes)
{
    for (const TypedNumberCase& c : TYPED_NUMBER_CASES) {
        const PageUnderTest under = c.page();
        SCOPED_TRACE(testing::Message() << under.name << " " << c.field << " \"" << c.typed << '"');
        ConfigPageHarness harness;
        std::unique_ptr<CConfigPageBase> page(under.build());
        ASSERT_TRUE(harness.open(page.get()));
        harness.answer(under.record);
        // Made before the typing, to count the refused keys. The save below gives its tip to this
        // spy too, but by then the count has been checked.
        QSignalSpy tips(FancyMessageBox::instance(), &FancyMessageBox::tipShown);
        QLineEdit* field = retype(*page, c.field, c.typed);
        EXPECT_EQ(field->text(), QLatin1String(c.shown));
        EXPECT_EQ(tips.count(), c.refusals);
        for (const QList<QVariant>& tip : tips)
            EXPECT_EQ(tip.first().toString(), rangeTip(c.label, c.range));
        EXPECT_EQ(saveAndRead(harness, *page, c.offset, c.label, c.range, c.shown), c.saved);
    }
}

// A paste the field cannot take is told as a keystroke is and leaves the field as it was; the
// device's number, untouched, still goes back as it came, and the field the operator typed in
// holds the paste's refusal, more keys added to it, until the operator changes what it shows.
TEST(NetworkPages, APasteANumberFieldCannotTakeIsTold)
{
    // A letter at the end, blanks around a good number, and a number above the range. None of them
    // is trimmed or cut to fit.
    for (const char* paste : {"8080x", " 8081 ", "70000"}) {
        SCOPED_TRACE(paste);
        const PageUnderTest under = tcpPage();
        ConfigPageHarness harness;
        std::unique_ptr<CConfigPageBase> page(under.build());
        ASSERT_TRUE(harness.open(page.get()));
        harness.answer(under.record);
        QLineEdit* field = edit(*page, "lineEditTCPPort");
        QSignalSpy tips(FancyMessageBox::instance(), &FancyMessageBox::tipShown);
        field->selectAll();
        // insert() puts the text in at one go and through the validator, as a paste does.
        field->insert(QLatin1String(paste));
        EXPECT_EQ(field->text(), QStringLiteral("34567"));
        ASSERT_EQ(tips.count(), 1);
        EXPECT_EQ(tips.first().first().toString(), rangeTip("TCP Port", "1 to 65535"));
        // The field still holds the device's own number and nothing was typed, so the refused
        // paste does not stop this save.
        page->onSaveConfig();
        const std::optional<QByteArray> sent = harness.takeSent();
        ASSERT_TRUE(sent.has_value());
        EXPECT_EQ(int32At(*sent, offsetof(NET_CONFIG_INFO, tcpPort)), 34567);

        // The number is now the operator's. After the same paste the save no longer goes through,
        // because 808 is not what the operator last tried to enter.
        retype(*page, "lineEditTCPPort", "808");
        field->selectAll();
        field->insert(QLatin1String(paste));
        EXPECT_EQ(field->text(), QStringLiteral("808"));
        page->onSaveConfig();
        EXPECT_EQ(harness.takeSent(), std::nullopt);
        EXPECT_EQ(tips.last().first().toString(), notTypedTip("TCP Port", "808", "1 to 65535"));
        field->end(false);
        // Adding a digit makes 8081, a valid port, but does not clear the refusal: the tip changes
        // only in the number it shows.
        QTest::keyClick(field, Qt::Key_1);
        page->onSaveConfig();
        EXPECT_EQ(harness.takeSent(), std::nullopt);
        EXPECT_EQ(tips.last().first().toString(), notTypedTip("TCP Port", "8081", "1 to 65535"));
        // Removing a digit and typing it again ends at the same 8081. This time it is saved,
        // because the operator changed what the field showed.
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClick(field, Qt::Key_1);
        page->onSaveConfig();
        const std::optional<QByteArray> mended = harness.takeSent();
        ASSERT_TRUE(mended.has_value());
        EXPECT_EQ(int32At(*mended, offsetof(NET_CONFIG_INFO, tcpPort)), 8081);
    }
}

// An address typed but not finished, or cleared, stops the save with a tip that names it,
// instead of going to the device as 0.0.0.0; a whole one is saved.
TEST(NetworkPages, AnAddressThatIsNotWholeStopsTheSave)
{
    const struct
    {
        PageUnderTest (*page)();
        const char* field;
        size_t offset;
        const char* label;
        const char* typed;
        int32_t saved;
    } cases[] = {
        {tcpPage, "lineEditIP", offsetof(NET_CONFIG_INFO, hostIp), "IP", "10.1", kRefused},
        {tcpPage, "lineEditIP", offsetof(NET_CONFIG_INFO, hostIp), "IP", "10.1.2.3",
         int32_t(ipv4Field(10, 1, 2, 3))},
        {tcpPage, "lineEditSubmask", offsetof(NET_CONFIG_INFO, subnetMask), "Submask",
         "255.255.255", kRefused},
        {tcpPage, "lineEditGateway", offsetof(NET_CONFIG_INFO, gateway), "Gateway", "", kRefused},
        {tcpPage, "lineEditPrimaryDNS", offsetof(NET_CONFIG_INFO, primaryDns), "Primary DNS",
         "8..8.8", kRefused},
        {tcpPage, "lineEditSecDNS", offsetof(NET_CONFIG_INFO, secondaryDns), "Secondary DNS",
         "1.2.3.", kRefused},
        {tcpPage, "lineEditSecDNS", offsetof(NET_CONFIG_INFO, secondaryDns), "Secondary DNS",
         "0.0.0.0", 0},
        {pppoePage, "lineEditIP", offsetof(NET_PPPOE_CONFIG_INFO, ipAddress), "IP", "10.1",
         kRefused},
        {pppoePage, "lineEditIP", offsetof(NET_PPPOE_CONFIG_INFO, ipAddress), "IP", "192.0.2.7",
         int32_t(ipv4Field(192, 0, 2, 7))},
    };
    for (const auto& c : cases) {
        const PageUnderTest under = c.page();
        SCOPED_TRACE(testing::Message() << under.name << " " << c.field << " \"" << c.typed << '"');
        ConfigPageHarness harness;
        std::unique_ptr<CConfigPageBase> page(under.build());
        ASSERT_TRUE(harness.open(page.get()));
        harness.answer(under.record);
        retype(*page, c.field, c.typed);
        // Called without a range, so a stopped save has to give the address tip.
        EXPECT_EQ(saveAndRead(harness, *page, c.offset, c.label), c.saved);
    }
}

namespace {

// The fields that name a service's server, with the switch that turns the service on.
struct ServerField
{
    PageUnderTest (*page)();
    const char* field;
    const char* label;
    size_t offset;
    // Where the service's switch lies in the record, to check that a save made with the service
    // off really has it off.
    size_t enableOffset;
    size_t width; // of the record's array
};

// For DDNS the two offsets add up: where the array of entries starts, and where the member lies in
// an entry. As the array starts with the first type, that is the entry shown.
const ServerField SERVER_FIELDS[] = {
    {dasPage, "lineEditServerAddr", "Server Address", offsetof(NET_DAS_CONFIG_INFO, serverAddress),
     offsetof(NET_DAS_CONFIG_INFO, enable), sizeof(NET_DAS_CONFIG_INFO::serverAddress)},
    {emailPage, "lineEditSMTPServerAddr", "SMTP Server",
     offsetof(NET_EMAIL_CONFIG_INFO, smtpServer), offsetof(NET_EMAIL_CONFIG_INFO, enable),
     sizeof(NET_EMAIL_CONFIG_INFO::smtpServer)},
    {ftpPage, "lineEditServerAddr", "Server Address", offsetof(NET_FTP_CONFIG_INFO, serverAddress),
     offsetof(NET_FTP_CONFIG_INFO, enable), sizeof(NET_FTP_CONFIG_INFO::serverAddress)},
    // The type shown first.
    {ddnsPage, "lineEditDomain", "Domain",
     offsetof(NET_DDNS_CONFIG_INFO, entries) + offsetof(NET_DDNS_ENTRY, domain),
     offsetof(NET_DDNS_CONFIG_INFO, entries) + offsetof(NET_DDNS_ENTRY, enable),
     sizeof(NET_DDNS_ENTRY::domain)},
};

// The longest name a host-name rule tells, -1 when the tip tells none.
int statedLongest(const QString& tip)
{
    // Tied to the end of the text, so the other numbers in the rule, such as 255 and 63, are not
    // taken for the limit.
    static const QRegularExpression stated(QStringLiteral("(\\d+) characters at most$"));
    const QRegularExpressionMatch match = stated.match(tip);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// A host name of so many characters, its parts within 63.
QString hostNameOf(int length)
{
    // For 64 characters this gives 31 a's, the dot and 32 b's. The length must be at least 4, or
    // the first part would be empty and the name would break the rule.
    const int first = length / 2 - 1;
    return QString(first, QLatin1Char('a')) + QLatin1Char('.') +
           QString(length - first - 1, QLatin1Char('b'));
}

} // namespace

// A server or domain is named by a host name or an address; digits and dots alone, which no host
// name is, must be a whole address, else the save names the field and sends nothing.
TEST(NetworkPages, AServerOfDigitsAndDotsAloneMustBeAnAddress)
{
    // A key that makes a group above 255 is refused as it is typed: the save then tells what the
    // field shows instead.
    const struct
    {
        // "300." could still become a host name. With the 1 after it the first two parts would be
        // numbers, which leaves only an address, and 300 is no group of one, so the field stays at
        // "300.". "10.0.1" is typed without a refusal and found to be unfinished on saving.
        // "10x.0.0.1" begins with a part that is no number and passes as a name.
        const char* typed;
        bool refused;
        const char* left = nullptr;
    } texts[] = {{"300.1.1.1", true, "300."},
                 {"10.0.1", true},
                 {"10.0.0.1", false},
                 {"mail.example.net", false},
                 {"10x.0.0.1", false}};
    for (const ServerField& server : SERVER_FIELDS) {
        for (const auto& text : texts) {
            const PageUnderTest under = server.page();
            SCOPED_TRACE(testing::Message() << under.name << " \"" << text.typed << '"');
            ConfigPageHarness harness;
            std::unique_ptr<CConfigPageBase> page(under.build());
            ASSERT_TRUE(harness.open(page.get()));
            harness.answer(under.record);
            retype(*page, server.field, text.typed);
            // Made after the typing, so the tips for refused keys are not counted and the one
            // expected is the save's.
            QSignalSpy tips(FancyMessageBox::instance(), &FancyMessageBox::tipShown);
            page->onSaveConfig();
            const std::optional<QByteArray> sent = harness.takeSent();
            if (text.refused) {
                EXPECT_EQ(sent, std::nullopt);
                ASSERT_EQ(tips.count(), 1);
                if (text.left) {
                    EXPECT_EQ(tips.first().first().toString(),
                              QStringLiteral("\"%1\" shows %2, not what was typed: type a host "
                                             "name or an address of four numbers from 0 to 255")
                                  .arg(QLatin1String(server.label), QLatin1String(text.left)));
                    continue;
                }
                EXPECT_EQ(tips.first().first().toString(), hostRule(server.label));
                continue;
            }
            EXPECT_EQ(tips.count(), 0);
            ASSERT_TRUE(sent.has_value());
            // Read up to the first NUL, so the comparison is with the text alone and not with the
            // zeros after it.
            EXPECT_EQ(QByteArray(sent->constData() + server.offset), QByteArray(text.typed));
        }
    }
}

// The rule a server field tells states the longest name that field holds: the 64 bytes of its
// record field, each character of a name one byte. A name of that length is taken whole, and a
// character more is refused.
TEST(NetworkPages, AServerFieldsRuleStatesTheLongestNameItHolds)
{
    for (const ServerField& server : SERVER_FIELDS) {
        const PageUnderTest under = server.page();
        SCOPED_TRACE(under.name);
        ConfigPageHarness harness;
        std::unique_ptr<CConfigPageBase> page(under.build());
        ASSERT_TRUE(harness.open(page.get()));
        harness.answer(under.record);
        box(*page, "checkBoxEnable")->setChecked(true);
        QLineEdit* field = retype(*page, server.field, "");
        QSignalSpy tips(FancyMessageBox::instance(), &FancyMessageBox::tipShown);
        // An exclamation mark can occur in no host name, so the tip with the rule is sure to come,
        // and the limit is read from what the operator would see.
        QTest::keyClicks(field, QStringLiteral("!"));
        ASSERT_EQ(tips.count(), 1);
        const int longest = statedLongest(tips.first().first().toString());
        EXPECT_EQ(longest, 64) << tips.first().first().toString().toStdString();
        // Stops the test if no limit was found: hostNameOf() cannot make a valid name of fewer
        // than 4 characters.
        ASSERT_GT(longest, 3);

        const QString name = hostNameOf(longest);
        QTest::keyClicks(field, name);
        EXPECT_EQ(field->text(), name);
        // A letter that would be allowed in a name, so its refusal can only be due to the length.
        QTest::keyClick(field, Qt::Key_C);
        EXPECT_EQ(field->text(), name);
    }
}

// A server field's tooltip tells what its typing keeps to and what its record holds: the rule
// with its longest name, the record's whole array (a name as long fills it without a NUL), and
// its parts of at most 63 characters, so a part typed longer stops where the tooltip says.
TEST(NetworkPages, AServerFieldsTooltipTellsWhatItTakesAndItsRecordHolds)
{
    for (const ServerField& server : SERVER_FIELDS) {
        const PageUnderTest under = server.page();
        SCOPED_TRACE(testing::Message() << under.name << " " << server.label);
        ConfigPageHarness harness;
        std::unique_ptr<CConfigPageBase> page(under.build());
        ASSERT_TRUE(harness.open(page.get()));
        harness.answer(under.record);
        box(*page, "checkBoxEnable")->setChecked(true);
        QLineEdit* field = retype(*page, server.field, "");
        const QString tooltip = field->toolTip();
        // Compared with the size of the array in the record and not with a fixed number, so a
        // change of the record shows here.
        EXPECT_EQ(statedLongest(tooltip), int(server.width)) << tooltip.toStdString();
        EXPECT_TRUE(tooltip.contains(QStringLiteral("parts of 1 to 63"))) << tooltip.toStdString();

        // One part of 64 letters: the 64th is refused with the rule the tooltip tells.
        QSignalSpy tips(FancyMessageBox::instance(), &FancyMessageBox::tipShown);
        QTest::keyClicks(field, QString(64, QLatin1Char('a')));
        // 64 letters in a row would fit the field but not the rule for a part, so it is the part's
        // limit and not the field's that stops the typing.
        EXPECT_EQ(field->text(), QString(63, QLatin1Char('a')));
        ASSERT_EQ(tips.count(), 1);
        EXPECT_EQ(tips.first().first().toString(), tooltip);

        // A name of the longest length is typed whole, a letter more is refused, and the record
        // takes the whole name.
        const QString name = hostNameOf(int(server.width));
        // The pointer belongs to a temporary that lives until the call has ended. Typing the name
        // anew also replaces the 63 letters left from above.
        retype(*page, server.field, qPrintable(name));
        QTest::keyClick(field, Qt::Key_C);
        EXPECT_EQ(field->text(), name);
        page->onSaveConfig();
        const std::optional<QByteArray> sent = harness.takeSent();
        ASSERT_TRUE(sent.has_value());
        // The name takes the array's full width, so the bytes are compared by length: no NUL ends
        // them. The letter refused just before does not hold the save back.
        EXPECT_EQ(sent->mid(qsizetype(server.offset), qsizetype(server.width)), name.toLatin1());
    }
}

// A service switched on with its server or domain left empty can never work: Apply names the
// field and sends nothing. Switched off, the empty field is saved as before.
TEST(NetworkPages, AnEnabledServiceWithNoServerIsNotSaved)
{
    for (const ServerField& server : SERVER_FIELDS) {
        for (const bool enabled : {true, false}) {
            const PageUnderTest under = server.page();
            SCOPED_TRACE(testing::Message() << under.name << (enabled ? " on" : " off"));
            ConfigPageHarness harness;
            std::unique_ptr<CConfigPageBase> page(under.build());
            ASSERT_TRUE(harness.open(page.get()));
            harness.answer(under.record);
            QCheckBox* enable = box(*page, "checkBoxEnable");
            // Switched on first in both rounds, because the field must be enabled for the keys
            // that empty it. After that the switch is set to what the round is about.
            enable->setChecked(true);
            retype(*page, server.field, "");
            enable->setChecked(enabled);
            QSignalSpy tips(FancyMessageBox::instance(), &FancyMessageBox::tipShown);
            page->onSaveConfig();
            const std::optional<QByteArray> sent = harness.takeSent();
            if (enabled) {
                EXPECT_EQ(sent, std::nullopt);
                ASSERT_EQ(tips.count(), 1);
                EXPECT_EQ(tips.first().first().toString(),
                          QStringLiteral("\"%1\" is empty: enter it, or clear \"Enable\"")
                              .arg(QLatin1String(server.label)));
                continue;
            }
            EXPECT_EQ(tips.count(), 0);
            ASSERT_TRUE(sent.has_value());
            EXPECT_EQ(sent->at(qsizetype(server.enableOffset)), 0);
            // A first byte of 0 is an empty text in the record.
            EXPECT_EQ(sent->at(qsizetype(server.offset)), 0);
        }
    }
}

// A number from the record that its field cannot take is shown as it is, and the page does not
// send it as 0 or cut: the save names the field and its range.
TEST(NetworkPages, ANumberOutOfRangeFromTheRecordStopsTheSave)
{
    const struct
    {
        PageUnderTest (*page)();
        const char* field;
        size_t offset;
        const char* label;
        int32_t stored;
        // The range of the ports, which most rows are about; the rows for the MTU and the file
        // length give their own.
        const char* range = "1 to 65535";
    } cases[] = {
        {tcpPage, "lineEditTCPPort", offsetof(NET_CONFIG_INFO, tcpPort), "TCP Port", -3},
        {tcpPage, "lineEditHttpPort", offsetof(NET_CONFIG_INFO, httpPort), "Http Port", 70000},
        {tcpPage, "lineEditHttpPort", offsetof(NET_CONFIG_INFO, httpPort), "Http Port", 0},
        {dasPage, "lineEditServerPort", offsetof(NET_DAS_CONFIG_INFO, serverPort), "Server Port",
         -2},
        {cloudPage, "lineEditMTU", offsetof(NET_CLOUD_CONFIG_INFO, mtu), "MTU", -1, "576 to 1500"},
        {emailPage, "lineEditSMTPPort", offsetof(NET_EMAIL_CONFIG_INFO, smtpPort), "Port", -25},
        {ftpPage, "lineEditServerPort", offsetof(NET_FTP_CONFIG_INFO, serverPort), "Server Port",
         -7},
        {ftpPage, "lineEditMaxFileLen", offsetof(NET_FTP_CONFIG_INFO, maxFileLength),
         "Max File Len", 100000, "0 to 99999"},
        {ftpPage, "lineEditMaxFileLen", offsetof(NET_FTP_CONFIG_INFO, maxFileLength),
         "Max File Len", -1, "0 to 99999"},
        {ftpPage, "lineEditServerPort", offsetof(NET_FTP_CONFIG_INFO, serverPort), "Server Port",
         0},
        {ftpPage, "lineEditServerPort", offsetof(NET_FTP_CONFIG_INFO, serverPort), "Server Port",
         70000},
        {rtspPage, "lineEditPort", offsetof(NET_RTSP_CONFIG_INFO, port), "Port", 0},
        {rtspPage, "lineEditPort", offsetof(NET_RTSP_CONFIG_INFO, port), "Port", 65536},
        {cloudPage, "lineEditMTU", offsetof(NET_CLOUD_CONFIG_INFO, mtu), "MTU", 0, "576 to 1500"},
        {cloudPage, "lineEditMTU", offsetof(NET_CLOUD_CONFIG_INFO, mtu), "MTU", 9000,
         "576 to 1500"},
    };
    for (const auto& c : cases) {
        const PageUnderTest under = c.page();
        SCOPED_TRACE(testing::Message() << under.name << " " << c.field << " " << c.stored);
        ConfigPageHarness harness;
        std::unique_ptr<CConfigPageBase> page(under.build());
        ASSERT_TRUE(harness.open(page.get()));
        // The number is written straight into the bytes, past any check of the page, as a device
        // could send it.
        harness.answer(withInt32(under.record, c.offset, c.stored));
        EXPECT_EQ(edit(*page, c.field)->text(), QString::number(c.stored));
        // The field was not typed in, so no text is passed for what a refused key left. A tip that
        // spoke of typing would be recorded as a failure here.
        EXPECT_EQ(saveAndRead(harness, *page, c.offset, c.label, c.range), kOutOfRange);
    }
}

// The mail test sends the record as a save does, so it stops at the same fields.
TEST(EmailPage, TestStopsAtAPortOutOfRange)
{
    ConfigPageHarness harness;
    CNetEmailConfig page;
    ASSERT_TRUE(harness.open(&page));
    NET_EMAIL_CONFIG_INFO record = emailRecord();
    record.smtpPort = 0;
    harness.answer(record);
    QSignalSpy tips(FancyMessageBox::instance(), &FancyMessageBox::tipShown);
    // The record comes from the device with port 0 and nobody edits it. The test still checks it,
    // as a save would.
    testButton(page)->click();
    // The label does not even show that a check has begun, and the button stays usable because
    // nothing is on its way.
    EXPECT_EQ(status(page), QString());
    EXPECT_TRUE(testButton(page)->isEnabled());
    ASSERT_EQ(tips.count(), 1);
    EXPECT_EQ(tips.first().first().toString(), rangeTip("Port", "1 to 65535"));
}

namespace {

// A text field, its label, and the record field of width bytes it is saved into.
struct TextFieldCase
{
    PageUnderTest (*page)();
    const char* field;
    const char* label;
    size_t offset;
    // In bytes, not characters. The two differ as soon as a text holds a letter outside ASCII.
    size_t width;
};

// Takes offset and width from the same member, so that a row cannot pair the place of one field
// with the size of another. It also accepts an element of an array, as the DDNS rows need.
#define TEXT_FIELD(page, name, label, Record, member)                                              \
    {                                                                                              \
        page, name, label, offsetof(Record, member), sizeof(Record::member)                        \
    }

const TextFieldCase TEXT_FIELD_CASES[] = {
    TEXT_FIELD(dasPage, "lineEditSerialNO", "SerialNO", NET_DAS_CONFIG_INFO, serialNumber),
    TEXT_FIELD(dasPage, "lineEditServerAddr", "Server Address", NET_DAS_CONFIG_INFO, serverAddress),
    TEXT_FIELD(dasPage, "lineEditUserName", "UserName", NET_DAS_CONFIG_INFO, userName),
    TEXT_FIELD(dasPage, "lineEditPassword", "Password", NET_DAS_CONFIG_INFO, password),
    TEXT_FIELD(emailPage, "lineEditSMTPServerAddr", "SMTP Server", NET_EMAIL_CONFIG_INFO,
               smtpServer),
    TEXT_FIELD(emailPage, "lineEditUserName", "UserName", NET_EMAIL_CONFIG_INFO, userName),
    TEXT_FIELD(emailPage, "lineEditPassword", "Password", NET_EMAIL_CONFIG_INFO, password),
    TEXT_FIELD(emailPage, "lineEditSendor", "Sendor", NET_EMAIL_CONFIG_INFO, sender),
    TEXT_FIELD(emailPage, "lineEditRecipient", "Recipient", NET_EMAIL_CONFIG_INFO, recipient),
    TEXT_FIELD(emailPage, "lineEditSubject", "Subject", NET_EMAIL_CONFIG_INFO, subject),
    TEXT_FIELD(ftpPage, "lineEditServerAddr", "Server Address", NET_FTP_CONFIG_INFO, serverAddress),
    TEXT_FIELD(ftpPage, "lineEditUserName", "UserName", NET_FTP_CONFIG_INFO, userName),
    TEXT_FIELD(ftpPage, "lineEditPassword", "Password", NET_FTP_CONFIG_INFO, password),
    TEXT_FIELD(ftpPage, "lineEditRemotePath", "Remote Path", NET_FTP_CONFIG_INFO, remotePath),
    // The first type's entry, shown when the record comes.
    TEXT_FIELD(ddnsPage, "lineEditDomain", "Domain", NET_DDNS_CONFIG_INFO, entries[0].domain),
    TEXT_FIELD(ddnsPage, "lineEditUserName", "UserName", NET_DDNS_CONFIG_INFO, entries[0].userName),
    TEXT_FIELD(ddnsPage, "lineEditPassword", "Password", NET_DDNS_CONFIG_INFO, entries[0].password),
    TEXT_FIELD(pppoePage, "lineEditUserName", "UserName", NET_PPPOE_CONFIG_INFO, userName),
    TEXT_FIELD(pppoePage, "lineEditPassword", "Password", NET_PPPOE_CONFIG_INFO, password),
};

#undef TEXT_FIELD

} // namespace

// Typed up to the record field's width in bytes: a character or paste that would not fit whole
// is refused with a tip that names the field and its limit, which its tooltip tells too, so what
// is saved is what the field shows, filling the record field without a NUL.
TEST(NetworkPages, TextFieldsTakeNoMoreThanTheirRecordField)
{
    for (const TextFieldCase& c : TEXT_FIELD_CASES) {
        const PageUnderTest under = c.page();
        SCOPED_TRACE(testing::Message() << under.name << " " << c.field);
        ConfigPageHarness harness;
        std::unique_ptr<CConfigPageBase> page(under.build());
        ASSERT_TRUE(harness.open(page.get()));
        harness.answer(under.record);
        QLineEdit* field = edit(*page, c.field);
        // A field that takes a host name tells its rule, which states the same limit.
        const bool hostName = CAddressField::of(field) != nullptr;
        if (hostName) {
            EXPECT_EQ(field->toolTip(), hostRule(c.label));
        } else {
            const QString limit = QStringLiteral("At most %1 bytes").arg(c.width);
            EXPECT_TRUE(field->toolTip().startsWith(limit)) << field->toolTip().toStdString();
        }
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        // "ä" takes two bytes, one more than is left after the a's. In a field that takes a host
        // name a dot keeps the parts within 63 characters.
        QString fits = QString(qsizetype(c.width - 1), QLatin1Char('a'));
        if (hostName)
            fits[qsizetype(c.width / 2)] = QLatin1Char('.');
        QTest::keyClicks(field, fits);
        QSignalSpy tips(FancyMessageBox::instance(), &FancyMessageBox::tipShown);
        // The test's key events carry Latin-1 only; an input method inserts a character so.
        field->insert(QString::fromUtf8("ä"));
        QTest::keyClicks(field, QStringLiteral("bc"));
        const QString shown = fits + QLatin1Char('b');
        EXPECT_EQ(field->text(), shown);
        field->selectAll();
        // One byte too long for an empty field. The paste replaces the selection, so it is judged
        // by its own length; it is refused as a whole and not cut to fit.
        field->insert(QString(qsizetype(c.width + 1), QLatin1Char('p')));
        EXPECT_EQ(field->text(), shown);
        const QString refusal = QStringLiteral("\"%1\" takes at most %2 bytes")
                                    .arg(QLatin1String(c.label))
                                    .arg(c.width);
        // The two-byte letter, the c and the paste. Fields that take a host name give the same tip
        // about bytes here, not the one about their rule.
        EXPECT_EQ(tips.count(), 3);
        for (const QList<QVariant>& tip : tips)
            EXPECT_EQ(tip.first().toString(), refusal);
        page->onSaveConfig();
        const std::optional<QByteArray> sent = harness.takeSent();
        // The save goes through although keys were refused. A text refused for its length does not
        // hold back the save as a refused digit does in a number field.
        ASSERT_TRUE(sent.has_value());
        EXPECT_EQ(sent->mid(qsizetype(c.offset), qsizetype(c.width)), shown.toUtf8());
    }
}

// A text of the record that grows past its field on its way through the local code page (bytes
// that are no UTF-8 come back as three-byte replacement characters) is not cut on saving: the
// save names the field and sends nothing.
TEST(NetworkPages, ATextThatNoLongerFitsStopsTheSave)
{
    for (const TextFieldCase& c : TEXT_FIELD_CASES) {
        const PageUnderTest under = c.page();
        SCOPED_TRACE(testing::Message() << under.name << " " << c.field);
        ConfigPageHarness harness;
        std::unique_ptr<CConfigPageBase> page(under.build());
        ASSERT_TRUE(harness.open(page.get()));
        QByteArray record = under.record;
        // Each 0xE9 byte is no UTF-8 by itself and becomes a replacement character of three bytes,
        // so a field of 64 bytes would need 192 on the way back.
        record.replace(qsizetype(c.offset), qsizetype(c.width),
                       QByteArray(qsizetype(c.width), '\xe9'));
        // Made before the record arrives, so it would also catch a tip given while loading. The
        // last tip is the one compared, as that is the save's.
        QSignalSpy tips(FancyMessageBox::instance(), &FancyMessageBox::tipShown);
        harness.answer(record);
        page->onSaveConfig();
        EXPECT_EQ(harness.takeSent(), std::nullopt);
        ASSERT_FALSE(tips.isEmpty());
        // The replacement characters break a host name's rule before its length.
        EXPECT_EQ(tips.last().first().toString(),
                  CAddressField::of(edit(*page, c.field))
                      ? hostRule(c.label)
                      : QStringLiteral("\"%1\" takes at most %2 bytes")
                            .arg(QLatin1String(c.label))
                            .arg(c.width));
    }
}
