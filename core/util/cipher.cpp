/*
 * Turns texts into hexadecimal cipher text and back, and computes MD5 digests. The four password
 * functions differ only in the key they fetch before sharing encipher or decipher, so a text must
 * be read back with the key that wrote it. Both helpers work in a block of their own and write to
 * the caller's buffer only after their last check.
 */
#include "cipher.h"

#include "cblowfish.h"
#include "ccipherkeys.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <cstring>

namespace {

constexpr char kUpperDigits[] = "0123456789ABCDEF";
constexpr char kLowerDigits[] = "0123456789abcdef";

bool encipher(const QByteArray& key, const char* plain, char* out, size_t outSize)
{
    if (!plain || !out)
        return false;
    const size_t length = std::strlen(plain);
    // Rounds down to whole blocks and adds one, so at least one zero byte follows the text: 5
    // characters take 8 bytes, 8 take 16. With the default outSize of 256 the longest text is 119
    // characters (120 bytes, 241 with the terminator); 120 characters would need 257.
    const size_t padded = (length & ~size_t(7)) + 8;
    if (outSize < 2 * padded + 1)
        return false;
    QByteArray block(int(padded), '\0');
    std::memcpy(block.data(), plain, length);
    auto* bytes = reinterpret_cast<uint8_t*>(block.data());
    CBlowfish(reinterpret_cast<const uint8_t*>(key.constData()), size_t(key.size()))
        .encrypt(bytes, padded);
    for (size_t i = 0; i < padded; ++i) {
        out[2 * i] = kUpperDigits[bytes[i] >> 4];
        out[2 * i + 1] = kUpperDigits[bytes[i] & 0xF];
    }
    out[2 * padded] = '\0';
    return true;
}

int upperHexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool decipher(const QByteArray& key, const char* hex, char* out, size_t outSize)
{
    if (!hex || !out || outSize == 0)
        return false;
    const size_t digits = std::strlen(hex);
    // Each cipher block is 16 digits. An empty text passes and deciphers to an empty text.
    if (digits % 2 != 0 || (digits / 2) % 8 != 0)
        return false;
    QByteArray block(int(digits / 2), '\0');
    auto* bytes = reinterpret_cast<uint8_t*>(block.data());
    for (size_t i = 0; i < digits / 2; ++i) {
        const int high = upperHexValue(hex[2 * i]);
        const int low = upperHexValue(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes[i] = uint8_t(high << 4 | low);
    }
    CBlowfish(reinterpret_cast<const uint8_t*>(key.constData()), size_t(key.size()))
        .decrypt(bytes, size_t(block.size()));
    // The zero padding ends the text; the bound covers a block that deciphers without any zero
    // byte.
    const size_t plainLength = strnlen(block.constData(), size_t(block.size()));
    if (plainLength >= outSize)
        return false;
    std::memcpy(out, block.constData(), plainLength);
    out[plainLength] = '\0';
    return true;
}

} // namespace

bool encryptText(const char* plain, char* out, size_t outSize)
{
    return encipher(CCipherKeys::deviceKey(), plain, out, outSize);
}

bool decryptText(const char* hex, char* out, size_t outSize)
{
    return decipher(CCipherKeys::deviceKey(), hex, out, outSize);
}

bool encryptPassword(const char* plain, char* out, size_t outSize)
{
    return encipher(CCipherKeys::userKey(), plain, out, outSize);
}

bool decryptPassword(const char* hex, char* out, size_t outSize)
{
    return decipher(CCipherKeys::userKey(), hex, out, outSize);
}

void md5Digest(uint8_t out[16], const void* data, size_t length)
{
    const QByteArray digest = QCryptographicHash::hash(
        QByteArrayView(static_cast<const char*>(data), qsizetype(length)), QCryptographicHash::Md5);
    std::memcpy(out, digest.constData(), 16);
}

void md5Hex(char* out, const char* text, int mode)
{
    if (!out || !text || mode < 0 || mode > 3)
        return;
    uint8_t digest[16];
    md5Digest(digest, text, std::strlen(text));
    const char* digits = (mode == 1 || mode == 3) ? kUpperDigits : kLowerDigits;
    // Modes 0 and 1 take 8 bytes from the middle, giving 16 digits and a terminator; the other two
    // give 32.
    const int first = mode < 2 ? 4 : 0;
    const int count = mode < 2 ? 8 : 16;
    for (int i = 0; i < count; ++i) {
        out[2 * i] = digits[digest[first + i] >> 4];
        out[2 * i + 1] = digits[digest[first + i] & 0xF];
    }
    out[2 * count] = '\0';
}
