/*
 * Backs the player tests with two mutex-guarded logs, which another thread fills while the test
 * reads them, and with helpers that load a 24-bit bitmap and compare colours. A test calls
 * readBmp, checks valid, and only then hands rgbAt's result to colourNear.
 */
#include "playertestutil.h"

#include <cstdio>
#include <cstdlib>

playerengine::PlayerEngine::FrameCallback FrameLog::callback()
{
    // The callback keeps a plain pointer to this log, so the log must outlive whatever holds the
    // callback.
    return [this](int, const playerengine::FrameInfo& info) {
        std::lock_guard lock(m_mutex);
        m_captures.push_back(info.captureMs);
    };
}

size_t FrameLog::count()
{
    std::lock_guard lock(m_mutex);
    return m_captures.size();
}

std::vector<int64_t> FrameLog::captures()
{
    std::lock_guard lock(m_mutex);
    return m_captures;
}

int64_t FrameLog::lastCapture()
{
    std::lock_guard lock(m_mutex);
    // -1 means no picture has been logged since the start or the last clear.
    return m_captures.empty() ? -1 : m_captures.back();
}

void FrameLog::clear()
{
    std::lock_guard lock(m_mutex);
    m_captures.clear();
}

void MicLog::add(size_t size)
{
    std::lock_guard lock(m_mutex);
    m_times.push_back(std::chrono::steady_clock::now());
    m_sizes.push_back(size);
}

size_t MicLog::count()
{
    std::lock_guard lock(m_mutex);
    return m_times.size();
}

double MicLog::rate(size_t first, size_t last)
{
    std::lock_guard lock(m_mutex);
    const std::chrono::duration<double> took = m_times.at(last) - m_times.at(first);
    // Counts the gaps between blocks, not the blocks: first 10 and last 60 logged 2 s apart give
    // 50 / 2 = 25 per second. An index not yet delivered makes at() throw.
    return static_cast<double>(last - first) / took.count();
}

bool MicLog::allOfSize(size_t size)
{
    std::lock_guard lock(m_mutex);
    for (size_t s : m_sizes)
        if (s != size)
            return false;
    // Also reached when no block came at all, so a test should check count() too.
    return true;
}

uint32_t Bmp::rgbAt(int x, int y) const
{
    // Rounds a row up to a multiple of 4 bytes: width 5 gives 15 bytes, and (15 + 3) & ~3 = 16.
    const int stride = (width * 3 + 3) & ~3;
    const uint8_t* p = pixels.data() + static_cast<size_t>(height - 1 - y) * stride + x * 3;
    return (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
}

Bmp readBmp(const std::string& path)
{
    Bmp bmp;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return bmp;
    uint8_t h[54];
    auto get32 = [&](int at) {
        return uint32_t(h[at]) | uint32_t(h[at + 1]) << 8 | uint32_t(h[at + 2]) << 16 |
               uint32_t(h[at + 3]) << 24;
    };
    if (fread(h, 1, sizeof h, f) == sizeof h && h[0] == 'B' && h[1] == 'M') {
        bmp.width = static_cast<int>(get32(18));
        bmp.height = static_cast<int>(get32(22));
        bmp.bitsPerPixel = h[28];
        const uint32_t fileSize = get32(2);
        const size_t data = static_cast<size_t>((bmp.width * 3 + 3) & ~3) * bmp.height;
        bmp.pixels.resize(data);
        // Valid only when the pixels start right after the 54-byte header and the file ends
        // exactly with them: 5 x 2 pixels need 2 * 16 = 32 bytes, so a file of 86.
        bmp.valid = get32(10) == 54 && bmp.bitsPerPixel == 24 && fileSize == 54 + data &&
                    fread(bmp.pixels.data(), 1, data, f) == data && fgetc(f) == EOF;
    }
    fclose(f);
    return bmp;
}

bool colourNear(uint32_t a, uint32_t b, int tolerance)
{
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > tolerance)
            return false;
    return true;
}
