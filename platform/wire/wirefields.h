// Little-endian fields of the device wire dialects, shared by the device layers and devsim.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace wire {

inline void put32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

inline uint32_t get32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

inline void putInt(uint8_t* p, int32_t v)
{
    put32(p, uint32_t(v));
}

inline int32_t getInt(const uint8_t* p)
{
    return int32_t(get32(p));
}

// count ints one after another (the time records of both dialects).
inline void putInts(uint8_t* p, const int32_t* values, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        putInt(p + 4 * i, values[i]);
}

inline void getInts(const uint8_t* p, int32_t* values, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        values[i] = getInt(p + 4 * i);
}

// Copies a text field of size bytes, always terminated inside the field.
inline void putText(uint8_t* p, size_t size, const char* text)
{
    memset(p, 0, size);
    if (text) {
        size_t n = strlen(text);
        if (n > size - 1)
            n = size - 1;
        memcpy(p, text, n);
    }
}

// Reads a text field of size bytes into out (size + 1 bytes), terminated even when the field
// is not.
inline void getText(const uint8_t* p, size_t size, char* out)
{
    size_t n = 0;
    while (n < size && p[n])
        ++n;
    memcpy(out, p, n);
    out[n] = 0;
}

// The text of a field of size bytes, up to its first zero.
inline std::string text(const uint8_t* p, size_t size)
{
    size_t n = 0;
    while (n < size && p[n])
        ++n;
    return std::string(reinterpret_cast<const char*>(p), n);
}

} // namespace wire
