// The one owner of the item models the program's trees, lists and tables show: it keeps them
// current from the gateway's signals, so one change shows in every view at once.
#pragma once

#include "ovkclient.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QStandardItem;
class QStandardItemModel;
struct SDK_ChannelNameConfigAll;

class CModelManager : public QObject
{
    Q_OBJECT

public:
    // The numbers are fixed; 2 and 8 name no model.
    enum ModelType
    {
        DeviceTree = 0,
        CheckDeviceTree = 1,
        SearchResult = 3,
        DeviceList = 4,
        ViewProjects = 5,
        AlarmList = 6,
        EMapTree = 7,
    };

    // One number can mean different things in different models.
    enum ItemRole
    {
        ViewIdRole = Qt::UserRole + 1,
        ProcessedRole = Qt::UserRole + 1,
        DeviceKeyRole = Qt::UserRole + 2,
        IdRole = Qt::UserRole + 3,
        ItemTypeRole = Qt::UserRole + 4,
        SingleChannelRole = Qt::UserRole + 5,
        ConnectedRole = Qt::UserRole + 6,
        OwnerDeviceRole = Qt::UserRole + 6,
        AddressRole = Qt::UserRole + 8,
        PortRole = Qt::UserRole + 9,
        CloudIdRole = Qt::UserRole + 10,
        MacRole = Qt::UserRole + 11,
        VendorRole = Qt::UserRole + 12,
        DeviceTypeRole = Qt::UserRole + 13,
        LoginUserRole = Qt::UserRole + 16,
        LoginPasswordRole = Qt::UserRole + 17,
        GroupIdRole = Qt::UserRole + 18,
        LiveRole = Qt::UserRole + 19,
        StreamRole = Qt::UserRole + 28,
        NetmaskRole = Qt::UserRole + 31,
        GatewayRole = Qt::UserRole + 32,
    };

    enum ItemType
    {
        GroupItem = 0,
        DeviceItem = 1,
        ChannelItem = 2,
    };

    static CModelManager* instance();
    // Only after the library was uninitialised: it may still fill a channel-name request.
    static void destroyInstance();

    QStandardItemModel* model(int type) const;
    QStandardItem* groupItem(int tree, long group) const;
    QStandardItem* deviceItem(int type, long device) const;
    QStandardItem* channelItem(int type, long device, int channel, int itemType) const;

    // The default group as the lists show it, in the operator's language.
    static QString defaultGroupName();
    // A group's row as the device trees list it.
    static QStandardItem* newGroupItem(const QString& name, int id, bool checkable);

    static int childCheckState(QStandardItem* item);
    static void setCheckStateRecursive(QStandardItem* item, bool checked);

    // What the LAN search results say of themselves when they are empty: nothing while a search
    // runs or before the first one ends.
    QString searchResultNote() const { return m_searchNote; }

signals:
    void searchResultNoteChanged(const QString& note);
    // The buffer belongs to the manager; the reply hands it back.
    void getChannelName(long device, char* buffer);
    void updateUnprocessedAlarmNum(int total, int unprocessed);

public slots:
    void onTreeItemChanged(QStandardItem* item);
    void onTreeCheckChildChanged(QStandardItem* item);
    void onUpdateChannelName(long device, char* names, int count);
    void onOutputModeConfigChanged(long device, int channel);
    void onGroupAdded(OVK_DeviceGroupInfo group);
    void onDeviceAdded(OVK_DeviceInfo device);
    void onDeviceRemoved(OVK_DeviceInfo device);
    void onGroupRemoved(long group);
    void onDeviceConnected(long device);
    void onDeviceDisconnected(long device);
    void onRealPlayStarted(long device, int channel, int stream);
    void onRealPlayStoped(long device, int channel);
    void onViewProjectAdded(int id, QString name);
    void onDeviceSearched(OVK_LanDeviceInfo device);
    void onDeviceStatusChanged(long device, int status);
    void onUpdateDeviceInfo(OVK_DeviceInfo device);
    void onAlarmInfo(OVK_LogInfo alarm);
    void onStartSearchDevice();
    // A LAN search ended; when none runs any more and the last one brought no row, the search
    // results say that nothing new was found.
    void onSearchDeviceEnded();
    void onClearList();
    void onProcessSatusChanged(int row, bool processed);

private:
    CModelManager();
    ~CModelManager() override;

    void setHeaders();
    void addDeviceListRow(const OVK_DeviceInfo& device);
    void updateDeviceListRow(const OVK_DeviceInfo& device);
    void moveDevice(int tree, QStandardItem* item, int group);
    void markLive(long device, int channel, bool live, int stream);
    void requestChannelNames(long device);
    QString groupName(int group) const;
    void setAlarmProcessed(QStandardItem* status, bool processed);

    QStandardItemModel* m_models[EMapTree + 1] = {};
    // LAN searches running, and the rows the searches since the last start brought.
    int m_searches = 0;
    int m_searchedRows = 0;
    QString m_searchNote;
    bool m_vendorColumn = false;
    int m_unprocessed = 0;
    // Set while the manager itself changes texts, icons or roles of check-tree items: only
    // check-state changes push states up and down.
    bool m_quietTree = false;
    // Translated at the first alarm and kept for the run.
    QStringList m_alarmKinds;
    QStringList m_alarmStates;
    std::vector<std::unique_ptr<SDK_ChannelNameConfigAll>> m_nameRequests;
};
