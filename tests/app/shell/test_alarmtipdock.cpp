// Where the desktop alarm tip stands: in the free stretch of the main window's tab bar, clear
// of every control, however the window moves, grows, is maximised or fills with tabs; once
// dragged, where the operator dropped it, at this start and the next. The tabs beside it: as
// many as the bar counts room for, fewer only where they would not fit beside the shown tip.
#include "calarmtipdock.h"
#include "capptranslations.h"
#include "cdesktopinfotipwidget.h"
#include "mainwindowfixture.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>

namespace {

QRect globalRect(const QWidget* widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

std::string text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
}

void sendMouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
               const QPoint& global)
{
    QMouseEvent event(type, widget->mapFromGlobal(QPointF(global)), QPointF(global), button,
                      buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Drags the tip with the left button by `offset`.
void drag(QWidget* tip, QPoint offset)
{
    const QPoint from = tip->mapToGlobal(tip->rect().center());
    sendMouse(tip, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, from);
    sendMouse(tip, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, from + offset / 2);
    sendMouse(tip, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, from + offset);
    sendMouse(tip, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, from + offset);
}

class AlarmTipDockTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        loginAdmin();
        setWindowSizes({900, 500}, {600, 300});
        window()->setGeometry(40, 60, 900, 500);
        window()->show();
        m_tip = std::make_unique<CDesktopInfoTipWidget>();
    }

    void TearDown() override
    {
        m_tip.reset();
        MainWindowTest::TearDown();
    }

    // The tip lies inside the bar's free stretch and on none of the bar's shown controls.
    void expectClearOfControls()
    {
        CMainTabBar* bar = window()->tabBar();
        bar->layout()->activate();
        const QRect tip = m_tip->geometry();
        EXPECT_TRUE(globalRect(bar->freeStretch()).contains(tip))
            << "stretch " << text(globalRect(bar->freeStretch())) << " tip " << text(tip);
        for (const QWidget* control : bar->findChildren<QWidget*>()) {
            if (control == bar->freeStretch() || !control->isVisible())
                continue;
            EXPECT_FALSE(globalRect(control).intersects(tip))
                << control->metaObject()->className() << " " << control->objectName().toStdString();
        }
    }

    // From the tip's right edge to the right end of the bar's stretch, once the bar is laid out.
    int fromStretchEnd()
    {
        window()->tabBar()->layout()->activate();
        return globalRect(window()->tabBar()->freeStretch()).right() - m_tip->geometry().right();
    }

    QPoint storedPlace() const
    {
        const QSettings file(m_home.filePath("config.ini"), QSettings::IniFormat);
        return {file.value("GUI/alarmtipx", -1).toInt(), file.value("GUI/alarmtipy", -1).toInt()};
    }

    std::unique_ptr<CDesktopInfoTipWidget> m_tip;
};

TEST_F(AlarmTipDockTest, StaysInTheBarsFreeStretchWhateverTheWindowDoes)
{
    const struct
    {
        const char* step;
        std::function<void(CULPMainWidget*)> act;
    } steps[] = {{"shown", [](CULPMainWidget*) {}},
                 {"moved", [](CULPMainWidget* w) { w->move(120, 200); }},
                 {"widened", [](CULPMainWidget* w) { w->resize(1000, 560); }},
                 {"filled with tabs",
                  [](CULPMainWidget* w) {
                      for (int id : {6, 7, 8, 9, 10, 11, 12, 13, 14, 16})
                          w->onSelectedFuction(id);
                  }},
                 {"maximised", [](CULPMainWidget* w) { w->showMaximized(); }},
                 {"narrowest", [](CULPMainWidget* w) {
                      w->showNormal();
                      w->resize(w->minimumSize());
                  }}};
    CAlarmTipDock::install(m_tip.get(), window());
    m_tip->show();
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.act(window());
        expectClearOfControls();
    }
    // A longer count makes the tip wider; it stays clear all the same.
    m_tip->onUpdateUnprocessedInfoNum(1234, 1234);
    QTest::qWait(0);
    expectClearOfControls();
    EXPECT_EQ(storedPlace(), QPoint(-1, -1));
}

TEST_F(AlarmTipDockTest, ADropOnTheWindowGoesIntoTheStretchAndIsTakenAgainAtTheNextStart)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    window()->setGeometry(screen.left() + 20, screen.top() + 40, 700, 450);
    CAlarmTipDock::install(m_tip.get(), window());
    m_tip->show();
    const QPoint docked = m_tip->pos();
    // Over the page below the bar, where it would cover the page's controls.
    drag(m_tip.get(), {-100, 150});
    const QPoint dropped = docked + QPoint(-100, 0);
    EXPECT_EQ(m_tip->pos(), dropped);
    expectClearOfControls();
    EXPECT_EQ(storedPlace(), dropped);

    // It keeps its place along the stretch as the window moves and changes size.
    const int along = fromStretchEnd();
    window()->move(screen.left() + 50, screen.top() + 60);
    expectClearOfControls();
    EXPECT_EQ(fromStretchEnd(), along);
    window()->resize(650, 450);
    expectClearOfControls();
    EXPECT_EQ(fromStretchEnd(), along);

    // Past either end of the stretch it stops short of the tabs and of the bar's buttons.
    for (const int step : {-2000, 4000}) {
        SCOPED_TRACE(step);
        drag(m_tip.get(), {step, 0});
        expectClearOfControls();
        const QRect stretch = globalRect(window()->tabBar()->freeStretch());
        EXPECT_EQ(step < 0 ? m_tip->x() - stretch.left()
                           : stretch.right() - m_tip->geometry().right(),
                  CAlarmTipDock::kGap);
    }

    // The next start.
    const QPoint last = m_tip->pos();
    CAppSettings::resetForTest();
    m_tip = std::make_unique<CDesktopInfoTipWidget>();
    CAlarmTipDock::install(m_tip.get(), window());
    EXPECT_EQ(m_tip->pos(), last);
    expectClearOfControls();
}

// The window opens elsewhere than it stood at the drop: the tip's old screen point lies beside
// it, and the tip goes back into the stretch all the same, at its place along it.
TEST_F(AlarmTipDockTest, ADropIntoTheStretchGoesBackThereAtTheNextStartWhereverTheWindowStands)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect atDrop(screen.left() + 20, screen.top() + 40, 700, 450);
    const struct
    {
        const char* where;
        QRect atStart;
    } cases[] = {
        {"lower", atDrop.translated(0, 150)},
        {"right and narrower", QRect(atDrop.topLeft() + QPoint(90, 0), QSize(600, 450))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        window()->setGeometry(atDrop);
        m_tip = std::make_unique<CDesktopInfoTipWidget>();
        CAlarmTipDock::install(m_tip.get(), window());
        m_tip->show();
        drag(m_tip.get(), {-100, 0});
        const int along = fromStretchEnd();

        window()->setGeometry(c.atStart);
        CAppSettings::resetForTest();
        m_tip = std::make_unique<CDesktopInfoTipWidget>();
        CAlarmTipDock::install(m_tip.get(), window());
        m_tip->show();
        expectClearOfControls();
        EXPECT_EQ(fromStretchEnd(), along);
    }
}

TEST_F(AlarmTipDockTest, ADropBesideTheWindowStaysOnTheScreenUntilTheWindowReachesIt)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    window()->setGeometry(screen.left() + 150, screen.top() + 200, 600, 300);
    CAlarmTipDock::install(m_tip.get(), window());
    m_tip->show();
    const struct
    {
        const char* where;
        QPoint drop;  // the tip's top left where the drag ends
        QPoint shown; // where it stays
    } cases[] = {
        {"free", screen.topLeft() + QPoint(20, 30), screen.topLeft() + QPoint(20, 30)},
        {"above the screen", screen.topLeft() + QPoint(20, -3), screen.topLeft() + QPoint(20, 0)},
        {"past the left edge", screen.topLeft() + QPoint(-60, 40),
         screen.topLeft() + QPoint(0, 40)},
        {"past the right edge", QPoint(screen.right() - 20, screen.top() + 50),
         QPoint(screen.right() + 1 - m_tip->width(), screen.top() + 50)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        drag(m_tip.get(), c.drop - m_tip->pos());
        EXPECT_EQ(m_tip->pos(), c.shown);
        EXPECT_TRUE(screen.contains(m_tip->geometry()));
        EXPECT_EQ(storedPlace(), c.shown);
        EXPECT_FALSE(window()->frameGeometry().intersects(m_tip->geometry()));
    }

    // The window moved onto the tip takes it into the stretch.
    window()->move(screen.topLeft());
    expectClearOfControls();
}

TEST_F(AlarmTipDockTest, ARememberedPlaceIsPulledOntoTheScreenAndOffTheWindow)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    window()->setGeometry(screen.left() + 150, screen.top() + 200, 600, 300);
    const struct
    {
        QPoint remembered;
        QPoint shown; // none: in the stretch
    } cases[] = {
        {{5000, -300}, {screen.right() + 1 - m_tip->width(), screen.top()}},
        {{-90, 5000}, {screen.left(), screen.bottom() + 1 - m_tip->height()}},
        {{30, 40}, {30, 40}},
        {screen.topLeft() + QPoint(300, 300), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.remembered.x() << "," << c.remembered.y());
        {
            QSettings file(m_home.filePath("config.ini"), QSettings::IniFormat);
            file.setValue("GUI/alarmtipx", c.remembered.x());
            file.setValue("GUI/alarmtipy", c.remembered.y());
        }
        CAppSettings::resetForTest();
        m_tip = std::make_unique<CDesktopInfoTipWidget>();
        CAlarmTipDock::install(m_tip.get(), window());
        if (c.shown.isNull())
            expectClearOfControls();
        else
            EXPECT_EQ(m_tip->pos(), c.shown);
    }
}

// Clicks, double clicks and the right button's menu leave the tip where it was docked.
TEST_F(AlarmTipDockTest, ClicksWithoutADragKeepItDocked)
{
    CAlarmTipDock::install(m_tip.get(), window());
    m_tip->show();
    const QPoint at = m_tip->mapToGlobal(m_tip->rect().center());
    sendMouse(m_tip.get(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at);
    sendMouse(m_tip.get(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at);
    sendMouse(m_tip.get(), QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, at);
    sendMouse(m_tip.get(), QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at);
    window()->move(150, 90);
    expectClearOfControls();
    EXPECT_EQ(storedPlace(), QPoint(-1, -1));
}

// A window of 1080 px keeps 620 px of its tab bar for the rest and counts 100 px a tab: Home and
// four more show, in a language of short titles or long ones, whether the tip was hidden or
// shown, as pages open (Alarm Info among them) and after the next resize; with the tip shown a
// tab waits only when it would not fit beside it.
class TabsBesideTheTipTest : public AlarmTipDockTest,
                             public testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        AlarmTipDockTest::SetUp();
        if (HasFatalFailure())
            return;
        // As the program starts: its texts, then its skin under the style sheet.
        m_translations = std::make_unique<CAppTranslations>(GetParam());
        qApp->setStyleSheet(skinStyleSheet());
        // The bar's right end on the screen, so that the tip docks wholly in the stretch.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        window()->setGeometry(screen.right() + 1 - 1080, 20, 1080, 700);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window()->tabBar()->width() == 1080; }));
        CAlarmTipDock::install(m_tip.get(), window());
        m_tip->show();
        m_tip->onUpdateUnprocessedInfoNum(12, 12);
    }

    void TearDown() override
    {
        qApp->setStyleSheet(QString());
        AlarmTipDockTest::TearDown();
        m_translations.reset();
    }

    // Home and four more, or all tabs when there are fewer, as the count gives at 1080 px.
    void expectFiveShown()
    {
        CMainTabBar* bar = window()->tabBar();
        const qsizetype all = bar->tabIds().size() + bar->hiddenTabIds().size();
        EXPECT_EQ(bar->tabIds().size(), std::min<qsizetype>(5, all))
            << "free stretch " << bar->freeStretch()->width();
        EXPECT_EQ(bar->usedWidth(), 100 * bar->tabIds().size());
    }

    // No more than five, clear of the tip, and a tab that waits would not fit beside it.
    void expectAsManyAsFitBesideTheTip()
    {
        CMainTabBar* bar = window()->tabBar();
        bar->layout()->activate();
        const QList<int> waiting = bar->hiddenTabIds();
        EXPECT_LE(bar->tabIds().size(), 5);
        if (!waiting.isEmpty() && bar->tabIds().size() < 5) {
            const int free = bar->freeStretch()->width() - m_tip->width() - 2 * CAlarmTipDock::kGap;
            EXPECT_LT(free, bar->tab(waiting.last())->sizeHint().width());
        }
        expectClearOfControls();
    }

    std::unique_ptr<CAppTranslations> m_translations;
};

TEST_P(TabsBesideTheTipTest, FiveTabsShowWhenTheyFit)
{
    if (QLatin1String(GetParam()) != QLatin1String("English"))
        ASSERT_NE(CULPMainWidget::tr("Device Manager"), QStringLiteral("Device Manager"));
    CMainTabBar* bar = window()->tabBar();
    // The operator hid the tip with its menu.
    m_tip->hide();
    for (int page : {6, 7, 12, 8, 9, 10, 11, 14, 16}) {
        SCOPED_TRACE(page);
        window()->onSelectedFuction(page);
        expectFiveShown();
        EXPECT_EQ(bar->currentId(), page);
    }
    QResizeEvent same(bar->size(), bar->size());
    QApplication::sendEvent(bar, &same);
    expectFiveShown();

    m_tip->show();
    expectAsManyAsFitBesideTheTip();
    for (int page : {12, 6, 16}) {
        SCOPED_TRACE(page);
        window()->onSelectedFuction(page);
        expectAsManyAsFitBesideTheTip();
    }
    m_tip->hide();
    expectFiveShown();
}

INSTANTIATE_TEST_SUITE_P(Languages, TabsBesideTheTipTest, testing::Values("English", "Russian"));

} // namespace

// A window that reaches past the screen's edge so far that the screen shows less of the stretch
// than the tip takes does not carry the tip off the screen: it stays wholly on the screen, at
// whichever edge; dragged past an edge, it stops there.
TEST_F(AlarmTipDockTest, StaysWhollyOnTheScreenWhereverTheWindowReaches)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    CAlarmTipDock::install(m_tip.get(), window());
    m_tip->show();
    const struct
    {
        const char* name;
        QPoint at;
    } places[] = {
        {"past the left edge", QPoint(screen.left() - 880, screen.top() + 100)},
        {"past the right edge", QPoint(screen.right() - 40, screen.top() + 100)},
        {"past the top", QPoint(screen.left() + 100, screen.top() - 60)},
        {"on the screen", QPoint(screen.left() + 100, screen.top() + 100)},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.name);
        window()->move(place.at);
        QTest::qWait(0);
        EXPECT_TRUE(screen.contains(m_tip->geometry())) << text(m_tip->geometry());
    }
    expectClearOfControls();
    for (const QPoint offset :
         {QPoint(-3000, 0), QPoint(3000, 0), QPoint(0, -3000), QPoint(0, 3000)}) {
        drag(m_tip.get(), offset);
        EXPECT_TRUE(screen.contains(m_tip->geometry())) << text(m_tip->geometry());
    }
}
