// The volumes the record settings page may offer as record disks, in the order it shows them;
// the machine's own list, or a stand-in of a test.
#pragma once

#include <QStringList>

class IDriveList
{
public:
    virtual ~IDriveList() = default;
    // Each entry is a folder path ending in '/'.
    virtual QStringList drives() const = 0;
};
