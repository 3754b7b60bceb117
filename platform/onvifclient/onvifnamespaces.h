// XML namespaces of the ONVIF, SOAP, WS-Addressing, WS-Discovery and WS-Security documents.
#pragma once

#include <QString>

namespace onvif::ns {
// This is the SOAP 1.2 envelope. OnvifParser::envelope compares it exactly, so a SOAP 1.1 reply is
// refused as a protocol error.
inline const QString kSoapEnv = QStringLiteral("http://www.w3.org/2003/05/soap-envelope");
inline const QString kSchema = QStringLiteral("http://www.onvif.org/ver10/schema");
// The service namespaces also serve as keys in OnvifParser::services, where they pick the address
// field that an entry fills.
inline const QString kDevice = QStringLiteral("http://www.onvif.org/ver10/device/wsdl");
inline const QString kMedia = QStringLiteral("http://www.onvif.org/ver10/media/wsdl");
inline const QString kPtz = QStringLiteral("http://www.onvif.org/ver20/ptz/wsdl");
inline const QString kImaging = QStringLiteral("http://www.onvif.org/ver20/imaging/wsdl");
inline const QString kEvents = QStringLiteral("http://www.onvif.org/ver10/events/wsdl");
inline const QString kError = QStringLiteral("http://www.onvif.org/ver10/error");
inline const QString kNetwork = QStringLiteral("http://www.onvif.org/ver10/network/wsdl");
// Pulled messages carry this namespace although the response around them is in kEvents.
inline const QString kNotification = QStringLiteral("http://docs.oasis-open.org/wsn/b-2");
inline const QString kAddressing = QStringLiteral("http://www.w3.org/2005/08/addressing");
inline const QString kDiscovery = QStringLiteral("http://schemas.xmlsoap.org/ws/2005/04/discovery");
// Discovery uses this older addressing namespace, not kAddressing. With the other one,
// probeMatches would find no RelatesTo header and drop the replies.
inline const QString kDiscoveryAddressing =
    QStringLiteral("http://schemas.xmlsoap.org/ws/2004/08/addressing");
inline const QString kSecurity = QStringLiteral(
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd");
inline const QString kSecurityUtility = QStringLiteral(
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd");
} // namespace onvif::ns
