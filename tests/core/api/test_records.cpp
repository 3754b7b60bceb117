/*
 * Checks what freshly constructed records of the library's interface hold, and where one of them
 * keeps its bytes. The defaults are tested field by field, then the remaining bytes are tested for
 * zero in one sweep.
 */
#include "ovkclient.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

bool allZero(const void* data, size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i)
        if (bytes[i])
            return false;
    return true;
}

} // namespace

TEST(Records, DefaultDeviceHasFactoryUserAndPort)
{
    const OVK_DeviceInfo device;
    EXPECT_STREQ(device.UserName, "admin");
    EXPECT_EQ(device.Port, 34567);
    EXPECT_EQ(device.DeviceType, 2);
    EXPECT_EQ(device.Vendor, OVK_VENDOR_NATIVE);
    EXPECT_EQ(device.refCount, 1);

    // Everything else is zero.
    OVK_DeviceInfo rest = device;
    // The non-zero defaults are cleared in a copy, so that the sweep below finds a field that
    // gained a default unnoticed.
    std::memset(rest.UserName, 0, sizeof rest.UserName);
    rest.Port = rest.DeviceType = rest.refCount = 0;
    // The sweep runs up to the first byte of removed, which leaves out whatever follows it,
    // trailing padding included.
    EXPECT_TRUE(allZero(&rest, offsetof(OVK_DeviceInfo, removed) + 1));
}

TEST(Records, DefaultLanDeviceIsZeroButThePort)
{
    OVK_LanDeviceInfo lan;
    EXPECT_EQ(lan.Port, 34567);
    lan.Port = 0;
    EXPECT_TRUE(allZero(lan.HostName, offsetof(OVK_LanDeviceInfo, netFlag) + 1));
    EXPECT_EQ(lan.Vendor, 0);
    EXPECT_TRUE(allZero(lan.reserved2, sizeof lan.reserved2));
}

TEST(Records, DefaultRecordPlanCoversEveryDayAndIsOff)
{
    const OVK_RecordPlan plan;
    EXPECT_EQ(plan.Wnd, 0);
    EXPECT_EQ(plan.Enable, 0);
    EXPECT_EQ(plan.DaysOfWeek, 1);
    EXPECT_EQ(plan.Begin, 0);
    // The last second of a day: 24 * 3600 - 1.
    EXPECT_EQ(plan.End, 86399);
}

TEST(Records, DefaultAlarmSettingsHaveOneSoundingEntryPerKind)
{
    const OVK_AlarmSettings settings;
    for (int i = 0; i < OVK_ALARM_KIND_COUNT; ++i) {
        EXPECT_EQ(settings.Entries[i].Type, i);
        EXPECT_EQ(settings.Entries[i].Enable, 0);
        EXPECT_EQ(settings.Entries[i].Sound, 1);
        EXPECT_EQ(settings.Entries[i].MaxWnd, 0);
        EXPECT_TRUE(settings.Entries[i].SoundFile.empty());
    }
}

TEST(Records, RecordTimesKeepSixtyFourBits)
{
    OVK_RecordInfo record;
    // Needs 33 bits, so a time squeezed through a 32-bit field would come back as 0x23456789.
    record.startTime = 0x1'2345'6789LL;
    record.endTime = 0x7FFF'FFFF'FFFF'FFFFLL;
    unsigned char bytes[sizeof(OVK_RecordInfo)];
    std::memcpy(bytes, &record, sizeof record);
    OVK_RecordInfo copy;
    std::memcpy(&copy, bytes, sizeof copy);
    EXPECT_EQ(copy.startTime, 0x1'2345'6789LL);
    EXPECT_EQ(copy.endTime, 0x7FFF'FFFF'FFFF'FFFFLL);
    // Little-endian at offset 144, as the other deliverable reads it.
    EXPECT_EQ(bytes[144], 0x89);
    // The fifth byte holds what lies above the low 32 bits, here the leading 1.
    EXPECT_EQ(bytes[148], 0x01);
}
