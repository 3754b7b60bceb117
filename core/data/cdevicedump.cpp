/*
 * Turns the rows of the Devices table into text lines and such lines back into rows. Writing
 * fetches the rows through the store, formats the values by their declared column types and
 * replaces the file. Reading collects the file's lines first and handles them in one run on the
 * store: a line is parsed, tested against the device form's rules, then against the list, and
 * inserted. The first test that fails gives the line its outcome. The column order of
 * deviceColumns ties the line prefix, the parser, the column numbers and the insert statements
 * together.
 */
#include "cdevicedump.h"

#include "cdeviceidentity.h"
#include "cdevicekinds.h"
#include "cremoveddevices.h"
#include "csqlstore.h"
#include "fixedtext.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringConverter>
#include <QTextStream>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

// The order is shared: isTextColumn, the DeviceColumn numbers and the placeholders of both insert
// statements follow it, so a column added or moved here has to be changed there too.
const QStringList& deviceColumns()
{
    static const QStringList columns{"ID",         "GroupID",    "Name",        "Address",
                                     "Port",       "CloudID",    "MAC",         "UserName",
                                     "Password",   "AnalogChan", "DigitalChan", "AlarmChan",
                                     "DeviceType", "LoginType",  "Vendor",      "AlarmInputChan"};
    return columns;
}

// parseLine reads these columns as quoted texts and the others as bare decimals; a wrong number
// here makes well-formed lines fail.
bool isTextColumn(int index)
{
    switch (index) {
    case 2: // Name
    case 3: // Address
    case 5: // CloudID
    case 6: // MAC
    case 7: // UserName
    case 8: // Password
        return true;
    default:
        return false;
    }
}

// Compared character for character with the start of a line, so it has to match what formatLine
// writes for the table's own columns, with no space after the commas.
const QString& linePrefix()
{
    static const QString prefix = QStringLiteral("insert into Devices(") +
                                  deviceColumns().join(QLatin1Char(',')) +
                                  QStringLiteral(") values(");
    return prefix;
}

const QString& insertStatement()
{
    static const QString sql = QStringLiteral("insert into Devices(") +
                               deviceColumns().join(QLatin1Char(',')) +
                               QStringLiteral(") values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    return sql;
}

// For an entry whose number a removed device keeps: the list gives it a number of its own.
const QString& renumberedInsertStatement()
{
    static const QString sql = QStringLiteral("insert into Devices(") +
                               deviceColumns().mid(1).join(QLatin1Char(',')) +
                               QStringLiteral(") values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    return sql;
}

// Columns of a Devices row that the import looks at.
enum DeviceColumn
{
    kIdColumn = 0,
    kGroupColumn = 1,
    kNameColumn = 2,
    kAddressColumn = 3,
    kPortColumn = 4,
    kCloudIdColumn = 5,
    kUserNameColumn = 7,
    kDeviceTypeColumn = 12,
    kLoginTypeColumn = 13,
    kVendorColumn = 14,
};
constexpr int kLoginByAddress = 0;
constexpr int kLowestPort = 1;
constexpr int kHighestPort = 65535;

bool byAddress(const QVariantList& values)
{
    // A NULL login type converts to 0 and so counts as login by address, which then asks for an
    // address and a port.
    return values.value(kLoginTypeColumn).toInt() == kLoginByAddress;
}

// What the device dialog refuses is not restored either: the list would show a nameless device,
// or one it reaches at no address or port.
bool incomplete(const QVariantList& values)
{
    // A name of blanks counts as missing, while a user name is missing only when it is empty.
    if (values.value(kNameColumn).toString().trimmed().isEmpty() ||
        values.value(kUserNameColumn).toString().isEmpty())
        return true;
    return byAddress(values) && (values.value(kAddressColumn).toString().trimmed().isEmpty() ||
                                 values.value(kPortColumn).isNull());
}

bool portOutOfRange(const QVariantList& values)
{
    // A NULL port reads as 0 here, but formRefuses has by then reported it as incomplete.
    const qlonglong port = values.value(kPortColumn).toLongLong();
    return byAddress(values) && (port < kLowestPort || port > kHighestPort);
}

// A kind the library does not speak: the row would be listed and never connect.
std::optional<OVK_ImportLineOutcome> unknownKind(const QVariantList& values)
{
    switch (CDeviceKinds::unknownIn(values.value(kVendorColumn).toInt(),
                                    values.value(kDeviceTypeColumn).toInt(),
                                    values.value(kLoginTypeColumn).toInt())) {
    case CDeviceKinds::Unknown::Vendor:
        return OVK_IMPORT_UNKNOWN_VENDOR;
    case CDeviceKinds::Unknown::DeviceType:
        return OVK_IMPORT_UNKNOWN_DEVICE_TYPE;
    case CDeviceKinds::Unknown::LoginType:
        return OVK_IMPORT_UNKNOWN_LOGIN_TYPE;
    case CDeviceKinds::Unknown::None:
        break;
    }
    return std::nullopt;
}

// Why the device dialog would refuse a well-formed entry, if it would.
std::optional<OVK_ImportLineOutcome> formRefuses(const QVariantList& values)
{
    // The kind comes first because the two tests after it depend on the login type. An entry by
    // address without a name and with port 70000 is reported as incomplete, not as out of range.
    if (const std::optional<OVK_ImportLineOutcome> unknown = unknownKind(values))
        return unknown;
    if (incomplete(values))
        return OVK_IMPORT_INCOMPLETE;
    if (portOutOfRange(values))
        return OVK_IMPORT_PORT_OUT_OF_RANGE;
    return std::nullopt;
}

bool anyRow(QSqlDatabase& db, const QString& sql, const QVariant& value)
{
    return !CSqlStore::exec(db, sql, {value}).rows.isEmpty();
}

// The record a dump line or a Devices row stands for, as far as telling devices apart needs it.
OVK_DeviceInfo identityOf(const QVariantList& values)
{
    OVK_DeviceInfo device;
    fixedtext::write(device.Address, values.value(kAddressColumn).toString());
    fixedtext::write(device.CloudID, values.value(kCloudIdColumn).toString());
    device.Port = values.value(kPortColumn).toInt();
    device.LoginType = values.value(kLoginTypeColumn).toInt();
    device.Vendor = values.value(kVendorColumn).toInt();
    return device;
}

// Why the list will not take a well-formed entry, if it tells. Its device listed already comes
// first, under whatever name; then its name held by another device (the store finds a device by
// its name); then its number.
std::optional<OVK_ImportLineOutcome> listRefuses(QSqlDatabase& db, const QVariantList& values)
{
    const OVK_DeviceInfo entry = identityOf(values);
    // Naming the columns puts a stored row in the order of a parsed line, so identityOf can read
    // both with the same column numbers.
    const CSqlResult listed = CSqlStore::exec(
        db, QStringLiteral("SELECT %1 FROM Devices").arg(deviceColumns().join(QLatin1Char(','))));
    for (const QVariantList& row : listed.rows)
        if (CDeviceIdentity::same(entry, identityOf(row)))
            return OVK_IMPORT_DEVICE_LISTED;
    if (anyRow(db, QStringLiteral("SELECT ID FROM Devices WHERE Name=?"), values[kNameColumn]))
        return OVK_IMPORT_NAME_LISTED;
    // An entry with an empty number passes: in SQL, ID=NULL matches no row, and the insert then
    // lets the table number it.
    if (anyRow(db, QStringLiteral("SELECT ID FROM Devices WHERE ID=?"), values[kIdColumn]))
        return OVK_IMPORT_NUMBER_LISTED;
    return std::nullopt;
}

// The groups of the importing user's list; group 0, the default group, is in every list.
QSet<qlonglong> listedGroups(QSqlDatabase& db)
{
    QSet<qlonglong> groups{0};
    for (const QVariantList& row :
         CSqlStore::exec(db, QStringLiteral("SELECT ID FROM Groups")).rows)
        groups.insert(row.value(0).toLongLong());
    return groups;
}

QString dumpFile(const QString& folder)
{
    return QDir(folder).filePath(QString::fromLatin1(CDeviceDump::kFileName));
}

// A quoted text whose inner apostrophes are doubled; pos moves past the closing quote.
bool parseText(const QString& line, qsizetype& pos, QVariant* value)
{
    // The input 'O''Brien' is read as O'Brien, with pos left on the separator behind the last
    // quote.
    if (pos >= line.size() || line[pos] != QLatin1Char('\''))
        return false;
    QString text;
    for (++pos; pos < line.size(); ++pos) {
        if (line[pos] != QLatin1Char('\'')) {
            text.append(line[pos]);
            continue;
        }
        if (pos + 1 < line.size() && line[pos + 1] == QLatin1Char('\'')) {
            text.append(QLatin1Char('\''));
            ++pos;
            continue;
        }
        // Two quotes with nothing between them give an empty string that is not null, so '' is
        // bound; a NULL would break the NOT NULL columns.
        ++pos;
        *value = text.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(text);
        return true;
    }
    return false;
}

// A decimal number, or nothing for NULL; pos moves to the separator after it. Every number
// column fills a 32-bit field of the device record, so a number beyond that range is refused
// rather than cut when the list loads.
bool parseNumber(const QString& line, qsizetype& pos, QVariant* value)
{
    const qsizetype start = pos;
    if (pos < line.size() && line[pos] == QLatin1Char('-'))
        ++pos;
    const qsizetype digits = pos;
    while (pos < line.size() && line[pos] >= QLatin1Char('0') && line[pos] <= QLatin1Char('9'))
        ++pos;
    // Nothing stood before the separator, as in "7,,". The result is a typed NULL, which toInt
    // later reads as 0.
    if (pos == start) {
        *value = QVariant(QMetaType::fromType<qlonglong>());
        return true;
    }
    if (pos == digits)
        return false;
    // Turns false for digits too long for 64 bits; 2147483648 fits those but fails the 32-bit test
    // below.
    bool ok = false;
    const qlonglong number = line.mid(start, pos - start).toLongLong(&ok);
    *value = number;
    return ok && number >= std::numeric_limits<int32_t>::min() &&
           number <= std::numeric_limits<int32_t>::max();
}

} // namespace

// For the Devices table this gives the shape parseLine accepts: a VARCHAR is quoted, with inner
// apostrophes doubled and NULL written as '', and a number is written bare, with nothing at all
// for NULL. A row with ID 3, group 0 and the name O'Brien starts its values with 3,0,'O''Brien'.
QString CDeviceDump::formatLine(const QString& table, const QStringList& columns,
                                const QStringList& declaredTypes, const QVariantList& values)
{
    QStringList parts;
    for (int i = 0; i < columns.size() && i < values.size(); ++i) {
        const QString type = declaredTypes.value(i).toUpper();
        const QVariant& value = values[i];
        if (type.startsWith(QLatin1String("VARCHAR"))) {
            QString text = value.toString();
            parts.append(QLatin1Char('\'') + text.replace(QLatin1Char('\''), QLatin1String("''")) +
                         QLatin1Char('\''));
        } else if (type.startsWith(QLatin1String("BLOB"))) {
            parts.append(value.isNull() ? QStringLiteral("null")
                                        : QStringLiteral("E'") +
                                              QString::fromLatin1(value.toByteArray().toHex()) +
                                              QLatin1Char('\''));
        } else {
            parts.append(value.isNull() ? QString() : value.toString());
        }
    }
    // One arg call fills the three places in a single pass, so a "%1" inside a device name stays
    // as it is.
    return QStringLiteral("insert into %1(%2) values(%3);")
        .arg(table, columns.join(QLatin1Char(',')), parts.join(QLatin1Char(',')));
}

// The output is written once the whole line has matched, so the caller's list stays untouched on
// failure.
bool CDeviceDump::parseLine(const QString& line, QVariantList* values)
{
    if (!line.startsWith(linePrefix()))
        return false;
    qsizetype pos = linePrefix().size();
    QVariantList parsed;
    const int count = int(deviceColumns().size());
    for (int i = 0; i < count; ++i) {
        QVariant value;
        const bool ok =
            isTextColumn(i) ? parseText(line, pos, &value) : parseNumber(line, pos, &value);
        if (!ok)
            return false;
        parsed.append(value);
        const bool last = i == count - 1;
        const QLatin1String separator = last ? QLatin1String(");") : QLatin1String(",");
        if (QStringView(line).sliced(pos).startsWith(separator) == false)
            return false;
        pos += separator.size();
    }
    // Text behind ");" makes the line fail, a second statement or a trailing blank included.
    if (pos != line.size())
        return false;
    *values = parsed;
    return true;
}

// Serves the notes on refused lines: parseLine may fail in a late column while the name in the
// third column is still readable, so the note can tell which entry it was.
QString CDeviceDump::nameOfLine(const QString& line)
{
    if (!line.startsWith(linePrefix()))
        return {};
    qsizetype pos = linePrefix().size();
    QVariant value;
    for (int column = 0; column < kNameColumn; ++column) {
        if (!parseNumber(line, pos, &value) || !QStringView(line).sliced(pos).startsWith(u','))
            return {};
        ++pos;
    }
    return parseText(line, pos, &value) ? value.toString() : QString();
}

QStringList CDeviceDump::dumpLines(QSqlDatabase& db)
{
    QStringList out;
    const CSqlResult info = CSqlStore::exec(db, QStringLiteral("PRAGMA table_info(Devices)"));
    const CSqlResult rows = CSqlStore::exec(db, QStringLiteral("select * from Devices"));
    if (!info.ok || !rows.ok)
        return out;
    QStringList columns;
    QStringList types;
    // table_info gives a column's name in field 1 and its declared type in field 2.
    for (const QVariantList& column : info.rows) {
        columns.append(column.value(1).toString());
        types.append(column.value(2).toString());
    }
    for (const QVariantList& row : rows.rows)
        out.append(formatLine(QStringLiteral("Devices"), columns, types, row));
    return out;
}

int CDeviceDump::write(CSqlStore* store, const QString& folder)
{
    if (folder.isEmpty())
        return -1;
    const QStringList lines = store ? store->run(&CDeviceDump::dumpLines) : QStringList();
    QFile file(dumpFile(folder));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return -1;
    QTextStream stream(&file);
    // read sets the same encoding; a dump read under another system encoding can come back with
    // changed letters.
    stream.setEncoding(QStringConverter::System);
    for (const QString& line : lines)
        stream << line << '\n';
    // Pushes buffered text to the file before its error state is read; otherwise a full disk could
    // show up after the result was decided.
    stream.flush();
    return file.error() == QFileDevice::NoError ? 0 : -1;
}

int CDeviceDump::read(CSqlStore* store, const QString& folder, Counts* counts)
{
    if (folder.isEmpty())
        return -1;
    QFile file(dumpFile(folder));
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
        return -1;
    QTextStream stream(&file);
    stream.setEncoding(QStringConverter::System);
    QStringList lines;
    while (!stream.atEnd()) {
        QString line = stream.readLine();
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        lines.append(line);
    }
    QSqlDatabase none;
    // A dump carries no groups: an entry of a group the list lacks is listed in the default group
    // at each load, and told here.
    auto insertAll = [&lines](QSqlDatabase& db) {
        Counts c;
        // One transaction spans the lines; where none can be opened, the inserts take effect one
        // by one.
        const bool batched = db.isOpen() && db.transaction();
        const QSet<qlonglong> groups = listedGroups(db);
        // Empty lines are skipped but counted, so a note's number matches the line in the file.
        for (int number = 1; number <= lines.size(); ++number) {
            const QString& line = lines[number - 1];
            if (line.isEmpty())
                continue;
            QVariantList values;
            if (!parseLine(line, &values)) {
                ++c.refused;
                c.notes.append({OVK_IMPORT_NOT_AN_ENTRY, nameOfLine(line), number});
                continue;
            }
            const QString name = values[kNameColumn].toString();
            // These tests need no database, so they come before listRefuses, which reads the whole
            // Devices table for a line.
            if (const std::optional<OVK_ImportLineOutcome> refusal = formRefuses(values)) {
                ++c.refused;
                c.notes.append({*refusal, name, number});
                continue;
            }
            // Rows added earlier in this run are seen too: an address and port that occur on two
            // lines are imported once, then reported as already listed.
            std::optional<OVK_ImportLineOutcome> refusal = listRefuses(db, values);
            // Another device never takes over what a removed device left under its number.
            const bool renumbered =
                !refusal &&
                CRemovedDevices::heldByOther(db, values[kIdColumn].toInt(), identityOf(values));
            // Statement and values have to switch together: without the ID there are fifteen
            // values for fifteen places.
            if (!refusal &&
                !CSqlStore::exec(db, renumbered ? renumberedInsertStatement() : insertStatement(),
                                 renumbered ? values.mid(1) : values)
                     .ok)
                refusal = OVK_IMPORT_REFUSED;
            if (refusal) {
                // A device already in the list counts as listed; a taken name, a taken number or a
                // failed insert counts as failed.
                ++(*refusal == OVK_IMPORT_DEVICE_LISTED ? c.listed : c.failed);
                c.notes.append({*refusal, name, number});
                continue;
            }
            ++c.imported;
            // The row keeps the group number of the dump either way; the outcome alone differs.
            c.notes.append({groups.contains(values[kGroupColumn].toLongLong())
                                ? OVK_IMPORT_ADDED
                                : OVK_IMPORT_IN_DEFAULT_GROUP,
                            name, number});
        }
        if (batched)
            db.commit();
        return c;
    };
    const Counts result = store ? store->run(insertAll) : insertAll(none);
    qInfo().noquote()
        << QStringLiteral(
               "%1: %2 rows imported, %3 already listed, %4 lines refused, %5 rows failed")
               .arg(file.fileName())
               .arg(result.imported)
               .arg(result.listed)
               .arg(result.refused)
               .arg(result.failed);
    if (counts)
        *counts = result;
    return 0;
}
