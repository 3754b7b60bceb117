/*
 * Runs the load and store halves of widget and field pairs in the order they were added, and holds
 * the conversions those halves share. Loading fills the widgets from the record and storing does
 * the reverse, so both must still exist whenever the pairs run. ScheduleRow does the same for one
 * schedule row without registering a pair: its caller passes the section and mask each time.
 */
#include "crecordbindings.h"

#include "cinputvalidators.h"
#include "morrow.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTimeEdit>
#include <algorithm>
#include <cstring>

namespace {

constexpr int kEndOfDayHour = 24;
const QTime kLastMinute(23, 59);

// A time the box can show; one that is no time of day shows as midnight.
QTime timeOf(int32_t hour, int32_t minute)
{
    // Hour 24 is no valid QTime and would come out as midnight here, so ScheduleRow::load()
    // handles it before calling.
    const QTime time(hour, minute);
    return time.isValid() ? time : QTime(0, 0);
}

} // namespace

void CRecordBindings::add(std::function<void()> load, std::function<void()> store)
{
    m_pairs.push_back({std::move(load), std::move(store)});
}

void CRecordBindings::setChecked(QAbstractButton* box, bool checked)
{
    box->setChecked(checked);
}

bool CRecordBindings::isChecked(const QAbstractButton* box)
{
    return box->isChecked();
}

void CRecordBindings::setNumber(QLineEdit* edit, qlonglong value)
{
    // setText() also clears the edit's modified flag, by which the field checks know a number the
    // operator has not touched.
    edit->setText(QString::number(value));
}

qlonglong CRecordBindings::number(const QLineEdit* edit)
{
    return edit->text().toLongLong();
}

void CRecordBindings::setRange(QLineEdit* edit, int bottom, int top)
{
    edit->setValidator(new CStrictIntValidator(bottom, top, edit));
}

void CRecordBindings::showIndex(QComboBox* combo, qlonglong index)
{
    // Compared at full width before the cast, so a huge record value cannot wrap into a valid
    // index. The -1 clears the selection, which pickedIndex() then reports as none.
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? int(index) : -1);
}

std::optional<int> CRecordBindings::pickedIndex(const QComboBox* combo)
{
    const int index = combo->currentIndex();
    return index >= 0 ? std::optional<int>(index) : std::nullopt;
}

qlonglong CRecordBindings::pickedData(const QComboBox* combo)
{
    return combo->currentData().toLongLong();
}

void CRecordBindings::text(QLineEdit* edit, char* field, std::size_t width)
{
    add([edit, field, width] { edit->setText(readText(field, width)); },
        [edit, field, width] { writeText(edit->text(), field, width); });
}

void CRecordBindings::time(QTimeEdit* edit, int32_t& hour, int32_t& minute)
{
    // The captured references name the record's own fields, so they stay good after this call
    // returns and are read afresh at each load.
    add([edit, &hour, &minute] { edit->setTime(timeOf(hour, minute)); },
        [edit, &hour, &minute] {
            hour = edit->time().hour();
            minute = edit->time().minute();
        });
}

void CRecordBindings::load() const
{
    for (const Pair& pair : m_pairs)
        pair.load();
}

void CRecordBindings::store() const
{
    for (const Pair& pair : m_pairs)
        pair.store();
}

QString CRecordBindings::readText(const char* field, std::size_t width)
{
    return QString::fromLocal8Bit(field, qsizetype(qstrnlen(field, width)));
}

void CRecordBindings::writeText(const QString& text, char* field, std::size_t width)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::size_t length = std::min(std::size_t(bytes.size()), width);
    // Never half a character: back off over UTF-8 continuation bytes at the cut.
    if (length < std::size_t(bytes.size())) {
        // The byte tested is the first one left out. "abé" is four bytes in UTF-8; at width 3 that
        // byte is the second half of "é", so length drops to 2 and "ab" is stored.
        while (length > 0 && (uchar(bytes[qsizetype(length)]) & 0xC0) == 0x80)
            --length;
    }
    std::memcpy(field, bytes.constData(), length);
    // Clears what a longer earlier text left behind; at full width it writes nothing.
    std::memset(field + length, 0, width - length);
}

void ScheduleRow::load(const TimeSection& section, int32_t mask) const
{
    start->setTime(timeOf(section.startHour, section.startMinute));
    // QTime ends at 23:59, so an end hour of 24 shows as that, whatever its minute.
    end->setTime(section.endHour == kEndOfDayHour ? kLastMinute
                                                  : timeOf(section.endHour, section.endMinute));
    general->setChecked(mask & MORROW_SECTION_GENERAL);
    detect->setChecked(mask & MORROW_SECTION_DETECT);
    alarm->setChecked(mask & MORROW_SECTION_ALARM);
}

void ScheduleRow::store(TimeSection& section, int32_t& mask, bool endOfDay) const
{
    section.startHour = start->time().hour();
    section.startMinute = start->time().minute();
    const QTime shownEnd = end->time();
    // With endOfDay set, a section read as ending 23:59 is also stored as 24:00; without it, one
    // read as 24:00 is stored as 23:59.
    if (endOfDay && shownEnd.hour() == kLastMinute.hour() &&
        shownEnd.minute() == kLastMinute.minute()) {
        section.endHour = kEndOfDayHour;
        section.endMinute = 0;
    } else {
        section.endHour = shownEnd.hour();
        section.endMinute = shownEnd.minute();
    }
    // Built from zero, so a bit outside these three does not survive a store.
    mask = (general->isChecked() ? MORROW_SECTION_GENERAL : 0) |
           (detect->isChecked() ? MORROW_SECTION_DETECT : 0) |
           (alarm->isChecked() ? MORROW_SECTION_ALARM : 0);
}
