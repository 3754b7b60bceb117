/*
 * Searches a device's own log through CGlobalLogic and lists the entries in a table. A search
 * records its criteria and sends a query; the gateway then delivers entries one by one through a
 * signal, and another signal tells which page steps are allowed. Those permissions belong to the
 * recorded criteria, so an edit of the times, type or device compares the widgets with the record
 * and disables the page buttons when they differ. The Type and Remark texts come from
 * translateLogRecord.
 */
#include "cloginfodevice.h"

#include "ccolumnfit.h"
#include "cfieldnames.h"
#include "cgloballogic.h"
#include "cleastwidth.h"
#include "fancymessagebox.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <iterator>

namespace {

// Handed to the gateway as plain integers, so the order of the names is part of the call.
enum Direction
{
    NewSearch,
    PreviousPage,
    NextPage,
};

// One width per column, and the length is also the model's column count. The header labels and the
// cells of each appended row have to match it.
constexpr int kColumnWidths[] = {40, 150, 100, 150, 300};
constexpr int kUserColumn = 2;
constexpr int kRemarkColumn = 4;

// The index of an item is sent as the log type of the query: 0 for All, then 1 to 7 in the same
// order as the types translateLogRecord names.
const char* const kTypeItems[] = {
    QT_TRANSLATE_NOOP("CLogInfoDevice", "All"),
    QT_TRANSLATE_NOOP("CLogInfoDevice", "SystemManager"),
    QT_TRANSLATE_NOOP("CLogInfoDevice", "ConfigOperation"),
    QT_TRANSLATE_NOOP("CLogInfoDevice", "StorageManager"),
    QT_TRANSLATE_NOOP("CLogInfoDevice", "AlarmEvent"),
    QT_TRANSLATE_NOOP("CLogInfoDevice", "RecordOperation"),
    QT_TRANSLATE_NOOP("CLogInfoDevice", "UserManager"),
    QT_TRANSLATE_NOOP("CLogInfoDevice", "FileAccess"),
};

// The helpers here have the same names and parameters as those of the client log tab. The unnamed
// namespace keeps each set local to its file, without which they would clash at link time.
QDateTimeEdit* dateTimeEdit(const QDateTime& value, QWidget* parent)
{
    auto* edit = new QDateTimeEdit(value, parent);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The whole date and time stays readable in a larger font.
    CLeastWidth::apply(edit, 150);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    return edit;
}

QToolButton* button(const QString& text, const char* name, int width, int height, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setFixedHeight(height);
    // A translation longer than the button widens it rather than being cut.
    CLeastWidth::apply(b, width);
    return b;
}

QWidget* filler(QWidget* parent)
{
    auto* w = new QWidget(parent);
    w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return w;
}

QStandardItem* cell(const QString& text)
{
    auto* item = new QStandardItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

// A fixed text field of a record, read no further than the field.
template <std::size_t N> QString fieldText(const char (&field)[N])
{
    return QString::fromLocal8Bit(field, qsizetype(qstrnlen(field, N)));
}

} // namespace

CLogInfoDevice::CLogInfoDevice(QWidget* parent) : QWidget(parent)
{
    const QDate today = QDate::currentDate();
    m_begin = dateTimeEdit(QDateTime(today, QTime(0, 0, 0)), this);
    m_end = dateTimeEdit(QDateTime(today, QTime(23, 59, 59)), this);
    m_end->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_type = new QComboBox(this);
    m_type->setFixedWidth(200);
    // The list is filled before its change signal is connected below, so filling it does not run
    // the criteria check.
    for (const char* item : kTypeItems)
        m_type->addItem(tr(item));
    m_device = new QComboBox(this);
    m_device->setFixedWidth(200);
    m_search = button(tr("Search"), "CommonToolButton", 100, 40, this);
    m_previous = button(tr("Previous Page"), "EnableToolButton", 100, 35, this);
    m_next = button(tr("Next Page"), "EnableToolButton", 100, 35, this);
    m_previous->setEnabled(false);
    m_next->setEnabled(false);

    m_model = new QStandardItemModel(0, int(std::size(kColumnWidths)), this);
    m_model->setHorizontalHeaderLabels(
        {tr("No."), tr("Time"), tr("User Name"), tr("Type"), tr("Remark")});
    m_table = new QTableView(this);
    m_table->setModel(m_model);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    // The remark takes the room left; it and the user's name shorten, whole in their tip.
    CColumnFit::apply(m_table, QList<int>(std::begin(kColumnWidths), std::end(kColumnWidths)),
                      {kRemarkColumn, kUserColumn});

    auto* grid = new QGridLayout(this);
    auto* beginLabel = new QLabel(tr("Begin Time:"), this);
    CLeastWidth::apply(beginLabel, 120);
    grid->addWidget(beginLabel, 0, 0);
    grid->addWidget(m_begin, 0, 1);
    grid->addWidget(new QLabel(tr("End Time:"), this), 0, 2);
    grid->addWidget(m_end, 0, 3);
    grid->addWidget(m_search, 0, 4, 2, 1);
    grid->addWidget(filler(this), 0, 5, 2, 1);
    grid->addWidget(new QLabel(tr("Type:"), this), 1, 0);
    grid->addWidget(m_type, 1, 1);
    grid->addWidget(new QLabel(tr("Device Name:"), this), 1, 2);
    grid->addWidget(m_device, 1, 3);
    grid->addWidget(m_table, 2, 0, 1, 7);
    auto* pages = new QHBoxLayout;
    pages->addWidget(filler(this));
    pages->addWidget(m_previous);
    pages->addWidget(m_next);
    pages->addWidget(filler(this));
    grid->addLayout(pages, 3, 0, 1, 7);
    CFieldNames::byLabels(this);

    connect(m_search, &QToolButton::clicked, this, &CLogInfoDevice::onSearchDeviceLogInfo);
    connect(m_previous, &QToolButton::clicked, this, &CLogInfoDevice::onSearchPreviousLogInfo);
    connect(m_next, &QToolButton::clicked, this, &CLogInfoDevice::onSearchNextLogInfo);
    CGlobalLogic* gateway = CGlobalLogic::instance();
    connect(gateway, &CGlobalLogic::deviceLogInfoSearch, this,
            &CLogInfoDevice::onDeviceLogInfoSearch);
    connect(gateway, &CGlobalLogic::emitLoginfoDeviceBtnState, this,
            &CLogInfoDevice::onSetBtnState);
    // Each of the four criteria reports its changes, because an edit to any one of them means the
    // page buttons may no longer fit the last search.
    connect(m_device, &QComboBox::currentIndexChanged, this,
            &CLogInfoDevice::onCurrenIndexDeviceName);
    connect(m_type, &QComboBox::currentIndexChanged, this, &CLogInfoDevice::onCurrenIndexType);
    connect(m_end, &QDateTimeEdit::dateTimeChanged, this, &CLogInfoDevice::onDateTimeChangedEnd);
    connect(m_begin, &QDateTimeEdit::dateTimeChanged, this,
            &CLogInfoDevice::onDateTimeChangedBegin);
}

// The name becomes the visible text and the id the item's data, from which queryPage reads it
// back. QMap iterates by key, so devices are listed in order of id. Refilling can change the
// current index, which makes the criteria check run.
void CLogInfoDevice::setDevices(const QMap<int, QString>& devices)
{
    m_device->clear();
    for (auto it = devices.cbegin(); it != devices.cend(); ++it)
        m_device->addItem(it.value(), it.key());
}

void CLogInfoDevice::clearRows()
{
    m_model->removeRows(0, m_model->rowCount());
}

// Records the criteria as they are at the click, so that later edits are compared with what was
// searched. The device is recorded by its position in the list.
void CLogInfoDevice::onSearchDeviceLogInfo()
{
    clearRows();
    m_searchedBegin = m_begin->dateTime();
    m_searchedEnd = m_end->dateTime();
    m_searchedType = m_type->currentIndex();
    m_searchedDevice = m_device->currentIndex();
    // The library's answer sets the page buttons.
    queryPage(NewSearch);
}

void CLogInfoDevice::onSearchPreviousLogInfo()
{
    clearRows();
    // Withdraws both permissions until the answer arrives, so a second click cannot ask for
    // another page meanwhile. It comes before the query, since an answer given during the call
    // would otherwise be overwritten.
    onSetBtnState(0, 0, 0);
    queryPage(PreviousPage);
}

void CLogInfoDevice::onSearchNextLogInfo()
{
    clearRows();
    onSetBtnState(0, 0, 0);
    queryPage(NextPage);
}

// Sends a query for the current device. With an empty device list, or a vendor whose log cannot be
// read, it shows a message and sends nothing.
void CLogInfoDevice::queryPage(int direction)
{
    if (m_device->count() == 0) {
        FancyMessageBox::showMessage(tr("There is no device!"));
        return;
    }
    // Only the native protocol reads a device's log; the others would answer nothing at all.
    CGlobalLogic* logic = CGlobalLogic::instance();
    const long id = m_device->currentData().toLongLong();
    // A negative vendor is not refused here; the query goes ahead.
    if (const int vendor = logic->deviceVendor(id); vendor >= 0 && vendor != OVK_VENDOR_NATIVE) {
        FancyMessageBox::showMessage(logic->notSupportedText(id));
        return;
    }
    // The widgets' present values go out for page steps too, which is why the page buttons are
    // disabled when an edit departs from the last search.
    logic->queryDeviceLogInfo(m_device->currentText(), 0, m_type->currentIndex(),
                              m_begin->dateTime(), m_end->dateTime(), direction);
}

// Appends one entry. Numbers start again at 1 on each page, because the table is cleared before a
// query.
void CLogInfoDevice::onDeviceLogInfoSearch(OVK_LogInfo entry)
{
    const int row = m_model->rowCount();
    const QDateTime time(QDate(entry.year, entry.month, entry.day),
                         QTime(entry.hour, entry.minute, entry.second));
    // The entry's SubLogType is used as the type and its Status as the subtype, so the Type cell
    // does not come from a field named for it.
    m_texts = translateLogRecord(entry.SubLogType, entry.Status, fieldText(entry.Info));
    m_model->appendRow({cell(QString::number(row + 1)),
                        cell(time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))),
                        cell(fieldText(entry.user)), cell(m_texts.type), cell(m_texts.remark)});
}

// The device argument is not used. The permissions are kept as well as applied, so that
// onCriteriaChanged can restore them later; any value other than 0 allows the step.
void CLogInfoDevice::onSetBtnState(long, int previousAllowed, int nextAllowed)
{
    m_previousAllowed = previousAllowed != 0;
    m_nextAllowed = nextAllowed != 0;
    m_previous->setEnabled(m_previousAllowed);
    m_next->setEnabled(m_nextAllowed);
}

// Like the three handlers after it, this passes on the new value from its signal and reads the
// other criteria from the widgets.
void CLogInfoDevice::onCurrenIndexDeviceName(int index)
{
    onCriteriaChanged(m_begin->dateTime(), m_end->dateTime(), m_type->currentIndex(), index);
}

void CLogInfoDevice::onCurrenIndexType(int index)
{
    onCriteriaChanged(m_begin->dateTime(), m_end->dateTime(), index, m_device->currentIndex());
}

void CLogInfoDevice::onDateTimeChangedEnd(const QDateTime& end)
{
    onCriteriaChanged(m_begin->dateTime(), end, m_type->currentIndex(), m_device->currentIndex());
}

void CLogInfoDevice::onDateTimeChangedBegin(const QDateTime& begin)
{
    onCriteriaChanged(begin, m_end->dateTime(), m_type->currentIndex(), m_device->currentIndex());
}

// Only the buttons change here; the stored permissions and the rows stay. If type 0 was searched
// and Next allowed, choosing type 2 disables Next, and going back to type 0 enables it again
// without a new query.
void CLogInfoDevice::onCriteriaChanged(const QDateTime& begin, const QDateTime& end, int type,
                                       int device)
{
    // Before the first search the stored times are null and nothing matches.
    const bool searched = begin == m_searchedBegin && end == m_searchedEnd &&
                          type == m_searchedType && device == m_searchedDevice;
    m_previous->setEnabled(searched && m_previousAllowed);
    m_next->setEnabled(searched && m_nextAllowed);
}
