// The names assistive tools read for the fields of forms and tables: taken from the labels an
// operator reads beside a field, or from a table's row and column.
#include "cfieldnames.h"

#include <QAccessible>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Asks through the accessibility interface, as a screen reader does. That covers a name set on the
// widget as well as one Qt derives from a buddy label, which accessibleName() on the widget would
// miss.
QString accessibleName(QWidget* widget)
{
    const QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    // A widget without an interface reads as an empty name, the same as a field nobody named.
    return face ? face->text(QAccessible::Name) : QString();
}

// The form is the parent from the start, so it owns the label, and buddyOf() can find it whatever
// layout it is put into.
QLabel* label(const QString& text, QWidget* form)
{
    return new QLabel(text, form);
}

struct FormCase
{
    const char* name;
    // Builds the form and gives the field looked at.
    std::function<QWidget*(QWidget* form)> build;
    // An empty string means the field must be left without a name.
    const char* expected;
    // Whether the label before the field becomes its buddy.
    bool buddy;
};

// Widgets in nested layouts are still children of the form, since a layout is no parent widget, so
// searching the field's parent reaches all the labels of a case. The field must have a parent;
// null means no label points to it.
QLabel* buddyOf(const QWidget* field)
{
    const QList<QLabel*> labels = field->parentWidget()->findChildren<QLabel*>();
    for (QLabel* candidate : labels)
        if (candidate->buddy() == field)
            return candidate;
    return nullptr;
}

TEST(FieldNames, NamesEachFieldByTheLabelBeforeItInItsRow)
{
    const FormCase cases[] = {
        {"grid row",
         [](QWidget* form) -> QWidget* {
             auto* grid = new QGridLayout(form);
             auto* field = new QLineEdit(form);
             grid->addWidget(label("Gateway", form), 0, 0);
             // Column 1 stays empty: the label need not stand in the cell right beside the field.
             grid->addWidget(field, 0, 2);
             return field;
         },
         "Gateway", true},
        {"box row, the mnemonic's mark left out",
         [](QWidget* form) -> QWidget* {
             auto* row = new QHBoxLayout(form);
             auto* field = new QSlider(Qt::Horizontal, form);
             // A single & marks the mnemonic and is dropped, while && stands for one real &, which
             // gives "Step & pace".
             row->addWidget(label("S&tep && pace", form));
             row->addWidget(field);
             // A label after the field, here a value, must not replace the one before it.
             row->addWidget(label("5", form));
             return field;
         },
         "Step & pace", true},
        {"second end of a range",
         [](QWidget* form) -> QWidget* {
             auto* grid = new QGridLayout(form);
             auto* lower = new QLineEdit(form);
             auto* upper = new QLineEdit(form);
             grid->addWidget(label("Time", form), 0, 0);
             grid->addWidget(lower, 0, 1);
             // This is the nearest label before the upper field, yet it only joins the range, so
             // the search has to go past it and past the lower field to "Time".
             grid->addWidget(label("--", form), 0, 2);
             grid->addWidget(upper, 0, 3);
             grid->addWidget(label("ms", form), 0, 4);
             return upper;
         },
         "Time", false},
        {"row nested in a grid cell",
         [](QWidget* form) -> QWidget* {
             auto* grid = new QGridLayout(form);
             auto* nested = new QHBoxLayout;
             auto* field = new QComboBox(form);
             // The nested row holds no label itself, so the name has to come from the grid row
             // around it.
             nested->addWidget(field);
             grid->addWidget(label("Channel", form), 0, 0);
             grid->addLayout(nested, 0, 1);
             return field;
         },
         "Channel", false},
        {"column nested in a grid cell",
         [](QWidget* form) -> QWidget* {
             auto* grid = new QGridLayout(form);
             auto* column = new QVBoxLayout;
             auto* field = new QLineEdit(form);
             // With two fields stacked in the cell, the grid's label must not be given to the
             // lower one, which stays unnamed.
             column->addWidget(new QLineEdit(form));
             column->addWidget(field);
             grid->addWidget(label("Picture", form), 0, 0);
             grid->addLayout(column, 0, 1);
             return field;
         },
         "", false},
        {"label already another field's buddy",
         [](QWidget* form) -> QWidget* {
             auto* row = new QHBoxLayout(form);
             auto* first = new QLineEdit(form);
             auto* second = new QLineEdit(form);
             QLabel* shared = label("Address", form);
             // A QLabel has a single buddy. The second field may take the text as its name, but
             // must not take the buddy away from the first.
             shared->setBuddy(first);
             row->addWidget(first);
             row->addWidget(shared);
             row->addWidget(second);
             return second;
         },
         "Address", false},
        {"only a unit after it",
         [](QWidget* form) -> QWidget* {
             auto* row = new QHBoxLayout(form);
             auto* field = new QLineEdit(form);
             row->addWidget(field);
             row->addWidget(label("Seconds", form));
             return field;
         },
         "", false},
        {"label above it in a column",
         [](QWidget* form) -> QWidget* {
             auto* column = new QVBoxLayout(form);
             auto* field = new QLineEdit(form);
             column->addWidget(label("Reason", form));
             column->addWidget(field);
             return field;
         },
         "", false},
        {"named already",
         [](QWidget* form) -> QWidget* {
             auto* row = new QHBoxLayout(form);
             auto* field = new QToolButton(form);
             // A name set beforehand wins over the label in front, and no buddy is made either.
             field->setAccessibleName("Add");
             row->addWidget(label("Devices", form));
             row->addWidget(field);
             return field;
         },
         "Add", false},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh form for each case; it deletes the labels, fields and layouts built on it when
        // the turn ends.
        QWidget form;
        QWidget* field = c.build(&form);
        CFieldNames::byLabels(&form);
        EXPECT_EQ(accessibleName(field), QString::fromUtf8(c.expected));
        EXPECT_EQ(buddyOf(field) != nullptr, c.buddy);
    }
}

// A table as a week's schedule lays it out: a heading row that also holds a control, a label
// leading each row, and a column of two fields side by side.
class TableNames : public testing::Test
{
protected:
    void SetUp() override
    {
        m_grid->addWidget(label("Week", &m_form), 0, 0);
        // Spans columns 1 and 2, so this control, not a label, stands above both the start and the
        // end field.
        m_grid->addWidget(m_week, 0, 1, 1, 2);
        m_grid->addWidget(label("General", &m_form), 0, 3);
        m_grid->addWidget(label("1", &m_form), 0, 4);
        m_grid->addWidget(label("Period 1", &m_form), 1, 0);
        m_grid->addWidget(m_start, 1, 1);
        m_grid->addWidget(m_end, 1, 2);
        m_grid->addWidget(m_general, 1, 3);
        // Both buttons share cell (1, 4), so they come under the one heading "1" and get the same
        // name.
        auto* pair = new QHBoxLayout;
        pair->addWidget(m_first);
        pair->addWidget(m_second);
        m_grid->addLayout(pair, 1, 4);
    }

    // Has to stay the first member: the initialisers below use it as parent, and members are built
    // in the order they are declared.
    QWidget m_form;
    QGridLayout* m_grid = new QGridLayout(&m_form);
    QComboBox* m_week = new QComboBox(&m_form);
    QTimeEdit* m_start = new QTimeEdit(&m_form);
    QTimeEdit* m_end = new QTimeEdit(&m_form);
    QToolButton* m_general = new QToolButton(&m_form);
    QToolButton* m_first = new QToolButton(&m_form);
    QToolButton* m_second = new QToolButton(&m_form);
};

TEST_F(TableNames, NamesEachFieldByItsRowAndHeading)
{
    // The name is the row's label, a comma and the heading of the column: row 1 and column 3 give
    // "Period 1, General".
    CFieldNames::byRowAndHeading(m_grid);
    EXPECT_EQ(accessibleName(m_general), "Period 1, General");
    EXPECT_EQ(accessibleName(m_first), "Period 1, 1");
    EXPECT_EQ(accessibleName(m_second), "Period 1, 1");
    // A control above them is no heading, and the heading row is no row of the table.
    EXPECT_EQ(accessibleName(m_start), "");
    EXPECT_EQ(accessibleName(m_end), "");
    EXPECT_EQ(accessibleName(m_week), "");
}

TEST_F(TableNames, LeavesFieldsWithoutHeadingToTheirLabels)
{
    // The table pass goes first and the label pass fills what it left empty. A field already named
    // keeps its name, so m_general is not cut down to "Period 1".
    CFieldNames::byRowAndHeading(m_grid);
    CFieldNames::byLabels(&m_form);
    EXPECT_EQ(accessibleName(m_general), "Period 1, General");
    // No heading stands above these two, so both fall back to the label leading their row and
    // share one name.
    EXPECT_EQ(accessibleName(m_start), "Period 1");
    EXPECT_EQ(accessibleName(m_end), "Period 1");
    EXPECT_EQ(accessibleName(m_week), "Week");
}

} // namespace
