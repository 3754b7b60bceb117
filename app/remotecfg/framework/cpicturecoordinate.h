// One coordinate of a record that a page shows as a pixel offset on a picture, the record
// counting in 1/8192 of the picture's width or height. Both conversions truncate, so a
// coordinate read and stored again from where it is shown can come back short of what it was:
// one that was not moved on screen since it was read goes back exactly as read.
#pragma once

#include <cstdint>

class CPictureCoordinate
{
public:
    static constexpr int kUnits = 8192;

    // The pixel offset of `units` on an axis of `length` pixels, truncated toward zero; the
    // product is wide enough for any value a device sends.
    static int pixelsOf(int length, int32_t units);
    // A pixel offset on an axis of `length` pixels in record units, truncated toward zero.
    static int32_t unitsOf(int offset, int length);

    // The record held `units`, which the page shows at `offset` on an axis of `length` pixels.
    void read(int32_t units, int offset, int length);
    // Nothing read is shown any more: the next store converts.
    void forget();
    // What the record takes for the coordinate shown now at `offset` on an axis of `length`.
    int32_t stored(int offset, int length) const;

private:
    bool m_read = false;
    int32_t m_units = 0;
    int m_offset = 0;
    int m_length = 0;
};
