// Host names the tests resolve in place of the system, case aside: each to the address given, any
// other to nothing, so no test asks a name server.
#pragma once

#include "chostresolver.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <initializer_list>
#include <map>
#include <string>

class TestHosts
{
public:
    TestHosts(std::initializer_list<std::pair<const std::string, std::string>> names)
    {
        const std::map<std::string, std::string> hosts(names);
        CHostResolver::setResolver([hosts](const std::string& host) -> std::optional<in_addr> {
            std::string name = host;
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return char(std::tolower(c)); });
            const auto found = hosts.find(name);
            in_addr address{};
            if (found == hosts.end() || inet_pton(AF_INET, found->second.c_str(), &address) != 1)
                return std::nullopt;
            return address;
        });
    }
    ~TestHosts() { CHostResolver::setResolver({}); }
    TestHosts(const TestHosts&) = delete;
    TestHosts& operator=(const TestHosts&) = delete;
};
