// Helpers shared by the player tests: a collector of shown frames and a small .bmp reader.
#pragma once

#include "playerengine.h"

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// Collects the pictures a port shows, from the port's thread.
class FrameLog
{
public:
    playerengine::PlayerEngine::FrameCallback callback();
    size_t count();
    std::vector<int64_t> captures();
    int64_t lastCapture();
    void clear();

private:
    std::mutex m_mutex;
    std::vector<int64_t> m_captures;
};

// Collects the microphone blocks a capture delivers and when each came, from its thread.
class MicLog
{
public:
    void add(size_t size);
    size_t count();
    // Blocks per second from block first to block last (0-based; both delivered).
    double rate(size_t first, size_t last);
    // True when every block had this size.
    bool allOfSize(size_t size);

private:
    std::mutex m_mutex;
    std::vector<std::chrono::steady_clock::time_point> m_times;
    std::vector<size_t> m_sizes;
};

struct Bmp
{
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    std::vector<uint8_t> pixels; // rows bottom-up, BGR, padded to 4 bytes
    bool valid = false;
    uint32_t rgbAt(int x, int y) const;
};

Bmp readBmp(const std::string& path);

// True when each channel of the two RGB colours differs by at most tolerance.
bool colourNear(uint32_t a, uint32_t b, int tolerance = 48);
