// Every configuration page of each kind of device the emulator plays, read and then applied with
// nothing changed, over the library: the device takes the write and every record it keeps stays
// byte for byte as it was, also the places and areas a page shows in pixels or cells. The pages
// without an Apply of their own, and the account dialogs, are confirmed as they opened: what they
// send leaves every record as it was, and those that send nothing write nothing.
#include "configfixture.h"
#include "coutputmodeconfig.h"
#include "queuedspy.h"

#include <QComboBox>
#include <QDialog>
#include <QTabWidget>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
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

// The overlay page renders the title bitmap on every save.
std::vector<SavedByRule> overlayBytes()
{
    const size_t bitmap = offsetof(OUTPUT_MODE_CONFIG_INFO, titleBitmapWidth);
    return {{MORROW_CMD_DISPLAY, -1, bitmap, sizeof(OUTPUT_MODE_CONFIG_INFO) - bitmap}};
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
        return overlayBytes();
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
    keys.push_back({MORROW_CMD_USER_MANAGE, -1});
    return keys;
}

// Every command the device takes writes of: records, account changes and restores.
std::vector<int32_t> writableCommands()
{
    return {MORROW_CMD_NET_COMMON,
            MORROW_CMD_GENERAL,
            MORROW_CMD_ENCODE,
            MORROW_CMD_DISPLAY,
            MORROW_CMD_PTZ,
            MORROW_CMD_ABNORMAL_ALARM,
            MORROW_CMD_ALARM_OUT,
            MORROW_CMD_NET_SERVICE,
            MORROW_CMD_RECORD,
            MORROW_CMD_SNAPSHOT,
            MORROW_CMD_CAMERA,
            MORROW_CMD_MOTION_ALARM,
            MORROW_CMD_SHELTER_ALARM,
            MORROW_CMD_VIDEO_LOSS_ALARM,
            MORROW_CMD_ALARM_IN,
            MORROW_CMD_ALARM_IN_DIGITAL,
            MORROW_CMD_DIGITAL_CHANNEL,
            MORROW_CMD_USER_ADD,
            MORROW_CMD_GROUP_ADD,
            MORROW_CMD_USER_MODIFY,
            MORROW_CMD_GROUP_MODIFY,
            MORROW_CMD_PASSWORD_MODIFY,
            MORROW_CMD_USER_DELETE,
            MORROW_CMD_GROUP_DELETE,
            MORROW_CMD_RESUME_DEFAULT,
            MORROW_CMD_RAW_DEVICE};
}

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

// Whether a record coordinate, in 1/8192 of a picture's length, comes back as it was over the
// picture's pixels, truncated both ways.
bool convertsBack(int32_t units, int length)
{
    const int64_t pixels = int64_t(length) * units / 8192;
    return pixels * 8192 / length == units;
}

class KeptRecords : public ConfigFixture
{
protected:
    // The device's places and areas are ones a save through pixels or cells would change: the
    // overlay's items and first mask fall between pixels, the motion region has words and bits
    // past its grid.
    void expectConversionsWouldShow(const PageCase& c, CConfigPageBase* page)
    {
        const int32_t bound = std::max(c.channel, 0);
        if (auto* overlay = qobject_cast<COutputModeConfig*>(page)) {
            const std::vector<uint8_t> bytes =
                m_sim->configStore().record(0, MORROW_CMD_DISPLAY, -1);
            ASSERT_EQ(bytes.size(), sizeof(OUTPUT_MODE_CONFIG_INFO));
            const auto* record = reinterpret_cast<const OUTPUT_MODE_CONFIG_INFO*>(bytes.data());
            const OverlayChannel& block = record->channels[bound];
            const int w = overlay->pictureRect().width();
            const int h = overlay->pictureRect().height();
            const OverlayArea& mask = block.maskAreas[0];
            EXPECT_NE(mask.enabled, 0);
            for (const auto& [units, length] : {std::pair{block.titleArea.left, w},
                                                {block.titleArea.top, h},
                                                {block.timeArea.left, w},
                                                {block.timeArea.top, h},
                                                {mask.left, w},
                                                {mask.top, h},
                                                {mask.right, w},
                                                {mask.bottom, h}})
                EXPECT_FALSE(convertsBack(units, length)) << units << " on " << length;
        }
        if (c.tab && std::string(c.tab) == "Motion Detect") {
            MOTION_ALARM_CONFIG_INFO motion;
            const std::vector<uint8_t> bytes =
                m_sim->configStore().record(0, MORROW_CMD_MOTION_ALARM, bound);
            ASSERT_EQ(bytes.size(), sizeof motion);
            std::memcpy(&motion, bytes.data(), sizeof motion);
            ASSERT_LT(motion.regionRows, 32);
            ASSERT_LT(motion.regionColumns, 32);
            EXPECT_NE(motion.region[0] >> motion.regionColumns, 0u);
            EXPECT_NE(motion.region[motion.regionRows], 0u);
        }
    }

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
    CConfigPageBase* open(ConfigFunction function, const char* tab)
    {
        emit m_window->panel()->functionSelected(function);
        QWidget* current = m_window->currentPage();
        CConfigPageBase* page = qobject_cast<CConfigPageBase*>(current);
        if (tab) {
            auto* tabs = current->findChild<QTabWidget*>();
            EXPECT_NE(tabs, nullptr);
            if (!tabs)
                return nullptr;
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->tabText(i) == QLatin1String(tab))
                    tabs->setCurrentIndex(i);
            EXPECT_EQ(tabs->tabText(tabs->currentIndex()), QLatin1String(tab));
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

    // Every record as it was before, but for the bytes a save rule rewrites.
    void expectAsBefore(const std::vector<RecordKey>& keys,
                        const std::vector<std::vector<uint8_t>>& before,
                        const std::vector<SavedByRule>& rules = {})
    {
        const std::vector<std::vector<uint8_t>> after = records(keys);
        std::vector<std::vector<uint8_t>> expected = before;
        for (const SavedByRule& rule : rules)
            for (size_t k = 0; k < keys.size(); ++k)
                if (keys[k].command == rule.command && keys[k].channel == rule.channel)
                    std::memcpy(expected[k].data() + rule.offset, after[k].data() + rule.offset,
                                rule.size);
        for (size_t k = 0; k < keys.size(); ++k)
            EXPECT_EQ(after[k], expected[k])
                << "command " << keys[k].command << " channel " << keys[k].channel << ":"
                << differences(expected[k], after[k]);
    }

    // The shown command button of the current page with this text.
    QToolButton* shownButton(const QString& text) const
    {
        for (QToolButton* button : m_window->currentPage()->findChildren<QToolButton*>())
            if (button->text() == text && button->isVisible())
                return button;
        return nullptr;
    }
};

class UnchangedApply : public KeptRecords, public testing::WithParamInterface<PageCase>
{};

TEST_P(UnchangedApply, LeavesEveryRecordAsItWas)
{
    const PageCase& c = GetParam();
    const int id = startKind(c.kind);
    openWindow();
    bind(id, c.channel);
    CConfigPageBase* page = open(c.function, c.tab);
    ASSERT_NE(page, nullptr);
    ASSERT_GT(CConfigRequests::instance().lastReadResult(page->configBuffer(), id, c.channel), 0);
    expectConversionsWouldShow(c, page);
    const std::vector<RecordKey> keys = keptRecords(c.kind);
    const std::vector<std::vector<uint8_t>> before = records(keys);
    const int writesBefore = writes();

    QToolButton* apply = shownButton("Apply");
    ASSERT_NE(apply, nullptr);
    apply->click();
    ASSERT_TRUE(waitFor([&] {
        QCoreApplication::processEvents();
        return writes() > writesBefore;
    })) << "nothing was sent";
    waitForLibraryToCatchUp();
    QCoreApplication::processEvents();

    expectAsBefore(keys, before, savedByRule(c.function, c.tab, c.channel));
}

INSTANTIATE_TEST_SUITE_P(Pages, UnchangedApply, testing::ValuesIn(allPages()),
                         [](const testing::TestParamInfo<PageCase>& info) {
                             return info.param.name;
                         });

// An account dialog of the user page: the list that picks its entry, its sending command and
// the command the device takes it as.
struct AccountDialog
{
    const char* list;
    const char* send;
    int32_t taken;
};

const AccountDialog MODIFY_USER{"comboBoxUserName", "Modify", MORROW_CMD_USER_MODIFY};
const AccountDialog MODIFY_GROUP{"comboBoxGroupName", "OK", MORROW_CMD_GROUP_MODIFY};
// No password typed is the old password of a user without one: the device takes it.
const AccountDialog MODIFY_PASSWORD{"comboBoxUserName", "OK", MORROW_CMD_PASSWORD_MODIFY};

// A page or dialog without an Apply of its own, confirmed with nothing changed.
struct Confirmation
{
    const char* name;
    ConfigFunction function;
    const char* tab;
    const char* command; // the page's own, or its tab container's when `onContainer`
    bool onContainer;
    bool restores; // sends a restore of the ticked groups
    // Opened by `command` and sent once for each entry of its list.
    const AccountDialog* dialog = nullptr;
};

constexpr ConfigFunction kTools = ToolManagerFunction;
const char* const kRestoreTab = "Resume Default";
const char* const kUsersTab = "User Manager";

const Confirmation CONFIRMATIONS[] = {
    {"ResumeDefaultOk", kTools, kRestoreTab, "OK", false, true},
    {"ToolManagerApply", kTools, kRestoreTab, "Apply", true, true},
    // The user page saves nothing: its dialogs send the changes.
    {"UserManagerOk", kTools, kUsersTab, "OK", true, false},
    {"ModifyUser", kTools, kUsersTab, "ModUser", false, false, &MODIFY_USER},
    {"ModifyGroup", kTools, kUsersTab, "ModGroup", false, false, &MODIFY_GROUP},
    {"ModifyPassword", kTools, kUsersTab, "ModPassword", false, false, &MODIFY_PASSWORD},
    {"DiskManagerCancel", DiskFunction, nullptr, "Cancel", false, false},
    {"VersionOk", VersionFunction, nullptr, "OK", false, false},
};

struct ConfirmCase
{
    std::string name;
    Kind kind;
    int channel;
    Confirmation what;
};

std::ostream& operator<<(std::ostream& out, const ConfirmCase& c)
{
    return out << c.name;
}

std::vector<ConfirmCase> allConfirms()
{
    std::vector<ConfirmCase> cases;
    for (const Confirmation& what : CONFIRMATIONS) {
        cases.push_back({std::string("Recorder") + what.name, Kind::Recorder, -1, what});
        cases.push_back({std::string("Camera") + what.name, Kind::Camera, 0, what});
    }
    return cases;
}

// The device's accounts as a record.
std::unique_ptr<_USER_MANAGE_INFO> accountsOf(const std::vector<uint8_t>& bytes)
{
    auto set = std::make_unique<_USER_MANAGE_INFO>();
    std::memcpy(set.get(), bytes.data(), std::min(bytes.size(), sizeof *set));
    return set;
}

// The modify user dialog opens with "Sharable" ticked for every user, also one the device keeps
// unshared, and sends the user so: the sharable byte of each user sent.
std::vector<SavedByRule> sharedBySending(const Confirmation& c, const std::vector<RecordKey>& keys,
                                         const std::vector<std::vector<uint8_t>>& before,
                                         const QStringList& sent)
{
    std::vector<SavedByRule> rules;
    const auto held = std::find_if(keys.begin(), keys.end(), [](const RecordKey& key) {
        return key.command == MORROW_CMD_USER_MANAGE;
    });
    if (c.dialog != &MODIFY_USER || held == keys.end())
        return rules;
    const auto set = accountsOf(before[size_t(held - keys.begin())]);
    for (int i = 0; i < set->userCount && i < MORROW_MAX_USERS; ++i)
        if (sent.contains(QString::fromLatin1(set->users[i].name)))
            rules.push_back({MORROW_CMD_USER_MANAGE, -1,
                             offsetof(_USER_MANAGE_INFO, users) + sizeof(_USER_INFO) * size_t(i) +
                                 offsetof(_USER_INFO, sharable),
                             1});
    return rules;
}

class UnchangedConfirm : public KeptRecords, public testing::WithParamInterface<ConfirmCase>
{
protected:
    // Users the dialogs meet on a device: one kept unshared and without a password, holding part
    // of its group's rights; one whose group the device no longer has.
    void addUsers()
    {
        auto set = accountsOf(m_sim->configStore().record(0, MORROW_CMD_USER_MANAGE, -1));
        ASSERT_LE(set->userCount, MORROW_MAX_USERS - 2);
        ASSERT_GE(set->groupCount, 2);
        const _USER_GROUP_INFO& group = set->groups[1];
        ASSERT_GE(group.rightCount, 6);
        const auto add = [&](const char* name, const char* groupName,
                             std::initializer_list<int> rights) -> _USER_INFO& {
            _USER_INFO& user = set->users[set->userCount++];
            user = _USER_INFO{};
            std::strcpy(user.name, name);
            std::strcpy(user.memo, "visitor");
            std::strcpy(user.groupName, groupName);
            for (int right : rights)
                std::memcpy(user.rights[user.rightCount++], group.rights[right], 32);
            return user;
        };
        add("guest", group.name, {1, 2, 5});
        std::strcpy(add("keeper", "gone", {0, 3}).password, "pw");
        const auto* bytes = reinterpret_cast<const uint8_t*>(set.get());
        ASSERT_TRUE(m_sim->configStore().setRecord(
            0, MORROW_CMD_USER_MANAGE, -1, std::vector<uint8_t>(bytes, bytes + sizeof *set)));
    }

    // The records made to differ from the device's defaults, so that a restore would show.
    void moveOffDefaults(const std::vector<RecordKey>& keys)
    {
        for (const RecordKey& key : keys) {
            std::vector<uint8_t> bytes = m_sim->configStore().record(0, key.command, key.channel);
            ASSERT_FALSE(bytes.empty()) << "command " << key.command;
            bytes.back() ^= 0xA5;
            ASSERT_TRUE(m_sim->configStore().setRecord(0, key.command, key.channel, bytes));
        }
    }

    // The one account dialog the page shows.
    static QDialog* shownDialog(QWidget* page)
    {
        for (QDialog* dialog : page->findChildren<QDialog*>())
            if (dialog->isVisible())
                return dialog;
        return nullptr;
    }

    // Opens the dialog for each entry of its list in turn and sends the entry as it was shown;
    // the entries sent and the device's answers.
    void sendEachEntry(QWidget* page, const char* opener, const AccountDialog& account,
                       QStringList& sent, QStringList& answers)
    {
        for (int entry = 0;; ++entry) {
            childButton(page, opener)->click();
            QDialog* dialog = shownDialog(page);
            ASSERT_NE(dialog, nullptr) << opener;
            auto* list = dialog->findChild<QComboBox*>(QLatin1String(account.list));
            if (entry >= list->count()) {
                childButton(dialog, "Cancel")->click();
                return;
            }
            list->setCurrentIndex(entry);
            sent << list->currentText();
            const qsizetype shown = tips().size();
            childButton(dialog, account.send)->click();
            ASSERT_TRUE(QTest::qWaitFor([&] { return tips().size() > shown; }, 20000));
            answers << tips().at(shown);
            if (dialog->isVisible())
                childButton(dialog, "Cancel")->click();
            ASSERT_TRUE(QTest::qWaitFor([&] { return shownDialog(page) == nullptr; }, 10000));
        }
    }

    // The operator's command, on the page or its tab container.
    QToolButton* command(const Confirmation& c, QWidget* page) const
    {
        if (c.onContainer)
            return childButton(m_window->currentPage(), c.command);
        for (QToolButton* button : page->findChildren<QToolButton*>())
            if (button->text() == c.command && button->isVisible())
                return button;
        return nullptr;
    }
};

TEST_P(UnchangedConfirm, LeavesEveryRecordAsItWas)
{
    const ConfirmCase& param = GetParam();
    const Confirmation& c = param.what;
    const int id = startKind(param.kind);
    addUsers();
    const std::vector<RecordKey> keys = keptRecords(param.kind);
    moveOffDefaults(keys);
    openWindow();
    bind(id, param.channel);
    CConfigPageBase* page = open(c.function, c.tab);
    ASSERT_NE(page, nullptr);
    const std::vector<std::vector<uint8_t>> before = records(keys);
    const int restores = m_sim->configStore().writeCount(0, MORROW_CMD_RESUME_DEFAULT);
    const int writesBefore = writes();
    // Saves the library turns down itself (codes the device has no write for) show here only.
    QueuedSpy saves(m_gateway, &CGlobalLogic::deviceConfigSaved);

    QStringList sent;
    if (c.dialog) {
        const int taken = m_sim->configStore().writeCount(0, c.dialog->taken);
        QStringList answers;
        sendEachEntry(page, c.command, *c.dialog, sent, answers);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_GT(m_sim->configStore().writeCount(0, c.dialog->taken), taken)
            << answers.join('|').toStdString();
    } else {
        QToolButton* button = command(c, page);
        ASSERT_NE(button, nullptr);
        button->click();
    }
    if (c.restores) {
        ASSERT_TRUE(waitFor([&] {
            QCoreApplication::processEvents();
            return m_sim->configStore().writeCount(0, MORROW_CMD_RESUME_DEFAULT) > restores;
        })) << "nothing was sent";
    }
    waitForLibraryToCatchUp();
    QCoreApplication::processEvents();

    if (!c.dialog && !c.restores) {
        EXPECT_EQ(writes(), writesBefore) << "something was written";
        EXPECT_TRUE(saves.isEmpty()) << "something was sent";
    }
    expectAsBefore(keys, before, sharedBySending(c, keys, before, sent));
}

INSTANTIATE_TEST_SUITE_P(Pages, UnchangedConfirm, testing::ValuesIn(allConfirms()),
                         [](const testing::TestParamInfo<ConfirmCase>& info) {
                             return info.param.name;
                         });

} // namespace
