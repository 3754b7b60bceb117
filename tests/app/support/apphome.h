// A temporary home folder for one program test: ULP_HOME points at it for the test's life, and
// the built skin/, sound/ and translations/ folders are linked into it when the build has them.
// It stands in for the program's folder too, so a test decides which of the program's files
// there are (version.txt only when it writes one).
#pragma once

#include "cappresources.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdlib>

class AppHome
{
public:
    AppHome()
    {
        m_previous = qgetenv("ULP_HOME");
        m_hadPrevious = qEnvironmentVariableIsSet("ULP_HOME");
        setenv("ULP_HOME", qPrintable(m_dir.path()), 1);
        for (const char* folder : {"skin", "sound", "translations"}) {
            const QString built = QStringLiteral(ULP_BUILD_BIN "/") + folder;
            if (QDir(built).exists())
                QFile::link(built, m_dir.filePath(folder));
        }
        CAppResources::setProgramFolder(m_dir.path());
    }
    ~AppHome()
    {
        CAppResources::setProgramFolder(QString());
        if (m_hadPrevious)
            setenv("ULP_HOME", m_previous.constData(), 1);
        else
            unsetenv("ULP_HOME");
    }
    AppHome(const AppHome&) = delete;
    AppHome& operator=(const AppHome&) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious = false;
};
