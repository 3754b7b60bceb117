/*
 * Turns the outcome of an HTTP exchange into a client result, where a negative number is an error.
 * Every public function first sends the reply through answerObject, which weeds out a transport
 * error, a status other than 200 and an unreadable body, in that order, and then checks the fields
 * it needs. Values are gathered in locals and reach the caller's memory only after the last check.
 * No state is kept between calls.
 */
#include "cloudanswer.h"

#include "fixedtext.h"
#include "rqcloudwire.h"

#include <algorithm>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

// A text of an answer: present, a string, no zero byte and no wider than its field.
bool answerText(const json& object, const char* key, size_t width, std::string& out)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return false;
    out = it->get<std::string>();
    // The width counts UTF-8 bytes, not characters: at width 10, five two-byte characters fit and
    // six do not. JSON can carry a zero byte as an escape, and it would cut the text short for a
    // reader that stops at the terminator.
    return out.size() <= width && out.find('\0') == std::string::npos;
}

// A known error word wins over the status, so a 503 that names a wrong password is reported as a
// wrong password. Without such a word 503 means busy, and a 404 gives the general status error.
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
    // With exceptions turned off, a failed parse yields a discarded value. That is not an object,
    // so broken JSON and a bare array end in the same error.
    answer = json::parse(reply.body, nullptr, false);
    return answer.is_object() ? 1 : RQCLOUD_ERR_BAD_ANSWER;
}

// All four texts must be present, but only the serial must not be empty; entry is written after
// the last of them has passed.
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
    fixedtext::writeWide(entry.CloudID, serial);
    fixedtext::writeWide(entry.Name, name);
    fixedtext::writeWide(entry.UserName, user);
    fixedtext::writeWide(entry.Password, password);
    return true;
}

} // namespace

namespace cloudanswer {

int hello(const CloudReply& reply)
{
    json answer;
    const int result = answerObject(reply, answer);
    if (result < 0)
        return result;
    const auto version = answer.find("protocol");
    // A protocol sent as a string or as 1.0 is a malformed answer, not a different version.
    if (version == answer.end() || !version->is_number_integer())
        return RQCLOUD_ERR_BAD_ANSWER;
    return version->get<int64_t>() == rqwire::kProtocolVersion ? 1 : RQCLOUD_ERR_PROTOCOL_VERSION;
}

int deviceList(const CloudReply& reply, CloudDeviceEntry* list)
{
    json answer;
    const int result = answerObject(reply, answer);
    if (result < 0)
        return result;
    const auto devices = answer.find("devices");
    if (devices == answer.end() || !devices->is_array())
        return RQCLOUD_ERR_BAD_ANSWER;
    // Entries past RQCLOUD_MAX_DEVICES are checked as well, so a bad one there still fails the
    // whole list; good ones are dropped. An empty array returns 0, which is a success.
    std::vector<CloudDeviceEntry> entries(devices->size());
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!readEntry((*devices)[i], entries[i]))
            return RQCLOUD_ERR_BAD_ANSWER;
    }
    const size_t count = std::min<size_t>(entries.size(), RQCLOUD_MAX_DEVICES);
    std::copy_n(entries.begin(), count, list);
    return static_cast<int>(count);
}

// The body must still be a JSON object: {} is enough, while an empty body with status 200 is a bad
// answer.
int done(const CloudReply& reply)
{
    json answer;
    const int result = answerObject(reply, answer);
    return result < 0 ? result : 1;
}

int update(const CloudReply& reply, CloudUpdateAnswer* answer)
{
    json offer;
    const int result = answerObject(reply, offer);
    if (result < 0)
        return result;
    // The three texts are required even when offered is false.
    const auto offered = offer.find("offered");
    std::string version, updateText, description;
    if (offered == offer.end() || !offered->is_boolean() ||
        !answerText(offer, "version", rqwire::kVersionWidth, version) ||
        !answerText(offer, "updateText", rqwire::kUpdateTextWidth, updateText) ||
        !answerText(offer, "description", rqwire::kDescriptionWidth, description))
        return RQCLOUD_ERR_BAD_ANSWER;
    answer->Result = offered->get<bool>() ? 1 : 0;
    fixedtext::writeWide(answer->Version, version);
    fixedtext::writeWide(answer->UpdateText, updateText);
    fixedtext::writeWide(answer->Description, description);
    return 1;
}

} // namespace cloudanswer
