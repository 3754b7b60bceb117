// The WS-Security UsernameToken with a password digest that ONVIF devices expect in the SOAP
// header: Base64(SHA-1(nonce + created + password)).
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace onvif {

class WsUsernameToken
{
public:
    static QString digest(const QByteArray& nonce, const QString& created, const QString& password);
    // The wsse:Security header element; created is the device's clock, not ours.
    static QString header(const QString& user, const QString& password, const QByteArray& nonce,
                          const QDateTime& created);
    // Same, with a fresh random nonce.
    static QString header(const QString& user, const QString& password, const QDateTime& created);
};

} // namespace onvif
