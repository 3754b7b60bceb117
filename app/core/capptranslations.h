// The program's texts in one language: its own catalogue and Qt's, read from the translations
// folder and installed in the application for the life of the object.
#pragma once

#include <QString>
#include <QTranslator>

class CAppTranslations
{
public:
    // A language without catalogues (English) leaves the texts as they are written.
    explicit CAppTranslations(const QString& language);
    CAppTranslations(const CAppTranslations&) = delete;
    CAppTranslations& operator=(const CAppTranslations&) = delete;

private:
    // An installed translator takes itself out of the application when it is destroyed.
    QTranslator m_own;
    QTranslator m_qt;
};
