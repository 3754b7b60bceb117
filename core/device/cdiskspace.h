// Free space of a record disk, in MiB. The system's answer by default; tests put their own
// figures in its place.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class CDiskSpace
{
public:
    // Free MiB of the file system holding the disk text; none when it cannot be read.
    using Provider = std::function<std::optional<uint64_t>(const QString& disk)>;

    // False (and 0) when the free space cannot be read.
    static bool freeMiB(const QString& disk, uint64_t* out);
    // An empty provider restores the system's answer.
    static void setProvider(Provider provider);
};
