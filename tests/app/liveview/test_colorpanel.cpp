// The colour panel: operator changes reported as (brightness, contrast, saturation, hue),
// values from outside shown clamped and silently, and Reset as one report.
#include "ccolorcontrolwidget.h"

#include <QGridLayout>
#include <QSignalSpy>
#include <QTest>
#include <array>
#include <gtest/gtest.h>
#include <utility>

namespace {

using Colour = std::array<int, 4>;

// Each test gets a fresh panel whose three signals are written as text into one list, so a single
// comparison covers the values, the number of reports and their order across signals. The tests
// act on the sliders and the button with key and mouse events, then empty the list with
// takeEvents().
class ColorPanel : public testing::Test
{
protected:
    void SetUp() override
    {
        QObject::connect(
            &m_panel, &CColorControlWidget::colorChanged, [this](int b, int c, int s, int h) {
                m_events.append(
                    QStringLiteral("colorChanged(%1,%2,%3,%4)").arg(b).arg(c).arg(s).arg(h));
            });
        QObject::connect(&m_panel, &CColorControlWidget::defaultColor,
                         [this] { m_events.append(QStringLiteral("defaultColor")); });
        // No test expects a "colorDefault" entry. Because whole lists are compared, emitting that
        // signal would make the comparison fail.
        QObject::connect(&m_panel, &CColorControlWidget::colorDefault,
                         [this] { m_events.append(QStringLiteral("colorDefault")); });
    }

    // The exchange leaves the list empty, so each comparison sees only what happened since the
    // previous one.
    QStringList takeEvents() { return std::exchange(m_events, {}); }

    // The sliders and their value labels in (brightness, contrast, saturation, hue) order.
    Colour shown() const
    {
        // m_chromaSlider carries the brightness. The order here is that of setColor()'s arguments,
        // not that of the rows on screen.
        return {m_panel.m_chromaSlider->value(), m_panel.m_contrastSlider->value(),
                m_panel.m_saturationSlider->value(), m_panel.m_hueSlider->value()};
    }
    Colour labels() const
    {
        // toInt() gives 0 for text that is no number. The sliders start at 1, so such a label
        // cannot match an expected colour.
        return {m_panel.m_chromaValue->text().toInt(), m_panel.m_contrastValue->text().toInt(),
                m_panel.m_saturationValue->text().toInt(), m_panel.m_hueValue->text().toInt()};
    }

    CColorControlWidget m_panel;
    QStringList m_events;
};

} // namespace

TEST_F(ColorPanel, RowsShowBrightnessHueContrastSaturation)
{
    const struct
    {
        QLabel* name;
        QSlider* slider;
        QLabel* value;
        const char* text;
    } rows[] = {
        {m_panel.m_brightness, m_panel.m_chromaSlider, m_panel.m_chromaValue, "Brightness"},
        {m_panel.m_hue, m_panel.m_hueSlider, m_panel.m_hueValue, "Hue"},
        {m_panel.m_contrast, m_panel.m_contrastSlider, m_panel.m_contrastValue, "Contrast"},
        {m_panel.m_saturation, m_panel.m_saturationSlider, m_panel.m_saturationValue, "Saturation"},
    };
    const QGridLayout* grid = m_panel.gridLayout;
    // The index serves both as table index and grid row, so the table's order is the expected
    // order on screen. Grid column 2 is not looked at.
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(rows[row].text);
        EXPECT_EQ(rows[row].name->text(), rows[row].text);
        EXPECT_EQ(grid->itemAtPosition(row, 0)->widget(), rows[row].name);
        EXPECT_EQ(grid->itemAtPosition(row, 1)->widget(), rows[row].slider);
        EXPECT_EQ(grid->itemAtPosition(row, 3)->widget(), rows[row].value);
        EXPECT_EQ(rows[row].slider->minimum(), 1);
        EXPECT_EQ(rows[row].slider->maximum(), 128);
        // Until the first values come the sliders stand at their minimum under a "64".
        EXPECT_EQ(rows[row].slider->value(), 1);
        EXPECT_EQ(rows[row].value->text(), "64");
    }
    EXPECT_EQ(m_panel.m_btnDefalut->objectName(), "ColorToolButton");
    EXPECT_EQ(m_panel.m_btnDefalut->text(), "Reset");
}

TEST_F(ColorPanel, OperatorChangeReportsAllFourInSignalOrder)
{
    const struct
    {
        const char* row;
        QSlider* slider;
        const char* expected;
    } cases[] = {
        {"brightness", m_panel.m_chromaSlider, "colorChanged(128,20,30,40)"},
        {"hue", m_panel.m_hueSlider, "colorChanged(10,20,30,128)"},
        {"contrast", m_panel.m_contrastSlider, "colorChanged(10,128,30,40)"},
        {"saturation", m_panel.m_saturationSlider, "colorChanged(10,20,128,40)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // Four different values make a swapped argument visible, and setting them again undoes the
        // previous case. As setColor() is silent, it adds nothing to the list.
        m_panel.setColor(10, 20, 30, 40);
        // End takes the slider to its maximum in one change. For hue, 40 becomes 128 in the fourth
        // place and the other three stay.
        QTest::keyClick(c.slider, Qt::Key_End);
        EXPECT_EQ(takeEvents(), QStringList({c.expected}));
    }
}

TEST_F(ColorPanel, EachStepOfADragIsReported)
{
    m_panel.setColor(64, 64, 64, 64);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(m_panel.m_saturationSlider, Qt::Key_Right);
    // Five presses take saturation from 64 to 69, and each intermediate value must appear, so
    // reports may not be merged.
    EXPECT_EQ(takeEvents(), QStringList({"colorChanged(64,64,65,64)", "colorChanged(64,64,66,64)",
                                         "colorChanged(64,64,67,64)", "colorChanged(64,64,68,64)",
                                         "colorChanged(64,64,69,64)"}));
    EXPECT_EQ(m_panel.m_saturationValue->text(), "69");
}

TEST_F(ColorPanel, SetColorShowsClampedValuesSilently)
{
    // Values outside 1 to 128 move to the nearer limit, as 200 becomes 128 and -5 becomes 1. The
    // limits themselves pass unchanged.
    const struct
    {
        Colour given;
        Colour expected;
    } cases[] = {
        {{0, 200, 64, 64}, {1, 128, 64, 64}},
        {{10, 20, 30, 40}, {10, 20, 30, 40}},
        {{-5, 129, 1, 128}, {1, 128, 1, 128}},
        {{64, 64, 64, 64}, {64, 64, 64, 64}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given[0]);
        m_panel.setColor(c.given[0], c.given[1], c.given[2], c.given[3]);
        EXPECT_EQ(shown(), c.expected);
        EXPECT_EQ(labels(), c.expected);
        EXPECT_EQ(takeEvents(), QStringList());
    }
    // Reports come again after a silent change.
    QTest::keyClick(m_panel.m_hueSlider, Qt::Key_Left);
    // The last row left hue at 64, so one step down gives 63.
    EXPECT_EQ(takeEvents(), QStringList({"colorChanged(64,64,64,63)"}));
}

TEST_F(ColorPanel, ResetReportsOnceThenDefaultColor)
{
    // The first colour changes all four sliders yet may give one report only. The second already
    // equals the defaults, so no slider moves and the report must still come.
    for (const Colour& before : {Colour{10, 20, 30, 40}, Colour{64, 64, 64, 64}}) {
        SCOPED_TRACE(before[0]);
        m_panel.setColor(before[0], before[1], before[2], before[3]);
        QTest::mouseClick(m_panel.m_btnDefalut, Qt::LeftButton);
        EXPECT_EQ(takeEvents(), QStringList({"colorChanged(64,64,64,64)", "defaultColor"}));
        EXPECT_EQ(shown(), Colour({64, 64, 64, 64}));
        EXPECT_EQ(labels(), Colour({64, 64, 64, 64}));
    }
    // The sliders must report again after a reset, here brightness going from 64 to 65.
    QTest::keyClick(m_panel.m_chromaSlider, Qt::Key_Right);
    EXPECT_EQ(takeEvents(), QStringList({"colorChanged(65,64,64,64)"}));
}
