// The tour list page over the real tour store: cards seven to a line with the Add button at
// the next free place, reflow on removal, and the editor's saves reaching the cards.
#include "cappsettings.h"
#include "contrastratio.h"
#include "picturebuttons.h"
#include "plaintext.h"
#include "skin.h"
#include "tourfixture.h"

#include <QLabel>
#include <QTextDocument>
#include <algorithm>

namespace {

class TourPage : public TourFixture
{};

TEST_F(TourPage, CardsStandSevenToALineAndCloseUpOnRemoval)
{
    // With no project the Add button stands alone at the top left, where the first card goes.
    page()->cardGrid()->activate();
    const QPoint alone = page()->addButton()->geometry().topLeft();

    std::vector<int> indexes;
    for (int i = 0; i < 7; ++i)
        indexes.push_back(storeProject(qPrintable(QString("Tour %1").arg(i)), 10, 4));
    EXPECT_EQ(layoutNow(),
              std::vector<Cell>({{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {3, 0}}));
    indexes.push_back(storeProject("Tour 7", 10, 4));
    EXPECT_EQ(layoutNow().at(7), Cell(2, 0));
    EXPECT_EQ(layoutNow().at(8), Cell(3, 1));

    // A card's remove button takes its project away without a question; the later cards move
    // up one place in index order and the Add button follows the last.
    CTourNodeWidget* third = page()->cards().value(indexes[2]);
    ASSERT_NE(third, nullptr);
    third->removeButton()->click();
    OVK_ProjectInfo gone;
    EXPECT_EQ(OVK_Client_GetTourProject(indexes[2], &gone), 0);
    EXPECT_FALSE(page()->cards().contains(indexes[2]));
    EXPECT_EQ(page()->cards().keys(), QList<int>({indexes[0], indexes[1], indexes[3], indexes[4],
                                                  indexes[5], indexes[6], indexes[7]}));
    EXPECT_EQ(layoutNow(),
              std::vector<Cell>({{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {3, 0}}));

    // Cards added to the shown page show once events are handled.
    CTourNodeWidget* first = page()->cards().first();
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->isVisible(); }, 20000));
    page()->cardGrid()->activate();
    // The empty filler column before it leaves one grid spacing.
    EXPECT_EQ(first->geometry().top(), alone.y());
    EXPECT_LE(std::abs(first->geometry().left() - alone.x()),
              page()->cardGrid()->horizontalSpacing());
}

// Add, a card's picture and its cross show no text: each says what it is.
TEST_F(TourPage, ThePictureButtonsSayWhatTheyAre)
{
    storeProject("lobby", 10, 4);
    EXPECT_EQ(page()->cards().first()->picture()->toolTip(), "Edit Tour");
    EXPECT_EQ(page()->cards().first()->removeButton()->toolTip(), "Delete Tour");
    const QStringList mute = mutePictureButtons(page());
    EXPECT_TRUE(mute.isEmpty()) << qPrintable(mute.join('\n'));
}

TEST_F(TourPage, CardsLoadFromTheStoreWithTheirTitles)
{
    const int first = storeProject("Project 1", 10, 4);
    const int second = storeProject("Lobby", 120, 9);
    ASSERT_EQ(page()->cards().keys(), QList<int>({first, second}));
    EXPECT_EQ(page()->cards().value(first)->title(), "Project 1--Stay 10 S");
    EXPECT_EQ(page()->cards().value(second)->title(), "Lobby--Stay 120 S");
    EXPECT_EQ(page()->cards().value(second)->projectIndex(), second);
    EXPECT_EQ(layoutNow(), std::vector<Cell>({{0, 0}, {0, 1}, {1, 2}}));
}

TEST_F(TourPage, ACardShowsATourNameWithMarkupAsTyped)
{
    const int index = storeProject(kMarkupName, 10, 4);
    CTourNodeWidget* card = page()->cards().value(index);
    ASSERT_NE(card, nullptr);
    const auto* title = card->findChild<QLabel*>();
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(showsAsTyped(title));
    // Longer than the card: its start shows, ended with an ellipsis, and the tip holds it whole;
    // the stay beside it shows whole.
    const QString name = QString::fromUtf8(kMarkupName);
    EXPECT_EQ(card->title(), name + "--Stay 10 S");
    page()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page()));
    ASSERT_LT(title->width(), title->fontMetrics().horizontalAdvance(name));
    EXPECT_TRUE(title->text().endsWith(QStringLiteral("…")));
    EXPECT_TRUE(name.startsWith(title->text().chopped(1)));
    EXPECT_LE(title->fontMetrics().horizontalAdvance(title->text()), title->contentsRect().width());
    QTextDocument tip;
    tip.setHtml(title->toolTip());
    EXPECT_EQ(tip.toPlainText(), name);
    const QList<QLabel*> labels = card->findChildren<QLabel*>();
    const auto stay = std::find_if(labels.cbegin(), labels.cend(),
                                   [](const QLabel* l) { return l->text() == "--Stay 10 S"; });
    ASSERT_NE(stay, labels.cend());
    EXPECT_GE((*stay)->width(), (*stay)->sizeHint().width());
}

TEST_F(TourPage, AddOpensTheNextNewProjectAndItsSaveAddsACard)
{
    storeProject("north", 20, 9);
    storeProject("south", 30, 1);
    storeProject("east", 40, 16);
    CTourProjectConfig* editor = openEditor(-1);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->nameEdit()->text(), "Project 4");
    EXPECT_EQ(editor->stayEdit()->text(), "10");
    EXPECT_EQ(editor->grid()->windowCount(0), 4);
    EXPECT_EQ(windowTexts(editor, 64), QStringList(64, "Unbinding Channel"));

    editor->nameEdit()->setText("west");
    editor->stayEdit()->setText("15");
    editor->saveButton()->click();
    EXPECT_FALSE(editor->isVisible());
    ASSERT_EQ(page()->cards().size(), 4);
    const int index = page()->cards().lastKey();
    EXPECT_EQ(page()->cards().last()->title(), "west--Stay 15 S");
    EXPECT_EQ(layoutNow().back(), Cell(1, 4));
    const OVK_ProjectInfo p = stored(index);
    EXPECT_STREQ(p.Name, "west");
    EXPECT_EQ(p.StayTime, 15);
    EXPECT_EQ(p.WindowMode, 4);

    // The same editor opens a card's project.
    ASSERT_EQ(openEditor(page()->cards().firstKey()), editor);
    EXPECT_EQ(editor->nameEdit()->text(), "north");
    EXPECT_EQ(editor->stayEdit()->text(), "20");
    EXPECT_EQ(editor->grid()->windowCount(0), 9);
}

TEST_F(TourPage, AnEditRefreshesItsCardAndARefusedOneChangesNoCard)
{
    const int lobby = storeProject("lobby", 10, 4);
    const int yard = storeProject("yard", 10, 4);
    CTourProjectConfig* editor = openEditor(lobby);
    ASSERT_NE(editor, nullptr);
    editor->stayEdit()->setText("25");
    editor->saveButton()->click();
    EXPECT_EQ(page()->cards().value(lobby)->title(), "lobby--Stay 25 S");
    EXPECT_EQ(stored(lobby).StayTime, 25);

    // The store no longer holds the project the editor shows: the edit is refused, said so, and
    // the card keeps what the store held.
    ASSERT_NE(openEditor(yard), nullptr);
    ASSERT_EQ(OVK_Client_RemoveTourProject(yard), 1);
    QSignalSpy edited(editor, &CTourProjectConfig::projectEdited);
    editor->nameEdit()->setText("garden");
    editor->stayEdit()->setText("60");
    editor->saveButton()->click();
    EXPECT_EQ(edited.size(), 0);
    EXPECT_TRUE(tips().contains("Save Failed!"));
    EXPECT_EQ(page()->cards().value(yard)->title(), "yard--Stay 10 S");
}

// A card's picture is a grey plate cut by white lines into 2 x 2 cells under every skin's style
// sheet: the skin draws its frame around the plate, never over it.
TEST_F(TourPage, ACardsPictureIsAGreyPlateInFourCellsInEverySkin)
{
    const int index = storeProject("lobby", 10, 9);
    for (const char* theme : {"default", "midnight"}) {
        SCOPED_TRACE(theme);
        CAppSettings::setTheme(QString::fromLatin1(theme));
        loadSkin();
        qApp->setStyleSheet(skinStyleSheet());
        CTourNodeWnd* picture = page()->cards().value(index)->picture();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page()));
        const QImage seen = picture->grab().toImage();
        const int w = seen.width();
        const int h = seen.height();
        ASSERT_GT(w, 40);
        ASSERT_GT(h, 40);
        const QColor grey(Qt::gray);
        const QColor white(Qt::white);
        // The middle of each cell is grey.
        for (const QPoint& at : {QPoint(w / 4, h / 4), QPoint(3 * w / 4, h / 4),
                                 QPoint(w / 4, 3 * h / 4), QPoint(3 * w / 4, 3 * h / 4)})
            EXPECT_EQ(seen.pixelColor(at), grey) << at.x() << "," << at.y();
        // The lines at half the width and half the height are white along their length.
        for (int y : {h / 8, 3 * h / 8, 5 * h / 8, 7 * h / 8})
            EXPECT_EQ(seen.pixelColor(w / 2, y), white) << "upright line at " << y;
        for (int x : {w / 8, 3 * w / 8, 5 * w / 8, 7 * w / 8})
            EXPECT_EQ(seen.pixelColor(x, h / 2), white) << "level line at " << x;
        // The lines stand out from the plate, and the plate from the card it lies on.
        EXPECT_GE(contrastRatio(white, grey), 2.0);
        const QImage whole = page()->grab().toImage();
        const QWidget* card = page()->cards().value(index);
        const QPoint beside = card->mapTo(page(), QPoint(card->width() + 2, card->height() / 2));
        const QColor ground = whole.pixelColor(beside);
        EXPECT_GE(contrastRatio(grey, ground), 1.5) << qPrintable(ground.name());
    }
    qApp->setStyleSheet(QString());
}

} // namespace
