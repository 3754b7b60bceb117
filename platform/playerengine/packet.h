// One whole frame of the stream framing, its payload held in a padded libavcodec packet.
#pragma once

#include "streamframe.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

struct AVBufferPool;
struct AVBufferRef;
struct AVPacket;

namespace playerengine {

// Payload buffers a stream's frames reuse, one libavcodec pool per power-of-two size, so that
// frames do not each allocate; a pool goes once its last buffer is back.
class PayloadPools
{
public:
    PayloadPools() = default;
    ~PayloadPools();
    PayloadPools(const PayloadPools&) = delete;
    PayloadPools& operator=(const PayloadPools&) = delete;

    // A buffer for size bytes and libavcodec's zeroed padding after them; null when none.
    AVBufferRef* get(size_t size);

private:
    std::array<AVBufferPool*, 40> m_pools{};
};

struct Packet
{
    // pools null: the payload gets a buffer of its own.
    Packet(const StreamFrameHeader& header, const uint8_t* payload, PayloadPools* pools = nullptr);
    ~Packet();
    Packet(const Packet&) = delete;
    Packet& operator=(const Packet&) = delete;

    bool isVideo() const { return header.kind != STREAM_FRAME_AUDIO; }
    bool isKey() const { return header.kind == STREAM_FRAME_KEY; }

    StreamFrameHeader header;
    AVPacket* av = nullptr;
    bool afterGap = false; // damaged or dropped data lies just before this frame
    long index = -1;       // position in the file's index, -1 for streams
};

using PacketPtr = std::unique_ptr<Packet>;

// Finds the next offset at or after from where a valid frame header starts, or size when the
// data holds none; the last bytes that may begin a header are not searched.
size_t findFrameHeader(const uint8_t* data, size_t size, size_t from);

} // namespace playerengine
