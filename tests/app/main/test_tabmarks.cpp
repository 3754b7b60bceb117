// Every tab bar of the program tells at a glance which tab is current, in every skin, under the
// style sheet as the program installs it: the current tab carries a mark, a line across it in a
// colour that stands out from its ground and that no other tab shows, and the mark moves with the
// selection. The bars are found, not listed: those of the main window's pages, of the
// configuration window's pages and tool tabs, and the main window's own tab bar.
// When ULP_TAB_SHOTS names a folder, each bar's picture is saved there to be looked at.
#include "capptiming.h"
#include "cfuncwidgetmanager.h"
#include "cmaintab.h"
#include "cmaintabbar.h"
#include "configurationwalk.h"
#include "contrastratio.h"
#include "culpmainwidget.h"
#include "modelfixture.h"

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QSet>
#include <QStackedLayout>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>
#include <vector>

namespace {

// A mark is a line across most of its tab that reads on the tab's ground.
constexpr double kMarkShare = 0.6;
constexpr double kMarkContrast = 3.0;

// One state of a tab bar as the operator sees it: its picture, the shown tabs' rectangles in it
// and the place of the current one among them.
struct BarPicture
{
    QImage picture;
    QList<QRect> tabs;
    int current = -1;
};

QColor groundOf(const QImage& picture, const QRect& rect)
{
    QHash<QRgb, int> counts;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            ++counts[picture.pixel(x, y)];
    QRgb most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(most))
            most = it.key();
    return QColor::fromRgb(most);
}

// The mark of a tab: a colour no pixel outside it shows in the other tabs, reading on the tab's
// ground and filling most of one of its lines; invalid when there is none.
QColor markOf(const BarPicture& bar, int tab)
{
    QSet<QRgb> elsewhere;
    for (int other = 0; other < bar.tabs.size(); ++other) {
        const QRect rect = bar.tabs.at(other);
        for (int y = rect.top(); other != tab && y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                elsewhere.insert(bar.picture.pixel(x, y));
    }
    const QRect rect = bar.tabs.at(tab);
    const QColor ground = groundOf(bar.picture, rect);
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        QHash<QRgb, int> line;
        for (int x = rect.left(); x <= rect.right(); ++x)
            ++line[bar.picture.pixel(x, y)];
        for (auto it = line.cbegin(); it != line.cend(); ++it) {
            if (it.value() >= kMarkShare * rect.width() && !elsewhere.contains(it.key()) &&
                contrastRatio(QColor::fromRgb(it.key()), ground) >= kMarkContrast)
                return QColor::fromRgb(it.key());
        }
    }
    return {};
}

QString ownerName(const QWidget* bar)
{
    for (const QWidget* w = bar->parentWidget(); w; w = w->parentWidget()) {
        if (!qobject_cast<const QTabWidget*>(w) &&
            !QByteArray(w->metaObject()->className()).startsWith("Q"))
            return QString::fromLatin1(w->metaObject()->className());
    }
    return QString::fromLatin1(bar->metaObject()->className());
}

class TabMarks : public ModelFixture, public testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        // The update checker of the main tab bar asks the library nothing here.
        CAppTiming::instance().updateCounterStart = 0;
        ModelFixture::SetUp();
        if (HasFatalFailure())
            return;
        qApp->setStyleSheet(skinStyleSheet());
        logIn();
    }

    void TearDown() override
    {
        m_owned.clear();
        m_window.reset();
        CFuncWidgetManager::destroyInstance();
        qApp->setStyleSheet(QString());
        ModelFixture::TearDown();
        CAppTiming::instance().updateCounterStart = CAppTiming().updateCounterStart;
    }

    void configure(QSettings& settings) override { settings.setValue("GUI/theme", GetParam()); }

    // Selects each shown tab in turn: the tab selected, and it alone, carries a mark.
    void checkEachSelection(const QString& name, int count, const std::function<void(int)>& select,
                            const std::function<BarPicture()>& look, QWidget* shot)
    {
        ++m_bars;
        for (int i = 0; i < count; ++i) {
            select(i);
            QApplication::processEvents();
            const BarPicture bar = look();
            SCOPED_TRACE(qPrintable(QStringLiteral("%1, tab %2 of %3 selected in %4")
                                        .arg(name)
                                        .arg(i)
                                        .arg(bar.tabs.size())
                                        .arg(QLatin1String(GetParam()))));
            ASSERT_EQ(bar.current, i);
            ASSERT_GE(bar.tabs.size(), 2);
            const QColor mark = markOf(bar, i);
            EXPECT_TRUE(mark.isValid()) << "the current tab shows no mark the others lack";
            saveShot(shot, QStringLiteral("%1-%2").arg(name).arg(i));
        }
    }

    void checkTabWidget(QTabWidget* tabs)
    {
        QTabBar* bar = tabs->tabBar();
        // A bar of one tab shows its mark beside a tab that is not current.
        std::unique_ptr<QWidget> probe;
        if (bar->count() < 2) {
            probe = std::make_unique<QWidget>();
            tabs->addTab(probe.get(), QStringLiteral("Probe"));
        }
        const int first = bar->currentIndex();
        QList<int> shown;
        for (int i = 0; i < bar->count(); ++i)
            if (bar->isTabVisible(i))
                shown << i;
        const QString name = ownerName(bar);
        checkEachSelection(
            name, int(shown.size()), [&](int i) { bar->setCurrentIndex(shown.at(i)); },
            [&] {
                BarPicture picture{bar->grab().toImage(), {}, -1};
                for (int index : shown) {
                    if (index == bar->currentIndex())
                        picture.current = int(picture.tabs.size());
                    picture.tabs << (bar->tabRect(index) & bar->rect());
                }
                return picture;
            },
            tabs);
        bar->setCurrentIndex(first);
        if (probe)
            tabs->removeTab(tabs->indexOf(probe.get()));
    }

    // Each tab widget under the root once; one that a holder not yet shown keeps is shown.
    void checkTabWidgetsOf(QWidget* root)
    {
        if (!root)
            return;
        for (QTabWidget* tabs : root->findChildren<QTabWidget*>()) {
            if (m_checked.contains(tabs))
                continue;
            if (!tabs->isVisible())
                tabs->window()->show();
            if (!tabs->isVisible())
                continue;
            m_checked.insert(tabs);
            checkTabWidget(tabs);
        }
    }

    // The top of a bar's owner with the bar and the edge of what lies under it.
    void saveShot(QWidget* owner, const QString& name) const
    {
        const QString folder = qEnvironmentVariable("ULP_TAB_SHOTS");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        const QRect top(0, 0, owner->width(), std::min(owner->height(), 120));
        owner->grab(top).save(
            QStringLiteral("%1/%2-%3.png").arg(folder, QLatin1String(GetParam()), name));
    }

    void showMainWindow()
    {
        m_window = std::make_unique<CULPMainWidget>();
        m_window->setMinimumSize(CAppSettings::minimizeSize());
        m_window->resize(CAppSettings::windowSize());
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }

    std::unique_ptr<CULPMainWidget> m_window;
    std::vector<std::unique_ptr<QWidget>> m_owned;
    QSet<QTabWidget*> m_checked;
    int m_bars = 0;
};

TEST_P(TabMarks, EveryPageShowsItsCurrentTab)
{
    showMainWindow();
    ASSERT_FALSE(HasFatalFailure());
    CFuncWidgetManager* pages = CFuncWidgetManager::instance();
    for (int id = 1; id < 64; ++id) {
        if (!pages->hasPage(id))
            continue;
        m_window->onSelectedFuction(id);
        checkTabWidgetsOf(m_window->pageStack()->currentWidget());
    }
    EXPECT_GT(m_bars, 0);
}

TEST_P(TabMarks, EveryConfigurationPageAndToolTabShowsItsCurrentTab)
{
    ConfigurationWalk walked;
    ASSERT_TRUE(walkConfiguration(
        [this](QWidget* page, const QString&) { checkTabWidgetsOf(page); }, m_owned, &walked));
    EXPECT_GT(m_bars, 0);
}

TEST_P(TabMarks, TheMainWindowsTabBarShowsItsCurrentTab)
{
    showMainWindow();
    ASSERT_FALSE(HasFatalFailure());
    for (int id : {CFuncWidgetManager::PlaybackPage, CFuncWidgetManager::LogPage})
        m_window->onSelectedFuction(id);
    CMainTabBar* bar = m_window->tabBar();
    const QList<int> ids = bar->tabIds();
    checkEachSelection(
        QStringLiteral("CMainTabBar"), int(ids.size()),
        [&](int i) { bar->tab(ids.at(i))->tabButton()->click(); },
        [&] {
            BarPicture picture{bar->grab().toImage(), {}, -1};
            for (int id : bar->tabIds()) {
                if (id == bar->currentId())
                    picture.current = int(picture.tabs.size());
                picture.tabs << bar->tab(id)->geometry();
            }
            return picture;
        },
        bar);
}

INSTANTIATE_TEST_SUITE_P(Skins, TabMarks, testing::Values("default", "midnight"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

} // namespace
