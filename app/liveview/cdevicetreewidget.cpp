/*
 * Stacks the device tree and the saved-view list in one panel, where the title buttons show one
 * and hide the other. Requests from the tree pass through signal to signal, so whoever owns the
 * panel connects to it alone. The list side works through m_viewIndex: a click, double click or
 * right click stores the row, and the menu's remove command later acts on it. Checked channels are
 * read on request from a shared model and reported one signal at a time, followed by a closing
 * notice or a message box.
 */
#include "cdevicetreewidget.h"

#include "cdevicetree.h"
#include "cgloballogic.h"
#include "cmodelmanager.h"
#include "cmylistview.h"
#include "fancymessagebox.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QSignalMapper>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

using CM = CModelManager;

constexpr int kTitleHeight = 25;
constexpr int kRemoveView = 0;

} // namespace

CDeviceTreeWidget::CDeviceTreeWidget(QWidget* parent, int mode)
    : QFrame(parent), m_tree(new CDeviceTree(this, mode)), m_viewList(new CMyListView(this)),
      m_removeAction(new QAction(tr("Remove"), this))
{
    setObjectName(QStringLiteral("DeviceTreeWidget"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QToolButton* devices = addTitleButton(tr("Devices"));
    layout->addWidget(devices);
    layout->addWidget(m_tree);
    QToolButton* views = addTitleButton(tr("View"));
    layout->addWidget(views);
    m_viewList->setObjectName(QStringLiteral("ViewProjectTable"));
    m_viewList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The model is shared through CModelManager, so a row that onViewCommand() removes disappears
    // for every view on it.
    m_viewList->setModel(CModelManager::instance()->model(CM::ViewProjects));
    m_viewList->hide();
    layout->addWidget(m_viewList);
    // Without the title buttons nothing here switches to the list, so these modes stay on the
    // tree.
    if (mode == CDeviceTree::DeviceRecordMode || mode == CDeviceTree::LocalRecordMode ||
        mode == CDeviceTree::ConfigMode) {
        devices->hide();
        views->hide();
    }
    connect(devices, &QToolButton::clicked, this, [this] {
        m_tree->show();
        m_viewList->hide();
    });
    connect(views, &QToolButton::clicked, this, [this] {
        m_tree->hide();
        m_viewList->show();
    });

    connect(m_tree, &CDeviceTree::realPlay, this, &CDeviceTreeWidget::realPlay);
    connect(m_tree, &CDeviceTree::stopRealPlay, this, &CDeviceTreeWidget::stopRealPlay);
    connect(m_tree, &CDeviceTree::playDevice, this, &CDeviceTreeWidget::playDevice);
    connect(m_tree, &CDeviceTree::stopDevice, this, &CDeviceTreeWidget::stopDevice);
    connect(m_tree, &CDeviceTree::rebootDevice, this, &CDeviceTreeWidget::rebootDevice);
    connect(m_tree, &CDeviceTree::synDeviceTime, this, &CDeviceTreeWidget::synDeviceTime);
    connect(m_tree, &CDeviceTree::talk, this, &CDeviceTreeWidget::talk);
    connect(m_tree, &CDeviceTree::removeGroup, this, &CDeviceTreeWidget::removeGroup);
    connect(m_tree, &CDeviceTree::channelClicked, this, &CDeviceTreeWidget::channelClicked);

    auto* mapper = new QSignalMapper(this);
    // The mapper turns the action's trigger into the command number that onViewCommand() expects.
    mapper->setMapping(m_removeAction, kRemoveView);
    connect(m_removeAction, &QAction::triggered, mapper, qOverload<>(&QSignalMapper::map));
    connect(mapper, &QSignalMapper::mappedInt, this, &CDeviceTreeWidget::onViewCommand);

    connect(m_viewList, &QAbstractItemView::clicked, this, &CDeviceTreeWidget::onViewRowClicked);
    connect(m_viewList, &QAbstractItemView::doubleClicked, this,
            &CDeviceTreeWidget::onViewRowDoubleClicked);
    connect(m_viewList, &CMyListView::rightClicked, this, &CDeviceTreeWidget::onViewRightClicked);
}

int CDeviceTreeWidget::sideWidth(int least) const
{
    // The layout has no margins, so only this panel's own frame is added, once per side. With
    // least 200, a tree width of 230 and a frame of 1, the result is 232; with least 300 it stays
    // 300.
    return std::max(least, m_tree->widthShowingWhole(CModelManager::defaultGroupName()) +
                               2 * frameWidth());
}

QToolButton* CDeviceTreeWidget::addTitleButton(const QString& text)
{
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("DeviceTreeTitleButton"));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setFixedHeight(kTitleHeight);
    button->setText(text);
    return button;
}

void CDeviceTreeWidget::onGetSelectedChannels()
{
    // The playback searches check channels in their own tree, whatever this panel shows.
    const QStandardItemModel* model = CModelManager::instance()->model(CM::CheckDeviceTree);
    // Set by the first channel reported, so the closing notice follows all channelSelected signals
    // and is sent only if there was at least one.
    bool selected = false;
    const auto select = [&](long device, int channel) {
        selected = true;
        emit channelSelected(device, channel);
    };
    for (int row = 0; row < model->rowCount(); ++row) {
        const QStandardItem* group = model->item(row);
        if (group->data(CM::ItemTypeRole).toInt() != CM::GroupItem)
            continue;
        for (int d = 0; d < group->rowCount(); ++d) {
            const QStandardItem* device = group->child(d);
            const long id = long(device->data(CM::IdRole).toLongLong());
            // A checked single-channel device is reported as channel 0 without looking at child
            // rows, and the continue keeps it from being reported again below.
            if (device->checkState() == Qt::Checked &&
                device->data(CM::SingleChannelRole).toInt() == 1) {
                select(id, 0);
                continue;
            }
            // A checked device stands for all its channels, whatever their own marks say.
            const bool all = device->checkState() == Qt::Checked;
            // The child's row serves as the channel number. With three channels, an unchecked
            // device with marks on rows 0 and 2 reports 0 and 2; a checked one reports 0, 1 and 2.
            for (int k = 0; k < device->rowCount(); ++k)
                if (all || device->child(k)->checkState() == Qt::Checked)
                    select(id, k);
        }
    }
    if (selected)
        emit noticeHasSelectedChannels(true);
    else
        FancyMessageBox::showMessage(tr("Select Some Channels Please!"));
}

void CDeviceTreeWidget::onSelectDeviceChannel(long device, int channel)
{
    // The lookup uses the DeviceTree model, not the check tree read above; setCurrentItem()
    // ignores the item if this tree shows another model.
    m_tree->setCurrentItem(
        CModelManager::instance()->channelItem(CM::DeviceTree, device, channel, CM::ChannelItem));
}

// The tree follows the shared models; a page's status report changes nothing here.
void CDeviceTreeWidget::onChangeDeviceTreeStatue(int) {}

void CDeviceTreeWidget::onViewRowClicked(QModelIndex index)
{
    if (index.isValid())
        m_viewIndex = index;
}

void CDeviceTreeWidget::onViewRowDoubleClicked(QModelIndex index)
{
    if (!index.isValid())
        return;
    emit doubleClickedView(index.data(CM::ViewIdRole).toInt());
    m_viewIndex = index;
}

void CDeviceTreeWidget::onViewRightClicked(QModelIndex index)
{
    if (!index.isValid())
        return;
    // Stored before the menu opens, because exec() blocks and the chosen action reaches
    // onViewCommand() before it returns.
    m_viewIndex = index;
    QMenu menu(this);
    menu.addAction(m_removeAction);
    menu.exec(QCursor::pos());
}

void CDeviceTreeWidget::onViewCommand(int command)
{
    // The index turns invalid if its row went away while the menu was open; then there is nothing
    // to remove.
    if (!m_viewIndex.isValid() || command != kRemoveView)
        return;
    const int view = m_viewIndex.data(CM::ViewIdRole).toInt();
    // The row goes only after the project's removal reports a positive result. The index is tested
    // again because that call may already have changed the model, and a stale row number could
    // delete a neighbour.
    if (CGlobalLogic::instance()->removeViewProject(view) > 0 && m_viewIndex.isValid())
        m_viewList->model()->removeRow(m_viewIndex.row());
}
