// Streams of our framing made from the emulator's own clips: the seeds of the targets that read
// streams and recordings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One frame: header and payload as they travel.
std::string framedBytes(uint8_t codec, uint8_t kind, uint16_t channel, int64_t captureMs,
                        const std::vector<uint8_t>& payload);

// A few short streams: the clip's first pictures with its tone between them, two groups of
// pictures, and the tone alone.
std::vector<std::string> clipStreams();
