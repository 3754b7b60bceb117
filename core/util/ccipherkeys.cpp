/*
 * Reads both keys from the global settings file on the first request and serves later requests
 * from a cache shared by all threads. Entries are never dropped, so an edited key takes effect
 * only in a new process.
 */
#include "ccipherkeys.h"

#include "capphome.h"

#include <QHash>
#include <QMutex>
#include <QSettings>

namespace {

const char* const kDefaultDeviceKey = "68744614FB6EC152";
const char* const kDefaultUserKey = "9C52C30E757CA9FD";

struct Keys
{
    QByteArray device;
    QByteArray user;
};

QByteArray keyFrom(const QSettings& settings, const char* name, const char* fallback)
{
    // A missing setting gives no bytes and 14 digits give 7; either way the size test selects the
    // fallback.
    const QByteArray configured = QByteArray::fromHex(settings.value(name).toByteArray());
    return configured.size() == CCipherKeys::kKeySize ? configured : QByteArray::fromHex(fallback);
}

// Read once per settings file: the store reads every password at load.
Keys keysOfHome()
{
    static QMutex mutex;
    static QHash<QString, Keys> cache;
    const QString file = CAppHome::globalSettingsFile();
    // Held through the file read too, so threads arriving together read it once.
    QMutexLocker lock(&mutex);
    auto it = cache.constFind(file);
    if (it != cache.constEnd())
        return *it;
    const QSettings settings(file, QSettings::IniFormat);
    Keys keys{keyFrom(settings, "Cipher/DeviceKey", kDefaultDeviceKey),
              keyFrom(settings, "Cipher/UserKey", kDefaultUserKey)};
    cache.insert(file, keys);
    return keys;
}

} // namespace

QByteArray CCipherKeys::deviceKey()
{
    return keysOfHome().device;
}

QByteArray CCipherKeys::userKey()
{
    return keysOfHome().user;
}
