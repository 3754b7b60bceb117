#include "cmodelmanager.h"

#include "cglobaldata.h"
#include "cgloballogic.h"
#include "morrow.h"
#include "skin.h"

#include <QIcon>
#include <QScopedValueRollback>
#include <QStandardItemModel>
#include <algorithm>
#include <iterator>

namespace {

CModelManager* g_instance = nullptr;

constexpr int kTrees[] = {CModelManager::DeviceTree, CModelManager::CheckDeviceTree};
constexpr int kSingleChannelType = 2;
constexpr int kStreamNone = 2;

template <size_t N> QString text8(const char (&field)[N])
{
    return QString::fromLocal8Bit(field, int(qstrnlen(field, N)));
}

QIcon skinIcon(const char* path)
{
    return QIcon(skinPath() + QLatin1String(path));
}

QStandardItem* channelItem(long device, int index, bool checkable)
{
    auto* item = new QStandardItem(skinIcon("/icons/Channel_Disconnected.png"),
                                   CModelManager::tr("Channel") + QString::number(index + 1));
    item->setData(CModelManager::ChannelItem, CModelManager::ItemTypeRole);
    item->setData(0, CModelManager::SingleChannelRole);
    item->setData(index, CModelManager::IdRole);
    item->setData(qlonglong(device), CModelManager::OwnerDeviceRole);
    item->setEditable(false);
    item->setCheckable(checkable);
    return item;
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

CModelManager* CModelManager::instance()
{
    if (!g_instance)
        g_instance = new CModelManager;
    return g_instance;
}

void CModelManager::destroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

CModelManager::CModelManager()
{
    for (int type :
         {DeviceTree, CheckDeviceTree, SearchResult, DeviceList, ViewProjects, AlarmList, EMapTree})
        m_models[type] = new QStandardItemModel(this);
    qRegisterMetaType<OVK_DeviceInfo>("OVK_DeviceInfo");
    // The channel-name reply comes from the library's thread with the buffer pointer.
    qRegisterMetaType<char*>("char*");
    CGlobalLogic* gateway = CGlobalLogic::instance();
    connect(m_models[CheckDeviceTree], &QStandardItemModel::itemChanged, this,
            &CModelManager::onTreeItemChanged);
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
    connect(gateway, &CGlobalLogic::updateDeviceInfo, this, &CModelManager::onUpdateDeviceInfo);
}

CModelManager::~CModelManager() = default;

QStandardItemModel* CModelManager::model(int type) const
{
    if (type < 0 || type >= int(std::size(m_models)))
        return nullptr;
    return m_models[type];
}

QStandardItem* CModelManager::groupItem(int tree, long group) const
{
    if (tree != DeviceTree && tree != CheckDeviceTree)
        return nullptr;
    QStandardItemModel* m = m_models[tree];
    for (int row = 0; row < m->rowCount(); ++row) {
        QStandardItem* item = m->item(row);
        if (item && item->data(ItemTypeRole).toInt() == GroupItem &&
            item->data(IdRole).toLongLong() == group)
            return item;
    }
    return nullptr;
}

QStandardItem* CModelManager::deviceItem(int type, long device) const
{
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

QStandardItem* CModelManager::channelItem(int type, long device, int channel, int itemType) const
{
    QStandardItem* owner = deviceItem(type, device);
    if (!owner)
        return nullptr;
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
    if (!parent)
        return item->checkState();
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

void CModelManager::setCheckStateRecursive(QStandardItem* item, bool checked)
{
    for (int row = 0; row < item->rowCount(); ++row)
        if (QStandardItem* child = item->child(row))
            setCheckStateRecursive(child, checked);
    if (item->isCheckable())
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void CModelManager::onTreeItemChanged(QStandardItem* item)
{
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
    const QString name = group.ID == 0 ? tr("Default Group") : text8(group.Name);
    for (int tree : kTrees) {
        auto* item = new QStandardItem(skinIcon("/icons/Group.png"), name);
        item->setData(GroupItem, ItemTypeRole);
        item->setData(group.ID, IdRole);
        item->setEditable(false);
        item->setCheckable(tree == CheckDeviceTree);
        m_models[tree]->appendRow(item);
    }
}

void CModelManager::onGroupRemoved(long group)
{
    for (int tree : kTrees)
        if (QStandardItem* item = groupItem(tree, group))
            m_models[tree]->removeRow(item->row());
}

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
        if (tree == CheckDeviceTree) {
            item->setCheckable(true);
            if (!single)
                for (int c = 0; c < device.AnalogChan + device.DigitalChan; ++c)
                    item->appendRow(::channelItem(device.ID, c, true));
        }
        group->appendRow(item);
    }
    CGlobalData::instance()->addDeviceTalkState({device.Vendor, device.ID, 0});
}

void CModelManager::onDeviceRemoved(OVK_DeviceInfo device)
{
    for (int tree : kTrees)
        if (QStandardItem* item = deviceItem(tree, device.ID))
            if (QStandardItem* group = item->parent())
                group->removeRow(item->row());
    CGlobalData::instance()->removeDeviceTalkState(device.ID);
}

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
}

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
            if (tree == CheckDeviceTree)
                item->removeRows(0, item->rowCount());
            else if (item->data(ConnectedRole).toInt() > 0)
                continue;
            item->setData(1, ConnectedRole);
            item->setData(single ? 1 : 0, SingleChannelRole);
            setDeviceIcon(item, single, true);
            if (single) {
                item->removeRows(0, item->rowCount());
                item->setData(kStreamNone, StreamRole);
                continue;
            }
            for (int c = 0; c < info.AnalogChan + info.DigitalChan; ++c) {
                QStandardItem* channel = ::channelItem(device, c, tree == CheckDeviceTree);
                channel->setData(kStreamNone, StreamRole);
                channel->setData(info.Vendor, VendorRole);
                item->appendRow(channel);
            }
        }
    }
    requestChannelNames(device);
}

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
        QStandardItem* target = single ? item : item->child(channel);
        if (!target)
            continue;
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
    emit getChannelName(device, m_nameRequests.back()->channelNames[0]);
}

void CModelManager::onOutputModeConfigChanged(long device, int)
{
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
        for (int c = 0; c < count; ++c)
            if (QStandardItem* channel = item->child(c))
                channel->setText(text8(buffer->channelNames[c]));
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
    item->setData(id, ViewIdRole);
    m_models[ViewProjects]->appendRow(item);
}
