/*
 * Compares the names a built library exports with lists kept by hand, in both directions. The
 * published names and the program's own additions stand in two lists; the test joins them into one
 * expected set and reads the real set out of the library file through dynamicExports. An expected
 * name that is not exported fails, and so does an exported name that is not expected. Adding or
 * dropping an exported function therefore means changing one of the two lists as well.
 */
#include "dynamicexports.h"

#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Every name the library publishes, as its index gives them.
const QStringList publishedNames = {
    "OVK_Client_Init",
    "OVK_Client_UnInit",
    "OVK_Client_GetVendorCap",
    "OVK_Client_GetPlatformCap",
    "OVK_Client_SearchDevice",
    "OVK_Client_ExportDevicesDB",
    "OVK_Client_ImportDevicesDB",
    "OVK_Client_GetGroupList",
    "OVK_Client_AddGroup",
    "OVK_Client_EditGroup",
    "OVK_Client_RemoveGroup",
    "OVK_Client_RemoveGroupByName",
    "OVK_Client_GetGroupInfo",
    "OVK_Client_GetLocalDeviceList",
    "OVK_Client_GetCloudDeviceList",
    "OVK_Client_GetDeviceInfo",
    "OVK_Client_GetDeviceByID",
    "OVK_Client_GetFirstDevice",
    "OVK_Client_GetNextDevice",
    "OVK_Client_AddDeviceByID",
    "OVK_Client_AddDeviceByIP",
    "OVK_Client_EditDeviceByID",
    "OVK_Client_EditDevice",
    "OVK_Client_RemoveDevice",
    "OVK_Client_RemoveDeviceByID",
    "OVK_Client_RemoveAllDevice",
    "OVK_Client_DevGetConfig",
    "OVK_Client_DevSetConfig",
    "OVK_Client_CreatePlayWindow",
    "OVK_Client_StartPreview",
    "OVK_Client_StopPreviewByWnd",
    "OVK_Client_StopPreview",
    "OVK_Client_StartPreviewAll",
    "OVK_Client_IsWindowPlaying",
    "OVK_Client_StartTalk",
    "OVK_Client_StopTalk",
    "OVK_Client_DisplayRegion",
    "OVK_Client_GetVideoSize",
    "OVK_Client_GetWndChannelInfo",
    "OVK_Client_StartTour",
    "OVK_Client_StopTour",
    "OVK_Client_IsTouring",
    "OVK_Client_GetTourProjectsCount",
    "OVK_Client_GetFirstTourProject",
    "OVK_Client_GetNextTourProject",
    "OVK_Client_GetTourProject",
    "OVK_Client_AppendTourProject",
    "OVK_Client_EditTourProject",
    "OVK_Client_RemoveTourProject",
    "OVK_Client_CaptureByWnd",
    "OVK_Client_CaptureByChannel",
    "OVK_Client_SetCapturePath",
    "OVK_Client_GetCapturePath",
    "OVK_Client_SaveCaptureInfo",
    "OVK_Client_QueryCaptureInfo",
    "OVK_Client_StartManualRecord",
    "OVK_Client_StopManualRecord",
    "OVK_Client_isRecording",
    "OVK_Client_RecordPath",
    "OVK_Client_OpenSound",
    "OVK_Client_CloseSound",
    "OVK_Client_isSounding",
    "OVK_Client_SetRecordSettings",
    "OVK_Client_GetRecordSettings",
    "OVK_Client_SetRecordPlan",
    "OVK_Client_GetRecordPlan",
    "OVK_Client_SetAlarmSettings",
    "OVK_Client_GetAlarmSettings",
    "OVK_Client_GetColorInfo",
    "OVK_Client_SetColorInfo",
    "OVK_Client_QureyLocalRecordByWnd",
    "OVK_Client_QureyLocalRecordByChannel",
    "OVK_Client_QureyDeviceRecordByWnd",
    "OVK_Client_QureyDeviceRecordByChannel",
    "OVK_Client_PlaybackByFile",
    "OVK_Client_StopPlayback",
    "OVK_Client_GetPlayStatus",
    "OVK_Client_GetPlaySpeed",
    "OVK_Client_PasuePlayback",
    "OVK_Client_FastPlayback",
    "OVK_Client_SlowPlayback",
    "OVK_Client_SeekPlayback",
    "OVK_Client_GetPlaybackStatus",
    "OVK_Client_GetFirstUser",
    "OVK_Client_GetNextUser",
    "OVK_Client_AddUser",
    "OVK_Client_RemoveUser",
    "OVK_Client_AddDeviceToUser",
    "OVK_Client_RemoveDeviceFromUser",
    "OVK_Client_EditUser",
    "OVK_Client_GetUserPower",
    "OVK_Client_CheckUserExist",
    "OVK_Client_UserLogin",
    "OVK_Client_GetLoginedUser",
    "OVK_Client_SendPTZCommand",
    "OVK_Client_QueryDeviceLogInfo",
    "OVK_Client_QueryDeviceRecord",
    "OVK_Client_GetDeviceConfig",
    "OVK_Client_SetDeviceConfig",
    "OVK_Client_GetDeviceEncodeConfigBitRateValue",
    "OVK_Client_GetDeviceEncodeConfigBitRateValueByFrameChanged",
    "OVK_Client_SearchWifiDevices",
    "OVK_Client_CreateViewProject",
    "OVK_Client_GetFirstViewProject",
    "OVK_Client_GetNextViewProject",
    "OVK_Client_GetViewProject",
    "OVK_Client_RemoveViewProject",
    "OVK_Client_EnableAutoModDeviceIP",
    "OVK_Client_GetAlarmArmConfig",
    "OVK_Client_SetAlarmArmConfig",
    "OVK_Client_ModifyIPWithoutLogin",
    "OVK_Client_RebootDevice",
    "OVK_Client_SycDeviceTime",
    "OVK_Client_GetChannelName",
    "OVK_Client_PlaybackNextFrame",
    "OVK_Client_PlaybackPreFrame",
    "OVK_Client_StartDownloadRecordFile",
    "OVK_Client_StopDownloadRecordFile",
    "OVK_Client_SetDownloadPath",
    "OVK_Client_GetDownloadPath",
    "OVK_Client_CheckAppUpdate",
};

// What the program asks beyond them: the report of the newest device import, which search a
// record search row answers, where a removed account's files were kept, and whether two records
// stand for one device.
const QStringList ownNames = {
    "OVK_Client_GetImportReport",
    "OVK_Client_GetRecordSearchSerial",
    "OVK_Client_GetRemovedUserFolder",
    "OVK_Client_SameDevice",
};

} // namespace

// Names are compared letter for letter, so spellings such as Qurey, Pasue and Syc have to stand in
// the list just as the library exports them. A name respelled on one side alone fails twice, once
// as missing and once as unexpected.
TEST(ExportedNames, LibraryExportsExactlyThePublishedFunctionsAndItsOwn)
{
    // Guards the list itself: a line lost or added by mistake stops the test before the library is
    // read.
    ASSERT_EQ(publishedNames.size(), 121);
    QString error;
    const QSet<QString> exported = dynamicExports(OVKCLIENT_LIBRARY, &error);
    // A failed read has to end the test here, since a comparison with an incomplete set would
    // report names as missing that the library does export.
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    QSet<QString> expected(publishedNames.begin(), publishedNames.end());
    // A set drops repeats. Had one name been entered twice in place of another, the list would
    // still count 121 but the set 120.
    EXPECT_EQ(expected.size(), 121);
    // Joined after the count above, so that 121 stands for the published names alone. None of the
    // four own names is among them, which makes 125 expected names.
    expected.unite(QSet<QString>(ownNames.begin(), ownNames.end()));
    // EXPECT lets the loop go on after a failure, so one run names all the differences.
    for (const QString& name : expected)
        EXPECT_TRUE(exported.contains(name)) << "missing export " << name.toStdString();
    // The other direction catches a helper function that became visible outside the library by
    // accident.
    for (const QString& name : exported)
        EXPECT_TRUE(expected.contains(name)) << "unexpected export " << name.toStdString();
}
