// Maps a vendor library's result onto OVK_ResultCode; shared by the native and Dahua connectors.
#pragma once

constexpr int kSdkKindNative = 0;
constexpr int kSdkKindDahua = 3;

// kind 0 native, 3 Dahua; any other kind gives 0.
int mapSdkError(int result, int kind);

// Why a request to a device failed, from the layer's last error (kind as above): OVK_ERR_TIMEOUT
// when no answer came in time, OVK_ERR_OFFLINE when the connection is lost or cannot be made,
// OVK_ERR_NOT_SUPPORTED, and OVK_ERR_DEVICE_REFUSED for the device's other error words.
int requestFailure(int lastError, int kind);

// The status of a record search that failed with the layer's last error (kind as above): -1,
// nothing found, only for the device's own word that it has no such record; else as
// requestFailure.
int searchFailure(int lastError, int kind);
