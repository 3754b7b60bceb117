// Maps a vendor library's result onto OVK_ResultCode; shared by the native and Dahua connectors.
#pragma once

constexpr int kSdkKindNative = 0;
constexpr int kSdkKindDahua = 3;

// kind 0 native, 3 Dahua; any other kind gives 0.
int mapSdkError(int result, int kind);
