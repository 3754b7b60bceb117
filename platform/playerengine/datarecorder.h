// Writes the frames of an incoming stream to a file in our framing, starting at a key frame so
// that the file plays from its first frame.
#pragma once

#include "streamframe.h"

#include <cstdio>
#include <string>

namespace playerengine {

class DataRecorder
{
public:
    ~DataRecorder();
    bool start(const char* path);
    // True when every frame since the start was written.
    bool stop();
    bool active() const { return m_file != nullptr; }
    void write(const StreamFrameHeader& header, const uint8_t* payload);

private:
    FILE* m_file = nullptr;
    bool m_keySeen = false;
    bool m_failed = false;
};

} // namespace playerengine
