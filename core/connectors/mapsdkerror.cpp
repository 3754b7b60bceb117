/*
 * Turns a vendor layer's result word into the library's codes, in functions that build on each
 * other. mapSdkError picks the table for the kind, requestFailure narrows its outcome to a few
 * reasons a request can fail, and searchFailure first singles out a search that found nothing. No
 * state is kept between calls, so the raw word has to come in together with the kind of the layer
 * that gave it.
 */
#include "mapsdkerror.h"

#include "ovkclient.h"

#include <QtGlobal>
#include <cstdint>

namespace {

// Positive results fold into 1 and 0 counts as success too. A negative code without a case is
// logged and gives 0, which callers must not read as success.
int mapNative(int result)
{
    if (result > 0)
        result = 1;
    switch (result) {
    case 1:
    case 0:
        return 1;
    case -10000:
    case -11000:
    case -11001:
        return -25;
    case -10001:
        return -11;
    case -10002:
        return -1;
    case -10005:
    case -11613:
        return -4;
    case -10007:
        return -2;
    case -11200:
    case -11202:
        return -10;
    case -11201:
        return -21;
    case -11300:
        return -15;
    case -11301:
    case -11314:
    case -11315:
        return -7;
    case -11302:
        return -8;
    case -11303:
        return -27;
    case -11304:
        return -28;
    case -11307:
        return -3;
    case -11400:
    case -11401:
        return -100;
    case -11404:
        return -40;
    case -11405:
        return -41;
    case -11700:
        return -42;
    default:
        qWarning("sdk untreased error = %d", result);
        return 0;
    }
}

int mapDahua(int result)
{
    if (result == 0)
        return 1;
    // Error words have the top bit set and are negative as an int; the unsigned form lets that bit
    // be tested and subtracted. For example 0x80000007 leaves 7 and gives -1, while a plain 7
    // lacks the bit and gives 0.
    const uint32_t word = static_cast<uint32_t>(result);
    if ((word & 0x80000000u) == 0)
        return 0;
    switch (word - 0x80000000u) {
    case 1:
        return 1;
    case 3:
    case 79:
        return -25;
    case 4:
    case 7:
        return -1;
    case 5:
        return -10;
    case 8:
    case 29:
        return -11;
    case 25:
    case 148:
    case 379:
        return -15;
    case 100:
    case 150:
    case 151:
        return -7;
    case 101:
    case 147:
        return -8;
    case 104:
        return -27;
    case 105:
        return -28;
    case 107:
    case 108:
        return -3;
    default:
        return 0;
    }
}

} // namespace

int mapSdkError(int result, int kind)
{
    switch (kind) {
    case kSdkKindNative:
        return mapNative(result);
    case kSdkKindDahua:
        return mapDahua(result);
    default:
        return 0;
    }
}

int requestFailure(int lastError, int kind)
{
    switch (mapSdkError(lastError, kind)) {
    case OVK_ERR_TIMEOUT:
        return OVK_ERR_TIMEOUT;
    case OVK_ERR_OFFLINE:
    case OVK_ERR_DEVICE_LIB_10:
        return OVK_ERR_OFFLINE;
    case OVK_ERR_NOT_SUPPORTED:
        return OVK_ERR_NOT_SUPPORTED;
    default:
        break;
    }
    // The Dahua layer's own time-out word has no code of the library's table.
    constexpr uint32_t kDahuaTimeout = 0x80000000u + 6;
    constexpr uint32_t kDahuaLost = 0x80000000u + 2;
    // mapDahua has no case for 6 or 2, so both words come out of the switch as 0 and only the raw
    // value still tells them apart.
    if (kind == kSdkKindDahua && uint32_t(lastError) == kDahuaTimeout)
        return OVK_ERR_TIMEOUT;
    if (kind == kSdkKindDahua && uint32_t(lastError) == kDahuaLost)
        return OVK_ERR_OFFLINE;
    // Anything left ends here, even a word that maps to 0 or 1, since the caller already knows
    // that the request failed.
    return OVK_ERR_DEVICE_REFUSED;
}

int searchFailure(int lastError, int kind)
{
    // The Dahua device's word for no record in the span is its answer that nothing was found.
    constexpr uint32_t kDahuaNoRecord = 0x80000000u + 25;
    // This has to come before the mapping: mapDahua gives -15 for 25, 148 and 379 alike, so
    // afterwards the empty search could not be told from the other two.
    if (kind == kSdkKindDahua && uint32_t(lastError) == kDahuaNoRecord)
        return OVK_ERR_INVALID_ARG;
    return requestFailure(lastError, kind);
}
