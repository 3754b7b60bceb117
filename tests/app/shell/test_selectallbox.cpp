// A "Select All" box over a list of check boxes shows whether every row is ticked, whatever
// ticks or clears the rows, and still ticks or clears them all when the operator uses it.
#include "cselectallbox.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <functional>
#include <gtest/gtest.h>

namespace {

QStandardItem* row(bool ticked)
{
    auto* item = new QStandardItem(QStringLiteral("right"));
    item->setCheckable(true);
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    return item;
}

QList<bool> ticks(const QStandardItemModel& model)
{
    QList<bool> list;
    for (int r = 0; r < model.rowCount(); ++r)
        list << (model.item(r)->checkState() == Qt::Checked);
    return list;
}

// The box over three rows, its owner ticking or clearing every row at the box's word, as the
// pages connect theirs.
class SelectAllBoxTest : public testing::Test
{
protected:
    void SetUp() override
    {
        for (bool ticked : {false, false, false})
            m_model.appendRow(row(ticked));
        QObject::connect(&m_box, &QCheckBox::stateChanged, &m_box, [this](int state) {
            for (int r = 0; r < m_model.rowCount(); ++r)
                m_model.item(r)->setCheckState(state == Qt::Checked ? Qt::Checked : Qt::Unchecked);
        });
        CSelectAllBox::follow(&m_box, &m_model);
    }

    QStandardItemModel m_model;
    QCheckBox m_box;
};

TEST_F(SelectAllBoxTest, IsTickedExactlyWhileEveryRowIs)
{
    QSignalSpy heard(&m_box, &QCheckBox::stateChanged);
    const struct
    {
        const char* step;
        std::function<void(QStandardItemModel&)> act;
        bool ticked;
        QList<bool> rows;
    } steps[] = {
        {"rows ticked one by one, not yet all",
         [](QStandardItemModel& m) {
             m.item(0)->setCheckState(Qt::Checked);
             m.item(2)->setCheckState(Qt::Checked);
         },
         false,
         {true, false, true}},
        {"the last row ticked",
         [](QStandardItemModel& m) { m.item(1)->setCheckState(Qt::Checked); },
         true,
         {true, true, true}},
        {"one row cleared: the others stay",
         [](QStandardItemModel& m) { m.item(1)->setCheckState(Qt::Unchecked); },
         false,
         {true, false, true}},
        {"the cleared row removed",
         [](QStandardItemModel& m) { m.removeRow(1); },
         true,
         {true, true}},
        {"a new row, not ticked",
         [](QStandardItemModel& m) { m.appendRow(row(false)); },
         false,
         {true, true, false}},
        {"a new row, ticked, over a ticked list",
         [](QStandardItemModel& m) {
             m.item(2)->setCheckState(Qt::Checked);
             m.insertRow(0, row(true));
         },
         true,
         {true, true, true, true}},
        {"the rows refilled, all ticked",
         [](QStandardItemModel& m) {
             m.clear();
             for (int r = 0; r < 2; ++r)
                 m.appendRow(row(true));
         },
         true,
         {true, true}},
        {"every row gone", [](QStandardItemModel& m) { m.clear(); }, false, {}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.act(m_model);
        EXPECT_EQ(m_box.isChecked(), s.ticked);
        EXPECT_EQ(ticks(m_model), s.rows);
    }
    // Following the rows is not the operator's word: nothing ticked or cleared them for it.
    EXPECT_TRUE(heard.isEmpty());
}

// The way back: the operator's click still ticks every row, also after a row was cleared by hand
// under a ticked box, and clears every row, also rows ticked by hand.
TEST_F(SelectAllBoxTest, AClickTicksOrClearsEveryRow)
{
    m_model.item(1)->setCheckState(Qt::Checked);
    ASSERT_FALSE(m_box.isChecked());
    m_box.click();
    EXPECT_TRUE(m_box.isChecked());
    EXPECT_EQ(ticks(m_model), QList<bool>({true, true, true}));
    m_model.item(0)->setCheckState(Qt::Unchecked);
    ASSERT_FALSE(m_box.isChecked());
    m_box.click();
    EXPECT_TRUE(m_box.isChecked());
    EXPECT_EQ(ticks(m_model), QList<bool>({true, true, true}));
    m_box.click();
    EXPECT_FALSE(m_box.isChecked());
    EXPECT_EQ(ticks(m_model), QList<bool>({false, false, false}));
}

// Changes to other columns or other roles of the rows leave the box as it is.
TEST_F(SelectAllBoxTest, FollowsOnlyTheTicksOfItsColumn)
{
    QStandardItemModel model;
    for (int r = 0; r < 2; ++r) {
        auto* other = new QStandardItem;
        other->setCheckable(true);
        model.appendRow({row(true), other});
    }
    QCheckBox box;
    CSelectAllBox::follow(&box, &model);
    ASSERT_TRUE(box.isChecked());
    model.item(0, 1)->setCheckState(Qt::Unchecked);
    model.item(0, 0)->setText(QStringLiteral("renamed"));
    EXPECT_TRUE(box.isChecked());
}

} // namespace
