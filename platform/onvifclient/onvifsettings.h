// The layer's named settings and connect time, read as one snapshot by every request.
#pragma once

#include "onvifclient.h"

namespace onvif {

struct Settings
{
    ONVIF_Settings values;
    int connectTimeoutMs = 5000;
    int connectTries = 1;

    static Settings current();
    static ONVIF_Settings defaults();
    static bool set(const ONVIF_Settings& values);
    static void setConnectTime(int waitMs, int tries);
};

} // namespace onvif
