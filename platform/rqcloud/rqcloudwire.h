// Names of the cloud protocol (docs/cloud-protocol.md) shared by the cloud client and the
// service that devsim plays: version, paths, error words and the widths answers must fit.
#pragma once

#include <cstddef>

namespace rqwire {

inline constexpr int kProtocolVersion = 1;

inline constexpr const char* kPathHello = "/rqcloud/v1/hello";
inline constexpr const char* kPathDeviceList = "/rqcloud/v1/devices/list";
inline constexpr const char* kPathDeviceAdd = "/rqcloud/v1/devices/add";
inline constexpr const char* kPathDeviceChange = "/rqcloud/v1/devices/change";
inline constexpr const char* kPathDeviceDelete = "/rqcloud/v1/devices/delete";
inline constexpr const char* kPathUpdateCheck = "/rqcloud/v1/update/check";

// Error words of a refusal: {"error": word} with the HTTP status beside each.
inline constexpr const char* kErrBadRequest = "bad-request";       // 400
inline constexpr const char* kErrWrongPassword = "wrong-password"; // 401
inline constexpr const char* kErrNoSuchUser = "no-such-user";      // 404
inline constexpr const char* kErrNoSuchDevice = "no-such-device";  // 404
inline constexpr const char* kErrDeviceExists = "device-exists";   // 409
inline constexpr const char* kErrBusy = "busy";                    // 503

// Widths of the texts a device answer may carry (the list entry's fields) and of the texts
// the service keeps for a device and an update offer.
inline constexpr std::size_t kSerialWidth = 20;
inline constexpr std::size_t kNameWidth = 64;
inline constexpr std::size_t kUserWidth = 16;
inline constexpr std::size_t kPasswordWidth = 16;
inline constexpr std::size_t kAddressWidth = 32;
inline constexpr std::size_t kPortWidth = 32;
inline constexpr std::size_t kVersionWidth = 32;
inline constexpr std::size_t kUpdateTextWidth = 128;
inline constexpr std::size_t kDescriptionWidth = 1024;

// Largest answer body the client reads.
inline constexpr std::size_t kMaxAnswerBytes = 1 << 20;

} // namespace rqwire
