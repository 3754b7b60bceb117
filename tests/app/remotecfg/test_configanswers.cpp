// Which read answers the configuration window hands to its pages, and how the page base turns
// answers into its state and tips.
#include "cconfigpagebase.h"
#include "configfixture.h"

namespace {

struct AnswerCase
{
    const char* what;
    long device;
    int channel;
    int code;
    bool withData;
    int size;
    int result;
    QStringList heard;
};

} // namespace

TEST_F(ConfigFixture, AnswersAreCheckedInOrderBeforeThePagesSeeThem)
{
    openWindow();
    m_window->onBindDeviceChannel(7, 2);
    QStringList heard;
    QObject receiver;
    QObject::connect(m_window, &CDeviceConfigWidget::updateConfig, &receiver,
                     [&](int code, long device, int channel) {
                         heard << QString("update %1 %2 %3").arg(code).arg(device).arg(channel);
                     });
    QObject::connect(
        m_window, &CDeviceConfigWidget::notifyUpdateConfigResult, &receiver,
        [&](int code, int result) { heard << QString("failed %1 %2").arg(code).arg(result); });
    QObject::connect(
        m_window, &CDeviceConfigWidget::updateUserManagerInfo, &receiver,
        [&](long, int, int code, char*, int) { heard << QString("users %1").arg(code); });
    static char record[CConfigPageBase::kBufferBytes];

    const AnswerCase table[] = {
        {"capabilities", 7, 2, 0, true, 131, 1, {"update 0 7 2"}},
        {"another device", 8, 2, 0, true, 131, 1, {}},
        {"another channel", 7, 3, 0, true, 131, 1, {}},
        {"another device, failed", 8, 2, 36, true, 13, 0, {}},
        {"failed with 0", 7, 2, 36, true, 13, 0, {"failed 36 0"}},
        {"failed offline", 7, 2, 36, true, 13, -3, {"failed 36 -3"}},
        {"failed without data", 7, 2, 36, false, 13, -3, {"failed 36 -3"}},
        {"no data", 7, 2, 36, false, 13, 1, {}},
        {"checked code, a byte short", 7, 2, 0, true, 130, 1, {}},
        {"checked code, a byte long", 7, 2, 36, true, 14, 1, {}},
        {"unchecked code", 7, 2, 48, true, 5, 1, {"update 48 7 2"}},
        {"last table code checked", 7, 2, 60, true, 215, 1, {}},
        {"codes above 60 unchecked", 7, 2, 61, true, 5, 1, {"update 61 7 2"}},
        {"unknown code", 7, 2, 70, true, 1, 1, {"update 70 7 2"}},
        {"user list refreshed", 7, 2, 58, true, 466228, 1, {"users 58", "update 58 7 2"}},
        {"user list of the wrong size", 7, 2, 58, true, 466227, 1, {}},
    };
    for (const AnswerCase& c : table) {
        heard.clear();
        m_window->onDeviceConfigUpdate(c.device, c.channel, c.code, c.withData ? record : nullptr,
                                       c.size, c.result);
        EXPECT_EQ(heard, c.heard) << c.what;
    }
}

TEST(ConfigPageBase, TitlesAndTips)
{
    EXPECT_EQ(CConfigPageBase::resultTip(10, false, -3), "RTSP Get Config Offline");
    EXPECT_EQ(CConfigPageBase::resultTip(40, false, 0), "PTZ Get Config Unknow Error");
    EXPECT_EQ(CConfigPageBase::resultTip(32, true, 1), " Save Config Success");
    EXPECT_EQ(CConfigPageBase::resultTip(9, true, -100),
              "PPOE Save Config Success,Take effect affter reboot device");
    EXPECT_EQ(CConfigPageBase::pageTitle(45), "Video Loss Detect");
    EXPECT_EQ(CConfigPageBase::pageTitle(36), "");
}

TEST(ConfigPageBase, SwapsTheFourBytes)
{
    const uint8_t bytes[4] = {1, 2, 3, 4};
    int value;
    std::memcpy(&value, bytes, 4);
    const int swapped = swapIPv4ByteOrder(value);
    uint8_t out[4];
    std::memcpy(out, &swapped, 4);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), std::vector<uint8_t>({4, 3, 2, 1}));
}

TEST(ConfigPageBase, BufferIsZeroedAndANullBindChangesNothing)
{
    CConfigPageBase page;
    EXPECT_EQ(page.configSize(), CConfigPageBase::kBufferBytes);
    const char* buffer = page.configBuffer();
    EXPECT_TRUE(
        std::all_of(buffer, buffer + CConfigPageBase::kBufferBytes, [](char c) { return c == 0; }));
    char* record = nullptr;
    page.bindConfigBuffer(40, &record, 11796);
    EXPECT_EQ(record, page.configBuffer());
    page.bindConfigBuffer(41, nullptr, 11188);
    EXPECT_EQ(page.configCode(), 40);
    EXPECT_EQ(page.configSize(), 11796);
}

// A page shown three times asks once per showing, and each answer reaches it once.
TEST_F(ConfigFixture, ShowingAPageAgainKeepsOneConnectionOfEach)
{
    openWindow();
    CConfigPageBase page;
    char* record = nullptr;
    page.bindConfigBuffer(40, &record, 11796);
    QSignalSpy asked(&page, &CConfigPageBase::getConfig);
    for (int i = 0; i < 3; ++i) {
        page.show();
        page.hide();
    }
    EXPECT_EQ(asked.count(), 3);
    EXPECT_FALSE(page.isEnabled());
    QSignalSpy tips(FancyMessageBox::instance(), &FancyMessageBox::tipShown);
    emit m_window->notifyUpdateConfigResult(40, -3);
    EXPECT_TRUE(page.isEnabled());
    ASSERT_EQ(tips.count(), 1);
    EXPECT_EQ(tips.at(0).at(0).toString(), "PTZ Get Config Offline");
    emit m_window->notifySaveConfigResult(41, 1);
    EXPECT_EQ(tips.count(), 1);
}
