// The "Network" function over the real library and an emulated recorder: which tabs a device
// gets, the restart question of a new address, every page's edits reaching the device, the mail
// server test, reads that fail and pages replaced while their reads are out.
#include "cnetddnsconfig.h"
#include "cnetemailconfig.h"
#include "cnettcpipconfig.h"
#include "cnetworkconfig.h"
#include "configfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <cstddef>
#include <cstring>

namespace {

// A size that differs from the record's is a recorded failure, not a stop. The copy takes the
// smaller of the two sizes, so a short answer leaves zeros in the rest of the record and a long
// one is not written past it.
template <class Record> Record recordOf(const std::vector<uint8_t>& bytes)
{
    Record record{};
    EXPECT_EQ(bytes.size(), sizeof record);
    std::memcpy(&record, bytes.data(), std::min(bytes.size(), sizeof record));
    return record;
}

// The inverse of recordOf(): the object as it lies in memory, so that a record changed field by
// field can be compared with the device's bytes in one step.
template <class Record> std::vector<uint8_t> bytesOf(const Record& record)
{
    const auto* p = reinterpret_cast<const uint8_t*>(&record);
    return std::vector<uint8_t>(p, p + sizeof record);
}

// The whole field is zeroed first, so a shorter text leaves nothing of the longer one before it; a
// comparison of whole records would show such a remainder. A text of N bytes or more fills the
// field and leaves no NUL.
template <size_t N> void setText(char (&field)[N], const char* text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text, std::min(N, std::strlen(text)));
}

uint32_t ipv4Field(uint8_t a, uint8_t b, uint8_t c, uint8_t d)
{
    const uint8_t bytes[4] = {a, b, c, d};
    uint32_t field;
    std::memcpy(&field, bytes, sizeof field);
    return field;
}

// Found by object name anywhere below the page, null when there is none. The callers use the
// result at once, so a widget renamed in a page has to be renamed here too.
QLineEdit* edit(QWidget* page, const char* name)
{
    return page->findChild<QLineEdit*>(QLatin1String(name));
}

QCheckBox* box(QWidget* page, const char* name)
{
    return page->findChild<QCheckBox*>(QLatin1String(name));
}

} // namespace

// A test calls one of the start functions first, then openNetwork(), and then showTab() for the
// tabs other than TCP/IP. The later helpers work on m_network, which is null until startWith() has
// found the page in the window.
class NetworkRoad : public ConfigFixture
{
protected:
    // A recorder with the capabilities given (its own seeded ones without), bound whole.
    void start()
    {
        startWith([] {});
    }
    // An empty list is not the same as start() without arguments: seedFunctions() still runs and
    // states that nothing is offered, which gives TCP/IP alone, while the recorder's own seed
    // gives eight tabs.
    void start(std::initializer_list<int> functions)
    {
        startWith([&] { seedFunctions(functions); });
    }
    // The seed runs once the device is started and before the window opens and binds it, so the
    // capabilities are in place by the time the window can ask for them.
    void startWith(const std::function<void()>& seed)
    {
        m_id = startDevice(recorder());
        seed();
        openWindow();
        bind(m_id, -1);
        m_network = qobject_cast<CNetworkConfig*>(m_window->functionPage(NetworkFunction));
        // A fatal assertion in a helper ends the helper, not the test that called it: the test
        // goes on with a null m_network.
        ASSERT_NE(m_network, nullptr);
    }

    // Opens "Network" from the panel; its TCP/IP page once its record came.
    CNetTCPIPConfig* openNetwork(bool waitForRecord = true)
    {
        // The button's way needs an enabled panel and so waits for the panel's record. Without the
        // wait the panel's signal is emitted directly, which opens the page even while reads are
        // still out; the test of replaced pages depends on that.
        if (waitForRecord) {
            // The panel asks for its record again each time it shows.
            EXPECT_TRUE(QTest::qWaitFor([&] { return m_window->panel()->isEnabled(); }, 10000));
            functionButton("Network")->click();
        } else
            emit m_window->panel()->functionSelected(NetworkFunction);
        EXPECT_EQ(m_window->currentPage(), m_network);
        auto* page = qobject_cast<CNetTCPIPConfig*>(m_network->tabs()->widget(0));
        EXPECT_NE(page, nullptr);
        // A page is enabled once its record has come, so isEnabled() serves as the sign that its
        // fields hold the device's values. The null check keeps a failed cast from being
        // dereferenced in the wait.
        if (page && waitForRecord) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return page->isEnabled(); }, 10000));
        }
        return page;
    }

    QStringList tabTexts() const
    {
        QStringList texts;
        for (int i = 0; i < m_network->tabs()->count(); ++i)
            texts << m_network->tabs()->tabText(i);
        return texts;
    }

    // Makes a tab current and waits for its record.
    QWidget* showTab(const QString& text)
    {
        QTabWidget* tabs = m_network->tabs();
        // A text that is not among the tabs gives -1. That is recorded as a failure, but the
        // helper goes on with the tab that was current before, so the failures after it may only
        // be its consequence.
        const int index = int(tabTexts().indexOf(text));
        EXPECT_GE(index, 0) << text.toStdString();
        tabs->setCurrentIndex(index);
        QWidget* page = tabs->currentWidget();
        EXPECT_TRUE(QTest::qWaitFor([&] { return page->isEnabled(); }, 10000));
        return page;
    }

    // The count is a total since the device started. Callers therefore read it before their click
    // and wait for one more. The wait accepts more writes than asked for; a test that needs
    // exactly one compares the count again afterwards.
    bool waitForWrites(int32_t command, int count)
    {
        return waitFor([&] {
            // The window's own work runs in this thread's event loop, so each poll has to let Qt
            // deliver what is pending.
            QCoreApplication::processEvents();
            return m_sim->configStore().writeCount(0, command) >= count;
        });
    }

    // The service pages share one command and are told apart by the sub code: 22 is DAS, 25 Cloud,
    // 3 Email, 12 FTP, 2 DDNS, 6 PPPOE and 19 RTSP. TCP/IP has a command of its own.
    std::vector<uint8_t> service(int32_t subCode)
    {
        return m_sim->configStore().record(0, MORROW_CMD_NET_SERVICE, subCode);
    }

    int m_id = 0;
    // Looked up in the window by startWith() and not deleted by the fixture.
    CNetworkConfig* m_network = nullptr;
};

TEST_F(NetworkRoad, EightTabsInOrderAndTcpIpShowsTheDevicesAddress)
{
    start();
    CNetTCPIPConfig* page = openNetwork();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(tabTexts(),
              QStringList({"TCP/IP", "DAS", "Cloud", "Email", "FTP", "DDNS", "PPPOE", "RTSP"}));
    EXPECT_EQ(edit(page, "lineEditIP")->text(), "192.168.1.10");
    EXPECT_EQ(edit(page, "lineEditSubmask")->text(), "255.255.255.0");
    EXPECT_EQ(edit(page, "lineEditGateway")->text(), "192.168.1.1");
    EXPECT_EQ(edit(page, "lineEditTCPPort")->text(), "34567");
    EXPECT_EQ(edit(page, "lineEditMAC")->text(), "00:11:22:33:44:55");
    // Another tab current, and back: every show starts at TCP/IP with new pages.
    showTab("FTP");
    m_window->onReturnMainPanel();
    openNetwork();
    EXPECT_EQ(m_network->tabs()->currentIndex(), 0);
    // Two shows have built two sets of pages. Eight, and not sixteen, tells that the first set was
    // deleted and not merely taken out of the tabs.
    EXPECT_EQ(m_network->findChildren<CConfigPageBase*>().size(), 8);
}

TEST_F(NetworkRoad, ACapabilityOfRtspAloneGivesTcpIpAndRtsp)
{
    // TCP/IP has no entry in the list and still comes first: it does not depend on a capability.
    start({SDK_FUNC_RTSP});
    openNetwork();
    EXPECT_EQ(tabTexts(), QStringList({"TCP/IP", "RTSP"}));
}

TEST_F(NetworkRoad, NoCapabilitiesGiveTcpIpAlone)
{
    start(std::initializer_list<int>{});
    openNetwork();
    EXPECT_EQ(tabTexts(), QStringList({"TCP/IP"}));
}

// Three saves in one session, each with another answer to the question. The address is stored
// whatever the answer is; the answer decides about the reboot alone, and closing the box with
// Escape counts as "No".
TEST_F(NetworkRoad, ANewAddressAsksToRestartAndRebootsOnlyOnYes)
{
    start();
    CNetTCPIPConfig* page = openNetwork();
    ASSERT_NE(page, nullptr);
    struct Answer
    {
        const char* what;
        std::function<void(CMessageBox*)> act;
        // The total served since the start, not the number of this round. That works because "Yes"
        // comes last: 0, 0, then 1.
        int reboots;
    };
    const Answer answers[] = {
        {"No", [](CMessageBox* b) { QuestionAnswerer::press(b, "No"); }, 0},
        {"Escape", [](CMessageBox* b) { QTest::keyClick(b, Qt::Key_Escape); }, 0},
        {"Yes", [](CMessageBox* b) { QuestionAnswerer::press(b, "Yes"); }, 1},
    };
    uint8_t host = 20;
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.what);
        ++host;
        edit(page, "lineEditIP")->setText(QStringLiteral("10.0.0.%1").arg(host));
        edit(page, "lineEditGateway")->setText(QStringLiteral("10.0.0.254"));
        // Set up before the click, because the question comes by itself once the save is answered
        // and the answerer has to be there to meet it.
        QuestionAnswerer answerer(a.act);
        childButton(m_network, "Apply")->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !answerer.text.isEmpty(); }, 10000))
            << m_tips.join('|').toStdString();
        EXPECT_EQ(answerer.text, "Save ConfigSuccess,Take effect affter reboot device,Whether to "
                                 "restart immediately?");
        EXPECT_EQ(rebootsServed(), a.reboots);
        const auto held =
            recordOf<NET_CONFIG_INFO>(m_sim->configStore().record(0, MORROW_CMD_NET_COMMON, -1));
        EXPECT_EQ(held.hostIp, ipv4Field(10, 0, 0, host));
        EXPECT_EQ(held.gateway, ipv4Field(10, 0, 0, 254));
        // The mask and the port were not edited and must come back as the device had them.
        EXPECT_EQ(held.subnetMask, ipv4Field(255, 255, 255, 0));
        EXPECT_EQ(held.tcpPort, 34567);
        EXPECT_EQ(m_window->currentPage(), m_network);
    }
    // The question takes the place of the usual save tip, so no round may have added one.
    EXPECT_TRUE(m_tips.filter("Save Config").isEmpty());
}

// An unfinished address, or one a refused digit cut short, is never sent: the device would take
// it and, restarted, be out of reach. The page names the field; typed again whole, the address
// goes out and the restart is asked.
TEST_F(NetworkRoad, AnUnfinishedOrCutAddressIsRefusedAndNothingIsSent)
{
    start();
    CNetTCPIPConfig* page = openNetwork();
    ASSERT_NE(page, nullptr);
    QLineEdit* ip = edit(page, "lineEditIP");
    // Delete empties the selected field and home() puts the cursor at the first group. The address
    // field has fixed places for its groups, so typing has to start from the left end for the keys
    // to land where an operator's would.
    const auto retype = [ip](const QString& keys) {
        ip->setFocus();
        ip->selectAll();
        QTest::keyClick(ip, Qt::Key_Delete);
        ip->home(false);
        QTest::keyClicks(ip, keys);
    };
    const struct
    {
        const char* typed;
        const char* tip;
    } refusals[] = {
        {"10.1", "\"IP\" takes an address of four numbers from 0 to 255"},
        {"300.1.1.1", "\"IP\" shows 30.1.1.1, not what was typed: type an address of four "
                      "numbers from 0 to 255"},
    };
    for (const auto& [typed, tip] : refusals) {
        SCOPED_TRACE(typed);
        retype(QLatin1String(typed));
        // Were the address sent, the device's restart question would come.
        QuestionAnswerer unasked([](CMessageBox* b) { QuestionAnswerer::press(b, "No"); });
        childButton(m_network, "Apply")->click();
        EXPECT_TRUE(waitForTip(QLatin1String(tip)));
        EXPECT_EQ(rebootsServed(), 0);
        // Counted since the start: neither of the two rounds may have written.
        EXPECT_EQ(m_sim->configStore().writeCount(0, MORROW_CMD_NET_COMMON), 0);
        EXPECT_TRUE(unasked.text.isEmpty()) << unasked.text.toStdString();
    }

    // Typing the address anew lifts the refusal left by the second round. This is the first write
    // of the test, and answering "No" keeps the device running.
    retype(QStringLiteral("10.1.2.3"));
    QuestionAnswerer answerer([](CMessageBox* b) { QuestionAnswerer::press(b, "No"); });
    childButton(m_network, "Apply")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answerer.text.isEmpty(); }, 10000));
    const auto held =
        recordOf<NET_CONFIG_INFO>(m_sim->configStore().record(0, MORROW_CMD_NET_COMMON, -1));
    EXPECT_EQ(held.hostIp, ipv4Field(10, 1, 2, 3));
    EXPECT_EQ(rebootsServed(), 0);
}

// A server's host name that breaks the rule is never sent: the refused keys are told as they are
// typed, and Apply names the field. Typed again by the rule, the name goes out alone.
TEST_F(NetworkRoad, AHostNameThatBreaksItsRuleIsRefusedAndNothingIsSent)
{
    start();
    openNetwork();
    const QString retype = QStringLiteral(
        ", not what was typed: type a host name or an address of four numbers from 0 to 255");
    const struct
    {
        const char* tab;
        int32_t subCode;
        const char* field;
        const char* name;
        const char* typed;
        const char* shown;
        // Counted from the start of the record as the device stores it. For DDNS that record is an
        // array of entries, so the offset in NET_DDNS_ENTRY leads to the first type's domain.
        size_t offset;
    } rows[] = {
        {"DAS", 22, "lineEditServerAddr", "Server Address", "relay-7.example.org x!",
         "relay-7.example.orgx", offsetof(NET_DAS_CONFIG_INFO, serverAddress)},
        {"FTP", 12, "lineEditServerAddr", "Server Address", "ftp server#1", "ftpserver1",
         offsetof(NET_FTP_CONFIG_INFO, serverAddress)},
        {"Email", 3, "lineEditSMTPServerAddr", "SMTP Server", "mail host", "mailhost",
         offsetof(NET_EMAIL_CONFIG_INFO, smtpServer)},
        {"DDNS", 2, "lineEditDomain", "Domain", "my cam!", "mycam",
         offsetof(NET_DDNS_ENTRY, domain)},
        {"DAS", 22, "lineEditServerAddr", "Server Address", "1.2.3.4x", "1.2.3.4",
         offsetof(NET_DAS_CONFIG_INFO, serverAddress)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        QWidget* page = showTab(QString::fromLatin1(row.tab));
        // The server field is disabled while the service is off, and a disabled field takes no
        // keys.
        box(page, "checkBoxEnable")->setChecked(true);
        QLineEdit* server = edit(page, row.field);
        server->setFocus();
        server->selectAll();
        QTest::keyClick(server, Qt::Key_Delete);
        // Emptied before the typing, so that a tip of the row before cannot satisfy the check
        // below.
        m_tips.clear();
        QTest::keyClicks(server, QLatin1String(row.typed));
        EXPECT_EQ(server->text(), QLatin1String(row.shown));
        // Told at the refused keystroke, before any save.
        EXPECT_FALSE(m_tips
                         .filter(QStringLiteral("\"%1\" takes an address of four numbers from 0 to "
                                                "255 or a host name")
                                     .arg(QLatin1String(row.name)))
                         .isEmpty());
        const int writes = m_sim->configStore().writeCount(0, MORROW_CMD_NET_SERVICE);
        childButton(m_network, "Apply")->click();
        EXPECT_TRUE(waitForTip(QStringLiteral("\"%1\" shows %2")
                                   .arg(QLatin1String(row.name), QLatin1String(row.shown)) +
                               retype));
        EXPECT_EQ(server->text(), QLatin1String(row.shown));

        // Typing over the whole selection replaces the text that a refusal had cut, which makes
        // the field the operator's again.
        server->selectAll();
        QTest::keyClicks(server, QStringLiteral("relay-7.example.org"));
        childButton(m_network, "Apply")->click();
        ASSERT_TRUE(waitForWrites(MORROW_CMD_NET_SERVICE, writes + 1));
        const std::vector<uint8_t> held = service(row.subCode);
        // The name has 19 characters; the 20th byte compared is the NUL after it, which shows that
        // nothing of a longer text is left. The size is checked first because the bytes are read
        // by pointer.
        ASSERT_GE(held.size(), row.offset + 20);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(held.data() + row.offset), 20),
                  QByteArray("relay-7.example.org", 20));
        // The wait above is content with one write or more. This makes it exactly one, so the
        // refused Apply did not send anything late either.
        EXPECT_EQ(m_sim->configStore().writeCount(0, MORROW_CMD_NET_SERVICE), writes + 1);
    }
}

// Each service page: edits through its widgets reach the device, every other byte as it was.
TEST_F(NetworkRoad, EveryServicePageSavesItsEditsAndKeepsTheRest)
{
    start();
    openNetwork();
    const struct
    {
        const char* tab;
        int32_t subCode;
        // Each row holds the same change twice: edit makes it through the widgets and expect makes
        // it in a copy of the stored bytes. Whatever expect does not touch has to survive the
        // save.
        std::function<void(QWidget*)> edit;
        std::function<void(std::vector<uint8_t>&)> expect;
    } rows[] = {
        {"DAS", 22,
         [](QWidget* page) {
             box(page, "checkBoxEnable")->setChecked(true);
             edit(page, "lineEditServerAddr")->setText("das2.example.net");
             edit(page, "lineEditServerPort")->setText("9600");
             edit(page, "lineEditPassword")->setText("das-pw");
         },
         [](std::vector<uint8_t>& bytes) {
             auto r = recordOf<NET_DAS_CONFIG_INFO>(bytes);
             r.enable = 1;
             setText(r.serverAddress, "das2.example.net");
             r.serverPort = 9600;
             setText(r.password, "das-pw");
             bytes = bytesOf(r);
         }},
        {"Cloud", 25,
         [](QWidget* page) {
             box(page, "checkBoxEnabe")->setChecked(false);
             edit(page, "lineEditMTU")->setText("1500");
         },
         [](std::vector<uint8_t>& bytes) {
             auto r = recordOf<NET_CLOUD_CONFIG_INFO>(bytes);
             r.enable = 0;
             r.mtu = 1500;
             bytes = bytesOf(r);
         }},
        {"Email", 3,
         [](QWidget* page) {
             EXPECT_EQ(edit(page, "lineEditRecipient")->text(), "");
             box(page, "checkBoxEnable")->setChecked(true);
             box(page, "checkBoxSafeConnection")->setChecked(true);
             edit(page, "lineEditSMTPPort")->setText("465");
             edit(page, "lineEditPassword")->setText("mail-pw");
         },
         [](std::vector<uint8_t>& bytes) {
             auto r = recordOf<NET_EMAIL_CONFIG_INFO>(bytes);
             r.enable = 1;
             r.safeConnection = 1;
             r.smtpPort = 465;
             setText(r.password, "mail-pw");
             // No recipient is saved as zeros.
             setText(r.recipient, "");
             bytes = bytesOf(r);
         }},
        {"FTP", 12,
         [](QWidget* page) {
             box(page, "checkBoxEnable")->setChecked(true);
             edit(page, "lineEditServerPort")->setText("2121");
             edit(page, "lineEditMaxFileLen")->setText("64");
             edit(page, "lineEditRemotePath")->setText("/up");
         },
         [](std::vector<uint8_t>& bytes) {
             auto r = recordOf<NET_FTP_CONFIG_INFO>(bytes);
             r.enable = 1;
             r.serverPort = 2121;
             r.maxFileLength = 64;
             setText(r.remotePath, "/up");
             bytes = bytesOf(r);
         }},
        {"DDNS", 2,
         [](QWidget* page) {
             auto* types = page->findChild<QComboBox*>(QStringLiteral("comboBoxDDNSType"));
             EXPECT_EQ(types->count(), 3);
             types->setCurrentIndex(1);
             box(page, "checkBoxEnable")->setChecked(true);
             edit(page, "lineEditDomain")->setText("cam.example.net");
         },
         [](std::vector<uint8_t>& bytes) {
             // The lambda returns nothing, so a fatal assertion leaves it early with the bytes
             // unchanged, and the comparison of the row then fails as well.
             ASSERT_EQ(bytes.size(), sizeof(NET_DDNS_ENTRY) * MORROW_DDNS_TYPES);
             NET_DDNS_ENTRY entry{};
             // The second entry, one entry's size into the record, because the combo box was set
             // to index 1. The first and third entries stay as they were.
             std::memcpy(&entry, bytes.data() + sizeof entry, sizeof entry);
             entry.enable = 1;
             setText(entry.domain, "cam.example.net");
             std::memcpy(bytes.data() + sizeof entry, &entry, sizeof entry);
         }},
        {"PPPOE", 6,
         [](QWidget* page) {
             box(page, "checkBoxEnable")->setChecked(true);
             edit(page, "lineEditPassword")->setText("dial-pw");
             // The groups are read as decimal numbers: 010 is 10 and 001 is 1, so the record gets
             // 192.168.10.1.
             edit(page, "lineEditIP")->setText("192.168.010.001");
         },
         [](std::vector<uint8_t>& bytes) {
             auto r = recordOf<NET_PPPOE_CONFIG_INFO>(bytes);
             r.enable = 1;
             setText(r.password, "dial-pw");
             r.ipAddress = ipv4Field(192, 168, 10, 1);
             bytes = bytesOf(r);
         }},
        {"RTSP", 19, [](QWidget* page) { edit(page, "lineEditPort")->setText("8554"); },
         [](std::vector<uint8_t>& bytes) {
             auto r = recordOf<NET_RTSP_CONFIG_INFO>(bytes);
             r.port = 8554;
             bytes = bytesOf(r);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tab);
        // Read before the page is edited, as the state that expect changes.
        std::vector<uint8_t> expected = service(row.subCode);
        QWidget* page = showTab(QString::fromLatin1(row.tab));
        row.edit(page);
        row.expect(expected);
        const int writes = m_sim->configStore().writeCount(0, MORROW_CMD_NET_SERVICE);
        childButton(m_network, "Apply")->click();
        ASSERT_TRUE(waitForWrites(MORROW_CMD_NET_SERVICE, writes + 1));
        EXPECT_EQ(service(row.subCode), expected);
        EXPECT_EQ(m_window->currentPage(), m_network);
    }
    // The device holds a write before its answer has come back as a tip, so the last tip may still
    // be on its way. Seven rows make seven tips.
    EXPECT_TRUE(waitFor([&] {
        QCoreApplication::processEvents();
        return m_tips.filter("Save Config Success").size() == 7;
    }));
}

// The test sends the page's settings under a sub code of their own and the device stores nothing
// of them. The page shows the progress in its status label, and the test button is locked until
// the result is there.
TEST_F(NetworkRoad, MailServerTest)
{
    start();
    openNetwork();
    auto* page = qobject_cast<CNetEmailConfig*>(showTab("Email"));
    ASSERT_NE(page, nullptr);
    QPushButton* test = nullptr;
    for (QPushButton* button : page->findChildren<QPushButton*>())
        if (button->text() == "Test")
            test = button;
    ASSERT_NE(test, nullptr);
    auto* status = page->findChild<QLabel*>(QStringLiteral("labelStatus"));
    box(page, "checkBoxEnable")->setChecked(true);
    const struct
    {
        QString server;
        QString shown;
    } cases[] = {{"smtp.example.net", "Test Success!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        edit(page, "lineEditSMTPServerAddr")->setText(c.server);
        test->click();
        // Holds right after the click because no event has been delivered since: the answer can be
        // taken up only in the wait below.
        EXPECT_EQ(status->text(), "Checking...");
        EXPECT_FALSE(test->isEnabled());
        // Nor does "Enable" let a second test overwrite the record being sent.
        box(page, "checkBoxEnable")->setChecked(false);
        box(page, "checkBoxEnable")->setChecked(true);
        EXPECT_FALSE(test->isEnabled());
        ASSERT_TRUE(QTest::qWaitFor([&] { return status->text() != "Checking..."; }, 10000));
        EXPECT_EQ(status->text(), c.shown);
        EXPECT_TRUE(test->isEnabled());
    }
    // With no server the test can only fail: it is refused naming the field, and nothing goes.
    edit(page, "lineEditSMTPServerAddr")->clear();
    test->click();
    // The result of the test before is still shown. A refused test stops before it sets the label
    // to "Checking...".
    EXPECT_EQ(status->text(), "Test Success!");
    EXPECT_TRUE(test->isEnabled());
    EXPECT_TRUE(waitFor([&] {
        QCoreApplication::processEvents();
        return !m_tips.filter("\"SMTP Server\" is empty").isEmpty();
    }));
    // The device took the test with a server, with the shown settings, and saved nothing; no
    // save tip shows.
    const auto sent = recordOf<NET_EMAIL_CONFIG_INFO>(
        m_sim->configStore().lastWrite(0, MORROW_CMD_NET_SERVICE, 1006));
    EXPECT_EQ(QByteArray(sent.smtpServer), "smtp.example.net");
    EXPECT_EQ(sent.enable, 1);
    EXPECT_EQ(m_sim->configStore().writeCount(0, MORROW_CMD_NET_SERVICE), 1);
    EXPECT_EQ(recordOf<NET_EMAIL_CONFIG_INFO>(service(3)).enable, 0);
    EXPECT_TRUE(m_tips.filter("Save Config").isEmpty());
}

TEST_F(NetworkRoad, AfterAFailedReadApplySendsNothing)
{
    start();
    // Set before the page opens, because the page asks for its record as soon as it shows.
    m_sim->configStore().answerCommand(MORROW_CMD_NET_COMMON, -10002);
    CNetTCPIPConfig* page = openNetwork();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(waitForTip("TCP/IP Get Config Invalid Param"));
    edit(page, "lineEditTCPPort")->setText("1");
    childButton(m_network, "OK")->click();
    // OK goes back to the panel even when there was nothing it could save.
    EXPECT_EQ(m_window->currentPage(), m_window->panel());
    EXPECT_EQ(m_tips.filter("Save Config"),
              QStringList{"TCP/IP Save Config: the page holds no values from the device, so "
                          "nothing was saved"});
    // The port typed above is not in the buffer either: the page did not write its fields into a
    // buffer that holds no record.
    EXPECT_EQ(QByteArray(page->configBuffer(), int(sizeof(NET_CONFIG_INFO))),
              QByteArray(int(sizeof(NET_CONFIG_INFO)), 0));
    EXPECT_EQ(m_sim->configStore().writeCount(0, MORROW_CMD_NET_COMMON), 0);
}

// Replaced pages keep their buffers until their reads are answered; the tabs show one set.
TEST_F(NetworkRoad, PagesReplacedWhileTheirReadsAreOut)
{
    start();
    // With the answers held back, each page of the loop is replaced while its own read is still
    // out.
    m_sim->setAnswerDelay(100);
    int loads = 0;
    QObject receiver;
    // The receiver is the connection's context: when it goes out of scope the connection ends. It
    // is declared after the counter, so it is destroyed first and the lambda cannot run on a
    // counter that is gone.
    QObject::connect(m_window, &CDeviceConfigWidget::updateConfig, &receiver,
                     [&](int code, long, int) { loads += code == OVK_CFG_NET_COMMON; });
    for (int i = 0; i < 10; ++i) {
        openNetwork(false);
        m_window->onReturnMainPanel();
    }
    // The requests of the replaced pages are still out, and their buffers must stay until an
    // answer has been written into them.
    EXPECT_GT(CConfigRequests::instance().keptCount(), 0);
    CNetTCPIPConfig* last = openNetwork(false);
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return last->isEnabled(); }, 20000));
    EXPECT_TRUE(waitFor([&] {
        QCoreApplication::processEvents();
        return CConfigRequests::instance().keptCount() == 0;
    }));
    EXPECT_EQ(m_network->tabs()->count(), 8);
    EXPECT_EQ(m_network->findChildren<CConfigPageBase*>().size(), 8);
    // Eleven reads were started and one is announced, that of the page still there. The answers
    // for the replaced pages end without a signal.
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(edit(last, "lineEditIP")->text(), "192.168.1.10");
    // The delay is taken back before the fixture closes down, so that closing does not wait for
    // slow answers.
    m_sim->setAnswerDelay(0);
}
