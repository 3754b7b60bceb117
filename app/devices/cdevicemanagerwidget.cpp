/*
 * Runs the page with two tables, the devices a search found and the devices in the list, both
 * shown from models that CModelManager supplies. Ticked search rows go through CGlobalLogic into
 * the list, and ticked list rows are removed through it. Rows arriving in the device model get
 * their operation strip from the rowsInserted signal, and the strip's edit button carries the
 * device id that opens the shared edit dialog. The vendor column must be settled before the search
 * table is set up, as the place of the group column depends on it.
 */
#include "cdevicemanagerwidget.h"

#include "caddgroupdlg.h"
#include "cappsettings.h"
#include "capptiming.h"
#include "ccolumnfit.h"
#include "cdeviceeditdlg.h"
#include "cdeviceendpoint.h"
#include "cdevicename.h"
#include "cdevicerecords.h"
#include "cgloballogic.h"
#include "citemcbgroupdelegate.h"
#include "citemdevicenamedelegate.h"
#include "citemmodifyipdelegate.h"
#include "citemoperationwidget.h"
#include "cmodelmanager.h"
#include "csearchdevicethread.h"
#include "cselectallbox.h"
#include "ctipname.h"
#include "fancymessagebox.h"
#include "skin.h"
#include "ui_devicemanagerwidget.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLineEdit>
#include <QSettings>
#include <QStandardItemModel>
#include <QToolButton>

namespace {

// The operation column belongs to the device table, the address column here to the search table,
// and the name column to both.
constexpr int kOperationColumn = 6;
constexpr int kAddressColumn = 3;
constexpr int kNameColumn = 1;
// Device table: the address and the group the operator gave.
constexpr int kDeviceAddressColumn = 3;
// Fixed in the device table; in the search table groupColumn() tells where the group is.
constexpr int kDeviceGroupColumn = 4;
constexpr char kAutoModifyKey[] = "System/automodifyip";

QStandardItemModel* listModel(int type)
{
    return CModelManager::instance()->model(type);
}

QToolButton* stripButton(const char* objectName, const QString& icon, const QString& tip,
                         QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(objectName));
    button->setFixedSize(22, 22);
    button->setIcon(QIcon(skinPath() + icon));
    button->setIconSize(QSize(22, 22));
    button->setToolTip(tip);
    CTipName::apply(button);
    return button;
}

} // namespace

CDeviceManagerWidget::CDeviceManagerWidget(QWidget* parent)
    : CDropWidget(parent), m_ui(std::make_unique<Ui::DeviceManagerWidget>()),
      m_editButtons(new QButtonGroup(this)), m_editDialog(new CDeviceEditDlg(this)),
      m_search(new CSearchDeviceThread(this))
{
    m_ui->setupUi(this);
    setAcceptDrops(true);
    m_editDialog->hide();
    m_ui->RefreshBtn->hide();
    // Bit 0x01 is the native vendor, so the column appears once another vendor is possible: 0x01
    // leaves 0 and no column, 0x05 leaves 0x04 and a column. Set before the first call of
    // groupColumn().
    m_vendorColumn = (CGlobalLogic::instance()->getVendorCap() & ~0x01) != 0;

    QTableView* searched = m_ui->searchedDevices;
    searched->setModel(listModel(CModelManager::SearchResult));
    // Widths for columns 0 to 3, and for the vendor in column 4 when it is there. The group column
    // after them has no entry.
    QList<int> searchWidths = {28, 95, 124, 124};
    if (m_vendorColumn)
        searchWidths << 80;
    setUpTable(searched, searchWidths, {kNameColumn, groupColumn()});
    searched->setObjectName(QStringLiteral("SearchedDeviceTable"));
    m_selectAllSearched = addSelectAll(searched, 4);
    // The strip around the box is what lies on the table, so the strip is moved and not the box.
    m_selectAllSearched->parentWidget()->move(2, 2);

    QTableView* added = m_ui->ExistingDevices;
    // The model is set before addSelectAll, which passes the table's model on to the box.
    added->setModel(listModel(CModelManager::DeviceList));
    m_selectAllAdded = addSelectAll(added, 3);

    if (isCloudUser())
        m_ui->AddGroupBtn->hide();
    // Rows already in the model send no signal any more, so they get their strips here. Those
    // inserted later get them through onDeviceRowAdded, connected below.
    for (int row = 0; row < listModel(CModelManager::DeviceList)->rowCount(); ++row)
        addOperationStrip(row);

    m_ui->checkBoxShowAddedDevices->hide();
    setUpTable(added, {20, 95, 122, 124, 65, 75, 45},
               {kNameColumn, kDeviceAddressColumn, kDeviceGroupColumn});
    added->setObjectName(QStringLiteral("AddedDeviceTable"));
    for (QToolButton* button : {m_ui->ReSearchBtn, m_ui->RefreshBtn, m_ui->AddBtn, m_ui->RemoveBtn,
                                m_ui->AddManualBtn, m_ui->AddGroupBtn})
        button->setObjectName(QStringLiteral("CommonToolButton"));
    connect(m_ui->ReSearchBtn, &QToolButton::clicked, this, &CDeviceManagerWidget::onSearchDevice);
    connect(m_ui->AddBtn, &QToolButton::clicked, this, &CDeviceManagerWidget::onAddSearchedDevice);
    connect(m_ui->AddManualBtn, &QToolButton::clicked, this, &CDeviceManagerWidget::onAddManual);
    connect(m_ui->RemoveBtn, &QToolButton::clicked, this, &CDeviceManagerWidget::onRemoveDevice);
    connect(m_ui->AddGroupBtn, &QToolButton::clicked, this, &CDeviceManagerWidget::onAddGroup);
    // The ids of this group are device ids, given in addOperationStrip, so the clicked id goes
    // straight to onDeviceInfo.
    connect(m_editButtons, &QButtonGroup::idClicked, this, &CDeviceManagerWidget::onDeviceInfo);
    connect(listModel(CModelManager::DeviceList), &QAbstractItemModel::rowsInserted, this,
            &CDeviceManagerWidget::onDeviceRowAdded);
    connect(m_selectAllSearched, &QCheckBox::stateChanged, this,
            &CDeviceManagerWidget::onSelectAllSearchDevices);
    connect(m_selectAllAdded, &QCheckBox::stateChanged, this,
            &CDeviceManagerWidget::onSelectAllExistDevices);

    m_groupDelegate = new CItemCBGroupDelegate(this);
    m_addressDelegate = new CItemModifyIPDelegate(this);
    // One delegate serves the name column of both tables, which is why onCloseEditDeviceName has
    // to find out which table an editor belongs to.
    m_nameDelegate = new CItemDeviceNameDelegate(this);
    searched->setItemDelegateForColumn(groupColumn(), m_groupDelegate);
    searched->setItemDelegateForColumn(kAddressColumn, m_addressDelegate);
    added->setItemDelegateForColumn(kNameColumn, m_nameDelegate);
    searched->setItemDelegateForColumn(kNameColumn, m_nameDelegate);

    // Set before its signal is connected, so opening the page does not call the library.
    const QString settingsFile = userSettingsFile();
    m_ui->checkBoxAutoModIP->setChecked(
        !settingsFile.isEmpty() &&
        QSettings(settingsFile, QSettings::IniFormat).value(kAutoModifyKey, false).toBool());

    connect(m_addressDelegate, &CItemModifyIPDelegate::ipSaved, this,
            &CDeviceManagerWidget::onIPSaved);
    connect(m_nameDelegate, &QAbstractItemDelegate::closeEditor, this,
            &CDeviceManagerWidget::onCloseEditDeviceName);
    connect(m_ui->checkBoxAutoModIP, &QCheckBox::stateChanged, this,
            &CDeviceManagerWidget::onEnableAutoModDeviceIP);
    connect(m_ui->checkBoxShowAddedDevices, &QCheckBox::stateChanged, this,
            &CDeviceManagerWidget::onEnableSearchShowAddedDevices);
    // The signal's value goes straight into setDisabled: after true the button cannot be pressed
    // and the result rows cannot be edited until false arrives.
    connect(m_search, &CSearchDeviceThread::searchStateChanged, m_ui->ReSearchBtn,
            &QWidget::setDisabled);
    connect(m_search, &CSearchDeviceThread::searchStateChanged, searched, &QWidget::setDisabled);
    // Whichever search filled the results, an empty table says that it found nothing new.
    m_ui->searchedDevices->setEmptyNote(CModelManager::instance()->searchResultNote());
    connect(CModelManager::instance(), &CModelManager::searchResultNoteChanged,
            m_ui->searchedDevices, &CLoadingTableView::setEmptyNote);
}

// No thread is ever stopped from outside: one stopped inside the library's search would leave
// its locks held.
CDeviceManagerWidget::~CDeviceManagerWidget()
{
    // Qt ends the program when a QThread object is destroyed while it runs, and m_search is
    // deleted with this page's children. Closing the page may therefore take as long as the search
    // still needs.
    m_search->wait();
    // An editor that loses its focus while the children go would report to a page that is
    // half gone.
    for (QObject* sender : std::initializer_list<QObject*>{
             m_nameDelegate, m_addressDelegate, m_editButtons, m_selectAllSearched,
             m_selectAllAdded, m_ui->checkBoxAutoModIP, m_ui->checkBoxShowAddedDevices})
        sender->disconnect(this);
}

// The address form lies over the search table: a page left with it open shows the table
// without it on the return. A window minimised keeps it.
void CDeviceManagerWidget::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous())
        m_addressDelegate->closeForm();
    CDropWidget::hideEvent(event);
}

// Shared by both tables. The widths run from column 0 on, and nameColumns are those whose text may
// be shortened.
void CDeviceManagerWidget::setUpTable(QTableView* table, const QList<int>& widths,
                                      const QList<int>& nameColumns)
{
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::DoubleClicked);
    QHeaderView* header = table->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignCenter);
    // The header's own least width could be more than the check box column wants, 28 or 20 here,
    // and would widen it.
    header->setMinimumSectionSize(std::min(widths.value(0), header->minimumSectionSize()));
    header->setSortIndicatorShown(true);
    header->setSortIndicator(0, Qt::AscendingOrder);
    header->setSectionsClickable(true);
    // The header turns its sort indicator before it reports the click, so the order is just read
    // here. As column 0 starts ascending, a first click on it sorts descending. The table is the
    // connection's context, so the lambda goes when the table does.
    connect(header, &QHeaderView::sectionClicked, table, [table, header](int column) {
        table->sortByColumn(column, header->sortIndicatorOrder());
    });
    // Names shorten, whole in their tip, so that the Operation column stays in view.
    CColumnFit::apply(table, widths, nameColumns);
}

// Lays a check box over the table's top left corner. Its parent is the table and not the viewport,
// so it stays in place while the rows scroll; raise() keeps it above the header.
QCheckBox* CDeviceManagerWidget::addSelectAll(QTableView* table, int leftMargin)
{
    auto* strip = new CItemOperationWidget(table);
    strip->setFixedSize(25, 30);
    strip->layout()->setContentsMargins(leftMargin, 5, 5, 5);
    auto* box = new QCheckBox(strip);
    box->setFixedSize(20, 20);
    box->setToolTip(tr("Select All"));
    CTipName::apply(box);
    CSelectAllBox::follow(box, table->model());
    strip->addWidget(box, 0);
    strip->raise();
    return box;
}

// Needs the row's first item, which holds the device id; a row without one gets no strip. Called
// once for a row, at the start or on its insertion.
void CDeviceManagerWidget::addOperationStrip(int row)
{
    QStandardItemModel* devices = listModel(CModelManager::DeviceList);
    const QStandardItem* first = devices->item(row, 0);
    if (!first)
        return;
    const int id = first->data(CModelManager::IdRole).toInt();
    auto* strip = new CItemOperationWidget(this);
    QToolButton* edit =
        stripButton("EditDeviceButton", QStringLiteral("/icons/edit.png"), tr("Edit"), strip);
    strip->addWidget(edit, id);
    // The id under which idClicked reports the button and onRemoveDevice finds it again.
    m_editButtons->addButton(edit, id);
    if (isCloudUser()) {
        QToolButton* cloud = stripButton("CloudButton", QStringLiteral("/icons/cloud.png"),
                                         tr("Device Has been Added to My Cloud"), strip);
        cloud->setCheckable(true);
        cloud->setChecked(true);
        strip->addWidget(cloud, id);
    }
    // The view takes over the strip and ties it to a persistent index, so the strip follows its
    // row when the table is sorted.
    m_ui->ExistingDevices->setIndexWidget(devices->index(row, kOperationColumn), strip);
}

// The vendor, when shown, takes column 4 of the search table and moves the group to 5.
int CDeviceManagerWidget::groupColumn() const
{
    return m_vendorColumn ? 5 : 4;
}

// Asked of the library at each call and not kept, so the answer is that of the user logged in at
// that moment.
bool CDeviceManagerWidget::isCloudUser() const
{
    OVK_UserInfo user;
    CGlobalLogic::instance()->getLoginedUser(&user);
    return user.cloudAccount == 1;
}

// The file goes by the logged-in user's name, so the settings kept in it are per user. Callers
// check for an empty path before they use it.
QString CDeviceManagerWidget::userSettingsFile() const
{
    OVK_UserInfo user;
    CGlobalLogic::instance()->getLoginedUser(&user);
    return CAppSettings::userSettingsFile(CDeviceRecords::text(user.Name));
}

// The timeout is set before the start so that this run uses it. Starting a thread that is already
// running does nothing.
void CDeviceManagerWidget::onSearchDevice()
{
    m_search->setTimeout(CAppTiming::instance().managerSearchMs);
    m_search->start(QThread::InheritPriority);
}

// A row that was added leaves the model, so the same row index is looked at again. What went
// wrong is told beside the button, where the operator looks.
void CDeviceManagerWidget::onAddSearchedDevice()
{
    QStandardItemModel* found = listModel(CModelManager::SearchResult);
    bool anyChecked = false;
    for (int row = 0; row < found->rowCount(); ++row) {
        const QStandardItem* first = found->item(row, 0);
        if (!first || first->checkState() != Qt::Checked)
            continue;
        anyChecked = true;
        // The name is taken from the cell's text and the group from its cell, as the operator may
        // have changed both there; the rest comes from the roles of the first item.
        const QStandardItem* name = found->item(row, kNameColumn);
        const QStandardItem* group = found->item(row, groupColumn());
        const QString address = first->data(CModelManager::AddressRole).toString();
        const int port = first->data(CModelManager::PortRole).toInt();
        // No device is left out of the comparison, since a found row has no id in the list yet. A
        // refused row stays ticked and in the table, and the loop goes on with the next.
        if (const auto holder = CDeviceEndpoint::holder(address, port)) {
            FancyMessageBox::showMessage(CDeviceEndpoint::takenText(address, port, *holder),
                                         m_ui->AddBtn);
            continue;
        }
        // The automatic login: the gateway adds a native device by its key, any other by
        // address and port.
        const int result = CGlobalLogic::instance()->addDevice(
            group ? group->data(CModelManager::GroupIdRole).toInt() : 0, true, address, port,
            first->data(CModelManager::DeviceKeyRole).toString(),
            first->data(CModelManager::LoginUserRole).toString(),
            first->data(CModelManager::LoginPasswordRole).toString(),
            name ? name->text() : QString(), first->data(CModelManager::VendorRole).toInt());
        if (result > 0) {
            found->removeRow(row);
            // After row 0 goes, the old row 1 is row 0: stepping back to -1 lets the loop's
            // increment land on it.
            --row;
        } else {
            FancyMessageBox::showMessage(CGlobalLogic::errorText(result), m_ui->AddBtn);
        }
    }
    // Told when nothing was ticked; ticked rows that failed have had their own message.
    if (!anyChecked)
        FancyMessageBox::showMessage(tr("Please select one item in the left!"), m_ui->AddBtn);
}

void CDeviceManagerWidget::onAddManual()
{
    onDeviceInfo(-1);
}

// Removes the ticked devices one by one; a device the library refuses to remove keeps its row, and
// the loop passes on to the next.
void CDeviceManagerWidget::onRemoveDevice()
{
    QStandardItemModel* devices = listModel(CModelManager::DeviceList);
    bool anyChecked = false;
    for (int row = 0; row < devices->rowCount(); ++row) {
        const QStandardItem* first = devices->item(row, 0);
        if (!first || first->checkState() != Qt::Checked)
            continue;
        anyChecked = true;
        const int id = first->data(CModelManager::IdRole).toInt();
        if (CGlobalLogic::instance()->removeDevice(id) > 0) {
            // The loop counts on removeDevice having taken the row out of the model by the time it
            // returns. Without the step back the row that moved up would be skipped.
            --row;
            // The button can outlive its row for a while, so it is taken out of the group now;
            // button() answers null when it is already gone.
            if (QAbstractButton* edit = m_editButtons->button(id))
                m_editButtons->removeButton(edit);
        }
    }
    if (!anyChecked)
        FancyMessageBox::showMessage(tr("Please select one item in the right!"), m_ui->RemoveBtn);
}

// The one edit dialog serves new and listed devices. The id is set before show(), as a hidden
// dialog fills its form from it while being shown.
void CDeviceManagerWidget::onDeviceInfo(int id)
{
    m_editDialog->setDeviceId(id);
    m_editDialog->show();
}

// Both ends of the range belong to it: first 3 and last 4 mean two new rows.
void CDeviceManagerWidget::onDeviceRowAdded(const QModelIndex&, int first, int last)
{
    for (int row = first; row <= last; ++row)
        addOperationStrip(row);
}

void CDeviceManagerWidget::onSelectAllSearchDevices(int state)
{
    QStandardItemModel* found = listModel(CModelManager::SearchResult);
    // Any state but 0 ticks the rows, so a partly checked box (1) counts as checked.
    for (int row = 0; row < found->rowCount(); ++row)
        if (QStandardItem* first = found->item(row, 0))
            first->setCheckState(state ? Qt::Checked : Qt::Unchecked);
}

void CDeviceManagerWidget::onSelectAllExistDevices(int state)
{
    QStandardItemModel* devices = listModel(CModelManager::DeviceList);
    for (int row = 0; row < devices->rowCount(); ++row)
        if (QStandardItem* first = devices->item(row, 0))
            first->setCheckState(state ? Qt::Checked : Qt::Unchecked);
}

// Brings the search row up to date after the address form has saved. A row of -1 or one without a
// first item is passed over.
void CDeviceManagerWidget::onIPSaved(int row, const QString& ip, int port, const QString& mask,
                                     const QString& gateway)
{
    QStandardItemModel* found = listModel(CModelManager::SearchResult);
    QStandardItem* first = row < 0 ? nullptr : found->item(row, 0);
    if (!first)
        return;
    const QString old = first->data(CModelManager::AddressRole).toString();
    QStandardItem* name = found->item(row, kNameColumn);
    // A name that was just the old address follows to the new one; a name that differs from it
    // stays. The old address is read above, before the first item is overwritten below.
    if (ip != old && name && name->text() == old)
        name->setText(ip);
    if (QStandardItem* address = found->item(row, kAddressColumn)) {
        address->setData(ip, CModelManager::AddressRole);
        address->setData(port, CModelManager::PortRole);
        address->setData(mask, CModelManager::NetmaskRole);
        address->setData(gateway, CModelManager::GatewayRole);
        address->setText(QStringLiteral("%1:%2").arg(ip).arg(port));
    }
    // The first item holds its own copy of address and port, and onAddSearchedDevice reads that
    // one. Left old, the device would be added under its former address.
    first->setData(ip, CModelManager::AddressRole);
    first->setData(port, CModelManager::PortRole);
}

// Only the device table renames in place; a name edited in the search table waits there for
// the add. An edit left with Escape renames nothing; a refused name is told and the cell shows
// the stored one again.
void CDeviceManagerWidget::onCloseEditDeviceName(QWidget* editor,
                                                 QAbstractItemDelegate::EndEditHint hint)
{
    // A table's editors are children of its viewport, so the parent tells the device table from
    // the search table.
    if (!editor || editor->parentWidget() != m_ui->ExistingDevices->viewport() ||
        hint == QAbstractItemDelegate::RevertModelCache)
        return;
    const auto* line = qobject_cast<QLineEdit*>(editor);
    const int row = CItemDeviceNameDelegate::editorRow(editor);
    QStandardItemModel* list = listModel(CModelManager::DeviceList);
    const QStandardItem* first = list->item(row, 0);
    QStandardItem* cell = list->item(row, kNameColumn);
    if (!line || !first || !cell)
        return;
    const int id = first->data(CModelManager::IdRole).toInt();
    // The whole record is read so that editDevice gets it back with nothing but the name changed.
    // An unchanged name ends before the library is asked to edit.
    OVK_DeviceInfo device;
    if (CGlobalLogic::instance()->getDeviceInfo(id, &device) < 1)
        return;
    const QString text = line->text();
    const QString stored = CDeviceRecords::text(device.Name);
    if (stored == text)
        return;
    if (const std::optional<QString> refused = CDeviceName::refusal(text, id)) {
        cell->setText(stored);
        FancyMessageBox::showMessage(*refused, editor);
        return;
    }
    CDeviceRecords::putText(device.Name, text);
    CGlobalLogic::instance()->editDevice(id, &device);
}

// Tells the library at once and keeps the choice in the user's settings, from which the
// constructor ticks the box again. Without a settings file the choice is not kept for the next
// opening.
void CDeviceManagerWidget::onEnableAutoModDeviceIP(int state)
{
    CGlobalLogic::instance()->enableAutoModDeviceIP(state != 0);
    const QString settingsFile = userSettingsFile();
    if (!settingsFile.isEmpty())
        QSettings(settingsFile, QSettings::IniFormat).setValue(kAutoModifyKey, state != 0);
}

void CDeviceManagerWidget::onEnableSearchShowAddedDevices(int state)
{
    m_search->setShowAdded(state != 0);
}

void CDeviceManagerWidget::onAddGroup()
{
    // The result of exec is not needed: the dialog hands its groups to the library itself, and
    // several can be made before it closes.
    CAddGroupDlg dialog;
    dialog.exec();
}
