// A label for a text that may be longer than its room: whole where it has the width it asks for,
// else as much as fits ended with "…" and whole in its tip, in whatever font it is given; a tip
// that is up follows the text.
#include "celidedlabel.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

const QString kTexts[] = {
    QStringLiteral("Тур 'A'--Показ 10 с"),
    QStringLiteral("A--Stay 5 S"),
    QStringLiteral("Night round <b>&amp; yard--Stay 120 S"),
    QStringLiteral("Тур 'A'--停留 10 秒"),
};

QString plainTip(const QWidget& widget)
{
    QTextDocument shown;
    shown.setHtml(widget.toolTip());
    return widget.toolTip().isEmpty() ? QString() : shown.toPlainText();
}

bool fitsItsRoom(const CElidedLabel& label)
{
    return QFontMetricsF(label.font()).horizontalAdvance(label.text()) <=
           label.contentsRect().width();
}

TEST(ElidedLabel, ShowsItsWholeTextAtTheWidthItAsksFor)
{
    for (const QString& text : kTexts) {
        SCOPED_TRACE(qPrintable(text));
        QWidget window;
        CElidedLabel label(text, &window);
        label.resize(label.sizeHint());
        window.show();
        EXPECT_EQ(label.text(), text);
        EXPECT_TRUE(fitsItsRoom(label));
        EXPECT_TRUE(label.toolTip().isEmpty());
    }
}

TEST(ElidedLabel, ANarrowerPlaceShowsTheStartAndTheWholeTextAsItsTip)
{
    for (const QString& text : kTexts) {
        SCOPED_TRACE(qPrintable(text));
        QWidget window;
        CElidedLabel label(text, &window);
        label.resize(label.sizeHint().width() - 8, label.sizeHint().height());
        window.show();
        ASSERT_TRUE(label.text().endsWith(QStringLiteral("…")));
        EXPECT_TRUE(text.startsWith(label.text().chopped(1)));
        EXPECT_TRUE(fitsItsRoom(label));
        EXPECT_EQ(plainTip(label), text);
        EXPECT_EQ(label.fullText(), text);
    }
}

// The skin's style sheet gives the label its font after the text was fitted.
TEST(ElidedLabel, AFontGivenLaterFitsTheTextAgain)
{
    const QString text = kTexts[0];
    QWidget window;
    CElidedLabel label(text, &window);
    label.resize(label.sizeHint());
    window.show();
    ASSERT_EQ(label.text(), text);

    label.setStyleSheet(QStringLiteral("font-size: 24px;"));
    ASSERT_GT(QFontMetricsF(label.font()).horizontalAdvance(text), label.contentsRect().width());
    EXPECT_TRUE(label.text().endsWith(QStringLiteral("…")));
    EXPECT_TRUE(fitsItsRoom(label));
    EXPECT_EQ(plainTip(label), text);
    // And asks for the room the larger text needs.
    EXPECT_GE(label.sizeHint().width(), QFontMetricsF(label.font()).horizontalAdvance(text));

    label.setStyleSheet(QStringLiteral("font-size: 6px;"));
    EXPECT_EQ(label.text(), text);
    EXPECT_TRUE(label.toolTip().isEmpty());
}

// The pointer rests on the label while its text changes: the tip that is up reads each new text,
// goes when the text fits, and a tip of another widget is left alone.
TEST(ElidedLabel, ATipThatIsUpFollowsTheText)
{
    const auto shownTip = [] {
        if (!QToolTip::isVisible())
            return QString();
        QTextDocument shown;
        shown.setHtml(QToolTip::text());
        return shown.toPlainText();
    };
    QWidget window;
    CElidedLabel label(kTexts[0], &window);
    label.resize(label.sizeHint().width() / 2, label.sizeHint().height());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto restOnLabel = [&] {
        const QPoint at = label.rect().center();
        QHelpEvent event(QEvent::ToolTip, at, label.mapToGlobal(at));
        QApplication::sendEvent(&label, &event);
    };
    restOnLabel();
    ASSERT_EQ(shownTip(), kTexts[0]);

    label.setFullText(kTexts[2]);
    EXPECT_EQ(shownTip(), kTexts[2]);
    label.setFullText(QStringLiteral("A"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QToolTip::isVisible(); }, 2000));

    label.setFullText(kTexts[3]);
    restOnLabel();
    ASSERT_EQ(shownTip(), kTexts[3]);
    QToolTip::showText(QPoint(10, 10), QStringLiteral("Another tip"));
    label.setFullText(kTexts[0]);
    EXPECT_EQ(shownTip(), QStringLiteral("Another tip"));
    QToolTip::hideText();
}

} // namespace
