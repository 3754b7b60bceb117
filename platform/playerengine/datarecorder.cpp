/*
 * Copies stream frames, header then payload, to a file between start and stop. One key-frame flag
 * and one failure flag, both cleared by start, steer write and the result of stop.
 */
#include "datarecorder.h"

namespace playerengine {

DataRecorder::~DataRecorder()
{
    stop();
}

bool DataRecorder::start(const char* path)
{
    stop();
    m_file = fopen(path, "wb");
    m_keySeen = false;
    m_failed = false;
    return m_file != nullptr;
}

bool DataRecorder::stop()
{
    if (!m_file)
        return false;
    const bool closed = fclose(m_file) == 0;
    m_file = nullptr;
    // fclose writes out what stdio still buffers, so it can fail after good writes.
    return closed && !m_failed;
}

void DataRecorder::write(const StreamFrameHeader& header, const uint8_t* payload)
{
    if (!m_file || m_failed)
        return;
    if (!m_keySeen) {
        if (header.kind != STREAM_FRAME_KEY)
            return;
        m_keySeen = true;
    }
    uint8_t raw[STREAM_FRAME_HEADER_SIZE];
    streamFrameWriteHeader(&header, raw);
    if (fwrite(raw, 1, sizeof raw, m_file) != sizeof raw ||
        fwrite(payload, 1, header.payloadSize, m_file) != header.payloadSize)
        m_failed = true;
}

} // namespace playerengine
