// The device tree frame: the groups, devices and channels of the shared device models, and what
// a click, a double click or a context-menu choice on them asks for, by the panel's mode.
#pragma once

#include <QFrame>
#include <QPersistentModelIndex>

class CDeviceTreeView;
class QAction;
class QMenu;
class QStandardItem;

class CDeviceTree : public QFrame
{
    Q_OBJECT

public:
    // Who shows the tree.
    enum Mode
    {
        LiveMode = 0,
        DeviceRecordMode = 1,
        LocalRecordMode = 2,
        TourMode = 6,
        ConfigMode = 7,
    };

    // What a menu entry or a double click asks for.
    enum Operation
    {
        OpenMainStream = 0,
        OpenSubStream = 1,
        CloseChannel = 2,
        OpenAllMainStream = 3,
        OpenAllSubStream = 4,
        CloseAllChannels = 5,
        RebootDevice = 8,
        SyncTime = 9,
        RemoveGroup = 10,
        Talk = 11,
    };

    CDeviceTree(QWidget* parent, int mode);

    CDeviceTreeView* view() const { return m_view; }
    // The width at which a group of this name shows its name whole, scroll bar and frames
    // included.
    int widthShowingWhole(const QString& groupName) const;
    // Makes the item the view's current one; an item of another model is ignored.
    void setCurrentItem(QStandardItem* item);

signals:
    void realPlay(long device, int channel, int stream);
    void stopRealPlay(long device, int channel);
    void playDevice(long device, int stream);
    void stopDevice(long device);
    void rebootDevice(long device);
    void synDeviceTime(long device);
    void removeGroup(long group);
    void talk(long device);
    // (device, channel): 0 for a device that is not connected, -1 for no channel.
    void channelClicked(long device, int channel);

public slots:
    void onLeftClicked(QModelIndex index);
    void onDoubleClicked(QModelIndex index);
    void onRightClicked(QModelIndex index);
    void onCommand(QAction* action);
    void onDeviceOperation(int operation, long id, int channel);
    void onCheckChanged(QModelIndex index);
    void onRowsInsert(QModelIndex parent, int first, int last);

private:
    void fillMenu(QMenu* menu, const QModelIndex& index) const;
    void addStreamEntries(QMenu* menu, const QModelIndex& index) const;
    void addDeviceEntries(QMenu* menu, long device) const;

    const int m_mode;
    // Persistent: the models change under an open menu when devices come and go.
    QPersistentModelIndex m_current;
    CDeviceTreeView* m_view;
};
