/*
 * Implements the C interface of the cloud client: each call checks its arguments, builds a JSON
 * request, posts it and lets cloudanswer turn the reply into a result. RQCloudClient_Init must
 * come first, as it stores the target that all other calls copy. Account calls share
 * postAccountRequest, which adds the credentials; the update check needs no account and posts by
 * itself. The stored target is the only state kept between calls, so the user name and password
 * travel with every account request.
 */
#include "rqcloud.h"

#include "cloudanswer.h"
#include "cloudhttp.h"
#include "fixedtext.h"
#include "rqcloudwire.h"

#include <cstring>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

using nlohmann::json;

namespace {

// Guards currentTarget and is held just for the copy in or out, never during an exchange.
std::mutex targetMutex;
CloudTarget currentTarget;

// Returns a copy, so a call under way keeps its address and time-out when another thread runs
// RQCloudClient_Init.
CloudTarget target()
{
    std::lock_guard lock(targetMutex);
    return currentTarget;
}

void setTarget(CloudTarget next)
{
    std::lock_guard lock(targetMutex);
    currentTarget = std::move(next);
}

// A caller's NUL-terminated argument of at most maxBytes; false when null or longer.
bool argText(const char* text, size_t maxBytes, std::string& out)
{
    if (!text)
        return false;
    // With a limit of 64, a text of 64 bytes passes and one of 65 fails. An empty text passes too;
    // callers that need content check for it themselves.
    const size_t length = strnlen(text, maxBytes + 1);
    if (length > maxBytes)
        return false;
    out.assign(text, length);
    return true;
}

// Posts a request of the account user: 1 with the reply, or an error before any exchange.
int postAccountRequest(const char* path, const char* userName, const char* password, json request,
                       CloudReply& reply)
{
    std::string user, secret;
    if (!argText(userName, RQCLOUD_MAX_ARG_TEXT, user) ||
        !argText(password, RQCLOUD_MAX_ARG_TEXT, secret))
        return RQCLOUD_ERR_INVALID_ARGUMENT;
    // Arguments are checked before the target, so a null user name is an invalid argument even
    // before initialisation.
    const CloudTarget to = target();
    if (to.baseUrl.empty())
        return RQCLOUD_ERR_NOT_INITIALISED;
    // These are the account's credentials at the top level; a device's own user and password sit
    // inside the device object and do not collide with them.
    request["user"] = user;
    request["password"] = secret;
    std::string body;
    try {
        body = request.dump();
    } catch (const json::exception&) {
        return RQCLOUD_ERR_INVALID_ARGUMENT; // a text that is not UTF-8
    }
    // The 1 returned below says only that an exchange was tried. The reply may still hold a
    // transport error, so callers must pass it on to cloudanswer.
    reply = CloudHttp::post(to, path, body);
    return 1;
}

} // namespace

extern "C" {

int RQCloudClient_Init(const char* server, int port, int timeoutMs)
{
    if (!server || port < 1 || port > 65535 || timeoutMs <= 0) {
        // A failed initialisation also drops the earlier target, so later calls report that they
        // are not initialised rather than reach the old service.
        setTarget({});
        return RQCLOUD_ERR_INVALID_ARGUMENT;
    }
    const auto base = CloudHttp::baseUrl(server, port);
    if (!base) {
        setTarget({});
        return RQCLOUD_ERR_BAD_ADDRESS;
    }
    const CloudTarget next{*base, timeoutMs};
    // The target is stored before the hello and stays when the hello fails. If the service is down
    // for a moment, this call returns the error, yet later calls can succeed without a new
    // initialisation.
    setTarget(next);

    return cloudanswer::hello(CloudHttp::get(next, rqwire::kPathHello));
}

int RQCloudClient_GetDeviceByUserName(CloudDeviceEntry* list, const char* userName,
                                      const char* password)
{
    if (!list)
        return RQCLOUD_ERR_INVALID_ARGUMENT;
    CloudReply reply;
    const int result =
        postAccountRequest(rqwire::kPathDeviceList, userName, password, json::object(), reply);
    // A result of 0 means an account without devices, not a failure.
    return result < 0 ? result : cloudanswer::deviceList(reply, list);
}

int RQCloudClient_AddDevice(CloudDeviceAddInfo device, const char* userName, const char* password)
{
    const std::string serial = fixedtext::text(device.CloudID);
    if (serial.empty())
        return RQCLOUD_ERR_INVALID_ARGUMENT;
    json request;
    // nlohmann::json makes an object of a list whose items are all pairs starting with a string.
    request["device"] = {{"serial", serial},
                         {"name", fixedtext::text(device.Name)},
                         {"address", fixedtext::text(device.Address)},
                         {"port", fixedtext::text(device.Port)},
                         {"user", fixedtext::text(device.UserName)},
                         {"password", fixedtext::text(device.Password)}};
    CloudReply reply;
    const int result =
        postAccountRequest(rqwire::kPathDeviceAdd, userName, password, std::move(request), reply);
    return result < 0 ? result : cloudanswer::done(reply);
}

int RQCloudClient_ChangeDevInfo(const CloudDeviceEntry* device, const char* userName,
                                const char* password)
{
    if (!device)
        return RQCLOUD_ERR_INVALID_ARGUMENT;
    const std::string serial = fixedtext::text(device->CloudID);
    if (serial.empty())
        return RQCLOUD_ERR_INVALID_ARGUMENT;
    json request;
    // The serial says which device is meant. Address and port are not part of this request, unlike
    // when a device is added.
    request["device"] = {{"serial", serial},
                         {"name", fixedtext::text(device->Name)},
                         {"user", fixedtext::text(device->UserName)},
                         {"password", fixedtext::text(device->Password)}};
    CloudReply reply;
    const int result = postAccountRequest(rqwire::kPathDeviceChange, userName, password,
                                          std::move(request), reply);
    return result < 0 ? result : cloudanswer::done(reply);
}

int RQCloudClient_DeleteDevice(const char* cloudId, const char* userName, const char* password)
{
    std::string serial;
    // Null, too long and empty all give the same error, before anything is sent.
    if (!argText(cloudId, RQCLOUD_MAX_ARG_TEXT, serial) || serial.empty())
        return RQCLOUD_ERR_INVALID_ARGUMENT;
    json request;
    request["serial"] = serial;
    CloudReply reply;
    const int posted = postAccountRequest(rqwire::kPathDeviceDelete, userName, password,
                                          std::move(request), reply);
    if (posted < 0)
        return posted;
    const int result = cloudanswer::done(reply);
    // A device that is no longer on the account is as removed as the caller wants it.
    return result == RQCLOUD_ERR_NO_SUCH_DEVICE ? 1 : result;
}

// The answer record works in both directions: its Version goes out as the installed one to compare
// and comes back as the offered one.
int RQCloudClient_TestUpdate(CloudUpdateAnswer* answer, const CloudUpdateRequest* request,
                             int onlyNewer)
{
    if (!answer || !request || (onlyNewer != 0 && onlyNewer != 1))
        return RQCLOUD_ERR_INVALID_ARGUMENT;
    const CloudTarget to = target();
    if (to.baseUrl.empty())
        return RQCLOUD_ERR_NOT_INITIALISED;
    const json query = {{"product", fixedtext::text(request->Product)},
                        {"build", fixedtext::text(request->Build)},
                        {"version", fixedtext::text(answer->Version)},
                        {"onlyNewer", onlyNewer == 1}};
    std::string body;
    // The texts come from the caller and may not be UTF-8, which makes dump throw; the exception
    // must not leave through the C interface.
    try {
        body = query.dump();
    } catch (const json::exception&) {
        return RQCLOUD_ERR_INVALID_ARGUMENT;
    }
    // The request text is complete by now, so overwriting answer cannot alter it. After a failure
    // Version is unchanged and the same record can be used to ask again.
    return cloudanswer::update(CloudHttp::post(to, rqwire::kPathUpdateCheck, body), answer);
}

} // extern "C"
