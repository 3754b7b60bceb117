/*
 * Issues digest challenges and checks the answers by computing the same MD5 response from the
 * known password. challenge() remembers each nonce it hands out, and verify() accepts only a nonce
 * still in that list, so a challenge has to come before a successful check. Both rely on the same
 * realm, which is part of the hash.
 */
#include "httpdigestverifier.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace devsim {

namespace {
QByteArray md5Hex(const QString& text)
{
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex();
}
} // namespace

QByteArray HttpDigestVerifier::challenge()
{
    const QString nonce = QString::number(QRandomGenerator::global()->generate64(), 16);
    m_nonces.append(nonce);
    // Keeps the newest 64 nonces: the 65th challenge drops the first, and an answer to that one
    // then fails.
    if (m_nonces.size() > 64)
        m_nonces.removeFirst();
    return QStringLiteral("Digest realm=\"%1\", qop=\"auth\", nonce=\"%2\", algorithm=MD5")
        .arg(m_realm, nonce)
        .toUtf8();
}

// Names are lower-cased, and a repeated name keeps its last value. Another scheme, such as Basic,
// gives an empty map.
QMap<QString, QString> HttpDigestVerifier::parameters(const QByteArray& authorization)
{
    QMap<QString, QString> out;
    const QString text = QString::fromUtf8(authorization).trimmed();
    if (!text.startsWith(QLatin1String("Digest "), Qt::CaseInsensitive))
        return out;
    static const QRegularExpression pair(
        QStringLiteral("([A-Za-z-]+)\\s*=\\s*(?:\"([^\"]*)\"|([^,\\s]*))"));
    auto it = pair.globalMatch(text.mid(7));
    while (it.hasNext()) {
        const auto m = it.next();
        // Group 2 has a start even when the quoted value is empty, which tells a quoted empty
        // value from an unquoted one in group 3.
        out.insert(m.captured(1).toLower(),
                   m.capturedStart(2) >= 0 ? m.captured(2) : m.captured(3));
    }
    return out;
}

bool HttpDigestVerifier::verify(const QByteArray& authorization, const QByteArray& method,
                                const QString& user, const QString& password) const
{
    const auto p = parameters(authorization);
    if (p.value(QStringLiteral("username")) != user ||
        p.value(QStringLiteral("realm")) != m_realm ||
        !m_nonces.contains(p.value(QStringLiteral("nonce"))))
        return false;
    const QByteArray ha1 = md5Hex(user + u':' + m_realm + u':' + password);
    const QByteArray ha2 =
        md5Hex(QString::fromLatin1(method) + u':' + p.value(QStringLiteral("uri")));
    // Without a qop the client hashes only ha1:nonce:ha2; with one, nc, cnonce and qop stand
    // between nonce and ha2.
    const QString qop = p.value(QStringLiteral("qop"));
    const QString tail = qop.isEmpty() ? QString::fromLatin1(ha2)
                                       : p.value(QStringLiteral("nc")) + u':' +
                                             p.value(QStringLiteral("cnonce")) + u':' + qop + u':' +
                                             QString::fromLatin1(ha2);
    const QByteArray expected =
        md5Hex(QString::fromLatin1(ha1) + u':' + p.value(QStringLiteral("nonce")) + u':' + tail);
    return expected == p.value(QStringLiteral("response")).toLatin1();
}

} // namespace devsim
