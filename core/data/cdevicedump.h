// The device dump "devices.backup": one line per row of the Devices table, shaped as an SQL
// insert, that carries the device list from one installation to another. Reading accepts only
// lines of that shape and binds their values; it never runs a line as a statement, and adds no
// row that the device dialog would refuse.
#pragma once

#include "ovkimportline.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class CSqlStore;
class QSqlDatabase;

class CDeviceDump
{
public:
    static constexpr const char* kFileName = "devices.backup";

    // A line not simply added, and why.
    struct LineNote
    {
        OVK_ImportLineOutcome outcome;
        QString name; // the entry's name; empty for a line that names none
        int line = 0; // its number in the dump, from 1
    };

    struct Counts
    {
        int imported = 0;      // rows added
        int refused = 0;       // lines not of the dump's shape, rows the device dialog refuses,
                               // or rows of a kind the library does not speak
        int listed = 0;        // rows whose device the list holds already (CDeviceIdentity)
        int failed = 0;        // rows the list refused: a name or ID another device holds, or the
                               // store refused
        QList<LineNote> notes; // every line but the empty ones, in line order
    };

    // 0 written, -1 when the dump cannot be opened for writing. Without a store the dump is empty.
    static int write(CSqlStore* store, const QString& folder);
    // 0 read to its end, -1 when there is no dump or it does not open. Without a store every line
    // of the right shape fails.
    static int read(CSqlStore* store, const QString& folder, Counts* counts = nullptr);

    // One dump line of a row: the table, its columns with their declared types, the row's values.
    static QString formatLine(const QString& table, const QStringList& columns,
                              const QStringList& declaredTypes, const QVariantList& values);
    // The sixteen values of a Devices line in column order (NULL for an empty number), or false
    // when the line is not of the dump's shape.
    static bool parseLine(const QString& line, QVariantList* values);
    // The name of a line that begins as a Devices line up to its name, whatever follows; empty
    // when it does not.
    static QString nameOfLine(const QString& line);

private:
    // The lines of the Devices table, read on the store thread.
    static QStringList dumpLines(QSqlDatabase& db);
};
