// The motion region editor: the grid's size and cell geometry, the hit test, presses and drags,
// and the dialog's round trip of the region words through show, OK, Select All and Cancel.
#include "careaselect.h"
#include "cmotiondetectarea.h"
#include "dialogedge.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace {

const QRgb kFill = qRgb(143, 197, 254);

using Words = std::array<uint32_t, CAreaSelect::kRegionWords>;

// Renders the area into an image and samples the middle of the cell, away from its borders. The
// point is in widget coordinates, which match image pixels at a device pixel ratio of 1.
QColor centreColour(CMotionDetectArea* area, int row, int column)
{
    const QImage image = area->grab().toImage();
    return image.pixelColor(area->cellRect(row, column).center());
}

// The buffer is filled with a marker first, so a word that copyRegion fails to write shows up as
// 0xdeadbeef instead of passing as zero.
Words copied(const CAreaSelect& dialog)
{
    Words words;
    words.fill(0xdeadbeef);
    dialog.copyRegion(words.data());
    return words;
}

// The button that caused the event and the buttons still held are separate arguments, because they
// differ: a release names the left button while none is held, and a move is the reverse.
void mouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button,
           Qt::MouseButtons held)
{
    QMouseEvent event(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// ---- The grid on its own -----------------------------------------------------------------

struct GridSizeCase
{
    int rows;
    int columns;
    bool accepted;
};

class GridSize : public testing::TestWithParam<GridSizeCase>
{};

// Starts from an accepted 10 by 10 grid, so a refused size must leave those counts in place. The
// marked cell must survive in both outcomes: after shrinking to 1 by 1, cell (3, 4) lies outside
// the grid but is still stored.
TEST_P(GridSize, AcceptsOneToThirtySixOnlyAndKeepsItsCellsOtherwise)
{
    const GridSizeCase c = GetParam();
    CMotionDetectArea area(nullptr, 711, 401);
    ASSERT_TRUE(area.setGrid(10, 10));
    area.setCell(3, 4, true);
    EXPECT_EQ(area.setGrid(quint16(c.rows), quint16(c.columns)), c.accepted);
    EXPECT_EQ(area.rows(), c.accepted ? c.rows : 10);
    EXPECT_EQ(area.columns(), c.accepted ? c.columns : 10);
    EXPECT_TRUE(area.cellValue(3, 4));
}

// Covers both ends of the range and the first value past each. One bad count refuses the pair, so
// 0 by 16 leaves the columns at 10 as well.
INSTANTIATE_TEST_SUITE_P(Sizes, GridSize,
                         testing::Values(GridSizeCase{1, 1, true}, GridSizeCase{36, 36, true},
                                         GridSizeCase{12, 16, true}, GridSizeCase{0, 16, false},
                                         GridSizeCase{12, 0, false}, GridSizeCase{37, 16, false},
                                         GridSizeCase{12, 37, false}));

// Cells get the whole-number share and the last ones the rest. 711 / 22 is 32 with 7 over, so
// column 21 starts at 672 and is 39 wide; 401 / 18 is 22 with 5 over, so row 17 starts at 374 and
// is 27 high.
TEST(MotionDetectArea, LastRowAndColumnTakeTheRemainder)
{
    CMotionDetectArea area(nullptr, 711, 401);
    ASSERT_TRUE(area.setGrid(18, 22));
    EXPECT_EQ(area.cellRect(0, 0), QRect(0, 0, 32, 22));
    EXPECT_EQ(area.cellRect(5, 20), QRect(640, 110, 32, 22));
    EXPECT_EQ(area.cellRect(0, 21), QRect(672, 0, 39, 22));
    EXPECT_EQ(area.cellRect(17, 0), QRect(0, 374, 32, 27));
    EXPECT_EQ(area.cellRect(17, 21), QRect(672, 374, 39, 27));
}

// The limit here is the table of 36 by 36 cells, not a grid size, as none is set in this test.
// Index 35 is the last that is stored; 36 and -1 are dropped on writing and read back as false.
TEST(MotionDetectArea, CellsOutsideTheTableAreIgnored)
{
    CMotionDetectArea area(nullptr, 711, 401);
    area.setCell(36, 0, true);
    area.setCell(0, -1, true);
    EXPECT_FALSE(area.cellValue(36, 0));
    EXPECT_FALSE(area.cellValue(0, -1));
    area.setCell(35, 35, true);
    EXPECT_TRUE(area.cellValue(35, 35));
}

struct HitCase
{
    QPoint point;
    QPoint cell; // (column, row); (-1, -1) for none
};

class HitTest : public testing::TestWithParam<HitCase>
{};

// 18 rows of 22 and 22 columns of 32 pixels on 711 x 401.
TEST_P(HitTest, BorderBelongsToTheUpperOrLeftCell)
{
    CMotionDetectArea area(nullptr, 711, 401);
    ASSERT_TRUE(area.setGrid(18, 22));
    EXPECT_EQ(area.cellAt(GetParam().point), GetParam().cell);
}

// Rows are 22 high, so y = 22 still counts for row 0 and y = 23 is the first of row 1. The same
// rule lets (711, 401), just past the last pixel, hit the last cell, while 712 or 402 hits none.
INSTANTIATE_TEST_SUITE_P(Points, HitTest,
                         testing::Values(HitCase{{0, 0}, {0, 0}}, HitCase{{10, 22}, {0, 0}},
                                         HitCase{{10, 23}, {0, 1}}, HitCase{{32, 10}, {0, 0}},
                                         HitCase{{33, 10}, {1, 0}}, HitCase{{710, 400}, {21, 17}},
                                         HitCase{{711, 401}, {21, 17}},
                                         HitCase{{712, 10}, {-1, -1}}, HitCase{{10, 402}, {-1, -1}},
                                         HitCase{{-1, 10}, {-1, -1}}, HitCase{{10, -1}, {-1, -1}}));

// Presses and drags on a 12 x 16 grid of 44 x 33 cells; each step names a cell by (column, row)
// and points at its centre.
struct Step
{
    QEvent::Type type;
    QPoint cell;
};

struct MouseCase
{
    const char* name;
    std::vector<QPoint> selectedBefore;
    std::vector<Step> steps;
    // List these cells row by row and left to right, because the test collects the selection in
    // that order and compares the vectors element by element.
    std::vector<QPoint> selectedAfter;
};

class MouseEditing : public testing::TestWithParam<MouseCase>
{};

// Marks the starting cells directly, replays the steps as mouse events and then reads the whole
// selection back.
TEST_P(MouseEditing, EditsTheCells)
{
    const MouseCase& c = GetParam();
    CMotionDetectArea area(nullptr, 711, 401);
    ASSERT_TRUE(area.setGrid(12, 16));
    // Points hold column and row as x and y, while the area takes the row first, hence the swapped
    // arguments.
    for (const QPoint& cell : c.selectedBefore)
        area.setCell(cell.y(), cell.x(), true);
    for (const Step& step : c.steps) {
        // A negative column stands for a place off the widget: x = 800 lies beyond its width of
        // 711.
        const QPoint at = step.cell.x() < 0 ? QPoint(800, 10)
                                            : area.cellRect(step.cell.y(), step.cell.x()).center();
        // Qt delivers a double click event in place of the second press, so it is sent with the
        // left button held, just like a press.
        const bool press =
            step.type == QEvent::MouseButtonPress || step.type == QEvent::MouseButtonDblClick;
        const bool move = step.type == QEvent::MouseMove;
        mouse(&area, step.type, at, move ? Qt::NoButton : Qt::LeftButton,
              press || move ? Qt::MouseButtons(Qt::LeftButton) : Qt::MouseButtons(Qt::NoButton));
    }
    std::vector<QPoint> selected;
    // The scan covers the full table rather than the 12 by 16 grid in use, so a gesture that
    // marked a cell outside the grid would show too.
    for (int row = 0; row < CMotionDetectArea::kMaxCells; ++row) {
        for (int column = 0; column < CMotionDetectArea::kMaxCells; ++column) {
            if (area.cellValue(row, column))
                selected.push_back(QPoint(column, row));
        }
    }
    EXPECT_EQ(selected, c.selectedAfter) << c.name;
}

constexpr auto Press = QEvent::MouseButtonPress;
constexpr auto Move = QEvent::MouseMove;
constexpr auto Release = QEvent::MouseButtonRelease;
constexpr auto Double = QEvent::MouseButtonDblClick;

// Both corners are included, and the cells come row by row, the order that the comparison needs:
// block(3, 2, 5, 4) gives nine cells from (3, 2) to (5, 4).
std::vector<QPoint> block(int left, int top, int right, int bottom)
{
    std::vector<QPoint> cells;
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column)
            cells.push_back(QPoint(column, row));
    }
    return cells;
}

// A press toggles its cell. A move more than one cell away then works on the rectangle from the
// pressed cell: down-right to (5, 4) selects nine cells, and going on to (1, 1) clears columns 1
// to 3 of rows 1 and 2, which removes just (3, 2) and leaves eight. Straight down from (3, 2) to
// (3, 5) clears rows 2 to 5, so (3, 6) stays. A diagonal neighbour such as (4, 3) is still within
// one cell and changes nothing more.
INSTANTIATE_TEST_SUITE_P(
    Gestures, MouseEditing,
    testing::Values(MouseCase{"click selects", {}, {{Press, {3, 2}}, {Release, {3, 2}}}, {{3, 2}}},
                    MouseCase{"click clears", {{3, 2}}, {{Press, {3, 2}}, {Release, {3, 2}}}, {}},
                    MouseCase{
                        "double click toggles twice",
                        {},
                        {{Press, {3, 2}}, {Release, {3, 2}}, {Double, {3, 2}}, {Release, {3, 2}}},
                        {}},
                    MouseCase{"press outside changes nothing",
                              {{3, 2}},
                              {{Press, {-1, -1}}, {Move, {5, 4}}, {Release, {5, 4}}},
                              {{3, 2}}},
                    MouseCase{"drag down-right selects the block",
                              {},
                              {{Press, {3, 2}}, {Move, {5, 4}}, {Release, {5, 4}}},
                              block(3, 2, 5, 4)},
                    MouseCase{"then up-left clears back to the pressed cell",
                              {},
                              {{Press, {3, 2}}, {Move, {5, 4}}, {Move, {1, 1}}, {Release, {1, 1}}},
                              {{4, 2}, {5, 2}, {3, 3}, {4, 3}, {5, 3}, {3, 4}, {4, 4}, {5, 4}}},
                    MouseCase{"drag straight down clears the column",
                              block(3, 2, 3, 6),
                              {{Press, {3, 2}}, {Move, {3, 5}}, {Release, {3, 5}}},
                              {{3, 6}}},
                    MouseCase{"move ending outside changes nothing",
                              {},
                              {{Press, {3, 2}}, {Move, {-1, -1}}, {Release, {-1, -1}}},
                              {{3, 2}}},
                    MouseCase{"move to the next cell is not beyond one cell",
                              {},
                              {{Press, {3, 2}}, {Move, {4, 3}}, {Release, {4, 3}}},
                              {{3, 2}}}));

TEST(MotionDetectArea, UnreadablePictureKeepsThePreviousOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("capture.jpg"));
    QImage red(20, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(path, "PNG")); // the format comes from the content, not the name

    CMotionDetectArea area(nullptr, 711, 401);
    ASSERT_TRUE(area.setGrid(12, 16));
    // Shows that the area is not red to begin with, so the red found after loading must come from
    // the picture.
    EXPECT_NE(centreColour(&area, 4, 4), QColor(Qt::red));
    area.loadPicture(path);
    EXPECT_EQ(centreColour(&area, 4, 4), QColor(Qt::red));
    area.loadPicture(dir.filePath(QStringLiteral("missing.jpg")));
    // The path follows the latest request even though the image could not be read, so the path and
    // the picture shown may differ after a failed load.
    EXPECT_EQ(area.picturePath(), dir.filePath(QStringLiteral("missing.jpg")));
    EXPECT_EQ(centreColour(&area, 4, 4), QColor(Qt::red));
}

// ---- The dialog --------------------------------------------------------------------------

class AreaDialog : public testing::Test
{
protected:
    // Every word set, so that a word the dialog must clear or keep shows.
    static Words patterned()
    {
        Words words;
        // The index in the low bits makes each word unique, so a word copied to another place is
        // noticed. The high byte lies past column 15 and must survive editing in a 16-column grid.
        for (size_t i = 0; i < words.size(); ++i)
            words[i] = 0xa5000000u | uint32_t(i);
        return words;
    }
    // A failed assertion leaves this helper before the null button is used, but it does not end
    // the calling test.
    void click(const char* name)
    {
        auto* button = dialog.findChild<QToolButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }
    // The button is found by its caption, so a changed or translated text has to be followed here.
    void clickOk()
    {
        for (QToolButton* button : dialog.findChildren<QToolButton*>()) {
            if (button->text() == QLatin1String("OK"))
                button->click();
        }
    }
    void clickCancel()
    {
        for (QToolButton* button : dialog.findChildren<QToolButton*>()) {
            if (button->text() == QLatin1String("Cancel"))
                button->click();
        }
    }
    // Showing the dialog also refills the cells from the stored words, so call initRegion first
    // and edit cells afterwards.
    void show()
    {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }

    CAreaSelect dialog;
};

TEST_F(AreaDialog, ShowsTheWordsAndOkGivesThemBack)
{
    Words words = patterned();
    // The value 3 sets bits 0 and 1, so the first two cells of row 0 are selected and the third is
    // not. That puts both states side by side for the colour checks.
    words[0] = 3;
    dialog.initRegion(12, 16, words.data());
    show();
    CMotionDetectArea* area = dialog.area();
    EXPECT_EQ(area->rows(), 12);
    EXPECT_EQ(area->columns(), 16);
    EXPECT_TRUE(area->cellValue(0, 0));
    EXPECT_TRUE(area->cellValue(0, 1));
    EXPECT_FALSE(area->cellValue(0, 2));
    EXPECT_EQ(centreColour(area, 0, 1), QColor(kFill));
    EXPECT_NE(centreColour(area, 0, 2), QColor(kFill));

    clickOk();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The cells come back as they were shown; the bits past the 16 columns and the words past
    // the 12 rows as they were given.
    EXPECT_EQ(copied(dialog), words);

    // A cell clicked changes its own bit only.
    show();
    // The last cell of the 12 by 16 grid is bit 15 of word 11. It borders on the bits and words
    // that must be kept, so the toggle takes 0xa500000b to 0xa500800b.
    const QPoint cell = area->cellRect(11, 15).center();
    mouse(area, QEvent::MouseButtonPress, cell, Qt::LeftButton, Qt::LeftButton);
    mouse(area, QEvent::MouseButtonRelease, cell, Qt::LeftButton, Qt::NoButton);
    clickOk();
    words[11] ^= 1u << 15;
    EXPECT_EQ(copied(dialog), words);
}

// Column 31 is the top bit of the word. It is checked on the way in through row 2 and on the way
// out through a cell set in row 3.
TEST_F(AreaDialog, ThirtyTwoColumnsReachBitThirtyOne)
{
    Words words{};
    words[2] = 0x80000000u;
    dialog.initRegion(4, 32, words.data());
    show();
    EXPECT_TRUE(dialog.area()->cellValue(2, 31));
    EXPECT_EQ(centreColour(dialog.area(), 2, 31), QColor(kFill));
    dialog.area()->setCell(3, 31, true);
    clickOk();
    EXPECT_EQ(copied(dialog)[2], 0x80000000u);
    EXPECT_EQ(copied(dialog)[3], 0x80000000u);
}

TEST_F(AreaDialog, SelectAllTakesEffectOnlyWithOk)
{
    const Words words{};
    dialog.initRegion(5, 32, words.data());
    show();
    click("toolButtonSelectAll");
    EXPECT_TRUE(dialog.area()->cellValue(4, 31));
    // Row 5 is the first past the five-row grid, so Select All must stop before it.
    EXPECT_FALSE(dialog.area()->cellValue(5, 0));
    clickCancel();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(copied(dialog), words);

    // The cancelled cells are replaced from the words at the next show.
    show();
    EXPECT_FALSE(dialog.area()->cellValue(4, 31));
    click("toolButtonSelectAll");
    clickOk();
    // Five rows of 32 columns fill five whole words; the other 27 were zero in the source and stay
    // so.
    Words expected{};
    for (size_t i = 0; i < 5; ++i)
        expected[i] = 0xffffffffu;
    EXPECT_EQ(copied(dialog), expected);
}

TEST_F(AreaDialog, WithoutWordsOrCountsNothingIsSelected)
{
    const Words words = patterned();
    dialog.initRegion(12, 16, nullptr);
    // Null words are read as an empty region, and the words can be copied out without the dialog
    // ever being shown.
    EXPECT_EQ(copied(dialog), Words{});

    // Without a grid the words are the device's alone.
    dialog.initRegion(0, 0, words.data());
    show();
    click("toolButtonSelectAll");
    clickOk();
    EXPECT_EQ(copied(dialog), words);
    // A null target is left alone rather than written through.
    dialog.copyRegion(nullptr);
}

struct CountCase
{
    int rows;
    int columns;
    int keptRows;
    int keptColumns;
};

// The fixture is already a gtest Test, so the parameter support comes from WithParamInterface.
// TestWithParam would bring in a second Test base.
class OversizedCounts : public AreaDialog, public testing::WithParamInterface<CountCase>
{};

// The record's counts can exceed the 32 words and 32 bits; a 33rd word and a 40-word source
// show a read or write past them (ASan), and no bit beyond column 31 is set.
TEST_P(OversizedCounts, StayWithinThirtyTwoWordsAndBits)
{
    const CountCase c = GetParam();
    // The source is longer than a region, so a read of up to 40 words stays inside it, and the
    // comparison below can still tell which words were taken.
    std::array<uint32_t, 40> source;
    source.fill(0x11111111u);
    dialog.initRegion(c.rows, c.columns, source.data());
    EXPECT_EQ(dialog.rows(), c.keptRows);
    EXPECT_EQ(dialog.columns(), c.keptColumns);
    show();
    click("toolButtonSelectAll");
    clickOk();

    // The extra word at the end is a guard: it must keep its filling when copyRegion writes 32
    // words.
    std::array<uint32_t, CAreaSelect::kRegionWords + 1> target;
    target.fill(0x77777777u);
    dialog.copyRegion(target.data());
    // A shift by 32 is undefined for a 32-bit value, so the full width is handled apart. Eight
    // columns give 0xff and zero columns give 0.
    const uint32_t full = c.keptColumns == 32 ? 0xffffffffu : (1u << c.keptColumns) - 1;
    // Select All adds the kept columns to what the source had: with 40 by 8, every word becomes
    // 0x111111ff. With -3 rows no word changes, and with -1 columns the mask is 0, so the words
    // stay as given.
    for (int i = 0; i < CAreaSelect::kRegionWords; ++i)
        EXPECT_EQ(target[size_t(i)], i < c.keptRows ? full | 0x11111111u : 0x11111111u)
            << "word " << i;
    EXPECT_EQ(target[CAreaSelect::kRegionWords], 0x77777777u);
}

// Rows and columns are limited separately to 0 to 32: -3 becomes 0, 33 and 70000 become 32, and a
// bad count on one axis leaves the other as given.
INSTANTIATE_TEST_SUITE_P(Counts, OversizedCounts,
                         testing::Values(CountCase{36, 36, 32, 32}, CountCase{40, 8, 32, 8},
                                         CountCase{70000, 33, 32, 32}, CountCase{-3, 8, 0, 8},
                                         CountCase{6, -1, 6, 0}));

TEST_F(AreaDialog, MovesByTheDragDistanceFromAFreeSpotOnly)
{
    dialog.initRegion(12, 16, nullptr);
    show();
    dialog.move(100, 100);
    // The position is read back after the move, so the checks depend on the distance dragged and
    // not on where the window was put.
    const QPoint start = dialog.pos();
    const QPoint spot(200, 10);
    // The spot must be free of child widgets, otherwise the drag would not stand for one on the
    // dialog's own surface.
    ASSERT_EQ(dialog.childAt(spot), nullptr);
    const auto drag = [](QWidget* target, QPoint from, QPoint by) {
        mouse(target, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        mouse(target, QEvent::MouseMove, from + by, Qt::NoButton, Qt::LeftButton);
        mouse(target, QEvent::MouseButtonRelease, from + by, Qt::LeftButton, Qt::NoButton);
    };
    drag(&dialog, spot, QPoint(40, 25));
    EXPECT_EQ(dialog.pos(), start + QPoint(40, 25));

    auto* label = dialog.findChild<QLabel*>(QStringLiteral("labelSelect"));
    // Qt passes a mouse event that a widget ignores on to its parent, so a drag on the label can
    // reach the dialog as well. The dialog must stay where the first drag left it.
    drag(label, QPoint(2, 2), QPoint(30, 30));
    EXPECT_EQ(dialog.pos(), start + QPoint(40, 25));
}

} // namespace

// Frameless, the dialog draws its own edge all round, and the grid stays inside it whole: a
// picture the colour of the page under the dialog does not hide its sides.
TEST(AreaDialogLook, StandsOutFromThePageWithTheGridInsideItsEdge)
{
    QWidget page;
    // The picture takes the page's own background colour, so it adds no contrast and the dialog
    // has to stand out by its edge alone.
    const QColor ground = page.palette().color(QPalette::Window);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("capture.png"));
    QImage picture(64, 36, QImage::Format_RGB32);
    picture.fill(ground);
    ASSERT_TRUE(picture.save(path, "PNG"));

    // The page is the parent and is declared first, so the dialog is destroyed before it. In the
    // opposite order the page would delete a child that lives on the stack.
    CAreaSelect dialog(&page);
    dialog.initRegion(12, 16, nullptr);
    dialog.setPicture(path);
    EXPECT_GE(lowestEdgeContrast(&dialog, ground), kVisibleEdgeContrast);
    // Taking one pixel off each side leaves the area within the edge. The grid must fit there
    // completely, or it would cover part of the line drawn around the dialog.
    const QRect inside = dialog.rect().adjusted(1, 1, -1, -1);
    EXPECT_TRUE(inside.contains(dialog.area()->geometry()))
        << "the grid at " << dialog.area()->x() << "," << dialog.area()->y() << " "
        << dialog.area()->width() << "x" << dialog.area()->height();
}
