/*
 * Turns a sequence of time-stamped Annex B pieces into whole access units. push collects pieces in
 * m_pending until the time stamp changes, and complete then scans the unit's NAL types, refreshes
 * the stored parameter sets and decides whether the unit is handed out. Since a unit ends only
 * when the next one starts, the last one needs flush.
 */
#include "accessunitbuilder.h"

#include "streamframe.h"

#include <utility>

namespace onvif {

namespace {

// Calls visit(type, begin, end) for each NAL unit of an Annex B buffer (start code included).
template <typename Visit> void forEachNal(const uint8_t* data, size_t size, bool hevc, Visit visit)
{
    auto startCode = [&](size_t i) {
        return i + 3 <= size && data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1;
    };
    size_t i = 0;
    while (i < size && !startCode(i))
        ++i;
    while (i < size) {
        // Takes in the extra zero of a four-byte start code. In 00 00 00 01 67 the match is at 1,
        // begin is 0 and the header is at 4.
        size_t begin = i > 0 && data[i - 1] == 0 ? i - 1 : i;
        size_t header = i + 3;
        size_t j = header;
        while (j < size && !startCode(j))
            ++j;
        size_t end = j;
        if (end < size && end > header && data[end - 1] == 0)
            --end; // the next unit's four-byte start code
        if (header < size) {
            // The type sits in different bits: H.264 0x67 gives 7, H.265 0x40 gives 32.
            const int type = hevc ? (data[header] >> 1) & 0x3f : data[header] & 0x1f;
            visit(type, begin, end);
        }
        i = j;
    }
}

bool isParameterSet(int type, bool hevc)
{
    // H.265 VPS, SPS and PPS, or H.264 SPS and PPS.
    return hevc ? (type >= 32 && type <= 34) : (type == 7 || type == 8);
}

bool isPicture(int type, bool hevc)
{
    return hevc ? type <= 31 : (type >= 1 && type <= 5);
}

bool isKey(int type, bool hevc)
{
    // H.265 counts every random access picture (BLA, IDR, CRA), H.264 only IDR slices.
    return hevc ? (type >= 16 && type <= 21) : type == 5;
}

} // namespace

void AccessUnitBuilder::setParameterSets(const uint8_t* data, size_t size)
{
    m_parameterSets.clear();
    forEachNal(data, size, m_hevc, [&](int type, size_t begin, size_t end) {
        if (isParameterSet(type, m_hevc))
            m_parameterSets.insert(m_parameterSets.end(), data + begin, data + end);
    });
}

bool AccessUnitBuilder::push(const uint8_t* data, size_t size, int64_t pts, Unit& out)
{
    bool completed = false;
    // Must run before the new piece is stored, as complete reads m_pending and frees the slot.
    if (m_havePending && pts != m_pending.pts)
        completed = complete(out);
    if (!m_havePending) {
        m_pending = Unit();
        m_pending.pts = pts;
        m_havePending = true;
    }
    // Once over the limit, the flag drops all later pieces of the same unit too, so no unit with a
    // gap gets out.
    if (m_oversized || m_pending.data.size() + size > STREAM_FRAME_MAX_PAYLOAD) {
        m_oversized = true;
        m_pending.data = {};
    } else {
        m_pending.data.insert(m_pending.data.end(), data, data + size);
    }
    return completed;
}

bool AccessUnitBuilder::flush(Unit& out)
{
    return m_havePending && complete(out);
}

bool AccessUnitBuilder::complete(Unit& out)
{
    m_havePending = false;
    // Reads and clears the flag in one step, so the next unit starts clean.
    if (std::exchange(m_oversized, false))
        return false;
    bool key = false, hasSets = false, hasPicture = false;
    std::vector<uint8_t> sets;
    const std::vector<uint8_t>& d = m_pending.data;
    forEachNal(d.data(), d.size(), m_hevc, [&](int type, size_t begin, size_t end) {
        key = key || isKey(type, m_hevc);
        hasPicture = hasPicture || isPicture(type, m_hevc);
        if (isParameterSet(type, m_hevc)) {
            hasSets = true;
            sets.insert(sets.end(), d.begin() + static_cast<std::ptrdiff_t>(begin),
                        d.begin() + static_cast<std::ptrdiff_t>(end));
        }
    });
    // Replaces the stored sets as a whole. It comes before the early return below, so units that
    // are not passed on still update them.
    if (hasSets)
        m_parameterSets = std::move(sets);
    m_sawKey = m_sawKey || key;
    // Parameter sets sent apart from a picture are kept for the next key frame, not passed on.
    if (!m_sawKey || !hasPicture)
        return false;
    out.pts = m_pending.pts;
    out.key = key;
    out.data.clear();
    if (key && !hasSets)
        out.data = m_parameterSets;
    // Checked again because the added parameter sets can push a unit that fitted over the limit.
    if (out.data.size() + d.size() > STREAM_FRAME_MAX_PAYLOAD)
        return false;
    out.data.insert(out.data.end(), d.begin(), d.end());
    return true;
}

} // namespace onvif
