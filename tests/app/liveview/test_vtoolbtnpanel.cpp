// The live grid's tool strip: split buttons give their window count, function buttons their
// id, the tour button shows whether a tour runs, and the tour editor's strip only splits.
#include "cvtoolbtnpanel.h"
#include "skin.h"
#include "skinnedhome.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Searches the whole subtree, since findChildren is recursive by default, so buttons nested in
// group boxes are found too. The object name is the filter: a tool button without it is invisible
// to these tests.
QList<QToolButton*> buttons(const CVToolBtnPanel& panel)
{
    return panel.findChildren<QToolButton*>(QStringLiteral("VToolBtn"));
}

// Matches the complete tool tip, case included, and returns null when no button has it.
QToolButton* byToolTip(const CVToolBtnPanel& panel, const QString& toolTip)
{
    for (QToolButton* button : buttons(panel))
        if (button->toolTip() == toolTip)
            return button;
    return nullptr;
}

// What the icon draws at the button's size, against the skin's picture.
bool showsPicture(const QToolButton* button, const QString& file)
{
    // A picture that fails to load gives a null image, and two null images compare equal. The null
    // check makes a missing skin file fail instead of passing as a match.
    const QImage expected = QIcon(skinPath() + file).pixmap(button->iconSize()).toImage();
    return !expected.isNull() && button->icon().pixmap(button->iconSize()).toImage() == expected;
}

} // namespace

TEST(VToolBtnPanel, SplitButtonsGiveTheirWindowCount)
{
    // Declared before the panel, so it is built first and destroyed last.
    SkinnedHome home;
    CVToolBtnPanel panel;
    QSignalSpy modes(&panel, &CVToolBtnPanel::changeWindowMode);
    QSignalSpy functions(&panel, &CVToolBtnPanel::triggerFunction);
    // One number drives every check of a pass: 16 looks up "16 Split", compares split16.png and
    // expects the signal to carry 16.
    for (const int count : {1, 4, 6, 8, 9, 16, 25, 36, 64}) {
        SCOPED_TRACE(count);
        QToolButton* button = byToolTip(panel, QStringLiteral("%1 Split").arg(count));
        // A failed ASSERT leaves the test here, before the null pointer is used below.
        ASSERT_TRUE(button);
        EXPECT_EQ(button->size(), QSize(30, 26));
        EXPECT_TRUE(showsPicture(button, QStringLiteral("/buttons/split%1.png").arg(count)));
        button->click();
        ASSERT_EQ(modes.count(), 1);
        // Taking the entry empties the spy, so the next pass again expects a count of exactly one.
        EXPECT_EQ(modes.takeFirst().at(0).toInt(), count);
    }
    // Checked after the loop, this covers the clicks on all the split buttons at once.
    EXPECT_TRUE(functions.isEmpty());
}

TEST(VToolBtnPanel, FunctionButtonsGiveTheirId)
{
    SkinnedHome home;
    CVToolBtnPanel panel;
    QSignalSpy functions(&panel, &CVToolBtnPanel::triggerFunction);
    QSignalSpy modes(&panel, &CVToolBtnPanel::changeWindowMode);
    const struct
    {
        const char* toolTip;
        const char* picture;
        int id;
    } rows[] = {{"Maximize Window", "/buttons/MaximazeWindow.png", 0},
                {"Save View", "/buttons/SaveView.png", 1},
                {"Tour", "/buttons/StartTour.png", 2}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.toolTip);
        QToolButton* button = byToolTip(panel, QString::fromLatin1(row.toolTip));
        ASSERT_TRUE(button);
        EXPECT_EQ(button->size(), QSize(30, 30));
        EXPECT_TRUE(showsPicture(button, QString::fromLatin1(row.picture)));
        button->click();
        ASSERT_EQ(functions.count(), 1);
        EXPECT_EQ(functions.takeFirst().at(0).toInt(), row.id);
    }
    EXPECT_TRUE(modes.isEmpty());
    // Full screen sits with the split buttons, save view and tour in a group of their own.
    EXPECT_EQ(byToolTip(panel, QStringLiteral("Maximize Window"))->parent(),
              byToolTip(panel, QStringLiteral("1 Split"))->parent());
    EXPECT_NE(byToolTip(panel, QStringLiteral("Tour"))->parent(),
              byToolTip(panel, QStringLiteral("1 Split"))->parent());
}

TEST(VToolBtnPanel, TourButtonShowsWhetherATourRuns)
{
    SkinnedHome home;
    CVToolBtnPanel panel;
    QToolButton* tour = byToolTip(panel, QStringLiteral("Tour"));
    ASSERT_TRUE(tour);
    // The test emits the panel's own signal, and the icon is checked straight after with no event
    // loop in between, so the button must change during the emit.
    emit panel.updateTourStatus(true);
    EXPECT_TRUE(showsPicture(tour, QStringLiteral("/buttons/StopTour.png")));
    // Also shows that the comparison can tell the two pictures apart; if they were alike, the
    // other checks would prove nothing.
    EXPECT_FALSE(showsPicture(tour, QStringLiteral("/buttons/StartTour.png")));
    emit panel.updateTourStatus(false);
    EXPECT_TRUE(showsPicture(tour, QStringLiteral("/buttons/StartTour.png")));
}

TEST(VToolBtnPanel, SplitOnlyHasTheSplitButtonsAlone)
{
    SkinnedHome home;
    // No parent widget; the second argument selects the strip without function buttons.
    CVToolBtnPanel panel(nullptr, true);
    QSignalSpy modes(&panel, &CVToolBtnPanel::changeWindowMode);
    // Nine is one button for each window count in the first test, from 1 to 64.
    EXPECT_EQ(buttons(panel).size(), 9);
    EXPECT_EQ(panel.findChildren<QGroupBox*>().size(), 1);
    EXPECT_FALSE(byToolTip(panel, QStringLiteral("Tour")));
    byToolTip(panel, QStringLiteral("16 Split"))->click();
    ASSERT_EQ(modes.count(), 1);
    EXPECT_EQ(modes.at(0).at(0).toInt(), 16);
}
