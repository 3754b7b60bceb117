// The transient tip: sized to its text, shown on the GUI thread whichever thread asks, fading
// out by itself, and started over by a new tip; one about a field stands beside it, clear of the
// window's other controls where the screen has room.
#include "capptiming.h"
#include "fancymessagebox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QtMath>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

namespace {

// The text's whole width: its glyphs advance by fractions of a pixel.
int textWidth(const QString& text)
{
    QFont font;
    font.setBold(true);
    font.setPointSize(10);
    return qCeil(QFontMetricsF(font).horizontalAdvance(text));
}

class TipMessage : public testing::Test
{
protected:
    void SetUp() override
    {
        m_fadeMs = CAppTiming::instance().tipFadeMs;
        CAppTiming::instance().tipFadeMs = 1000;
    }
    void TearDown() override
    {
        // Leave no fade running into the next test.
        FancyMessageBox* box = FancyMessageBox::instance();
        EXPECT_TRUE(QTest::qWaitFor([box] { return !box->isVisible(); }, 20000));
        CAppTiming::instance().tipFadeMs = m_fadeMs;
    }

private:
    int m_fadeMs = 0;
};

TEST_F(TipMessage, SizedToItsTextAndGoneAfterTheFade)
{
    FancyMessageBox* box = FancyMessageBox::instance();
    for (const QString& text : {QString(), QStringLiteral("Reboot device success"),
                                QStringLiteral("Capture Failed! Capture Failed!")}) {
        SCOPED_TRACE(qPrintable(text));
        FancyMessageBox::showMessage(text);
        EXPECT_EQ(box->text(), text);
        EXPECT_TRUE(box->isVisible());
        EXPECT_TRUE(box->isWindow());
        EXPECT_EQ(box->size(), QSize(textWidth(text) + 20, 50));
        EXPECT_TRUE(QTest::qWaitFor([box] { return !box->isVisible(); }, 20000));
        EXPECT_EQ(box->opacity(), 0.0);
    }
}

// A text too long to read along one line wraps onto the tip's two lines, whole and inside the
// screen, rather than running past its sides.
TEST_F(TipMessage, ALongTextWrapsWhole)
{
    FancyMessageBox* box = FancyMessageBox::instance();
    const QString text = QStringLiteral(
        "\"Server Address\" takes an address of four numbers from 0 to 255 or a host name: parts "
        "of 1 to 63 Latin letters, digits and hyphens between dots, none starting or ending with a "
        "hyphen, the first two not both numbers, 253 characters at most");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_GT(textWidth(text) + 20, screen.width());
    FancyMessageBox::showMessage(text);
    EXPECT_EQ(box->height(), 50);
    EXPECT_LT(box->width(), screen.width());
    // Held fully shown: under load a poll can miss the fade's whole stretch at full opacity.
    box->fade()->stop();
    box->setOpacity(1.0);
    const QImage shown = box->grab().toImage();
    // The text's light pixels: over more than a line's height, and none at the plate's sides.
    int top = shown.height();
    int bottom = -1;
    int leftmost = shown.width();
    int rightmost = -1;
    for (int y = 1; y < shown.height() - 1; ++y)
        for (int x = 1; x < shown.width() - 1; ++x)
            if (qGray(shown.pixel(x, y)) > 190) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                leftmost = std::min(leftmost, x);
                rightmost = std::max(rightmost, x);
            }
    QFont font;
    font.setBold(true);
    font.setPointSize(10);
    EXPECT_GT(bottom - top, QFontMetrics(font).height());
    EXPECT_GE(leftmost, 5);
    EXPECT_LE(rightmost, shown.width() - 6);
    box->hide();
}

// A tip where nobody looks is no tip: it stands over the active window, else mid-screen.
TEST_F(TipMessage, StandsOverTheActiveWindowElseMidScreen)
{
    FancyMessageBox* box = FancyMessageBox::instance();
    FancyMessageBox::showMessage("no window yet");
    EXPECT_EQ(box->geometry().center(),
              QGuiApplication::primaryScreen()->availableGeometry().center());

    QWidget window;
    window.setGeometry(300, 200, 640, 480);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    FancyMessageBox::showMessage("No record file");
    EXPECT_EQ(box->geometry().center(), window.geometry().center());
}

TEST_F(TipMessage, FadesInHoldsAndFadesOut)
{
    FancyMessageBox* box = FancyMessageBox::instance();
    FancyMessageBox::showMessage("fading");
    QPropertyAnimation* fade = box->fade();
    fade->pause();
    const int fadeMs = fade->duration();
    const struct
    {
        double at, opacity;
    } curve[] = {{0, 0}, {0.2, 0.5}, {0.4, 1}, {0.65, 1}, {0.9, 1}, {0.95, 0.5}, {1, 0}};
    for (const auto& point : curve) {
        SCOPED_TRACE(point.at);
        fade->setCurrentTime(qRound(point.at * fadeMs));
        EXPECT_NEAR(box->opacity(), point.opacity, 0.01);
    }
    EXPECT_FALSE(box->isVisible());
}

TEST_F(TipMessage, TipFromAnotherThreadShowsOnTheGuiThread)
{
    FancyMessageBox* box = FancyMessageBox::instance();
    FancyMessageBox::showMessage("before");
    std::thread worker([] { FancyMessageBox::showMessage("Capture Failed!"); });
    worker.join();
    // The worker only queued the text: the label changes when the GUI thread takes it.
    EXPECT_EQ(box->text(), QStringLiteral("before"));
    ASSERT_TRUE(QTest::qWaitFor([box] { return box->text() == "Capture Failed!"; }, 20000));
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->width(), textWidth("Capture Failed!") + 20);
    EXPECT_EQ(box->fade()->state(), QAbstractAnimation::Running);
}

TEST_F(TipMessage, SecondTipReplacesTheFirstAndStartsTheFadeOver)
{
    FancyMessageBox* box = FancyMessageBox::instance();
    const int fadeMs = CAppTiming::instance().tipFadeMs;
    FancyMessageBox::showMessage("first");
    // Fully shown: at least 0.4 of the first fade has passed.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return box->fade()->currentTime() >= fadeMs * 4 / 10; }, 20000));
    const QString second = QStringLiteral("the second, longer tip");
    FancyMessageBox::showMessage(second);
    QElapsedTimer sinceSecond;
    sinceSecond.start();
    EXPECT_EQ(box->text(), second);
    EXPECT_EQ(box->width(), textWidth(second) + 20);
    EXPECT_EQ(box->opacity(), 0.0);
    EXPECT_EQ(box->fade()->currentTime(), 0);
    EXPECT_EQ(box->fade()->duration(), fadeMs);
    EXPECT_EQ(box->fade()->state(), QAbstractAnimation::Running);
    ASSERT_TRUE(QTest::qWaitFor([box] { return !box->isVisible(); }, 20000));
    // The first fade would have ended within 0.6 of the duration after the second tip.
    EXPECT_GE(sinceSecond.elapsed(), fadeMs * 9 / 10);
}

// A tip about a field stands beside it, where the operator types: below it where the screen has
// room, above a field at the screen's bottom, moved sideways to stay on the screen; never over it.
TEST_F(TipMessage, AFieldsTipStandsBelowOrAboveItNeverOverIt)
{
    FancyMessageBox* box = FancyMessageBox::instance();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    window.setGeometry(screen.right() - 399, screen.top() + 100, 400, screen.height() - 100);
    auto* middle = new QLineEdit(&window);
    middle->setGeometry(20, window.height() / 2, 200, 24);
    auto* bottom = new QLineEdit(&window);
    bottom->setGeometry(20, window.height() - 30, 200, 24);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QString tip =
        QStringLiteral("\"Secondary DNS\" takes an address of four numbers from 0 to 255");
    ASSERT_GT(textWidth(tip) + 20, 380);
    for (QLineEdit* field : {middle, bottom}) {
        FancyMessageBox::showMessage(tip, field);
        const QRect at(field->mapToGlobal(QPoint(0, 0)), field->size());
        const QRect shown = box->geometry();
        EXPECT_FALSE(shown.intersects(at));
        if (field == middle)
            EXPECT_GT(shown.top(), at.bottom());
        else
            EXPECT_LT(shown.bottom(), at.top());
        EXPECT_TRUE(screen.contains(shown));
    }
}

// Where the screen has room, a field's tip stands where it covers no other control of its
// window and no label's text, as near the field as it can: below the field, else right of it, above
// it or left of it, else slid along one of its sides or past the rest of its row; with no such
// place, below.
TEST_F(TipMessage, AFieldsTipLeavesTheOtherControlsOfItsWindowInSight)
{
    FancyMessageBox* box = FancyMessageBox::instance();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QString tip = QStringLiteral("Out of range");
    const int width = textWidth(tip) + 20;
    const QRect at(screen.center() - QPoint(75, 12), QSize(150, 24));
    ASSERT_GE(at.left() - 4 - width, screen.left());
    ASSERT_LE(at.right() + 4 + width, screen.right());
    // Controls beside the field, each where one place of the tip would stand.
    const QRect below(at.translated(0, 30));
    const QRect right(at.right() + 10, at.top(), 40, 24);
    const QRect above(at.translated(0, -30));
    const QRect left(at.left() - 50, at.top(), 40, 24);
    // Below the left half of the field only, and wide boxes right and left of it.
    const QRect belowHalf(at.left(), at.bottom() + 6, at.width() / 2, 24);
    const QRect wideRight(at.right() + 10, at.top(), 300, 24);
    const QRect wideLeft(at.left() - 310, at.top(), 300, 24);
    // Every place around the field the screen has: the row's strip holds no tip.
    const QList<QRect> everywhere = {
        QRect(screen.topLeft(), QPoint(screen.right(), at.top() - 3)),
        QRect(QPoint(screen.left(), at.bottom() + 3), screen.bottomRight()),
        QRect(QPoint(screen.left(), at.top()), QPoint(at.left() - 3, at.bottom())),
        QRect(QPoint(at.right() + 3, at.top()), QPoint(screen.right(), at.bottom())),
    };
    enum Side
    {
        Below,
        Right,
        Above,
        Left,
        SlidBelow,
        PastTheRow,
    };
    const struct
    {
        const char* name;
        QList<QRect> controls;
        Side side;
        QList<QRect> labels;
    } cases[] = {
        {"alone", {}, Below, {}},
        {"a field below", {below}, Right, {}},
        {"a field below, a button right", {below, right}, Above, {}},
        {"fields below and above, a button right", {below, right, above}, Left, {}},
        {"fields below and above, a button right, the field's name left",
         {below, right, above},
         PastTheRow,
         {left}},
        {"controls all round", {below, right, above, left}, PastTheRow, {}},
        {"controls all round, the one below half as wide",
         {belowHalf, wideRight, above, wideLeft},
         SlidBelow,
         {}},
        {"controls everywhere around", everywhere, Below, {}},
        {"a hidden field below", {}, Below, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window(nullptr, Qt::FramelessWindowHint);
        window.setGeometry(screen);
        auto* field = new QLineEdit(&window);
        field->setGeometry(window.mapFromGlobal(at.topLeft()).x(),
                           window.mapFromGlobal(at.topLeft()).y(), at.width(), at.height());
        for (const QRect& place : c.controls) {
            auto* control = new QToolButton(&window);
            control->setGeometry(QRect(window.mapFromGlobal(place.topLeft()), place.size()));
        }
        for (const QRect& place : c.labels) {
            auto* label = new QLabel(QStringLiteral("Name"), &window);
            label->setGeometry(QRect(window.mapFromGlobal(place.topLeft()), place.size()));
        }
        if (QByteArray(c.name).startsWith("a hidden")) {
            auto* hidden = new QLineEdit(&window);
            hidden->setGeometry(QRect(window.mapFromGlobal(below.topLeft()), below.size()));
            hidden->hide();
        }
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_EQ(QRect(field->mapToGlobal(QPoint()), field->size()), at);
        FancyMessageBox::showMessage(tip, field);
        const QRect shown = box->geometry();
        EXPECT_FALSE(shown.intersects(at));
        switch (c.side) {
        case Below:
            EXPECT_EQ(shown.topLeft(), QPoint(at.left(), at.bottom() + 5));
            break;
        case Right:
            EXPECT_EQ(shown.left(), at.right() + 5);
            EXPECT_LE(std::abs(shown.center().y() - at.center().y()), 1);
            break;
        case Above:
            EXPECT_EQ(shown.bottomLeft(), QPoint(at.left(), at.top() - 5));
            break;
        case Left:
            EXPECT_EQ(shown.right(), at.left() - 5);
            EXPECT_LE(std::abs(shown.center().y() - at.center().y()), 1);
            break;
        case SlidBelow:
            EXPECT_EQ(shown.topLeft(), QPoint(belowHalf.right() + 5, at.bottom() + 5));
            break;
        case PastTheRow:
            EXPECT_EQ(shown.left(), right.right() + 5);
            EXPECT_LE(std::abs(shown.center().y() - at.center().y()), 1);
            break;
        }
    }
}

} // namespace

// A tip stands wholly on the screen whatever stands at the screen's edge: the window it is shown
// over, or the field it is about, reaching past any side of the screen, with a short, a long or
// a Russian text.
TEST_F(TipMessage, StandsWhollyOnTheScreenWhateverReachesPastItsEdge)
{
    FancyMessageBox* box = FancyMessageBox::instance();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QString texts[] = {
        QStringLiteral("The selected window shows no live video: click the camera's window, then "
                       "use PTZ"),
        QStringLiteral("В выбранном окне нет живого видео: щёлкните окно камеры, затем управляйте "
                       "PTZ"),
        QStringLiteral("\"Server Address\" takes an address of four numbers from 0 to 255 or a "
                       "host name: parts of 1 to 63 Latin letters, digits and hyphens between "
                       "dots, none starting or ending with a hyphen, the first two not both "
                       "numbers, 64 characters at most"),
        QStringLiteral("No record file"),
    };
    const QSize size(640, 480);
    const struct
    {
        const char* name;
        QPoint at; // the window's top left corner
    } edges[] = {
        {"past the left edge", QPoint(screen.left() - 500, screen.top() + 200)},
        {"past the right edge", QPoint(screen.right() - 140, screen.top() + 200)},
        {"past the top", QPoint(screen.left() + 200, screen.top() - 460)},
        {"past the bottom", QPoint(screen.left() + 200, screen.bottom() - 20)},
        {"past the bottom left corner", QPoint(screen.left() - 620, screen.bottom() - 10)},
    };
    for (const auto& edge : edges) {
        QWidget window(nullptr, Qt::FramelessWindowHint);
        window.setGeometry(QRect(edge.at, size));
        // Fields at the window's sides, the one that reaches past the screen half off it.
        auto* leftField = new QLineEdit(&window);
        leftField->setGeometry(0, 200, 150, 24);
        auto* rightField = new QLineEdit(&window);
        rightField->setGeometry(size.width() - 150, 200, 150, 24);
        auto* topField = new QLineEdit(&window);
        topField->setGeometry(250, 0, 150, 24);
        auto* bottomField = new QLineEdit(&window);
        bottomField->setGeometry(250, size.height() - 24, 150, 24);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        ASSERT_EQ(window.frameGeometry().topLeft(), edge.at);
        for (const QString& text : texts) {
            SCOPED_TRACE(testing::Message() << edge.name << ": " << text.toStdString());
            FancyMessageBox::showMessage(text);
            EXPECT_TRUE(screen.contains(box->geometry()))
                << box->geometry().x() << "," << box->geometry().y();
            for (const QLineEdit* field : {leftField, rightField, topField, bottomField}) {
                FancyMessageBox::showMessage(text, field);
                EXPECT_TRUE(screen.contains(box->geometry()))
                    << field->mapToGlobal(QPoint()).x() << "," << field->mapToGlobal(QPoint()).y()
                    << " -> " << box->geometry().x() << "," << box->geometry().y();
            }
        }
    }
}

// A text that fits the readable width reads along one line: the last word is not broken off onto
// a second, whatever fraction of a pixel its glyphs end on.
TEST_F(TipMessage, AShortTextStaysOnOneLine)
{
    FancyMessageBox* box = FancyMessageBox::instance();
    QFont font;
    font.setBold(true);
    font.setPointSize(10);
    const int lineHeight = QFontMetrics(font).height();
    for (const char* text : {"127.0.0.1: Function is not supported", "No record file", "Success!",
                             "Export devices database succeed", "View is added success"}) {
        SCOPED_TRACE(text);
        FancyMessageBox::showMessage(QString::fromUtf8(text));
        // Held fully shown, so that the grab does not race the fade.
        box->fade()->stop();
        box->setOpacity(1.0);
        const QImage shown = box->grab().toImage();
        int top = shown.height();
        int bottom = -1;
        for (int y = 1; y < shown.height() - 1; ++y)
            for (int x = 1; x < shown.width() - 1; ++x)
                if (qGray(shown.pixel(x, y)) > 190) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        ASSERT_GE(bottom, 0) << "no text shows";
        EXPECT_LE(bottom - top, lineHeight);
        box->hide();
    }
}
