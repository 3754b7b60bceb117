// Every configuration page of each kind of device the emulator plays, read and then applied with
// nothing changed, over the library: the device takes the write and every record it keeps stays
// byte for byte as it was.
#include "configfixture.h"

#include <QTabWidget>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

enum class Kind
{
    Recorder,
    Camera,
};

// A digital channel's alarm input page reads the local input of its own number.
constexpr int kAnalog = 2;
constexpr int kDigital = 2;
constexpr int kAlarmInputs = kAnalog + kDigital;
constexpr int kDigitalAlarmChannel = 3;
constexpr int kEmailService = 3;

// Bytes a save changes by the page's own rule, out of the comparison.
struct SavedByRule
{
    int32_t command;
    int32_t channel;
    size_t offset;
    size_t size;
};

// The linkage editor sets the snapshot action byte from its mask and the PTZ action byte to 1.
std::vector<SavedByRule> linkageBytes(int32_t command, int32_t channel, size_t handler)
{
    return {{command, channel, handler + offsetof(AlarmEventHandler, snapshotOn), 1},
            {command, channel, handler + offsetof(AlarmEventHandler, ptzOn), 1}};
}

// The overlay page stores the title and time positions back from the screen, truncated, and
// renders the title bitmap on every save.
std::vector<SavedByRule> overlayBytes(int channel)
{
    const size_t block = sizeof(OverlayChannel) * size_t(std::max(channel, 0));
    std::vector<SavedByRule> rules;
    for (size_t area : {offsetof(OverlayChannel, titleArea), offsetof(OverlayChannel, timeArea)})
        for (size_t field : {offsetof(OverlayArea, left), offsetof(OverlayArea, top)})
            rules.push_back({MORROW_CMD_DISPLAY, -1, block + area + field, sizeof(int32_t)});
    const size_t bitmap = offsetof(OUTPUT_MODE_CONFIG_INFO, titleBitmapWidth);
    rules.push_back({MORROW_CMD_DISPLAY, -1, bitmap, sizeof(OUTPUT_MODE_CONFIG_INFO) - bitmap});
    return rules;
}

// What a page's own save rule rewrites in an unchanged record.
std::vector<SavedByRule> savedByRule(ConfigFunction function, const char* tab, int channel)
{
    const int32_t bound = std::max(channel, 0);
    const std::string name = tab ? tab : "";
    if (function == NetworkFunction && name == "Email")
        // "none" is shown as no recipient and saved as an empty one.
        return {{MORROW_CMD_NET_SERVICE, kEmailService, offsetof(NET_EMAIL_CONFIG_INFO, recipient),
                 sizeof(NET_EMAIL_CONFIG_INFO::recipient)}};
    if (function == OverlayFunction)
        return overlayBytes(channel);
    if (function == AlarmInputFunction)
        return linkageBytes(
            MORROW_CMD_ALARM_IN, bound,
            offsetof(ALARM_IN_CONFIG_INFO, elements[MORROW_LOCAL_ALARM_IN_ELEMENT].handler));
    if (name == "Motion Detect")
        return linkageBytes(MORROW_CMD_MOTION_ALARM, bound,
                            offsetof(MOTION_ALARM_CONFIG_INFO, handler));
    if (name == "Camera Masking")
        return linkageBytes(MORROW_CMD_SHELTER_ALARM, bound,
                            offsetof(SHELTER_ALARM_CONFIG_INFO, handler));
    if (name == "Video Loss")
        return linkageBytes(MORROW_CMD_VIDEO_LOSS_ALARM, bound,
                            offsetof(VIDEO_LOSS_ALARM_CONFIG_INFO, handler));
    return {};
}

struct PageCase
{
    std::string name;
    Kind kind;
    int channel; // -1: the whole device
    ConfigFunction function;
    const char* tab; // a tab container's tab; null for a page of its own
};

std::ostream& operator<<(std::ostream& out, const PageCase& c)
{
    return out << c.name;
}

const char* const NETWORK_TABS[] = {"TCP/IP", "DAS",  "Cloud", "Email",
                                    "FTP",    "DDNS", "PPPOE", "RTSP"};
const char* const DETECT_TABS[] = {"Motion Detect", "Camera Masking", "Video Loss"};

// The functions of a channel, or of a camera's only channel; the tab containers tab by tab.
void addChannelPages(std::vector<PageCase>& cases, const std::string& prefix, Kind kind,
                     int channel)
{
    const auto add = [&](const char* name, ConfigFunction function, const char* tab = nullptr) {
        cases.push_back({prefix + name, kind, channel, function, tab});
    };
    add("Encode", EncodeFunction, "Media");
    add("Ptz", PtzFunction);
    for (const char* tab : DETECT_TABS)
        add(QString(tab).remove(' ').toLatin1().constData(), VideoDetectFunction, tab);
    add("AlarmInput", AlarmInputFunction);
    add("RecordSchedule", RecordScheduleFunction);
    add("SnapSchedule", SnapScheduleFunction);
    add("Overlay", OverlayFunction);
}

// The functions of a whole device, or of a camera.
void addDevicePages(std::vector<PageCase>& cases, const std::string& prefix, Kind kind, int channel)
{
    const auto add = [&](const char* name, ConfigFunction function, const char* tab = nullptr) {
        cases.push_back({prefix + name, kind, channel, function, tab});
    };
    for (const char* tab : NETWORK_TABS)
        add(QString(tab).remove('/').toLatin1().constData(), NetworkFunction, tab);
    add("Abnormality", AbnormalityFunction);
    add("AlarmOutput", AlarmOutputFunction);
    add("System", SystemFunction);
}

std::vector<PageCase> allPages()
{
    std::vector<PageCase> cases;
    addDevicePages(cases, "Recorder", Kind::Recorder, -1);
    cases.push_back({"RecorderOverlay", Kind::Recorder, -1, OverlayFunction, nullptr});
    addChannelPages(cases, "RecorderChannel", Kind::Recorder, 1);
    cases.push_back({"RecorderDigitalAlarmInput", Kind::Recorder, kDigitalAlarmChannel,
                     AlarmInputFunction, nullptr});
    addDevicePages(cases, "Camera", Kind::Camera, 0);
    addChannelPages(cases, "Camera", Kind::Camera, 0);
    cases.push_back({"CameraParam", Kind::Camera, 0, CameraFunction, nullptr});
    return cases;
}

// The records a device keeps, by command and channel word.
struct RecordKey
{
    int32_t command;
    int32_t channel;
};

std::vector<RecordKey> keptRecords(Kind kind)
{
    const int channels = kind == Kind::Camera ? 1 : kAnalog + kDigital;
    std::vector<RecordKey> keys;
    for (int32_t command :
         {MORROW_CMD_NET_COMMON, MORROW_CMD_GENERAL, MORROW_CMD_ENCODE, MORROW_CMD_DISPLAY,
          MORROW_CMD_PTZ, MORROW_CMD_ABNORMAL_ALARM, MORROW_CMD_ALARM_OUT})
        keys.push_back({command, -1});
    for (int32_t service : {22, 25, kEmailService, 12, 1001, 2, 6, 19})
        keys.push_back({MORROW_CMD_NET_SERVICE, service});
    for (int32_t command :
         {MORROW_CMD_RECORD, MORROW_CMD_SNAPSHOT, MORROW_CMD_CAMERA, MORROW_CMD_MOTION_ALARM,
          MORROW_CMD_SHELTER_ALARM, MORROW_CMD_VIDEO_LOSS_ALARM})
        for (int channel = 0; channel < channels; ++channel)
            keys.push_back({command, channel});
    for (int input = 0; input < kAlarmInputs; ++input)
        keys.push_back({MORROW_CMD_ALARM_IN, input});
    if (kind == Kind::Recorder)
        for (int channel = kAnalog; channel < kAnalog + kDigital; ++channel)
            keys.push_back({MORROW_CMD_ALARM_IN_DIGITAL, channel});
    return keys;
}

std::vector<int32_t> writableCommands()
{
    return {MORROW_CMD_NET_COMMON,    MORROW_CMD_GENERAL,
            MORROW_CMD_ENCODE,        MORROW_CMD_DISPLAY,
            MORROW_CMD_PTZ,           MORROW_CMD_ABNORMAL_ALARM,
            MORROW_CMD_ALARM_OUT,     MORROW_CMD_NET_SERVICE,
            MORROW_CMD_RECORD,        MORROW_CMD_SNAPSHOT,
            MORROW_CMD_CAMERA,        MORROW_CMD_MOTION_ALARM,
            MORROW_CMD_SHELTER_ALARM, MORROW_CMD_VIDEO_LOSS_ALARM,
            MORROW_CMD_ALARM_IN,      MORROW_CMD_ALARM_IN_DIGITAL};
}

class UnchangedApply : public ConfigFixture, public testing::WithParamInterface<PageCase>
{
protected:
    int startKind(Kind kind)
    {
        DevSimDevice device = recorder(kAnalog);
        device.alarmInputs = kAlarmInputs;
        if (kind == Kind::Camera) {
            device = recorder(1);
            device.serial = "SNCAM";
            device.deviceType = 2;
            device.alarmInputs = kAlarmInputs;
        } else {
            device.digitalChannels = kDigital;
        }
        return startDevice(device);
    }

    // The page the function shows, its container's tab chosen; once its record came.
    CConfigPageBase* open(const PageCase& c)
    {
        emit m_window->panel()->functionSelected(c.function);
        QWidget* current = m_window->currentPage();
        CConfigPageBase* page = qobject_cast<CConfigPageBase*>(current);
        if (c.tab) {
            auto* tabs = current->findChild<QTabWidget*>();
            EXPECT_NE(tabs, nullptr);
            if (!tabs)
                return nullptr;
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->tabText(i) == QLatin1String(c.tab))
                    tabs->setCurrentIndex(i);
            EXPECT_EQ(tabs->tabText(tabs->currentIndex()), QLatin1String(c.tab));
            page = qobject_cast<CConfigPageBase*>(tabs->currentWidget());
        }
        EXPECT_NE(page, nullptr);
        if (!page)
            return nullptr;
        EXPECT_TRUE(waitFor([&] {
            QCoreApplication::processEvents();
            return page->isEnabled() &&
                   CConfigRequests::instance().readsInFlight(page->configBuffer()) == 0;
        }));
        // What the library sends after a read (the encode page's bit-rate lists) is in.
        waitForLibraryToCatchUp();
        QCoreApplication::processEvents();
        return page;
    }

    QToolButton* applyButton() const
    {
        for (QToolButton* button : m_window->currentPage()->findChildren<QToolButton*>())
            if (button->text() == "Apply" && button->isVisible())
                return button;
        return nullptr;
    }

    std::vector<std::vector<uint8_t>> records(const std::vector<RecordKey>& keys)
    {
        std::vector<std::vector<uint8_t>> held;
        for (const RecordKey& key : keys)
            held.push_back(m_sim->configStore().record(0, key.command, key.channel));
        return held;
    }

    int writes()
    {
        int count = 0;
        for (int32_t command : writableCommands())
            count += m_sim->configStore().writeCount(0, command);
        return count;
    }
};

std::string differences(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after)
{
    if (before.size() != after.size())
        return "size " + std::to_string(before.size()) + " became " + std::to_string(after.size());
    std::string text;
    int shown = 0;
    for (size_t i = 0; i < before.size() && shown < 8; ++i)
        if (before[i] != after[i]) {
            text += " offset " + std::to_string(i) + ": " + std::to_string(before[i]) + " -> " +
                    std::to_string(after[i]) + ";";
            ++shown;
        }
    return text;
}

TEST_P(UnchangedApply, LeavesEveryRecordAsItWas)
{
    const PageCase& c = GetParam();
    const int id = startKind(c.kind);
    openWindow();
    bind(id, c.channel);
    CConfigPageBase* page = open(c);
    ASSERT_NE(page, nullptr);
    ASSERT_GT(CConfigRequests::instance().lastReadResult(page->configBuffer(), id, c.channel), 0);
    const std::vector<RecordKey> keys = keptRecords(c.kind);
    const std::vector<std::vector<uint8_t>> before = records(keys);
    const int writesBefore = writes();

    QToolButton* apply = applyButton();
    ASSERT_NE(apply, nullptr);
    apply->click();
    ASSERT_TRUE(waitFor([&] {
        QCoreApplication::processEvents();
        return writes() > writesBefore;
    })) << "nothing was sent";
    waitForLibraryToCatchUp();
    QCoreApplication::processEvents();

    std::vector<std::vector<uint8_t>> after = records(keys);
    std::vector<std::vector<uint8_t>> expected = before;
    for (const SavedByRule& rule : savedByRule(c.function, c.tab, c.channel))
        for (size_t k = 0; k < keys.size(); ++k)
            if (keys[k].command == rule.command && keys[k].channel == rule.channel)
                std::memcpy(expected[k].data() + rule.offset, after[k].data() + rule.offset,
                            rule.size);
    for (size_t k = 0; k < keys.size(); ++k)
        EXPECT_EQ(after[k], expected[k])
            << "command " << keys[k].command << " channel " << keys[k].channel << ":"
            << differences(expected[k], after[k]);
}

INSTANTIATE_TEST_SUITE_P(Pages, UnchangedApply, testing::ValuesIn(allPages()),
                         [](const testing::TestParamInfo<PageCase>& info) {
                             return info.param.name;
                         });

} // namespace
