// The overlay page through the page harness: where the items and masks stand for a record, what
// a save writes back (every other byte as received), the name rule, the title bitmap and the
// device's time text.
#include "configpageharness.h"
#include "coutputmodeconfig.h"
#include "coverplayosdwidget.h"
#include "cregionalcoveragewidget.h"
#include "devicetimetext.h"
#include "fancymessagebox.h"
#include "gatewayfixture.h"
#include "morrow.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <array>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>

namespace {

constexpr int kChannel = 2;

QByteArray bytesOf(const OUTPUT_MODE_GENERAL_INFO& record)
{
    return QByteArray(reinterpret_cast<const char*>(&record), int(sizeof record));
}

std::unique_ptr<OUTPUT_MODE_GENERAL_INFO> recordOf(const QByteArray& bytes)
{
    auto r = std::make_unique<OUTPUT_MODE_GENERAL_INFO>();
    EXPECT_EQ(bytes.size(), qsizetype(sizeof *r));
    std::memcpy(r.get(), bytes.constData(), std::min(size_t(bytes.size()), sizeof *r));
    return r;
}

void setText(char* field, size_t width, const char* text)
{
    std::memset(field, 0, width);
    std::strncpy(field, text, width - 1);
}

// A record as a device sends it: no byte zero by chance, the fields the page reads set.
std::unique_ptr<OUTPUT_MODE_GENERAL_INFO> sample()
{
    auto r = std::make_unique<OUTPUT_MODE_GENERAL_INFO>();
    auto* bytes = reinterpret_cast<uint8_t*>(r.get());
    for (size_t i = 0; i < sizeof *r; ++i)
        bytes[i] = uint8_t((i * 31 + 7) % 251 + 1);
    OUTPUT_MODE_CONFIG_INFO& m = r->outputMode;
    for (OverlayChannel& c : m.channels) {
        setText(c.titleText, sizeof c.titleText, "CAM03");
        c.titleArea.left = 4096;
        c.titleArea.top = 4096;
        c.titleArea.enabled = 1;
        c.timeArea.left = 0;
        c.timeArea.top = 0;
        c.timeArea.enabled = 1;
        for (int i = 0; i < 4; ++i)
            c.maskAreas[i].enabled = 0;
    }
    OverlayArea& mask = m.channels[kChannel].maskAreas[0];
    mask.left = 0;
    mask.top = 0;
    mask.right = 4096;
    mask.bottom = 4096;
    mask.enabled = 1;
    setText(m.channelNames[kChannel], sizeof m.channelNames[0], "Yard");
    m.transparency = 200;
    m.recordStatus = 5;
    m.alarmStatus = 0;
    m.antiShake = 1;
    GENERAL_CONFIG_INFO& g = r->general;
    g.sysYear = 2024;
    g.sysMonth = 3;
    g.sysDay = 5;
    g.sysHour = 14;
    g.sysMinute = 7;
    g.sysSecond = 9;
    g.dateFormat = 0;
    g.dateSeparator = 1;
    g.timeFormat = 1;
    return r;
}

struct LoadedPage
{
    explicit LoadedPage(const OUTPUT_MODE_GENERAL_INFO& record, int channel = kChannel)
        : harness(1, channel)
    {
        page.onDeviceChanged(1, channel);
        EXPECT_TRUE(harness.open(&page));
        harness.answer(record);
    }

    std::optional<QByteArray> apply()
    {
        for (QToolButton* button : page.findChildren<QToolButton*>())
            if (button->text() == QLatin1String("Apply"))
                button->click();
        return harness.takeSent();
    }

    template <class W> W* child(const char* name)
    {
        W* found = page.findChild<W*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // An item's or mask's place on the picture.
    QPoint onPicture(const QWidget* item) const
    {
        return item->pos() - page.pictureRect().topLeft();
    }

    ConfigPageHarness harness;
    COutputModeConfig page;
};

// Drags a widget by `delta` with `button`, as the pointer does.
void drag(QWidget* widget, QPoint delta, Qt::MouseButton button = Qt::LeftButton)
{
    const QPoint local(5, 5);
    const QPoint global = widget->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, button, button, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent move(QEvent::MouseMove, local + delta, global + delta, Qt::NoButton, button,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, local + delta, global + delta, button,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// The page reads the bound device's information through the gateway, which runs in a home of
// its own.
class OverlayPage : public GatewayFixture
{};

} // namespace

TEST_F(OverlayPage, LoadsTheChannelsBlock)
{
    auto record = sample();
    LoadedPage loaded(*record);
    COutputModeConfig& page = loaded.page;
    EXPECT_TRUE(page.isEnabled());
    EXPECT_EQ(loaded.child<QLineEdit>("lineEditChannelName")->text(), "Yard");
    EXPECT_EQ(loaded.child<QLabel>("label_5")->text(), "200");
    EXPECT_TRUE(loaded.child<QCheckBox>("checkBoxRecordStatus")->isChecked());
    EXPECT_FALSE(loaded.child<QCheckBox>("checkBoxAlarmStatus")->isChecked());
    EXPECT_TRUE(loaded.child<QCheckBox>("checkBoxReginMaskOverLay")->isChecked());
    EXPECT_TRUE(loaded.child<QToolButton>("toolButtonAddReginMask")->isEnabled());
    // The name differs from the last accepted one (none), so the title shows it.
    ASSERT_NE(page.titleItem(), nullptr);
    EXPECT_EQ(page.titleItem()->text(), "Yard");
    EXPECT_EQ(page.titleItem()->size(), QSize(32, 24));
    EXPECT_EQ(loaded.onPicture(page.titleItem()), QPoint(250, 175));
    ASSERT_NE(page.timeItem(), nullptr);
    EXPECT_EQ(page.timeItem()->text(), "2024-3-5 2:07:09 PM");
    EXPECT_EQ(page.timeItem()->size(), QSize(8 * 19, 24));
    EXPECT_EQ(page.pictureRect().size(), QSize(500, 350));
    ASSERT_NE(page.mask(0), nullptr);
    EXPECT_FALSE(page.mask(0)->isHidden());
    EXPECT_EQ(page.mask(0)->geometry(), QRect(page.pictureRect().topLeft(), QSize(250, 175)));
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(page.mask(i)->isHidden()) << i;
}

// The time stamp, its minutes and seconds in two figures, and the title show whole in their
// items, whose widths are the device's: the widest clock of each format and a title of wide
// letters.
TEST_F(OverlayPage, ItemsShowTheirWholeText)
{
    struct Case
    {
        int32_t month, day, hour, dateFormat, timeFormat;
        const char* title;
        const char* stamp;
    };
    const Case cases[] = {
        {5, 20, 10, 0, 0, "CAM03", "2024-5-20 10:30:00"},
        {12, 28, 22, 0, 0, "WWWWMMMM", "2024-12-28 22:30:00"},
        {12, 28, 22, 1, 1, "Gate 12", "12-28-2024 10:30:00 PM"},
        {11, 30, 23, 2, 0, "0000000000", "30-11-2024 23:30:00"},
    };
    for (const Case& c : cases) {
        auto record = sample();
        GENERAL_CONFIG_INFO& g = record->general;
        g.sysMonth = c.month;
        g.sysDay = c.day;
        g.sysHour = c.hour;
        g.sysMinute = 30;
        g.sysSecond = 0;
        g.dateFormat = c.dateFormat;
        g.timeFormat = c.timeFormat;
        setText(record->outputMode.channelNames[kChannel],
                sizeof record->outputMode.channelNames[0], c.title);
        LoadedPage loaded(*record);
        loaded.page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&loaded.page));
        ASSERT_NE(loaded.page.timeItem(), nullptr);
        EXPECT_EQ(loaded.page.timeItem()->label()->text().toStdString(), c.stamp);
        for (COverplayOSDWidget* item : {loaded.page.titleItem(), loaded.page.timeItem()}) {
            ASSERT_NE(item, nullptr);
            QLabel* label = item->label();
            label->ensurePolished();
            const int needed = QFontMetrics(label->font()).horizontalAdvance(label->text());
            EXPECT_LE(needed, label->contentsRect().width())
                << qPrintable(label->text()) << " in " << label->font().pixelSize() << " px";
            EXPECT_EQ(label->font().pixelSize(), item->shownFont().pixelSize());
        }
    }
}

TEST_F(OverlayPage, SaveWritesTheWidgetsAndKeepsEveryOtherByte)
{
    auto record = sample();
    LoadedPage loaded(*record);
    const std::optional<QByteArray> sent = loaded.apply();
    ASSERT_TRUE(sent);
    EXPECT_EQ(loaded.harness.sentCode(), OVK_CFG_OUTPUT_MODE);

    auto expected = sample();
    OUTPUT_MODE_CONFIG_INFO& m = expected->outputMode;
    // Non-zero flags go back as 1; the rest round-trips exactly at these positions.
    m.recordStatus = 1;
    std::memset(m.channelNames[kChannel], 0, sizeof m.channelNames[0]);
    std::strcpy(m.channelNames[kChannel], "Yard");
    m.titleBitmapWidth = 16 * 4;
    m.titleBitmapHeight = 24;
    const auto got = recordOf(*sent);
    std::memcpy(m.titleBitmapBits, got->outputMode.titleBitmapBits, 48 * 4);
    EXPECT_EQ(*sent, bytesOf(*expected));
}

TEST_F(OverlayPage, TransparencyOutOfTheSliderShowsAsSentAndSavesTheSliders)
{
    auto record = sample();
    record->outputMode.transparency = 100;
    LoadedPage loaded(*record);
    EXPECT_EQ(loaded.child<QLabel>("label_5")->text(), "100");
    EXPECT_EQ(loaded.child<QSlider>("horizontalSliderTransparency")->value(), 128);
    const auto sent = loaded.apply();
    ASSERT_TRUE(sent);
    EXPECT_EQ(recordOf(*sent)->outputMode.transparency, 128);
    // Connected on the record's arrival, the slider now drives the label.
    loaded.child<QSlider>("horizontalSliderTransparency")->setValue(240);
    EXPECT_EQ(loaded.child<QLabel>("label_5")->text(), "240");
}

TEST_F(OverlayPage, ItemsStandWhereTheRecordPutsThem)
{
    struct Case
    {
        int32_t left, top;
        const char* title;
        QPoint expected;
    };
    const Case cases[] = {
        {0, 0, "CAM", {0, 0}},
        // Right and bottom edges on the picture's edges.
        {8192, 8192, "CAM01", {500 - 40, 350 - 24}},
        // Stored from x = 100, read back a pixel short.
        {1638, 0, "CAM", {99, 0}},
        {4096, 4096, "CAM", {250, 175}},
        {-100, -5, "CAM", {0, 0}},
        // Wider than the picture: left of it.
        {100,
         0,
         "A title of seventy bytes, far wider than the five hundred pixel pictur",
         {500 - 8 * 70, 0}},
    };
    for (const Case& c : cases) {
        auto record = sample();
        OverlayChannel& block = record->outputMode.channels[kChannel];
        setText(block.titleText, sizeof block.titleText, c.title);
        block.titleArea.left = c.left;
        block.titleArea.top = c.top;
        // The name the field shows becomes the title only when it differs from the last one;
        // the title's own text stands while the name is refused.
        setText(record->outputMode.channelNames[kChannel], 64, "bad\\name");
        LoadedPage loaded(*record);
        COverplayOSDWidget* title = loaded.page.titleItem();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), QString::fromLatin1(c.title)) << c.left;
        EXPECT_EQ(loaded.onPicture(title), c.expected) << c.left << " " << c.top;
        EXPECT_EQ(title->position(), title->pos());
    }
}

TEST_F(OverlayPage, DraggedPositionsAreStoredTruncatedAndOnlyWhileShown)
{
    struct Case
    {
        int32_t fromLeft, fromTop;
        QPoint drag;
        bool shown;
        int32_t left, top;
    };
    const Case cases[] = {
        {0, 0, {100, 0}, true, 1638, 0},
        {0, 0, {250, 175}, true, 4096, 4096},
        // From 12, 8 on the picture, between pixels: dropped at 112, 58.
        {200, 200, {100, 50}, true, 1835, 1357},
        // Only across: the height it stands at is the one read.
        {200, 200, {100, 0}, true, 1835, 200},
        // Dragged away and back: where it was read.
        {200, 200, {0, 0}, true, 200, 200},
        // Unchecked: the place stays as received, only the flag goes.
        {777, 888, {250, 175}, false, 777, 888},
    };
    for (const Case& c : cases) {
        auto record = sample();
        OverlayArea& time = record->outputMode.channels[kChannel].timeArea;
        time.left = c.fromLeft;
        time.top = c.fromTop;
        time.enabled = c.shown ? 1 : 0;
        LoadedPage loaded(*record);
        COverplayOSDWidget* item = loaded.page.timeItem();
        ASSERT_NE(item, nullptr);
        const QPoint start = loaded.onPicture(item);
        drag(item, c.drag);
        if (c.shown) {
            EXPECT_EQ(loaded.onPicture(item), start + c.drag);
        }
        const auto sent = loaded.apply();
        ASSERT_TRUE(sent);
        const OverlayArea stored = recordOf(*sent)->outputMode.channels[kChannel].timeArea;
        EXPECT_EQ(stored.left, c.left) << c.drag.x();
        EXPECT_EQ(stored.top, c.top) << c.drag.y();
        EXPECT_EQ(stored.enabled, c.shown ? 1 : 0);
    }
}

namespace {

// Places a picture's pixels do not hit exactly: both conversions truncate, so storing them back
// from the screen would move them a pixel up and left on every Apply.
struct UntouchedCase
{
    const char* what;
    OverlayArea title;
    OverlayArea time;
    std::array<OverlayArea, 4> masks;
    const char* name;
};

std::ostream& operator<<(std::ostream& out, const UntouchedCase& c)
{
    return out << c.what;
}

class UntouchedPlaces : public GatewayFixture, public testing::WithParamInterface<UntouchedCase>
{};

// An area with every byte set: the ones a page does not use as well.
constexpr OverlayArea area(int32_t left, int32_t top, int32_t right = 0, int32_t bottom = 0,
                           uint8_t enabled = 1)
{
    return OverlayArea{{3, 4}, left, top, right, bottom, 5, enabled, {6, 7}};
}

const std::array<OverlayArea, 4> kNoMasks{area(1, 2, 3, 4, 0), area(5, 6, 7, 8, 0),
                                          area(9, 10, 11, 12, 0), area(13, 14, 15, 16, 0)};

} // namespace

// Applied five times, the page read again after each as on a new visit: the channel's block goes
// back byte for byte as it came, and every save sends the same record up to the title bitmap.
TEST_P(UntouchedPlaces, GoBackAsReadOverEveryApply)
{
    const UntouchedCase& c = GetParam();
    auto record = sample();
    OverlayChannel& block = record->outputMode.channels[kChannel];
    block.titleArea = c.title;
    block.timeArea = c.time;
    std::copy(c.masks.begin(), c.masks.end(), block.maskAreas);
    setText(record->outputMode.channelNames[kChannel], 64, c.name);
    LoadedPage loaded(*record);
    std::optional<QByteArray> first;
    for (int cycle = 0; cycle < 5; ++cycle) {
        SCOPED_TRACE(cycle);
        const auto sent = loaded.apply();
        ASSERT_TRUE(sent);
        const auto got = recordOf(*sent);
        EXPECT_EQ(std::memcmp(&got->outputMode.channels[kChannel], &block, sizeof block), 0);
        EXPECT_EQ(got->outputMode.channels[kChannel].timeArea.left, c.time.left);
        EXPECT_EQ(got->outputMode.channels[kChannel].timeArea.top, c.time.top);
        if (!first)
            first = sent;
        // The title bitmap is rendered from the item's text, which the name relabels only
        // when it changes.
        const qsizetype bitmap = qsizetype(offsetof(OUTPUT_MODE_CONFIG_INFO, titleBitmapWidth));
        EXPECT_EQ(sent->left(bitmap), first->left(bitmap));
        loaded.page.hide();
        ASSERT_TRUE(loaded.harness.open(&loaded.page));
        loaded.harness.answer(*sent);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Places, UntouchedPlaces,
    testing::Values(
        UntouchedCase{"BetweenPixels",
                      area(6000, 7200),
                      area(200, 200),
                      {area(1000, 1000, 2000, 2000), area(3001, 1001, 5003, 2999),
                       area(7, 7001, 1111, 8191), area(100, 100, 8100, 8100, 0)},
                      "CAM01"},
        // The item is held on the picture: left of and above where the record puts it.
        UntouchedCase{"PastTheEdges", area(8192, 8192), area(9000, -40), kNoMasks, "CAM01"},
        // Masks of no size, a few pixels, or turned inside out show as they can.
        UntouchedCase{"TinyMask",
                      area(0, 0),
                      area(0, 0),
                      {area(1000, 1000, 1100, 1100), area(0, 0, 0, 0), area(4000, 4000, 100, 100),
                       area(1, 1, 2, 2, 0)},
                      "CAM01"},
        // The name, longer than the title text, moves the title left as the record arrives.
        UntouchedCase{"NameWiderThanTheTitle", area(8100, 4001), area(4001, 8100), kNoMasks,
                      "A much longer channel name"}),
    [](const testing::TestParamInfo<UntouchedCase>& info) { return info.param.what; });

// A mask the operator moves or resizes is stored from where it stands; an edge it left where it
// was goes back as read.
TEST_F(OverlayPage, AMaskIsStoredFromTheEdgesTheOperatorMoved)
{
    auto record = sample();
    OverlayArea* masks = record->outputMode.channels[kChannel].maskAreas;
    masks[0] = area(1000, 1000, 2000, 2000);
    masks[1] = area(3001, 1001, 5003, 2999);
    LoadedPage loaded(*record);
    COutputModeConfig& page = loaded.page;
    // 61, 42 to 122, 85 and 183, 42 to 305, 128 on the picture.
    const QRect p = page.pictureRect();
    EXPECT_EQ(page.mask(0)->geometry(), QRect(p.topLeft() + QPoint(61, 42), QSize(61, 43)));
    page.mask(0)->resize(page.mask(0)->width() + 20, page.mask(0)->height());
    page.mask(1)->move(page.mask(1)->pos() + QPoint(0, 10));
    const auto sent = loaded.apply();
    ASSERT_TRUE(sent);
    const auto got = recordOf(*sent);
    const OverlayArea* stored = got->outputMode.channels[kChannel].maskAreas;
    EXPECT_EQ(stored[0].left, 1000);
    EXPECT_EQ(stored[0].top, 1000);
    EXPECT_EQ(stored[0].right, 142 * 8192 / 500);
    EXPECT_EQ(stored[0].bottom, 2000);
    EXPECT_EQ(stored[1].left, 3001);
    EXPECT_EQ(stored[1].top, 52 * 8192 / 350);
    EXPECT_EQ(stored[1].right, 5003);
    EXPECT_EQ(stored[1].bottom, 138 * 8192 / 350);
}

TEST_F(OverlayPage, NameRuleRestoresTheLastAcceptedName)
{
    const QString longest(42, QLatin1Char('n'));
    // Three bytes a character in UTF-8: 1008 pixels at 8 a byte.
    const QString wide(42, QChar(0x4E2D));
    struct Case
    {
        QString typed;
        QString shown;
        // The title item's width and its left edge on the picture; it stands at 250 before.
        int width, x;
    };
    const Case cases[] = {
        {"Gate\\", "Yard", 32, 250},
        {"\\Gate", "Yard", 32, 250},
        {"Ga\\te", "Yard", 32, 250},
        {"Gate 1", "Gate 1", 48, 250},
        {"", "", 0, 250},
        // Past the picture's right edge: moved left to stay inside it.
        {longest, longest, 336, 500 - 336},
        // Wider than the picture: cut to its width.
        {wide, wide, 500, 0},
    };
    for (const Case& c : cases) {
        auto record = sample();
        LoadedPage loaded(*record);
        auto* name = loaded.child<QLineEdit>("lineEditChannelName");
        COverplayOSDWidget* title = loaded.page.titleItem();
        const int y = loaded.onPicture(title).y();
        name->setText(c.typed);
        EXPECT_EQ(name->text(), c.shown) << c.typed.toStdString();
        EXPECT_EQ(title->text(), c.shown);
        EXPECT_EQ(title->size(), QSize(c.width, 24)) << c.typed.toStdString();
        EXPECT_EQ(loaded.onPicture(title), QPoint(c.x, y)) << c.typed.toStdString();
        EXPECT_EQ(title->position(), title->pos());
    }

    // Typed at the end: a letter is taken, a backslash after it gives the letter's name back.
    auto record = sample();
    LoadedPage loaded(*record);
    auto* name = loaded.child<QLineEdit>("lineEditChannelName");
    name->end(false);
    QTest::keyClicks(name, "x");
    EXPECT_EQ(loaded.page.titleItem()->text(), "Yardx");
    QTest::keyClicks(name, "\\");
    EXPECT_EQ(name->text(), "Yardx");
    EXPECT_EQ(loaded.page.titleItem()->text(), "Yardx");
}

// The name takes 42 characters and the 63 bytes its record slot holds before its NUL: a paste
// too long is refused whole with a tip that tells both, never cut to 42, and a Cyrillic letter
// past the bytes is refused as it is typed, with the same tip.
TEST_F(OverlayPage, TheNameTellsItsLimitOnAPasteOrKey)
{
    auto record = sample();
    LoadedPage loaded(*record);
    auto* name = loaded.child<QLineEdit>("lineEditChannelName");
    const QString limit = "\"Channel Name\" takes at most 42 characters and 63 bytes";
    EXPECT_TRUE(name->toolTip().startsWith("At most 42 characters and 63 bytes"));
    QSignalSpy tips(FancyMessageBox::instance(), &FancyMessageBox::tipShown);
    name->clear();
    name->insert(QString(43, QLatin1Char('n')));
    EXPECT_EQ(name->text(), "");
    ASSERT_EQ(tips.count(), 1);
    EXPECT_EQ(tips.last().first().toString(), limit);

    // Two bytes a letter: 31 fit, the 32nd would take 64. Typed as a keyboard sends a letter
    // without a key code of its own.
    const QChar zhe(0x0436);
    const auto typeZhe = [name, zhe] {
        QTest::sendKeyEvent(QTest::Press, name, Qt::Key_unknown, QString(zhe), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, name, Qt::Key_unknown, QString(zhe), Qt::NoModifier);
    };
    tips.clear();
    for (int i = 0; i < 31; ++i)
        typeZhe();
    EXPECT_EQ(name->text(), QString(31, zhe));
    EXPECT_EQ(tips.count(), 0);
    typeZhe();
    EXPECT_EQ(name->text(), QString(31, zhe));
    ASSERT_EQ(tips.count(), 1);
    EXPECT_EQ(tips.last().first().toString(), limit);
}

// A name's local form can be four times its characters: it is cut at a character to fit its slot
// with the NUL, and the next channel's name stays.
TEST_F(OverlayPage, LongMultibyteNameStaysInItsSlot)
{
    auto record = sample();
    setText(record->outputMode.channelNames[kChannel + 1], 64, "Next door");
    LoadedPage loaded(*record);
    const QString name(42, QChar(0x4E2D)); // three bytes each in UTF-8
    loaded.child<QLineEdit>("lineEditChannelName")->setText(name);
    const auto sent = loaded.apply();
    ASSERT_TRUE(sent);
    const auto got = recordOf(*sent);
    const char* slot = got->outputMode.channelNames[kChannel];
    EXPECT_EQ(QString::fromUtf8(slot, qstrnlen(slot, 64)), QString(21, QChar(0x4E2D)));
    EXPECT_EQ(slot[63], '\0');
    EXPECT_STREQ(got->outputMode.channelNames[kChannel + 1], "Next door");
}

TEST_F(OverlayPage, TitleBitmapIsTheTitleDoubledInWidth)
{
    for (const char* name : {"CAM", "Gate 1", ""}) {
        auto record = sample();
        std::memset(record->outputMode.titleBitmapBits, 0xA5,
                    sizeof record->outputMode.titleBitmapBits);
        LoadedPage loaded(*record);
        loaded.child<QLineEdit>("lineEditChannelName")->setText(QString::fromLatin1(name));
        const auto sent = loaded.apply();
        ASSERT_TRUE(sent);
        const auto got = recordOf(*sent);
        const OUTPUT_MODE_CONFIG_INFO& m = got->outputMode;
        const int n = int(std::strlen(name));
        EXPECT_EQ(m.titleBitmapWidth, 16 * n) << name;
        EXPECT_EQ(m.titleBitmapHeight, 24);
        // Each pixel of the title is two bits in a row; the text leaves some black.
        const int bits = 16 * n * 24;
        int set = 0;
        for (int k = 0; k < bits; k += 2) {
            const bool first = m.titleBitmapBits[k / 8] & (0x80 >> (k % 8));
            const bool second = m.titleBitmapBits[(k + 1) / 8] & (0x80 >> ((k + 1) % 8));
            EXPECT_EQ(first, second) << name << " bit " << k;
            set += first ? 2 : 0;
        }
        EXPECT_EQ(set > 0, n > 0) << name;
        // Past the title's 48 bytes a character the record is as received.
        EXPECT_EQ(uint8_t(m.titleBitmapBits[48 * n]), 0xA5) << name;
    }
}

TEST(OverlayTitleBitmap, BlackPixelsRunUnpaddedMostSignificantFirst)
{
    // 3 x 3, exactly black at (0,0), (2,0), (1,1) and (2,2); nearly black and a translucent
    // black count as not black.
    QImage image(3, 3, QImage::Format_ARGB32);
    image.fill(Qt::white);
    for (QPoint black : {QPoint(0, 0), QPoint(2, 0), QPoint(1, 1), QPoint(2, 2)})
        image.setPixel(black, qRgba(0, 0, 0, 255));
    image.setPixel(0, 2, qRgba(1, 0, 0, 255));
    image.setPixel(1, 2, qRgba(0, 0, 0, 254));
    // Bits 0, 2, 4 and 8: 1010 1000 1.
    EXPECT_EQ(COutputModeConfig::blackPixelBits(image), (std::vector<uint8_t>{0xA8, 0x80}));
}

TEST_F(OverlayPage, MasksAreStoredVisibleOrClosed)
{
    auto record = sample();
    OverlayArea* masks = record->outputMode.channels[kChannel].maskAreas;
    masks[1] = OverlayArea{{11, 12}, 1000, 1000, 3000, 3000, 9, 1, {13, 14}};
    masks[5].enabled = 1;
    LoadedPage loaded(*record);
    COutputModeConfig& page = loaded.page;
    const QPoint p = page.pictureRect().topLeft();
    page.mask(0)->setGeometry(QRect(p + QPoint(100, 35), QSize(50, 70)));
    page.mask(1)->findChild<QToolButton*>()->click();
    EXPECT_TRUE(page.mask(1)->isHidden());
    auto sent = loaded.apply();
    ASSERT_TRUE(sent);
    auto got = recordOf(*sent);
    const OverlayArea* stored = got->outputMode.channels[kChannel].maskAreas;
    EXPECT_EQ(stored[0].enabled, 1);
    EXPECT_EQ(stored[0].left, 1638);
    EXPECT_EQ(stored[0].top, 819);
    EXPECT_EQ(stored[0].right, 2457);
    EXPECT_EQ(stored[0].bottom, 2457);
    // Closed: off, its rectangle and the bytes around it as received.
    OverlayArea closed = masks[1];
    closed.enabled = 0;
    EXPECT_EQ(std::memcmp(&stored[1], &closed, sizeof closed), 0);
    EXPECT_EQ(stored[5].enabled, 1);

    // "+" brings the closed mask back where it was.
    const QRect closedAt = page.mask(1)->geometry();
    loaded.child<QToolButton>("toolButtonAddReginMask")->click();
    EXPECT_FALSE(page.mask(1)->isHidden());
    EXPECT_EQ(page.mask(1)->geometry(), closedAt);
    loaded.child<QToolButton>("toolButtonAddReginMask")->click();
    EXPECT_FALSE(page.mask(2)->isHidden());

    // Unchecking hides them all and turns the four off, rectangles kept.
    loaded.child<QCheckBox>("checkBoxReginMaskOverLay")->setChecked(false);
    EXPECT_FALSE(loaded.child<QToolButton>("toolButtonAddReginMask")->isEnabled());
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(page.mask(i)->isHidden()) << i;
    sent = loaded.apply();
    ASSERT_TRUE(sent);
    got = recordOf(*sent);
    stored = got->outputMode.channels[kChannel].maskAreas;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(stored[i].enabled, 0) << i;
    EXPECT_EQ(stored[0].left, 1638);
    EXPECT_EQ(stored[5].enabled, 1);
}

// Before any record there are no masks: "+" and unchecking reach none.
TEST_F(OverlayPage, MaskControlsBeforeAnyRecordDoNothing)
{
    ConfigPageHarness harness(1, 0);
    COutputModeConfig page;
    ASSERT_TRUE(harness.open(&page));
    harness.fail(-3);
    ASSERT_TRUE(page.isEnabled());
    auto* overlay = page.findChild<QCheckBox*>("checkBoxReginMaskOverLay");
    overlay->setChecked(true);
    page.findChild<QToolButton*>("toolButtonAddReginMask")->click();
    overlay->setChecked(false);
    EXPECT_EQ(page.mask(0), nullptr);
    EXPECT_TRUE(page.findChildren<CRegionalCoverageWidget*>().isEmpty());
}

TEST_F(OverlayPage, WholeDeviceEditsChannelZero)
{
    auto record = sample();
    setText(record->outputMode.channelNames[0], 64, "First");
    LoadedPage loaded(*record, -1);
    EXPECT_EQ(loaded.page.channelIndex(), 0);
    EXPECT_EQ(loaded.child<QLineEdit>("lineEditChannelName")->text(), "First");
    loaded.child<QLineEdit>("lineEditChannelName")->setText("Renamed");
    const auto sent = loaded.apply();
    ASSERT_TRUE(sent);
    EXPECT_STREQ(recordOf(*sent)->outputMode.channelNames[0], "Renamed");
}

// The record holds 32 channels: a higher one loads nothing and sends nothing.
TEST_F(OverlayPage, ChannelPastTheRecordIsRefused)
{
    QSignalSpy tips(FancyMessageBox::instance(), &FancyMessageBox::tipShown);
    auto record = sample();
    LoadedPage loaded(*record, 32);
    EXPECT_TRUE(loaded.page.isEnabled());
    EXPECT_EQ(loaded.page.titleItem(), nullptr);
    EXPECT_EQ(loaded.child<QLineEdit>("lineEditChannelName")->text(), "");
    EXPECT_FALSE(loaded.apply());
    ASSERT_EQ(tips.size(), 2);
    EXPECT_EQ(tips.at(0).at(0).toString(), " Get Config Invalid Param");
    EXPECT_EQ(tips.at(1).at(0).toString(), " Save Config Invalid Param");
}

TEST_F(OverlayPage, ShowAsksForAPictureFirstAndShowsWhatArrives)
{
    ConfigPageHarness harness(1, 0);
    COutputModeConfig page;
    QSignalSpy captures(&page, &COutputModeConfig::capture);
    int requestsAtCapture = -1;
    QObject::connect(&page, &COutputModeConfig::capture,
                     [&] { requestsAtCapture = harness.requests(); });
    ASSERT_TRUE(harness.open(&page));
    EXPECT_EQ(captures.size(), 1);
    EXPECT_EQ(requestsAtCapture, 0);

    QTemporaryDir dir;
    const QString path = dir.filePath("shot.png");
    QImage shot(100, 50, QImage::Format_RGB32);
    shot.fill(Qt::white);
    shot.setPixel(99, 0, qRgb(255, 0, 0));
    ASSERT_TRUE(shot.save(path));
    page.onUpdateCapturePic(path);
    const QPixmap shown = page.findChild<QLabel*>("Video")->pixmap();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.size(), QSize(500, 350));
    // Without smoothing the corner's red stays pure over its five-pixel block.
    const QImage pixels = shown.toImage();
    EXPECT_EQ(pixels.pixel(499, 0), qRgb(255, 0, 0));
    EXPECT_EQ(pixels.pixel(495, 6), qRgb(255, 0, 0));
    EXPECT_EQ(pixels.pixel(494, 0), qRgb(255, 255, 255));
}

TEST(DeviceTimeText, FollowsTheRecordsFormats)
{
    struct Case
    {
        int32_t hour, dateFormat, separator, timeFormat;
        const char* text;
    };
    const Case cases[] = {
        {14, 0, 1, 1, "2024-3-5 2:07:09 PM"},
        {14, 1, 0, 0, "3.5.2024 14:07:09"},
        {14, 2, 2, 0, "5/3/2024 14:07:09"},
        {0, 0, 1, 1, "2024-3-5 0:07:09 AM"},
        {12, 0, 1, 1, "2024-3-5 12:07:09 AM"},
        {13, 0, 1, 1, "2024-3-5 1:07:09 PM"},
        {14, 3, 1, 0, " 14:07:09"},
        {14, -1, 1, 0, " 14:07:09"},
        {14, 0, 3, 0, "202435 14:07:09"},
        {14, 0, 1, 2, "2024-3-5 "},
    };
    for (const Case& c : cases) {
        GENERAL_CONFIG_INFO g{};
        g.sysYear = 2024;
        g.sysMonth = 3;
        g.sysDay = 5;
        g.sysHour = c.hour;
        g.sysMinute = 7;
        g.sysSecond = 9;
        g.dateFormat = c.dateFormat;
        g.dateSeparator = c.separator;
        g.timeFormat = c.timeFormat;
        EXPECT_EQ(deviceTimeText(g), QString::fromLatin1(c.text)) << c.text;
    }
}
