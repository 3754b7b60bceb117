// A file of our stream framing opened for playing: an index of every whole frame, built at open
// (damaged stretches are stepped over), and random access to the frames.
#pragma once

#include "packet.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace playerengine {

class FileSource
{
public:
    struct Entry
    {
        int64_t offset;
        int64_t captureMs;
        uint32_t payloadSize;
        uint8_t kind;
        bool afterGap;
    };

    ~FileSource();
    // False when the file cannot be read or holds no video frame.
    bool open(const char* path);

    size_t count() const { return m_index.size(); }
    const Entry& entry(size_t i) const { return m_index[i]; }
    int64_t fileSize() const { return m_fileSize; }
    PacketPtr read(size_t i);
    // The nearest key frame at or before video entry i (i itself when no key frame precedes it).
    size_t keyAtOrBefore(size_t i) const;
    // The last video entry starting at or before the byte offset (the first one when none).
    size_t videoAtOffset(int64_t offset) const;
    // The video entry before i, or count() when there is none.
    size_t previousVideo(size_t i) const;

private:
    class Window;

    void buildIndex();
    bool headerAt(int64_t offset);
    // Offset of the first valid header starting in [from, to), or -1.
    int64_t headerWithin(Window& window, int64_t from, int64_t to);

    FILE* m_file = nullptr;
    int64_t m_fileSize = 0;
    std::vector<Entry> m_index;
};

} // namespace playerengine
