// Which read answers the configuration window hands to its pages, and how the page base turns
// answers into its state and tips.
#include "cconfigpagebase.h"
#include "configfixture.h"

namespace {

// One call of onDeviceConfigUpdate and the signals it should cause. The first members are the
// arguments of the call, and heard lists the signals as text in the order they are sent.
struct AnswerCase
{
    const char* what;
    long device;
    int channel;
    int code;
    // False passes a null pointer while the size stays as given.
    bool withData;
    int size;
    // 1 is success. The failed rows use 0 and -3.
    int result;
    // Empty when the answer is dropped without a word.
    QStringList heard;
};

} // namespace

// The rows pin the order of the checks. Device and channel come first, so a failure for another
// device is not reported. The result comes before the data, so a failure without data is still
// reported. Then missing data is dropped, and last a wrong size, for the codes that have a fixed
// one.
TEST_F(ConfigFixture, AnswersAreCheckedInOrderBeforeThePagesSeeThem)
{
    openWindow();
    // Calls the slot directly, so the window counts as bound to device 7, channel 2 without any
    // such device running.
    m_window->onBindDeviceChannel(7, 2);
    QStringList heard;
    // The context object of the three connections. It is declared after heard and so destroyed
    // before it, which cuts the connections while the list they write to still exists.
    QObject receiver;
    QObject::connect(m_window, &CDeviceConfigWidget::updateConfig, &receiver,
                     [&](int code, long device, int channel) {
                         // The signal carries code, device, channel, while the slot under test
                         // takes device, channel, code. That makes "update 0 7 2" code 0 for
                         // device 7, channel 2.
                         heard << QString("update %1 %2 %3").arg(code).arg(device).arg(channel);
                     });
    QObject::connect(
        m_window, &CDeviceConfigWidget::notifyUpdateConfigResult, &receiver,
        [&](int code, int result) { heard << QString("failed %1 %2").arg(code).arg(result); });
    QObject::connect(
        m_window, &CDeviceConfigWidget::updateUserManagerInfo, &receiver,
        [&](long, int, int code, char*, int) { heard << QString("users %1").arg(code); });
    // Static keeps a buffer of this size off the stack and fills it with zeros. The checks here
    // look at the pointer and the size, not at the contents.
    static char record[CConfigPageBase::kBufferBytes];

    const AnswerCase table[] = {
        {"capabilities", 7, 2, OVK_CFG_SYSTEM_FUNCTION, true, 131, 1, {"update 0 7 2"}},
        {"another device", 8, 2, OVK_CFG_SYSTEM_FUNCTION, true, 131, 1, {}},
        {"another channel", 7, 3, OVK_CFG_SYSTEM_FUNCTION, true, 131, 1, {}},
        {"another device, failed", 8, 2, OVK_CFG_RESUME_DEFAULT, true, 13, 0, {}},
        {"failed with 0", 7, 2, OVK_CFG_RESUME_DEFAULT, true, 13, 0, {"failed 36 0"}},
        {"failed offline", 7, 2, OVK_CFG_RESUME_DEFAULT, true, 13, -3, {"failed 36 -3"}},
        {"failed without data", 7, 2, OVK_CFG_RESUME_DEFAULT, false, 13, -3, {"failed 36 -3"}},
        {"no data", 7, 2, OVK_CFG_RESUME_DEFAULT, false, 13, 1, {}},
        {"checked code, a byte short", 7, 2, OVK_CFG_SYSTEM_FUNCTION, true, 130, 1, {}},
        {"checked code, a byte long", 7, 2, OVK_CFG_RESUME_DEFAULT, true, 14, 1, {}},
        {"unchecked code", 7, 2, OVK_CFG_BITRATE_LIST, true, 5, 1, {"update 48 7 2"}},
        {"last table code checked", 7, 2, OVK_CFG_DIGITAL_REMOTE_CHANNEL, true, 215, 1, {}},
        {"codes above 60 unchecked", 7, 2, OVK_CFG_DEVICE_SEARCH, true, 5, 1, {"update 61 7 2"}},
        {"unknown code", 7, 2, 70, true, 1, 1, {"update 70 7 2"}},
        {"user list refreshed",
         7,
         2,
         OVK_CFG_USER_MANAGE_REFRESH,
         true,
         466228,
         1,
         {"users 58", "update 58 7 2"}},
        {"user list of the wrong size", 7, 2, OVK_CFG_USER_MANAGE_REFRESH, true, 466227, 1, {}},
    };
    for (const AnswerCase& c : table) {
        heard.clear();
        m_window->onDeviceConfigUpdate(c.device, c.channel, c.code, c.withData ? record : nullptr,
                                       c.size, c.result);
        // Compares the order too: for a refreshed user list the users signal has to come before
        // the general update.
        EXPECT_EQ(heard, c.heard) << c.what;
    }
}

// The flag chooses between Get and Save, and the result chooses the ending: -3 is offline, 0 an
// unknown error, 1 success, and -100 a save that needs a reboot.
TEST(ConfigPageBase, TitlesAndTips)
{
    EXPECT_EQ(CConfigPageBase::resultTip(OVK_CFG_NET_RTSP, false, -3), "RTSP Get Config Offline");
    EXPECT_EQ(CConfigPageBase::resultTip(OVK_CFG_PTZ, false, 0), "PTZ Get Config Unknow Error");
    // This code has no title, so the tip starts with the space that would follow one.
    EXPECT_EQ(CConfigPageBase::resultTip(OVK_CFG_DISK_INFO, true, 1), " Save Config Success");
    EXPECT_EQ(CConfigPageBase::resultTip(OVK_CFG_NET_PPPOE, true, -100),
              "PPOE Save Config Success,Take effect affter reboot device");
    EXPECT_EQ(CConfigPageBase::pageTitle(OVK_CFG_VIDEO_LOSS_ALARM), "Video Loss Detect");
    EXPECT_EQ(CConfigPageBase::pageTitle(OVK_CFG_RESUME_DEFAULT), "");
}

// Copies through memcpy and compares bytes in memory, so the test gives the same answer whatever
// the byte order of the machine.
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
    // Until a record is bound, the size is that of the whole buffer.
    EXPECT_EQ(page.configSize(), CConfigPageBase::kBufferBytes);
    const char* buffer = page.configBuffer();
    EXPECT_TRUE(
        std::all_of(buffer, buffer + CConfigPageBase::kBufferBytes, [](char c) { return c == 0; }));
    char* record = nullptr;
    page.bindConfigBuffer(OVK_CFG_PTZ, &record, 11796);
    // Binding hands out a pointer into the page's own buffer and allocates nothing, so the caller
    // must not free it.
    EXPECT_EQ(record, page.configBuffer());
    // With a null pointer the call must leave the earlier code and size alone, and not take over
    // half of the new binding.
    page.bindConfigBuffer(OVK_CFG_CAMERA_PARAM, nullptr, 11188);
    EXPECT_EQ(page.configCode(), OVK_CFG_PTZ);
    EXPECT_EQ(page.configSize(), 11796);
}

// A page shown three times asks once per showing, and each answer reaches it once.
TEST_F(ConfigFixture, ShowingAPageAgainKeepsOneConnectionOfEach)
{
    // The window has to exist before the page is shown, since the page listens to its signals.
    openWindow();
    CConfigPageBase page;
    char* record = nullptr;
    page.bindConfigBuffer(OVK_CFG_PTZ, &record, 11796);
    QSignalSpy asked(&page, &CConfigPageBase::getConfig);
    for (int i = 0; i < 3; ++i) {
        page.show();
        page.hide();
    }
    EXPECT_EQ(asked.count(), 3);
    // Disabled since it asked, until an answer or a failure comes.
    EXPECT_FALSE(page.isEnabled());
    QSignalSpy tips(FancyMessageBox::instance(), &FancyMessageBox::tipShown);
    // Sent straight from the window. Had each showing added a connection, this one signal would
    // raise three tips.
    emit m_window->notifyUpdateConfigResult(OVK_CFG_PTZ, -3);
    EXPECT_TRUE(page.isEnabled());
    ASSERT_EQ(tips.count(), 1);
    EXPECT_EQ(tips.at(0).at(0).toString(), "PTZ Get Config Offline");
    // A save result for another record code is not this page's business, so the count stays at 1.
    emit m_window->notifySaveConfigResult(OVK_CFG_CAMERA_PARAM, 1);
    EXPECT_EQ(tips.count(), 1);
}

namespace {

// One read through the real path and the state it should leave the page in. A good answer loads
// and enables, a failed read enables and shows a tip, and a dropped answer leaves the page
// disabled with no tip.
struct PageAnswerCase
{
    const char* what;
    int code;
    int size;
    // Sets the device's fault up; the fixture clears it after the row.
    std::function<void(DevSimConfigStore&)> fault;
    // Binds another channel while the read is out.
    bool moveOn;
    // Whether the page can be used once the answers are in. A failed read enables it as well.
    bool enabled;
    int loads;
    // The tip's result, or none.
    std::optional<int> tipResult;
};

} // namespace

// Answers as a page gets them from the library and an emulated recorder bound as a whole.
TEST_F(ConfigFixture, PagesLoadOnlyTheirOwnGoodAnswers)
{
    // Channel -1 below binds the recorder as a whole, not one of its channels.
    const int id = startDevice(recorder());
    openWindow();
    bind(id, -1);
    const auto none = [](DevSimConfigStore&) {};
    const int restore = OVK_CFG_RESUME_DEFAULT;
    const int restoreBytes = int(sizeof(RESUME_DEFAULT_INFO));
    const PageAnswerCase table[] = {
        {"served", restore, restoreBytes, none, false, true, 1, std::nullopt},
        {"device offline", restore, restoreBytes,
         [](DevSimConfigStore& s) { s.answerCommand(MORROW_CMD_DEFAULT_INFO, -11307); }, false,
         true, 0, -3},
        {"code not served", OVK_CFG_NET_SERVICE0 + 1, 4, none, false, true, 0, 0},
        {"record a byte short from the device", restore, restoreBytes,
         [](DevSimConfigStore& s) { s.resizeCommand(MORROW_CMD_DEFAULT_INFO, -1); }, false, true, 0,
         OVK_ERR_DEVICE_LIB_10},
        {"asked a byte short", OVK_CFG_SYSTEM_FUNCTION, 130, none, false, false, 0, std::nullopt},
        {"another channel bound meanwhile", restore, restoreBytes, none, true, false, 0,
         std::nullopt},
    };
    for (const PageAnswerCase& c : table) {
        SCOPED_TRACE(c.what);
        // The fault must be in place before the page is shown, because showing it sends the read.
        c.fault(m_sim->configStore());
        m_tips.clear();
        {
            // The page lives in an inner scope, so it is gone before the faults are cleared and
            // the window is bound again for the next row.
            CountingPage page(c.code, c.size);
            // Shown ahead of the wait, so that the read is already out when the channel changes.
            // Showing a visible widget again sends no new show event, and the served row still
            // counts one load.
            page.show();
            if (c.moveOn)
                m_window->onBindDeviceChannel(id, 1);
            ASSERT_TRUE(page.showAndWaitForAnswers());
            EXPECT_EQ(page.isEnabled(), c.enabled);
            EXPECT_EQ(page.loads, c.loads);
            // The full list of tips is compared, so an extra tip fails a row just as a missing one
            // does.
            const QStringList expected =
                c.tipResult ? QStringList{CConfigPageBase::resultTip(c.code, false, *c.tipResult)}
                            : QStringList{};
            EXPECT_EQ(m_tips, expected);
        }
        m_sim->configStore().clearFaults();
        // Puts the binding back, as the next row expects the whole recorder.
        if (c.moveOn)
            m_window->onBindDeviceChannel(id, -1);
    }
}

// Several reads into one buffer, the operator clicking channels A, B and A again before any
// answer came: only A's last answer loads the panel.
TEST_F(ConfigFixture, OnlyTheLastOfSeveralReadsLoads)
{
    const int id = startDevice(recorder());
    openWindow();
    bind(id, -1);
    QStringList loads;
    QObject receiver;
    // The reads in flight are counted per destination buffer, so the panel's buffer is the key to
    // look them up with.
    const char* buffer = m_window->panel()->configBuffer();
    QObject::connect(m_window, &CDeviceConfigWidget::updateConfig, &receiver,
                     [&](int code, long, int channel) {
                         // Notes how many reads are still out at the moment of the load. The
                         // channel alone could not tell the first read of channel 0 from the last
                         // one, but a count of 0 can.
                         loads << QString("code %1 channel %2 reads out %3")
                                      .arg(code)
                                      .arg(channel)
                                      .arg(CConfigRequests::instance().readsInFlight(buffer));
                     });
    // The answers wait until all three reads are out, however slow the machine.
    m_sim->setAnswerDelay(60000);
    for (int channel : {0, 1, 0}) {
        emit m_window->deviceTree()->channelClicked(id, channel);
        QCoreApplication::processEvents();
    }
    // More than two means the three reads overlap. Without this the test could pass on reads that
    // were answered one after the other.
    EXPECT_GT(CConfigRequests::instance().readsInFlight(buffer), 2);
    m_sim->setAnswerDelay(0);
    // The answers arrive through the event loop, so it has to be turned while waiting.
    ASSERT_TRUE(waitFor([&] {
        QCoreApplication::processEvents();
        return CConfigRequests::instance().readsInFlight(buffer) == 0;
    }));
    // One entry means the two earlier answers were dropped, including the first for channel 0,
    // whose channel number matches the bound one.
    EXPECT_EQ(loads, QStringList{"code 0 channel 0 reads out 0"});
    EXPECT_TRUE(m_window->panel()->isEnabled());
}

// The alarm input read tells the library which inputs: the device's own, or a digital
// channel's.
TEST_F(ConfigFixture, AlarmInputReadsAskForTheInputsTheChannelHas)
{
    // Four analog channels and then four digital ones, so channel 5 is digital and channel 2
    // analog. With no alarm inputs of its own, the device leaves the analog channel nothing to ask
    // for.
    DevSimDevice hybrid = recorder(4);
    hybrid.alarmInputs = 0;
    hybrid.digitalChannels = 4;
    struct Case
    {
        const char* what;
        DevSimDevice device;
        int channel;
        // The record served, or none when the library asks nothing.
        std::optional<int32_t> command;
    };
    const Case table[] = {
        {"device with alarm inputs", recorder(), 0, MORROW_CMD_ALARM_IN},
        {"digital channel", hybrid, 5, MORROW_CMD_ALARM_IN_DIGITAL},
        {"analog channel without inputs", hybrid, 2, std::nullopt},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.what);
        const int id = startDevice(c.device);
        openWindow();
        bind(id, c.channel);
        m_tips.clear();
        CountingPage page(OVK_CFG_ALARM_IN, int(sizeof(ALARM_IN_CONFIG_INFO)));
        ASSERT_TRUE(page.showAndWaitForAnswers());
        EXPECT_TRUE(page.isEnabled());
        // When a record is served, the page's buffer must match it byte for byte, which also shows
        // that the right one of the two commands was used.
        if (c.command) {
            EXPECT_EQ(page.loads, 1);
            const std::vector<uint8_t> served =
                m_sim->configStore().record(0, *c.command, c.channel);
            // Checked before memcmp, which would otherwise read past the end of a shorter record.
            ASSERT_EQ(served.size(), sizeof(ALARM_IN_CONFIG_INFO));
            EXPECT_EQ(std::memcmp(page.configBuffer(), served.data(), served.size()), 0);
            EXPECT_TRUE(m_tips.isEmpty());
        } else {
            EXPECT_EQ(page.loads, 0);
            // Nothing is asked of the device, yet the page must not wait for ever: it gets result
            // 0, shows the tip for it and is enabled.
            EXPECT_EQ(m_tips, QStringList{CConfigPageBase::resultTip(OVK_CFG_ALARM_IN, false, 0)});
        }
    }
}

// Each showing asks once and each answer loads the page once; one save sends one write.
TEST_F(ConfigFixture, EveryShowingLoadsOnceAndOneSaveWritesOnce)
{
    const int id = startDevice(recorder());
    openWindow();
    bind(id, -1);
    CountingPage page(OVK_CFG_GENERAL, int(sizeof(GENERAL_CONFIG_INFO)));
    for (int shown = 1; shown <= 3; ++shown) {
        ASSERT_TRUE(page.showAndWaitForAnswers());
        // loads adds up over the showings. If connections piled up, the second showing would
        // already add two and give 3 instead of 2.
        EXPECT_EQ(page.loads, shown);
        // Hidden so that the next round is a new showing and sends a new read.
        page.hide();
    }
    page.onSaveConfig();
    // The write goes through the library to the emulated recorder, so the success tip has to
    // arrive before the writes are counted.
    ASSERT_TRUE(waitForTip(CConfigPageBase::resultTip(OVK_CFG_GENERAL, true, 1)));
    EXPECT_EQ(m_sim->configStore().writeCount(0, MORROW_CMD_GENERAL), 1);
}
