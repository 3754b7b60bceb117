// What the device pages share about the library's records: texts read from and written into
// their fixed fields, the records of the listed devices, and the group choice filled from the
// library's group list.
#pragma once

#include "ovkclient.h"

#include <QCoreApplication>
#include <QString>
#include <cstddef>
#include <cstring>
#include <vector>

class QComboBox;

class CDeviceRecords
{
    Q_DECLARE_TR_FUNCTIONS(CDeviceRecords)

public:
    // Most groups a choice offers.
    static constexpr int kMaxGroups = 128;

    // Writes text as local 8-bit text into a NUL-terminated field of `size` bytes, cut before
    // the first character that would not fit whole.
    static void putText(char* field, size_t size, const QString& text);
    template <size_t N> static void putText(char (&field)[N], const QString& text)
    {
        putText(field, N, text);
    }

    // A NUL-terminated field's local 8-bit text.
    template <size_t N> static QString text(const char (&field)[N])
    {
        return QString::fromLocal8Bit(field, qsizetype(strnlen(field, N)));
    }

    // The records of the devices the device list shows, all but the one with id `exceptId`.
    static std::vector<OVK_DeviceInfo> listed(int exceptId = -1);

    // Replaces the combo's items by the library's groups in its order: the name as text (the
    // default group's translated), the group id as data.
    static void fillGroups(QComboBox* combo);
};
