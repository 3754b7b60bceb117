// The functions of the device configuration window, by the ids its panel's buttons send.
#pragma once

enum ConfigFunction : int
{
    NetworkFunction = 18,
    EncodeFunction = 19,
    PtzFunction = 20,
    CameraFunction = 21,
    AbnormalityFunction = 22,
    VideoDetectFunction = 23,
    AlarmInputFunction = 24,
    AlarmOutputFunction = 25,
    DiskFunction = 26,
    RecordScheduleFunction = 27,
    SnapScheduleFunction = 28,
    SystemFunction = 29,
    VersionFunction = 30,
    ToolManagerFunction = 31,
    OverlayFunction = 32,
};

inline constexpr int kFirstFunctionId = NetworkFunction;
inline constexpr int kFunctionCount = OverlayFunction - NetworkFunction + 1;
