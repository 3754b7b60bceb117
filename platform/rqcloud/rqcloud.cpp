#include "rqcloud.h"

#include "cloudhttp.h"
#include "rqcloudwire.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

std::mutex targetMutex;
CloudTarget currentTarget;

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
    const size_t length = strnlen(text, maxBytes + 1);
    if (length > maxBytes)
        return false;
    out.assign(text, length);
    return true;
}

// A record's text field: up to its width, without terminator when full.
template <size_t N> std::string fieldText(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}

template <size_t N> void putField(char (&field)[N], const std::string& text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N));
}

// A text of an answer: present, a string, no zero byte and no wider than its field.
bool answerText(const json& object, const char* key, size_t width, std::string& out)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return false;
    out = it->get<std::string>();
    return out.size() <= width && out.find('\0') == std::string::npos;
}

int refusal(const CloudReply& reply)
{
    const json body = json::parse(reply.body, nullptr, false);
    if (body.is_object()) {
        const auto it = body.find("error");
        if (it != body.end() && it->is_string()) {
            const std::string word = it->get<std::string>();
            if (word == rqwire::kErrWrongPassword)
                return RQCLOUD_ERR_WRONG_PASSWORD;
            if (word == rqwire::kErrNoSuchUser)
                return RQCLOUD_ERR_NO_SUCH_USER;
            if (word == rqwire::kErrNoSuchDevice)
                return RQCLOUD_ERR_NO_SUCH_DEVICE;
            if (word == rqwire::kErrDeviceExists)
                return RQCLOUD_ERR_DEVICE_EXISTS;
            if (word == rqwire::kErrBadRequest)
                return RQCLOUD_ERR_INVALID_ARGUMENT;
            if (word == rqwire::kErrBusy)
                return RQCLOUD_ERR_BUSY;
        }
    }
    return reply.status == 503 ? RQCLOUD_ERR_BUSY : RQCLOUD_ERR_HTTP_STATUS;
}

// Answer of a reply with status 200: a JSON object, or an error.
int answerObject(const CloudReply& reply, json& answer)
{
    if (reply.error != 0)
        return reply.error;
    if (reply.status != 200)
        return refusal(reply);
    answer = json::parse(reply.body, nullptr, false);
    return answer.is_object() ? 1 : RQCLOUD_ERR_BAD_ANSWER;
}

// Posts a request of the account user; the answer object on success.
int postAccountRequest(const char* path, const char* userName, const char* password, json request,
                       json& answer)
{
    std::string user, secret;
    if (!argText(userName, RQCLOUD_MAX_ARG_TEXT, user) ||
        !argText(password, RQCLOUD_MAX_ARG_TEXT, secret))
        return RQCLOUD_ERR_INVALID_ARGUMENT;
    const CloudTarget to = target();
    if (to.baseUrl.empty())
        return RQCLOUD_ERR_NOT_INITIALISED;
    request["user"] = user;
    request["password"] = secret;
    std::string body;
    try {
        body = request.dump();
    } catch (const json::exception&) {
        return RQCLOUD_ERR_INVALID_ARGUMENT; // a text that is not UTF-8
    }
    return answerObject(CloudHttp::post(to, path, body), answer);
}

bool readEntry(const json& item, CloudDeviceEntry& entry)
{
    if (!item.is_object())
        return false;
    std::string serial, name, user, password;
    if (!answerText(item, "serial", rqwire::kSerialWidth, serial) || serial.empty() ||
        !answerText(item, "name", rqwire::kNameWidth, name) ||
        !answerText(item, "user", rqwire::kUserWidth, user) ||
        !answerText(item, "password", rqwire::kPasswordWidth, password))
        return false;
    entry = CloudDeviceEntry{};
    putField(entry.CloudID, serial);
    putField(entry.Name, name);
    putField(entry.UserName, user);
    putField(entry.Password, password);
    return true;
}

} // namespace

extern "C" {

int RQCloudClient_Init(const char* server, int port, int timeoutMs)
{
    if (!server || port < 1 || port > 65535 || timeoutMs <= 0) {
        setTarget({});
        return RQCLOUD_ERR_INVALID_ARGUMENT;
    }
    const auto base = CloudHttp::baseUrl(server, port);
    if (!base) {
        setTarget({});
        return RQCLOUD_ERR_BAD_ADDRESS;
    }
    const CloudTarget next{*base, timeoutMs};
    setTarget(next);

    json answer;
    const int result = answerObject(CloudHttp::get(next, rqwire::kPathHello), answer);
    if (result < 0)
        return result;
    const auto version = answer.find("protocol");
    if (version == answer.end() || !version->is_number_integer())
        return RQCLOUD_ERR_BAD_ANSWER;
    return version->get<int64_t>() == rqwire::kProtocolVersion ? 1 : RQCLOUD_ERR_PROTOCOL_VERSION;
}

int RQCloudClient_GetDeviceByUserName(CloudDeviceEntry* list, const char* userName,
                                      const char* password)
{
    if (!list)
        return RQCLOUD_ERR_INVALID_ARGUMENT;
    json answer;
    const int result =
        postAccountRequest(rqwire::kPathDeviceList, userName, password, json::object(), answer);
    if (result < 0)
        return result;
    const auto devices = answer.find("devices");
    if (devices == answer.end() || !devices->is_array())
        return RQCLOUD_ERR_BAD_ANSWER;
    std::vector<CloudDeviceEntry> entries(devices->size());
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!readEntry((*devices)[i], entries[i]))
            return RQCLOUD_ERR_BAD_ANSWER;
    }
    const size_t count = std::min<size_t>(entries.size(), RQCLOUD_MAX_DEVICES);
    std::copy_n(entries.begin(), count, list);
    return static_cast<int>(count);
}

int RQCloudClient_AddDevice(CloudDeviceAddInfo device, const char* userName, const char* password)
{
    const std::string serial = fieldText(device.CloudID);
    if (serial.empty())
        return RQCLOUD_ERR_INVALID_ARGUMENT;
    json request;
    request["device"] = {{"serial", serial},
                         {"name", fieldText(device.Name)},
                         {"address", fieldText(device.Address)},
                         {"port", fieldText(device.Port)},
                         {"user", fieldText(device.UserName)},
                         {"password", fieldText(device.Password)}};
    json answer;
    const int result =
        postAccountRequest(rqwire::kPathDeviceAdd, userName, password, std::move(request), answer);
    return result < 0 ? result : 1;
}

int RQCloudClient_ChangeDevInfo(const CloudDeviceEntry* device, const char* userName,
                                const char* password)
{
    if (!device)
        return RQCLOUD_ERR_INVALID_ARGUMENT;
    const std::string serial = fieldText(device->CloudID);
    if (serial.empty())
        return RQCLOUD_ERR_INVALID_ARGUMENT;
    json request;
    request["device"] = {{"serial", serial},
                         {"name", fieldText(device->Name)},
                         {"user", fieldText(device->UserName)},
                         {"password", fieldText(device->Password)}};
    json answer;
    const int result = postAccountRequest(rqwire::kPathDeviceChange, userName, password,
                                          std::move(request), answer);
    return result < 0 ? result : 1;
}

int RQCloudClient_DeleteDevice(const char* cloudId, const char* userName, const char* password)
{
    std::string serial;
    if (!argText(cloudId, RQCLOUD_MAX_ARG_TEXT, serial) || serial.empty())
        return RQCLOUD_ERR_INVALID_ARGUMENT;
    json request;
    request["serial"] = serial;
    json answer;
    const int result = postAccountRequest(rqwire::kPathDeviceDelete, userName, password,
                                          std::move(request), answer);
    // A device that is no longer on the account is as removed as the caller wants it.
    if (result == RQCLOUD_ERR_NO_SUCH_DEVICE)
        return 1;
    return result < 0 ? result : 1;
}

int RQCloudClient_TestUpdate(CloudUpdateAnswer* answer, const CloudUpdateRequest* request,
                             int onlyNewer)
{
    if (!answer || !request || (onlyNewer != 0 && onlyNewer != 1))
        return RQCLOUD_ERR_INVALID_ARGUMENT;
    const CloudTarget to = target();
    if (to.baseUrl.empty())
        return RQCLOUD_ERR_NOT_INITIALISED;
    const json query = {{"product", fieldText(request->Product)},
                        {"build", fieldText(request->Build)},
                        {"version", fieldText(answer->Version)},
                        {"onlyNewer", onlyNewer == 1}};
    std::string body;
    try {
        body = query.dump();
    } catch (const json::exception&) {
        return RQCLOUD_ERR_INVALID_ARGUMENT;
    }
    json reply;
    const int result = answerObject(CloudHttp::post(to, rqwire::kPathUpdateCheck, body), reply);
    if (result < 0)
        return result;
    const auto offered = reply.find("offered");
    std::string version, updateText, description;
    if (offered == reply.end() || !offered->is_boolean() ||
        !answerText(reply, "version", rqwire::kVersionWidth, version) ||
        !answerText(reply, "updateText", rqwire::kUpdateTextWidth, updateText) ||
        !answerText(reply, "description", rqwire::kDescriptionWidth, description))
        return RQCLOUD_ERR_BAD_ANSWER;
    answer->Result = offered->get<bool>() ? 1 : 0;
    putField(answer->Version, version);
    putField(answer->UpdateText, updateText);
    putField(answer->Description, description);
    return 1;
}

} // extern "C"
