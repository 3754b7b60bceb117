// The server side of HTTP digest authentication (MD5, qop "auth") for devsim's ONVIF face.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace devsim {

class HttpDigestVerifier
{
public:
    explicit HttpDigestVerifier(QString realm) : m_realm(std::move(realm)) {}

    QByteArray challenge(); // the WWW-Authenticate value, with a fresh nonce
    // True when the Authorization value proves the password for this method and a nonce we gave.
    bool verify(const QByteArray& authorization, const QByteArray& method, const QString& user,
                const QString& password) const;
    static QMap<QString, QString> parameters(const QByteArray& authorization);

private:
    QString m_realm;
    QList<QString> m_nonces;
};

} // namespace devsim
