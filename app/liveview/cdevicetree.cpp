/*
 * Shows one of the two device models of CModelManager and turns mouse actions on its rows into
 * signals; it does not play, stop or reboot anything itself. The click handlers first store the
 * row in m_current. A double click derives an operation, a device and a channel from the row,
 * while a right click builds a menu whose entries carry operation codes that onCommand reads back.
 * Both ways end in onDeviceOperation, which emits the matching signal. What a row offers depends
 * on its type, its connection state and the mode of the tree.
 */
#include "cdevicetree.h"

#include "cdevicetreedelegate.h"
#include "cdevicetreeview.h"
#include "cfuncwidgetmanager.h"
#include "cglobaldata.h"
#include "cmodelmanager.h"
#include "cuserpower.h"

#include <QCursor>
#include <QMenu>
#include <QStandardItemModel>
#include <QStyle>
#include <QVBoxLayout>

namespace {

using CM = CModelManager;

constexpr int kIndentation = 15;
constexpr int kAutoExpandDelayMs = 800;
constexpr int kMainStream = 0;
constexpr int kSubStream = 1;
constexpr int kStreamNone = 2;
// The page whose right a user needs to take groups away.
constexpr int kDeviceManagerPage = 6;

int itemType(const QModelIndex& index)
{
    return index.data(CM::ItemTypeRole).toInt();
}

// What the id means depends on the row: on a channel row it is the channel's number, and ownerOf
// gives the device it belongs to.
long idOf(const QModelIndex& index)
{
    return long(index.data(CM::IdRole).toLongLong());
}

long ownerOf(const QModelIndex& index)
{
    return long(index.data(CM::OwnerDeviceRole).toLongLong());
}

// A device with a single channel is operated through its own row, as channel 0.
bool isSingle(const QModelIndex& index)
{
    return index.data(CM::SingleChannelRole).toInt() == 1;
}

// A missing value reads as 0, so such a row counts as not connected, like one with a negative
// value.
bool isConnected(const QModelIndex& index)
{
    return index.data(CM::ConnectedRole).toInt() > 0;
}

bool isLive(const QModelIndex& index)
{
    return index.data(CM::LiveRole).toInt() != 0;
}

int streamOf(const QModelIndex& index)
{
    const QVariant stream = index.data(CM::StreamRole);
    // Without this check a missing value would read as 0 and pass for the main stream.
    return stream.isValid() ? stream.toInt() : kStreamNone;
}

QAction* addEntry(QMenu* menu, const QString& text, int operation)
{
    QAction* action = menu->addAction(text);
    // onCommand reads the operation back from here.
    action->setData(operation);
    return action;
}

} // namespace

CDeviceTree::CDeviceTree(QWidget* parent, int mode)
    : QFrame(parent), m_mode(mode), m_view(new CDeviceTreeView(this))
{
    setObjectName(QStringLiteral("DeviceTreeFrame"));
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 5, 3, 3);
    layout->setSpacing(5);
    layout->addWidget(m_view);

    m_view->setIndentation(kIndentation);
    m_view->setItemDelegate(new CDeviceTreeDelegate(m_view, this));
    const bool plain = mode == LiveMode || mode == TourMode || mode == ConfigMode;
    // The view does not take ownership of the model, which comes from the manager.
    QStandardItemModel* model =
        CModelManager::instance()->model(plain ? CM::DeviceTree : CM::CheckDeviceTree);
    m_view->setModel(model);
    m_view->setAllColumnsShowFocus(true);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setAutoExpandDelay(kAutoExpandDelayMs);
    m_view->setAnimated(true);
    m_view->setHeaderHidden(true);
    // This reaches only the rows present now; onRowsInsert opens those that come later.
    m_view->expandAll();
    // Only the e-map drags items out, on dragStart().
    m_view->setDragDropMode(QAbstractItemView::NoDragDrop);

    connect(m_view, &QAbstractItemView::doubleClicked, this, &CDeviceTree::onDoubleClicked);
    connect(m_view, &CDeviceTreeView::leftClicked, this, &CDeviceTree::onLeftClicked);
    connect(m_view, &CDeviceTreeView::rightClicked, this, &CDeviceTree::onRightClicked);
    connect(m_view, &CDeviceTreeView::checkChanged, this, &CDeviceTree::onCheckChanged);
    // Connected after setModel, so the view has already handled the new rows when onRowsInsert
    // expands them.
    connect(model, &QAbstractItemModel::rowsInserted, this, &CDeviceTree::onRowsInsert);
}

// Measures a sample group row in a temporary model, which frees the row on return, and adds what
// surrounds it. A row of 120 with an indentation of 15, a scroll bar of 14, a view frame of 1,
// layout margins of 2 and 3 and no frame of its own gives 120 + 15 + 14 + 2 + 5 = 156.
int CDeviceTree::widthShowingWhole(const QString& groupName) const
{
    // The style sheet has to be applied before measuring, as it may change the font and the frame.
    m_view->ensurePolished();
    QStandardItemModel row;
    row.appendRow(CModelManager::newGroupItem(
        groupName, 0, m_mode == DeviceRecordMode || m_mode == LocalRecordMode));
    const int indent = m_view->rootIsDecorated() ? m_view->indentation() : 0;
    const int scrollBar = m_view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_view);
    const QMargins margins = layout()->contentsMargins();
    return m_view->itemWidth(row.index(0, 0)) + indent + scrollBar + 2 * m_view->frameWidth() +
           margins.left() + margins.right() + 2 * frameWidth();
}

void CDeviceTree::setCurrentItem(QStandardItem* item)
{
    // An index is valid only in its own model, so an item of another model is ignored, as is null.
    if (!item || item->model() != m_view->model())
        return;
    m_view->setCurrentIndex(item->index());
}

// Reports the row as a device and a channel, where device 0 stands for none and channel -1 for no
// particular one. Channel 3 of device 7 gives (7, 3), the connected device 7 with several channels
// gives (7, -1), and a disconnected device with one channel gives (0, 0). The two record modes
// only remember the row.
void CDeviceTree::onLeftClicked(QModelIndex index)
{
    m_current = index;
    if (!index.isValid() || m_mode == DeviceRecordMode || m_mode == LocalRecordMode)
        return;
    switch (itemType(index)) {
    case CM::ChannelItem:
        emit channelClicked(ownerOf(index), int(idOf(index)));
        break;
    case CM::DeviceItem:
        emit channelClicked(isConnected(index) ? idOf(index) : 0, isSingle(index) ? 0 : -1);
        break;
    default:
        emit channelClicked(0, -1);
        break;
    }
}

void CDeviceTree::onDoubleClicked(QModelIndex index)
{
    m_current = index;
    if (!index.isValid() || (m_mode != LiveMode && m_mode != TourMode))
        return;
    long device = 0;
    int channel = 0;
    bool live = false;
    switch (itemType(index)) {
    case CM::ChannelItem:
        device = ownerOf(index);
        channel = int(idOf(index));
        live = isLive(index);
        break;
    case CM::DeviceItem:
        // A device with several channels has no single one to open. The tour editor accepts a
        // disconnected device, since it plays nothing at once.
        if (!isSingle(index) || (m_mode == LiveMode && !isConnected(index)))
            return;
        device = idOf(index);
        live = isLive(index);
        break;
    default:
        // The tour editor takes a group as an empty step.
        if (m_mode == LiveMode)
            return;
        break;
    }
    // Only the live page toggles: a second double click closes what is playing there, while the
    // tour editor asks for the main stream each time.
    onDeviceOperation(live && m_mode == LiveMode ? CloseChannel : OpenMainStream, device, channel);
}

void CDeviceTree::onRightClicked(QModelIndex index)
{
    m_current = index;
    if (!index.isValid() || (m_mode != LiveMode && m_mode != TourMode))
        return;
    // The menu lives on the stack: exec blocks until it closes, and onCommand runs before exec
    // returns. The row must be in m_current by then, because the entries carry only an operation.
    QMenu menu(this);
    fillMenu(&menu, index);
    connect(&menu, &QMenu::triggered, this, &CDeviceTree::onCommand);
    menu.exec(QCursor::pos());
}

// A disconnected device gets no entries, and one with several channels gets them only on the live
// page. Remove is offered without regard to the user's rights, which onDeviceOperation checks.
void CDeviceTree::fillMenu(QMenu* menu, const QModelIndex& index) const
{
    switch (itemType(index)) {
    case CM::GroupItem:
        // The default group stays.
        if (idOf(index) != 0)
            addEntry(menu, tr("Remove"), RemoveGroup);
        break;
    case CM::ChannelItem:
        addStreamEntries(menu, index);
        break;
    case CM::DeviceItem:
        if (!isConnected(index))
            break;
        if (isSingle(index)) {
            addStreamEntries(menu, index);
            if (m_mode == LiveMode)
                addDeviceEntries(menu, idOf(index));
        } else if (m_mode == LiveMode) {
            addEntry(menu, tr("OpenAll By Main Stream"), OpenAllMainStream);
            addEntry(menu, tr("OpenAll By Sub Stream"), OpenAllSubStream);
            addEntry(menu, tr("CloseAll Channels"), CloseAllChannels);
            addDeviceEntries(menu, idOf(index));
        }
        break;
    default:
        break;
    }
}

void CDeviceTree::addStreamEntries(QMenu* menu, const QModelIndex& index) const
{
    QAction* main = addEntry(menu, tr("Main Stream"), OpenMainStream);
    QAction* extra = addEntry(menu, tr("Extra Stream"), OpenSubStream);
    main->setCheckable(true);
    extra->setCheckable(true);
    // The tour editor plays nothing itself: no stream is marked.
    if (m_mode != LiveMode)
        return;
    // With stream 1, for example, Extra Stream is marked and Close is added; with no stream
    // neither is marked and there is nothing to close.
    const int stream = streamOf(index);
    main->setChecked(stream == kMainStream);
    extra->setChecked(stream == kSubStream);
    if (stream != kStreamNone)
        addEntry(menu, tr("Close"), CloseChannel);
}

void CDeviceTree::addDeviceEntries(QMenu* menu, long device) const
{
    addEntry(menu, tr("Reboot Device"), RebootDevice);
    addEntry(menu, tr("Sync The System Time"), SyncTime);
    // Only the native protocol talks.
    const DeviceTalkState* state = CGlobalData::instance()->deviceTalkState(int(device));
    // A device without a talk state gets no Talk entry either.
    if (!state || state->vendor != OVK_VENDOR_NATIVE)
        return;
    QAction* talk = addEntry(menu, tr("Talk"), Talk);
    talk->setCheckable(true);
    talk->setChecked(state->talking != 0);
}

// Rebuilds the target from the remembered row: channel 3 of device 7 becomes id 7 and channel 3.
// Other rows pass their own id with channel 0, so for a group the id is the group's.
void CDeviceTree::onCommand(QAction* action)
{
    if (!action || !m_current.isValid())
        return;
    const QModelIndex index = m_current;
    long id = idOf(index);
    int channel = 0;
    if (itemType(index) == CM::ChannelItem) {
        id = ownerOf(index);
        channel = int(idOf(index));
    }
    onDeviceOperation(action->data().toInt(), id, channel);
}

// The id names a device, except for RemoveGroup, where it names a group. The check of the user's
// right sits here rather than in the menu, so it covers any caller. Unknown operations are
// ignored.
void CDeviceTree::onDeviceOperation(int operation, long id, int channel)
{
    switch (operation) {
    case OpenMainStream:
        emit realPlay(id, channel, kMainStream);
        break;
    case OpenSubStream:
        emit realPlay(id, channel, kSubStream);
        break;
    case CloseChannel:
        emit stopRealPlay(id, channel);
        break;
    case OpenAllMainStream:
        emit playDevice(id, kMainStream);
        break;
    case OpenAllSubStream:
        emit playDevice(id, kSubStream);
        break;
    case CloseAllChannels:
        emit stopDevice(id);
        break;
    case RebootDevice:
        emit rebootDevice(id);
        break;
    case SyncTime:
        emit synDeviceTime(id);
        break;
    case RemoveGroup:
        // Groups belong to the device manager: a user without its right may not drop one.
        if (!CFuncWidgetManager::instance()->hasPower(kDeviceManagerPage)) {
            CUserPower::refuse();
            break;
        }
        emit removeGroup(id);
        break;
    case Talk:
        emit talk(id);
        break;
    default:
        break;
    }
}

// Keeps the current row in step with the check box used last; no signal goes out from here.
void CDeviceTree::onCheckChanged(QModelIndex index)
{
    m_current = index;
}

void CDeviceTree::onRowsInsert(QModelIndex parent, int first, int last)
{
    // For new top-level rows the parent is invalid and the call does nothing.
    m_view->expand(parent);
    // A row may come with children of its own, such as a device moved to another group.
    const QAbstractItemModel* model = m_view->model();
    // Inserted rows start folded in the view. Those with children are opened by one level; rows
    // deeper down are not touched.
    for (int row = first; row <= last; ++row)
        if (const QModelIndex index = model->index(row, 0, parent); model->hasChildren(index))
            m_view->expand(index);
}
