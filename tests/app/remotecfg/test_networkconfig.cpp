// The "Network" tab container through the page harness: which tabs the capability record
// gives, the new pages of every show, and what Apply, OK and Cancel send.
#include "cnetemailconfig.h"
#include "cnetworkconfig.h"
#include "configpageharness.h"
#include "morrow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// One capability for each tab except TCP/IP. Their order here differs from that of the tabs, which
// the page decides.
const int ALL_SERVICES[] = {SDK_FUNC_DDNS, SDK_FUNC_EMAIL, SDK_FUNC_PPPOE, SDK_FUNC_FTP,
                            SDK_FUNC_RTSP, SDK_FUNC_DAS,   SDK_FUNC_CLOUD};

// BoundDevice holds a pointer into m_functions, and the page reads the capabilities through it at
// each show. A change made by offer() takes effect with the next show.
class NetworkContainer : public testing::Test
{
protected:
    void SetUp() override { BoundDevice.functions = m_functions.functions; }

    void offer(std::initializer_list<std::pair<int, uint8_t>> bytes)
    {
        // The record is overwritten in place, so the pointer in BoundDevice stays valid, and any
        // capability not listed becomes 0.
        m_functions = SDK_SystemFunction{};
        for (const auto& [index, value] : bytes)
            m_functions.functions[index] = value;
    }

    void offerAll()
    {
        m_functions = SDK_SystemFunction{};
        for (int index : ALL_SERVICES)
            m_functions.functions[index] = 1;
    }

    // Hidden and shown again, as the window does.
    void reshow()
    {
        // The pages are built on showing. A container that was not shown yet is simply shown for
        // the first time.
        m_network.hide();
        m_network.show();
    }

    QStringList tabTexts() const
    {
        QStringList texts;
        for (int i = 0; i < m_network.tabs()->count(); ++i)
            texts << m_network.tabs()->tabText(i);
        return texts;
    }

    QToolButton* button(const QString& text)
    {
        // Restricted to the container's own buttons; those inside the pages are not searched. Null
        // when the text is not found.
        for (QToolButton* b : m_network.findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
            if (b->text() == text)
                return b;
        return nullptr;
    }

    // Device 5 with channel -1. A result sent to the page has to carry the same pair.
    ConfigPageHarness m_harness{5, -1};
    SDK_SystemFunction m_functions{};
    CNetworkConfig m_network;
};

} // namespace

// Any value other than 0 offers a tab, so 2 and 255 count like 1, and a missing record counts like
// one that offers nothing.
TEST_F(NetworkContainer, TabsFollowTheCapabilityRecordInTableOrder)
{
    const QStringList eight = {"TCP/IP", "DAS", "Cloud", "Email", "FTP", "DDNS", "PPPOE", "RTSP"};
    const struct
    {
        const char* what;
        std::function<void()> set;
        QStringList tabs;
    } cases[] = {
        {"none", [&] { offer({}); }, {"TCP/IP"}},
        {"all", [&] { offerAll(); }, eight},
        {"RTSP as 2",
         [&] {
             offer({{SDK_FUNC_RTSP, 2}});
         },
         {"TCP/IP", "RTSP"}},
        {"RTSP as 255",
         [&] {
             offer({{SDK_FUNC_RTSP, 255}});
         },
         {"TCP/IP", "RTSP"}},
        {"cloud and DDNS",
         [&] {
             offer({{SDK_FUNC_DDNS, 1}, {SDK_FUNC_CLOUD, 1}});
         },
         {"TCP/IP", "Cloud", "DDNS"}},
        {"no record", [&] { BoundDevice.functions = nullptr; }, {"TCP/IP"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        reshow();
        EXPECT_EQ(tabTexts(), c.tabs);
        EXPECT_EQ(m_network.tabs()->currentIndex(), 0);
        // Only the current page asked for its record.
        EXPECT_EQ(m_harness.requestedCode(), OVK_CFG_NET_COMMON);
        EXPECT_EQ(m_network.findChildren<CConfigPageBase*>().size(), c.tabs.size());
        // The last case sets the pointer to null. It is restored after each case, so the order of
        // the cases does not matter.
        BoundDevice.functions = m_functions.functions;
    }
}

TEST_F(NetworkContainer, EveryShowBuildsNewPagesStartingAtTcpIp)
{
    offerAll();
    m_network.show();
    m_network.tabs()->setCurrentIndex(4);
    EXPECT_EQ(m_harness.requestedCode(), OVK_CFG_NET_FTP);
    // A QPointer turns null when its object is deleted, which shows that hiding and showing
    // deletes the old pages at once.
    const QPointer<QWidget> ftp = m_network.tabs()->currentWidget();
    reshow();
    EXPECT_TRUE(ftp.isNull());
    EXPECT_EQ(m_network.tabs()->currentIndex(), 0);
    EXPECT_EQ(m_network.findChildren<CConfigPageBase*>().size(), 8);
}

// Only the current tab is saved; an edit on another tab is dropped.
TEST_F(NetworkContainer, ApplyAndOkSaveTheCurrentTabOnly)
{
    offerAll();
    m_network.show();
    m_harness.answer(NET_CONFIG_INFO{});
    // An edit on a page that is then left. Nothing of it may show up in the saves below.
    m_network.tabs()->widget(0)->findChild<QLineEdit*>("lineEditTCPPort")->setText("99");
    m_network.tabs()->setCurrentIndex(4);
    auto* ftp = qobject_cast<CConfigPageBase*>(m_network.tabs()->currentWidget());
    ASSERT_NE(ftp, nullptr);
    NET_FTP_CONFIG_INFO record{};
    record.serverPort = 21;
    m_harness.answer(record);
    QSignalSpy saves(ftp, &CConfigPageBase::saveConfig);
    QSignalSpy returns(&m_network, &CNetworkConfig::returnToMainPanel);

    // Two clicks show that the page stays open after Apply and can be saved again.
    button("Apply")->click();
    button("Apply")->click();
    EXPECT_EQ(saves.size(), 2);
    EXPECT_EQ(returns.size(), 0);
    button("OK")->click();
    EXPECT_EQ(saves.size(), 3);
    EXPECT_EQ(returns.size(), 1);
    EXPECT_EQ(m_harness.sentCode(), OVK_CFG_NET_FTP);
    // Taking the record empties the harness, so that finding nothing after Cancel proves that
    // Cancel sent nothing.
    EXPECT_EQ(m_harness.takeSent()->size(), int(sizeof(NET_FTP_CONFIG_INFO)));

    button("Cancel")->click();
    EXPECT_EQ(saves.size(), 3);
    EXPECT_EQ(returns.size(), 2);
    EXPECT_EQ(m_harness.takeSent(), std::nullopt);
}

// A test result reaches the e-mail page of the latest show.
TEST_F(NetworkContainer, MailTestResultsReachTheLatestEmailPage)
{
    offer({{SDK_FUNC_EMAIL, 1}});
    m_network.show();
    reshow();
    ASSERT_EQ(tabTexts(), QStringList({"TCP/IP", "Email"}));
    auto* email = qobject_cast<CNetEmailConfig*>(m_network.tabs()->widget(1));
    ASSERT_NE(email, nullptr);
    m_network.tabs()->setCurrentIndex(1);
    m_harness.answer(NET_EMAIL_CONFIG_INFO{});
    // The pair is the harness's own, as the page shows another text for a foreign one.
    emit m_network.updateNetEmailTestResult(5, -1, 1);
    EXPECT_EQ(email->findChild<QLabel*>("labelStatus")->text(), "Test Success!");
}
