/*
 * Parses a line-based text table into skin names and entries, stopping at the first bad line.
 * Order matters in the text: the skins line fixes how many values a colour needs, and a colour
 * must be defined above the entries that use it. Colour names are resolved during the parse, so
 * each entry carries its own QColor lists and the palette is dropped when loading ends.
 */
#include "picturemap.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

bool PictureMap::fail(int line, const QString& why)
{
    // The number goes in first and why last, so a percent sign in why, which can quote a word of
    // the file, is not taken for a placeholder.
    m_error = QStringLiteral("line %1: %2").arg(line).arg(why);
    return false;
}

bool PictureMap::load(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        m_error = file.errorString();
        return false;
    }
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    static const QRegularExpression sizeText(QStringLiteral("^(\\d+)x(\\d+)$"));
    QSet<QString> paths;
    QHash<QString, QList<QColor>> palette;
    int lineNumber = 0;
    while (!file.atEnd()) {
        ++lineNumber;
        // Colours begin with "#" too: only a line that begins with one is a comment.
        const QStringList words =
            QString::fromUtf8(file.readLine()).split(blanks, Qt::SkipEmptyParts);
        if (words.isEmpty() || words.first().startsWith(QLatin1Char('#')))
            continue;
        if (words.first() == QLatin1String("skins")) {
            m_skins = words.mid(1);
            continue;
        }
        if (m_skins.isEmpty())
            return fail(lineNumber, QStringLiteral("entries before the skins line"));
        if (words.first() == QLatin1String("colour")) {
            // Keyword and name come before the values: with three skins the line has five words.
            if (words.size() != 2 + m_skins.size())
                return fail(lineNumber, QStringLiteral("a colour needs one value per skin"));
            QList<QColor> values;
            for (const QString& word : words.mid(2)) {
                values.append(QColor::fromString(word));
                if (!values.last().isValid())
                    return fail(lineNumber, QStringLiteral("bad colour %1").arg(word));
            }
            // A repeated name gives its new values to the entries below; those above keep their
            // copies.
            palette.insert(words.at(1), values);
            continue;
        }
        if (words.size() != 4 && words.size() != 5)
            return fail(lineNumber, QStringLiteral("expected path, source, size, ink [, back]"));
        PictureEntry entry;
        entry.line = lineNumber;
        entry.path = words.at(0);
        entry.source = words.at(1);
        const auto size = sizeText.match(words.at(2));
        if (!size.hasMatch())
            return fail(lineNumber, QStringLiteral("size is not WxH"));
        entry.size = QSize(size.captured(1).toInt(), size.captured(2).toInt());
        // Catches 0x24, and also a number too large for int, because toInt() then returns 0.
        if (entry.size.isEmpty())
            return fail(lineNumber, QStringLiteral("empty size"));
        // Words from the fourth on are ink and the optional back. Checking them here means value()
        // below does not fall back to an empty list.
        for (qsizetype i = 3; i < words.size(); ++i)
            if (!palette.contains(words.at(i)))
                return fail(lineNumber, QStringLiteral("unknown colour %1").arg(words.at(i)));
        entry.ink = palette.value(words.at(3));
        if (words.size() == 5)
            entry.back = palette.value(words.at(4));
        if (!entry.path.startsWith(QLatin1Char('/')) && !entry.compiledIn())
            return fail(lineNumber, QStringLiteral("path must begin with / or :/"));
        if (paths.contains(entry.path))
            return fail(lineNumber, QStringLiteral("path listed twice"));
        paths.insert(entry.path);
        m_entries.append(entry);
    }
    if (m_skins.isEmpty())
        return fail(lineNumber, QStringLiteral("no skins line"));
    return true;
}
