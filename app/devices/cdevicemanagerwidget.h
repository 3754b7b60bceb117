// The device manager page: the devices the last LAN search found on the left, the local
// device list on the right, and the ways to bring devices from one to the other and keep them.
#pragma once

#include "cdropwidget.h"

#include <QAbstractItemDelegate>
#include <QModelIndex>
#include <QString>
#include <memory>

namespace Ui {
class DeviceManagerWidget;
}

class CDeviceEditDlg;
class CItemCBGroupDelegate;
class CItemDeviceNameDelegate;
class CItemModifyIPDelegate;
class CSearchDeviceThread;
class QButtonGroup;
class QCheckBox;
class QTableView;

class CDeviceManagerWidget : public CDropWidget
{
    Q_OBJECT

public:
    explicit CDeviceManagerWidget(QWidget* parent = nullptr);
    // Returns once a running search has ended: the library's search stops at its own time-out.
    ~CDeviceManagerWidget() override;

    CDeviceEditDlg* editDialog() const { return m_editDialog; }
    CSearchDeviceThread* searchThread() const { return m_search; }

public slots:
    void onSearchDevice();
    void onAddSearchedDevice();
    void onAddManual();
    void onRemoveDevice();
    void onDeviceInfo(int id);
    void onDeviceRowAdded(const QModelIndex& parent, int first, int last);
    void onSelectAllSearchDevices(int state);
    void onSelectAllExistDevices(int state);
    void onIPSaved(int row, const QString& ip, int port, const QString& mask,
                   const QString& gateway);
    void onCloseEditDeviceName(QWidget* editor, QAbstractItemDelegate::EndEditHint hint);
    void onEnableAutoModDeviceIP(int state);
    void onEnableSearchShowAddedDevices(int state);
    void onAddGroup();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void setUpTable(QTableView* table, const QList<int>& widths, const QList<int>& nameColumns);
    // The box over column 0 of the table, ticked while every row of its model is.
    QCheckBox* addSelectAll(QTableView* table, int leftMargin);
    void addOperationStrip(int row);
    // The group column of a search row: after the Vendor column when there is one.
    int groupColumn() const;
    bool isCloudUser() const;
    // The logged-in user's settings file; empty when the name could leave data/users/.
    QString userSettingsFile() const;

    std::unique_ptr<Ui::DeviceManagerWidget> m_ui;
    QButtonGroup* m_editButtons;
    CDeviceEditDlg* m_editDialog;
    CSearchDeviceThread* m_search;
    CItemCBGroupDelegate* m_groupDelegate = nullptr;
    CItemModifyIPDelegate* m_addressDelegate = nullptr;
    CItemDeviceNameDelegate* m_nameDelegate = nullptr;
    QCheckBox* m_selectAllSearched = nullptr;
    QCheckBox* m_selectAllAdded = nullptr;
    bool m_vendorColumn = false;
};
