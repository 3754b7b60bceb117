// The device log tab of the log page: a logged-in device's own log, searched by type and time
// and paged 128 entries at a time by the library, each entry shown with its Type and Remark
// texts.
#pragma once

#include "ovkclient.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QWidget>

class QComboBox;
class QDateTimeEdit;
class QStandardItemModel;
class QTableView;
class QToolButton;

class CLogInfoDevice : public QWidget
{
    Q_OBJECT

public:
    // What a device log entry shows: the Type cell, the name of what happened (it only starts
    // the remark) and the Remark cell.
    struct LogTexts
    {
        QString type;
        QString sub;
        QString remark;
    };

    explicit CLogInfoDevice(QWidget* parent = nullptr);

    // The texts of an entry from its type, subtype and content, translated now.
    static LogTexts translateLogRecord(int type, int subtype, const QString& content);

    // Lists these devices (id, name) in place of the ones before.
    void setDevices(const QMap<int, QString>& devices);
    void clearRows();

    QDateTimeEdit* beginEdit() const { return m_begin; }
    QDateTimeEdit* endEdit() const { return m_end; }
    QComboBox* typeList() const { return m_type; }
    QComboBox* deviceList() const { return m_device; }
    QToolButton* searchButton() const { return m_search; }
    QToolButton* previousButton() const { return m_previous; }
    QToolButton* nextButton() const { return m_next; }
    QStandardItemModel* model() const { return m_model; }

public slots:
    void onSearchDeviceLogInfo();
    void onSearchPreviousLogInfo();
    void onSearchNextLogInfo();
    void onDeviceLogInfoSearch(OVK_LogInfo entry);
    void onSetBtnState(long device, int previousAllowed, int nextAllowed);
    void onCurrenIndexDeviceName(int index);
    void onCurrenIndexType(int index);
    void onDateTimeChangedEnd(const QDateTime& end);
    void onDateTimeChangedBegin(const QDateTime& begin);

private:
    void queryPage(int direction);
    // Page buttons only for the criteria of the last search.
    void onCriteriaChanged(const QDateTime& begin, const QDateTime& end, int type, int device);

    QDateTimeEdit* m_begin;
    QDateTimeEdit* m_end;
    QComboBox* m_type;
    QComboBox* m_device;
    QToolButton* m_search;
    QToolButton* m_previous;
    QToolButton* m_next;
    QStandardItemModel* m_model;
    QTableView* m_table;

    int m_searchedType = 0;
    int m_searchedDevice = 0;
    QDateTime m_searchedBegin;
    QDateTime m_searchedEnd;
    bool m_previousAllowed = false;
    bool m_nextAllowed = false;
    LogTexts m_texts;
};
