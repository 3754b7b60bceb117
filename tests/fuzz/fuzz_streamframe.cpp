// Stream framing through the player's reader: bytes pushed in pieces into a stream input, which
// cuts them into whole frames and resynchronises after damage. The same bytes pushed at once give
// the same frames, every frame it yields is a valid one, and it never holds more than it may.
#include "fuzztarget.h"
#include "mediaseeds.h"

#include <packet.h>
#include <streaminput.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

struct Taken
{
    StreamFrameHeader header;
    std::string payload;
};

#define check(condition)                                                                           \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            fprintf(stderr, "%s:%d: %s fails\n", __FILE__, __LINE__, #condition);                  \
            abort();                                                                               \
        }                                                                                          \
    } while (0)

void popAll(playerengine::StreamInput& input, std::vector<Taken>* out)
{
    while (playerengine::PacketPtr packet = input.pop()) {
        const StreamFrameHeader& h = packet->header;
        check(streamFrameCodecKnown(h.codec) && streamFrameKindFits(h.codec, h.kind));
        check(h.payloadSize <= STREAM_FRAME_MAX_PAYLOAD);
        check(packet->av && packet->av->size == static_cast<int>(h.payloadSize));
        out->push_back(
            {h, std::string(reinterpret_cast<const char*>(packet->av->data), h.payloadSize)});
    }
}

bool sameFrames(const std::vector<Taken>& a, const std::vector<Taken>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const StreamFrameHeader& x = a[i].header;
        const StreamFrameHeader& y = b[i].header;
        if (x.codec != y.codec || x.kind != y.kind || x.channel != y.channel ||
            x.captureMs != y.captureMs || a[i].payload != b[i].payload)
            return false;
    }
    return true;
}

} // namespace

// Input: the piece length less one, a byte that widens the buffer past the stream's size, then
// the stream.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const size_t piece = size_t(data[0]) + 1;
    const uint8_t* stream = data + 2;
    const size_t length = size - 2;
    // Room for all of it, so no push is refused; frames larger than the room are damage.
    const size_t capacity = length + size_t(data[1]) * 16;

    playerengine::StreamInput whole(capacity);
    std::vector<Taken> wholeFrames;
    check(whole.push(stream, length, nullptr));
    check(whole.bytes() <= capacity);
    popAll(whole, &wholeFrames);

    playerengine::StreamInput pieces(capacity);
    std::vector<Taken> pieceFrames;
    for (size_t at = 0; at < length; at += piece) {
        check(pieces.push(stream + at, std::min(piece, length - at), nullptr));
        check(pieces.bytes() <= capacity);
        popAll(pieces, &pieceFrames);
    }
    check(sameFrames(wholeFrames, pieceFrames));
    // Pieces may end in fewer junk bytes than a header, not judged until more come.
    check(pieces.bytesDiscarded() <= whole.bytesDiscarded());
    check(whole.bytesDiscarded() - pieces.bytesDiscarded() < STREAM_FRAME_HEADER_SIZE);
    check(pieces.resyncs() <= whole.resyncs() && whole.resyncs() <= pieces.resyncs() + 1);
    check(whole.framesQueued() == static_cast<int64_t>(wholeFrames.size()));

    const size_t found = playerengine::findFrameHeader(stream, length, 0);
    check(found <= length);
    if (length - found >= STREAM_FRAME_HEADER_SIZE) {
        StreamFrameHeader h;
        check(streamFrameReadHeader(stream + found, length - found, &h) == STREAM_FRAME_OK);
    }
    return 0;
}

std::vector<std::string> ulpFuzzSeeds()
{
    std::vector<std::string> seeds;
    for (const std::string& stream : clipStreams()) {
        seeds.push_back(std::string("\x00\x00", 2) + stream);
        seeds.push_back(std::string("\xff\x10", 2) + stream);
        // Damage in the middle: the reader finds the next header.
        std::string damaged = stream;
        damaged.insert(damaged.size() / 2, "OVKF\x01 junk ");
        seeds.push_back(std::string("\x06\x00", 2) + damaged);
    }
    return seeds;
}
