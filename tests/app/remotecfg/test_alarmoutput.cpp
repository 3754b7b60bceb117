// The alarm output page byte for byte through the page harness: which columns a record shows,
// the "All" column's rule, and the modes a save writes.
#include "calarmoutputconfig.h"
#include "configpageharness.h"
#include "morrow.h"

#include <QLabel>
#include <QRadioButton>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

ALARM_OUT_CONFIG_INFO outputs(int count, std::initializer_list<int> modes)
{
    ALARM_OUT_CONFIG_INFO record{};
    for (int i = 0; i < 12; ++i)
        record.reserved0[i] = uint8_t(0xA0 + i);
    record.outputCount = count;
    int n = 0;
    for (int mode : modes)
        record.outputs[n++].mode = mode;
    // Entries beyond the count carry bytes that must go back untouched.
    for (int i = std::max(count, 0); i < 32; ++i)
        record.outputs[i] = {7, 9};
    return record;
}

class AlarmOutputPage : public ::testing::Test
{
protected:
    // Opens the page for a device reporting `deviceOutputs` and hands it the record.
    void open(const ALARM_OUT_CONFIG_INFO& record, int deviceOutputs)
    {
        BoundDevice.alarmOutputs = deviceOutputs;
        m_page.hide();
        ASSERT_TRUE(m_harness.open(&m_page));
        EXPECT_EQ(m_harness.requestedCode(), OVK_CFG_ALARM_OUT);
        m_harness.answer(record);
    }

    QRadioButton* radio(int output, int mode)
    {
        return m_page.findChild<QRadioButton*>(
            QStringLiteral("radioButton%1_%2").arg(output).arg(mode));
    }

    bool shown(const char* name)
    {
        auto* widget = m_page.findChild<QWidget*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget && !widget->isHidden();
    }

    ConfigPageHarness m_harness{7, -1};
    CAlarmOutputConfig m_page;
};

} // namespace

TEST_F(AlarmOutputPage, ShowsTheRecordsOutputsAndTheAllColumnByTheDevicesCount)
{
    open(outputs(3, {0, 1, 2}), 4);
    EXPECT_TRUE(m_page.isEnabled());
    EXPECT_TRUE(shown("radioButton3_1"));
    EXPECT_FALSE(shown("radioButton4_1"));
    EXPECT_FALSE(shown("label_4"));
    EXPECT_TRUE(shown("labelAll"));
    EXPECT_TRUE(shown("radioButton0_2"));
    EXPECT_TRUE(radio(1, 1)->isChecked());
    EXPECT_TRUE(radio(2, 2)->isChecked());
    EXPECT_TRUE(radio(3, 3)->isChecked());

    open(outputs(1, {0}), 1);
    EXPECT_TRUE(shown("radioButton1_1"));
    EXPECT_FALSE(shown("radioButton2_1"));
    EXPECT_FALSE(shown("labelAll"));
    EXPECT_FALSE(shown("radioButton0_1"));
}

TEST_F(AlarmOutputPage, AllFollowsTheRowsAndSetsThem)
{
    open(outputs(4, {1, 1, 1, 1}), 4);
    EXPECT_TRUE(radio(0, 2)->isChecked());
    EXPECT_FALSE(radio(0, 1)->isChecked());
    radio(2, 1)->click();
    EXPECT_FALSE(radio(0, 2)->isChecked());
    EXPECT_TRUE(radio(1, 2)->isChecked());

    radio(0, 3)->click();
    for (int n = 1; n <= 4; ++n)
        EXPECT_TRUE(radio(n, 3)->isChecked()) << n;
    EXPECT_FALSE(radio(0, 1)->isChecked());
    EXPECT_FALSE(radio(0, 2)->isChecked());
    radio(0, 3)->click();
    EXPECT_FALSE(radio(0, 3)->isChecked());
    EXPECT_TRUE(radio(4, 3)->isChecked());

    // Hidden rows take no part: two outputs both Auto make "All" Auto.
    open(outputs(4, {0, 0, 0, 0}), 4);
    open(outputs(2, {0, 0}), 2);
    EXPECT_TRUE(radio(0, 1)->isChecked());
}

TEST_F(AlarmOutputPage, SaveWritesTheModesAndStatusZeroOnly)
{
    ALARM_OUT_CONFIG_INFO record = outputs(3, {1, 5, 2});
    record.outputs[0].status = 1;
    open(record, 4);
    EXPECT_TRUE(
        m_page.findChild<QWidget*>(QStringLiteral("checkBox1"))->property("checked").toBool());
    EXPECT_FALSE(m_page.findChild<QWidget*>(QStringLiteral("checkBox1"))->isEnabled());
    radio(1, 3)->click();
    m_page.onApply();
    EXPECT_EQ(m_harness.sentCode(), OVK_CFG_ALARM_OUT);
    ALARM_OUT_CONFIG_INFO expected = record;
    expected.outputs[0] = {2, 0};
    // A mode the page does not know, on a row no radio was checked in, goes back as Auto.
    expected.outputs[1] = {0, 0};
    expected.outputs[2] = {2, 0};
    EXPECT_EQ(*m_harness.takeSent(),
              QByteArray(reinterpret_cast<const char*>(&expected), int(sizeof expected)));
}

TEST_F(AlarmOutputPage, CountsOutsideOneToEightLeaveThePageCovered)
{
    for (int count : {0, 9, -1}) {
        open(outputs(count, {}), 4);
        EXPECT_FALSE(m_page.isEnabled()) << count;
    }
}
