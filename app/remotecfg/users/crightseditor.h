// The rights table of the group and user dialogs: one checkable row per right name of a source
// list, in the list's order, a "SelectAll" box that checks or clears every row and is ticked
// while every row is, and the checked rows read back as a record's right list.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringList>
#include <cstdint>
#include <functional>

class QCheckBox;
class QStandardItemModel;
class QTableView;
struct RightNameTable;

class CRightsEditor : public QObject
{
    Q_OBJECT

public:
    // Sets up the view's columns, headers (the dialog's "No." and "Authority") and selection;
    // the editor lives with the view.
    CRightsEditor(QTableView* view, QCheckBox* selectAll, const QStringList& headers);

    // One unchecked row per name; the second column shows the table's text for it, or the name
    // itself without a table.
    void setRows(const QList<QByteArray>& names, const RightNameTable* table);
    // Checks exactly the rows whose name passes.
    void checkRows(const std::function<bool(const QByteArray&)>& wanted);
    QList<QByteArray> names() const { return m_names; }
    bool isChecked(int row) const;

    // The checked rows' names, in row order, into a right list of 128 entries of 32 bytes.
    void readBack(int32_t& count, char (*rights)[32]) const;

public slots:
    void onIsSelectAll(int state);

private:
    QStandardItemModel* m_model;
    QList<QByteArray> m_names;
};

// The names of a record's right list, its count kept within the list.
QList<QByteArray> rightNames(int32_t count, const char (*rights)[32]);
