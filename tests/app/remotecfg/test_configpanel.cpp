// The function panel: which functions show for a device, a channel or a camera and its
// capabilities, and what binding a device does.
#include "configfixture.h"

namespace {

struct VisibilityCase
{
    const char* what;
    FunctionVisibilityInput input;
    bool onRecord;
    // Per id 18 to 32: 'h' hidden, 's' shown, '-' left alone.
    const char* expected;
};

std::string render(const std::array<std::optional<bool>, kFunctionCount>& hidden)
{
    std::string out;
    for (const auto& value : hidden)
        out += !value ? '-' : (*value ? 'h' : 's');
    return out;
}

std::array<uint8_t, 131> capabilities(std::initializer_list<int> set)
{
    std::array<uint8_t, 131> record{};
    for (int index : set)
        record[size_t(index)] = 1;
    return record;
}

const auto kNone = capabilities({});
const auto kAlarms = capabilities({SDK_FUNC_ALARM_IN_OUT});
const auto kAll = capabilities({SDK_FUNC_SNAPSHOT_SCHEDULE, SDK_FUNC_MOTION_DETECT,
                                SDK_FUNC_ALARM_IN_OUT, SDK_FUNC_PTZ, SDK_FUNC_DIGITAL_ENCODE});
const auto kDetectOnly = capabilities({SDK_FUNC_OTHER_DETECT});

} // namespace

TEST(FunctionVisibility, RulesOnBindAndOnRecord)
{
    // Ids 18 to 32: Network, Encode, PTZ, Camera, Abnormality, Video Detect, Alarm Input,
    // Alarm Output, Disk, Record, Snap, System, Version, Tool Manager, Overlay.
    const VisibilityCase table[] = {
        {"whole recorder on bind, counts of none",
         {-1, false, 0, 0, 0, kAlarms.data()},
         false,
         "shhhshhhshhssss"},
        {"whole recorder, its record",
         {-1, false, 8, 4, 4, kAlarms.data()},
         true,
         "-hh--hhs--h---s"},
        {"recorder channel at the alarm-input count",
         {4, false, 4, 4, 4, kAlarms.data()},
         false,
         "hhshhshhhsshhhs"},
        {"recorder channel past the alarm inputs",
         {5, false, 4, 4, 4, kAlarms.data()},
         false,
         "hhshhsshhsshhhs"},
        {"recorder analog channel", {2, false, 4, 4, 4, kAlarms.data()}, false, "hsshhsshhsshhhs"},
        {"digital channel with digital encoding",
         {6, false, 4, 0, 0, kAll.data()},
         true,
         "-ss--ssh--s---s"},
        {"camera record without PTZ",
         {0, true, 1, 1, 1, kDetectOnly.data()},
         true,
         "-sh--shh--h---s"},
        {"camera on bind", {0, true, 1, 1, 1, kAll.data()}, false, "sssssssssssssss"},
        {"nothing capable, record", {-1, false, 8, 4, 4, kNone.data()}, true, "-hh--hhh--h---s"},
    };
    for (const VisibilityCase& c : table)
        EXPECT_EQ(render(functionButtonsHidden(c.input, c.onRecord)), c.expected) << c.what;
}

TEST_F(ConfigFixture, RecorderShowsItsFunctionsAndAlarmOutputOnceItsRecordCame)
{
    const int id = startDevice(recorder());
    seedFunctions({SDK_FUNC_ALARM_IN_OUT});
    openWindow();
    EXPECT_FALSE(m_window->panel()->findChild<CButtonPanel*>()->isEnabled());
    // Alarm Output waits for the device's counts and capabilities.
    bind(id, -1, false);
    EXPECT_EQ(shownFunctions(),
              QStringList({"Network", "System Config", "Version Info", "Tool Manager", "Overlay",
                           "Abnormality", "Disk Manager"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_window->panel()->isEnabled(); }, 10000));
    EXPECT_EQ(shownFunctions(),
              QStringList({"Network", "System Config", "Version Info", "Tool Manager", "Overlay",
                           "Abnormality", "Alarm Output", "Disk Manager"}));
    for (CButtonPanel* group : m_window->panel()->findChildren<CButtonPanel*>())
        EXPECT_TRUE(group->isEnabled());
    EXPECT_EQ(BoundDevice.deviceId, id);
    EXPECT_EQ(BoundDevice.channel, -1);
    EXPECT_EQ(BoundDevice.analogChannels, 8);
    EXPECT_EQ(BoundDevice.alarmOutputs, 4);
    EXPECT_STREQ(BoundDevice.serial, "SNREC");

    // A device that is not logged in disables the functions and keeps the bound one.
    bind(0, -1, false);
    for (CButtonPanel* group : m_window->panel()->findChildren<CButtonPanel*>())
        EXPECT_FALSE(group->isEnabled());
    EXPECT_EQ(BoundDevice.deviceId, id);
}

TEST_F(ConfigFixture, DeviceOfAnotherDialectLeavesEveryFunctionDisabled)
{
    DevSimDevice dahua = recorder();
    dahua.vendor = DevSimDevice::kDahua;
    const int id = startDevice(dahua, OVK_VENDOR_DAHUA);
    openWindow();
    bind(id, -1);
    for (CButtonPanel* group : m_window->panel()->findChildren<CButtonPanel*>())
        EXPECT_FALSE(group->isEnabled());
}
