// The tour editor on a private X server, with a window manager (openbox) and without one: the
// operator closes it, opens it again and picks a split with more windows than it had when it was
// closed; every click goes through XTest. The windows shown for the first time then fill their
// places on the screen and take the operator's clicks anywhere in them.
#include "tourfixture.h"
#include "windowmanagerprocess.h"
#include "xdisplay.h"
#include "xpointer.h"

#include <QAbstractButton>
#include <QButtonGroup>

namespace {

class TourEditorOnX : public TourFixture, public testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        if (!testDisplay().display())
            GTEST_SKIP() << "no X server";
        if (GetParam() && WindowManagerProcess::program().isEmpty())
            GTEST_SKIP() << "openbox is not installed";
        if (GetParam()) {
            ASSERT_TRUE(m_manager.start());
        }
        TourFixture::SetUp();
        if (HasFatalFailure())
            return;
        page()->move(20, 20);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page(), 20000));
        ASSERT_TRUE(shownWhereQtSays(page()));
    }

    void TearDown() override
    {
        TourFixture::TearDown();
        m_manager.stop();
    }

    bool shownWhereQtSays(const QWidget* window) const
    {
        return GetParam() ? framedAndPlaced(window) && WindowManagerProcess::caughtUp()
                          : placed(window);
    }

    // A left click of the X pointer at a point of the widget once the server shows the widget's
    // window there; true once done() holds.
    static bool xClick(QWidget* widget, QPoint at, const std::function<bool()>& done)
    {
        const QPoint global = widget->mapToGlobal(at);
        return QTest::qWaitFor([&] { return topAt(global) == topOf(windowOf(widget->window())); },
                               20000) &&
               runPointerSteps(clickSteps(global, 1, 1), done);
    }

    static bool xClick(QAbstractButton* button)
    {
        bool clicked = false;
        const QMetaObject::Connection seen =
            QObject::connect(button, &QAbstractButton::clicked, [&clicked] { clicked = true; });
        const bool done = xClick(button, button->rect().center(), [&] { return clicked; });
        QObject::disconnect(seen);
        return done;
    }

    // The editor as the operator opens a new project with the page's Add button.
    CTourProjectConfig* xOpenEditor()
    {
        if (!xClick(page()->addButton()))
            return nullptr;
        CTourProjectConfig* editor = page()->editor();
        if (!editor || !QTest::qWaitForWindowExposed(editor, 20000) || !shownWhereQtSays(editor))
            return nullptr;
        return editor;
    }

    static QAbstractButton* splitButton(CTourProjectConfig* editor, int windows)
    {
        auto* splits = editor->splitPanel()->findChild<QButtonGroup*>();
        return splits ? splits->button(windows) : nullptr;
    }

    WindowManagerProcess m_manager;
};

// Windows 17 and 24 as the operator reported them, and the last one of the split.
TEST_P(TourEditorOnX, WindowsFirstShownAfterAReopenFillTheirPlacesAndTakeClicks)
{
    CTourProjectConfig* editor = xOpenEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->grid()->windowCount(0), 4);
    ASSERT_TRUE(xClick(editor->cancelButton()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editor->isVisible(); }));

    ASSERT_EQ(xOpenEditor(), editor);
    QAbstractButton* split = splitButton(editor, 25);
    ASSERT_NE(split, nullptr);
    ASSERT_TRUE(xClick(split));
    CVideoWnd* grid = editor->grid();
    ASSERT_EQ(grid->windowCount(0), 25);

    for (const int index : {16, 23, 24}) {
        SCOPED_TRACE(index);
        CVideoWidget* cell = grid->widgetOf(grid->windowAt(index));
        QSubWidget* surface = cell->surface();
        // Inside the cell's one-pixel frame, where Qt and the server both have it.
        const QRect inside = cell->rect().adjusted(1, 1, -1, -1);
        QRect shown;
        bool viewable = false;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            const bool onServer = xGeometry(windowOf(surface), &shown, &viewable);
            return onServer && viewable && shown == inside && surface->geometry() == inside;
        })) << "Qt "
            << surface->width() << "x" << surface->height() << ", server " << shown.width() << "x"
            << shown.height() << " in " << inside.width() << "x" << inside.height();
        // Near the bottom right corner, far from where a surface left at its first size lies.
        const QPoint corner = inside.bottomRight() - QPoint(8, 8);
        EXPECT_TRUE(xClick(cell, corner, [&] { return grid->activeIndex() == index; }))
            << "active " << grid->activeIndex();
    }
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, TourEditorOnX, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Openbox" : "NoWindowManager");
                         });

} // namespace
