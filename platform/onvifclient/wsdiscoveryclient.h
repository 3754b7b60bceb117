// Finds ONVIF devices with WS-Discovery: sends Probe messages over UDP to the configured target
// (the standard's multicast group, or any address a setting names) and gathers the matches.
#pragma once

#include "onvifclient.h"
#include "onvifparser.h"

#include <QSet>

namespace onvif {

class WsDiscoveryClient
{
public:
    // Gathers matches for timeoutMs, each endpoint once; ONVIF_OK when the probes went out.
    static int probe(int timeoutMs, std::vector<ProbeMatch>& out);
    static QString probeMessage(const QString& messageId, const QString& types);
    // Adds the matches of one datagram that answers one of our probes to out: each endpoint once
    // (seen holds those taken), at most OnvifParser::kMaxItems in all. False when the datagram
    // is not such an answer.
    static bool take(const QByteArray& datagram, const QStringList& ourMessageIds,
                     QSet<QString>& seen, std::vector<ProbeMatch>& out);
    // The search record of a match.
    static void lanAnswer(const ProbeMatch& match, ONVIF_LanAnswer& out);
};

} // namespace onvif
