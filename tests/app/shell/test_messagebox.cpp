// What the modal message box answers for each button, Escape and closing, how it shows its
// buttons, and that it lays no veil where no compositor would make it translucent.
#include "compositor.h"
#include "messageboxanswer.h"
#include "plaintext.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Opens each CMessageBox through answer(): the first callable makes the modal call, the second is
// handed the open box. The second callable copies what the test needs into locals and then ends
// the box by a click, a key, a close or the parent's deletion. The expectations run on those
// copies and on the returned result once answer() is back, because the box can no longer be asked
// by then. The tests cover the answers and icons, the parent's deletion, the texts shown, and the
// panel's place with and without a parent window.
QStringList buttonTexts(CMessageBox* box)
{
    QStringList texts;
    for (QAbstractButton* button : buttons(box))
        texts << button->text();
    return texts;
}

// The Press values must stay first to last without gaps: perform() subtracts Press0 from them to
// get the button's place.
enum class Act
{
    Press0,
    Press1,
    Press2,
    EscapeKey,
    // Sent to the box itself, which is the veil, while EscapeKey goes to the panel's side.
    EscapeOnVeil,
    ClosePanel
};

void perform(CMessageBox* box, Act act)
{
    switch (act) {
    case Act::Press0:
    case Act::Press1:
    case Act::Press2:
        // The place counts the buttons shown, not the texts passed: with "A", "" and "C", Press1
        // clicks C. A case must show enough buttons for its act, so Press2 needs three.
        QTest::mouseClick(buttons(box).at(int(act) - int(Act::Press0)), Qt::LeftButton);
        break;
    case Act::EscapeKey: {
        // The key goes where the operator's focus is and reaches the panel from there.
        QWidget* focus = panel(box)->focusWidget();
        // focusWidget() is null when nothing in the panel has had the focus; the panel then takes
        // the key itself.
        QTest::keyClick(focus ? focus : panel(box), Qt::Key_Escape);
        break;
    }
    case Act::EscapeOnVeil:
        QTest::keyClick(box, Qt::Key_Escape);
        break;
    case Act::ClosePanel:
        panel(box)->close();
        break;
    }
}

TEST(MessageBox, AnswersThePressedButtonsPlaceOrTheEscapeButton)
{
    const struct
    {
        const char* name;
        bool question;
        const char *button0, *button1, *button2;
        // The last argument of the call. -1 and 7 name no button, and the answer expected is then
        // the last one shown: 1 for Yes and No, 2 for A, B and C, 0 for a lone OK.
        int escapeButton;
        Act act;
        // The texts left once empty ones are dropped, in order; an empty first text becomes OK
        // instead.
        QStringList shown;
        // Counted among the shown buttons, so C after an empty middle text is 1 and not 2.
        int result;
    } cases[] = {
        {"yes", true, "Yes", "No", "", -1, Act::Press0, {"Yes", "No"}, 0},
        {"no", true, "Yes", "No", "", -1, Act::Press1, {"Yes", "No"}, 1},
        {"empty first is OK", false, "", "", "", -1, Act::Press0, {"OK"}, 0},
        {"empty middle keeps places dense", false, "A", "", "C", -1, Act::Press1, {"A", "C"}, 1},
        {"third", true, "A", "B", "C", -1, Act::Press2, {"A", "B", "C"}, 2},
        {"Escape on yes/no is no", true, "Yes", "No", "", -1, Act::EscapeKey, {"Yes", "No"}, 1},
        {"Escape on the veil", true, "Yes", "No", "", -1, Act::EscapeOnVeil, {"Yes", "No"}, 1},
        {"closing the panel", true, "Yes", "No", "", -1, Act::ClosePanel, {"Yes", "No"}, 1},
        {"escape button named", false, "A", "B", "C", 0, Act::EscapeKey, {"A", "B", "C"}, 0},
        {"escape button past the last",
         false,
         "A",
         "B",
         "C",
         7,
         Act::EscapeKey,
         {"A", "B", "C"},
         2},
        {"escape button among dense places",
         false,
         "A",
         "",
         "C",
         1,
         Act::ClosePanel,
         {"A", "C"},
         1},
        {"Escape on a single button", false, "", "", "", -1, Act::EscapeKey, {"OK"}, 0},
    };
    // One parent serves all the cases, so a box that outlived its case would still be over it in
    // the next one.
    QWidget window;
    window.setGeometry(60, 40, 640, 480);
    window.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList shown;
        QImage icon;
        const int result = answer(
            [&] {
                return c.question ? CMessageBox::question(&window, "Title", "Text", c.button0,
                                                          c.button1, c.button2, 0, c.escapeButton)
                                  : CMessageBox::warning(&window, "Title", "Text", c.button0,
                                                         c.button1, c.button2, 0, c.escapeButton);
            },
            [&](CMessageBox* box) {
                shown = buttonTexts(box);
                // Taken as an image because images compare by their pixels, which pixmaps do not
                // offer.
                icon = box->findChild<QLabel*>(QStringLiteral("msgboxex_icon_label"))
                           ->pixmap()
                           .toImage();
                // Comes last, since the act ends the box whose widgets are read above.
                perform(box, c.act);
            });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(shown, c.shown);
        const QStyle* style = QApplication::style();
        const int side = style->pixelMetric(QStyle::PM_MessageBoxIconSize);
        // The expected icon is drawn from the style in use, at that style's own size, so the
        // comparison holds for whichever style the tests run with.
        const QImage standard = style
                                    ->standardIcon(c.question ? QStyle::SP_MessageBoxQuestion
                                                              : QStyle::SP_MessageBoxWarning)
                                    .pixmap(side, side)
                                    .toImage();
        // Two null images compare equal; without this check a missing icon could pass the next
        // line.
        EXPECT_FALSE(icon.isNull());
        EXPECT_EQ(icon, standard);
        EXPECT_EQ(openBox(), nullptr);
    }
}

TEST(MessageBox, ParentGoingAwayAnswersAsEscape)
{
    // On the heap, because deleteLater() below deletes it.
    auto* window = new QWidget;
    window->setGeometry(60, 40, 640, 480);
    window->show();
    QPointer<QWidget> guard(window);
    const int result = answer(
        [&] { return CMessageBox::question(window, "Title", "Text", "Yes", "No", "", 0, -1); },
        [&](CMessageBox*) { window->deleteLater(); });
    // No button was pressed: 1 is No, the same answer Escape gives for Yes and No.
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(guard.isNull());
}

TEST(MessageBox, ANameInTheTextShowsAsTyped)
{
    const QString text = QStringLiteral("Delete group %1?").arg(kMarkupName);
    QString shown;
    bool asTyped = false;
    answer([&] { return CMessageBox::question(nullptr, "Prompt", text, "Yes", "No", "", 0, -1); },
           [&](CMessageBox* box) {
               shown = textLabel(box)->text();
               asTyped = showsAsTyped(textLabel(box));
               // Only ends the box; the result is not looked at here.
               QTest::mouseClick(buttons(box).at(1), Qt::LeftButton);
           });
    // A label returns the text it was given even when it draws it as markup, so this alone would
    // not do: asTyped covers the drawing.
    EXPECT_EQ(shown, text);
    EXPECT_TRUE(asTyped);
}

TEST(MessageBox, EmptyFirstButtonShowsQtsOwnTranslationOfOk)
{
    QTranslator qtTexts;
    // Needs Qt's own translations installed in this directory; the test fails here without them.
    ASSERT_TRUE(qtTexts.load(QStringLiteral("qtbase_zh_CN"),
                             QStringLiteral("/usr/share/qt6/translations")));
    const QString ok = qtTexts.translate("QDialogButtonBox", "OK");
    ASSERT_FALSE(ok.isEmpty());
    // The translated word must differ from the source text, or a box that ignores the translator
    // would pass too.
    ASSERT_NE(ok, QStringLiteral("OK"));
    QCoreApplication::installTranslator(&qtTexts);
    QStringList shown;
    const int result =
        answer([] { return CMessageBox::warning(nullptr, "", "Text", "", "", "", 0, -1); },
               [&](CMessageBox* box) {
                   shown = buttonTexts(box);
                   QTest::mouseClick(buttons(box).first(), Qt::LeftButton);
               });
    // Taken out straight after the box, so that later boxes in this process do not pick up its
    // texts.
    QCoreApplication::removeTranslator(&qtTexts);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(shown, QStringList{ok});
}

TEST(MessageBox, WithoutCompositorThePanelShowsAloneOverTheParent)
{
    // The test holds only without a compositor, so a display that has one stops it here.
    ASSERT_FALSE(compositorRuns());
    QWidget window;
    window.setGeometry(100, 80, 800, 600);
    window.show();
    // Starts at the failing value, so the check below cannot pass unless the box was really looked
    // at.
    bool veilShown = true;
    QRect veil, panelRect;
    QWidget* modal = nullptr;
    QWidget* shownPanel = nullptr;
    const int result = answer(
        [&] { return CMessageBox::question(&window, "Title", "Text", "Yes", "No", "", 0, -1); },
        [&](CMessageBox* box) {
            veilShown = box->isVisible();
            // The veil keeps the parent's geometry even while hidden, which is checked below.
            veil = box->geometry();
            shownPanel = panel(box);
            panelRect = shownPanel->geometry();
            modal = QApplication::activeModalWidget();
            QTest::mouseClick(buttons(box).first(), Qt::LeftButton);
        });
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(veilShown);
    EXPECT_EQ(veil, window.geometry());
    // With the veil hidden, the panel itself must be the modal widget.
    EXPECT_EQ(modal, shownPanel);
    EXPECT_GE(panelRect.width(), 250);
    // Leaves room for rounding when halves are taken: the window's centre is (499, 379), and a
    // panel centred one pixel off on both axes gives 2 and passes.
    EXPECT_LE((panelRect.center() - window.geometry().center()).manhattanLength(), 2);
}

// A window that reaches past an edge of the screen still gets its whole message: the panel stands
// over it as far as the screen lets it, wholly on the screen, also with a long Russian text.
TEST(MessageBox, ThePanelStandsWhollyOnTheScreenWhereTheWindowReachesPastIt)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QString texts[] = {
        QStringLiteral("Are you sure to delete?"),
        QStringLiteral("Устройство не отвечает: проверьте его адрес, порт, имя пользователя и "
                       "пароль, затем попробуйте снова"),
    };
    // Each window keeps a strip on the screen for the panel to overlap: 800 wide from 700 left of
    // the edge leaves 100 columns, 600 high from 560 above the top leaves 40 rows.
    const struct
    {
        const char* name;
        QRect window;
    } edges[] = {
        {"past the left edge", QRect(screen.left() - 700, screen.top() + 100, 800, 600)},
        {"past the right edge", QRect(screen.right() - 100, screen.top() + 100, 800, 600)},
        {"past the top", QRect(screen.left() + 100, screen.top() - 560, 800, 600)},
        {"past the bottom", QRect(screen.left() + 100, screen.bottom() - 40, 800, 600)},
    };
    for (const auto& edge : edges) {
        for (const QString& text : texts) {
            SCOPED_TRACE(testing::Message() << edge.name << ": " << text.toStdString());
            QWidget window(nullptr, Qt::FramelessWindowHint);
            window.setGeometry(edge.window);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            QRect panelRect;
            answer(
                [&] { return CMessageBox::warning(&window, "Title", text, "OK", "", "", 0, -1); },
                [&](CMessageBox* box) {
                    panelRect = panel(box)->frameGeometry();
                    QTest::mouseClick(buttons(box).first(), Qt::LeftButton);
                });
            EXPECT_TRUE(screen.contains(panelRect))
                << panelRect.x() << "," << panelRect.y() << " " << panelRect.width() << "x"
                << panelRect.height();
            // Being on the screen is not enough: a panel put in a far corner would pass the check
            // above but lose its window.
            EXPECT_TRUE(panelRect.intersects(window.frameGeometry()));
        }
    }
}

// A text taller than the screen keeps the box on the screen: its lines scroll, the last one can
// be brought into view and the buttons stay in reach; a short text shows whole without scrolling.
TEST(MessageBox, ALongTextScrollsAndTheBoxStaysOnTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QStringList lines;
    for (int line = 1; line <= 120; ++line)
        lines << QStringLiteral("Line %1, \"Camera %1\": not a device entry").arg(line);
    const struct
    {
        const char* name;
        QString text;
        bool scrolls;
    } cases[] = {
        {"short", QStringLiteral("Are you sure to delete?"), false},
        {"120 lines", lines.join('\n'), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QRect panelRect;
        QRect buttonRect;
        // Stays -1 if the scroll area or the label is not found; lastLineShown then stays false
        // and fails the case.
        int range = -1;
        bool lastLineShown = false;
        answer([&] { return CMessageBox::warning(nullptr, "Title", c.text, "OK", "", "", 0, -1); },
               [&](CMessageBox* box) {
                   panelRect = panel(box)->frameGeometry();
                   QAbstractButton* ok = buttons(box).first();
                   // In screen coordinates, to compare with the available geometry.
                   buttonRect = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
                   auto* area = box->findChild<QScrollArea*>("MessageBoxText");
                   auto* label = box->findChild<QLabel*>("qt_msgbox_label");
                   if (area && label) {
                       range = area->verticalScrollBar()->maximum();
                       // Scrolls to the end before the viewport is mapped, as the mapping depends
                       // on the scroll position.
                       area->verticalScrollBar()->setValue(range);
                       const QFontMetrics metrics(label->font());
                       // The top of the last text line in the label: a height of 1900, no margin
                       // and a line height of 16 give 1884.
                       const int lastTop =
                           label->height() - label->contentsMargins().bottom() - metrics.height();
                       const QRect viewport(label->mapFrom(area->viewport(), QPoint(0, 0)),
                                            area->viewport()->size());
                       // The line's last row is its top plus its height less one, 1899 for a top
                       // of 1884, and QRect's bottom() is such a last row too. The whole line must
                       // lie in the viewport.
                       lastLineShown = viewport.top() <= lastTop &&
                                       viewport.bottom() >= lastTop + metrics.height() - 1;
                   }
                   QTest::mouseClick(ok, Qt::LeftButton);
               });
        EXPECT_TRUE(screen.contains(panelRect));
        EXPECT_TRUE(screen.contains(buttonRect));
        // The scroll bar's maximum is 0 when the text fits.
        EXPECT_EQ(range > 0, c.scrolls) << range;
        EXPECT_TRUE(lastLineShown);
    }
}

} // namespace
