/*
 * Builds the linkage rows of an alarm page and moves an event handler block into and out of them.
 * The combo boxes are the working copy: each item's data holds a channel's enable state or its
 * packed PTZ link, and the check box, action and value field show the current item. load() fills
 * the items, the channel and PTZ handlers write an edit into the current item at once, and save()
 * collects the items again. The handlers run through slots of the page, so connectSlots() has to
 * be called before edits, or selections made by load(), reach the items.
 */
#include "calarmlinkageeditor.h"

#include "cfieldchecks.h"
#include "cinputvalidators.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

namespace {

// This has to be Qt::UserRole, the role under which QComboBox::addItem() stores the data passed
// with a text.
constexpr int kDataRole = Qt::UserRole;
constexpr int kHighestPtzValue = 255;
// A PTZ link as received, for links the packed item data cannot hold.
constexpr int kReceivedTypeRole = Qt::UserRole + 1;
constexpr int kReceivedValueRole = Qt::UserRole + 2;

// The editor's texts are the page's: each page translates them in its own context.
const char* const ACTION_NAMES[] = {
    "None",
    "Preset",
    "Cruise",
    "Pattern",
};

// The label, combo and box fields are object names; text is the source text that the page's
// context translates. A null stem means a row without a delay.
struct ListRow
{
    const char* label;
    const char* text;
    const char* combo;
    const char* box;
    // Alarm out and record only.
    const char* stem;
};

// The order must match ChannelList, whose values index the lists, boxes and rows built from this
// table, and also the slot arrays in connectSlots().
const ListRow LIST_ROWS[] = {
    {"labelAlarmOut", "AlarmOut", "comboBoxAlarmOutChannel", "checkBoxEnableAlarmOut", "AlarmOut"},
    {"labelRecord", "Record", "comboBoxRecordChannel", "checkBoxEnableRecord", "Record"},
    {"labelSnapshot", "Snapshot", "comboBoxSnapshotChannel", "checkBoxEnableSnapshot", nullptr},
    {"labelTour", "Tour", "comboBoxTourChannel", "checkBoxEnableTour", nullptr},
};

// Row counts from the line below the PTZ row, and column is the label's; the combo goes into the
// column after it.
struct Notice
{
    const char* label;
    const char* text;
    const char* combo;
    int row;
    int column;
};

// In block order: show message, e-mail, phone report, buzzer, FTP, write log.
const Notice NOTICES[] = {
    {"labelShowMessage", "Show Message", "comboBoxShowMessage", 0, 2},
    {"labelSendEmail", "Send Email", "comboBoxSendEmail", 0, 4},
    {"labelPMS", "Phone Report", "comboBoxPhoneReport", 2, 0},
    {"labelBuzzer", "Buzzer", "comboBoxBuzzer", 1, 0},
    {"labelFTP", "FTP", "comboBoxFTP", 1, 2},
    {"labelWriteLog", "Write Log", "comboBoxWriteLog", 0, 0},
};
// The values are positions in NOTICES. The arrays shown and flags in load() and flags in save()
// follow the same order, so a new notice has to go into all of them at the same place.
enum NoticeIndex
{
    ShowMessage,
    SendEmail,
    PhoneReport,
    Buzzer,
    Ftp,
    WriteLog,
};

// type x 65536 + value in one int32, as the lists carry a link.
int32_t packLink(qint64 type, qint64 value)
{
    // Type 3 with value 5 becomes 3 x 65536 + 5 = 196613. A value outside 0 to 65535 runs into the
    // type: type 1 with value 70000 gives 135536, which unpacks as type 2 with value 4464. That is
    // why load() keeps the received pair beside the packed one.
    return int32_t(uint32_t(type * 65536 + value));
}

int32_t linkType(int32_t data)
{
    return data >> 16;
}

int32_t linkValue(int32_t data)
{
    return data & 0xFFFF;
}

QLabel* label(QWidget* page, const char* name, const QString& text)
{
    auto* widget = new QLabel(text, page);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Wide enough for its longest item: "Channel12 Enable" must not be cut in any language.
QComboBox* combo(QWidget* page, const char* name)
{
    auto* widget = new QComboBox(page);
    widget->setObjectName(QLatin1String(name));
    widget->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return widget;
}

// A combo box as wide as the widest of the texts, whatever its items hold.
void fitTexts(QComboBox* widget, const QStringList& texts)
{
    const QFontMetrics metrics = widget->fontMetrics();
    int widest = 0;
    for (const QString& text : texts)
        widest = std::max(widest, metrics.horizontalAdvance(text));
    // Qt measures the minimum contents length in widths of the letter X, so the pixel width is
    // divided by that and rounded up: 205 pixels at 10 per letter give 21 letters, where plain
    // division would give 20 and cut the text.
    const int unit = metrics.horizontalAdvance(QLatin1Char('X'));
    widget->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    widget->setMinimumContentsLength((widest + unit - 1) / unit);
}

QLineEdit* edit(QWidget* page, const QString& name, int top)
{
    auto* widget = new QLineEdit(page);
    widget->setObjectName(name);
    // The line edit is the validator's parent and deletes it.
    widget->setValidator(new CStrictIntValidator(0, top, widget));
    return widget;
}

} // namespace

CAlarmLinkageEditor::CAlarmLinkageEditor(QWidget* page, QGridLayout* grid, int first,
                                         const char* context, bool twoNoticeRows,
                                         const QString& secondsName)
    : m_context(context)
{
    for (size_t i = 0; i < std::size(LIST_ROWS); ++i) {
        const ListRow& entry = LIST_ROWS[i];
        const int row = first + int(i);
        auto& widgets = m_rows[i];
        widgets[0] = label(page, entry.label, text(entry.text));
        m_lists[i] = combo(page, entry.combo);
        widgets[1] = m_lists[i];
        m_boxes[i] = new QCheckBox(text("Enable"), page);
        m_boxes[i]->setObjectName(QLatin1String(entry.box));
        widgets[2] = m_boxes[i];
        // Rows without a stem leave columns 3 to 5 null, which is why the loop below and
        // setShown() test each widget before using it.
        if (entry.stem) {
            const QString stem = QLatin1String(entry.stem);
            widgets[3] = new QLabel(text("Delay"), page);
            widgets[3]->setObjectName(QStringLiteral("labelDelay") + stem);
            // The alarm out delay takes up to 3000, the record delay up to 300.
            QLineEdit* delay =
                edit(page, QStringLiteral("lineEdit") + stem + QStringLiteral("Delay"),
                     i == AlarmOutList ? 3000 : 300);
            (i == AlarmOutList ? m_alarmOutDelay : m_recordDelay) = delay;
            (i == AlarmOutList ? m_alarmOutDelayName : m_recordDelayName) =
                CFieldChecks::inRow(text(entry.text), text("Delay"));
            widgets[4] = delay;
            widgets[5] = new QLabel(text("Seconds"), page);
            widgets[5]->setObjectName(secondsName + stem);
        }
        for (size_t column = 0; column < widgets.size(); ++column) {
            if (widgets[column])
                grid->addWidget(widgets[column], row, int(column));
        }
    }

    const int ptzRow = first + int(std::size(LIST_ROWS));
    m_ptzChannels = combo(page, "comboBoxPTZActivitionChannel");
    // Its current item takes the value as the operator types it: sized for the widest link of a
    // full block with a value of 255 rather than for its items, the row stays put meanwhile.
    QStringList widest;
    // Starts at 1 because None is shown without a value and is therefore never the widest.
    for (int32_t action = 1; action < int32_t(std::size(ACTION_NAMES)); ++action)
        widest << ptzFullText(int(std::size(AlarmEventHandler{}.ptzLinks)) - 1, action,
                              QString::number(kHighestPtzValue));
    fitTexts(m_ptzChannels, widest);
    m_ptzAction = combo(page, "comboBoxPTZActionOpr");
    m_ptzValue = edit(page, QStringLiteral("lineEditPTZActivitionParam"), kHighestPtzValue);
    m_ptzRow = {label(page, "labelPTZLink", text("PTZ Activation")), m_ptzChannels, m_ptzAction,
                m_ptzValue};
    for (size_t column = 0; column < m_ptzRow.size(); ++column)
        grid->addWidget(m_ptzRow[column], ptzRow, int(column));

    for (size_t i = 0; i < std::size(NOTICES); ++i) {
        const Notice& entry = NOTICES[i];
        m_noticeLabels[i] = label(page, entry.label, text(entry.text));
        m_notices[i] = combo(page, entry.combo);
        m_notices[i]->addItem(text("OFF"));
        m_notices[i]->addItem(text("ON"));
        // In the two-row arrangement the phone report moves from a third notice row to the end of
        // the second, at column 4, behind the buzzer at 0 and FTP at 2.
        const bool beside = twoNoticeRows && i == PhoneReport;
        const int row = ptzRow + 1 + (beside ? 1 : entry.row);
        const int column = beside ? 4 : entry.column;
        grid->addWidget(m_noticeLabels[i], row, column);
        grid->addWidget(m_notices[i], row, column + 1);
    }
}

QString CAlarmLinkageEditor::text(const char* source) const
{
    return QCoreApplication::translate(m_context, source);
}

// The page is known here as a plain QObject, so the connections are made by slot name. The page
// must declare every slot named here with exactly these parameters; a missing one shows up as a
// run-time warning, not as a compile error. The value field uses textEdited, which setText() does
// not emit, so filling the field from a link is not taken for typing.
void CAlarmLinkageEditor::connectSlots(QObject* page) const
{
    const char* const selected[] = {
        SLOT(onAlarmOutChannelSelected(int)), SLOT(onRecordChannelSelected(int)),
        SLOT(onSnapshotChannelSelected(int)), SLOT(onTourChannelSelected(int))};
    const char* const enabled[] = {
        SLOT(onAlarmOutEnableStatusChanged(int)), SLOT(onRecordEnableStatusChanged(int)),
        SLOT(onSnapshotEnableStatusChanged(int)), SLOT(onTourEnableStatusChanged(int))};
    for (size_t i = 0; i < m_lists.size(); ++i) {
        QObject::connect(m_lists[i], SIGNAL(currentIndexChanged(int)), page, selected[i]);
        QObject::connect(m_boxes[i], SIGNAL(stateChanged(int)), page, enabled[i]);
    }
    QObject::connect(m_ptzAction, SIGNAL(currentIndexChanged(int)), page,
                     SLOT(onPTZActiveOprSelected(int)));
    QObject::connect(m_ptzChannels, SIGNAL(currentIndexChanged(int)), page,
                     SLOT(onPTZActivitionChannelSelected(int)));
    QObject::connect(m_ptzValue, SIGNAL(textEdited(QString)), page,
                     SLOT(onPTZActivitionParamEdit(QString)));
}

void CAlarmLinkageEditor::addChecks(CFieldChecks& checks) const
{
    checks.number(m_alarmOutDelay, m_alarmOutDelayName);
    checks.number(m_recordDelay, m_recordDelayName);
    checks.number(m_ptzValue, text("PTZ Activation"));
}

QString CAlarmLinkageEditor::channelText(int index, bool enabled) const
{
    QString item = QStringLiteral("%1%2").arg(text("Channel")).arg(index + 1);
    if (enabled)
        item += QLatin1Char(' ') + text("Enable");
    return item;
}

// Index 2 with action 1 and value 5 reads "Channel3-Preset-5" before translation; with action 0 it
// reads "Channel3-None", leaving out the value.
QString CAlarmLinkageEditor::ptzText(int index, int32_t action, const QString& value) const
{
    if (action == 0)
        return QStringLiteral("%1%2-%3").arg(text("Channel")).arg(index + 1).arg(text("None"));
    return ptzFullText(index, action, value);
}

QString CAlarmLinkageEditor::ptzFullText(int index, int32_t action, const QString& value) const
{
    // A device may send a type beyond the four names. It is shown as None but with its value, and
    // the bounds test keeps the lookup inside the table.
    const char* name = action >= 0 && action < 4 ? ACTION_NAMES[action] : ACTION_NAMES[0];
    return QStringLiteral("%1%2-%3-%4").arg(text("Channel")).arg(index + 1).arg(text(name), value);
}

void CAlarmLinkageEditor::setShown(const std::array<QWidget*, 6>& row, bool shown)
{
    for (QWidget* widget : row) {
        if (widget)
            widget->setVisible(shown);
    }
}

// Bit i of the mask belongs to channel i + 1: mask 5 with a count of 4 enables channels 1 and 3.
// The mask is made unsigned before the shift so that bit 31 is handled like the others. Clearing
// the list and adding its first item both change the current index, so once connected the page's
// slot brings the check box into line on the way.
void CAlarmLinkageEditor::fillList(ChannelList which, int32_t mask, int count)
{
    QComboBox* list = m_lists[which];
    list->clear();
    for (int i = 0; i < count; ++i) {
        const bool set = (uint32_t(mask) >> i) & 1U;
        list->addItem(channelText(i, set), set);
    }
    if (count > 0)
        list->setCurrentIndex(0);
}

// The channel count sizes the record, snapshot, tour and PTZ lists, the output count the alarm out
// list. Rows that stay hidden are filled all the same, because save() reads every list whether it
// shows or not; an unfilled one would send the previous block's data.
void CAlarmLinkageEditor::load(const AlarmEventHandler& block, qint64 channels, qint64 outputs,
                               const LinkageRows& rows)
{
    // The counts come from the device. Clamped to 0 to kMaxChannels they can serve as bounds for
    // the mask bits and for ptzLinks.
    const int n = int(std::clamp<qint64>(channels, 0, kMaxChannels));
    const int m = int(std::clamp<qint64>(outputs, 0, kMaxChannels));
    setShown(m_rows[AlarmOutList], m > 0);
    fillList(AlarmOutList, block.alarmOutMask, m);
    m_alarmOutDelay->setText(QString::number(block.alarmOutDelay));
    setShown(m_rows[RecordList], rows.record);
    fillList(RecordList, block.recordMask, n);
    m_recordDelay->setText(QString::number(block.recordDelay));
    setShown(m_rows[SnapshotList], rows.snapshot);
    fillList(SnapshotList, block.snapshotMask, n);
    // The tour row appears from two channels up.
    setShown(m_rows[TourList], n > 1);
    fillList(TourList, block.tourMask, n);

    // Has to be set before the links are added: the first link added becomes current, and
    // ptzActionSelected() then reads this flag to decide whether the value field shows.
    m_ptzShown = rows.ptz;
    for (QWidget* widget : m_ptzRow)
        widget->setVisible(rows.ptz);
    // The actions go in before the channels, since the first channel added selects its action in
    // this combo. In an empty combo that selection would find nothing.
    m_ptzAction->clear();
    for (const char* name : ACTION_NAMES)
        m_ptzAction->addItem(text(name));
    // Hidden in advance because a first link of type None leaves the action at index 0, where it
    // already is. No signal follows then, and nothing else would hide the field; any other known
    // type shows it again through ptzActionSelected().
    m_ptzValue->hide();
    m_ptzChannels->clear();
    for (int i = 0; i < n; ++i) {
        const PtzLink& link = block.ptzLinks[i];
        const int32_t data = packLink(link.type, link.value);
        m_ptzChannels->addItem(ptzText(i, link.type, QString::number(link.value)), data);
        m_ptzChannels->setItemData(i, link.type, kReceivedTypeRole);
        m_ptzChannels->setItemData(i, link.value, kReceivedValueRole);
    }
    if (n > 0)
        m_ptzChannels->setCurrentIndex(0);

    const bool shown[] = {true, true, rows.phoneReport, true, rows.ftp, rows.writeLog};
    const uint8_t flags[] = {block.showMessage, block.sendEmail, block.phoneReport,
                             block.buzzer,      block.ftpUpload, block.writeLog};
    for (size_t i = 0; i < m_notices.size(); ++i) {
        // Whether the show message notice is visible is the page's decision, made through
        // setShowMessageShown(), so a load leaves it as it is.
        if (i != ShowMessage) {
            m_noticeLabels[i]->setVisible(shown[i]);
            m_notices[i]->setVisible(shown[i]);
        }
        // With the two items OFF and ON, a flag of 2 or more has no item and selects none. save()
        // turns every index except 0 into 1, so such a flag goes back as on.
        m_notices[i]->setCurrentIndex(flags[i] < m_notices[i]->count() ? flags[i] : -1);
    }
}

// Reads channel states and links from the item data, not from the check boxes or the value field,
// as those show the current item alone. The two delays and the notices come directly from their
// widgets. Each mask's flag is derived from the mask, so the two cannot disagree. Block fields not
// named here keep what the caller had in them.
void CAlarmLinkageEditor::save(AlarmEventHandler& block) const
{
    auto mask = [this](ChannelList which) {
        uint32_t bits = 0;
        const QComboBox* list = m_lists[which];
        for (int i = 0; i < list->count() && i < kMaxChannels; ++i) {
            if (list->itemData(i, kDataRole).toBool())
                bits |= 1U << i;
        }
        return int32_t(bits);
    };
    block.alarmOutMask = mask(AlarmOutList);
    block.alarmOutOn = block.alarmOutMask != 0 ? 1 : 0;
    block.alarmOutDelay = m_alarmOutDelay->text().toInt();
    block.recordMask = mask(RecordList);
    block.recordOn = block.recordMask != 0 ? 1 : 0;
    block.recordDelay = m_recordDelay->text().toInt();
    block.snapshotMask = mask(SnapshotList);
    block.snapshotOn = block.snapshotMask != 0 ? 1 : 0;
    block.tourMask = mask(TourList);
    block.tourOn = block.tourMask != 0 ? 1 : 0;

    for (int i = 0; i < m_ptzChannels->count() && i < kMaxChannels; ++i) {
        // The packed link is compared with the packed form of the pair received. If they are
        // equal, the pair itself is sent; type 1 with value 70000 thus returns unchanged instead
        // of as type 2 with value 4464.
        const int32_t data = m_ptzChannels->itemData(i, kDataRole).toInt();
        const int32_t type = m_ptzChannels->itemData(i, kReceivedTypeRole).toInt();
        const int32_t value = m_ptzChannels->itemData(i, kReceivedValueRole).toInt();
        // An untouched link goes back as received, also one the packing cannot hold.
        if (data == packLink(type, value)) {
            block.ptzLinks[i] = PtzLink{type, value};
            continue;
        }
        block.ptzLinks[i].type = linkType(data);
        block.ptzLinks[i].value = linkValue(data);
    }
    block.ptzOn = 1;

    uint8_t* flags[] = {&block.showMessage, &block.sendEmail, &block.phoneReport,
                        &block.buzzer,      &block.ftpUpload, &block.writeLog};
    for (size_t i = 0; i < m_notices.size(); ++i)
        *flags[i] = m_notices[i]->currentIndex() != 0 ? 1 : 0;
}

void CAlarmLinkageEditor::setShowMessageShown(bool shown)
{
    m_noticeLabels[ShowMessage]->setVisible(shown);
    m_notices[ShowMessage]->setVisible(shown);
}

// Expects index to be the list's current one. Setting the box may emit stateChanged and run
// channelEnableChanged(), which then writes the same state back to that item. For -1 the box is
// cleared, and the handler finds no current item and stops.
void CAlarmLinkageEditor::channelSelected(ChannelList which, int index)
{
    QComboBox* list = m_lists[which];
    m_boxes[which]->setChecked(index >= 0 && list->itemData(index, kDataRole).toBool());
}

void CAlarmLinkageEditor::channelEnableChanged(ChannelList which, int state)
{
    QComboBox* list = m_lists[which];
    const int index = list->currentIndex();
    if (index < 0)
        return;
    const bool enabled = state == Qt::Checked;
    // Text and data must change together: the text is what the operator sees, the data is what
    // save() sends.
    list->setItemText(index, channelText(index, enabled));
    list->setItemData(index, enabled, kDataRole);
}

// Selecting the action may run ptzActionSelected(), which rewrites the item with the type and
// value it already has. A type without an action leaves the combo with no selection; the handler
// then returns early and the link stays as received.
void CAlarmLinkageEditor::ptzChannelSelected(int index)
{
    if (index < 0)
        return;
    const int32_t data = m_ptzChannels->itemData(index, kDataRole).toInt();
    m_ptzValue->setText(QString::number(linkValue(data)));
    m_ptzAction->setCurrentIndex(linkType(data));
}

// Changes the type and keeps the value: a Preset with value 5 is 65541 and turns into 131077 when
// Cruise is chosen. None keeps the value as well, though hidden, so choosing Preset again brings
// the 5 back. The early return covers an action combo being cleared and a page without channels.
void CAlarmLinkageEditor::ptzActionSelected(int action)
{
    const int index = m_ptzChannels->currentIndex();
    if (action < 0 || m_ptzChannels->count() == 0 || index < 0)
        return;
    m_ptzValue->setVisible(action != 0 && m_ptzShown);
    const int32_t value = linkValue(m_ptzChannels->itemData(index, kDataRole).toInt());
    m_ptzValue->setText(QString::number(value));
    m_ptzChannels->setItemData(index, packLink(action, value), kDataRole);
    m_ptzChannels->setItemText(index, ptzText(index, action, QString::number(value)));
}

void CAlarmLinkageEditor::ptzValueEdited(const QString& typed)
{
    const int index = m_ptzChannels->currentIndex();
    const int action = m_ptzAction->currentIndex();
    // An emptied value is no value: the link keeps its last one, which the list shows and a
    // save sends once the operator has moved on; until then the empty field stops a save.
    if (index < 0 || action < 0 || typed.isEmpty())
        return;
    // The typed text goes into the item as it stands, so the list follows each key, while the data
    // takes the number.
    m_ptzChannels->setItemText(index, ptzFullText(index, action, typed));
    m_ptzChannels->setItemData(index, packLink(action, typed.toInt()), kDataRole);
}
