// One HTTP exchange with the cloud service through libcurl, bounded in time and in size.
#pragma once

#include <optional>
#include <string>

// Where the calls go: the service's base address ("http://host:port") and the time-out.
struct CloudTarget
{
    std::string baseUrl; // empty: no usable target
    int timeoutMs = 0;
};

// The outcome of one exchange: error 0 and the HTTP status and body, or a negative
// RqCloudError when no whole answer arrived.
struct CloudReply
{
    int error = 0;
    long status = 0;
    std::string body;
};

class CloudHttp
{
public:
    // "http://host:port" from a server text and a default port; nothing when the text is not
    // an http(s) host address (paths, queries and credentials are refused).
    static std::optional<std::string> baseUrl(const char* server, int port);

    static CloudReply get(const CloudTarget& target, const char* path);
    static CloudReply post(const CloudTarget& target, const char* path, const std::string& json);

private:
    static CloudReply exchange(const CloudTarget& target, const char* path,
                               const std::string* json);
};
