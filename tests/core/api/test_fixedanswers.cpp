/*
 * Pins down calls whose answers do not depend on the library's state, and the table that turns
 * cloud results into result codes. The fixed answers are checked through one helper, run before
 * OVK_Client_Init and again after it, so a call that starts to depend on initialisation shows up.
 */
#include "mapclouderror.h"
#include "ovkclient.h"

#include <gtest/gtest.h>

namespace {

// Null pointers and zero counts are passed on purpose: these calls must give their answer without
// touching the arguments.
void expectFixedAnswers()
{
    EXPECT_EQ(OVK_Client_GetVendorCap(), 11);
    EXPECT_EQ(OVK_Client_GetPlatformCap(), 3);
    EXPECT_EQ(OVK_Client_EditGroup(1, "x"), 0);
    EXPECT_EQ(OVK_Client_RemoveGroupByName("x"), 0);
    EXPECT_EQ(OVK_Client_GetCloudDeviceList(nullptr, nullptr), -25);
    EXPECT_EQ(OVK_Client_SaveCaptureInfo(nullptr), -25);
    EXPECT_EQ(OVK_Client_QueryCaptureInfo(1, 0, 0, nullptr, nullptr), -25);
    EXPECT_EQ(OVK_Client_QureyLocalRecordByWnd(0, 0, 0, 0, nullptr, nullptr), 0);
    EXPECT_EQ(OVK_Client_QureyDeviceRecordByWnd(0, 0, 0, 0, nullptr, nullptr), 0);
    EXPECT_EQ(OVK_Client_AddDeviceToUser(1, 1), -25);
    EXPECT_EQ(OVK_Client_RemoveDeviceFromUser(1, 1), -25);
    EXPECT_EQ(OVK_Client_GetAlarmArmConfig(1, 0, nullptr, 0), 0);
    EXPECT_EQ(OVK_Client_SetAlarmArmConfig(1, 0, nullptr, 0), 0);
}

} // namespace

TEST(FixedAnswers, SameBeforeAndAfterInit)
{
    expectFixedAnswers();
    OVK_Client_Init(0, nullptr, 0);
    expectFixedAnswers();
    OVK_Client_UnInit();
}

TEST(FixedAnswers, DeviceRecordByChannelTestsOnlyItsResultPointers)
{
    OVK_RecordInfo records[2];
    // A marker value: the call answers 0 yet must leave both the records and the count of 2 as
    // they were.
    records[0].deviceId = 77;
    int32_t count = 2;
    EXPECT_EQ(OVK_Client_QureyDeviceRecordByChannel(1, 0, 0, 0, 0, records, &count), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(records[0].deviceId, 77);
    EXPECT_EQ(OVK_Client_QureyDeviceRecordByChannel(1, 0, 0, 0, 0, nullptr, &count), -1);
    EXPECT_EQ(OVK_Client_QureyDeviceRecordByChannel(1, 0, 0, 0, 0, records, nullptr), -1);
}

TEST(FixedAnswers, CloudResultsMapOntoResultCodes)
{
    const struct
    {
        // Results without a code of their own, such as -100, 0 and 5, become -1, while the cloud's
        // -1 becomes 0.
        int cloud;
        int mapped;
    } cases[] = {
        {-30, -5}, {-11, -5},  {-10, -5}, {-9, -5},  {-6, -5},  {-5, -5},
        {-4, -5},  {-3, -5},   {-2, -5},  {-22, -7}, {-21, -8}, {-12, -4},
        {-1, 0},   {-100, -1}, {-7, -1},  {-8, -1},  {0, -1},   {5, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mapCloudError(c.cloud), c.mapped) << "cloud result " << c.cloud;
}
