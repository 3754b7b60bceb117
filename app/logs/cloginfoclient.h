// The client log tab of the log page: the operation or alarm log the program keeps in its
// client log store, filtered by kind and time and read 128 rows a page.
#pragma once

#include "ovkclient.h"

#include <QWidget>

class QComboBox;
class QDateTimeEdit;
class QStandardItemModel;
class QTableView;
class QToolButton;

class CLogInfoClient : public QWidget
{
    Q_OBJECT

public:
    explicit CLogInfoClient(QWidget* parent = nullptr);

    // The Type cell of a client log row.
    static QString typeText(int logType, int subLogType);

    QDateTimeEdit* beginEdit() const { return m_begin; }
    QDateTimeEdit* endEdit() const { return m_end; }
    QComboBox* typeList() const { return m_type; }
    QComboBox* subtypeList() const { return m_subtype; }
    QToolButton* searchButton() const { return m_search; }
    QToolButton* previousButton() const { return m_previous; }
    QToolButton* nextButton() const { return m_next; }
    QStandardItemModel* model() const { return m_model; }

public slots:
    void onChangeTypeItem(int index);
    void onSearchLogInfo();
    void onSearchPreviousLogInfo();
    void onSearchNextLogInfo();
    void onQueryLogInfoResult(OVK_LogInfo row);
    void ongetQueryLogInfoNumResult(int page, int count, int firstId, int lastId);
    void onClearLogInfo();

private:
    void queryPage(int direction);

    QTableView* m_table;
    QDateTimeEdit* m_begin;
    QDateTimeEdit* m_end;
    QComboBox* m_type;
    QComboBox* m_subtype;
    QToolButton* m_search;
    QStandardItemModel* m_model;
    QToolButton* m_previous;
    QToolButton* m_next;
};
