// The tool bar under the playback slider: its parts and pictures, the File/Time box with Sync
// Play, the commands, the feedback on Play/Pause, Stop and the speed tooltips, the window box
// through full screen and back, and Open File with paths that fit the record or not.
#include "cplaybacktoolbtnpanel.h"
#include "fancymessagebox.h"
#include "skin.h"
#include "skinnedhome.h"
#include "waitfor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using Bar = CPlaybackToolBtnPanel;

// The fixture every test here starts from: a fresh bar with its starting state untouched. Members
// are constructed in the order declared, so the home stands before the bar is built and goes after
// it.
class ToolBar : public testing::Test
{
protected:
    void SetUp() override
    {
        // The receiver is the connection's context: when the fixture goes, the connection goes
        // with it, and the message box, which outlives a single test, no longer calls into a dead
        // object.
        QObject::connect(FancyMessageBox::instance(), &FancyMessageBox::tipShown, &m_receiver,
                         [this](const QString& text) { m_tips.append(text); });
    }

    // What the button's icon draws in that mode and state, against the skin's picture.
    bool shows(Bar::Command command, const char* file, QIcon::Mode mode = QIcon::Normal,
               QIcon::State state = QIcon::Off) const
    {
        const QToolButton* button = m_bar.button(command);
        // The picture is drawn through an icon of its own at the button's icon size, so both sides
        // have been scaled the same way and can be compared pixel by pixel.
        const QImage expected =
            QIcon(skinPath() + QLatin1String(file)).pixmap(button->iconSize()).toImage();
        // A picture that cannot be loaded gives a null image, and two null images are equal.
        // Without this check a file missing on both sides would pass as a match.
        return !expected.isNull() &&
               button->icon().pixmap(button->iconSize(), mode, state).toImage() == expected;
    }

    SkinnedHome m_home;
    Bar m_bar;
    QObject m_receiver;
    QStringList m_tips;
};

TEST_F(ToolBar, PartsInOrder)
{
    auto* layout = qobject_cast<QHBoxLayout*>(m_bar.layout());
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->contentsMargins(), QMargins());
    EXPECT_EQ(layout->spacing(), 0);
    // The positions are fixed: panel type, Sync Play, filler, button group, filler, label, window
    // box. TimeShowsSyncPlayWithoutChangingIt takes the label by its index 5 too, so an item added
    // in front of it breaks both tests.
    ASSERT_EQ(layout->count(), 7);
    const auto widgetAt = [&](int i) { return layout->itemAt(i)->widget(); };
    EXPECT_EQ(widgetAt(0), m_bar.panelTypeBox());
    EXPECT_EQ(widgetAt(1), m_bar.syncPlayBox());
    auto* group = qobject_cast<QGroupBox*>(widgetAt(3));
    ASSERT_TRUE(group);
    EXPECT_EQ(widgetAt(6), m_bar.windowBox());
    for (int i : {0, 1, 6})
        EXPECT_EQ(layout->itemAt(i)->alignment(), Qt::AlignBottom) << i;
    // The two expanding fillers on either side of the group take up the free width, which keeps
    // the group between them.
    for (int i : {2, 4}) {
        ASSERT_TRUE(qobject_cast<QFrame*>(widgetAt(i)));
        EXPECT_EQ(widgetAt(i)->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    }
    auto* spacer = qobject_cast<QLabel*>(widgetAt(5));
    ASSERT_TRUE(spacer);
    EXPECT_TRUE(spacer->text().isEmpty());
    // The same 100 pixels as Sync Play below, so that left and right grow by the same width when
    // both are shown.
    EXPECT_EQ(spacer->width(), 100);

    QComboBox* panels = m_bar.panelTypeBox();
    EXPECT_EQ(panels->minimumWidth(), 80);
    ASSERT_EQ(panels->count(), 2);
    EXPECT_EQ(panels->itemText(0), "File");
    EXPECT_EQ(panels->itemText(1), "Time");
    EXPECT_EQ(panels->currentIndex(), 0);
    QCheckBox* sync = m_bar.syncPlayBox();
    EXPECT_EQ(sync->text(), "Sync Play");
    EXPECT_EQ(sync->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(sync->width(), 100);
    EXPECT_FALSE(sync->isChecked());
    // File mode: no Sync Play.
    EXPECT_TRUE(sync->isHidden());
    // The bar is not shown in this test, so isVisible would be false for every part of it.
    // isHidden asks for the widget's own flag and works without a window.
    EXPECT_TRUE(spacer->isHidden());

    EXPECT_EQ(group->objectName(), "VToolBtnPanelGroup");
    EXPECT_EQ(group->size(), QSize(400, 52));
    EXPECT_EQ(group->layout()->contentsMargins(), QMargins(0, 2, 0, 2));
    const struct
    {
        Bar::Command id;
        const char* toolTip;
        bool checkable;
    } buttons[] = {{Bar::OpenFile, "Open File", false},
                   {Bar::PlayPause, "Play", true},
                   {Bar::Stop, "Stop", false},
                   {Bar::Slow, "Slow", false},
                   {Bar::Fast, "Fast", false}};
    // The rows are in layout order, so the index serves for the table and for the item in the
    // group. A new button needs a row at its own place and a higher count.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(buttons[i].toolTip);
        QToolButton* button = m_bar.button(buttons[i].id);
        ASSERT_TRUE(button);
        EXPECT_EQ(group->layout()->itemAt(i)->widget(), button);
        EXPECT_EQ(button->objectName(), "VToolBtn");
        EXPECT_EQ(button->size(), QSize(48, 48));
        EXPECT_EQ(button->iconSize(), QSize(48, 48));
        EXPECT_EQ(button->toolTip(), buttons[i].toolTip);
        EXPECT_EQ(button->isCheckable(), buttons[i].checkable);
        // The checkable column serves here as well: Play/Pause is the one checkable button and
        // starts checked, and a button that is not checkable cannot be checked.
        EXPECT_EQ(button->isChecked(), buttons[i].checkable);
        EXPECT_TRUE(button->isEnabled());
    }

    QComboBox* windows = m_bar.windowBox();
    EXPECT_EQ(windows->minimumWidth(), 80);
    ASSERT_EQ(windows->count(), 4);
    const QStringList splits{"Split 1", "Split 4", "Split 9", "Full Screen"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(windows->itemText(i), splits[i]);
    // The bar starts with Split 4, and splitIndex has to agree before anything was chosen.
    EXPECT_EQ(windows->currentIndex(), 1);
    EXPECT_EQ(m_bar.splitIndex(), 1);
}

TEST_F(ToolBar, PicturesFollowTheState)
{
    EXPECT_TRUE(shows(Bar::OpenFile, "/buttons/OpenFile.png"));
    // One icon holds both pictures and the check state picks between them: checked draws Play,
    // unchecked draws Pause. Nothing has to change the icon when the button toggles.
    EXPECT_TRUE(shows(Bar::PlayPause, "/buttons/PlayNormal.png", QIcon::Normal, QIcon::On));
    EXPECT_TRUE(shows(Bar::PlayPause, "/buttons/PauseNormal.png", QIcon::Normal, QIcon::Off));
    const struct
    {
        Bar::Command id;
        const char* normal;
        const char* disabled;
    } rows[] = {{Bar::Stop, "/buttons/StopNormal.png", "/buttons/StopDisabled.png"},
                {Bar::Slow, "/buttons/SlowNormal.png", "/buttons/SlowDisabled.png"},
                {Bar::Fast, "/buttons/FastNormal.png", "/buttons/FastDisabled.png"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.normal);
        EXPECT_TRUE(shows(row.id, row.normal));
        EXPECT_TRUE(shows(row.id, row.disabled, QIcon::Disabled));
        // Shows that the normal and the disabled picture differ. If the two files were alike, the
        // check above would also pass for a button that never changes its picture.
        EXPECT_FALSE(shows(row.id, row.normal, QIcon::Disabled));
    }
}

TEST_F(ToolBar, TimeShowsSyncPlayWithoutChangingIt)
{
    // A spy is a list of the argument lists it caught, so comparing it whole at the end checks the
    // number, the order and the values of the signals at once.
    QSignalSpy types(&m_bar, &Bar::emitChangeRecordPanelType);
    QSignalSpy syncs(&m_bar, &Bar::changeSynPlayState);
    // The label that balances Sync Play comes and goes with it.
    QWidget* spacer = m_bar.layout()->itemAt(5)->widget();
    m_bar.panelTypeBox()->setCurrentIndex(1);
    EXPECT_FALSE(m_bar.syncPlayBox()->isHidden());
    EXPECT_FALSE(spacer->isHidden());
    m_bar.syncPlayBox()->click();
    // Back to File with Sync Play checked: the box is hidden but must keep its tick and send
    // nothing.
    m_bar.panelTypeBox()->setCurrentIndex(0);
    EXPECT_TRUE(m_bar.syncPlayBox()->isHidden());
    EXPECT_TRUE(spacer->isHidden());
    m_bar.panelTypeBox()->setCurrentIndex(1);
    EXPECT_FALSE(m_bar.syncPlayBox()->isHidden());
    EXPECT_TRUE(m_bar.syncPlayBox()->isChecked());
    m_bar.syncPlayBox()->click();
    // The three switches of the box give 1, 0, 1. Sync Play reports only its two clicks, as Qt
    // check states: 2 for checked, 0 for unchecked. Hiding and showing it in between adds no
    // entry.
    EXPECT_EQ(types, (QList<QVariantList>{{1}, {0}, {1}}));
    EXPECT_EQ(syncs, (QList<QVariantList>{{2}, {0}}));
}

TEST_F(ToolBar, CommandsSignal)
{
    QStringList heard;
    // The inner lambda copies the name, since the parameter is gone once record has returned, and
    // refers to the list, which lives as long as the test.
    const auto record = [&](const char* name) { return [&heard, name] { heard << name; }; };
    QObject::connect(&m_bar, &Bar::playOrPause, &m_receiver, [&] {
        // The click has toggled the button already.
        heard << (m_bar.button(Bar::PlayPause)->isChecked() ? "play, checked" : "play");
    });
    QObject::connect(&m_bar, &Bar::stop, &m_receiver, record("stop"));
    QObject::connect(&m_bar, &Bar::slow, &m_receiver, record("slow"));
    QObject::connect(&m_bar, &Bar::fast, &m_receiver, record("fast"));
    // Play/Pause is clicked twice to see both states. It starts checked, so the first click
    // unchecks it and is heard as "play", and the second checks it again and is heard as "play,
    // checked".
    for (Bar::Command id : {Bar::PlayPause, Bar::PlayPause, Bar::Stop, Bar::Slow, Bar::Fast})
        m_bar.button(id)->click();
    EXPECT_EQ(heard, QStringList({"play", "play, checked", "stop", "slow", "fast"}));
}

TEST_F(ToolBar, FeedbackOnPlayPauseAndStop)
{
    QToolButton* play = m_bar.button(Bar::PlayPause);
    // The bar listens to its own signal here, so emitting it stands for the player's report. False
    // means not paused: the tooltip offers Pause and the button is checked.
    emit m_bar.emitChangedPausedStyle(false);
    EXPECT_EQ(play->toolTip(), "Pause");
    EXPECT_TRUE(play->isChecked());
    emit m_bar.emitChangedPausedStyle(true);
    EXPECT_EQ(play->toolTip(), "Play");
    EXPECT_FALSE(play->isChecked());

    QToolButton* stop = m_bar.button(Bar::Stop);
    // The flag is the enabled state itself: false greys Stop out, true opens it again.
    emit m_bar.emitChangedStopedStyle(false);
    EXPECT_FALSE(stop->isEnabled());
    emit m_bar.emitChangedStopedStyle(true);
    EXPECT_TRUE(stop->isEnabled());
}

TEST_F(ToolBar, SpeedTooltips)
{
    // Plain tooltips belong to 1024, and the others show the ratio to it: 256 / 1024 gives X1/4,
    // 4096 / 1024 gives X4. Speeds without a label of their own fall back to the plain text: 1000
    // lies between the steps, and 16384 is beyond the last one, X8.
    const struct
    {
        int speed;
        const char* slow;
        const char* fast;
    } rows[] = {
        {128, "Slow X1/8", "Fast"}, {256, "Slow X1/4", "Fast"}, {512, "Slow X1/2", "Fast"},
        {1024, "Slow", "Fast"},     {2048, "Slow", "Fast X2"},  {4096, "Slow", "Fast X4"},
        {8192, "Slow", "Fast X8"},  {1000, "Slow", "Fast"},     {16384, "Slow", "Fast"},
    };
    // Each row after a speed-up, so a plain tooltip is a reset.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.speed);
        m_bar.onSlowedSpeed(256);
        m_bar.onFastedSpeed(4096);
        // Both slots get the same speed, so a row also shows that a slow speed leaves Fast plain
        // and a fast one leaves Slow plain.
        m_bar.onFastedSpeed(row.speed);
        m_bar.onSlowedSpeed(row.speed);
        EXPECT_EQ(m_bar.button(Bar::Slow)->toolTip(), row.slow);
        EXPECT_EQ(m_bar.button(Bar::Fast)->toolTip(), row.fast);
    }
}

TEST_F(ToolBar, OneSpeedDisablesSlowAndFastAndSaysWhy)
{
    QToolButton* slow = m_bar.button(Bar::Slow);
    QToolButton* fast = m_bar.button(Bar::Fast);
    // Fast shows a speed before the lock, so the reason has to replace a tooltip that is not the
    // plain one.
    m_bar.onFastedSpeed(2048);
    m_bar.onOneSpeed(true);
    for (QToolButton* button : {slow, fast})
        EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(slow->toolTip(), "Slow: this recording plays at normal speed only");
    EXPECT_EQ(fast->toolTip(), "Fast: this recording plays at normal speed only");
    // The accessible name carries the reason too, so a screen reader gets the same text as the
    // tooltip.
    EXPECT_EQ(fast->accessibleName(), fast->toolTip());
    // A speed report meanwhile keeps the reason shown.
    m_bar.onFastedSpeed(1024);
    m_bar.onSlowedSpeed(1024);
    EXPECT_EQ(fast->toolTip(), "Fast: this recording plays at normal speed only");

    m_bar.onOneSpeed(false);
    for (QToolButton* button : {slow, fast})
        EXPECT_TRUE(button->isEnabled());
    // The last speed reported was 1024, so both are plain again. The X2 from before the lock must
    // not come back.
    EXPECT_EQ(slow->toolTip(), "Slow");
    EXPECT_EQ(fast->toolTip(), "Fast");
    // Reports change the tooltip again once the lock is off.
    m_bar.onFastedSpeed(4096);
    EXPECT_EQ(fast->toolTip(), "Fast X4");
}

TEST_F(ToolBar, FullScreenReturnsToTheLastSplit)
{
    QSignalSpy modes(&m_bar, &Bar::changeWindowMode);
    QSignalSpy maximized(&m_bar, &Bar::emitMaximizeWindow);
    QComboBox* windows = m_bar.windowBox();
    // The box starts at index 1 and signals changes only, so the walk begins with 0 and comes to 1
    // last.
    windows->setCurrentIndex(0);
    windows->setCurrentIndex(2);
    windows->setCurrentIndex(1);
    // The signal carries the number of windows, not the index: indexes 0, 2 and 1 give 1, 9 and 4.
    EXPECT_EQ(modes, (QList<QVariantList>{{1}, {9}, {4}}));
    windows->setCurrentIndex(2);
    modes.clear();
    // Full Screen is an item of the same box but not a split: it asks for a maximized window,
    // sends no window mode and leaves splitIndex at the 2 chosen before.
    windows->setCurrentIndex(3);
    EXPECT_EQ(maximized, QList<QVariantList>{{true}});
    EXPECT_TRUE(modes.isEmpty());
    EXPECT_EQ(m_bar.splitIndex(), 2);
    // Leaving full screen with Escape.
    m_bar.onSetWndModeNum();
    EXPECT_EQ(windows->currentIndex(), 2);
    // Going back selects the remembered item, and that change sends the mode again: index 2, so 9
    // windows.
    EXPECT_EQ(modes, QList<QVariantList>{{9}});
    // No item chosen: nothing.
    windows->setCurrentIndex(-1);
    EXPECT_EQ(modes.size(), 1);
    EXPECT_EQ(maximized.size(), 1);
    EXPECT_EQ(m_bar.splitIndex(), 2);
    // This signal takes an index, not a number of windows: 0 selects Split 1, which is then
    // reported as mode 1.
    emit m_bar.setCurWndMode(0);
    EXPECT_EQ(windows->currentIndex(), 0);
    EXPECT_EQ(modes.last(), QVariantList{1});
}

// Answers the Open File dialog with a path, or cancels it with an empty one.
class DialogAnswer : public QObject
{
public:
    explicit DialogAnswer(QString path) : m_path(std::move(path))
    {
        // The click that opens the dialog returns only after the dialog is closed, so the test
        // cannot answer it in line. The timer fires inside the dialog's own event loop. The object
        // must therefore exist before the click.
        connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start(5);
    }

    QString title;
    QStringList filters;

private:
    void poll()
    {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // Before the dialog is up the timer just tries again 5 ms later.
        if (!dialog || !dialog->isVisible())
            return;
        // One object answers one dialog: the timer stops before the answer, so no later tick can
        // answer again.
        m_timer.stop();
        // Read while the dialog is still open; the test looks at both after it has closed.
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        if (m_path.isEmpty()) {
            QMetaObject::invokeMethod(dialog, "reject");
            return;
        }
        dialog->selectFile(m_path);
        // accept is protected in QFileDialog. Calling the slot by name through the meta-object
        // reaches it all the same.
        QMetaObject::invokeMethod(dialog, "accept");
    }

    QString m_path;
    QTimer m_timer;
};

TEST_F(ToolBar, OpenFilePlaysOnlyPathsThatFitWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + QLatin1Char('/');
    // A file whose path has that many characters, of which wide ones take two bytes each.
    const auto pathOf = [&](int characters, int wide) {
        // The 5 is the length of ".h264". With a folder of 20 characters, slash included, a path
        // of 108 leaves 83 for the name. The temporary folder has to be short enough that the name
        // stays longer than its wide characters.
        const int nameLength = characters - int(folder.size()) - 5;
        const QString name =
            QString(wide, QChar(0xe9)) + QString(nameLength - wide, QLatin1Char('a'));
        return folder + name + QStringLiteral(".h264");
    };
    // Two limits apply side by side: 108 characters and 111 bytes. 109 plain characters are
    // refused although 109 bytes would fit, and 105 characters pass with 6 wide ones (111 bytes)
    // but not with 7 (112).
    const char* refused = "Open file failed, the record file path was too long";
    const struct
    {
        const char* name;
        int characters;
        int wide;
        bool played;
    } rows[] = {
        {"108 characters", 108, 0, true},
        {"109 characters", 109, 0, false},
        {"105 characters in 111 bytes", 105, 6, true},
        {"105 characters in 112 bytes", 105, 7, false},
        {"108 characters in 116 bytes", 108, 8, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = pathOf(row.characters, row.wide);
        ASSERT_EQ(path.size(), row.characters);
        // Holds where the local encoding is UTF-8, which takes two bytes for this letter. Under
        // another encoding the row stops here instead of testing a wrong length.
        ASSERT_EQ(path.toLocal8Bit().size(), row.characters + row.wide);
        // The file is really created, because a dialog that opens existing files does not accept a
        // name it cannot find.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        // Drops the tip of the row before, which has the same text and would otherwise pass for
        // this one.
        m_tips.clear();
        QSignalSpy played(&m_bar, &Bar::emitPlayLocalFile);
        DialogAnswer answer(path);
        m_bar.button(Bar::OpenFile)->click();
        EXPECT_EQ(answer.title, "Open File");
        EXPECT_EQ(answer.filters, QStringList{"H264 Record File(*.h264)"});
        if (row.played) {
            EXPECT_EQ(played, QList<QVariantList>{{path}});
            continue;
        }
        EXPECT_TRUE(played.isEmpty());
        // The tip need not have arrived when the click returns, so events are processed until it
        // has. The list must hold this one tip and nothing else.
        EXPECT_TRUE(waitFor([&] {
            QCoreApplication::processEvents();
            return m_tips == QStringList{refused};
        })) << m_tips.join(" | ").toStdString();
    }

    QSignalSpy played(&m_bar, &Bar::emitPlayLocalFile);
    // An empty path makes the answer a cancel, after which no file may be played.
    DialogAnswer cancel{QString()};
    m_bar.button(Bar::OpenFile)->click();
    EXPECT_EQ(cancel.title, "Open File");
    EXPECT_TRUE(played.isEmpty());
}

} // namespace
