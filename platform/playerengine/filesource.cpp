#include "filesource.h"

#include <vector>

namespace playerengine {

FileSource::~FileSource()
{
    if (m_file)
        fclose(m_file);
}

bool FileSource::open(const char* path)
{
    m_file = fopen(path, "rb");
    if (!m_file)
        return false;
    if (fseeko(m_file, 0, SEEK_END) != 0)
        return false;
    m_fileSize = ftello(m_file);
    buildIndex();
    for (const Entry& e : m_index)
        if (e.kind != STREAM_FRAME_AUDIO)
            return true;
    return false;
}

bool FileSource::headerAt(int64_t offset)
{
    uint8_t raw[STREAM_FRAME_HEADER_SIZE];
    const size_t got =
        fseeko(m_file, offset, SEEK_SET) == 0 ? fread(raw, 1, sizeof raw, m_file) : 0;
    if (got < sizeof raw) // a short tail is no header, but no damage inside the frame either
        return true;
    StreamFrameHeader h;
    return streamFrameReadHeader(raw, got, &h) == STREAM_FRAME_OK;
}

int64_t FileSource::headerWithin(int64_t from, int64_t to)
{
    std::vector<uint8_t> buf(static_cast<size_t>(to - from) + STREAM_FRAME_HEADER_SIZE);
    if (fseeko(m_file, from, SEEK_SET) != 0)
        return -1;
    const size_t got = fread(buf.data(), 1, buf.size(), m_file);
    const size_t found = findFrameHeader(buf.data(), got, 0);
    if (found >= got || got - found < STREAM_FRAME_HEADER_SIZE ||
        static_cast<int64_t>(found) >= to - from)
        return -1;
    return from + static_cast<int64_t>(found);
}

// Walks the headers; after damage, searches the following bytes for the next valid header.
void FileSource::buildIndex()
{
    constexpr size_t window = 64 * 1024;
    std::vector<uint8_t> buf(window);
    int64_t pos = 0;
    bool gap = false;
    while (pos + static_cast<int64_t>(STREAM_FRAME_HEADER_SIZE) <= m_fileSize) {
        if (fseeko(m_file, pos, SEEK_SET) != 0)
            return;
        const size_t got = fread(buf.data(), 1, window, m_file);
        if (got < STREAM_FRAME_HEADER_SIZE)
            return;
        StreamFrameHeader h;
        if (streamFrameReadHeader(buf.data(), got, &h) == STREAM_FRAME_OK) {
            const int64_t end = pos + STREAM_FRAME_HEADER_SIZE + h.payloadSize;
            if (end > m_fileSize)
                return; // cut short: the file ends at the last whole frame
            if (end < m_fileSize && !headerAt(end)) {
                const int64_t inner = headerWithin(pos + 1, end);
                if (inner >= 0) { // a frame cut short, followed by whole ones: drop it
                    gap = true;
                    pos = inner;
                    continue;
                }
            }
            const bool video = h.kind != STREAM_FRAME_AUDIO;
            m_index.push_back({pos, h.captureMs, h.payloadSize, h.kind, video && gap});
            if (video)
                gap = false;
            pos = end;
            continue;
        }
        gap = true;
        const size_t next = findFrameHeader(buf.data(), got, 1);
        const bool partial = next < got && got - next < STREAM_FRAME_HEADER_SIZE;
        if (got < window && (next >= got || partial))
            return; // nothing whole follows the damage
        pos += static_cast<int64_t>(next < got ? next : got);
    }
}

PacketPtr FileSource::read(size_t i)
{
    const Entry& e = m_index[i];
    std::vector<uint8_t> raw(STREAM_FRAME_HEADER_SIZE + e.payloadSize);
    StreamFrameHeader h;
    if (fseeko(m_file, e.offset, SEEK_SET) != 0 ||
        fread(raw.data(), 1, raw.size(), m_file) != raw.size() ||
        streamFrameReadHeader(raw.data(), raw.size(), &h) != STREAM_FRAME_OK ||
        h.payloadSize != e.payloadSize)
        return nullptr; // the file changed under us
    auto packet = std::make_unique<Packet>(h, raw.data() + STREAM_FRAME_HEADER_SIZE);
    packet->afterGap = e.afterGap;
    packet->index = static_cast<long>(i);
    return packet;
}

size_t FileSource::keyAtOrBefore(size_t i) const
{
    for (size_t k = i + 1; k-- > 0;)
        if (m_index[k].kind == STREAM_FRAME_KEY)
            return k;
    return i;
}

size_t FileSource::videoAtOffset(int64_t offset) const
{
    size_t found = m_index.size();
    for (size_t k = 0; k < m_index.size(); ++k) {
        if (m_index[k].kind == STREAM_FRAME_AUDIO)
            continue;
        if (m_index[k].offset > offset && found != m_index.size())
            break;
        found = k; // at or before the offset, or the first video frame when none is
    }
    return found;
}

size_t FileSource::previousVideo(size_t i) const
{
    for (size_t k = i; k-- > 0;)
        if (m_index[k].kind != STREAM_FRAME_AUDIO)
            return k;
    return m_index.size();
}

} // namespace playerengine
