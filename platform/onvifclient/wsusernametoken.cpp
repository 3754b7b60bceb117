/*
 * Builds the security header that proves knowledge of a password without sending it. The short
 * header() draws a random nonce and passes it to the full one, which formats the time, has
 * digest() hash it with the nonce and password, and places the results in the XML.
 */
#include "wsusernametoken.h"

#include "onvifnamespaces.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace onvif {

QString WsUsernameToken::digest(const QByteArray& nonce, const QString& created,
                                const QString& password)
{
    // The nonce is hashed as raw bytes, not in the Base64 form the header carries, and the order
    // of the three parts matters.
    QCryptographicHash sha(QCryptographicHash::Sha1);
    sha.addData(nonce);
    sha.addData(created.toUtf8());
    sha.addData(password.toUtf8());
    return QString::fromLatin1(sha.result().toBase64());
}

QString WsUsernameToken::header(const QString& user, const QString& password,
                                const QByteArray& nonce, const QDateTime& created)
{
    // One string serves both the digest and the Created element, because the receiver recomputes
    // the hash from the text it gets. 14:30 at UTC+2 is written as 12:30 with a trailing Z.
    const QString createdText = created.toUTC().toString(Qt::ISODate);
    return QStringLiteral(
               "<wsse:Security s:mustUnderstand=\"1\" xmlns:wsse=\"%1\" xmlns:wsu=\"%2\">"
               "<wsse:UsernameToken><wsse:Username>%3</wsse:Username>"
               "<wsse:Password Type=\"http://docs.oasis-open.org/wss/2004/01/"
               "oasis-200401-wss-username-token-profile-1.0#PasswordDigest\">%4</wsse:Password>"
               "<wsse:Nonce EncodingType=\"http://docs.oasis-open.org/wss/2004/01/"
               "oasis-200401-wss-soap-message-security-1.0#Base64Binary\">%5</wsse:Nonce>"
               "<wsu:Created>%6</wsu:Created></wsse:UsernameToken></wsse:Security>")
        .arg(ns::kSecurity, ns::kSecurityUtility, user.toHtmlEscaped(),
             digest(nonce, createdText, password), QString::fromLatin1(nonce.toBase64()),
             createdText);
}

QString WsUsernameToken::header(const QString& user, const QString& password,
                                const QDateTime& created)
{
    QByteArray nonce(16, Qt::Uninitialized);
    // Fills the 16 bytes as four 32-bit words, so the nonce length has to remain a multiple of 4.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(nonce.data()),
                                          nonce.size() / 4);
    return header(user, password, nonce, created);
}

} // namespace onvif
