// One device's side of the configuration library: initialises the library for the device with
// the two callbacks that reach it through its connector, and runs the library's calls that read
// and write the record of each configuration code.
#pragma once

#include "morrow.h"

#include <QString>

class CDeviceConfigContext
{
public:
    CDeviceConfigContext(const QString& key, int deviceId);
    ~CDeviceConfigContext();
    CDeviceConfigContext(const CDeviceConfigContext&) = delete;
    CDeviceConfigContext& operator=(const CDeviceConfigContext&) = delete;

    const QString& key() const { return m_key; }
    int deviceId() const { return m_deviceId; }

    // A request's read: at most size bytes of the code's record into buffer, and the result the
    // program is told. -1 for a null buffer, a size of 0 or less or larger than the record, and
    // for the bit-rate codes (48, 49: see bitRateList); 0, with the buffer untouched, for a code
    // that is not read (and code 46 with extra -1).
    int getConfig(int code, int channel, int extra, void* buffer, int size);
    // A request's write: at most size bytes from buffer as the start of the code's record (the
    // rest zero); code 93 hands its size bytes to the device's connector. -1 as for reads; -25
    // for a code that is not written (and code 93 without a device or connector).
    int setConfig(int code, int channel, const void* buffer, int size);

    // The record level under the requests: record holds morrowReadBytes(code, extra) bytes, or
    // the code's record bytes for a write. Null record: -1.
    int readRecord(int code, int channel, int extra, void* record);
    int writeRecord(int code, int channel, const void* record);

    // Bit rates of one stream of the caller's encode record (codes 37, 48) and after a frame-rate
    // change from the previous format (code 49): the library's value unchanged; -1 for null
    // pointers. The record holds recordBytes bytes: nothing beyond them is read, and the part of
    // a whole record they do not hold counts as zeros. The list is zeroed first.
    int bitRateList(const void* record, int recordBytes, int channel, int stream,
                    BitRateList* list);
    int bitRateListAfterFrameChange(const void* record, int recordBytes, int channel,
                                    const SDK_VIDEO_FORMAT* previous, int stream,
                                    BitRateList* list);
    // The device's channel names into a zeroed record; -1 for null, else the library's value.
    int channelNames(SDK_ChannelNameConfigAll* names);

    // The callbacks the library reaches the device with; user is the context.
    static int32_t morrowGetConfig(int32_t command, int32_t channel, void* buffer, int32_t size,
                                   void* user, int32_t reserved);
    static int32_t morrowSetConfig(int32_t command, int32_t channel, const void* buffer,
                                   int32_t size, void* user, int32_t reserved);

private:
    int rawWrite(int channel, const void* buffer, int size);

    QString m_key;
    int m_deviceId = 0;
    bool m_initialised = false; // false when another context holds the library's state
};
