// resgen: makes the program's pictures and alarm sounds at build time.
//   resgen pictures <map> <theme root> <own svg folder> <skin root> <compiled-in folder>
//   resgen sounds <folder>
#include "picturemap.h"
#include "picturepainter.h"
#include "tonewriter.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>

namespace {

// Returns the exit status, so a caller can report and leave in one statement.
int failed(const QString& why)
{
    std::fprintf(stderr, "resgen: %s\n", qPrintable(why));
    return 1;
}

// Lists the files relative to the folder of the .qrc itself, which is how rcc looks them up. With
// the prefix "/", a listed a/b.png is reached in the program as :/a/b.png.
bool writeQrc(const QString& folder, const QStringList& files, QString* error)
{
    QFile qrc(folder + QStringLiteral("/pictures.qrc"));
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        *error = qrc.errorString();
        return false;
    }
    QTextStream out(&qrc);
    out << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/\">\n";
    for (const QString& file : files)
        out << "    <file>" << file << "</file>\n";
    out << "</qresource>\n</RCC>\n";
    return true;
}

// Expects the five paths that main has counted. Stops at the first picture that fails, naming its
// line in the map; pictures written before that stay on disk.
int pictures(const QStringList& args)
{
    PictureMap map;
    if (!map.load(args.at(0)))
        return failed(args.at(0) + QStringLiteral(": ") + map.error());
    const PicturePainter painter(args.at(1), args.at(2));
    const QString skinRoot = args.at(3);
    const QString compiledRoot = args.at(4);
    QDir().mkpath(compiledRoot);
    QStringList compiled;
    QString error;
    for (const PictureEntry& entry : map.entries()) {
        const QString where = QStringLiteral("%1 (line %2): ").arg(entry.path).arg(entry.line);
        if (entry.compiledIn()) {
            // The compiled-in set is drawn in the first skin's colours.
            const QString relative = entry.path.mid(2);
            if (!painter.write(entry, 0, compiledRoot + QLatin1Char('/') + relative, &error))
                return failed(where + error);
            // The same relative path names the file under compiledRoot and its entry in the .qrc,
            // so the two cannot drift apart.
            compiled.append(relative);
            continue;
        }
        for (int skin = 0; skin < map.skins().size(); ++skin) {
            // No separator is put between the skin and entry.path, so the path has to bring its
            // own leading slash.
            const QString file = skinRoot + QLatin1Char('/') + map.skins().at(skin) + entry.path;
            if (!painter.write(entry, skin, file, &error))
                return failed(where + error);
        }
    }
    // Written last, so a run that failed on a picture does not produce a new list; with no
    // compiled-in entries the list is simply empty.
    if (!writeQrc(compiledRoot, compiled, &error))
        return failed(error);
    return 0;
}

int sounds(const QString& folder)
{
    // One pattern per alarm kind, told apart by rhythm and pitch.
    const struct
    {
        const char* name;
        QList<Tone> pattern;
    } SOUNDS[] = {
        {"lost.wav", {{880, 440, 350, 120}, {880, 440, 350, 0}}},
        {"outAlarm.wav",
         {{1000, 1000, 150, 0}, {1400, 1400, 150, 0}, {1000, 1000, 150, 0}, {1400, 1400, 150, 0}}},
        {"motion.wav", {{1200, 1200, 80, 70}, {1200, 1200, 80, 70}, {1200, 1200, 80, 0}}},
        {"cover.wav", {{330, 330, 400, 100}, {330, 330, 120, 0}}},
    };
    QDir().mkpath(folder);
    QString error;
    for (const auto& sound : SOUNDS)
        if (!ToneWriter::write(folder + QLatin1Char('/') + QLatin1String(sound.name), sound.pattern,
                               &error))
            return failed(error);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before QGuiApplication, which picks its platform plugin when constructed.
    // Offscreen lets the tool run on a build machine without a display; the final 0 keeps a value
    // the caller has already set.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // Six counts the command word and its five paths; mid(1) then drops the word, so pictures sees
    // the map at index 0. Any other count or command ends in the usage text and status 1.
    if (args.size() == 6 && args.first() == QLatin1String("pictures"))
        return pictures(args.mid(1));
    if (args.size() == 2 && args.first() == QLatin1String("sounds"))
        return sounds(args.at(1));
    return failed(QStringLiteral("usage: resgen pictures <map> <theme> <own> <skins> <compiled> "
                                 "| resgen sounds <folder>"));
}
