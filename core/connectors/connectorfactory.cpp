/*
 * Turns a vendor number into the matching singleton connector. Both functions must list the same
 * vendors: one added only to getConnector would be created there but never deleted through
 * releaseConnector.
 */
#include "connectorfactory.h"

#include "cdhconnect.h"
#include "convifconnect.h"
#include "crqconnect.h"
#include "ovkclient.h"

ISocketInterFace* getConnector(int, int vendor)
{
    switch (vendor) {
    case OVK_VENDOR_NATIVE:
        return CRQConnect::instance();
    case OVK_VENDOR_ONVIF:
        return COnvifConnect::instance();
    case OVK_VENDOR_DAHUA:
        return CDHConnect::instance();
    default:
        return nullptr;
    }
}

void releaseConnector(int, int vendor)
{
    if (vendor == OVK_VENDOR_NATIVE)
        CRQConnect::releaseInstance();
    else if (vendor == OVK_VENDOR_ONVIF)
        COnvifConnect::releaseInstance();
    else if (vendor == OVK_VENDOR_DAHUA)
        CDHConnect::releaseInstance();
}
