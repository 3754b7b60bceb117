// The 16-byte message header both device dialects use (magic, version, type, two zero bytes,
// sequence, payload length), each dialect with its own magic and payload lengths.
#pragma once

#include "wirefields.h"

#include <vector>

namespace wire {

constexpr size_t kHeaderSize = 16;

struct Header
{
    uint8_t type;
    uint32_t sequence;
    uint32_t length;
};

enum class Parse
{
    Ok,
    NeedMore,
    Bad, // wrong magic or version, unknown type, or a length the type does not allow
};

// What tells one dialect's messages apart: its magic, version and the lengths its types allow.
struct Dialect
{
    uint32_t magic;
    uint8_t version;
    bool (*lengthAllowed)(unsigned type, uint32_t length);
};

inline void writeHeader(const Dialect& d, uint8_t* out, unsigned type, uint32_t sequence,
                        uint32_t length)
{
    put32(out, d.magic);
    out[4] = d.version;
    out[5] = uint8_t(type);
    out[6] = 0;
    out[7] = 0;
    put32(out + 8, sequence);
    put32(out + 12, length);
}

// Whether data starts with the dialect's magic (to tell one dialect from the other).
inline bool isDialect(const Dialect& d, const uint8_t* data, size_t size)
{
    return size >= 4 && get32(data) == d.magic;
}

// Reads and validates a header: the length must be one its type allows.
inline Parse readHeader(const Dialect& d, const uint8_t* data, size_t size, Header* h)
{
    if (size < kHeaderSize)
        return Parse::NeedMore;
    if (get32(data) != d.magic || data[4] != d.version)
        return Parse::Bad;
    const uint32_t length = get32(data + 12);
    if (!d.lengthAllowed(data[5], length))
        return Parse::Bad;
    h->type = data[5];
    h->sequence = get32(data + 8);
    h->length = length;
    return Parse::Ok;
}

// The three above with a dialect bound.
template <const Dialect& d>
void writeHeaderOf(uint8_t* out, unsigned type, uint32_t sequence, uint32_t length)
{
    writeHeader(d, out, type, sequence, length);
}

template <const Dialect& d> bool isDialectOf(const uint8_t* data, size_t size)
{
    return isDialect(d, data, size);
}

template <const Dialect& d> Parse readHeaderOf(const uint8_t* data, size_t size, Header* h)
{
    return readHeader(d, data, size, h);
}

// A whole message: header and payload.
inline std::vector<uint8_t> message(const Dialect& d, unsigned type, uint32_t sequence,
                                    const uint8_t* payload, size_t size)
{
    std::vector<uint8_t> out(kHeaderSize + size);
    writeHeader(d, out.data(), type, sequence, uint32_t(size));
    if (size)
        memcpy(out.data() + kHeaderSize, payload, size);
    return out;
}

} // namespace wire

// Gives a dialect's code and tests their own names for the shared helpers: with prefix vtw,
// vtwPut32, vtwGet32, vtwPutInt, vtwGetInt, vtwPutText, vtwGetText and, bound to dialect,
// vtwWriteHeader, vtwIsDialect and vtwReadHeader.
#define WIRE_DIALECT_NAMES(prefix, dialect)                                                        \
    inline constexpr auto& prefix##Put32 = wire::put32;                                            \
    inline constexpr auto& prefix##Get32 = wire::get32;                                            \
    inline constexpr auto& prefix##PutInt = wire::putInt;                                          \
    inline constexpr auto& prefix##GetInt = wire::getInt;                                          \
    inline constexpr auto& prefix##PutText = wire::putText;                                        \
    inline constexpr auto& prefix##GetText = wire::getText;                                        \
    inline constexpr auto& prefix##WriteHeader = wire::writeHeaderOf<dialect>;                     \
    inline constexpr auto& prefix##IsDialect = wire::isDialectOf<dialect>;                         \
    inline constexpr auto& prefix##ReadHeader = wire::readHeaderOf<dialect>;
