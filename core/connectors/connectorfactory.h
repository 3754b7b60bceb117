// The connector of a device's vendor. Work modules never name a connector class.
#pragma once

class ISocketInterFace;

// Vendor 0: the native connector, 1: the ONVIF connector, 3: the Dahua connector, each created on
// first request; any vendor without a connector in this build: null. The device type is not used.
ISocketInterFace* getConnector(int deviceType, int vendor);
// Deletes the connector of the vendor and forgets it; a vendor without one is ignored.
void releaseConnector(int deviceType, int vendor);
