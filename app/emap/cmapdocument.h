// The map file: one TinyXML document of maps, sub-maps and camera items that the e-map page keeps
// for the program's life. Scenes and items point into it and change it in place; after each
// change the whole document is written back.
#pragma once

#include <QCoreApplication>
#include <QPoint>
#include <QString>
#include <memory>
#include <tinyxml.h>

class CMapDocument
{
    Q_DECLARE_TR_FUNCTIONS(CMapDocument)

public:
    enum class AddResult
    {
        Added,
        // The file lacks its root, Maps or NextMap element, or the parent map: nothing copied.
        Damaged,
        // The picture could not be copied under that name: nothing added.
        PictureRefused,
    };

    // The one file of every user: map.xml in the built-in administrator's folder.
    static QString defaultPath();
    // Where a user's map pictures are copied; empty for a name that is not one folder name.
    static QString picturesFolder(const QString& userName);

    // "%d:%d" read leniently: a missing or unreadable part is 0.
    static QPoint readPos(const TiXmlElement* element);
    static void writePos(TiXmlElement* element, QPoint pos);
    // Writes the document atomically to the path it was loaded from.
    static bool save(const TiXmlDocument* document);
    // save, telling the operator when the file could not be written.
    static bool saveOrReport(const TiXmlDocument* document);

    explicit CMapDocument(const QString& path);

    // Creates the folder and the file when missing, then loads it; false when it does not load.
    bool open();
    TiXmlDocument* document() const { return m_document.get(); }
    // The Maps element of the root, null when the file has none.
    TiXmlElement* maps() const;
    bool save() const { return save(m_document.get()); }

    // Copies the picture to <folder><name><extension> without replacing a file, then appends a
    // Map element (id from NextMap, which then grows) to Maps, or to the top-level map
    // `parentId`. The new element is returned through `added`.
    AddResult addMap(const QString& parentId, const QString& picture, const QString& name,
                     QPoint pos, const QString& folder, TiXmlElement** added = nullptr);

private:
    QString m_path;
    std::unique_ptr<TiXmlDocument> m_document;
};
