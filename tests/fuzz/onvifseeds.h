// Answers of devsim's ONVIF face, asked for on loopback, as seeds of the ONVIF fuzz targets.
#pragma once

#include <QString>
#include <string>
#include <vector>

namespace onvifseeds {

// The message ID our probes carry in the targets, so that devsim's matches relate to it.
inline const QString kProbeId = QStringLiteral("urn:uuid:0d1f5e3a-5c1b-4c57-9b1e-2f0c0c0f0001");

// Bodies of devsim's SOAP answers: clock, capabilities, services, identity, sources, profiles,
// stream address, presets, pull point, pulled messages and faults.
std::vector<std::string> soapAnswers();
// devsim's ProbeMatches datagrams answering a probe with kProbeId.
std::vector<std::string> probeMatches();

} // namespace onvifseeds
