/*
 * Reports a disk's free space in whole MiB, from a replaceable provider when one is set and from
 * the system otherwise.
 */
#include "cdiskspace.h"

#include <QStorageInfo>
#include <mutex>

namespace {

std::mutex g_diskSpaceMutex;
CDiskSpace::Provider g_provider;

// The division rounds down: 5,000,000 free bytes give 4.
std::optional<uint64_t> systemFreeMiB(const QString& disk)
{
    if (disk.isEmpty())
        return std::nullopt;
    const QStorageInfo storage(disk);
    if (!storage.isValid() || !storage.isReady())
        return std::nullopt;
    // Every free block counts, also those kept for the administrator.
    return uint64_t(storage.bytesFree()) / (1024 * 1024);
}

} // namespace

bool CDiskSpace::freeMiB(const QString& disk, uint64_t* out)
{
    Provider provider;
    {
        // The lock covers only the copy, so a slow provider holds up no other caller.
        std::lock_guard lock(g_diskSpaceMutex);
        provider = g_provider;
    }
    const std::optional<uint64_t> value = provider ? provider(disk) : systemFreeMiB(disk);
    if (out)
        *out = value.value_or(0);
    return value.has_value();
}

void CDiskSpace::setProvider(Provider provider)
{
    std::lock_guard lock(g_diskSpaceMutex);
    g_provider = std::move(provider);
}
