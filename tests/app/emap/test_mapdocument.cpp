// The map file: created on a first start in TinyXML's layout, maps added with their pictures
// copied into the user's folder, positions read leniently, and nothing lost or written outside
// the maps folder when a name, a picture or the file itself is wrong.
#include "apphome.h"
#include "cappsettings.h"
#include "cmapdocument.h"
#include "mapfiles.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <tinyxml.h>

namespace {

// Each test works on a map file in a home of its own. addMap changes the element tree in memory
// and copies the picture at once, while the map file follows only with save. The tests therefore
// check three things separately: the tree, the pictures folder and the bytes on disk.
class MapDocument : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        CAppSettings::resetForTest();
        m_folder = CMapDocument::picturesFolder("admin");
        ASSERT_TRUE(QDir().mkpath(m_folder));
        m_source = m_home.filePath("plan.png");
        // Written at the default size, 80 pixels wide, by which a later test tells this picture
        // from another.
        ASSERT_TRUE(writePicture(m_source));
    }

    // Reads the counter from the tree in memory, not from disk. It follows the pointers unchecked,
    // so it may be called only after a successful open of a file that has a NextMap element.
    QString nextMap() const
    {
        const TiXmlElement* next =
            m_document->document()->RootElement()->FirstChildElement("NextMap");
        return QString::fromUtf8(next->Attribute("id"));
    }

    // Replaces any earlier document, so pointers into the old tree end here. The returned pointer
    // stays owned by m_document. EXPECT is used because ASSERT cannot leave a function that
    // returns a value.
    CMapDocument* openFresh()
    {
        m_document = std::make_unique<CMapDocument>(CMapDocument::defaultPath());
        EXPECT_TRUE(m_document->open());
        return m_document.get();
    }

    AppHome m_home;
    // Ends with a separator, as the tests append file names to it directly.
    QString m_folder;
    QString m_source;
    std::unique_ptr<CMapDocument> m_document;
};

TEST_F(MapDocument, AFirstStartWritesTheEmptyFileInTheAdministratorsFolder)
{
    const QString path = CMapDocument::defaultPath();
    EXPECT_EQ(path, m_home.filePath("data/users/admin/map.xml"));
    // With the folder gone as well, open has to create the path and not just the file.
    QDir(m_home.filePath("data/users/admin")).removeRecursively();

    CMapDocument document(path);
    ASSERT_TRUE(document.open());
    EXPECT_EQ(readAll(path), kNewMapFile);
    // An empty list of maps is a valid element without children; null is kept for a file that
    // could not be read.
    ASSERT_NE(document.maps(), nullptr);
    EXPECT_EQ(document.maps()->FirstChildElement(), nullptr);
}

TEST_F(MapDocument, AMapTakesNextMapsIdAndItsPictureIsCopiedUnderItsName)
{
    openFresh();
    TiXmlElement* map = nullptr;
    // An empty parent id puts the map directly under Maps. The last argument is optional and
    // receives the new element, which the tree owns.
    ASSERT_EQ(m_document->addMap({}, m_source, "Hall", QPoint(0, 0), m_folder, &map),
              CMapDocument::AddResult::Added);
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(QFileInfo::exists(m_folder + "Hall.png"));
    EXPECT_EQ(nextMap(), "2");
    ASSERT_TRUE(m_document->save());

    // Compared byte for byte, so attribute order and the indent of four spaces count too. The
    // image attribute holds the full path of the copy, not of the source.
    const QByteArray expected = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                                "<MapInfo>\n"
                                "    <Maps>\n"
                                "        <Map id=\"1\" pos=\"0:0\" name=\"Hall\" image=\"" +
                                (m_folder + "Hall.png").toUtf8() +
                                "\" />\n"
                                "    </Maps>\n"
                                "    <NextMap id=\"2\" />\n"
                                "</MapInfo>\n";
    EXPECT_EQ(readAll(CMapDocument::defaultPath()), expected);
}

TEST_F(MapDocument, ATakenNameIsRefusedAndUsesNoIdButAnotherExtensionIsNot)
{
    openFresh();
    ASSERT_EQ(m_document->addMap({}, m_source, "Hall", {}, m_folder),
              CMapDocument::AddResult::Added);
    const QString other = m_home.filePath("other.png");
    ASSERT_TRUE(writePicture(other, 10, 10));
    // Both sources end in .png and would become Hall.png, so the second is refused and the counter
    // stays at 2.
    EXPECT_EQ(m_document->addMap({}, other, "Hall", {}, m_folder),
              CMapDocument::AddResult::PictureRefused);
    EXPECT_EQ(nextMap(), "2");
    // The first picture is 80 wide and the refused one 10, so the width shows which of them is in
    // the file.
    EXPECT_EQ(QImage(m_folder + "Hall.png").width(), 80) << "the first picture stays";

    const QString jpeg = m_home.filePath("hall.jpg");
    ASSERT_TRUE(QImage(10, 10, QImage::Format_RGB32).save(jpeg));
    // The copy is named Hall.jpg, which is free: the clash is judged on the whole file name, and
    // two maps may share a name.
    EXPECT_EQ(m_document->addMap({}, jpeg, "Hall", {}, m_folder), CMapDocument::AddResult::Added);
    EXPECT_EQ(nextMap(), "3");
    EXPECT_TRUE(QFileInfo::exists(m_folder + "Hall.jpg"));
}

TEST_F(MapDocument, ANameThatIsNotOnePlainFileNameWritesNothingAnywhere)
{
    openFresh();
    // Taken after open, so map.xml is already in the list. It spans the whole home because a name
    // such as ../x would land outside the pictures folder.
    const QStringList before = filesUnder(m_home.path());
    for (const QString& name :
         {QString(), QString("."), QString(".."), QString("../x"), QString("a/b"), QString("a\\b"),
          QString("x\ny"), QString("../../../escape")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(m_document->addMap({}, m_source, name, {}, m_folder),
                  CMapDocument::AddResult::PictureRefused);
    }
    EXPECT_EQ(filesUnder(m_home.path()), before);
    EXPECT_EQ(nextMap(), "1");
    EXPECT_EQ(m_document->maps()->FirstChildElement(), nullptr);
}

TEST_F(MapDocument, TheExtensionComesFromThePicturesFileNameOnly)
{
    openFresh();
    // The dot sits in a folder name. Cutting the whole path at its last dot would yield v2/floor
    // as the extension.
    const QString dotted = m_home.filePath("plans.v2");
    ASSERT_TRUE(QDir().mkpath(dotted));
    const QString bare = dotted + "/floor";
    ASSERT_TRUE(writePicture(bare + ".png"));
    // Renaming leaves the picture data in a file without a suffix, so its copy is called just
    // Floor.
    ASSERT_TRUE(QFile::rename(bare + ".png", bare));
    ASSERT_EQ(m_document->addMap({}, bare, "Floor", {}, m_folder), CMapDocument::AddResult::Added);
    EXPECT_EQ(filesUnder(m_folder), QStringList{"Floor"});
}

TEST_F(MapDocument, ASubMapGoesAfterItsParentsChildrenAndSharesTheCounter)
{
    openFresh();
    TiXmlElement* parent = nullptr;
    ASSERT_EQ(m_document->addMap({}, m_source, "Hall", {}, m_folder, &parent),
              CMapDocument::AddResult::Added);
    // Gives the parent a child beforehand, so that the sub-map's place at the end can be told from
    // one at the front. LinkEndChild hands the camera over to the tree.
    auto* camera = new TiXmlElement("Camera");
    camera->SetAttribute("id", "7_1");
    parent->LinkEndChild(camera);

    TiXmlElement* sub = nullptr;
    ASSERT_EQ(m_document->addMap("1", m_source, "Floor 2", QPoint(-30, 45), m_folder, &sub),
              CMapDocument::AddResult::Added);
    EXPECT_EQ(sub->Parent(), parent);
    EXPECT_EQ(parent->LastChild(), sub);
    EXPECT_STREQ(sub->Attribute("id"), "2");
    EXPECT_STREQ(sub->Attribute("pos"), "-30:45");
    EXPECT_EQ(nextMap(), "3");

    // Removing a map never frees its number for the next one.
    m_document->maps()->RemoveChild(parent);
    // RemoveChild has deleted parent and everything below it, so neither parent nor sub may be
    // used from here on.
    TiXmlElement* next = nullptr;
    ASSERT_EQ(m_document->addMap({}, m_source, "Yard", {}, m_folder, &next),
              CMapDocument::AddResult::Added);
    // Ids 1 and 2 are both free again, yet the counter stood at 3 and is what decides.
    EXPECT_STREQ(next->Attribute("id"), "3");
}

TEST_F(MapDocument, ADamagedFileRefusesAddsBeforeAnyPictureIsCopied)
{
    struct Case
    {
        const char* what;
        QByteArray file;
        const char* parent;
    };
    // The files are all well-formed XML that lack one needed part, except the last, which is
    // complete but has no map with id 9.
    const Case cases[] = {
        {"no root", "<?xml version=\"1.0\" ?>\n<!-- nothing -->\n", ""},
        {"no Maps", "<MapInfo><NextMap id=\"4\" /></MapInfo>", ""},
        {"no NextMap", "<MapInfo><Maps /></MapInfo>", ""},
        {"no such parent", "<MapInfo><Maps /><NextMap id=\"4\" /></MapInfo>", "9"},
    };
    const QString path = CMapDocument::defaultPath();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        ASSERT_TRUE(writeAll(path, c.file));
        CMapDocument document(path);
        // The result is not checked, because addMap has to refuse whatever open returned.
        document.open();
        EXPECT_EQ(document.addMap(c.parent, m_source, "Hall", {}, m_folder),
                  CMapDocument::AddResult::Damaged);
        // An empty folder shows that the tree is checked before the copy, so a refusal leaves no
        // stray picture.
        EXPECT_TRUE(filesUnder(m_folder).isEmpty());
        EXPECT_EQ(readAll(path), c.file);
    }
}

TEST_F(MapDocument, AnUnreadableFileStaysAsItIs)
{
    const QString path = CMapDocument::defaultPath();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    // Neither element is closed, so parsing fails.
    ASSERT_TRUE(writeAll(path, "<MapInfo><Maps>"));
    CMapDocument document(path);
    EXPECT_FALSE(document.open());
    EXPECT_EQ(document.maps(), nullptr);
    EXPECT_EQ(document.addMap({}, m_source, "Hall", {}, m_folder),
              CMapDocument::AddResult::Damaged);
    // Saving after a failed load is refused; otherwise an empty tree would replace content that
    // could still be repaired by hand.
    EXPECT_FALSE(document.save());
    EXPECT_TRUE(filesUnder(m_folder).isEmpty());
    EXPECT_EQ(readAll(path), "<MapInfo><Maps>");
}

TEST_F(MapDocument, PositionsAreReadLeniently)
{
    struct Case
    {
        const char* pos;
        QPoint expected;
    };
    // A missing or non-numeric half counts as 0: 7 gives 7 and 0, :9 gives 0 and 9. Null stands
    // for an absent attribute, which differs from an empty one.
    const Case cases[] = {
        {"12:-5", {12, -5}}, {"-30:45", {-30, 45}}, {"7", {7, 0}},     {":9", {0, 9}},
        {"abc:def", {0, 0}}, {"", {0, 0}},          {nullptr, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pos ? c.pos : "(none)");
        TiXmlElement element("Camera");
        if (c.pos)
            element.SetAttribute("pos", c.pos);
        EXPECT_EQ(CMapDocument::readPos(&element), c.expected);
    }
    TiXmlElement element("Camera");
    CMapDocument::writePos(&element, QPoint(-13, 40));
    EXPECT_STREQ(element.Attribute("pos"), "-13:40");
}

TEST_F(MapDocument, ANonAsciiNameSurvivesASaveAndALoad)
{
    openFresh();
    const QString name = QString::fromUtf8("Зал №2 – 大厅");
    ASSERT_EQ(m_document->addMap({}, m_source, name, {}, m_folder), CMapDocument::AddResult::Added);
    ASSERT_TRUE(m_document->save());

    // A second document reads everything from disk, so nothing held in memory can hide a wrong
    // encoding. The image path carries the name as well and must still lead to a file.
    CMapDocument again(CMapDocument::defaultPath());
    ASSERT_TRUE(again.open());
    const TiXmlElement* map = again.maps()->FirstChildElement("Map");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(QString::fromUtf8(map->Attribute("name")), name);
    EXPECT_TRUE(QFileInfo::exists(QString::fromUtf8(map->Attribute("image"))));
}

TEST_F(MapDocument, AFailedSaveSaysSoAndLeavesTheFileWhole)
{
    CMapDocument* document = openFresh();
    ASSERT_EQ(document->addMap({}, m_source, "Hall", {}, m_folder), CMapDocument::AddResult::Added);
    // The file's folder gone: nothing can be written beside the file.
    const QString folder = QFileInfo(CMapDocument::defaultPath()).absolutePath();
    ASSERT_TRUE(QDir(folder).removeRecursively());
    EXPECT_FALSE(document->save());
    ASSERT_TRUE(QDir().mkpath(folder));
    // Succeeds from the same document, so the failed attempt has cost the tree in memory nothing.
    EXPECT_TRUE(document->save());
    EXPECT_TRUE(readAll(CMapDocument::defaultPath()).contains("name=\"Hall\""));
}

} // namespace
