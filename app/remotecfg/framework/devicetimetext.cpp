/*
 * Turns the clock fields of a general settings record into one line of text. The date and the time
 * are built independently, each by its own format number, and then joined by a blank. Nothing is
 * kept between calls, and the record is only read.
 */
#include "devicetimetext.h"

#include <iterator>

namespace {

constexpr int kNoonHour = 12;

QString separatorText(int32_t separator)
{
    // The record's number is used as an index, so it is checked at both ends first. Outside the
    // table the separator is empty and the figures of the date run together.
    if (separator < 0 || separator >= int32_t(std::size(DATE_SEPARATORS)))
        return QString();
    return QLatin1String(DATE_SEPARATORS[separator]);
}

QString datePart(const GENERAL_CONFIG_INFO& g)
{
    const QString format = QStringLiteral("%1%2%3%4%5");
    const QString separator = separatorText(g.dateSeparator);
    switch (g.dateFormat) {
    case 0:
        // Each arg() fills the lowest marker left, so the order of the calls is the order on
        // screen: separator 1 gives 2024-5-7.
        return format.arg(g.sysYear).arg(separator).arg(g.sysMonth).arg(separator).arg(g.sysDay);
    case 1:
        return format.arg(g.sysMonth).arg(separator).arg(g.sysDay).arg(separator).arg(g.sysYear);
    case 2:
        return format.arg(g.sysDay).arg(separator).arg(g.sysMonth).arg(separator).arg(g.sysYear);
    default:
        return QString();
    }
}

// Minutes and seconds in two figures, as a clock shows them: "10:30:0" reads as a stamp cut short.
QString twoFigures(int32_t number)
{
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

QString timePart(const GENERAL_CONFIG_INFO& g)
{
    switch (g.timeFormat) {
    case 0:
        return QStringLiteral("%1:%2:%3")
            .arg(g.sysHour)
            .arg(twoFigures(g.sysMinute), twoFigures(g.sysSecond));
    case 1: {
        const bool afternoon = g.sysHour > kNoonHour;
        return QStringLiteral("%1:%2:%3 %4")
            .arg(afternoon ? g.sysHour - kNoonHour : g.sysHour)
            .arg(twoFigures(g.sysMinute), twoFigures(g.sysSecond))
            .arg(afternoon ? QStringLiteral("PM") : QStringLiteral("AM"));
    }
    default:
        return QString();
    }
}

} // namespace

QString deviceTimeText(const GENERAL_CONFIG_INFO& general)
{
    // The blank is added even when a part is empty, so two unknown formats give a single blank,
    // not an empty string.
    return datePart(general) + QLatin1Char(' ') + timePart(general);
}
