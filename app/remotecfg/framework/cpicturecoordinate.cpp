/*
 * Converts between pixel offsets and record units, and remembers the last value read together with
 * where it was shown.
 */
#include "cpicturecoordinate.h"

#include <cmath>

int CPictureCoordinate::pixelsOf(int length, int32_t units)
{
    return int(std::trunc(double(int64_t(length) * units) / kUnits));
}

int32_t CPictureCoordinate::unitsOf(int offset, int length)
{
    return int32_t(int64_t(offset) * kUnits / length);
}

void CPictureCoordinate::read(int32_t units, int offset, int length)
{
    m_read = true;
    m_units = units;
    m_offset = offset;
    m_length = length;
}

void CPictureCoordinate::forget()
{
    m_read = false;
}

int32_t CPictureCoordinate::stored(int offset, int length) const
{
    // On a 100 pixel axis 1000 units show at 12, which would convert back to 983.
    if (m_read && offset == m_offset && length == m_length)
        return m_units;
    return unitsOf(offset, length);
}
