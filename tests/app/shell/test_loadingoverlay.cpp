// The busy cover of pages and tables, and the strip of row buttons.
#include "citemoperationwidget.h"
#include "cloadingoverlay.h"
#include "cloadingtableview.h"
#include "cloadingwidget.h"
#include "skinhome.h"

#include <QLabel>
#include <QLayout>
#include <QMovie>
#include <QSignalSpy>
#include <QToolButton>

namespace {

using LoadingOverlay = SkinHome;

// Looks the label up by its object name and returns null if the cover has none of that name.
QLabel* pictureOf(const CLoadingOverlay* overlay)
{
    return overlay->findChild<QLabel*>(QStringLiteral("PageDisabledForwordPic"));
}

TEST_F(LoadingOverlay, DisablingATableShowsTheRunningAnimationAndEnablingStopsIt)
{
    CLoadingTableView table;
    table.resize(400, 300);
    table.setEnabled(true);
    table.show();
    CLoadingOverlay* overlay = table.loadingOverlay();
    ASSERT_NE(pictureOf(overlay), nullptr);
    EXPECT_EQ(pictureOf(overlay)->size(), QSize(124, 124));
    EXPECT_EQ(pictureOf(overlay)->movie(), overlay->movie());
    // Shown enabled: no cover.
    EXPECT_FALSE(overlay->isVisible());

    table.setEnabled(false);
    EXPECT_TRUE(overlay->isVisible());
    // The cover is a child of the table, so its geometry is in the table's coordinates and equals
    // rect() when nothing is left open.
    EXPECT_EQ(overlay->geometry(), table.rect());
    EXPECT_EQ(overlay->movie()->state(), QMovie::Running);
    // Above the table's own viewport and scroll bars.
    EXPECT_EQ(table.children().last(), overlay);

    // Resized while covered, since the cover has to follow a table that is still loading.
    table.resize(600, 500);
    EXPECT_EQ(overlay->size(), QSize(600, 500));
    // The picture stays in the middle.
    EXPECT_EQ(pictureOf(overlay)->geometry().center(), overlay->rect().center());

    table.setEnabled(true);
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_EQ(overlay->movie()->state(), QMovie::NotRunning);
}

TEST_F(LoadingOverlay, ATableShownDisabledIsCoveredAtOnce)
{
    CLoadingTableView table;
    table.setEnabled(false);
    // Takes away any cover that disabling has brought up, so a cover seen later can only come from
    // show().
    table.loadingOverlay()->hideLoading();
    // Created after setEnabled(false), so it counts only the signal that showing the table sends.
    QSignalSpy shows(&table, &CLoadingTableView::showLoading);
    table.show();
    EXPECT_EQ(shows.size(), 1);
    EXPECT_TRUE(table.loadingOverlay()->isVisible());
    EXPECT_EQ(table.loadingOverlay()->movie()->state(), QMovie::Running);
}

// Differs from the table, which shows no cover when it is first shown enabled.
TEST_F(LoadingOverlay, APageShownEnabledStaysCoveredUntilItsStateChanges)
{
    CLoadingWidget page;
    page.resize(320, 240);
    page.show();
    CLoadingOverlay* overlay = page.loadingOverlay();
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->geometry(), page.rect());

    // The page is enabled already, and enabling it again would change nothing; it has to be
    // disabled first for the next call to be a change of state.
    page.setEnabled(false);
    EXPECT_TRUE(overlay->isVisible());
    page.setEnabled(true);
    EXPECT_FALSE(overlay->isVisible());
    // Being shown again does not bring the cover back.
    page.hide();
    page.show();
    EXPECT_FALSE(overlay->isVisible());
}

TEST_F(LoadingOverlay, WithoutTheAnimationTheCoverStillCovers)
{
    // Chosen before the table is built, so that its cover already finds no animation.
    useTheme(QStringLiteral("bare"));
    CLoadingTableView table;
    table.resize(300, 200);
    table.show();
    table.setEnabled(false);
    CLoadingOverlay* overlay = table.loadingOverlay();
    EXPECT_FALSE(overlay->movie()->isValid());
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->geometry(), table.rect());
    EXPECT_EQ(pictureOf(overlay)->movie(), nullptr);
    // Clicks on the table land on the cover.
    EXPECT_EQ(table.childAt(10, 10), overlay);
}

TEST_F(LoadingOverlay, TheRowStripTakesWidgetsAndIgnoresNull)
{
    CItemOperationWidget strip;
    EXPECT_EQ(strip.objectName(), "ItemOperationWidget");
    // The strip has children of its own from the start, its layout among them, so the list is
    // compared with this one and not with an empty one.
    const QList<QObject*> before = strip.children();
    strip.addWidget(nullptr, 7);
    EXPECT_EQ(strip.children(), before);
    // The 7 passed along with the null widget is not taken over either.
    EXPECT_EQ(strip.tag(), 0);
    EXPECT_EQ(strip.layout()->count(), 0);

    auto* edit = new QToolButton;
    auto* remove = new QToolButton;
    strip.addWidget(edit, -1);
    strip.addWidget(remove, -1);
    // The strip has become the parent and deletes the buttons, so the test does not.
    EXPECT_EQ(edit->parent(), &strip);
    EXPECT_EQ(strip.layout()->count(), 2);
    EXPECT_EQ(strip.layout()->itemAt(1)->widget(), remove);
    EXPECT_EQ(strip.tag(), -1);
    strip.show();
    // No gaps: the buttons sit edge to edge.
    EXPECT_EQ(edit->geometry().right() + 1, remove->geometry().left());
}

} // namespace
