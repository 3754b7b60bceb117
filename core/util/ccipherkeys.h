// The two 8-byte Blowfish keys of the stored passwords: one for device passwords, one for user
// passwords. They are settings of the global config.ini ("Cipher/DeviceKey", "Cipher/UserKey",
// 16 hexadecimal digits) whose defaults are fixed, so files written with them stay readable.
#pragma once

#include <QByteArray>

class CCipherKeys
{
public:
    static constexpr int kKeySize = 8;

    static QByteArray deviceKey();
    static QByteArray userKey();
};
