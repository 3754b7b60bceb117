/*
 * Checks how the open preview pages and their windows are saved to preview.xml and read back, and
 * how the lists behind them behave in memory. Saving writes the active pages with their window
 * bindings; loading opens pages through IPreviewPages and queues pending previews, which the tests
 * then take channel by channel. A page spans 64 window numbers, so window 70 lies on page 1, and
 * page N of the file opens as function page N + 2. The state sits in one shared CGlobalData
 * instance, which the fixture resets around each test.
 */
#include "apphome.h"
#include "cglobaldata.h"

#include <QFile>
#include <gtest/gtest.h>
#include <tinyxml.h>
#include <utility>
#include <vector>

namespace {

// Records what a preview file asks of the live pages.
class RecordingPages : public IPreviewPages
{
public:
    void openPage(int pageId) override { opened.push_back(pageId); }
    void setWindowMode(int pageId, int count) override { modes.emplace_back(pageId, count); }

    // Ids in the order the loader asked for them, already shifted: page 0 of the file is recorded
    // as 2.
    std::vector<int> opened;
    // Pairs of the shifted page id and the window count, so a count sent to the wrong page shows
    // up.
    std::vector<std::pair<int, int>> modes;
};

// One queued preview as a test expects it or took it; window is the number across all pages, not
// the position within its page.
struct Pending
{
    int device;
    int channel;
    int window;
    int stream;
};

// Gives each test a home folder of its own and an emptied CGlobalData. Tests that save and then
// load call resetForTest in between, so that what they find afterwards can only have come from the
// file.
class GlobalDataTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        data()->resetForTest();
    }
    // Runs even when an ASSERT ended the test early, so leftover bindings cannot reach the next
    // test.
    void TearDown() override { data()->resetForTest(); }

    static CGlobalData* data() { return CGlobalData::instance(); }
    QString previewFile() const { return m_home.filePath("preview.xml"); }

    void writePreview(const QByteArray& text) const
    {
        // The file is flushed and closed when this object goes out of scope, so the text is on
        // disk before the loader opens it.
        QFile file(previewFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    QByteArray readPreview() const
    {
        QFile file(previewFile());
        // A file that cannot be opened reads as empty text, so callers need at least one check for
        // text that must be present.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Every pending preview, taken in order: the channels are given by the caller.
    static std::vector<Pending> takeAll(const std::vector<std::pair<int, int>>& channels)
    {
        std::vector<Pending> taken;
        for (const auto& [device, channel] : channels) {
            int window = -1;
            int stream = -1;
            // Ends because a successful take removes its entry. A channel listed twice is drained
            // on its first turn and adds nothing on its second.
            while (data()->takePendingPreview(device, channel, &window, &stream))
                taken.push_back({device, channel, window, stream});
        }
        return taken;
    }

    AppHome m_home;
};

// Windows 70 and 65 both fall in page 1's range of 64 to 127. They are written in the order they
// were bound, not by window number.
TEST_F(GlobalDataTest, SavesActivePagesWithTheirBindingsInOrder)
{
    data()->setPageActive(1, true);
    data()->setPageWindowCount(1, 9);
    data()->addWindowBinding(12, 0, 70, 0, false, false);
    data()->addWindowBinding(7, 3, 65, 1, false, false);

    savePreviewSession(m_home.path());

    const QByteArray text = readPreview();
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>")) << text.data();
    TiXmlDocument document;
    // TinyXML takes a plain char path, so the name is encoded first; the temporary bytes live
    // until the call is over.
    ASSERT_TRUE(document.LoadFile(QFile::encodeName(previewFile()).constData()));
    const TiXmlElement* preview = document.FirstChildElement("preview");
    ASSERT_NE(preview, nullptr);
    const TiXmlElement* page = preview->FirstChildElement();
    ASSERT_NE(page, nullptr);
    EXPECT_STREQ(page->Value(), "page");
    EXPECT_STREQ(page->Attribute("PageNo"), "1");
    EXPECT_STREQ(page->Attribute("WndCount"), "9");
    EXPECT_STREQ(page->Attribute("Detach"), "0");
    EXPECT_STREQ(page->Attribute("Actived"), "0");
    EXPECT_EQ(page->NextSiblingElement(), nullptr);

    // Each row follows the attribute names in the loop below: window, device, channel, stream,
    // record, audio.
    const char* expected[][6] = {{"70", "12", "0", "0", "0", "0"}, {"65", "7", "3", "1", "0", "0"}};
    const TiXmlElement* monitor = page->FirstChildElement();
    for (const auto& row : expected) {
        ASSERT_NE(monitor, nullptr);
        EXPECT_STREQ(monitor->Value(), "Monitor");
        int column = 0;
        for (const char* name : {"WndNo", "DeviceID", "Channel", "Stream", "Record", "Audio"})
            EXPECT_STREQ(monitor->Attribute(name), row[column++]) << name;
        monitor = monitor->NextSiblingElement();
    }
    EXPECT_EQ(monitor, nullptr);
}

// Window 130 belongs to page 2 (130 / 64), which is not active, so its binding stays out of the
// file; window 2 is on the active page 0.
TEST_F(GlobalDataTest, BindingsOfClosedPagesAreNotWritten)
{
    data()->setPageActive(0, true);
    data()->setPageWindowCount(0, 4);
    data()->addWindowBinding(3, 1, 130, 0, false, false);
    data()->addWindowBinding(4, 0, 2, 0, false, false);

    savePreviewSession(m_home.path());

    const QByteArray text = readPreview();
    // This check also proves that a file was written; the two below would pass on empty text.
    EXPECT_TRUE(text.contains("WndNo=\"2\"")) << text.data();
    EXPECT_FALSE(text.contains("WndNo=\"130\"")) << text.data();
    EXPECT_FALSE(text.contains("PageNo=\"2\"")) << text.data();
}

TEST_F(GlobalDataTest, SavedSessionReadsBackAsPendingPreviews)
{
    data()->setPageActive(0, true);
    data()->setPageWindowCount(0, 16);
    data()->setPageActive(3, true);
    data()->setPageWindowCount(3, 64);
    data()->addWindowBinding(5, 2, 200, 1, false, false);
    data()->addWindowBinding(5, 0, 3, 0, false, false);
    data()->addWindowBinding(9, 1, 0, 1, false, false);
    savePreviewSession(m_home.path());
    // Empties the bindings and pages in memory, as a restart would, before the file is loaded.
    data()->resetForTest();

    RecordingPages pages;
    loadPreviewSession(m_home.path(), &pages);

    EXPECT_EQ(pages.opened, (std::vector<int>{2, 5}));
    EXPECT_EQ(pages.modes, (std::vector<std::pair<int, int>>{{2, 16}, {5, 64}}));
    // The result follows this channel list, not the file: window 200 comes first although it is on
    // the later page.
    const std::vector<Pending> taken = takeAll({{5, 2}, {5, 0}, {9, 1}});
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0].window, 200);
    EXPECT_EQ(taken[0].stream, 1);
    EXPECT_EQ(taken[1].window, 3);
    EXPECT_EQ(taken[1].stream, 0);
    EXPECT_EQ(taken[2].window, 0);
    EXPECT_EQ(taken[2].stream, 1);
}

TEST_F(GlobalDataTest, DeviceIdWrittenUnsignedReadsBackAsTheSameId)
{
    data()->setPageActive(0, true);
    data()->addWindowBinding(-2, 0, 1, 0, false, false);
    savePreviewSession(m_home.path());
    // The id is written as an unsigned 32-bit number: -2 becomes 4294967296 - 2. That is above the
    // int range, so the loader has to turn it back into -2 for the lookup below to match.
    EXPECT_TRUE(readPreview().contains("DeviceID=\"4294967294\"")) << readPreview().data();
    data()->resetForTest();

    RecordingPages pages;
    loadPreviewSession(m_home.path(), &pages);

    int window = -1;
    int stream = -1;
    EXPECT_TRUE(data()->takePendingPreview(-2, 0, &window, &stream));
    EXPECT_EQ(window, 1);
}

// One preview file and what loading it must cause: the pages opened, the window counts set and the
// previews queued, each in order.
struct ReadCase
{
    const char* name;
    // A null array means that no file is written at all, while an empty one writes a file of zero
    // bytes.
    QByteArray file;
    std::vector<int> opened;
    std::vector<std::pair<int, int>> modes;
    std::vector<Pending> pending;
};

// GoogleTest finds this by argument type, so it must stay in the namespace of ReadCase; failures
// then show the case name instead of the raw bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class PreviewReadTest : public GlobalDataTest, public testing::WithParamInterface<ReadCase>
{};

TEST_P(PreviewReadTest, OpensPagesAndQueuesWindows)
{
    const ReadCase& c = GetParam();
    if (!c.file.isNull())
        writePreview(c.file);

    RecordingPages pages;
    loadPreviewSession(m_home.path(), &pages);

    EXPECT_EQ(pages.opened, c.opened);
    EXPECT_EQ(pages.modes, c.modes);
    std::vector<std::pair<int, int>> channels;
    for (const Pending& p : c.pending)
        channels.emplace_back(p.device, p.channel);
    // Device 1, channel 0 is drained in every case, so a window that should have been ignored is
    // caught even when nothing is expected.
    channels.emplace_back(1, 0);
    const std::vector<Pending> taken = takeAll(channels);
    ASSERT_EQ(taken.size(), c.pending.size());
    for (size_t i = 0; i < taken.size(); ++i) {
        EXPECT_EQ(taken[i].window, c.pending[i].window) << i;
        EXPECT_EQ(taken[i].stream, c.pending[i].stream) << i;
    }
}

// Pages 0 to 3 are accepted, and a window must lie within its own page. Page 1 takes 64 to 127, so
// 63, 128 and -1 are dropped while 127 and 64 are queued in file order. Window 256 would fit page
// 4, but that page is refused along with its monitors. A missing or non-numeric attribute reads as
// 0, so PageNo "x" opens function page 2. A file cut off midway opens nothing, not even the page
// whose tag was complete.
INSTANTIATE_TEST_SUITE_P(
    Files, PreviewReadTest,
    testing::Values(
        ReadCase{"Missing", QByteArray(), {}, {}, {}}, ReadCase{"Empty", "", {}, {}, {}},
        ReadCase{"Malformed",
                 "<preview><page PageNo=\"0\" WndCount=\"4\"><Monitor WndNo=\"1\" "
                 "DeviceID=\"1\" Channel=\"0\"",
                 {},
                 {},
                 {}},
        ReadCase{"OtherRoot", "<session><page PageNo=\"0\" WndCount=\"4\"/></session>", {}, {}, {}},
        ReadCase{"LastPageOpensFunctionPageFive",
                 "<preview><page PageNo=\"3\" WndCount=\"4\"/></preview>",
                 {5},
                 {{5, 4}},
                 {}},
        ReadCase{"MissingAttributesReadZero",
                 "<preview><page><Monitor DeviceID=\"1\"/></page></preview>",
                 {2},
                 {{2, 0}},
                 {{1, 0, 0, 0}}},
        ReadCase{"PageOutOfRangeIsIgnored",
                 "<preview><page PageNo=\"4\" WndCount=\"4\"><Monitor WndNo=\"256\" "
                 "DeviceID=\"1\"/></page><page PageNo=\"-1\" WndCount=\"4\"/>"
                 "<page PageNo=\"x\" WndCount=\"9\"><Monitor WndNo=\"2\" DeviceID=\"1\" "
                 "Stream=\"1\"/></page></preview>",
                 {2},
                 {{2, 9}},
                 {{1, 0, 2, 1}}},
        ReadCase{"WindowOfAnotherPageIsIgnored",
                 "<preview><page PageNo=\"1\" WndCount=\"4\"><Monitor WndNo=\"63\" "
                 "DeviceID=\"1\"/><Monitor WndNo=\"128\" DeviceID=\"1\"/><Monitor WndNo=\"-1\" "
                 "DeviceID=\"1\"/><Monitor WndNo=\"127\" DeviceID=\"1\"/><Monitor "
                 "WndNo=\"64\" DeviceID=\"1\"/></page></preview>",
                 {3},
                 {{3, 4}},
                 {{1, 0, 127, 0}, {1, 0, 64, 0}}},
        ReadCase{"NextSiblingOfAnyNameIsAPage",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><preview><page PageNo=\"0\" "
                 "WndCount=\"1\"/><pane PageNo=\"2\" WndCount=\"4\"><Monitor WndNo=\"129\" "
                 "DeviceID=\"1\" Stream=\"1\"/></pane></preview>",
                 {2, 4},
                 {{2, 1}, {4, 4}},
                 {{1, 0, 129, 1}}}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// A regular file stands where the folder should be, so preview.xml cannot be created beneath it.
// The empty path must not turn into a write to the root folder.
TEST_F(GlobalDataTest, UnwritableDirectoryWritesNothing)
{
    data()->setPageActive(0, true);
    const QString notAFolder = m_home.filePath("file");
    {
        QFile file(notAFolder);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    savePreviewSession(notAFolder);
    savePreviewSession(QString());

    EXPECT_FALSE(QFile::exists(notAFolder + "/preview.xml"));
    EXPECT_FALSE(QFile::exists("/preview.xml"));
}

// Entries of one channel come out oldest first, and each take removes only the one it returns.
// Window 11 of channel 2 is still there after channel 1 has run dry.
TEST_F(GlobalDataTest, TakePendingPreviewGivesTheFirstAndKeepsTheRest)
{
    data()->addPendingPreview(4, 1, 10, 0, false, false);
    data()->addPendingPreview(4, 2, 11, 0, false, false);
    data()->addPendingPreview(4, 1, 12, 1, false, false);

    int window = -1;
    int stream = -1;
    ASSERT_TRUE(data()->takePendingPreview(4, 1, &window, &stream));
    EXPECT_EQ(window, 10);
    EXPECT_EQ(stream, 0);
    ASSERT_TRUE(data()->takePendingPreview(4, 1, &window, &stream));
    EXPECT_EQ(window, 12);
    EXPECT_EQ(stream, 1);
    EXPECT_FALSE(data()->takePendingPreview(4, 1, &window, &stream));
    EXPECT_TRUE(data()->takePendingPreview(4, 2, &window, &stream));
    EXPECT_EQ(window, 11);
}

TEST_F(GlobalDataTest, RebindingAWindowKeepsOneBindingPerWindow)
{
    data()->addWindowBinding(1, 0, 5, 0, false, false);
    data()->addWindowBinding(1, 1, 6, 0, false, false);

    // The old binding is removed before the new one is added, and the new one goes to the end of
    // the list, so window 6 now comes first.
    data()->removeWindowBinding(5);
    data()->addWindowBinding(2, 3, 5, 1, false, false);

    const QList<WindowBinding> bindings = data()->windowBindings();
    ASSERT_EQ(bindings.size(), 2);
    EXPECT_EQ(bindings[0].window, 6);
    EXPECT_EQ(bindings[1].window, 5);
    EXPECT_EQ(bindings[1].device, 2);
    EXPECT_EQ(bindings[1].channel, 3);
    EXPECT_EQ(bindings[1].stream, 1);
}

TEST_F(GlobalDataTest, RemovesOnlyTheFirstMatchingEntry)
{
    data()->addWindowBinding(1, 0, 5, 0, false, false);
    data()->addWindowBinding(1, 0, 9, 0, false, false);
    // Both bindings match device 1, channel 0; only the older one, window 5, goes.
    data()->removeChannelBinding(1, 0);
    ASSERT_EQ(data()->windowBindings().size(), 1);
    EXPECT_EQ(data()->windowBindings()[0].window, 9);

    data()->addClosedVideo({3, 0, 20, 1});
    data()->addClosedVideo({3, 0, 21, 0});
    int window = -1;
    int stream = -1;
    // Finding leaves the entry in place, unlike taking a pending preview, so it needs the separate
    // removal below.
    ASSERT_TRUE(data()->findClosedVideo(3, 0, &window, &stream));
    EXPECT_EQ(window, 20);
    EXPECT_EQ(stream, 1);
    data()->removeClosedVideo(3, 0);
    ASSERT_TRUE(data()->findClosedVideo(3, 0, &window, &stream));
    EXPECT_EQ(window, 21);
    data()->removeClosedVideo(3, 0);
    EXPECT_FALSE(data()->findClosedVideo(3, 0, &window, &stream));
}

TEST_F(GlobalDataTest, TalkStateOfAKnownDeviceIsKept)
{
    data()->addDeviceTalkState({0, 8, 1});
    // Device 8 is already known, so this second entry changes neither its vendor nor its talking
    // flag.
    data()->addDeviceTalkState({3, 8, 0});

    const DeviceTalkState* state = data()->deviceTalkState(8);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->vendor, 0);
    EXPECT_EQ(state->talking, 1);
    EXPECT_EQ(data()->deviceTalkState(9), nullptr);

    data()->removeDeviceTalkState(8);
    EXPECT_EQ(data()->deviceTalkState(8), nullptr);
    EXPECT_EQ(data()->talkingDevice(), -1);
    // The talking device is kept apart from the talk states: it can be set to 8 although that
    // state was just removed, and -1 means none.
    data()->setTalkingDevice(8);
    EXPECT_EQ(data()->talkingDevice(), 8);
}

// Windows 70 and 64 share page 1 and keep their list order. Window 300 gives page 4, so grouping
// does not apply the page limit that loading does.
TEST_F(GlobalDataTest, GroupsBindingsByPageInListOrder)
{
    const QList<WindowBinding> bindings = {{1, 0, 70, 0, false, false},
                                           {2, 0, 3, 0, false, false},
                                           {3, 0, 64, 0, false, false},
                                           {4, 0, 300, 0, false, false}};
    QMap<int, QList<WindowBinding>> byPage;

    groupBindingsByPage(bindings, byPage);

    // The keys are compared before any page is looked up, because indexing a QMap with an absent
    // key would insert it.
    EXPECT_EQ(byPage.keys(), (QList<int>{0, 1, 4}));
    ASSERT_EQ(byPage[1].size(), 2);
    EXPECT_EQ(byPage[1][0].window, 70);
    EXPECT_EQ(byPage[1][1].window, 64);
    EXPECT_EQ(byPage[0][0].device, 2);
}

} // namespace
