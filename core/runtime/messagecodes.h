// The numbers the library's messages carry: the codes of its module messages and the subtypes of
// the rows it sends through the program's callback (the row types are OVK_ClientMessageType).
#pragma once

// Codes of ProcessMessage records, grouped by the module that handles them. The hub routes a
// message from the application side by the range its code falls in.
namespace Msg {

// Notifications for the application side (module 6).
namespace App {
constexpr int kDeviceConnection = 1; // login state of a device changed
constexpr int kDeviceAlarm = 2;
constexpr int kVideoOpened = 3;
constexpr int kAlarmEvent = 5;
constexpr int kPlaybackProgress = 7;
constexpr int kDeviceChanged = 8; // the device record is to be written back to the store
constexpr int kRecordClosed = 10;
constexpr int kDiskFull = 12;
constexpr int kConfigRead = 16;
constexpr int kConfigWritten = 17;
constexpr int kStreamBitRates = 18;
constexpr int kChannelNames = 19;
constexpr int kBitRates = 20;
constexpr int kRebootResult = 21;
constexpr int kSyncTimeResult = 22;
constexpr int kPtzStarted = 24;
constexpr int kSound = 25;
constexpr int kColor = 26;
// A row of the live-view module for the program, told in its turn with the windows' own rows:
// args[0] type, args[1] subtype, args[2] to args[7] a3 to a8.
constexpr int kLiveRow = 27;
constexpr int kDeviceLogRow = 268;
constexpr int kDeviceLogPaging = 269;
constexpr int kRecordSearchRow = 402; // also the end or failure of a search
} // namespace App

// Handled by the hub itself.
namespace Hub {
constexpr int kDeviceGoingAway = 101;
} // namespace Hub

// The live-view module (module 1).
namespace Monitor {
constexpr int kFirst = 152;
constexpr int kLast = 199;
constexpr int kCloseWindow = 152;
constexpr int kCloseChannel = 153;
constexpr int kCloseDevice = 154;
constexpr int kStartManualRecord = 157;
constexpr int kStopManualRecord = 158;
constexpr int kStartPlanRecord = 159;
constexpr int kStopPlanRecord = 160;
constexpr int kStopAllPlanRecords = 161;
constexpr int kOpenVideo = 164;
constexpr int kCapture = 166;
// args[2] of a capture: 1 when the path is the library's own time-stamped name, which the module
// replaces by a free one when it is taken; 0 for a path the caller chose.
constexpr int kCaptureOwnNameArg = 2;
// args[5] of an open (164), of its answer (code 3) and of a window's close (152): the window's
// turn when it was asked (CWndState::turn).
constexpr int kWindowTurnArg = 5;
// args[4] of a failed open's answer (code 3): the window the channel played in until the failed
// open ended its stream, -1 when it played nowhere.
constexpr int kLeftWindowArg = 4;
constexpr int kOpenSound = 167;
constexpr int kCloseSound = 168;
constexpr int kSetColor = 169;
constexpr int kSetDisplayRegion = 173;
constexpr int kDeviceGone = 174;
} // namespace Monitor

// The device login module (module 7).
namespace Login {
constexpr int kFirst = 202;
constexpr int kLast = 249;
constexpr int kLogin = 202;
constexpr int kLogoutDevice = 204;
} // namespace Login

// The configuration module (module 4).
namespace Configure {
constexpr int kFirst = 252;
constexpr int kLast = 349;
constexpr int kPtz = 259;      // commands 0-7
constexpr int kPtzValue = 260; // commands 8-13
constexpr int kPtzLogin = 261; // commands 28 and 29, with a login first when needed
constexpr int kGetConfig = 262;
constexpr int kSetConfig = 263;
constexpr int kBitRates = 264;
constexpr int kBitRatesFrameChanged = 265;
constexpr int kChannelNames = 266;
constexpr int kDeviceLog = 268;
} // namespace Configure

// The device-control module (module 2).
namespace DevControl {
constexpr int kFirst = 352;
constexpr int kLast = 399;
constexpr int kStartTalk = 352;
constexpr int kStopTalk = 353;
constexpr int kDeviceGone = 354;
constexpr int kReboot = 355;
constexpr int kSyncTime = 356;
} // namespace DevControl

// The playback module (module 3).
namespace Playback {
constexpr int kFirst = 402;
constexpr int kLast = 499;
constexpr int kSearchRecords = 402;
// args[3] of a search, and of each of its answers: the serial the program asked it with.
constexpr int kSearchSerialArg = 3;
constexpr int kOpenByFile = 403;
constexpr int kCloseByFile = 404;
constexpr int kPause = 405;
constexpr int kSeek = 406;
constexpr int kFaster = 407;
constexpr int kSlower = 408;
constexpr int kNextFrame = 409;
constexpr int kPrevFrame = 410;
constexpr int kDisplayRegion = 411;
constexpr int kSoundOn = 412;
constexpr int kSoundOff = 413;
// Notifications that end a device's running downloads as failed: its connection was lost, or
// one of them went silent for the stall time.
constexpr int kDeviceGone = 414;
constexpr int kDownloadStalled = 415;
} // namespace Playback

} // namespace Msg

// Subtypes of the callback rows, one namespace per row type.
namespace Row {

// OVK_MSG_DEVICE
namespace Device {
constexpr int kEdited = 1;
constexpr int kLoginResult = 3;
constexpr int kDisconnected = 4;
constexpr int kRebootResult = 7;
constexpr int kSyncTimeResult = 9;
constexpr int kLogEntry = 10;
constexpr int kLogPaging = 11;
constexpr int kRecordFile = 12; // also a failed search
constexpr int kPlanRecordStarted = 13;
constexpr int kPlanRecordStopped = 14;
constexpr int kTalkStarted = 15; // or not: a5 0, else the error
} // namespace Device

// OVK_MSG_LIVE
namespace Live {
constexpr int kOpened = 0; // opened or failed
constexpr int kClosed = 1;
constexpr int kDeviceLost = 3;
} // namespace Live

// OVK_MSG_VIDEO
namespace Video {
constexpr int kShown = 0;
constexpr int kClosed = 1;
constexpr int kCaptured = 2;
constexpr int kPlanRecordState = 3;
constexpr int kPlanRecordStopped = 4;
constexpr int kPictureSize = 7;
constexpr int kPlaybackOpened = 8;
constexpr int kPlaybackClosed = 9;
constexpr int kDownloadProgress = 10;
constexpr int kDownloadRefused = 11; // a5 -1 refused, -2 stopped, -3 failed
constexpr int kPlaybackPaused = 12;
constexpr int kPlaybackState = 13; // started or stopped
constexpr int kPlaybackSpeed = 14;
constexpr int kTourSwitched = 15;
constexpr int kPtzSent = 16;
constexpr int kSound = 17;
constexpr int kColor = 18;
constexpr int kUserDataLoaded = 19;
constexpr int kViewProjectRemoved = 20;
// A playback that did not open, or broke off: a5 its window, a6 why (OVK_ResultCode), a8 1 a
// device's files, 0 local files.
constexpr int kPlaybackFailed = 21;
} // namespace Video

// OVK_MSG_CONFIG
namespace Config {
constexpr int kRead = 0;
constexpr int kWritten = 1;
constexpr int kStreamBitRates = 2;
constexpr int kBitRates = 3;
constexpr int kChannelNames = 4;
} // namespace Config

// OVK_MSG_STORE
namespace Store {
constexpr int kOpenFailed = 0;
// Local recording stopped or goes on again: a5 OVK_RecordState, a6 the record folder or disks.
constexpr int kRecordState = 2;
} // namespace Store

} // namespace Row
