// The PTZ panel: the pad's sectors as masked buttons, press and release codes through the
// mouse grab, the zoom, iris and focus codes, and the speed slider's code 23.
#include "ccommandbutton.h"
#include "cptzbuttons.h"
#include "cptzctrlpanel.h"
#include "picturebuttons.h"

#include <QAccessible>
#include <QGridLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using Emitted = std::vector<std::pair<int, int>>;

// Empties the spy as it reads it, so each call returns only what was sent since the one before.
// The pair is the signal's two numbers: a button's code with 1 for press or 0 for release, or 23
// with the slider's new speed. A caller that skips this leaves its signals to the next check.
Emitted emitted(QSignalSpy& spy)
{
    Emitted result;
    for (const QList<QVariant>& arguments : spy)
        result.emplace_back(arguments.at(0).toInt(), arguments.at(1).toInt());
    spy.clear();
    return result;
}

// Every test gets a panel of its own, shown on the screen, with a spy on the signal that all its
// controls send through. Mouse events go to the panel's window rather than to a child widget, so
// Qt itself finds the receiver by position, mask and mouse grab, as it does for a real click.
class PtzPanel : public testing::Test
{
protected:
    void SetUp() override
    {
        m_panel = std::make_unique<CPtzCtrlPanel>();
        m_panel->show();
        // The window handle that the mouse events need exists only once the panel is shown. A
        // failed assertion here keeps the test body from running on a null pad or spy.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_panel.get()));
        m_pad = m_panel->findChild<CPTZButtons*>();
        ASSERT_TRUE(m_pad);
        m_spy = std::make_unique<QSignalSpy>(m_panel.get(), &CPtzCtrlPanel::ptzContral);
    }

    QWindow* window() const { return m_panel->windowHandle(); }
    QPoint onPad(QPoint point) const { return m_pad->mapTo(m_panel.get(), point); }

    // The search goes through all levels and so also finds the pad's sectors, which are of the
    // same class; the check on the parent leaves those out. Returns null when no direct child has
    // the tool tip.
    CCommandButton* gridButton(const QString& toolTip) const
    {
        for (CCommandButton* button : m_panel->findChildren<CCommandButton*>())
            if (button->parent() == m_panel.get() && button->toolTip() == toolTip)
                return button;
        return nullptr;
    }

    // Press and release of one mouse button at two points of the panel.
    Emitted click(QPoint press, QPoint release, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(window(), button, {}, press);
        // Moves the pointer before the release, so that a button pressed at one point and released
        // at another sees the pointer leave first.
        QTest::mouseMove(window(), release);
        QTest::mouseRelease(window(), button, {}, release);
        return emitted(*m_spy);
    }

    // The order matters: members are destroyed last to first, so the spy goes before the panel it
    // listens to. The pad belongs to the panel and is not deleted here.
    std::unique_ptr<CPtzCtrlPanel> m_panel;
    CPTZButtons* m_pad = nullptr;
    std::unique_ptr<QSignalSpy> m_spy;
};

} // namespace

TEST(PtzPad, SectorMasksFollowTheVertexTable)
{
    struct Row
    {
        int command;
        // False only for the centre disc. It carries command 0 like the up sector, so the command
        // alone does not tell the two apart.
        bool enabled;
        // Neighbouring sectors share their corner points, and the disc's sixteen vertices are the
        // inner edges of the eight sectors: up ends in (54,28), (46,26), (38,28), and all three
        // are in the last row. The shapes therefore meet without a gap.
        QList<QPoint> vertices;
    };
    // In the order the buttons are made, clockwise from up; a later one lies above.
    const Row rows[] = {
        {0, true, {{28, 4}, {46, 0}, {64, 4}, {54, 28}, {46, 26}, {38, 28}}},
        {6, true, {{64, 4}, {79, 13}, {88, 28}, {64, 38}, {60, 32}, {54, 28}}},
        {3, true, {{88, 28}, {92, 46}, {88, 64}, {64, 54}, {66, 46}, {64, 38}}},
        {7, true, {{88, 64}, {79, 79}, {64, 88}, {54, 64}, {60, 60}, {64, 54}}},
        {1, true, {{64, 88}, {46, 92}, {28, 88}, {38, 64}, {46, 66}, {54, 64}}},
        {5, true, {{28, 88}, {13, 79}, {4, 64}, {28, 54}, {32, 60}, {38, 64}}},
        {2, true, {{4, 64}, {0, 46}, {4, 28}, {28, 38}, {26, 46}, {28, 54}}},
        {4, true, {{28, 4}, {13, 13}, {4, 28}, {28, 38}, {32, 32}, {38, 28}}},
        {0,
         false,
         {{46, 26},
          {54, 28},
          {60, 32},
          {64, 38},
          {66, 46},
          {64, 54},
          {60, 60},
          {54, 64},
          {46, 66},
          {38, 64},
          {32, 60},
          {28, 54},
          {26, 46},
          {28, 38},
          {32, 32},
          {38, 28}}},
    };
    CPTZButtons pad;
    EXPECT_EQ(pad.objectName(), "PtzButtons");
    EXPECT_EQ(pad.size(), QSize(94, 91));
    const QList<CCommandButton*> buttons = pad.findChildren<CCommandButton*>();
    // Stops here on a different count, since the loop uses the row number as an index into the
    // buttons.
    ASSERT_EQ(buttons.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        const CCommandButton* button = buttons.at(static_cast<qsizetype>(i));
        EXPECT_EQ(button->command(), rows[i].command);
        EXPECT_EQ(button->isEnabled(), rows[i].enabled);
        // Compares the covered pixels, not the vertices, so the fill rule has to be the same on
        // both sides.
        EXPECT_EQ(button->mask(), QRegion(QPolygon(rows[i].vertices), Qt::OddEvenFill));
        // All nine buttons fill the whole pad and only their masks divide it, so mask coordinates
        // are pad coordinates as well. The down sector's mask reaches to y 92, but the pad is 91
        // high and cuts it off after row 90.
        EXPECT_EQ(button->geometry(), QRect(0, 0, 94, 91));
        EXPECT_EQ(button->objectName(), "PtzButtons");
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    }
}

// The sectors show arrows only: assistive tools read the direction each one moves.
TEST(PtzPad, EachSectorIsNamedForItsDirection)
{
    const struct
    {
        QPoint at;
        const char* name;
    } cases[] = {
        {{46, 12}, "Up"},   {{72, 20}, "Up Right"},  {{80, 46}, "Right"}, {{72, 72}, "Down Right"},
        {{46, 80}, "Down"}, {{20, 72}, "Down Left"}, {{12, 46}, "Left"},  {{20, 20}, "Up Left"},
    };
    CPTZButtons pad;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The buttons have one common rectangle, so the point finds its sector by mask alone:
        // childAt passes over a child whose mask leaves the point out.
        QWidget* sector = pad.childAt(c.at);
        ASSERT_NE(sector, nullptr);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(sector)->text(QAccessible::Name), c.name);
    }
}

TEST_F(PtzPanel, ClickOnThePadPressesAndReleasesItsSector)
{
    const struct
    {
        const char* place;
        QPoint at; // in pad coordinates
        // Empty where nothing may be sent: on the disabled disc, which reaches to x 66 at its
        // middle height and so covers (60,46), in the corners outside every mask, and at y 91,
        // inside the down sector's polygon but below the pad.
        Emitted expected;
    } cases[] = {
        {"up", {46, 12}, {{0, 1}, {0, 0}}},
        {"up-right", {72, 20}, {{6, 1}, {6, 0}}},
        {"right", {80, 46}, {{3, 1}, {3, 0}}},
        {"down-right", {72, 72}, {{7, 1}, {7, 0}}},
        {"down", {46, 80}, {{1, 1}, {1, 0}}},
        {"down-left", {20, 72}, {{5, 1}, {5, 0}}},
        {"left", {12, 46}, {{2, 1}, {2, 0}}},
        {"up-left", {20, 20}, {{4, 1}, {4, 0}}},
        {"down, the pad's last row", {46, 90}, {{1, 1}, {1, 0}}},
        {"down, cut off below the pad", {46, 91}, {}},
        {"centre disc", {46, 46}, {}},
        {"centre disc's edge", {60, 46}, {}},
        {"top-left corner", {3, 3}, {}},
        {"top-right corner", {90, 3}, {}},
        {"bottom-left corner", {3, 88}, {}},
        {"bottom-right corner", {90, 88}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        EXPECT_EQ(click(onPad(c.at), onPad(c.at)), c.expected);
    }
}

// The pad's sectors and the panel's buttons are pictures that say what they are.
TEST_F(PtzPanel, ThePictureButtonsSayWhatTheyAre)
{
    int sectors = 0;
    // Counts a sector only if it is enabled and has a tool tip, so the disabled centre disc is not
    // expected to have one.
    for (const CCommandButton* button : m_pad->findChildren<CCommandButton*>())
        sectors += button->isEnabled() && !button->toolTip().isEmpty();
    EXPECT_EQ(sectors, 8);
    const QStringList mute = mutePictureButtons(m_panel.get());
    EXPECT_TRUE(mute.isEmpty()) << qPrintable(mute.join('\n'));
}

TEST_F(PtzPanel, ReleaseAwayFromThePressedSectorStillReleasesIt)
{
    // Another sector, the disabled disc and the panel's far corner. The pressed button keeps the
    // mouse grab until the release, so up's code 0 comes back each time, and the right sector
    // under the first point must not send its 3.
    const QPoint elsewhere[] = {onPad({80, 46}), onPad({46, 46}),
                                QPoint(m_panel->width() - 2, m_panel->height() - 2)};
    for (const QPoint release : elsewhere) {
        SCOPED_TRACE(release.x());
        EXPECT_EQ(click(onPad({46, 12}), release), Emitted({{0, 1}, {0, 0}}));
    }
}

TEST_F(PtzPanel, DoubleClickPressesAndReleasesTwice)
{
    const QPoint at = onPad({46, 12});
    // Qt delivers the second press as a double-click event. It has to count as a press too, or the
    // second release would have none to pair with.
    QTest::mouseDClick(window(), Qt::LeftButton, {}, at);
    EXPECT_EQ(emitted(*m_spy), Emitted({{0, 1}, {0, 0}, {0, 1}, {0, 0}}));
}

TEST_F(PtzPanel, CommandButtonsSendTheirCodes)
{
    const struct
    {
        const char* toolTip;
        // Iris runs against the other two rows: its reduce button on the left has the higher code,
        // 13, and its add button 12, while zoom has 8 and 9 and focus 10 and 11.
        int command;
        int row;
        int column;
    } cases[] = {
        {"ZoomReduce", 8, 0, 0}, {"ZoomAdd", 9, 0, 2},      {"IrisReduce", 13, 1, 0},
        {"IrisAdd", 12, 1, 2},   {"FocusReduce", 10, 2, 0}, {"FocusAdd", 11, 2, 2},
    };
    const auto* grid = m_panel->findChild<QGridLayout*>();
    ASSERT_TRUE(grid);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toolTip);
        CCommandButton* button = gridButton(QString::fromLatin1(c.toolTip));
        ASSERT_TRUE(button);
        // A button that is not in the grid has index -1, for which the layout writes nothing, so
        // the -1 values stay and the checks fail.
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(button), &row, &column, &rowSpan, &columnSpan);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(column, c.column);
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(button->iconSize(), QSize(16, 16));
        const QPoint centre = button->mapTo(m_panel.get(), button->rect().center());
        EXPECT_EQ(click(centre, centre), Emitted({{c.command, 1}, {c.command, 0}}));
    }
}

TEST_F(PtzPanel, OtherMouseButtonsSendNothing)
{
    const QPoint targets[] = {
        onPad({46, 12}),
        gridButton("ZoomAdd")->mapTo(m_panel.get(), QPoint(10, 10)),
    };
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton, Qt::BackButton}) {
        for (const QPoint at : targets) {
            SCOPED_TRACE(at.x());
            EXPECT_EQ(click(at, at, button), Emitted());
        }
    }
    // A left press meanwhile still pairs with its own release.
    QTest::mousePress(window(), Qt::LeftButton, {}, targets[0]);
    // The right button goes down and up while the left one is held. Had either event sent a code,
    // the list below would hold more than the left button's one pair.
    QTest::mousePress(window(), Qt::RightButton, {}, targets[0]);
    QTest::mouseRelease(window(), Qt::RightButton, {}, targets[0]);
    QTest::mouseRelease(window(), Qt::LeftButton, {}, targets[0]);
    EXPECT_EQ(emitted(*m_spy), Emitted({{0, 1}, {0, 0}}));
}

TEST_F(PtzPanel, StepSendsTheSpeedOnChangeOnly)
{
    auto* slider = m_panel->findChild<QSlider*>();
    ASSERT_TRUE(slider);
    QLabel* value = nullptr;
    // The value label is known only by its text, the starting speed 5, so it has to be found
    // before any step moves the slider.
    for (QLabel* label : m_panel->findChildren<QLabel*>())
        if (label->text() == QLatin1String("5"))
            value = label;
    ASSERT_TRUE(value);
    EXPECT_EQ(slider->value(), 5);
    EXPECT_EQ(slider->minimum(), 1);
    EXPECT_EQ(slider->maximum(), 8);

    // The steps build on each other, each starting from the value the last one left: 5 goes to 8,
    // then 7, then 1, then 8. The slider clamps before it compares, so 0 becomes 1 and sends
    // nothing when it already stands at 1, while 20 becomes 8 and sends one signal with 8.
    const struct
    {
        const char* action;
        std::function<void()> act;
        Emitted expected;
        int shown;
    } steps[] = {
        {"three right arrows",
         [&] {
             for (int i = 0; i < 3; ++i)
                 QTest::keyClick(slider, Qt::Key_Right);
         },
         {{23, 6}, {23, 7}, {23, 8}},
         8},
        {"right arrow at the top", [&] { QTest::keyClick(slider, Qt::Key_Right); }, {}, 8},
        {"same value again", [&] { slider->setValue(8); }, {}, 8},
        {"page down", [&] { QTest::keyClick(slider, Qt::Key_PageDown); }, {{23, 7}}, 7},
        {"home", [&] { QTest::keyClick(slider, Qt::Key_Home); }, {{23, 1}}, 1},
        {"left arrow at the bottom", [&] { QTest::keyClick(slider, Qt::Key_Left); }, {}, 1},
        {"below the range", [&] { slider->setValue(0); }, {}, 1},
        {"above the range", [&] { slider->setValue(20); }, {{23, 8}}, 8},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.action);
        step.act();
        // An exact match of the list also proves that a step which leaves the value alone sends
        // nothing.
        EXPECT_EQ(emitted(*m_spy), step.expected);
        EXPECT_EQ(slider->value(), step.shown);
        EXPECT_EQ(value->text(), QString::number(step.shown));
    }
}
