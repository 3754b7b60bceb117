// An item that a tree or table shortens shows its whole text as a tip when the pointer rests on
// it, asked through Qt's own tool-tip event as on the operator's desktop, whichever delegate
// draws it and whatever it adds to the text; a text shown whole gets no tip, an item with a tip
// of its own keeps it, and a tip that is up follows its item's changes.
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
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <utility>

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
    int progress = 0;   // per mille, for the record list's length column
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
    {"TableDrawnWithProgress", Kind::Table, Drawer::Progress, "2Hours,1.5GB", true, "",
     "2Hours,1.5GB(45%)", 455},
};

QString shownTip()
{
    if (!QToolTip::isVisible())
        return {};
    QTextDocument shown;
    shown.setHtml(QToolTip::text());
    return shown.toPlainText();
}

class ItemTextTipBase : public testing::Test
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
        item->setData(c.progress, CItemProcessbarDelegate::kProgressRole);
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
        if (auto* tree = qobject_cast<QTreeView*>(m_view.get()))
            tree->expandAll();
        setColumnWidth(columnWidth(c));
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

    QStandardItem* item() const { return m_model.itemFromIndex(m_item); }

    void setColumnWidth(int width)
    {
        if (auto* tree = qobject_cast<QTreeView*>(m_view.get()))
            tree->setColumnWidth(0, width);
        else
            static_cast<QTableView*>(m_view.get())->setColumnWidth(0, width);
    }

    QStandardItemModel m_model;
    std::unique_ptr<QAbstractItemView> m_view;
    QModelIndex m_item;
};

class ItemTextTip : public ItemTextTipBase, public testing::WithParamInterface<Case>
{};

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

using ItemTextTipFollows = ItemTextTipBase;

// A download's length cell, wide enough for its length and size alone: the percentage its
// delegate adds shortens it, and the tip reads the percentage as it rises under the pointer.
TEST_F(ItemTextTipFollows, AProgressCellsTipReadsEachNewPercentage)
{
    const Case c{"Progress", Kind::Table, Drawer::Progress, "1Hours,192.1MB", false, "", ""};
    makeView(c);
    ASSERT_FALSE(HasFailure());
    setColumnWidth(QFontMetrics(m_view->font()).horizontalAdvance(c.text) + 10);
    restOnItem();
    EXPECT_EQ(shownTip(), "");

    item()->setData(100, CItemProcessbarDelegate::kProgressRole);
    restOnItem();
    EXPECT_EQ(shownTip(), "1Hours,192.1MB(10%)");
    for (const auto& [perMille, tip] :
         {std::pair{455, "1Hours,192.1MB(45%)"}, std::pair{1000, "1Hours,192.1MB(100%)"}}) {
        item()->setData(perMille, CItemProcessbarDelegate::kProgressRole);
        EXPECT_TRUE(QTest::qWaitFor([&] { return shownTip() == tip; }, 2000))
            << tip << " shown: " << shownTip().toStdString();
    }
}

// A shortened name that changes under the resting pointer: the tip follows each change, goes
// when the text fits or the item goes, and leaves a tip of another widget alone.
TEST_F(ItemTextTipFollows, ATipFollowsItsItemUntilItFitsOrGoes)
{
    struct Step
    {
        const char* what;
        std::function<void(QStandardItem*)> change;
        const char* tip;
    };
    const Step steps[] = {
        {"renamed", [](QStandardItem* item) { item->setText("Loading dock west door"); },
         "Loading dock west door"},
        {"fits", [](QStandardItem* item) { item->setText("Dock"); }, ""},
    };
    for (const Kind kind : {Kind::Tree, Kind::Table}) {
        for (const Step& step : steps) {
            m_model.clear();
            const Case c{"Name", kind, Drawer::Styled, "Parking entrance north gate", true, "", ""};
            makeView(c);
            ASSERT_FALSE(HasFailure());
            restOnItem();
            ASSERT_EQ(shownTip(), "Parking entrance north gate") << step.what;
            step.change(item());
            EXPECT_TRUE(QTest::qWaitFor([&] { return shownTip() == step.tip; }, 2000))
                << step.what << " shown: " << shownTip().toStdString();
            QToolTip::hideText();
            ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        }
    }

    m_model.clear();
    makeView({"Name", Kind::Table, Drawer::Styled, "Parking entrance north gate", true, "", ""});
    ASSERT_FALSE(HasFailure());
    restOnItem();
    ASSERT_EQ(shownTip(), "Parking entrance north gate");
    m_model.removeRow(0);
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));

    m_model.clear();
    makeView({"Name", Kind::Table, Drawer::Styled, "Parking entrance north gate", true, "", ""});
    ASSERT_FALSE(HasFailure());
    restOnItem();
    ASSERT_EQ(shownTip(), "Parking entrance north gate");
    QToolTip::showText(QPoint(10, 10), "Another tip");
    item()->setText("Loading dock west door");
    QTest::qWait(100);
    EXPECT_EQ(shownTip(), "Another tip");
}

} // namespace
