// Finds ONVIF devices with WS-Discovery: sends Probe messages over UDP to the configured target
// (the standard's multicast group, or any address a setting names) and gathers the matches.
#pragma once

#include "onvifparser.h"

namespace onvif {

class WsDiscoveryClient
{
public:
    // Gathers matches for timeoutMs, each endpoint once; ONVIF_OK when the probes went out.
    static int probe(int timeoutMs, std::vector<ProbeMatch>& out);
    static QString probeMessage(const QString& messageId, const QString& types);
};

} // namespace onvif
