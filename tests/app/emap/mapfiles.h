// Pictures and map files made by the tests themselves.
#pragma once

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QStringList>

inline bool writePicture(const QString& path, int width = 80, int height = 60)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 160));
    return image.save(path);
}

inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every file under a folder, relative to it.
inline QStringList filesUnder(const QString& folder)
{
    QStringList files;
    const QDir root(folder);
    for (const QFileInfo& info :
         root.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (info.isDir())
            for (const QString& inner : filesUnder(info.filePath()))
                files << info.fileName() + "/" + inner;
        else
            files << info.fileName();
    }
    files.sort();
    return files;
}

// The file a first start writes: TinyXML's layout of an empty map list.
inline const QByteArray kNewMapFile = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                                      "<MapInfo>\n"
                                      "    <Maps />\n"
                                      "    <NextMap id=\"1\" />\n"
                                      "</MapInfo>\n";
