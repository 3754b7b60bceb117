// The part of the map the operator looks at, on a private X server with a window manager
// (openbox) and without one, the pointer and the wheel driven through XTest: zoomed in, a marker
// dragged in edit mode and edit mode left, the view stays, and the pad and a resize go on from
// what it shows.
#include "cemapwidget.h"
#include "emapfixture.h"
#include "skin.h"
#include "windowmanagerprocess.h"
#include "xpointer.h"

#include <QApplication>
#include <QScreen>
#include <QToolButton>

namespace {

class MapCentreX11 : public EMapFixture, public testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        if (!x())
            GTEST_SKIP() << "no X server";
        if (GetParam()) {
            if (WindowManagerProcess::program().isEmpty())
                GTEST_SKIP() << "openbox is not installed";
            ASSERT_TRUE(m_manager.start());
        }
        EMapFixture::SetUp();
        if (HasFatalFailure())
            return;
        qApp->setStyleSheet(skinStyleSheet());
        m_page = std::make_unique<CEMapWidget>();
        m_page->onMapAdded(picture("hall.png", 2400, 1800), "Hall");
        view()->setEditMode(true);
        drop(view(), "7_1", view()->mapFromScene(QPointF(1150, 880)));
        view()->setEditMode(false);
        // The operator's window fills the screen: maximised by the manager, or placed so.
        if (GetParam())
            m_page->showMaximized();
        else
            m_page->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
        m_page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_page.get()));
        ASSERT_TRUE(GetParam() ? framedAndPlaced(m_page.get()) : placed(m_page.get()));
    }

    void TearDown() override
    {
        m_page.reset();
        qApp->setStyleSheet(QString());
        EMapFixture::TearDown();
        m_manager.stop();
    }

    CEMapView* view() const { return m_page->mapView(); }
    QPointF shown() const { return view()->mapToScene(view()->viewport()->rect().center()); }
    QPoint onScreen(QPointF scenePos) const
    {
        return view()->viewport()->mapToGlobal(view()->mapFromScene(scenePos));
    }

    bool click(QWidget* widget, const std::function<bool()>& done)
    {
        return runPointerSteps(clickSteps(widget->mapToGlobal(widget->rect().center()), 1, 1),
                               done);
    }

    // Wheel notches over the map: towards the operator (positive) is larger.
    bool wheel(int notches)
    {
        const QPoint at = view()->viewport()->mapToGlobal(view()->viewport()->rect().center());
        const int wanted = int(view()->zoom()) + notches;
        return runPointerSteps(clickSteps(at, notches > 0 ? 5 : 4, std::abs(notches)),
                               [&] { return int(view()->zoom()) == wanted; });
    }

    WindowManagerProcess m_manager;
    std::unique_ptr<CEMapWidget> m_page;
};

TEST_P(MapCentreX11, AfterAMarkerDragAndLeavingEditModeTheViewGoesOnFromWhatItShows)
{
    auto* marker = static_cast<CMapLabelItem*>(view()->shownScene()->itemById("7_1"));
    ASSERT_NE(marker, nullptr);
    QToolButton* edit = view()->editModeButton();
    ASSERT_TRUE(wheel(4));
    ASSERT_TRUE(click(edit, [&] { return view()->isEditMode(); }));

    const QPointF place = marker->pos();
    const QPoint from = onScreen(place) + marker->labelRect().center();
    // Moved while held, then let go.
    ASSERT_TRUE(runPointerSteps(glideSteps(from, from + QPoint(90, 30)), [&] {
        return marker->pos() != place && !marker->scene()->mouseGrabberItem();
    }));
    // One pixel of the view in scene units, and the rounding to whole units.
    const double slack = 1 / view()->transform().m11() + 1;
    const QPointF seen = shown();

    ASSERT_TRUE(click(edit, [&] { return !view()->isEditMode(); }));
    EXPECT_EQ(edit->text(), "Enter the edit mode");
    EXPECT_NEAR(shown().x(), seen.x(), slack) << "leaving edit mode moved the view";
    EXPECT_NEAR(shown().y(), seen.y(), slack) << "leaving edit mode moved the view";

    auto* up = view()->panel()->findChild<QToolButton*>("up");
    const QPointF before = shown();
    ASSERT_TRUE(click(up, [&] { return shown() != before; }));
    EXPECT_NEAR(shown().x(), seen.x(), slack) << "the pad moved the view from elsewhere";
    EXPECT_NEAR(shown().y(), seen.y() - 50, slack) << "the pad moved the view from elsewhere";

    const QPointF padded = shown();
    const QSize size = view()->size();
    if (GetParam())
        m_page->showNormal();
    m_page->resize(m_page->width() - 200, m_page->height() - 150);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view()->size() != size; }));
    EXPECT_NEAR(shown().x(), padded.x(), slack) << "the resize moved the view";
    EXPECT_NEAR(shown().y(), padded.y(), slack) << "the resize moved the view";
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, MapCentreX11, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Openbox" : "None");
                         });

} // namespace
