// The restore-defaults page byte for byte, through the page harness: which boxes the device
// offers, what "All Default" does to the items, and the record a save sends.
#include "configpageharness.h"
#include "cresumedefaultconfig.h"
#include "morrow.h"

#include <QCheckBox>
#include <gtest/gtest.h>

namespace {

QCheckBox* box(CResumeDefaultConfig& page, const char* name)
{
    return page.findChild<QCheckBox*>(QLatin1String(name));
}

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int value : values)
        out.append(char(value));
    return out;
}

RESUME_DEFAULT_INFO offering(uint8_t common, uint8_t camera, uint8_t encode)
{
    RESUME_DEFAULT_INFO record{};
    record.offerCommonConfig = common;
    record.offerCameraParam = camera;
    record.offerEncodeConfig = encode;
    return record;
}

} // namespace

TEST(ResumeDefaultPage, AllDefaultSendsEveryItemAndTheOffersAsReceived)
{
    ConfigPageHarness harness(7, -1);
    CResumeDefaultConfig page;
    ASSERT_TRUE(harness.open(&page));
    EXPECT_EQ(harness.requestedCode(), OVK_CFG_RESUME_DEFAULT);
    EXPECT_FALSE(page.isEnabled());
    RESUME_DEFAULT_INFO record = offering(1, 0, 9);
    // What the device says of the items is not shown and not sent back.
    record.restoreDefaultItems[MORROW_RESTORE_GENERAL] = 1;
    harness.answer(record);
    EXPECT_TRUE(page.isEnabled());
    EXPECT_FALSE(box(page, "checkBoxCommConfig")->isHidden());
    EXPECT_TRUE(box(page, "checkBoxCameraPara")->isHidden());
    EXPECT_FALSE(box(page, "checkBoxEncodeConfig")->isHidden());
    EXPECT_FALSE(box(page, "checkBoxGeneralConfig")->isChecked());

    page.onSaveConfig();
    EXPECT_EQ(harness.takeSent(), bytes({1, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    box(page, "checkBoxAllDefault")->setChecked(true);
    page.onSaveConfig();
    EXPECT_EQ(harness.sentCode(), OVK_CFG_RESUME_DEFAULT);
    EXPECT_EQ(harness.takeSent(), bytes({1, 0, 9, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
}

TEST(ResumeDefaultPage, EachItemGoesToItsOwnByte)
{
    const struct
    {
        const char* box;
        int byte;
    } items[] = {
        {"checkBoxGeneralConfig", 3}, {"checkBoxEncodeConfig", 4},    {"checkBoxRecordConfig", 5},
        {"checkBoxNetService", 6},    {"checkBoxNetCommonConfig", 7}, {"checkBoxAlarmConfig", 8},
        {"checkBoxCommConfig", 9},    {"checkBoxUserManager", 10},    {"checkBoxDisplayConfig", 11},
        {"checkBoxCameraPara", 12},
    };
    for (const auto& item : items) {
        SCOPED_TRACE(item.box);
        ConfigPageHarness harness;
        CResumeDefaultConfig page;
        ASSERT_TRUE(harness.open(&page));
        harness.answer(offering(0, 0, 0));
        // Hidden boxes are sent as they stand too.
        box(page, item.box)->setChecked(true);
        page.onSaveConfig();
        QByteArray expected(13, 0);
        expected[item.byte] = 1;
        EXPECT_EQ(harness.takeSent(), expected);
    }
}

// Any answer the window hands on shows the offers of the buffer, the page's own or not yet.
TEST(ResumeDefaultPage, AnotherPagesAnswerAppliesTheStillEmptyOffers)
{
    ConfigPageHarness harness;
    CResumeDefaultConfig page;
    ASSERT_TRUE(harness.open(&page));
    emit harness.updateConfig(OVK_CFG_GENERAL, 1, 0);
    EXPECT_TRUE(box(page, "checkBoxCommConfig")->isHidden());
    EXPECT_TRUE(box(page, "checkBoxCameraPara")->isHidden());
    EXPECT_TRUE(box(page, "checkBoxEncodeConfig")->isHidden());
    EXPECT_FALSE(page.isEnabled());
    harness.answer(offering(1, 1, 1));
    EXPECT_FALSE(box(page, "checkBoxCommConfig")->isHidden());
    EXPECT_FALSE(box(page, "checkBoxCameraPara")->isHidden());
    EXPECT_FALSE(box(page, "checkBoxEncodeConfig")->isHidden());
    EXPECT_TRUE(page.isEnabled());
}

TEST(ResumeDefaultPage, ItemBoxesFollowAllDefault)
{
    ConfigPageHarness harness;
    CResumeDefaultConfig page;
    ASSERT_TRUE(harness.open(&page));
    harness.answer(offering(1, 0, 1));
    QCheckBox* all = box(page, "checkBoxAllDefault");
    all->setChecked(true);
    for (QCheckBox* item : page.findChildren<QCheckBox*>())
        EXPECT_TRUE(item->isChecked()) << item->objectName().toStdString();
    // Unchecking one item unchecks "All Default" and leaves the others.
    box(page, "checkBoxCameraPara")->setChecked(false);
    EXPECT_FALSE(all->isChecked());
    EXPECT_TRUE(box(page, "checkBoxGeneralConfig")->isChecked());
    // Checking it again, hidden as it is, completes the set.
    box(page, "checkBoxCameraPara")->setChecked(true);
    EXPECT_TRUE(all->isChecked());
    // Unchecking "All Default" itself leaves the items.
    all->setChecked(false);
    EXPECT_TRUE(box(page, "checkBoxUserManager")->isChecked());
}

// Reads that failed or are still out leave a buffer the page may not write or send.
TEST(ResumeDefaultPage, NoRecordNoSave)
{
    const struct
    {
        const char* what;
        std::optional<int> failure; // none: no answer yet
    } cases[] = {{"read still out", std::nullopt}, {"read failed", -3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ConfigPageHarness harness;
        CResumeDefaultConfig page;
        ASSERT_TRUE(harness.open(&page));
        if (c.failure)
            harness.fail(*c.failure);
        box(page, "checkBoxAllDefault")->setChecked(true);
        page.onSaveConfig();
        EXPECT_EQ(harness.takeSent(), std::nullopt);
        EXPECT_EQ(QByteArray(page.configBuffer(), 13), QByteArray(13, 0));
    }
}
