// Maps a vendor library's result onto OVK_ResultCode; shared by the native and Dahua connectors.
#pragma once

constexpr int SDK_KIND_NATIVE = 0;
constexpr int SDK_KIND_DAHUA = 3;

// kind 0 native, 3 Dahua; any other kind gives 0.
int mapSdkError(int result, int kind);
