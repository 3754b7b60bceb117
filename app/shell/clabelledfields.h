// The rows of a form of fixed width: a label, its field and an optional small control after the
// field (a button, a mark). The labels stand beside their fields while every field keeps room
// for a typical entry whole, and above them where the longest label, as some language words it,
// would squeeze the fields: the form grows taller, never wider.
#pragma once

#include <QGridLayout>
#include <QString>
#include <vector>

class QLabel;

class CLabelledFields : public QGridLayout
{
    Q_OBJECT

public:
    // typicalEntry: a text the fields' line edits show whole.
    explicit CLabelledFields(const QString& typicalEntry);

    // after: the control after the field, or null.
    void addRow(QLabel* label, QWidget* field, QWidget* after = nullptr);

    // The arrangement follows the width the form gives the rows.
    void setGeometry(const QRect& rect) override;

private:
    struct Row
    {
        QLabel* label;
        QWidget* field;
        QWidget* after;
    };

    // The least width of a field that shows the typical entry whole.
    int room(const QWidget* field) const;
    // The width the rows take with every label beside its field.
    int besideWidth() const;
    void arrange(bool above);

    QString m_typicalEntry;
    std::vector<Row> m_rows;
    bool m_above = false;
};
