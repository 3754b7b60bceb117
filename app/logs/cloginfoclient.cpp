/*
 * Shows a stored client log one page at a time in a table, filtered by kind, subtype and time
 * span. A new search and both page steps go through queryPage, which empties the table and hands
 * the present widget values to CSqlLogManager. The store answers by signals: one for each row,
 * which becomes a table row, and one with the page's numbers, which decides whether the page
 * buttons are enabled. This class remembers neither the criteria nor the page, so a page step uses
 * whatever is selected at that moment.
 */
#include "cloginfoclient.h"

#include "alarmstate.h"
#include "ccolumnfit.h"
#include "cfieldnames.h"
#include "cgloballogic.h"
#include "cleastwidth.h"
#include "csqllogmanager.h"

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

// The values serve both as positions in the Type box and as the LogType of a stored row, so the
// order in which the constructor adds the items must stay the same as here.
enum LogType
{
    OperationLog,
    AlarmLog,
};

// Sent to the store as the page size, and compared with the row count to recognise a full page
// when a subtype is chosen.
constexpr int kPageSize = 128;
// One width per column. The length also sets the model's column count, so the header labels and
// the cells of each appended row must stay seven as well.
constexpr int kColumnWidths[] = {40, 150, 100, 150, 150, 150, 100};
constexpr int kUserColumn = 2;
constexpr int kDeviceColumn = 4;
constexpr int kRemarkColumn = 6;

// Operation kinds from 1; the first 18 can be chosen as a filter.
const char* const kOperations[] = {
    QT_TRANSLATE_NOOP("CLogInfoClient", "Login"),
    QT_TRANSLATE_NOOP("CLogInfoClient", "Logout"),
    QT_TRANSLATE_NOOP("CLogInfoClient", "Start Preview"),
    QT_TRANSLATE_NOOP("CLogInfoClient", "Stop Preview"),
    QT_TRANSLATE_NOOP("CLogInfoClient", "Start Record"),
    QT_TRANSLATE_NOOP("CLogInfoClient", "Stop Record"),
    QT_TRANSLATE_NOOP("CLogInfoClient", "Start Playback"),
    QT_TRANSLATE_NOOP("CLogInfoClient", "Stop Playback"),
    QT_TRANSLATE_NOOP("CLogInfoClient", "Download Record"),
    QT_TRANSLATE_NOOP("CLogInfoClient", "Open Sound"),
    QT_TRANSLATE_NOOP("CLogInfoClient", "Close Sound"),
    QT_TRANSLATE_NOOP("CLogInfoClient", "Start Talk"),
    QT_TRANSLATE_NOOP("CLogInfoClient", "Stop Talk"),
    QT_TRANSLATE_NOOP("CLogInfoClient", "PTZ Control"),
    QT_TRANSLATE_NOOP("CLogInfoClient", "Change Video Color"),
    QT_TRANSLATE_NOOP("CLogInfoClient", "Save View"),
    QT_TRANSLATE_NOOP("CLogInfoClient", "Remove View"),
    QT_TRANSLATE_NOOP("CLogInfoClient", "Call View"),
    QT_TRANSLATE_NOOP("CLogInfoClient", "Save Tour Node"),
    QT_TRANSLATE_NOOP("CLogInfoClient", "Remove Tour Node"),
    QT_TRANSLATE_NOOP("CLogInfoClient", "Call Tour"),
};
// The filter box has All at index 0, so index n stands for operation kind n: index 1 is Login,
// index 18 is Call View. Kinds 19 to 21, the tour ones, cannot be chosen but typeText still names
// them.
constexpr int kOperationFilters = 18;

// Alarm kinds from 0.
const char* const kAlarms[] = {
    QT_TRANSLATE_NOOP("CLogInfoClient", "Video Loss"),
    QT_TRANSLATE_NOOP("CLogInfoClient", "External"),
    QT_TRANSLATE_NOOP("CLogInfoClient", "Motion Detect"),
    QT_TRANSLATE_NOOP("CLogInfoClient", "Video Analyse"),
    QT_TRANSLATE_NOOP("CLogInfoClient", "Camera Masking"),
    QT_TRANSLATE_NOOP("CLogInfoClient", "Disk Full"),
    QT_TRANSLATE_NOOP("CLogInfoClient", "Disk Error"),
};

QDateTimeEdit* dateTimeEdit(const QDateTime& value, QWidget* parent)
{
    auto* edit = new QDateTimeEdit(value, parent);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The whole date and time stays readable in a larger font.
    CLeastWidth::apply(edit, 150);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    return edit;
}

// The object name gives a style sheet something to select by. The height is fixed, while the width
// is only the least one.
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

// Takes up spare width. One on each side of the page buttons keeps the pair centred.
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

// N comes from the array type, so a field filled to its last byte with no terminator is read for N
// bytes and no more, and a shorter one stops at its first zero.
template <std::size_t N> QString fieldText(const char (&field)[N])
{
    return QString::fromLocal8Bit(field, qsizetype(qstrnlen(field, N)));
}

} // namespace

CLogInfoClient::CLogInfoClient(QWidget* parent) : QWidget(parent)
{
    m_table = new QTableView(this);
    const QDate today = QDate::currentDate();
    m_begin = dateTimeEdit(QDateTime(today, QTime(0, 0, 0)), this);
    m_end = dateTimeEdit(QDateTime(today, QTime(23, 59, 59)), this);
    m_type = new QComboBox(this);
    CLeastWidth::apply(m_type, 130);
    m_subtype = new QComboBox(this);
    CLeastWidth::apply(m_subtype, 165);
    m_search = button(tr("Search"), "CommonToolButton", 100, 40, this);
    m_model = new QStandardItemModel(0, int(std::size(kColumnWidths)), this);
    m_previous = button(tr("Previous Page"), "EnableToolButton", 100, 35, this);
    m_next = button(tr("Next Page"), "EnableToolButton", 100, 35, this);
    // No page step is possible until a search has reported its numbers.
    m_previous->setEnabled(false);
    m_next->setEnabled(false);

    m_model->setHorizontalHeaderLabels({tr("No."), tr("Time"), tr("User Name"), tr("Type"),
                                        tr("Device"), tr("Channel"), tr("Remark")});
    m_table->setModel(m_model);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->verticalHeader()->hide();
    // The remark takes the room left; it and the names shorten, whole in their tip.
    CColumnFit::apply(m_table, QList<int>(std::begin(kColumnWidths), std::end(kColumnWidths)),
                      {kRemarkColumn, kUserColumn, kDeviceColumn});

    auto* grid = new QGridLayout(this);
    auto* beginLabel = new QLabel(tr("BeginTime:"), this);
    CLeastWidth::apply(beginLabel, 120);
    grid->addWidget(beginLabel, 0, 0);
    grid->addWidget(m_begin, 0, 1, 1, 2);
    grid->addWidget(new QLabel(tr("EndTime:"), this), 0, 3);
    grid->addWidget(m_end, 0, 4);
    grid->addWidget(new QLabel(tr("Type:"), this), 1, 0);
    grid->addWidget(m_type, 1, 1);
    grid->addWidget(m_subtype, 1, 2);
    grid->addWidget(m_search, 0, 5, 2, 1);
    grid->addWidget(filler(this), 0, 6, 2, 1);
    grid->addWidget(m_table, 3, 0, 1, 7);
    auto* pages = new QHBoxLayout;
    pages->addWidget(filler(this));
    pages->addWidget(m_previous);
    pages->addWidget(m_next);
    pages->addWidget(filler(this));
    grid->addLayout(pages, 4, 0, 1, 7);
    CFieldNames::byLabels(this);

    // Must be connected before the items are added at the end: adding the first one changes the
    // current index, and without the connection the subtype box would start empty.
    connect(m_type, &QComboBox::currentIndexChanged, this, &CLogInfoClient::onChangeTypeItem);
    connect(m_search, &QToolButton::clicked, this, &CLogInfoClient::onSearchLogInfo);
    connect(m_previous, &QToolButton::clicked, this, &CLogInfoClient::onSearchPreviousLogInfo);
    connect(m_next, &QToolButton::clicked, this, &CLogInfoClient::onSearchNextLogInfo);
    CSqlLogManager* store = CSqlLogManager::instance();
    connect(store, &CSqlLogManager::queryLogInfoResult, this,
            &CLogInfoClient::onQueryLogInfoResult);
    connect(store, &CSqlLogManager::getQueryLogInfoNumResult, this,
            &CLogInfoClient::ongetQueryLogInfoNumResult);
    // The first item becomes current and fills the operation subtypes.
    m_type->addItem(tr("Operation Log"));
    m_type->addItem(tr("Alarm Log"));
}

// Operation kinds count from 1 and alarm kinds from 0: (0, 1) gives Login and (1, 0) gives Video
// Loss. Any other pair, such as (0, 0) or (0, 22), gives an empty string and so a blank cell.
QString CLogInfoClient::typeText(int logType, int subLogType)
{
    if (logType == OperationLog && subLogType >= 1 && subLogType <= int(std::size(kOperations)))
        return tr(kOperations[subLogType - 1]);
    if (logType == AlarmLog && subLogType >= 0 && subLogType < int(std::size(kAlarms)))
        return tr(kAlarms[subLogType]);
    return QString();
}

// Rebuilds the subtype box for the chosen log. Under the alarm log an index is one more than the
// kind typeText takes, since All comes first: Video Loss is index 1 but kind 0.
void CLogInfoClient::onChangeTypeItem(int index)
{
    m_subtype->clear();
    m_subtype->addItem(tr("All"));
    if (index == OperationLog) {
        for (int i = 0; i < kOperationFilters; ++i)
            m_subtype->addItem(tr(kOperations[i]));
    } else {
        for (const char* alarm : kAlarms)
            m_subtype->addItem(tr(alarm));
    }
    m_subtype->setCurrentIndex(0);
}

void CLogInfoClient::onSearchLogInfo()
{
    queryPage(0);
}

void CLogInfoClient::onSearchPreviousLogInfo()
{
    queryPage(1);
}

void CLogInfoClient::onSearchNextLogInfo()
{
    queryPage(2);
}

// Direction 0 starts a new search, 1 steps back and 2 steps forward. No page number is passed, so
// the store has to know which page it gave last.
void CLogInfoClient::queryPage(int direction)
{
    // Has to come before the query: the rows arrive while queryLogs runs, and clearing afterwards
    // would remove them.
    onClearLogInfo();
    // The store answers during the call: the page's rows, then its numbers.
    CSqlLogManager::instance()->queryLogs(kPageSize, m_begin->dateTime(), m_end->dateTime(),
                                          m_type->currentIndex(), m_subtype->currentIndex(), -1,
                                          direction);
}

// Turns one stored row into one table row. The user name is that of the logged-in user, asked from
// the gateway for each row, and is not read from the row.
void CLogInfoClient::onQueryLogInfoResult(OVK_LogInfo row)
{
    CGlobalLogic* gateway = CGlobalLogic::instance();
    OVK_UserInfo user;
    gateway->getLoginedUser(&user);
    QString device;
    // An id of 0 or less leaves the device cell blank. A lookup result below 1 is an error code,
    // and its text is shown where the name would be.
    if (row.DeviceID > 0) {
        OVK_DeviceInfo info;
        const int found = gateway->getDeviceInfo(row.DeviceID, &info);
        device = found < 1 ? CGlobalLogic::errorText(found) : fieldText(info.Name);
    }
    QString remark = fieldText(row.Info);
    if (row.LogType == AlarmLog)
        remark = alarmHappened(row) ? tr("Start") : tr("Stop");
    const QDateTime time(QDate(row.year, row.month, row.day),
                         QTime(row.hour, row.minute, row.second));
    // The number is the row count before appending plus one, so it starts again at 1 on each page.
    // Channels are stored from 0 and shown from 1: 0 is shown as 1, and a negative channel is left
    // blank.
    m_model->appendRow(
        {cell(QString::number(m_model->rowCount() + 1)),
         cell(time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))), cell(fieldText(user.Name)),
         cell(typeText(row.LogType, row.SubLogType)), cell(device),
         cell(row.ChannelID >= 0 ? QString::number(row.ChannelID + 1) : QString()), cell(remark)});
}

// Pages count from 0, so there is a previous page only above 0. The subtype box still holds the
// value that was queried, because this is called while queryLogs is running.
void CLogInfoClient::ongetQueryLogInfoNumResult(int page, int count, int firstId, int lastId)
{
    bool previous = false;
    bool next = false;
    // Index 0 is All. With count 128, ids 1 to 128 span 127, which is full and allows Next; ids 1
    // to 50 span 49, which is partial and allows Previous at most.
    if (m_subtype->currentIndex() == 0) {
        // A page is judged by the span of its row ids.
        const bool full = lastId - firstId == count - 1;
        const bool partial = lastId - firstId < count - 1;
        previous = page > 0 && (full || partial);
        next = page >= 0 && full;
    } else {
        // Rows of one subtype need not have neighbouring ids, so the count is used in place of the
        // span: 128 rows allow Next, 127 do not.
        previous = page > 0 && count <= kPageSize;
        next = page >= 0 && count == kPageSize;
    }
    // The store tracks 128 pages: from the last of them there is no next page to ask for.
    m_previous->setEnabled(previous);
    m_next->setEnabled(next && page + 1 < CSqlLogManager::kPages);
}

void CLogInfoClient::onClearLogInfo()
{
    // Removes only the rows; the model's own clear would drop the column headers too.
    m_model->removeRows(0, m_model->rowCount());
}
