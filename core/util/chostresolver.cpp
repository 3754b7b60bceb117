/*
 * Converts dotted addresses at once and passes other texts to the replaceable resolver or, without
 * one, to the system's. The resolver runs outside the mutex, so a slow lookup doesn't block
 * setResolver.
 */
#include "chostresolver.h"

#include <arpa/inet.h>
#include <mutex>
#include <netdb.h>

namespace {

std::mutex g_resolverMutex;
CHostResolver::Resolver g_resolver;

std::optional<in_addr> systemResolve(const std::string& host)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
        return std::nullopt;
    // The AF_INET hint makes this cast valid; the first address is copied out before the list is
    // freed.
    const in_addr address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
    freeaddrinfo(found);
    return address;
}

} // namespace

std::optional<in_addr> CHostResolver::resolve(const std::string& host)
{
    in_addr address{};
    if (inet_pton(AF_INET, host.c_str(), &address) == 1)
        return address;
    Resolver resolver;
    {
        std::lock_guard lock(g_resolverMutex);
        resolver = g_resolver;
    }
    return resolver ? resolver(host) : systemResolve(host);
}

void CHostResolver::setResolver(Resolver resolver)
{
    std::lock_guard lock(g_resolverMutex);
    g_resolver = std::move(resolver);
}
