// The encode page through the page harness: the bound channel's entry loaded into the lists, the
// change slots' writes and requests, the bit-rate lists, the extra stream's recomputation and the
// record a save sends back.
#include "cencodemediaconfig.h"
#include "configpageharness.h"
#include "fancymessagebox.h"
#include "morrow.h"
#include "pagechildren.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

// Neither the first nor the last of the four channels, so code that took entry 0 by mistake would
// load or write visibly wrong values.
constexpr int kChannel = 2;

using Record = ENCODE_CONFIG_INFO;

// Sets the whole format at once and leaves the stream's reserved bytes alone, so the patterns of
// sample() do not depend on the order of the calls.
void setFormat(EncodeStream& stream, SDK_VIDEO_FORMAT format, bool video, bool audio)
{
    stream.format = format;
    stream.videoEnable = video ? 1 : 0;
    stream.audioEnable = audio ? 1 : 0;
}

// Four channels, channel 2 bound: main "AHD-H/1080P" at 25, extra "CIF" at 15, bytes the page
// does not own set to patterns.
std::unique_ptr<Record> sample()
{
    auto r = std::make_unique<Record>();
    std::memset(r->reserved0, 0x11, sizeof r->reserved0);
    std::memset(r->reserved32, 0x22, sizeof r->reserved32);
    std::memset(r->reserved1288584, 0x33, sizeof r->reserved1288584);
    r->channelCount = 4;
    r->mainMaxFrameRate = 25;
    r->extraMaxFrameRate = 25;
    // The budget that main and extra stream share, in pixels a second; the recomputation test
    // works out what remains of it.
    r->encodePower = 53000000;
    // Every entry is filled, not just the four in use, and the first pattern differs by channel,
    // so a save that touches or swaps a foreign entry shows up in the byte comparison.
    for (int ch = 0; ch < MORROW_MAX_CHANNELS; ++ch) {
        EncodeChannel& c = r->encodeChannels[ch];
        setFormat(c.mainStream, {7, 3, 0, 3, 6, 256, 4}, false, false);
        setFormat(c.extraStream, {7, 4, 0, 3, 6, 64, 4}, false, false);
        std::memset(c.mainStream.reserved28, 0x44 + ch, sizeof c.mainStream.reserved28);
        std::memset(c.extraStream.reserved42, 0x55, sizeof c.extraStream.reserved42);
        std::memset(c.reserved264, 0x66, sizeof c.reserved264);
        // 27 is 1 + 2 + 8 + 16, bits 0, 1, 3 and 4: the same four resolutions that
        // extraResolutionFlags offers below.
        for (int res = 0; res < MORROW_RESOLUTIONS; ++res)
            r->extraResolutionMask[ch][res] = 27;
        r->channelProfiles[ch] = ChannelProfile{1, 51, {9, 9}};
    }
    // As the shown profile row writes it back.
    r->channelProfiles[kChannel] = ChannelProfile{3, 0, {9, 9}};
    EncodeChannel& bound = r->encodeChannels[kChannel];
    // The values in order are compression, resolution, rate control, quality, frame rate, bit rate
    // and I-frame interval. Main is CBR (0) and extra is VBR (1), so both kinds of rate control
    // are present in one record.
    setFormat(bound.mainStream, {7, 14, 0, 4, 25, 4096, 2}, true, false);
    setFormat(bound.extraStream, {7, 3, 1, 3, 15, 512, 5}, true, true);
    // Three bits set offer three profiles, and index 2 is the third of them. That agrees with the
    // profile 3 in the channel's entry, which counts from 1, so an untouched save changes neither.
    r->profileMask = 7;
    r->profileIndex = 2;
    // The positions are the resolution codes, and the list shows them in this order: D1, CIF,
    // QCIF, AHD-M/720P, AHD-H/1080P and 4M. Code 14 is therefore at index 4 and code 20 at index
    // 5.
    for (int res : {0, 3, 4, 11, 14, 20})
        r->mainResolutionFlags[res] = 1;
    for (int res : {0, 1, 3, 4})
        r->extraResolutionFlags[res] = 1;
    r->mainCompressionFlags[7] = 1;
    r->mainCompressionFlags[8] = 1;
    r->extraCompressionFlags[7] = 1;
    return r;
}

// Copies the complete record, so a comparison also covers reserved bytes and the entries of other
// channels, which a check field by field would pass over.
QByteArray bytesOf(const Record& record)
{
    return QByteArray(reinterpret_cast<const char*>(&record), int(sizeof record));
}

// Places not given stay 0, and a 0 ends the list for the page. The values together must not take
// more bytes than a BitRateList, as nothing checks it here.
QByteArray rateList(std::initializer_list<int32_t> values)
{
    QByteArray list(int(sizeof(BitRateList)), '\0');
    int i = 0;
    for (int32_t value : values)
        std::memcpy(list.data() + 4 * i++, &value, 4);
    return list;
}

// The extra stream's compression list is missing on purpose: it stays visible when the others are
// hidden.
const char* const EXTRA_WIDGETS[] = {"checkBoxAudioExtra",       "checkBoxVideoExtra",
                                     "comboBoxBitRateExtra",     "comboBoxFPSExtra",
                                     "comboBoxIFrameInterExtra", "comboBoxQualityExtra",
                                     "comboBoxResolutionExtra",  "comboBoxStreamCtrlExtra"};

// The page loaded with a record as the library hands it over, its requests written down as
// "rates <stream>" or "frame <stream> <previous frame rate>", each with the record's value of
// the field the change touched when it left.
struct LoadedPage
{
    // The requests are connected before the page is opened, so anything asked during the load
    // itself would be noted too; several tests rely on the list being empty after it.
    explicit LoadedPage(const Record& record, int channel = kChannel) : harness(4, channel)
    {
        QObject::connect(&page, &CEncodeMediaConfig::getCodeStearmValue,
                         [this](char* sent, int ch, int stream, int*) {
                             EXPECT_EQ(sent, page.configBuffer());
                             EXPECT_EQ(ch, kChannel);
                             asked << QString("rates %1").arg(stream);
                         });
        QObject::connect(&page, &CEncodeMediaConfig::getCodeStreamValueByFrameChanged,
                         [this](char*, int ch, char* previous, int stream, int*) {
                             EXPECT_EQ(ch, kChannel);
                             // The argument is typed as char but holds a complete format; its
                             // frame rate tells which earlier state the page refers to.
                             const auto* format = reinterpret_cast<SDK_VIDEO_FORMAT*>(previous);
                             asked << QString("frame %1 %2").arg(stream).arg(format->frameRate);
                         });
        EXPECT_TRUE(harness.open(&page));
        harness.answer(record);
    }

    // The two lists the library sends after every read, each holding the stored rate.
    void qualified()
    {
        // Stored 4096 and 512 are both among the values, so these lists select the stored rates
        // and leave the record of sample() as it is. Tests that save call this first, since a save
        // takes the rate from the list.
        QByteArray main = rateList({1024, 2048, 4096, 5120});
        QByteArray extra = rateList({256, 384, 512, 640});
        page.onUpdateQualifiedRate(0, main.data());
        page.onUpdateQualifiedRate(1, extra.data());
    }

    // Empty when the page sent nothing, which keeps a refused save apart from a record with wrong
    // contents.
    std::optional<QByteArray> apply()
    {
        page.onSaveConfig();
        return harness.takeSent();
    }

    // A view of the page's own buffer and not a copy: it shows what a change wrote before any
    // save, and its contents change with the next load.
    const Record& held() const { return *reinterpret_cast<const Record*>(page.configBuffer()); }

    // Declared before the page, so it is constructed first and destroyed last; the page never
    // outlives the harness it was opened with.
    ConfigPageHarness harness;
    CEncodeMediaConfig page;
    QStringList asked;
};

} // namespace

TEST(EncodePage, LoadsTheBoundChannel)
{
    LoadedPage loaded(*sample());
    CEncodeMediaConfig& page = loaded.page;
    EXPECT_EQ(loaded.harness.requestedCode(), OVK_CFG_ENCODE);
    EXPECT_TRUE(page.isEnabled());
    EXPECT_EQ(items(combo(page, "comboBoxCompressionMain")), QStringList({"H.264", "H.265"}));
    EXPECT_EQ(combo(page, "comboBoxCompressionMain")->currentText(), "H.264");
    EXPECT_EQ(items(combo(page, "comboBoxResolutionMain")),
              QStringList({"D1", "CIF", "QCIF", "AHD-M/720P", "AHD-H/1080P", "4M"}));
    EXPECT_EQ(combo(page, "comboBoxResolutionMain")->currentText(), "AHD-H/1080P");
    EXPECT_EQ(items(combo(page, "comboBoxResolutionExtra")),
              QStringList({"D1", "HD1", "CIF", "QCIF"}));
    EXPECT_EQ(combo(page, "comboBoxResolutionExtra")->currentText(), "CIF");
    EXPECT_EQ(combo(page, "comboBoxQualityMain")->currentText(), "Good");
    EXPECT_EQ(combo(page, "comboBoxQualityExtra")->currentText(), "General");
    // A maximum of 25 gives the entries 1 to 25, so the frame rate is always one more than its
    // position.
    EXPECT_EQ(combo(page, "comboBoxFPSMain")->count(), 25);
    EXPECT_EQ(combo(page, "comboBoxFPSMain")->currentText(), "25");
    EXPECT_EQ(combo(page, "comboBoxFPSExtra")->currentText(), "15");
    EXPECT_EQ(combo(page, "comboBoxStreamCtrlMain")->currentText(), "CBR");
    EXPECT_EQ(combo(page, "comboBoxStreamCtrlExtra")->currentText(), "VBR");
    // CBR offers the bit rate, VBR the quality.
    EXPECT_TRUE(combo(page, "comboBoxBitRateMain")->isEnabled());
    EXPECT_FALSE(combo(page, "comboBoxQualityMain")->isEnabled());
    EXPECT_FALSE(combo(page, "comboBoxBitRateExtra")->isEnabled());
    EXPECT_TRUE(combo(page, "comboBoxQualityExtra")->isEnabled());
    EXPECT_EQ(combo(page, "comboBoxIFrameInterMain")->currentText(), "2");
    EXPECT_EQ(combo(page, "comboBoxIFrameInterExtra")->currentText(), "5");
    EXPECT_TRUE(box(page, "checkBoxVideoMain")->isChecked());
    // The main video box is checked but cannot be switched by the operator, unlike that of the
    // extra stream.
    EXPECT_FALSE(box(page, "checkBoxVideoMain")->isEnabled());
    EXPECT_FALSE(box(page, "checkBoxAudioMain")->isChecked());
    EXPECT_TRUE(box(page, "checkBoxAudioExtra")->isChecked());
    EXPECT_EQ(items(combo(page, "comboBoxStaticEncodeMain")),
              QStringList({"baseline", "main profile", "high profile"}));
    EXPECT_EQ(combo(page, "comboBoxStaticEncodeMain")->currentIndex(), 2);
    // Loading asks for nothing: the library sends the lists after its read.
    EXPECT_TRUE(loaded.asked.isEmpty());
    EXPECT_EQ(combo(page, "comboBoxBitRateMain")->count(), 0);

    loaded.qualified();
    EXPECT_EQ(items(combo(page, "comboBoxBitRateMain")),
              QStringList({"1024", "2048", "4096", "5120"}));
    EXPECT_EQ(combo(page, "comboBoxBitRateMain")->currentText(), "4096");
    EXPECT_EQ(combo(page, "comboBoxBitRateExtra")->currentText(), "512");
}

// Every byte but the page's fields of the bound channel goes back as received.
TEST(EncodePage, LoadThenSaveSendsTheRecordAsReceived)
{
    LoadedPage loaded(*sample());
    loaded.qualified();
    // Comparing the optional with a byte array also fails when nothing was sent, so no separate
    // check for a value is needed.
    EXPECT_EQ(loaded.apply(), bytesOf(*sample()));
    EXPECT_EQ(loaded.harness.sentCode(), OVK_CFG_ENCODE);
    EXPECT_TRUE(loaded.asked.isEmpty());
}

TEST(EncodePage, SaveWritesTheWidgetsOfTheBoundChannel)
{
    LoadedPage loaded(*sample());
    loaded.qualified();
    CEncodeMediaConfig& page = loaded.page;
    // Positions and the values expected below: compression 1 is code 8, the rates 3 and 0 are 5120
    // and 256 from the lists of qualified(), and the intervals start at 2, so 10 becomes 12 and 0
    // becomes 2.
    combo(page, "comboBoxCompressionMain")->setCurrentIndex(1);
    combo(page, "comboBoxBitRateMain")->setCurrentIndex(3);
    combo(page, "comboBoxBitRateExtra")->setCurrentIndex(0);
    combo(page, "comboBoxIFrameInterMain")->setCurrentIndex(10);
    combo(page, "comboBoxIFrameInterExtra")->setCurrentIndex(0);
    box(page, "checkBoxAudioMain")->setChecked(true);
    box(page, "checkBoxAudioExtra")->setChecked(false);
    combo(page, "comboBoxStaticEncodeMain")->setCurrentIndex(1);
    // None of these asks the library for anything.
    EXPECT_TRUE(loaded.asked.isEmpty());

    std::unique_ptr<Record> expected = sample();
    EncodeChannel& entry = expected->encodeChannels[kChannel];
    entry.mainStream.format.compression = 8;
    entry.mainStream.format.bitRate = 5120;
    entry.extraStream.format.bitRate = 256;
    entry.mainStream.format.iFrameInterval = 12;
    entry.extraStream.format.iFrameInterval = 2;
    entry.mainStream.audioEnable = 1;
    entry.extraStream.audioEnable = 0;
    // The same choice is written in two ways: profileIndex counts from 0 and the channel's profile
    // from 1, so position 1 becomes 1 here and 2 below.
    expected->profileIndex = 1;
    // The profile row is shown, so the channel's entry is written too (without a code).
    expected->channelProfiles[kChannel].profile = 2;
    expected->channelProfiles[kChannel].profileCode = 0;
    EXPECT_EQ(loaded.apply(), bytesOf(*expected));
}

TEST(EncodePage, ChangeSlotsWriteTheRecordAndAsk)
{
    using Change = void (*)(EncodeChannel&);
    // Each row names a list, the position to choose, the one request expected and the change to
    // the record. Resolution positions stand for codes (5 is 20), quality and frame rate are one
    // above the position, and the rate control is the position itself.
    const struct
    {
        const char* list;
        int index;
        const char* asked;
        Change change;
    } cases[] = {
        {"comboBoxResolutionMain", 5, "rates 0",
         [](EncodeChannel& c) { c.mainStream.format.resolution = 20; }},
        {"comboBoxQualityMain", 0, "rates 0",
         [](EncodeChannel& c) { c.mainStream.format.quality = 1; }},
        {"comboBoxFPSMain", 9, "frame 0 25",
         [](EncodeChannel& c) { c.mainStream.format.frameRate = 10; }},
        {"comboBoxStreamCtrlMain", 1, "rates 0",
         [](EncodeChannel& c) { c.mainStream.format.bitRateControl = 1; }},
        {"comboBoxResolutionExtra", 1, "rates 1",
         [](EncodeChannel& c) { c.extraStream.format.resolution = 1; }},
        {"comboBoxQualityExtra", 5, "rates 1",
         [](EncodeChannel& c) { c.extraStream.format.quality = 6; }},
        {"comboBoxFPSExtra", 2, "frame 1 15",
         [](EncodeChannel& c) { c.extraStream.format.frameRate = 3; }},
        {"comboBoxStreamCtrlExtra", 0, "rates 1",
         [](EncodeChannel& c) { c.extraStream.format.bitRateControl = 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        // A new page for each row, so one change cannot hide behind an earlier one and asked holds
        // just the request of this row.
        LoadedPage loaded(*sample());
        loaded.qualified();
        combo(loaded.page, c.list)->setCurrentIndex(c.index);
        // The main resolution also stays at a single request: the extra stream is recomputed only
        // when the answer arrives, and none is delivered here.
        EXPECT_EQ(loaded.asked, QStringList{c.asked});
        std::unique_ptr<Record> expected = sample();
        c.change(expected->encodeChannels[kChannel]);
        // The request went out with the change already in the record.
        EXPECT_EQ(bytesOf(loaded.held()), bytesOf(*expected));
        // The bit rates still have their stored values, as a request alone does not alter the
        // list; only its answer would.
        EXPECT_EQ(loaded.apply(), bytesOf(*expected));
    }
}

TEST(EncodePage, StreamControlSwitchesBetweenBitRateAndQuality)
{
    LoadedPage loaded(*sample());
    CEncodeMediaConfig& page = loaded.page;
    // Each stream is switched away from its stored control, main from CBR and extra from VBR. No
    // answer is delivered, so the lists are switched by the change itself and not by the new
    // rates.
    combo(page, "comboBoxStreamCtrlMain")->setCurrentIndex(1);
    EXPECT_FALSE(combo(page, "comboBoxBitRateMain")->isEnabled());
    EXPECT_TRUE(combo(page, "comboBoxQualityMain")->isEnabled());
    combo(page, "comboBoxStreamCtrlExtra")->setCurrentIndex(0);
    EXPECT_TRUE(combo(page, "comboBoxBitRateExtra")->isEnabled());
    EXPECT_FALSE(combo(page, "comboBoxQualityExtra")->isEnabled());
}

// Until a record arrives after a showing, the lists' changes are nobody's.
TEST(EncodePage, ChangesBeforeALoadWriteAndAskNothing)
{
    LoadedPage loaded(*sample());
    // Showing the page again starts a new read, which is left unanswered; the buffer still holds
    // the record of the first load, and the changes below must not get into it.
    loaded.page.hide();
    EXPECT_TRUE(loaded.harness.open(&loaded.page));
    // All three positions differ from the ones loaded, since Qt signals a current index only when
    // it really changes; equal ones would make the test pass without testing anything.
    combo(loaded.page, "comboBoxQualityMain")->setCurrentIndex(0);
    combo(loaded.page, "comboBoxResolutionExtra")->setCurrentIndex(0);
    combo(loaded.page, "comboBoxFPSExtra")->setCurrentIndex(0);
    EXPECT_TRUE(loaded.asked.isEmpty());
    EXPECT_EQ(bytesOf(loaded.held()), bytesOf(*sample()));
}

// The frame-rate requests name the format as last loaded or saved.
TEST(EncodePage, FrameRequestsNameTheCommittedFormat)
{
    LoadedPage loaded(*sample());
    loaded.qualified();
    QComboBox* fps = combo(loaded.page, "comboBoxFPSMain");
    // Position 9 is 10 frames and position 4 is 5. The second request still names 25 and not 10,
    // because neither change has been saved yet.
    fps->setCurrentIndex(9);
    fps->setCurrentIndex(4);
    EXPECT_EQ(loaded.asked, QStringList({"frame 0 25", "frame 0 25"}));
    // The save makes 5 the committed frame rate, so the next request names 5 although 8 has just
    // been chosen.
    ASSERT_TRUE(loaded.apply().has_value());
    fps->setCurrentIndex(7);
    EXPECT_EQ(loaded.asked.last(), "frame 0 5");
}

TEST(EncodePage, BitRateLists)
{
    // The first listed rate that reaches the target is selected: 2048 for 1500. When none does, as
    // for 4000, the first entry is taken. At most six rates are shown, so the seventh, 700, is
    // dropped, and a leading 0 ends the list at once, leaving it empty and a 0 in the saved
    // record.
    const struct
    {
        QByteArray list;
        int target;
        QStringList items;
        const char* current;
        int32_t saved;
    } cases[] = {
        {rateList({512, 1024, 2048, 0}), 1500, {"512", "1024", "2048"}, "2048", 2048},
        {rateList({512, 1024, 2048, 0}), 4000, {"512", "1024", "2048"}, "512", 512},
        {rateList({100, 200, 300, 400, 500, 600, 700}),
         50,
         {"100", "200", "300", "400", "500", "600"},
         "100",
         100},
        {rateList({0, 512}), 0, {}, "", 0},
    };
    for (const auto& c : cases) {
        for (int stream : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "target " << c.target << " stream " << stream);
            LoadedPage loaded(*sample());
            loaded.qualified();
            // A copy, because the cases are const and the slot takes a pointer to writable
            // characters.
            QByteArray list = c.list;
            loaded.page.onUpdateEncodeBitRateValue(stream, list.data(), c.target);
            QComboBox* shown =
                combo(loaded.page, stream == 0 ? "comboBoxBitRateMain" : "comboBoxBitRateExtra");
            EXPECT_EQ(items(shown), c.items);
            EXPECT_EQ(shown->currentText(), QLatin1String(c.current));
            std::unique_ptr<Record> expected = sample();
            EncodeChannel& entry = expected->encodeChannels[kChannel];
            (stream == 0 ? entry.mainStream : entry.extraStream).format.bitRate = c.saved;
            // No resolution was changed before this answer, so nothing is recomputed and the bit
            // rate is the only field that may differ, for stream 0 as well.
            EXPECT_EQ(loaded.apply(), bytesOf(*expected));
        }
    }
}

// The lists after a read show the stored rate, also where the library does not list it, and a
// save keeps it; only a stored rate of 0 leaves the first listed rate current.
TEST(EncodePage, ALoadShowsTheStoredRate)
{
    // An unlisted rate goes to its place by value: 4000 between 2048 and 5120, 16384 at the end,
    // 100 in front. Even an empty list then shows the stored 512. A stored 0 is not inserted, so
    // the 1024 in front is shown and saved.
    const struct
    {
        int32_t stored;
        QByteArray list;
        QStringList items;
        const char* current;
        int32_t saved;
    } cases[] = {
        {2048, rateList({1024, 2048, 5120}), {"1024", "2048", "5120"}, "2048", 2048},
        {4000, rateList({1024, 2048, 5120}), {"1024", "2048", "4000", "5120"}, "4000", 4000},
        {16384, rateList({1024, 2048, 5120}), {"1024", "2048", "5120", "16384"}, "16384", 16384},
        {100, rateList({1024, 2048, 5120}), {"100", "1024", "2048", "5120"}, "100", 100},
        {512, rateList({0}), {"512"}, "512", 512},
        {0, rateList({1024, 2048, 5120}), {"1024", "2048", "5120"}, "1024", 1024},
    };
    for (const auto& c : cases) {
        for (int stream : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "stored " << c.stored << " stream " << stream);
            std::unique_ptr<Record> record = sample();
            EncodeChannel& entry = record->encodeChannels[kChannel];
            EncodeStream& shown = stream == 0 ? entry.mainStream : entry.extraStream;
            shown.format.bitRate = c.stored;
            LoadedPage loaded(*record);
            QByteArray list = c.list;
            loaded.page.onUpdateQualifiedRate(stream, list.data());
            QComboBox* offered =
                combo(loaded.page, stream == 0 ? "comboBoxBitRateMain" : "comboBoxBitRateExtra");
            EXPECT_EQ(items(offered), c.items);
            EXPECT_EQ(offered->currentText(), QLatin1String(c.current));
            // Kept in a variable because saved points into its bytes; the record would be gone if
            // the cast were made on a temporary.
            const std::optional<QByteArray> sent = loaded.apply();
            ASSERT_TRUE(sent.has_value());
            const auto* saved = reinterpret_cast<const Record*>(sent->constData());
            const EncodeChannel& savedEntry = saved->encodeChannels[kChannel];
            EXPECT_EQ((stream == 0 ? savedEntry.mainStream : savedEntry.extraStream).format.bitRate,
                      c.saved);
        }
    }
}

TEST(EncodePage, ProfileRows)
{
    // With the per-channel flag the mask is ignored, and the channel's profile 2 selects position
    // 1. Otherwise the mask decides the entries and index is a position among them: mask 5 with
    // index 1 selects "high profile". A single entry is selected whatever the index, and masks 0,
    // 8 and -1 offer nothing.
    const struct
    {
        uint8_t perChannel;
        int32_t mask;
        int32_t index;
        int32_t channelProfile;
        QStringList items;
        int current;
    } cases[] = {
        {1, 0, 0, 2, {"baseline", "main profile", "high profile"}, 1},
        {0, 0, 2, 1, {}, -1},
        {0, 1, 2, 1, {"baseline"}, 0},
        {0, 2, 2, 1, {"main profile"}, 0},
        {0, 4, 2, 1, {"high profile"}, 0},
        {0, 3, 1, 1, {"baseline", "main profile"}, 1},
        {0, 5, 1, 1, {"baseline", "high profile"}, 1},
        {0, 6, 0, 1, {"main profile", "high profile"}, 0},
        {0, 7, 2, 1, {"baseline", "main profile", "high profile"}, 2},
        {0, 8, 0, 1, {}, -1},
        {0, -1, 0, 1, {}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "per channel " << int(c.perChannel) << " mask " << c.mask);
        std::unique_ptr<Record> record = sample();
        record->profilePerChannel = c.perChannel;
        record->profileMask = c.mask;
        record->profileIndex = c.index;
        record->channelProfiles[kChannel].profile = c.channelProfile;
        LoadedPage loaded(*record);
        QComboBox* profile = combo(loaded.page, "comboBoxStaticEncodeMain");
        EXPECT_EQ(items(profile), c.items);
        EXPECT_EQ(profile->currentIndex(), c.current);
        // isHidden() reports whether the widget itself was hidden, regardless of its parents, so
        // the result does not depend on whether the page is on screen.
        EXPECT_EQ(profile->isHidden(), c.items.isEmpty());
        EXPECT_EQ(child<QLabel>(loaded.page, "labelStaticEncode")->isHidden(), c.items.isEmpty());
    }
}

TEST(EncodePage, ProfileSaves)
{
    // Offered by the mask: the position, no code.
    std::unique_ptr<Record> record = sample();
    // Mask 5 offers the first and the third profile. Position 1 is "high profile", yet the
    // channel's entry receives 2, the position plus one, and not 3 for the third profile.
    record->profileMask = 5;
    record->profileIndex = 1;
    LoadedPage byMask(*record);
    byMask.qualified();
    std::unique_ptr<Record> expected = sample();
    expected->profileMask = 5;
    expected->profileIndex = 1;
    expected->channelProfiles[kChannel].profile = 2;
    expected->channelProfiles[kChannel].profileCode = 0;
    EXPECT_EQ(byMask.apply(), bytesOf(*expected));

    // Per channel: the channel's entry with the profile's code.
    record = sample();
    // Now a code is written as well: position 1 gives profile 2 with code 41. The sample has code
    // 0 there, so the 41 can only come from the save. profileIndex follows the choice in this mode
    // too.
    record->profilePerChannel = 1;
    LoadedPage perChannel(*record);
    perChannel.qualified();
    combo(perChannel.page, "comboBoxStaticEncodeMain")->setCurrentIndex(1);
    expected = sample();
    expected->profilePerChannel = 1;
    expected->profileIndex = 1;
    expected->channelProfiles[kChannel].profile = 2;
    expected->channelProfiles[kChannel].profileCode = 41;
    EXPECT_EQ(perChannel.apply(), bytesOf(*expected));

    // Hidden: neither is written.
    record = sample();
    // With no profile offered, the values 9 and 7 fit no entry at all; they would not survive if
    // the save wrote either field from the hidden list.
    record->profileMask = 0;
    record->profileIndex = 9;
    record->channelProfiles[kChannel].profile = 7;
    LoadedPage hidden(*record);
    hidden.qualified();
    EXPECT_EQ(hidden.apply(), bytesOf(*record));
}

TEST(EncodePage, ExtraVideoSwitchesTheExtraAudio)
{
    LoadedPage loaded(*sample());
    QCheckBox* video = box(loaded.page, "checkBoxVideoExtra");
    QCheckBox* audio = box(loaded.page, "checkBoxAudioExtra");
    // Both boxes start checked. Turning the video off clears and disables the audio, and turning
    // it on again checks the audio as well as enabling it.
    video->setChecked(false);
    EXPECT_FALSE(audio->isChecked());
    EXPECT_FALSE(audio->isEnabled());
    video->setChecked(true);
    EXPECT_TRUE(audio->isChecked());
    EXPECT_TRUE(audio->isEnabled());

    // A load that turns the video off disables the audio, then still shows the stored audio;
    // a save keeps it on.
    loaded.page.hide();
    std::unique_ptr<Record> record = sample();
    record->encodeChannels[kChannel].extraStream.videoEnable = 0;
    EXPECT_TRUE(loaded.harness.open(&loaded.page));
    loaded.harness.answer(*record);
    EXPECT_TRUE(audio->isChecked());
    EXPECT_FALSE(audio->isEnabled());
    loaded.qualified();
    // The record goes back with the video off and the audio on, although the audio box cannot be
    // operated in that state: a save goes by the check mark and not by whether the box is enabled.
    EXPECT_EQ(loaded.apply(), bytesOf(*record));
}

TEST(EncodePage, FirstLoadWithExtraVideoOffLeavesTheAudioEnabled)
{
    std::unique_ptr<Record> record = sample();
    record->encodeChannels[kChannel].extraStream.videoEnable = 0;
    // No earlier load has checked the video box, so this load does not turn it off; unlike in the
    // test above, the audio box therefore stays enabled with the same record.
    LoadedPage loaded(*record);
    EXPECT_FALSE(box(loaded.page, "checkBoxVideoExtra")->isChecked());
    EXPECT_TRUE(box(loaded.page, "checkBoxAudioExtra")->isEnabled());
}

TEST(EncodePage, FrameRateListsFollowTheMaxima)
{
    // The list has between 1 and 120 entries: 100000 is cut to 120, and 0 and -7 are raised to 1.
    // A stored rate above the list selects the last entry, 30 becoming 25 at position 24, while a
    // stored 0 selects nothing.
    const struct
    {
        int32_t maximum;
        int32_t stored;
        int items;
        int current;
    } cases[] = {
        {25, 30, 25, 24}, {25, 0, 25, -1}, {100000, 60, 120, 59}, {0, 5, 1, 0}, {-7, 5, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "maximum " << c.maximum << " stored " << c.stored);
        std::unique_ptr<Record> record = sample();
        record->mainMaxFrameRate = c.maximum;
        record->encodeChannels[kChannel].mainStream.format.frameRate = c.stored;
        LoadedPage loaded(*record);
        QComboBox* fps = combo(loaded.page, "comboBoxFPSMain");
        EXPECT_EQ(fps->count(), c.items);
        EXPECT_EQ(fps->currentIndex(), c.current);
        // The save does not write the frame rate.
        loaded.qualified();
        // The stored 30 must come back as 30 although 25 is shown, so the correction made for the
        // display does not get into the record.
        EXPECT_EQ(loaded.apply(), bytesOf(*record));
    }
}

TEST(EncodePage, OutOfRangeValuesSelectNothingAndGoBackAsRead)
{
    std::unique_ptr<Record> record = sample();
    EncodeStream& extra = record->encodeChannels[kChannel].extraStream;
    // Quality 0 lies below the first entry, interval 0 below the first one of 2, and rate control
    // 5 beyond CBR and VBR. With the compression flags cleared as well, the save has no valid
    // choice in four lists and must leave those fields alone.
    extra.format.quality = 0;
    extra.format.iFrameInterval = 0;
    extra.format.bitRateControl = 5;
    std::memset(record->extraCompressionFlags, 0, sizeof record->extraCompressionFlags);
    LoadedPage loaded(*record);
    loaded.qualified();
    EXPECT_EQ(combo(loaded.page, "comboBoxQualityExtra")->currentIndex(), -1);
    EXPECT_EQ(combo(loaded.page, "comboBoxCompressionExtra")->count(), 0);
    std::unique_ptr<Record> expected = sample();
    EncodeStream& saved = expected->encodeChannels[kChannel].extraStream;
    saved.format.quality = 0;
    saved.format.iFrameInterval = 0;
    saved.format.bitRateControl = 5;
    std::memset(expected->extraCompressionFlags, 0, sizeof expected->extraCompressionFlags);
    EXPECT_EQ(loaded.apply(), bytesOf(*expected));
}

// The worked budget: one channel's worth of capacity left after the main stream.
TEST(EncodePage, MainResolutionRecomputesTheExtraStream)
{
    std::unique_ptr<Record> record = sample();
    EncodeStream& main = record->encodeChannels[kChannel].mainStream;
    // The sample already has "AHD-H/1080P", and choosing it again would signal no change; starting
    // from "4M" makes the selection below a real one.
    main.format.resolution = 20; // "4M", changed below to "AHD-H/1080P"
    // More than the budget allows after the change, so the recomputation has to lower it.
    record->encodeChannels[kChannel].extraStream.format.frameRate = 25;
    record->extraResolutionFlags[5] = 1; // the device's offer, replaced by the page's
    LoadedPage loaded(*record);
    loaded.qualified();
    CEncodeMediaConfig& page = loaded.page;

    combo(page, "comboBoxResolutionMain")->setCurrentIndex(4);
    // Only the main rates are asked for at first; the extra stream waits until these have arrived.
    EXPECT_EQ(loaded.asked, QStringList{"rates 0"});
    QByteArray list = rateList({2048, 4096, 5120});
    // This answer sets off the recomputation, which runs within the call, so its results can be
    // checked right after it.
    page.onUpdateEncodeBitRateValue(0, list.data(), 4096);

    EXPECT_EQ(items(combo(page, "comboBoxResolutionExtra")),
              QStringList({"D1", "HD1", "CIF", "QCIF"}));
    EXPECT_EQ(combo(page, "comboBoxResolutionExtra")->currentText(), "CIF");
    QComboBox* fps = combo(page, "comboBoxFPSExtra");
    // 1920 x 1080 at 25 frames takes 51,840,000 of the 53,000,000 pixels a second and leaves
    // 1,160,000. A CIF picture of 352 x 288 has 101,376, so 11 frames fit (1,115,136) and 12 do
    // not (1,216,512).
    EXPECT_EQ(fps->count(), 11);
    EXPECT_EQ(fps->currentText(), "11");
    // The lists' changes asked for the extra stream's rates on the way.
    EXPECT_TRUE(loaded.asked.contains("rates 1"));
    // The request names 25, the frame rate as loaded, and not the 11 just set, since nothing has
    // been saved in between.
    EXPECT_EQ(loaded.asked.last(), "frame 1 25");

    // A second answer does not recompute again.
    const QStringList before = loaded.asked;
    // The recomputation belongs to one change of the main resolution and is used up by the first
    // answer; if every answer started it, its own requests could keep it going.
    page.onUpdateEncodeBitRateValue(1, list.data(), 2048);
    EXPECT_EQ(loaded.asked, before);

    std::unique_ptr<Record> expected = sample();
    expected->encodeChannels[kChannel].mainStream.format.resolution = 14;
    expected->encodeChannels[kChannel].extraStream.format.frameRate = 11;
    // From the answer for stream 1 just above: its target 2048 is the first entry of the list.
    expected->encodeChannels[kChannel].extraStream.format.bitRate = 2048;
    expected->encodeChannels[kChannel].mainStream.format.bitRate = 4096;
    // Flag 5, set at the start, must be gone from the saved record: the page writes its own offer
    // over the one the device sent.
    std::memset(expected->extraResolutionFlags, 0, sizeof expected->extraResolutionFlags);
    for (int res : {0, 1, 3, 4})
        expected->extraResolutionFlags[res] = 1;
    EXPECT_EQ(loaded.apply(), bytesOf(*expected));
}

// With the extra video stored off, a recomputation hides the extra stream's eight widgets, and
// loads do not bring them back: a recomputation on a record with the video on does.
TEST(EncodePage, StoredExtraVideoOffHidesTheExtraStreamAcrossLoads)
{
    std::unique_ptr<Record> off = sample();
    off->encodeChannels[kChannel].extraStream.videoEnable = 0;
    LoadedPage loaded(*off);
    CEncodeMediaConfig& page = loaded.page;
    // Counts instead of naming widgets, so the expectations are 0 or 8; a number in between means
    // that only some of them were switched.
    const auto hidden = [&] {
        int count = 0;
        for (const char* name : EXTRA_WIDGETS)
            count += child<QWidget>(page, name)->isHidden() ? 1 : 0;
        return count;
    };
    QByteArray list = rateList({2048, 4096});
    // Both steps are needed: the new resolution only requests a recomputation, and the answer for
    // stream 0 carries it out. Each call must start from another resolution than position 3, which
    // the load between the two calls provides.
    const auto recompute = [&] {
        combo(page, "comboBoxResolutionMain")->setCurrentIndex(3);
        page.onUpdateEncodeBitRateValue(0, list.data(), 2048);
    };
    EXPECT_EQ(hidden(), 0);
    recompute();
    EXPECT_EQ(hidden(), 8);
    EXPECT_FALSE(combo(page, "comboBoxCompressionExtra")->isHidden());

    page.hide();
    EXPECT_TRUE(loaded.harness.open(&page));
    // This record has the extra video on, yet the widgets stay hidden after it: loading does not
    // touch their visibility.
    loaded.harness.answer(*sample());
    EXPECT_EQ(hidden(), 8);
    recompute();
    EXPECT_EQ(hidden(), 0);
}

TEST(EncodePage, ChannelWithoutAnEntryLoadsNothingAndRefusesToSave)
{
    // Created before the page is loaded, because the first message already appears while
    // LoadedPage is being constructed.
    QSignalSpy tips(FancyMessageBox::instance(), &FancyMessageBox::tipShown);
    // The record has no entry for channel 32, so the load stops before it fills any list, but the
    // page is enabled all the same. The save is then refused with a message of its own and nothing
    // is sent.
    LoadedPage loaded(*sample(), 32);
    EXPECT_EQ(combo(loaded.page, "comboBoxResolutionMain")->count(), 0);
    EXPECT_TRUE(loaded.page.isEnabled());
    ASSERT_FALSE(tips.isEmpty());
    EXPECT_EQ(tips.last().at(0).toString(), "Encode Get Config Invalid Param");
    EXPECT_EQ(loaded.apply(), std::nullopt);
    EXPECT_EQ(tips.last().at(0).toString(), "Encode Save Config Invalid Param");
}

// A read for another code, device or channel is not this page's.
TEST(EncodePage, IgnoresOtherAnswers)
{
    // LoadedPage is not used here, as it would deliver the right answer at once; the page has to
    // be left waiting for it.
    ConfigPageHarness harness(4, kChannel);
    CEncodeMediaConfig page;
    EXPECT_TRUE(harness.open(&page));
    // The page waits for the encode code on device 4 and channel 2. Each of the three signals
    // differs in just one of these, so each comparison is tested by itself, and the page must stay
    // disabled with empty lists.
    emit harness.updateConfig(OVK_CFG_ENCODE, 4, kChannel + 1);
    emit harness.updateConfig(OVK_CFG_ENCODE, 5, kChannel);
    emit harness.updateConfig(OVK_CFG_PTZ, 4, kChannel);
    EXPECT_FALSE(page.isEnabled());
    EXPECT_EQ(combo(page, "comboBoxResolutionMain")->count(), 0);
}
