/*
 * Runs a dialog that edits a week of time periods and draws them as a chart. setPeriod() takes a
 * working copy of the table and a second one for Cancel, and connects the boxes, so it has to run
 * before anything is typed. onWeekChanged() puts one day into the boxes; each change there is
 * corrected and stored at once, and the chart is painted from the same table. OK checks the fields
 * and the order of the times before it accepts and emits getAlarmPeriod(). The flags m_loading and
 * m_normalising keep the dialog's own writes to the boxes from being handled as typing.
 */
#include "calarmperiod.h"

#include "cfieldchecks.h"
#include "cfreespotmover.h"
#include "cnumberrange.h"
#include "cscreenfit.h"
#include "csectionorder.h"
#include "ctitlebanddialog.h"
#include "fancymessagebox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QToolButton>

namespace {

// Position of the "All days" entry in the week list, right after the days 0 to 6. It is compared
// with currentIndex(), so that entry has to stay the eighth.
constexpr int kAllDays = 7;
constexpr int kMinutesPerDay = 1440;
constexpr int kTickLength = 7;

const char* const DAY_NAMES[] = {
    QT_TRANSLATE_NOOP("CAlarmPeriod", "Sunday"),   QT_TRANSLATE_NOOP("CAlarmPeriod", "Monday"),
    QT_TRANSLATE_NOOP("CAlarmPeriod", "Tuesday"),  QT_TRANSLATE_NOOP("CAlarmPeriod", "Wednesday"),
    QT_TRANSLATE_NOOP("CAlarmPeriod", "Thursday"), QT_TRANSLATE_NOOP("CAlarmPeriod", "Friday"),
    QT_TRANSLATE_NOOP("CAlarmPeriod", "Saturday"),
};
const char* const DAY_LABELS[] = {"labelSunday",   "labelMonday", "labelTuesday", "labelWednesday",
                                  "labelThursday", "labelFriday", "labelSaturday"};

// A typed value as the dialog reads it: text that is no number counts as 0.
int value(const QLineEdit* edit)
{
    bool ok = false;
    const int number = edit->text().toInt(&ok);
    return ok ? number : 0;
}

// 24:00 ends a day.
constexpr int kLastHour = 24;
constexpr int kLastMinute = 59;

// A section owns four boxes in a row: start hour, start minute, end hour, end minute. Hours
// therefore have even indexes.
bool isHourEdit(size_t index)
{
    return index % 2 == 0;
}

const char* const TIME_NAMES[] = {QT_TRANSLATE_NOOP("CAlarmPeriod", "Start Hour"),
                                  QT_TRANSLATE_NOOP("CAlarmPeriod", "Start Minute"),
                                  QT_TRANSLATE_NOOP("CAlarmPeriod", "End Hour"),
                                  QT_TRANSLATE_NOOP("CAlarmPeriod", "End Minute")};

// A time box by its section and place, as a refusal names it and its tooltip tells.
QString timeName(size_t index)
{
    // Box 6, for example, gives 6 / 4 + 1 = 2 and 6 % 4 = 2, which is "Period 2" and "End Hour".
    return CFieldChecks::inRow(CAlarmPeriod::tr("Period %1").arg(index / 4 + 1),
                               CAlarmPeriod::tr(TIME_NAMES[index % 4]));
}

QLineEdit* timeEdit(const QString& name, const QString& pattern, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    // The sign counts too: "-5" fits, "-12" does not.
    edit->setMaxLength(2);
    edit->setFixedWidth(30);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    // A validator holds back typing only. setText() passes it by, so a loaded value can lie
    // outside the pattern.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
    return edit;
}

QToolButton* button(const QString& name, const QString& text, QWidget* parent)
{
    auto* tool = new QToolButton(parent);
    tool->setObjectName(name);
    tool->setText(text);
    tool->setFixedSize(80, 30);
    return tool;
}

} // namespace

// The week list is filled before its signal is connected, so building the dialog loads no day.
CAlarmPeriod::CAlarmPeriod(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      m_today([] { return QDate::currentDate(); })
{
    setObjectName(QStringLiteral("PeriodSettingDlg"));
    setWindowTitle(tr("Time Period Setting"));
    setFixedSize(611, 467);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(40, 40, 40, 20);

    auto* week = new QLabel(tr("Week"), this);
    week->setObjectName(QStringLiteral("labelWeek"));
    grid->addWidget(week, 0, 0);
    m_week = new QComboBox(this);
    m_week->setObjectName(QStringLiteral("comboBoxWeek"));
    // Wide enough for the longest day name of every language.
    m_week->setMaximumWidth(140);
    grid->addWidget(m_week, 0, 2);

    // Both patterns let any two digits through, so the upper limits are not kept here: an hour
    // typed as 30 gets in and correctTime() brings it down to 24.
    const QString hour = QStringLiteral("^-?(24|[0-9]?\\d?)$");
    const QString minute = QStringLiteral("^-?(60|[0-9]?\\d?)$");
    for (int section = 0; section < kShownSections; ++section) {
        const QString number = QString::number(section + 1);
        // Sections stand two to a row, in rows 1 and 2: the third one (section 2) goes to row 2,
        // column 0. The day names start at row 3, so there is room for four.
        const int row = 1 + section / 2;
        const int column = section % 2 == 0 ? 0 : 3;
        auto* enable = new QCheckBox(this);
        enable->setObjectName(QStringLiteral("checkBoxTime") + number);
        grid->addWidget(enable, row, column);
        m_enables[size_t(section)] = enable;

        auto* times = new QHBoxLayout;
        const size_t first = size_t(section) * 4;
        m_edits[first] = timeEdit(QStringLiteral("lineEditBeginHour") + number, hour, this);
        m_edits[first + 1] = timeEdit(QStringLiteral("lineEditBeginMinter") + number, minute, this);
        m_edits[first + 2] = timeEdit(QStringLiteral("lineEditEndHour") + number, hour, this);
        m_edits[first + 3] = timeEdit(QStringLiteral("lineEditEndMinter") + number, minute, this);
        const char* between[] = {":", "--", ":"};
        for (size_t i = 0; i < 4; ++i) {
            m_edits[first + i]->setToolTip(timeName(first + i));
            CNumberRange::attach(m_edits[first + i], timeName(first + i), 0,
                                 isHourEdit(first + i) ? kLastHour : kLastMinute);
            times->addWidget(m_edits[first + i]);
            if (i < 3)
                times->addWidget(new QLabel(QLatin1String(between[i]), this));
        }
        times->addStretch();
        // The times go to column 2 for a left section and to column 4 for a right one.
        grid->addLayout(times, row, column + 1 + (column == 0 ? 1 : 0));
    }
    for (int day = 0; day < MORROW_WEEK_DAYS; ++day) {
        auto* label = new QLabel(tr(DAY_NAMES[day]), this);
        label->setObjectName(QLatin1String(DAY_LABELS[day]));
        grid->addWidget(label, 3 + day, 0);
    }
    // This widget only reserves the chart's place beside the day names. The dialog itself paints
    // there, using the geometry that measureTimeLine() reads from it.
    m_timeLine = new QWidget(this);
    m_timeLine->setObjectName(QStringLiteral("widgetTimeLine"));
    grid->addWidget(m_timeLine, 3, 2, 7, 3);

    auto* buttons = new QHBoxLayout;
    m_ok = button(QStringLiteral("toolButtonOK"), tr("OK"), this);
    m_cancel = button(QStringLiteral("toolButtonCancel"), tr("Cancel"), this);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    grid->addLayout(buttons, 10, 0, 1, 5);
    // The skin styles command buttons by this name.
    m_ok->setObjectName(QStringLiteral("CommonToolButton"));
    m_cancel->setObjectName(QStringLiteral("CommonToolButton"));

    // Centres the dialog: on a desktop of 1920 by 1080 it goes to (1920 - 611) / 2 = 654 and (1080
    // - 467) / 2 = 306.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect desktop = screen->geometry();
        move((desktop.width() - width()) / 2, (desktop.height() - height()) / 2);
    }

    m_week->clear();
    m_week->setStyleSheet(QStringLiteral("QComboBox QAbstractItemView::item{height:20;}"));
    for (int day = 0; day < MORROW_WEEK_DAYS; ++day)
        m_week->addItem(tr(DAY_NAMES[day]), day);
    m_week->addItem(tr("All days"), kAllDays);

    connect(m_ok, &QToolButton::clicked, this, &CAlarmPeriod::onbtnOK);
    connect(m_cancel, &QToolButton::clicked, this, &CAlarmPeriod::onbtnCancel);
    connect(m_week, &QComboBox::currentIndexChanged, this, &CAlarmPeriod::onWeekChanged);
    CFreeSpotMover::install(this);
    CScreenFit::install(this);
}

void CAlarmPeriod::setPeriod(const TimeSectionTable* table)
{
    // A null table counts as a default one. Edits go into the copy, so the caller's table stays as
    // it was.
    m_table = table ? *table : TimeSectionTable{};
    m_cancelCopy = m_table;
    // Qt counts Monday as 1 and Sunday as 7, while the table starts with Sunday at 0. Only Sunday
    // needs converting; Wednesday is 3 in both.
    const int weekday = m_today().dayOfWeek();
    const int today = weekday == 7 ? 0 : weekday;
    if (m_week->count() > 0) {
        // Going through -1 makes the next call a real change even if today was already selected.
        // onWeekChanged() ignores the -1.
        m_week->setCurrentIndex(-1);
        m_week->setCurrentIndex(today);
        onWeekChanged(today);
    }
    // The dialog can be filled repeatedly, but a second round of connections would run the
    // handlers twice for each change.
    if (m_connected)
        return;
    m_connected = true;
    for (QLineEdit* edit : m_edits)
        connect(edit, &QLineEdit::textChanged, this, &CAlarmPeriod::onTimeChanged);
    for (QCheckBox* box : m_enables)
        connect(box, &QCheckBox::stateChanged, this, &CAlarmPeriod::onTimeStateChanged);
}

void CAlarmPeriod::onWeekChanged(int day)
{
    if (day < 0)
        return;
    // Filling the boxes fires their change signals. Without the flag the first one would store the
    // boxes still showing the previous day into the day just chosen.
    m_loading = true;
    // "All days" shows Sunday's sections. Choosing it stores nothing yet; a later edit or OK
    // spreads the values.
    const int shown = day == kAllDays ? 0 : day;
    for (int s = 0; s < kShownSections; ++s) {
        const TimeSection& section = m_table.days[shown][s];
        m_enables[size_t(s)]->setChecked(section.enable != 0);
        const int32_t times[] = {section.startHour, section.startMinute, section.endHour,
                                 section.endMinute};
        // setText() also clears the box's modified flag, by which correctTime() tells a loaded
        // time from a typed one.
        for (size_t i = 0; i < 4; ++i)
            m_edits[size_t(s) * 4 + i]->setText(QString::number(times[i]));
        if (day != kAllDays)
            qDebug() << "Week:" << day << "Time Section:" << s << "Enable:" << section.enable
                     << "StartHour:" << section.startHour << "StartMinter:" << section.startMinute
                     << "EndHour:" << section.endHour << "EndMinter" << section.endMinute;
    }
    update();
    m_loading = false;
}

void CAlarmPeriod::onTimeChanged(const QString&)
{
    if (m_loading || m_normalising)
        return;
    // Corrections re-enter through textChanged; one pass in list order gives the same result. An
    // emptied box stays empty for the operator to type into; OK refuses it.
    m_normalising = true;
    // An hour comes before its minute in the list, so an hour brought down to 24 has already set
    // its minute to 0 when the pass gets there.
    for (size_t i = 0; i < m_edits.size(); ++i) {
        QLineEdit* about = nullptr;
        const QString tip = correctTime(i, about);
        if (!tip.isEmpty())
            CNumberRange::of(about)->tell(tip);
    }
    m_normalising = false;
    // Stored after the pass, so the table receives the corrected numbers.
    storeShown(true);
    update();
}

// What the operator typed is told when corrected, as every number field tells it; a time the
// device sent is corrected without a word, as a number a page puts in a field is.
QString CAlarmPeriod::correctTime(size_t index, QLineEdit*& about)
{
    QLineEdit* edit = m_edits[index];
    // Read before any setText(), which would reset the flag.
    const bool typed = edit->isModified();
    const int number = value(edit);
    const int top = isHourEdit(index) ? kLastHour : kLastMinute;
    QString tip;
    about = edit;
    // Only the upper limit is applied here; a negative number stays in the box.
    if (number > top) {
        if (typed)
            tip = CNumberRange::of(edit)->correction(number, top);
        edit->setText(QString::number(top));
    }
    // The hour is read again because it may just have been lowered: 30 has become 24 by now, and
    // its minute must go to 0 as well.
    if (!isHourEdit(index) || value(edit) != kLastHour)
        return tip;
    QLineEdit* minute = m_edits[index + 1];
    const int was = value(minute);
    // The loss of the minute is told if either box was typed in, since entering 24 as the hour or
    // 30 as the minute beside it can cause it.
    const bool told = typed || minute->isModified();
    minute->setText(QStringLiteral("0"));
    if (was == 0 || !told)
        return tip;
    // An hour of 30 with minute 45 gives one message, on the hour box, with the minute added in
    // brackets. If the hour was 24 already, the message below goes to the minute box.
    if (!tip.isEmpty())
        return tr("%1 (minute %2 became 0)").arg(tip).arg(was);
    about = minute;
    return tr("\"%1\" is 0 at hour 24: %2 became 0").arg(timeName(index + 1)).arg(was);
}

void CAlarmPeriod::onTimeStateChanged(int)
{
    if (m_loading)
        return;
    // A tick changes only the enable fields, so the times in the table stay as they were, even
    // where the boxes show other days' values.
    storeShown(false);
    update();
}

void CAlarmPeriod::storeShown(bool times)
{
    const int day = m_week->currentIndex();
    if (day < 0)
        return;
    // Wednesday gives the range 3 to 3, "All days" 0 to 6, so one edit then overwrites the shown
    // sections of the whole week.
    const int first = day == kAllDays ? 0 : day;
    const int last = day == kAllDays ? MORROW_WEEK_DAYS - 1 : day;
    for (int d = first; d <= last; ++d) {
        for (int s = 0; s < kShownSections; ++s) {
            TimeSection& section = m_table.days[d][s];
            section.enable = m_enables[size_t(s)]->isChecked() ? 1 : 0;
            if (!times)
                continue;
            const size_t edit = size_t(s) * 4;
            section.startHour = value(m_edits[edit]);
            section.startMinute = value(m_edits[edit + 1]);
            section.endHour = value(m_edits[edit + 2]);
            section.endMinute = value(m_edits[edit + 3]);
        }
    }
}

void CAlarmPeriod::onbtnOK()
{
    for (QLineEdit* edit : m_edits) {
        if (CNumberRange::stopsSave(edit))
            return;
    }
    // "All days" may have been chosen without an edit after it, in which case the other days still
    // hold their own times. Sunday, the day on view, is copied over them here.
    if (m_week->currentIndex() == kAllDays) {
        for (int d = 1; d < MORROW_WEEK_DAYS; ++d) {
            for (int s = 0; s < kShownSections; ++s) {
                const TimeSection& sunday = m_table.days[0][s];
                TimeSection& section = m_table.days[d][s];
                section.enable = sunday.enable;
                section.startHour = sunday.startHour;
                section.startMinute = sunday.startMinute;
                section.endHour = sunday.endHour;
                section.endMinute = sunday.endMinute;
            }
        }
    }
    // Comes after the copying, so the times are checked as they will be handed over.
    if (!ordered())
        return;
    // accept() hides the dialog and sets its result before getAlarmPeriod() is emitted.
    accept();
    emit getAlarmPeriod();
}

// An armed period that ends before it starts never arms: the dialog keeps it for mending.
bool CAlarmPeriod::ordered()
{
    // The whole table is examined, so a day that is not on view can hold up OK as well. Sections
    // that are not ticked are passed over.
    const std::optional<CSectionOrder::Reversed> reversed = CSectionOrder::firstReversed(
        m_table, kShownSections, [](const TimeSection& section) { return section.enable != 0; });
    if (!reversed)
        return true;
    const QString where = CFieldChecks::inRow(tr(DAY_NAMES[reversed->day]),
                                              tr("Period %1").arg(reversed->section + 1));
    const QString message =
        CSectionOrder::refusal(where, m_table.days[reversed->day][reversed->section]);
    // The boxes hold the reversed period only if its day, or "All days", is on view. Otherwise the
    // message stands alone, as the focus would point at another day's time.
    const int shown = m_week->currentIndex();
    if (shown == kAllDays || shown == reversed->day) {
        // The end hour is the third of the section's four boxes: section 1 gives 1 * 4 + 2 = 6.
        QLineEdit* endHour = m_edits[size_t(reversed->section) * 4 + 2];
        FancyMessageBox::showMessage(message, endHour);
        endHour->setFocus();
    } else {
        FancyMessageBox::showMessage(message);
    }
    return false;
}

void CAlarmPeriod::onbtnCancel()
{
    // Edits went into m_table as they were made, so dropping them takes the copy kept by
    // setPeriod().
    m_table = m_cancelCopy;
    close();
}

void CAlarmPeriod::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Measured here because the layout has placed the chart's widget only once the dialog is
    // shown.
    measureTimeLine();
}

void CAlarmPeriod::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    CTitleBandDialog::maskRoundedCorners(this);
}

void CAlarmPeriod::measureTimeLine()
{
    const QRect area = m_timeLine->geometry();
    m_left = area.x();
    m_right = area.x() + area.width();
    m_top = area.y();
    m_bottom = area.y() + area.height();
    m_width = area.width();
    // Whole-pixel steps leave a remainder, which goes to the last row and column. A height of 200
    // gives rows of 28 and a last one of 32, because its lower edge is set to m_bottom.
    const int rowHeight = (m_bottom - m_top) / MORROW_WEEK_DAYS;
    // Twelve columns make each one two hours wide.
    const int columnWidth = (m_right - m_left) / 12;
    for (int i = 0; i < 7; ++i)
        m_rows[size_t(i)] = m_top + i * rowHeight;
    m_rows[7] = m_bottom;
    for (int j = 0; j < 12; ++j)
        m_columns[size_t(j)] = m_left + j * columnWidth;
    m_columns[12] = m_right;
}

// Frameless, the dialog draws its own title band and edge: nothing else frames it.
void CAlarmPeriod::paintEvent(QPaintEvent* event)
{
    CTitleBandDialog::paintTitleBand(this);
    QPainter painter(this);
    drawTimeLine(painter);
    // Ended before the base class paints, so that two painters are not active on the dialog at
    // once.
    painter.end();
    QDialog::paintEvent(event);
}

// Rectangles filled corner to corner inclusive: the same pixels as the lines of every y.
void CAlarmPeriod::drawTimeLine(QPainter& painter) const
{
    painter.fillRect(QRect(QPoint(m_left, m_top), QPoint(m_right, m_bottom)), Qt::white);
    for (int day = 0; day < MORROW_WEEK_DAYS; ++day) {
        for (int s = 0; s < kShownSections; ++s) {
            const TimeSection& section = m_table.days[day][s];
            if (section.enable == 0)
                continue;
            // In 64 bits: a typed time of any size draws without overflow.
            qint64 x1 = m_left + (qint64(section.startHour) * 60 + section.startMinute) * m_width /
                                     kMinutesPerDay;
            // At a width of 432, a period from 8:30 to 17:00 runs from 510 * 432 / 1440 = 153 to
            // 1020 * 432 / 1440 = 306 pixels right of m_left.
            qint64 x2 = m_left + (qint64(section.endHour) * 60 + section.endMinute) * m_width /
                                     kMinutesPerDay;
            if (x2 < x1)
                continue;
            // A time outside the day (a typed "-5", a device's 30) draws no further than the
            // chart's edges: left of it stand the day names.
            x1 = std::max<qint64>(x1, m_left);
            x2 = std::min<qint64>(x2, m_right);
            // Tested again because clamping can turn the ends round: at a width of 432, 25:00 to
            // 30:00 starts at 450 while its end is cut to 432, so nothing is drawn.
            if (x2 < x1)
                continue;
            // One pixel is left free at the top and bottom for the lines between the days.
            const int y1 = m_rows[size_t(day)] + 1;
            const int y2 = m_rows[size_t(day) + 1] - 1;
            if (y2 >= y1)
                painter.fillRect(QRect(QPoint(int(x1), y1), QPoint(int(x2), y2)),
                                 QColor(0, 128, 0));
        }
    }
    // The lines come after the bars, which would otherwise cover the ticks.
    painter.setPen(Qt::black);
    for (int row : m_rows)
        painter.drawLine(m_left, row, m_right, row);
    painter.drawLine(m_left, m_top, m_left, m_bottom);
    // Eleven short ticks hang from the top of each day's row, one for every two hours; the chart's
    // left and right edges stand for 0:00 and 24:00.
    for (int day = 0; day < MORROW_WEEK_DAYS; ++day) {
        for (int j = 1; j < 12; ++j)
            painter.drawLine(m_columns[size_t(j)], m_rows[size_t(day)], m_columns[size_t(j)],
                             m_rows[size_t(day)] + kTickLength);
    }
    painter.drawLine(m_right, m_top, m_right, m_bottom);
}
