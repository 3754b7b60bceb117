// The window grid host off screen, with the real library behind the gateway: zoom selections
// mapped onto the picture, lazy registration of play windows, the library's answers for this
// host's windows and for others, the context menu, the record question, full screen and PTZ.
#include "ccolorcontrolwidget.h"
#include "cdisplaywidget.h"
#include "cmessagebox.h"
#include "cmonitorwidget.h"
#include "cvideownd.h"
#include "gatewayfixture.h"
#include "qsubwidget.h"
#include "sidebarelsewhere.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

namespace {

// The shared panels live as long as the process, with a surface no test looks at.
const testing::Environment* const sideBar = testing::AddGlobalTestEnvironment(new SideBarElsewhere);

// The channel sits from bit 24 up and the device in the 24 bits below, so binding(3, 1) is
// 0x01000003. A device number of 1 << 24 or more would run into the channel.
constexpr long binding(int device, int channel)
{
    return long(channel) << 24 | device;
}

// Hosts are made with the library's number for their first window (`base`), while cells and bound
// values are asked for by position from 0: with base 256, library window 256 is cell 0.
class DisplayHost : public GatewayFixture
{
protected:
    std::unique_ptr<CDisplayWidget> makeHost(int kind, int base, int count)
    {
        return std::make_unique<CDisplayWidget>(nullptr, kind, base, count);
    }

    static CVideoWidget* cell(CDisplayWidget& host, int index)
    {
        CVideoWnd* wnd = host.videoWnd();
        return wnd->widgetOf(wnd->windowAt(index));
    }

    static QList<int> panelColor()
    {
        const QPointer<CColorControlWidget> panel = CColorControlWidget::instance();
        if (!panel)
            return {};
        return {panel->m_chromaSlider->value(), panel->m_contrastSlider->value(),
                panel->m_saturationSlider->value(), panel->m_hueSlider->value()};
    }
};

// The library's region for a selection, as the host stores it for the next one.
QList<int> regionOf(CVideoWidget* cell)
{
    const QRect r = cell->surface()->pictureRegion();
    if (r.isNull())
        return {};
    return {r.left(), r.top(), r.right(), r.bottom()};
}

// Regions are in units of 8192 across the whole picture. In the first row 176 of 352 columns give
// 8192 * 176 / 352 = 4096; the 154 rows from 20 to 174, out of the 288 that a 20-pixel strip
// leaves of 308, give 8192 * 154 / 288 = 4380, rounded down. The second row scales within that
// result, over 350 by 286: 4096 * 175 / 350 = 2048 and 4380 * 143 / 286 = 2190.
TEST_F(DisplayHost, ZoomSelectionsMapOntoThePicture)
{
    struct Step
    {
        const char* name;
        int base;
        QSize cell;
        QPoint from, to;
        QList<int> region; // empty: nothing selected
    };
    // Each row is one selection; rows of one host zoom further inside the last region.
    const Step live[] = {
        {"first", 0, {352, 308}, {0, 20}, {176, 174}, {0, 0, 4096, 4380}},
        {"inside the first", 0, {352, 308}, {0, 20}, {175, 163}, {0, 0, 2048, 2190}},
    };
    // Each of these runs in a host of its own, so no earlier region affects it. A selection
    // without height falls back to the whole picture, while a cell with no room for a picture
    // stores no region: at 20 pixels high, the strip takes it all.
    const Step single[] = {
        {"reversed drag", 0, {352, 308}, {176, 174}, {0, 20}, {0, 0, 4096, 4380}},
        {"a line maps to nothing: the whole picture",
         0,
         {352, 308},
         {10, 50},
         {100, 50},
         {0, 0, 8192, 8192}},
        {"playback has no strip", 256, {352, 288}, {0, 0}, {176, 144}, {0, 0, 4096, 4096}},
        {"no picture area", 0, {352, 20}, {0, 0}, {100, 10}, {}},
        {"an empty cell", 0, {0, 0}, {0, 0}, {100, 100}, {}},
    };
    // One host, built from the first row's base, serves all steps of a call and carries each
    // region into the next step; that is how the second live row comes to zoom inside the first.
    const auto run = [&](const Step* steps, int count) {
        auto host = makeHost(steps[0].base == 256 ? 2 : 0, steps[0].base, 1);
        CVideoWidget* c = cell(*host, 0);
        for (int i = 0; i < count; ++i) {
            const Step& s = steps[i];
            SCOPED_TRACE(s.name);
            c->resize(s.cell);
            emit host->videoWnd()->sig_SelectRegion(c->renderHandle(), s.from, s.to,
                                                    c->surface()->width(), c->surface()->height());
            EXPECT_EQ(regionOf(c), s.region);
        }
    };
    run(live, 2);
    for (const Step& s : single)
        run(&s, 1);
}

TEST_F(DisplayHost, UncheckingDigitalZoomForgetsTheRegion)
{
    auto host = makeHost(0, 0, 4);
    host->onOpenVideo(0, binding(1, 0));
    CVideoWidget* c = cell(*host, 0);
    c->resize(352, 308);
    QAction zoom;
    zoom.setCheckable(true);
    // Data 2 is how the host recognises the zoom entry; the action's checked state then turns
    // selection mode on or off.
    zoom.setData(2);
    zoom.setChecked(true);
    host->onMenuTriggered(&zoom);
    EXPECT_EQ(c->surface()->mouseMode(), QSubWidget::ZoomSelection);
    emit host->videoWnd()->sig_SelectRegion(c->renderHandle(), {0, 20}, {176, 174}, 350, 306);
    ASSERT_EQ(regionOf(c), (QList<int>{0, 0, 4096, 4380}));

    zoom.setChecked(false);
    host->onMenuTriggered(&zoom);
    EXPECT_EQ(c->surface()->mouseMode(), QSubWidget::NoMouseMode);
    EXPECT_TRUE(regionOf(c).isEmpty());
    // The next selection starts from the whole picture again.
    emit host->videoWnd()->sig_SelectRegion(c->renderHandle(), {0, 20}, {175, 163}, 350, 306);
    // Measured from the whole picture: 8192 * 175 / 352 = 4072 and 8192 * 143 / 288 = 4067,
    // rounded down. Had the old region stayed, the same drag would give 2048 and 2190, as in the
    // test above.
    EXPECT_EQ(regionOf(c), (QList<int>{0, 0, 4072, 4067}));
}

// Windows are registered when a split first needs them and are kept when it shrinks, so the
// registered count is the largest split shown so far: 4, 9, 4, 1 leaves it at 9, and 16 raises it.
// Counts of 65 and -1 are refused and change nothing.
TEST_F(DisplayHost, PlayWindowsAreRegisteredAsTheyAreShownAndStay)
{
    auto host = makeHost(0, 64, 4);
    EXPECT_EQ(host->registeredWindows(), 4);
    EXPECT_EQ(host->getWindowMode(), 4);
    const struct
    {
        int count;
        int shown;
        int registered;
    } steps[] = {
        {9, 9, 9}, {4, 4, 9}, {1, 1, 9}, {16, 16, 16}, {65, 16, 16}, {-1, 16, 16}, {64, 64, 64},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.count);
        emit host->changeWindowMode(s.count);
        EXPECT_EQ(host->getWindowMode(), s.shown);
        EXPECT_EQ(host->registeredWindows(), s.registered);
    }
}

// Window 70 lies outside this host's 0 to 3. Opening it must leave the cells idle; closing it
// still puts the shared colour panel back to neutral, but must not touch the window that plays
// here.
TEST_F(DisplayHost, AnswersForOtherWindowsChangeOnlyThePanel)
{
    auto host = makeHost(0, 0, 4);
    ASSERT_FALSE(panelColor().isEmpty()) << "the first cell makes the shared colour panel";
    EXPECT_EQ(panelColor(), (QList<int>{64, 64, 64, 64}));

    host->onOpenVideo(70, binding(3, 1));
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(cell(*host, i)->surface()->isPlaying()) << i;
        EXPECT_EQ(host->boundValue(i), 0) << i;
    }

    host->onOpenVideo(2, binding(3, 1));
    EXPECT_TRUE(cell(*host, 2)->surface()->isPlaying());
    EXPECT_EQ(host->boundValue(2), binding(3, 1));
    // Sound is turned on by hand so that the two closes below can differ: closing 70 keeps it,
    // closing 2 clears it.
    cell(*host, 2)->setSoundOn(true);

    // Moved off the neutral 64s first, or the reset made by the close could not be seen.
    CColorControlWidget::instance()->setColor(10, 20, 30, 40);
    host->onCloseVideo(70);
    EXPECT_EQ(panelColor(), (QList<int>{64, 64, 64, 64}));
    EXPECT_TRUE(cell(*host, 2)->surface()->isPlaying());
    EXPECT_TRUE(cell(*host, 2)->soundOn());

    host->onCloseVideo(2);
    EXPECT_FALSE(cell(*host, 2)->surface()->isPlaying());
    EXPECT_EQ(host->boundValue(2), 0);
    EXPECT_FALSE(cell(*host, 2)->soundOn());
    EXPECT_EQ(host->boundValue(64), 0);
}

// Runs `open` and records the entries of every menu that pops up meanwhile, closing it.
QStringList menuEntries(const std::function<void()>& open)
{
    // The menu runs an event loop of its own inside open(), so the timer has to be started
    // beforehand and close the menu from within; otherwise open() would not return. With no menu
    // the list stays empty.
    QStringList entries;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* action : menu->actions())
                entries << QStringLiteral("%1%2").arg(action->text(),
                                                      action->isChecked() ? "*" : "");
            menu->close();
        }
    });
    poll.start();
    open();
    return entries;
}

TEST_F(DisplayHost, MenuOffersZoomWhilePlayingAndAudioOnPlayback)
{
    struct Case
    {
        int kind, base;
        bool playing, sound;
        QStringList entries;
    };
    // A live window has no menu when idle and offers just zoom while it plays, sound on or off. A
    // playback window offers Audio even when idle, checked as its sound is, with zoom in front of
    // it while playing.
    const Case cases[] = {
        {0, 0, false, false, {}},
        {0, 0, true, false, {"Digital Zoom"}},
        {0, 0, true, true, {"Digital Zoom"}},
        {2, 256, false, true, {"Audio*"}},
        {2, 256, true, false, {"Digital Zoom", "Audio"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries.join(',').toStdString());
        auto host = makeHost(c.kind, c.base, 1);
        if (c.playing)
            host->onOpenVideo(c.base, binding(1, 0));
        cell(*host, 0)->setSoundOn(c.sound);
        EXPECT_EQ(menuEntries([&] { host->onMouseRightClicked(cell(*host, 0)->renderHandle()); }),
                  c.entries);
    }
}

// Clicks the window's Record button and answers the question that comes with `answer`.
void recordWithAnswer(CMonitorWidget* monitor, const std::function<void(CMessageBox*)>& answer)
{
    // The question blocks inside click(), so it is answered from a timer running in its event
    // loop. When no question comes, click() returns without `answer` being called, and the timer
    // ends with this function.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<CMessageBox*>(widget);
            // The box's panel is a window of its own, shown with or without a veil.
            auto* text = box ? box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")) : nullptr;
            if (text && text->window()->isVisible()) {
                // Stopped before answering, so that a later tick cannot answer the same box again
                // while the answer is being handled.
                poll.stop();
                answer(box);
                return;
            }
        }
    });
    poll.start();
    monitor->recordButton()->click();
}

TEST_F(DisplayHost, RecordWithoutDiskAsksAndOnlyYesGoesToTheSettings)
{
    const auto press = [](int button) {
        return [button](CMessageBox* box) {
            box->findChild<QDialogButtonBox*>(QStringLiteral("msgbox_buttonbox"))
                ->buttons()
                .at(button)
                ->click();
        };
    };
    const struct
    {
        const char* name;
        std::function<void(CMessageBox*)> answer;
        bool settings;
    } cases[] = {
        {"Yes", press(0), true},
        {"No", press(1), false},
        {"Escape",
         [](CMessageBox* box) {
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(box, &escape);
         },
         false},
        {"closed", [](CMessageBox* box) { box->reject(); }, false},
    };
    // Without the Record right the click would be refused before the disk question came up.
    loginAdmin();
    auto host = makeHost(0, 0, 4);
    host->onOpenVideo(1, binding(1, 0));
    auto* monitor = qobject_cast<CMonitorWidget*>(cell(*host, 1));
    ASSERT_NE(monitor, nullptr);
    QSignalSpy pages(host.get(), &CDisplayWidget::gotoFunctionWidget);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pages.clear();
        // Switched off again for each case, since the case before left the plan enabled and Record
        // toggles it.
        OVK_RecordPlan plan;
        plan.Wnd = 1;
        plan.Enable = 0;
        ASSERT_GE(OVK_Client_SetRecordPlan(&plan), 0);
        recordWithAnswer(monitor, c.answer);
        EXPECT_EQ(pages.count(), c.settings ? 1 : 0);
        if (c.settings) {
            EXPECT_EQ(pages.at(0).at(0).toInt(), 8);
        }
        EXPECT_FALSE(monitor->recordButton()->isChecked());
        // The plan is toggled whatever the answer: the window does not record, so it starts.
        ASSERT_GE(OVK_Client_GetRecordPlan(1, &plan), 0);
        EXPECT_EQ(plan.Enable, 1);
    }
}

// Recording is the Record right's: without it Record is refused for that reason, disk or none,
// and the window's plan stays as it was; with it and no disk, the disk question comes.
TEST_F(DisplayHost, RecordWithoutTheRecordRightIsRefusedForTheRight)
{
    const struct
    {
        const char* name;
        // A mask with one bit per right: the first row has the ten low bits without Record's, the
        // second a single other right, the third Record's alone.
        int rights;
        bool disk;
        bool refused;
    } cases[] = {
        {"no right, no disk", 0x3ff & ~(1 << OVK_RIGHT_RECORD), false, true},
        {"no right, a disk", 1 << OVK_RIGHT_MONITOR_PROJ, true, true},
        {"the right, no disk", 1 << OVK_RIGHT_RECORD, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before ended with its limited user logged in; the settings and the new user are
        // made as the administrator.
        loginAdmin();
        // With no disk wanted the empty list is still sent, so that a disk set by an earlier case
        // does not remain.
        OVK_RecordSettings settings;
        if (c.disk)
            settings.Disks.push_back(m_home.path().toLocal8Bit().toStdString() + "/");
        ASSERT_EQ(OVK_Client_SetRecordSettings(&settings), 1);
        OVK_RecordPlan plan;
        plan.Wnd = 1;
        plan.Enable = 0;
        ASSERT_GE(OVK_Client_SetRecordPlan(&plan), 0);
        const QString name = QStringLiteral("guard%1").arg(c.rights);
        ASSERT_GT(m_gateway->addUser(name, "secret", c.rights), 0);
        ASSERT_EQ(m_gateway->userLogin(name, "secret", OVK_PLATFORM_LOCAL, nullptr), 1);

        auto host = makeHost(0, 0, 4);
        host->onOpenVideo(1, binding(1, 0));
        auto* monitor = qobject_cast<CMonitorWidget*>(cell(*host, 1));
        ASSERT_NE(monitor, nullptr);
        QSignalSpy pages(host.get(), &CDisplayWidget::gotoFunctionWidget);
        QString asked;
        // Tips add up over the cases, so just those after this point belong to the current one.
        const qsizetype before = tips().size();
        recordWithAnswer(monitor, [&](CMessageBox* box) {
            asked = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
            box->reject();
        });
        if (c.refused) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return tips().size() > before; }));
        }
        EXPECT_EQ(tips().mid(before), c.refused ? QStringList{"No Power!"} : QStringList());
        EXPECT_EQ(asked, c.refused ? QString() : QString("No disk has been set yet, go to set?"));
        EXPECT_EQ(pages.count(), 0);
        EXPECT_FALSE(monitor->recordButton()->isChecked());
        ASSERT_GE(OVK_Client_GetRecordPlan(1, &plan), 0);
        // Dismissing the disk question does not keep the plan from being toggled; a refusal does.
        EXPECT_EQ(plan.Enable, c.refused ? 0 : 1);
    }
}

// The signal setWndModeNum is counted as the sign that the grid went back to its page: none for
// Escape in the page or another key in full screen, one for Escape there, a second when the
// full-screen window is closed.
TEST_F(DisplayHost, EscapeLeavesFullScreenOnlyWhenFullScreen)
{
    auto host = makeHost(0, 0, 4);
    host->resize(640, 480);
    host->show();
    CVideoWnd* wnd = host->videoWnd();
    QSignalSpy back(host.get(), &CDisplayWidget::setWndModeNum);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);

    QApplication::sendEvent(wnd, &escape);
    EXPECT_EQ(back.count(), 0);

    // The container goes into a full-screen window of its own; it never is a window itself.
    host->showFullScreen(true);
    EXPECT_FALSE(wnd->isWindow());
    EXPECT_NE(wnd->window(), host->window());
    EXPECT_TRUE(wnd->window()->isFullScreen());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return tips().contains("Press the key 'ESC' to exit the full screen"); }));
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QApplication::sendEvent(wnd, &other);
    EXPECT_TRUE(wnd->window()->isFullScreen());
    EXPECT_EQ(back.count(), 0);

    QApplication::sendEvent(wnd, &escape);
    EXPECT_EQ(back.count(), 1);
    EXPECT_EQ(wnd->parentWidget(), host.get());
    EXPECT_TRUE(QTest::qWaitFor([&] { return wnd->geometry() == host->rect(); }));

    // The full-screen window closed by other means gives the grid back too.
    host->showFullScreen(true);
    ASSERT_NE(wnd->window(), host->window());
    EXPECT_TRUE(wnd->window()->close());
    EXPECT_EQ(back.count(), 2);
    EXPECT_EQ(wnd->parentWidget(), host.get());
    // Qt hides a widget when its parent changes, so the grid has to be shown again after it is
    // given back.
    EXPECT_TRUE(wnd->isVisible());
}

// Both clicks go to the same host, before and after the administrator logs in. The second works
// without the host being rebuilt, so the right must be looked up at the click and not stored when
// the host is made.
TEST_F(DisplayHost, PtzButtonNeedsThePtzRight)
{
    auto host = makeHost(0, 0, 4);
    host->onOpenVideo(0, binding(1, 0));
    auto* monitor = qobject_cast<CMonitorWidget*>(cell(*host, 0));
    ASSERT_NE(monitor, nullptr);
    QSignalSpy shown(host.get(), &CDisplayWidget::showPtzWidget);

    monitor->ptzButton()->click();
    EXPECT_EQ(shown.count(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return tips().contains("No Power!"); }));

    loginAdmin();
    monitor->ptzButton()->click();
    ASSERT_EQ(shown.count(), 1);
    EXPECT_TRUE(shown.at(0).at(0).toBool());
}

} // namespace
