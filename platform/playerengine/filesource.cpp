#include "filesource.h"

#include <unistd.h>
#include <vector>

namespace playerengine {

namespace {

constexpr size_t kWindow = 64 * 1024;

// Up to size bytes of the file at offset; fewer at its end or on a read error.
size_t readAt(int fd, int64_t offset, uint8_t* out, size_t size)
{
    size_t got = 0;
    while (got < size) {
        const ssize_t n = pread(fd, out + got, size - got,
                                static_cast<off_t>(offset + static_cast<int64_t>(got)));
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    return got;
}

} // namespace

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

// The bytes of the file around the indexing position, read again only when a look leaves them:
// the frames and damaged stretches of one window cost one read, whatever their headers claim.
class FileSource::Window
{
public:
    Window(int fd, int64_t fileSize) : m_fd(fd), m_fileSize(fileSize), m_buf(kWindow) {}

    // The bytes from offset to the window's end, at least need of them (need <= kWindow) where
    // the file has them.
    size_t view(int64_t offset, size_t need, const uint8_t** data)
    {
        if (offset < m_start || offset + static_cast<int64_t>(need) > m_start + m_size) {
            m_start = offset;
            m_size = offset < m_fileSize
                         ? static_cast<int64_t>(readAt(m_fd, offset, m_buf.data(), m_buf.size()))
                         : 0;
        }
        *data = m_buf.data() + (offset - m_start);
        return static_cast<size_t>(m_start + m_size - offset);
    }

private:
    const int m_fd;
    const int64_t m_fileSize;
    std::vector<uint8_t> m_buf;
    int64_t m_start = 0;
    int64_t m_size = 0;
};

bool FileSource::headerAt(int64_t offset)
{
    uint8_t raw[STREAM_FRAME_HEADER_SIZE];
    const size_t got = readAt(fileno(m_file), offset, raw, sizeof raw);
    if (got < sizeof raw) // a short tail is no header, but no damage inside the frame either
        return true;
    StreamFrameHeader h;
    return streamFrameReadHeader(raw, got, &h) == STREAM_FRAME_OK;
}

int64_t FileSource::headerWithin(Window& window, int64_t from, int64_t to)
{
    while (from < to) {
        const uint8_t* data;
        const size_t got = window.view(from, STREAM_FRAME_HEADER_SIZE, &data);
        if (got < STREAM_FRAME_HEADER_SIZE)
            return -1; // too near the file's end for a whole header
        const size_t found = findFrameHeader(data, got, 0);
        if (found < got && got - found >= STREAM_FRAME_HEADER_SIZE)
            return from + static_cast<int64_t>(found) < to ? from + static_cast<int64_t>(found)
                                                           : -1;
        // A header cut by the window's end is looked at again from its start.
        from += static_cast<int64_t>(found < got ? found : got);
    }
    return -1;
}

// Walks the headers; after damage, searches the following bytes for the next valid header.
void FileSource::buildIndex()
{
    Window window(fileno(m_file), m_fileSize);
    int64_t pos = 0;
    bool gap = false;
    while (pos + static_cast<int64_t>(STREAM_FRAME_HEADER_SIZE) <= m_fileSize) {
        const uint8_t* data;
        const size_t got = window.view(pos, STREAM_FRAME_HEADER_SIZE, &data);
        if (got < STREAM_FRAME_HEADER_SIZE)
            return;
        StreamFrameHeader h;
        if (streamFrameReadHeader(data, got, &h) == STREAM_FRAME_OK) {
            const int64_t end = pos + STREAM_FRAME_HEADER_SIZE + h.payloadSize;
            if (end > m_fileSize)
                return; // cut short: the file ends at the last whole frame
            if (end < m_fileSize && !headerAt(end)) {
                const int64_t inner = headerWithin(window, pos + 1, end);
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
        const size_t next = findFrameHeader(data, got, 1);
        const bool partial = next < got && got - next < STREAM_FRAME_HEADER_SIZE;
        const bool atEnd = pos + static_cast<int64_t>(got) >= m_fileSize;
        if (atEnd && (next >= got || partial))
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
