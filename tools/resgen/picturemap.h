// The picture mapping file: which picture each skin (and the compiled-in set) gets, drawn from
// which source, at which size and in which colours.
#pragma once

#include <QColor>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

struct PictureEntry
{
    QString path;   // "/icons/Group.png" in every skin, or ":/images/up.png" compiled in
    QString source; // icon name, "own:<file>.svg", "split:<n>", "fill", "blink:<icon>", "spinner"
    QSize size;
    QList<QColor> ink;  // one per skin, in the order of the skins line
    QList<QColor> back; // empty, or one per skin
    int line = 0;

    bool compiledIn() const { return path.startsWith(QLatin1String(":/")); }
};

class PictureMap
{
public:
    // Reads the file; on failure error() says where and why.
    bool load(const QString& fileName);
    QString error() const { return m_error; }

    const QStringList& skins() const { return m_skins; }
    const QList<PictureEntry>& entries() const { return m_entries; }

private:
    bool fail(int line, const QString& why);

    QStringList m_skins;
    QList<PictureEntry> m_entries;
    QString m_error;
};
