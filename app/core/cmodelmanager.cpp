/*
 * Holds the item models behind the device trees, the device list, the search results, the view
 * projects and the alarm list, and changes them as the gateway's signals arrive. Rows are found
 * again by walking a model and comparing the roles stored on its items, so the roles, not the
 * shown texts, identify a device, channel or group. Groups have to arrive before their devices,
 * because a device is hung under its group's item. Later changes to the trees raise m_quietTree,
 * which keeps the check box handler from reacting to them. Channel names take a round trip of
 * their own: a buffer goes out with a signal and is recognised by its address when the reply
 * comes.
 */
#include "cmodelmanager.h"

#include "alarmstate.h"
#include "cglobaldata.h"
#include "cgloballogic.h"
#include "morrow.h"
#include "skin.h"

#include <QBrush>
#include <QColor>
#include <QIcon>
#include <QScopedValueRollback>
#include <QStandardItemModel>
#include <algorithm>
#include <iterator>

namespace {

// Null until the first instance() and again after destroyInstance().
CModelManager* g_modelManager = nullptr;

// The two trees hold the same groups and devices, so most handlers loop over both. They differ in
// the channels: the checkable tree has them from the moment a multi-channel device is added, the
// plain one only while the device is connected.
constexpr int kTrees[] = {CModelManager::DeviceTree, CModelManager::CheckDeviceTree};
// The DeviceType of a device shown without channel rows; its own item then carries the channel's
// live and stream roles.
constexpr int kSingleChannelType = 2;
// The StreamRole value of a channel that shows no live video.
constexpr int kStreamNone = 2;
// Device list columns.
constexpr int kListName = 1;
constexpr int kListCloudId = 2;
constexpr int kListAddress = 3;
constexpr int kListGroup = 4;
constexpr int kListStatus = 5;
// Has to match the place of the status cell in the row that onAlarmInfo inserts.
constexpr int kAlarmStatusColumn = 1;

// Reads at most N bytes, so a field filled to its last byte without a terminating zero is not read
// past its end. The array is taken by reference so that N comes from its type; a plain char
// pointer does not compile here.
template <size_t N> QString text8(const char (&field)[N])
{
    return QString::fromLocal8Bit(field, int(qstrnlen(field, N)));
}

QIcon skinIcon(const char* path)
{
    return QIcon(skinPath() + QLatin1String(path));
}

QStandardItem* textItem(const QString& text, bool editable)
{
    auto* item = new QStandardItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    item->setEditable(editable);
    return item;
}

// The first cell of a device list or search row. It shows only a check box, and the callers store
// the row's data in its roles.
QStandardItem* checkItem()
{
    auto* item = new QStandardItem(QString());
    item->setCheckable(true);
    item->setEditable(false);
    return item;
}

// Channels count from 0 in the code and from 1 on screen: index 0 reads "Channel1".
QString channelText(int index)
{
    return CModelManager::tr("Channel") + QString::number(index + 1);
}

// Builds a channel row that belongs to no model yet. IdRole holds the channel's index within the
// device, so the device itself goes into OwnerDeviceRole; the cast is needed because QVariant has
// no constructor for long.
QStandardItem* channelItem(long device, int index, bool checkable)
{
    auto* item = new QStandardItem(skinIcon("/icons/Channel_Disconnected.png"), channelText(index));
    item->setData(CModelManager::ChannelItem, CModelManager::ItemTypeRole);
    item->setData(0, CModelManager::SingleChannelRole);
    item->setData(index, CModelManager::IdRole);
    item->setData(qlonglong(device), CModelManager::OwnerDeviceRole);
    item->setEditable(false);
    item->setCheckable(checkable);
    return item;
}

QString addressText(const QString& address, int port)
{
    return QStringLiteral("%1:%2").arg(address).arg(port);
}

// Joins two fields with an underscore, chosen by vendor: a native device with serial S1 and MAC M1
// gives "S1_M1", an ONVIF or JC one gives "S1_S1". Other vendors get an empty key.
QString deviceKey(const OVK_LanDeviceInfo& device)
{
    switch (device.Vendor) {
    case OVK_VENDOR_NATIVE:
        return text8(device.SerialNO) + QLatin1Char('_') + text8(device.MAC);
    case OVK_VENDOR_ONVIF:
    case OVK_VENDOR_JC:
        return text8(device.SerialNO) + QLatin1Char('_') + text8(device.SerialNO);
    default:
        return QString();
    }
}

QString vendorName(int vendor)
{
    switch (vendor) {
    case OVK_VENDOR_NATIVE:
        return CModelManager::tr("RQ");
    case OVK_VENDOR_ONVIF:
        return CModelManager::tr("Onvif");
    case OVK_VENDOR_DAHUA:
        return CModelManager::tr("DH");
    case OVK_VENDOR_JC:
        return CModelManager::tr("JC");
    default:
        return QString();
    }
}

void setDeviceIcon(QStandardItem* item, bool single, bool connected)
{
    if (single)
        item->setIcon(
            skinIcon(connected ? "/icons/IPC_Connected.png" : "/icons/IPC_Disconnected.png"));
    else
        item->setIcon(
            skinIcon(connected ? "/icons/DVR_Connected.png" : "/icons/DVR_Disconnected.png"));
}

} // namespace

// The first call builds the models and connects them to the gateway. Signals sent before that are
// lost to the models, so it has to come before the groups and devices are loaded.
CModelManager* CModelManager::instance()
{
    if (!g_modelManager)
        g_modelManager = new CModelManager;
    return g_modelManager;
}

// The models are children of the manager and go with it, so pointers obtained from model() are
// dead afterwards. Clearing the pointer lets a later instance() build a new manager instead of
// returning the deleted one.
void CModelManager::destroyInstance()
{
    delete g_modelManager;
    g_modelManager = nullptr;
}

CModelManager::CModelManager()
{
    for (int type :
         {DeviceTree, CheckDeviceTree, SearchResult, DeviceList, ViewProjects, AlarmList, EMapTree})
        m_models[type] = new QStandardItemModel(this);
    // The first call of the gateway starts the library.
    m_vendorColumn = unsigned(CGlobalLogic::instance()->getVendorCap()) > 1;
    // Needs m_vendorColumn, which decides whether the search results get a vendor column. The
    // unsigned cast above turns a negative answer into a very large number, so only 0 and 1 leave
    // the column out.
    setHeaders();

    // A queued signal can carry only argument types known to Qt's meta-type system, so the structs
    // are registered before the connections that deliver them.
    qRegisterMetaType<OVK_DeviceInfo>("OVK_DeviceInfo");
    qRegisterMetaType<OVK_LanDeviceInfo>("OVK_LanDeviceInfo");
    // The channel-name reply comes from the library's thread with the buffer pointer.
    qRegisterMetaType<char*>("char*");
    CGlobalLogic* gateway = CGlobalLogic::instance();
    // Only this tree has check boxes, so the plain tree's changes need no handler.
    connect(m_models[CheckDeviceTree], &QStandardItemModel::itemChanged, this,
            &CModelManager::onTreeItemChanged);
    // The two halves of a name request: getChannelName hands the gateway a buffer to fill, and
    // updateChannelNames brings back a pointer by which onUpdateChannelName finds that buffer.
    connect(this, &CModelManager::getChannelName, gateway, &CGlobalLogic::onGetChannelName);
    connect(gateway, &CGlobalLogic::updateChannelNames, this, &CModelManager::onUpdateChannelName);
    connect(gateway, &CGlobalLogic::outputModeConfigChanged, this,
            &CModelManager::onOutputModeConfigChanged);
    connect(gateway, &CGlobalLogic::groupAdded, this, &CModelManager::onGroupAdded);
    connect(gateway, &CGlobalLogic::deviceAdded, this, &CModelManager::onDeviceAdded);
    connect(gateway, &CGlobalLogic::deviceRemoved, this, &CModelManager::onDeviceRemoved);
    connect(gateway, &CGlobalLogic::groupRemoved, this, &CModelManager::onGroupRemoved);
    connect(gateway, &CGlobalLogic::deviceConnected, this, &CModelManager::onDeviceConnected);
    connect(gateway, &CGlobalLogic::deviceDisconected, this, &CModelManager::onDeviceDisconnected);
    connect(gateway, &CGlobalLogic::realPlayStarted, this, &CModelManager::onRealPlayStarted);
    connect(gateway, &CGlobalLogic::realPlayStoped, this, &CModelManager::onRealPlayStoped);
    connect(gateway, &CGlobalLogic::viewProjectAdded, this, &CModelManager::onViewProjectAdded);
    connect(gateway, &CGlobalLogic::searchedOneDevice, this, &CModelManager::onDeviceSearched);
    connect(gateway, &CGlobalLogic::updateDeviceStatus, this,
            &CModelManager::onDeviceStatusChanged);
    connect(gateway, &CGlobalLogic::updateDeviceInfo, this, &CModelManager::onUpdateDeviceInfo);
    qRegisterMetaType<OVK_LogInfo>("OVK_LogInfo");
    connect(gateway, &CGlobalLogic::alarmInfo, this, &CModelManager::onAlarmInfo);
}

CModelManager::~CModelManager() = default;

// The order of the search headers has to match the cells that onDeviceSearched appends. With the
// vendor column Group is column 5, without it column 4.
void CModelManager::setHeaders()
{
    QStringList search = {QString(), tr("Name"), tr("Cloud ID"), tr("IP/Port")};
    if (m_vendorColumn)
        search << tr("Vendor");
    search << tr("Group");
    m_models[SearchResult]->setHorizontalHeaderLabels(search);
    // Seven headers stand over rows of six items: addDeviceListRow puts nothing under Operation,
    // so item(row, 6) is null unless someone else sets it.
    m_models[DeviceList]->setHorizontalHeaderLabels({QString(), tr("Name"), tr("Cloud ID"),
                                                     tr("IP/Port"), tr("Group"), tr("Status"),
                                                     tr("Operation")});
    m_models[AlarmList]->setHorizontalHeaderLabels({tr("No."), tr("Processing Status"),
                                                    tr("Alarm Type"), tr("Time"), tr("Device"),
                                                    tr("Channel")});
}

// Null for a type outside the array, so callers with an unchecked number have to test the result.
QStandardItemModel* CModelManager::model(int type) const
{
    if (type < 0 || type >= int(std::size(m_models)))
        return nullptr;
    return m_models[type];
}

// Searches the top level of one of the two trees. Null for any other model type and for a group
// the tree does not hold.
QStandardItem* CModelManager::groupItem(int tree, long group) const
{
    if (tree != DeviceTree && tree != CheckDeviceTree)
        return nullptr;
    QStandardItemModel* m = m_models[tree];
    for (int row = 0; row < m->rowCount(); ++row) {
        QStandardItem* item = m->item(row);
        // The item type is compared as well because an item without IdRole reads as 0, which is
        // the ID of the default group.
        if (item && item->data(ItemTypeRole).toInt() == GroupItem &&
            item->data(IdRole).toLongLong() == group)
            return item;
    }
    return nullptr;
}

// In the device list a device is a row, and the result is its first cell, the one that carries
// IdRole. In the trees it is a child of a group item, so every group is searched. Null when the
// device is not there or the type is another model.
QStandardItem* CModelManager::deviceItem(int type, long device) const
{
    if (type == DeviceList) {
        QStandardItemModel* m = m_models[DeviceList];
        for (int row = 0; row < m->rowCount(); ++row) {
            QStandardItem* item = m->item(row);
            if (item && item->data(IdRole).toLongLong() == device)
                return item;
        }
        return nullptr;
    }
    if (type != DeviceTree && type != CheckDeviceTree)
        return nullptr;
    QStandardItemModel* m = m_models[type];
    for (int row = 0; row < m->rowCount(); ++row) {
        QStandardItem* group = m->item(row);
        if (!group || group->data(ItemTypeRole).toInt() != GroupItem)
            continue;
        for (int child = 0; child < group->rowCount(); ++child) {
            QStandardItem* item = group->child(child);
            if (item && item->data(ItemTypeRole).toInt() == DeviceItem &&
                item->data(IdRole).toLongLong() == device)
                return item;
        }
    }
    return nullptr;
}

// Finds a channel by its IdRole and item type below the device. In the plain tree a multi-channel
// device that is offline has no child rows, so the result is null until it connects.
QStandardItem* CModelManager::channelItem(int type, long device, int channel, int itemType) const
{
    QStandardItem* owner = deviceItem(type, device);
    if (!owner)
        return nullptr;
    // A single-channel device without child rows answers for its channel, whatever channel number
    // was asked for.
    if (owner->rowCount() == 0 && owner->data(SingleChannelRole).toInt() == 1)
        return owner;
    for (int row = 0; row < owner->rowCount(); ++row) {
        QStandardItem* item = owner->child(row);
        if (item && item->data(ItemTypeRole).toInt() == itemType &&
            item->data(IdRole).toInt() == channel)
            return item;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Check boxes
// ---------------------------------------------------------------------------------------------

int CModelManager::childCheckState(QStandardItem* item)
{
    QStandardItem* parent = item->parent();
    // A top-level item has no siblings to compare with and answers with its own state.
    if (!parent)
        return item->checkState();
    // Sums up the item and its siblings for their parent's box. As soon as both flags are up the
    // answer is mixed: with checked, checked, unchecked the loop returns at the third row and
    // reads no further. The item itself is one of the rows, so the Checked at the end cannot come
    // from an empty parent.
    bool checked = false;
    bool unchecked = false;
    for (int row = 0; row < parent->rowCount(); ++row) {
        const QStandardItem* child = parent->child(row);
        if (!child)
            continue;
        const Qt::CheckState state = child->checkState();
        if (state == Qt::PartiallyChecked)
            return Qt::PartiallyChecked;
        (state == Qt::Checked ? checked : unchecked) = true;
        if (checked && unchecked)
            return Qt::PartiallyChecked;
    }
    return unchecked ? Qt::Unchecked : Qt::Checked;
}

// Sets the whole branch, children before the item itself. Outside a quiet section each real change
// sends itemChanged and re-enters onTreeItemChanged; this ends because setting a state the item
// already has sends nothing.
void CModelManager::setCheckStateRecursive(QStandardItem* item, bool checked)
{
    for (int row = 0; row < item->rowCount(); ++row)
        if (QStandardItem* child = item->child(row))
            setCheckStateRecursive(child, checked);
    if (item->isCheckable())
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// Passes a tick on: from a group or device down to everything below it, from a channel up to its
// device. A change to a device's box does not climb to the group.
void CModelManager::onTreeItemChanged(QStandardItem* item)
{
    // itemChanged is also sent for new texts, icons and roles. Without the flag, renaming a
    // channel or changing its icon would run the check box logic as if the user had clicked.
    if (m_quietTree || !item || !item->isCheckable())
        return;
    const int type = item->data(ItemTypeRole).toInt();
    if (type == GroupItem || type == DeviceItem)
        setCheckStateRecursive(item, item->checkState() == Qt::Checked);
    else if (type == ChannelItem)
        onTreeCheckChildChanged(item);
}

void CModelManager::onTreeCheckChildChanged(QStandardItem* item)
{
    const int state = childCheckState(item);
    QStandardItem* parent = item->parent();
    if (!parent || !parent->isCheckable())
        return;
    // A mixed result reaches the parent only if its box can show three states. The device items
    // made here are plain two-state ones, so with one of two channels ticked the device's box
    // stays as it was.
    if (state == Qt::PartiallyChecked) {
        if (parent->isUserTristate() || parent->isAutoTristate())
            parent->setCheckState(Qt::PartiallyChecked);
    } else {
        parent->setCheckState(Qt::CheckState(state));
    }
}

// ---------------------------------------------------------------------------------------------
// Groups and devices
// ---------------------------------------------------------------------------------------------

void CModelManager::onGroupAdded(OVK_DeviceGroupInfo group)
{
    // Group 0 is shown under the translated default name instead of the name in the record.
    const QString name = group.ID == 0 ? defaultGroupName() : text8(group.Name);
    for (int tree : kTrees)
        m_models[tree]->appendRow(newGroupItem(name, group.ID, tree == CheckDeviceTree));
}

QStandardItem* CModelManager::newGroupItem(const QString& name, int id, bool checkable)
{
    auto* item = new QStandardItem(skinIcon("/icons/Group.png"), name);
    item->setData(GroupItem, ItemTypeRole);
    item->setData(id, IdRole);
    item->setEditable(false);
    item->setCheckable(checkable);
    return item;
}

// Removing the row also deletes the device items below it. The device list is not touched here;
// its rows go with onDeviceRemoved, which copes with a device that is already gone from the trees.
void CModelManager::onGroupRemoved(long group)
{
    for (int tree : kTrees)
        if (QStandardItem* item = groupItem(tree, group))
            m_models[tree]->removeRow(item->row());
}

// Adds the device, shown as not connected, to both trees, the device list and the talk states. If
// a tree lacks the group, the device is left out of that tree but still gets its list row and talk
// state.
void CModelManager::onDeviceAdded(OVK_DeviceInfo device)
{
    const bool single = device.DeviceType == kSingleChannelType;
    for (int tree : kTrees) {
        QStandardItem* group = groupItem(tree, device.GroupID);
        if (!group)
            continue;
        auto* item = new QStandardItem(text8(device.Name));
        setDeviceIcon(item, single, false);
        item->setData(DeviceItem, ItemTypeRole);
        item->setData(single ? 1 : 0, SingleChannelRole);
        item->setData(device.ID, IdRole);
        item->setData(0, ConnectedRole);
        item->setData(device.Vendor, VendorRole);
        item->setData(device.GroupID, GroupIdRole);
        item->setEditable(false);
        // The channels are listed at once here, so they can be ticked before the device connects.
        // Analog and digital ones are numbered through: 4 analog and 8 digital channels give the
        // indexes 0 to 11.
        if (tree == CheckDeviceTree) {
            item->setCheckable(true);
            if (!single)
                for (int c = 0; c < device.AnalogChan + device.DigitalChan; ++c)
                    item->appendRow(::channelItem(device.ID, c, true));
        }
        // Comes last: until here the item belongs to no model, so the calls above send no
        // itemChanged and need no quiet section.
        group->appendRow(item);
    }
    addDeviceListRow(device);
    CGlobalData::instance()->addDeviceTalkState({device.Vendor, device.ID, 0});
}

void CModelManager::onDeviceRemoved(OVK_DeviceInfo device)
{
    for (int tree : kTrees)
        if (QStandardItem* item = deviceItem(tree, device.ID))
            if (QStandardItem* group = item->parent())
                group->removeRow(item->row());
    // Runs from the last row up, so that removing a row does not shift those still to be looked
    // at.
    QStandardItemModel* list = m_models[DeviceList];
    for (int row = list->rowCount() - 1; row >= 0; --row)
        if (list->item(row) && list->item(row)->data(IdRole).toInt() == device.ID)
            list->removeRow(row);
    CGlobalData::instance()->removeDeviceTalkState(device.ID);
}

// Moves the item object itself, so its channel rows, check marks and roles come along and pointers
// to it stay valid. If the new group is not in the tree the item stays where it is and keeps its
// old GroupIdRole.
void CModelManager::moveDevice(int tree, QStandardItem* item, int group)
{
    QStandardItem* from = item->parent();
    QStandardItem* to = groupItem(tree, group);
    if (!from || !to)
        return;
    to->appendRow(from->takeRow(item->row()));
    item->setData(group, GroupIdRole);
}

void CModelManager::onUpdateDeviceInfo(OVK_DeviceInfo device)
{
    // The rollback object restores the earlier value on every way out, so nested quiet sections do
    // not lower the flag too soon. Connection state, icon and channel rows are left alone here;
    // the rows are built anew in onDeviceConnected.
    const QScopedValueRollback quiet(m_quietTree, true);
    for (int tree : kTrees) {
        QStandardItem* item = deviceItem(tree, device.ID);
        if (!item)
            continue;
        if (item->data(GroupIdRole).toInt() != device.GroupID)
            moveDevice(tree, item, device.GroupID);
        item->setText(text8(device.Name));
        item->setData(DeviceItem, ItemTypeRole);
        item->setData(device.DeviceType == kSingleChannelType ? 1 : 0, SingleChannelRole);
        item->setData(device.ID, IdRole);
        item->setData(device.Vendor, VendorRole);
    }
    updateDeviceListRow(device);
}

// Marks the device as connected and builds its channel rows from the library's current record. The
// record is read first, so a failed read leaves both trees as they were.
void CModelManager::onDeviceConnected(long device)
{
    OVK_DeviceInfo info;
    if (CGlobalLogic::instance()->getDeviceInfo(device, &info) < 0)
        return;
    const bool single = info.DeviceType == kSingleChannelType;
    {
        const QScopedValueRollback quiet(m_quietTree, true);
        for (int tree : kTrees) {
            QStandardItem* item = deviceItem(tree, device);
            if (!item)
                continue;
            // The checkable tree already has channel rows from onDeviceAdded or an earlier
            // connection, so they are removed before new, unticked ones are added; otherwise each
            // channel would appear twice. The plain tree lost its rows on disconnecting, and if it
            // is still marked as connected its rows are current and are kept.
            if (tree == CheckDeviceTree)
                item->removeRows(0, item->rowCount());
            else if (item->data(ConnectedRole).toInt() > 0)
                continue;
            item->setData(1, ConnectedRole);
            item->setData(single ? 1 : 0, SingleChannelRole);
            setDeviceIcon(item, single, true);
            // The device item stands for its only channel, so it gets the StreamRole that channel
            // rows carry on other devices.
            if (single) {
                item->removeRows(0, item->rowCount());
                item->setData(kStreamNone, StreamRole);
                continue;
            }
            for (int c = 0; c < info.AnalogChan + info.DigitalChan; ++c) {
                // The leading colons pick the free function that builds a row; without them the
                // member function of that name, which looks one up, would be found.
                QStandardItem* channel = ::channelItem(device, c, tree == CheckDeviceTree);
                channel->setData(kStreamNone, StreamRole);
                channel->setData(info.Vendor, VendorRole);
                item->appendRow(channel);
            }
        }
    }
    // Asked once the rows exist, since the reply writes its names into them, and after the quiet
    // section has ended.
    requestChannelNames(device);
}

// Only the plain tree drops its channel rows. The checkable tree keeps them, so the ticks last
// while the device is offline.
void CModelManager::onDeviceDisconnected(long device)
{
    const QScopedValueRollback quiet(m_quietTree, true);
    for (int tree : kTrees) {
        QStandardItem* item = deviceItem(tree, device);
        if (!item)
            continue;
        item->setData(0, ConnectedRole);
        setDeviceIcon(item, item->data(SingleChannelRole).toInt() == 1, false);
        if (tree == DeviceTree)
            item->removeRows(0, item->rowCount());
    }
}

void CModelManager::onRealPlayStarted(long device, int channel, int stream)
{
    markLive(device, channel, true, stream);
}

void CModelManager::onRealPlayStoped(long device, int channel)
{
    markLive(device, channel, false, kStreamNone);
}

void CModelManager::markLive(long device, int channel, bool live, int stream)
{
    const QScopedValueRollback quiet(m_quietTree, true);
    for (int tree : kTrees) {
        QStandardItem* item = deviceItem(tree, device);
        if (!item)
            continue;
        // A single-channel device stands for its channel.
        const bool single = item->data(SingleChannelRole).toInt() == 1;
        // Takes the row number for the channel number, which holds because the rows are appended
        // from channel 0 upwards without gaps. Inserting or sorting rows below a device would mark
        // the wrong channel. A channel without a row gives null and is skipped.
        QStandardItem* target = single ? item : item->child(channel);
        if (!target)
            continue;
        // For a channel row the "Connected" icon means live video, not a connection: a channel of
        // a connected device shows the "Disconnected" one until its video starts.
        if (single)
            target->setIcon(
                skinIcon(live ? "/icons/IPC_RealPlayed.png" : "/icons/IPC_Connected.png"));
        else
            target->setIcon(skinIcon(live ? "/icons/Channel_Connected.png"
                                          : "/icons/Channel_Disconnected.png"));
        target->setData(live ? 1 : 0, LiveRole);
        target->setData(stream, StreamRole);
    }
}

// ---------------------------------------------------------------------------------------------
// Channel names
// ---------------------------------------------------------------------------------------------

void CModelManager::requestChannelNames(long device)
{
    // Kept until the reply, or until the manager goes after the library was uninitialised.
    m_nameRequests.push_back(std::make_unique<SDK_ChannelNameConfigAll>());
    // The address of the first name serves as the request's key. Every request has its own heap
    // buffer, so the address does not change when the list grows, and two requests for one device
    // do not share memory.
    emit getChannelName(device, m_nameRequests.back()->channelNames[0]);
}

void CModelManager::onOutputModeConfigChanged(long device, int)
{
    // The names are read for the whole device at once, so the channel in the signal is not needed.
    requestChannelNames(device);
}

void CModelManager::onUpdateChannelName(long device, char* names, int)
{
    const auto request =
        std::find_if(m_nameRequests.begin(), m_nameRequests.end(),
                     [names](const auto& buffer) { return buffer->channelNames[0] == names; });
    // A buffer this manager did not hand out is neither read nor released.
    if (request == m_nameRequests.end())
        return;
    // Moved out before the erase, which would otherwise free the names still to be read. From here
    // the buffer belongs to this call and is released on every return, also for an unknown device
    // or a single-channel one, which has no rows to name.
    const std::unique_ptr<SDK_ChannelNameConfigAll> buffer = std::move(*request);
    m_nameRequests.erase(request);
    OVK_DeviceInfo info;
    if (CGlobalLogic::instance()->getDeviceInfo(device, &info) < 0 ||
        info.DeviceType == kSingleChannelType)
        return;
    // The record holds 32 names; further channels keep their own texts.
    const int count =
        std::min(info.AnalogChan + info.DigitalChan, int(std::size(buffer->channelNames)));
    const QScopedValueRollback quiet(m_quietTree, true);
    for (int tree : kTrees) {
        QStandardItem* item = deviceItem(tree, device);
        if (!item)
            continue;
        // Row c is channel c, as in markLive. If the device went offline before the reply, the
        // plain tree has no rows left and each child is null.
        for (int c = 0; c < count; ++c) {
            QStandardItem* channel = item->child(c);
            if (!channel)
                continue;
            // An unnamed channel (or a device that cannot read its names) keeps its number.
            const QString name = text8(buffer->channelNames[c]);
            channel->setText(name.isEmpty() ? channelText(c) : name);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// View projects
// ---------------------------------------------------------------------------------------------

void CModelManager::onViewProjectAdded(int id, QString name)
{
    auto* item = new QStandardItem(skinIcon("/icons/View.png"), name);
    item->setTextAlignment(Qt::AlignHCenter);
    item->setEditable(false);
    // The ID is kept in a role because the text holds only the name.
    item->setData(id, ViewIdRole);
    m_models[ViewProjects]->appendRow(item);
}

// ---------------------------------------------------------------------------------------------
// Device list and search results
// ---------------------------------------------------------------------------------------------

QString CModelManager::groupName(int group) const
{
    // Group 0 is answered without asking the library. A group the library cannot find gets the
    // default name too, so the cell is not left blank on that account.
    OVK_DeviceGroupInfo info;
    if (group == 0 || CGlobalLogic::instance()->getGroupInfo(group, &info) <= 0)
        return defaultGroupName();
    return text8(info.Name);
}

QString CModelManager::defaultGroupName()
{
    return tr("Default Group");
}

// The cells have to follow the kList column numbers and the headers. IdRole sits on the first cell
// only, which is where deviceItem and onDeviceStatusChanged look. The first cell also keeps the
// bare address and cloud ID for onDeviceSearched, since the shown texts carry the port or may read
// "Not Available".
void CModelManager::addDeviceListRow(const OVK_DeviceInfo& device)
{
    QStandardItem* first = checkItem();
    first->setData(device.ID, IdRole);
    first->setData(text8(device.Address), AddressRole);
    first->setData(text8(device.CloudID), CloudIdRole);
    const QString cloudId =
        device.Vendor != OVK_VENDOR_NATIVE ? tr("Not Available") : text8(device.CloudID);
    m_models[DeviceList]->appendRow(
        {first, textItem(text8(device.Name), true), textItem(cloudId, false),
         textItem(addressText(text8(device.Address), device.Port), false),
         textItem(groupName(device.GroupID), false), textItem(tr("Not Connnected"), false)});
}

void CModelManager::updateDeviceListRow(const OVK_DeviceInfo& device)
{
    QStandardItem* first = deviceItem(DeviceList, device.ID);
    if (!first)
        return;
    QStandardItemModel* list = m_models[DeviceList];
    const int row = first->row();
    // Skips a missing cell. The status column is not written here; it changes with
    // onDeviceStatusChanged.
    const auto set = [&](int column, const QString& text) {
        if (QStandardItem* cell = list->item(row, column))
            cell->setText(text);
    };
    const QString cloudId = text8(device.CloudID);
    set(kListName, text8(device.Name));
    set(kListCloudId,
        device.Vendor != OVK_VENDOR_NATIVE || cloudId.isEmpty() ? tr("Not Available") : cloudId);
    set(kListAddress, addressText(text8(device.Address), device.Port));
    set(kListGroup, groupName(device.GroupID));
    first->setData(device.ID, IdRole);
    // The bare values have to follow an edit, or a later search would compare what it finds with
    // the old address and cloud ID.
    first->setData(text8(device.Address), AddressRole);
    first->setData(cloudId, CloudIdRole);
}

// A positive status means connected and 0 offline; a negative one is an error code, and its text
// is shown in the status cell.
void CModelManager::onDeviceStatusChanged(long device, int status)
{
    const QString text = status > 0    ? tr("Connected")
                         : status == 0 ? tr("Offline")
                                       : CGlobalLogic::errorText(status);
    QStandardItemModel* list = m_models[DeviceList];
    for (int row = 0; row < list->rowCount(); ++row)
        if (list->item(row) && list->item(row)->data(IdRole).toLongLong() == device)
            if (QStandardItem* cell = list->item(row, kListStatus))
                cell->setText(text);
}

void CModelManager::onStartSearchDevice()
{
    QStandardItemModel* found = m_models[SearchResult];
    found->removeRows(0, found->rowCount());
    // Searches can overlap, so they are counted. The rows and their count start afresh with each
    // one.
    ++m_searches;
    m_searchedRows = 0;
    m_searchNote.clear();
    emit searchResultNoteChanged(m_searchNote);
}

// The note appears only when the last running search ends and no row was added. With two searches
// started, the first end lowers the count to 1 and returns, and the second reaches 0 and decides.
// The lower bound keeps an end without a start from cancelling out the next start.
void CModelManager::onSearchDeviceEnded()
{
    m_searches = qMax(0, m_searches - 1);
    if (m_searches > 0 || m_searchedRows > 0)
        return;
    // Found devices already in the device list are left out: nothing new is what was found.
    m_searchNote = tr("No new device found");
    emit searchResultNoteChanged(m_searchNote);
}

void CModelManager::onDeviceSearched(OVK_LanDeviceInfo device)
{
    const QString address = text8(device.IP);
    const QString serial = text8(device.SerialNO);
    QStandardItemModel* list = m_models[DeviceList];
    // One match is enough to leave the device out: the address of a listed device, or a serial
    // equal to a listed cloud ID, which also catches a device whose address has changed. The port
    // is not compared.
    for (int row = 0; row < list->rowCount(); ++row) {
        const QStandardItem* listed = list->item(row);
        if (listed && (listed->data(AddressRole).toString() == address ||
                       listed->data(CloudIdRole).toString() == serial))
            return;
    }
    QStandardItem* first = checkItem();
    first->setTextAlignment(Qt::AlignCenter);
    first->setData(address, AddressRole);
    first->setData(device.Port, PortRole);
    first->setData(serial, CloudIdRole);
    first->setData(text8(device.MAC), MacRole);
    first->setData(device.Vendor, VendorRole);
    first->setData(device.DeviceType, DeviceTypeRole);
    first->setData(deviceKey(device), DeviceKeyRole);
    // The login name starts with whatever a fresh device record holds. The temporary record lives
    // until the end of the statement, and text8 has copied the text by then.
    first->setData(text8(OVK_DeviceInfo().UserName), LoginUserRole);
    first->setData(QString(), LoginPasswordRole);

    // Decides only what is shown: CloudIdRole holds the serial for every vendor. The address cell
    // can be edited for native devices alone.
    const bool withSerial = device.Vendor == OVK_VENDOR_NATIVE || device.Vendor == OVK_VENDOR_JC;
    QStandardItem* net =
        textItem(addressText(address, device.Port), device.Vendor == OVK_VENDOR_NATIVE);
    net->setData(address, AddressRole);
    net->setData(device.Port, PortRole);
    net->setData(text8(device.Netmask), NetmaskRole);
    net->setData(text8(device.Gateway), GatewayRole);
    net->setData(text8(device.MAC), MacRole);
    net->setData(serial, CloudIdRole);
    QList<QStandardItem*> row = {first, textItem(text8(device.HostName), true),
                                 textItem(withSerial ? serial : tr("Not Available"), false), net};
    // Added only when setHeaders made the column; otherwise the group cell would stand under the
    // wrong header.
    if (m_vendorColumn) {
        QStandardItem* vendor = textItem(vendorName(device.Vendor), false);
        vendor->setData(device.Vendor, VendorRole);
        row << vendor;
    }
    // Each found device starts in the default group, ID 0, with the ID in a role beside the
    // editable name.
    QStandardItem* group = textItem(defaultGroupName(), true);
    group->setData(0, GroupIdRole);
    row << group;
    m_models[SearchResult]->appendRow(row);
    ++m_searchedRows;
}

// ---------------------------------------------------------------------------------------------
// Alarms
// ---------------------------------------------------------------------------------------------

void CModelManager::setAlarmProcessed(QStandardItem* status, bool processed)
{
    // ProcessedRole is the state that onProcessSatusChanged compares; the colours only show it,
    // black on grey when processed and white on red when not.
    status->setData(processed, ProcessedRole);
    status->setForeground(processed ? QColor(0, 0, 0) : QColor(255, 255, 255));
    status->setBackground(processed ? QColor(219, 221, 225) : QColor(255, 0, 0));
}

void CModelManager::onAlarmInfo(OVK_LogInfo alarm)
{
    // Filled at the first alarm. The list is indexed by the alarm's SubLogType, so its order is
    // fixed: kind 2 is "Motion Detect".
    if (m_alarmKinds.isEmpty()) {
        m_alarmKinds = {tr("Video Loss"),   tr("Exteranl"),    tr("Motion Detect"),
                        tr("VideoAnalyse"), tr("Video Blind"), tr("Disk  Full"),
                        tr("Disk Error")};
        // Happened for most kinds, stopped, and happened for an external input.
        m_alarmStates = {tr("Happen "), tr("Stop"), tr("Happen")};
    }
    QStandardItemModel* list = m_models[AlarmList];
    // Taken before the row is inserted. The signal goes out first too, so it reports n + 1 while
    // the model still has n rows.
    const int n = list->rowCount();
    ++m_unprocessed;
    emit updateUnprocessedAlarmNum(n + 1, m_unprocessed);

    const int kind = alarm.SubLogType;
    // A kind outside the list gets an empty name, and the alarm is still listed with its state and
    // time.
    const QString kindName =
        kind >= 0 && kind < m_alarmKinds.size() ? m_alarmKinds[kind] : QString();
    const bool happened = alarmHappened(alarm);
    // The stop is tested first, so an external input that has ended reads "Stop" like the other
    // kinds.
    const QString state = !happened                          ? m_alarmStates[1]
                          : kind == OVK_ALARM_EXTERNAL_INPUT ? m_alarmStates[2]
                                                             : m_alarmStates[0];
    QString device;
    OVK_DeviceInfo info;
    // Without a valid device ID or a record for it the device cell stays empty.
    if (alarm.DeviceID > 0 && CGlobalLogic::instance()->getDeviceInfo(alarm.DeviceID, &info) > 0)
        device = text8(info.Name);
    QStandardItem* status = textItem(tr("Unprocess"), false);
    setAlarmProcessed(status, false);
    // The alarm's number is its row plus one: the fifth alarm is inserted at row 4 and reads 5.
    // Channels are shown from 1 as well, and a negative channel leaves the cell empty.
    list->insertRow(
        n,
        {textItem(QString::number(n + 1), true), status,
         textItem(QStringLiteral("%1 %2").arg(kindName, state), true),
         textItem(QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", alarm.year, alarm.month,
                                    alarm.day, alarm.hour, alarm.minute, alarm.second),
                  true),
         textItem(device, true),
         textItem(alarm.ChannelID >= 0 ? QString::number(alarm.ChannelID + 1) : QString(), true)});
}

// Row -1 means every row. Any other number outside the list changes nothing: for -5 the loop would
// run from 0 to -5, and a row past the end fails the second test.
void CModelManager::onProcessSatusChanged(int row, bool processed)
{
    QStandardItemModel* list = m_models[AlarmList];
    const int first = row == -1 ? 0 : row;
    const int last = row == -1 ? list->rowCount() - 1 : row;
    for (int r = std::max(first, 0); r <= last && r < list->rowCount(); ++r) {
        QStandardItem* status = list->item(r, kAlarmStatusColumn);
        if (!status)
            continue;
        status->setText(processed ? tr("Processed") : tr("Unprocess"));
        status->setTextAlignment(Qt::AlignCenter);
        // A row already in the wanted state must not be counted again. With 5 alarms of which 3
        // are open, marking all as processed lowers the count by 3, not 5.
        if (status->data(ProcessedRole).toBool() == processed)
            continue;
        setAlarmProcessed(status, processed);
        m_unprocessed += processed ? -1 : 1;
    }
    emit updateUnprocessedAlarmNum(list->rowCount(), m_unprocessed);
}

// The count of open alarms is reset with the rows it describes. Numbering starts at 1 again,
// because onAlarmInfo derives it from the row count.
void CModelManager::onClearList()
{
    QStandardItemModel* list = m_models[AlarmList];
    list->removeRows(0, list->rowCount());
    m_unprocessed = 0;
    emit updateUnprocessedAlarmNum(0, 0);
}
