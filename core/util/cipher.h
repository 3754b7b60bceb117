// Passwords at rest (upper-case hexadecimal of zero-padded Blowfish cipher text) and the MD5
// digest in hexadecimal. Every call builds its own state; all may run on any thread at once.
#pragma once

#include <cstddef>
#include <cstdint>

// Enciphers with the device-password key; out receives the hexadecimal text. False, with out
// untouched, when out (outSize bytes) cannot hold it.
bool encryptText(const char* plain, char* out, size_t outSize = 256);
// Deciphers with the device-password key; false, with out untouched, when the text is not
// upper-case hexadecimal of whole blocks or the plain text does not fit outSize bytes.
bool decryptText(const char* hex, char* out, size_t outSize = 64);
// The same with the user-password key.
bool encryptPassword(const char* plain, char* out, size_t outSize = 256);
bool decryptPassword(const char* hex, char* out, size_t outSize = 64);

// Writes digits of the MD5 digest of text into out (at least 33 bytes): mode 0 digest bytes
// 4-11 in lower case, 1 the same in upper case, 2 all 16 bytes in lower case, 3 in upper case;
// any other mode writes nothing.
void md5Hex(char* out, const char* text, int mode);
void md5Digest(uint8_t out[16], const void* data, size_t length);
