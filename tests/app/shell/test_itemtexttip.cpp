// An item that a tree or table shortens shows its whole text as a tip when the pointer rests on
// it, asked through Qt's own tool-tip event as on the operator's desktop, whichever delegate
// draws it; a text shown whole gets no tip, and an item with a tip of its own keeps it.
#include "cdevicetreedelegate.h"
#include "citemdevicenamedelegate.h"
#include "citemprocessbardelegate.h"
#include "citemtexttip.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <QTreeView>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace {

enum class Kind
{
    Tree,
    Table
};

enum class Drawer
{
    Styled,     // Qt's own, as most views of the program have
    DeviceTree, // the device trees of the live, playback and configuration windows
    DeviceName, // the name column of the device manager's tables
    Progress,   // the record list's length column, which draws its text itself
};

struct Case
{
    const char* name;
    Kind kind;
    Drawer drawer;
    const char* text;
    bool narrow;        // the column is half as wide as the text
    const char* ownTip; // the item's own tip, if any
    const char* tip;    // what the operator reads, empty for no tip
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

const Case CASES[] = {
    {"TreeShortened", Kind::Tree, Drawer::DeviceTree, "Parking entrance north gate", true, "",
     "Parking entrance north gate"},
    {"TreeSimilarName", Kind::Tree, Drawer::DeviceTree, "Parking entrance south gate", true, "",
     "Parking entrance south gate"},
    {"TreeWhole", Kind::Tree, Drawer::DeviceTree, "Parking entrance north gate", false, "", ""},
    {"TreeOwnTip", Kind::Tree, Drawer::DeviceTree, "Parking entrance north gate", true, "Offline",
     "Offline"},
    {"TreeDefaultDelegate", Kind::Tree, Drawer::Styled, "Группа по умолчанию", true, "",
     "Группа по умолчанию"},
    {"TableShortened", Kind::Table, Drawer::DeviceName, "Parking entrance north gate", true, "",
     "Parking entrance north gate"},
    {"TableWhole", Kind::Table, Drawer::DeviceName, "Parking entrance north gate", false, "", ""},
    {"TableMarkupShownAsTyped", Kind::Table, Drawer::Styled, "<b>Gate</b> & yard camera", true, "",
     "<b>Gate</b> & yard camera"},
    {"TableOwnTip", Kind::Table, Drawer::Styled, "Parking entrance north gate", true, "Channel 1",
     "Channel 1"},
    {"TableDrawnByItsDelegate", Kind::Table, Drawer::Progress, "2Hours,1.5GB", true, "",
     "2Hours,1.5GB"},
    {"TableDrawnByItsDelegateWhole", Kind::Table, Drawer::Progress, "2Hours,1.5GB", false, "", ""},
};

QString shownTip()
{
    if (!QToolTip::isVisible())
        return {};
    QTextDocument shown;
    shown.setHtml(QToolTip::text());
    return shown.toPlainText();
}

class ItemTextTip : public testing::TestWithParam<Case>
{
protected:
    void SetUp() override
    {
        CItemTextTip::install();
        QToolTip::hideText();
        ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
    }

    // A view of one group holding the case's item, the column as wide as the case asks.
    QAbstractItemView* makeView(const Case& c)
    {
        auto* item = new QStandardItem(QString::fromUtf8(c.text));
        if (*c.ownTip)
            item->setToolTip(QString::fromUtf8(c.ownTip));
        if (c.kind == Kind::Tree) {
            auto* group = new QStandardItem(QStringLiteral("G"));
            group->appendRow(item);
            m_model.appendRow(group);
            auto* tree = new QTreeView;
            tree->header()->setStretchLastSection(false);
            m_view.reset(tree);
        } else {
            m_model.appendRow(item);
            m_view = std::make_unique<QTableView>();
        }
        m_item = item->index();
        switch (c.drawer) {
        case Drawer::Styled:
            break;
        case Drawer::DeviceTree:
            m_view->setItemDelegate(new CDeviceTreeDelegate(m_view.get(), m_view.get()));
            break;
        case Drawer::DeviceName:
            m_view->setItemDelegate(new CItemDeviceNameDelegate(m_view.get()));
            break;
        case Drawer::Progress:
            m_view->setItemDelegate(new CItemProcessbarDelegate(m_view.get()));
            break;
        }
        m_view->setModel(&m_model);
        if (auto* tree = qobject_cast<QTreeView*>(m_view.get())) {
            tree->expandAll();
            tree->setColumnWidth(0, columnWidth(c));
        } else {
            static_cast<QTableView*>(m_view.get())->setColumnWidth(0, columnWidth(c));
        }
        m_view->resize(600, 200);
        m_view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
        return m_view.get();
    }

    int columnWidth(const Case& c) const
    {
        const int text = QFontMetrics(m_view->font()).horizontalAdvance(QString::fromUtf8(c.text));
        return c.narrow ? text / 2 : text + 150;
    }

    // The pointer rests on the item: Qt sends the view's viewport this event.
    void restOnItem()
    {
        QWidget* viewport = m_view->viewport();
        const QPoint at = m_view->visualRect(m_item).center();
        QHelpEvent event(QEvent::ToolTip, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &event);
    }

    QStandardItemModel m_model;
    std::unique_ptr<QAbstractItemView> m_view;
    QModelIndex m_item;
};

TEST_P(ItemTextTip, ShowsAShortenedTextWholeAndNoTipForAWholeOne)
{
    const Case& c = GetParam();
    QAbstractItemView* view = makeView(c);
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(CItemTextTip::isShortened(view, m_item), c.narrow);
    restOnItem();
    EXPECT_EQ(shownTip(), QString::fromUtf8(c.tip));
}

INSTANTIATE_TEST_SUITE_P(Views, ItemTextTip, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
