/*
 * Keeps the map list as a TinyXML tree in memory and moves it to and from one XML file. open comes
 * first: it writes a starter file when none exists, then parses the file; until it succeeds, maps
 * is null, save returns false and addMap returns Damaged. addMap copies a picture and links a new
 * element into the tree but does not write the file, so its caller saves afterwards. Elements
 * handed out belong to the tree and die with it.
 */
#include "cmapdocument.h"

#include "cappsettings.h"
#include "fancymessagebox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>
#include <cstdlib>

namespace {

// A map name becomes a file name in the pictures folder: it must stay one plain name there.
bool isPlainFileName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

// The picture's extension with its dot, taken from the file name only.
QString extensionOf(const QString& picture)
{
    // The folder part is dropped first, so a dot in a folder name does not count: /a.b/plan has no
    // extension, while plan.v2.png gives .png.
    const QString fileName = QFileInfo(picture).fileName();
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : fileName.mid(dot);
}

// Looks at the direct children of Maps only, so the id of a nested map is not found and addMap
// then returns Damaged.
TiXmlElement* topLevelMap(TiXmlElement* maps, const QByteArray& id)
{
    for (TiXmlElement* map = maps->FirstChildElement("Map"); map;
         map = map->NextSiblingElement("Map")) {
        const char* mapId = map->Attribute("id");
        if (mapId && id == mapId)
            return map;
    }
    return nullptr;
}

} // namespace

QString CMapDocument::defaultPath()
{
    return CAppSettings::userDirectory(CAppSettings::adminUserName()) + QStringLiteral("/map.xml");
}

QString CMapDocument::picturesFolder(const QString& userName)
{
    const QString folder = CAppSettings::userDirectory(userName);
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/maps/");
}

QPoint CMapDocument::readPos(const TiXmlElement* element)
{
    const char* text = element->Attribute("pos");
    if (!text)
        return {};
    // 120:45 splits at index 3 into 120 and 45; 120 alone leaves y empty, which atoi reads as 0.
    const QByteArray pos(text);
    const int colon = pos.indexOf(':');
    const QByteArray x = colon < 0 ? pos : pos.left(colon);
    const QByteArray y = colon < 0 ? QByteArray() : pos.mid(colon + 1);
    return QPoint(std::atoi(x.constData()), std::atoi(y.constData()));
}

void CMapDocument::writePos(TiXmlElement* element, QPoint pos)
{
    element->SetAttribute("pos", QByteArray::number(pos.x()) + ':' + QByteArray::number(pos.y()));
}

bool CMapDocument::save(const TiXmlDocument* document)
{
    // A document without its root never replaces the file: that file did not load.
    if (!document || !document->RootElement() || !document->Value() || !*document->Value())
        return false;
    // TinyXML's own layout, written beside the file and renamed over it, so a save cut short
    // leaves the previous file whole.
    char* buffer = nullptr;
    size_t size = 0;
    FILE* memory = open_memstream(&buffer, &size);
    if (!memory)
        return false;
    const bool printed = document->SaveFile(memory);
    // The stream's buffer and size are final only once it is closed, so the bytes are copied after
    // this. The buffer belongs to the caller and is freed before the exits that follow.
    std::fclose(memory);
    const QByteArray bytes(buffer, qsizetype(size));
    std::free(buffer);
    if (!printed)
        return false;
    QSaveFile file(QString::fromLocal8Bit(document->Value()));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool CMapDocument::saveOrReport(const TiXmlDocument* document)
{
    const bool saved = save(document);
    if (!saved)
        FancyMessageBox::showMessage(tr("The map file could not be saved!"));
    return saved;
}

CMapDocument::CMapDocument(const QString& path) : m_path(path) {}

bool CMapDocument::open()
{
    const QByteArray path = m_path.toLocal8Bit();
    if (!QFileInfo::exists(m_path)) {
        QDir().mkpath(QFileInfo(m_path).absolutePath());
        TiXmlDocument fresh(path.constData());
        fresh.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
        auto* info = new TiXmlElement("MapInfo");
        info->LinkEndChild(new TiXmlElement("Maps"));
        auto* next = new TiXmlElement("NextMap");
        next->SetAttribute("id", "1");
        info->LinkEndChild(next);
        fresh.LinkEndChild(info);
        save(&fresh);
    }
    // Replaces the document of an earlier open, so element pointers taken from that one are no
    // longer valid.
    m_document = std::make_unique<TiXmlDocument>(path.constData());
    if (m_document->LoadFile(path.constData(), TIXML_ENCODING_UTF8))
        return true;
    // What a failed parse left behind is no map list: nothing may be added to it or saved.
    m_document->Clear();
    return false;
}

TiXmlElement* CMapDocument::maps() const
{
    TiXmlElement* root = m_document ? m_document->RootElement() : nullptr;
    return root ? root->FirstChildElement("Maps") : nullptr;
}

CMapDocument::AddResult CMapDocument::addMap(const QString& parentId, const QString& picture,
                                             const QString& name, QPoint pos, const QString& folder,
                                             TiXmlElement** added)
{
    TiXmlElement* root = m_document ? m_document->RootElement() : nullptr;
    TiXmlElement* next = root ? root->FirstChildElement("NextMap") : nullptr;
    TiXmlElement* maps = root ? root->FirstChildElement("Maps") : nullptr;
    if (!next || !maps)
        return AddResult::Damaged;
    TiXmlElement* parent = parentId.isEmpty() ? maps : topLevelMap(maps, parentId.toUtf8());
    if (!parent)
        return AddResult::Damaged;

    if (folder.isEmpty() || !isPlainFileName(name))
        return AddResult::PictureRefused;
    // Folder /u/maps/, name hall and picture /tmp/plan.png give /u/maps/hall.png. Both sides of
    // the test below are cleaned, so the folder's trailing slash does not count and each becomes
    // /u/maps.
    const QString target = folder + name + extensionOf(picture);
    if (QDir::cleanPath(QFileInfo(target).absolutePath()) !=
        QDir::cleanPath(QFileInfo(folder).absoluteFilePath()))
        return AddResult::PictureRefused;
    // QFile::copy does not overwrite, so a second map with the same name and extension is refused
    // here. It is the last step that can fail, which is why the tree is changed only after it.
    if (!QFile::copy(picture, target))
        return AddResult::PictureRefused;

    // With NextMap at 7 the map gets id 7 and NextMap becomes 8; a NextMap without an id counts as
    // 0.
    const char* idText = next->Attribute("id");
    const QByteArray id(idText ? idText : "0");
    auto* map = new TiXmlElement("Map");
    map->SetAttribute("id", id.constData());
    writePos(map, pos);
    map->SetAttribute("name", name.toUtf8().constData());
    map->SetAttribute("image", target.toUtf8().constData());
    parent->LinkEndChild(map);
    next->SetAttribute("id", QByteArray::number(id.toInt() + 1).constData());
    if (added)
        *added = map;
    return AddResult::Added;
}
