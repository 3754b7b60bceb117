// Every function of the configuration window in one frame: its form at the same margin from the
// page's edges, and its command buttons in one row at the bottom right, kept apart, each of one
// size and in one place whatever the page.
#include "cloadingoverlay.h"
#include "configfixture.h"
#include "configfunction.h"

#include <QMap>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

namespace {

// The forms' margin, and the least room between two buttons.
constexpr int kMargin = 40;
constexpr int kLeastGap = 6;

struct PageRow
{
    const char* name;
    ConfigFunction function;
    QStringList commands;
};

const QStringList APPLY_OK_CANCEL = {"Apply", "OK", "Cancel"};

const PageRow PAGES[] = {
    {"Network", NetworkFunction, APPLY_OK_CANCEL},
    {"Encode", EncodeFunction, APPLY_OK_CANCEL},
    {"Overlay", OverlayFunction, APPLY_OK_CANCEL},
    {"Camera", CameraFunction, APPLY_OK_CANCEL},
    {"PTZ", PtzFunction, APPLY_OK_CANCEL},
    {"Version", VersionFunction, {"OK"}},
    {"System", SystemFunction, APPLY_OK_CANCEL},
    {"Abnormality", AbnormalityFunction, APPLY_OK_CANCEL},
    {"VideoDetect", VideoDetectFunction, APPLY_OK_CANCEL},
    {"AlarmInput", AlarmInputFunction, APPLY_OK_CANCEL},
    {"AlarmOutput", AlarmOutputFunction, APPLY_OK_CANCEL},
    {"Disk", DiskFunction, {"Cancel"}},
    {"Record", RecordScheduleFunction, APPLY_OK_CANCEL},
    {"Snapshot", SnapScheduleFunction, APPLY_OK_CANCEL},
    {"ToolManager", ToolManagerFunction, APPLY_OK_CANCEL},
};

// The page's command buttons, left to right.
QList<QToolButton*> commandButtons(QWidget* page)
{
    QList<QToolButton*> buttons;
    for (QToolButton* button : page->findChildren<QToolButton*>(QStringLiteral("CommonToolButton"),
                                                                Qt::FindDirectChildrenOnly))
        if (button->isVisibleTo(page))
            buttons << button;
    std::sort(buttons.begin(), buttons.end(),
              [](QToolButton* a, QToolButton* b) { return a->x() < b->x(); });
    return buttons;
}

// Where the rest of the page's own widgets lie: its form.
QRect formRect(QWidget* page, const QList<QToolButton*>& commands)
{
    QRect form;
    for (QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isVisibleTo(page) || qobject_cast<CLoadingOverlay*>(child) ||
            commands.contains(child))
            continue;
        form |= child->geometry();
    }
    return form;
}

// The skin's style sheet for the test's life, as the program runs.
struct SkinSheet
{
    SkinSheet() { qApp->setStyleSheet(skinStyleSheet()); }
    ~SkinSheet() { qApp->setStyleSheet(QString()); }
};

class PageLayout : public ConfigFixture
{};

TEST_F(PageLayout, EveryPageKeepsTheMarginAndOneRowOfButtons)
{
    const SkinSheet sheet;
    const int device = startDevice(recorder(4));
    std::vector<uint8_t> everything(sizeof(SDK_SystemFunction), 1);
    ASSERT_TRUE(m_sim->configStore().setRecord(0, MORROW_CMD_SYSTEM_FUNCTION, -1, everything));
    openWindow();
    bind(device, -1);

    // What the first page to show a button set: the others must match it.
    QMap<QString, QSize> sizes;
    std::optional<int> rowTop;
    std::optional<int> rowRight;
    std::optional<int> gap;
    for (const PageRow& row : PAGES) {
        SCOPED_TRACE(row.name);
        QWidget* page = m_window->functionPage(row.function);
        ASSERT_NE(page, nullptr);
        m_window->onFunctionSelected(row.function);
        // As the operator sees it: with the records in, the loading overlays gone.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const QList<CConfigPageBase*> pages = page->findChildren<CConfigPageBase*>();
                auto* own = qobject_cast<CConfigPageBase*>(page);
                return page->isVisible() && (!own || own->isEnabled()) &&
                       std::all_of(pages.cbegin(), pages.cend(), [](const CConfigPageBase* inner) {
                           return !inner->isVisible() || inner->isEnabled();
                       });
            },
            10000));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

        const QList<QToolButton*> buttons = commandButtons(page);
        QStringList texts;
        for (QToolButton* button : buttons)
            texts << button->text();
        EXPECT_EQ(texts, row.commands);
        if (buttons.isEmpty())
            continue;

        for (int i = 0; i < buttons.size(); ++i) {
            const QRect at = buttons[i]->geometry();
            SCOPED_TRACE(texts[i].toStdString());
            EXPECT_EQ(at.top(), buttons.front()->y()) << "one row";
            const QSize size = sizes.value(texts[i], at.size());
            EXPECT_EQ(at.size(), size) << "the same size on every page";
            sizes.insert(texts[i], size);
            if (i > 0) {
                const int apart = at.left() - buttons[i - 1]->geometry().right() - 1;
                EXPECT_GE(apart, kLeastGap);
                EXPECT_EQ(apart, gap.value_or(apart)) << "the same room on every page";
                gap = apart;
            }
        }
        const QRect last = buttons.back()->geometry();
        EXPECT_EQ(last.bottom(), page->height() - 1 - kMargin) << "at the margin from the bottom";
        EXPECT_EQ(last.right(), page->width() - 1 - kMargin) << "at the margin from the right";
        const QPoint inWindow = page->mapTo(m_window, last.topRight());
        EXPECT_EQ(inWindow.y(), rowTop.value_or(inWindow.y())) << "at one height on every page";
        EXPECT_EQ(inWindow.x(), rowRight.value_or(inWindow.x())) << "at one place on every page";
        rowTop = inWindow.y();
        rowRight = inWindow.x();

        const QRect form = formRect(page, buttons);
        EXPECT_EQ(form.left(), kMargin);
        EXPECT_EQ(form.top(), kMargin);
        EXPECT_LE(form.right(), page->width() - 1 - kMargin);
        EXPECT_LT(form.bottom(), last.top()) << "the form stays above the buttons";
    }
}

} // namespace
