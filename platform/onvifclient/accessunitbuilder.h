// Gathers the H.264/H.265 NAL units that RTP delivers one by one into whole access units in
// Annex B form, and puts the stream's parameter sets in front of every key frame that lacks them,
// as our stream framing asks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace onvif {

class AccessUnitBuilder
{
public:
    struct Unit
    {
        std::vector<uint8_t> data;
        bool key = false;
        int64_t pts = 0;
    };

    explicit AccessUnitBuilder(bool hevc) : m_hevc(hevc) {}

    // Parameter sets known before the first frame (the SDP's), in Annex B form.
    void setParameterSets(const uint8_t* data, size_t size);
    // Adds a piece of one access unit; a piece with another time stamp completes the unit
    // before it, which is returned through out (true). Units before the first key frame, units
    // without a picture and units above the framing's payload limit are not returned.
    bool push(const uint8_t* data, size_t size, int64_t pts, Unit& out);
    // Completes the pending unit, if any.
    bool flush(Unit& out);

private:
    bool complete(Unit& out);

    const bool m_hevc;
    std::vector<uint8_t> m_parameterSets;
    Unit m_pending;
    bool m_havePending = false;
    bool m_sawKey = false;
    bool m_oversized = false;
};

} // namespace onvif
