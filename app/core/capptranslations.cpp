/*
 * Loads two catalogues by language name and installs both even when a load fails, since an empty
 * translator changes no text.
 */
#include "capptranslations.h"

#include "cappresources.h"

#include <QCoreApplication>

CAppTranslations::CAppTranslations(const QString& language)
{
    const QString base =
        CAppResources::path(QStringLiteral("translations")) + QLatin1Char('/') + language;
    (void)m_own.load(base + QStringLiteral(".qm"));
    QCoreApplication::installTranslator(&m_own);
    (void)m_qt.load(base + QStringLiteral("_Qt.qm"));
    QCoreApplication::installTranslator(&m_qt);
}
