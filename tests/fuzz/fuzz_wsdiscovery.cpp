// WS-Discovery: one datagram answering our probes, taken as the search gathers it and turned into
// the search records the layer hands out.
#include "fuzztarget.h"
#include "onvifseeds.h"
#include "wsdiscoveryclient.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace onvif;

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "search record broken: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray datagram(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QSet<QString> seen;
    std::vector<ProbeMatch> matches;
    WsDiscoveryClient::take(datagram, {onvifseeds::kProbeId}, seen, matches);
    for (const ProbeMatch& m : matches) {
        ONVIF_LanAnswer answer;
        WsDiscoveryClient::lanAnswer(m, answer);
        check(memchr(answer.address, 0, sizeof answer.address) != nullptr,
              "address without its end");
        check(answer.address[0] == '\0' || (answer.port > 0 && answer.port <= 65535),
              "an address without a port one can connect to");
    }
    return 0;
}

std::vector<std::string> ulpFuzzSeeds()
{
    return onvifseeds::probeMatches();
}
