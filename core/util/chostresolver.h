// Turns a host name or dotted address into an IPv4 address. Replaceable, so tests never resolve
// names outside the machine.
#pragma once

#include <functional>
#include <netinet/in.h>
#include <optional>
#include <string>

class CHostResolver
{
public:
    using Resolver = std::function<std::optional<in_addr>(const std::string& host)>;

    // A dotted address converts directly; a name goes through the resolver in use.
    static std::optional<in_addr> resolve(const std::string& host);
    // Replaces the resolver of names; an empty function restores the system's.
    static void setResolver(Resolver resolver);
};
