// The skin: the folder of the chosen theme, the names and colours of its skin.xml, the style
// sheet with those names and the folder put in, and the sheet installed at start-up.
#include "apphome.h"
#include "capplifecycle.h"
#include "cappsettings.h"
#include "skin.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

struct NamedKey
{
    SkinColorKey key;
    const char* name;
};

const NamedKey NAMED_KEYS[] = {
    {SkinColorKey::StaticText, "#StaticText"},
    {SkinColorKey::ButtonText, "#ButtonText"},
    {SkinColorKey::TitleBackBegin, "#TitleBackBegin"},
    {SkinColorKey::TitleBackEnd, "#TitleBackEnd"},
    {SkinColorKey::Border, "#Border"},
    {SkinColorKey::DarkBorder, "#DarkBorder"},
    {SkinColorKey::TitleTextColor, "#TitleTextColor"},
    {SkinColorKey::RecordManual, "#RecordMannal"},
    {SkinColorKey::RecordRegular, "#RecordRegular"},
    {SkinColorKey::RecordMotion, "#RecordMotion"},
    {SkinColorKey::RecordIOAlarm, "#RecordIOAlarm"},
};

// Every key, the unused numbers among them.
QList<SkinColorKey> allKeys()
{
    QList<SkinColorKey> keys;
    for (int k = 0; k <= 15; ++k)
        keys.append(SkinColorKey(k));
    return keys;
}

// A skin.xml whose Color element holds these entries, one line each.
QByteArray skinXml(const QByteArray& entries)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Skin>\n<Color>\n" + entries +
           "</Color>\n</Skin>\n";
}

QByteArray entry(const char* name, const char* value)
{
    return QByteArray("<Item name=\"") + name + "\" value=\"" + value + "\"/>\n";
}

// The eleven colour names, the n-th with the grey n * 10.
QByteArray elevenColours()
{
    QByteArray entries;
    int n = 0;
    for (const NamedKey& k : NAMED_KEYS) {
        ++n;
        entries += entry(k.name, QStringLiteral("rgb(%1,%1,%1)").arg(n * 10).toLatin1());
    }
    return entries;
}

QColor grey(int n)
{
    return QColor(n * 10, n * 10, n * 10);
}

// Each case gets a home of its own with skins written by the case; the theme is "test".
class SkinTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        // The home links the built skins; these cases must not write into the build.
        QFile::remove(m_home.filePath("skin"));
        ASSERT_TRUE(QDir().mkpath(m_home.filePath("skin")));
        CAppSettings::resetForTest();
        CAppSettings::setTheme("test");
    }

    QString folder(const QString& theme = "test") const { return m_home.filePath("skin/" + theme); }

    void write(const QString& file, const QByteArray& bytes, const QString& theme = "test")
    {
        ASSERT_TRUE(QDir().mkpath(folder(theme)));
        QFile out(folder(theme) + file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(out.write(bytes), bytes.size());
    }

    void expectEveryKeyDarkBlue()
    {
        for (SkinColorKey key : allKeys())
            EXPECT_EQ(skinColor(key), QColor(Qt::darkBlue)) << int(key);
    }

    AppHome m_home;
};

// The tables are never emptied within a process: this case, which needs them empty, comes
// first.
TEST_F(SkinTest, WithoutAReadableSkinFileOnlyTheFolderIsReplaced)
{
    const struct
    {
        const char* what;
        const char* theme;
        const char* skinFile; // null: no skin.xml
    } cases[] = {
        {"no theme folder", "absent", nullptr},
        {"no skin.xml", "empty", nullptr},
        {"not XML", "broken", "<Skin><Color><Item name=\"#Border\" value=\"#010203\"/>"},
        {"no Color element", "colourless",
         "<Skin><Colour><Item name=\"#Border\" value=\"#010203\"/></Colour></Skin>"},
    };
    ASSERT_TRUE(QDir().mkpath(folder("empty")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.skinFile)
            write("/skin.xml", c.skinFile, c.theme);
        CAppSettings::setTheme(c.theme);
        loadSkin();
        EXPECT_EQ(skinPath(), folder(c.theme));
        expectEveryKeyDarkBlue();
        QString sheet = "QFrame { border: 1px solid #Border; image: url(@skinpath/a.png); }";
        applySkin(sheet);
        EXPECT_EQ(sheet, "QFrame { border: 1px solid #Border; image: url(" + folder(c.theme) +
                             "/a.png); }");
    }

    // A first colour that is missing stays missing, and so do those after it that do not
    // parse.
    write("/skin.xml",
          skinXml(entry("#ButtonText", "bogus") + entry("#TitleBackBegin", "#0a0b0c")));
    CAppSettings::setTheme("test");
    loadSkin();
    EXPECT_EQ(skinColor(SkinColorKey::StaticText), QColor(Qt::darkBlue));
    EXPECT_EQ(skinColor(SkinColorKey::ButtonText), QColor(Qt::darkBlue));
    EXPECT_EQ(skinColor(SkinColorKey::TitleBackBegin), QColor(10, 11, 12));
    EXPECT_EQ(skinColor(SkinColorKey::RecordIOAlarm), QColor(10, 11, 12));

    // A skin read before stays when the next one cannot be read.
    write("/skin.xml", skinXml(elevenColours()));
    CAppSettings::setTheme("test");
    loadSkin();
    CAppSettings::setTheme("absent");
    loadSkin();
    EXPECT_EQ(skinPath(), folder("absent"));
    EXPECT_EQ(skinColor(SkinColorKey::Border), grey(5));
    QString sheet = "#Border";
    applySkin(sheet);
    EXPECT_EQ(sheet, "rgb(50,50,50)");
}

TEST(Skin, FolderOfTheThemeFillsTheStyleSheet)
{
    AppHome home;
    ASSERT_TRUE(home.isValid());
    CAppSettings::resetForTest();
    CAppSettings::setTheme("dark");
    loadSkin();
    const QString folder = home.path() + "/skin/dark";
    EXPECT_EQ(skinPath(), folder);
    QString sheet = "QWidget{image:url(@skinpath/icons/a.png)} #x{border-image:url(@skinpath)}";
    applySkin(sheet);
    EXPECT_EQ(sheet, "QWidget{image:url(" + folder + "/icons/a.png)} #x{border-image:url(" +
                         folder + ")}");
}

TEST(SkinColour, TextsThatAreColoursAndTextsThatAreNot)
{
    const QColor before(200, 100, 50, 7);
    const struct
    {
        const char* text;
        QColor expected;
    } cases[] = {
        {"#0a0B0c", QColor(10, 11, 12)},
        {" \t#0a0B0c  ", QColor(10, 11, 12)},
        {"#ffffff", QColor(255, 255, 255)},
        {"#0a0B0", before},
        {"#0a0B0c0", before},
        {"rgb(1,2,3)", QColor(1, 2, 3)},
        {"RGB(1, 2, 3)", QColor(1, 2, 3)},
        {"rgb1,2,3", QColor(1, 2, 3)},
        {"  rgb(1,2,3) ", QColor(1, 2, 3)},
        {"rgb(x,2,3)", QColor(0, 2, 3)},
        {"rgb(1,,3)", QColor(1, 0, 3)},
        {"rgb(1,2)", before},
        {"rgba(1,2,3,4)", before},
        {"rgb(1,2,3,4)", before},
        {"", before},
        {"   ", before},
        {"red", before},
        {"0a0b0c", before},
    };
    for (const auto& c : cases) {
        QColor colour = before;
        parseSkinColor(c.text, colour);
        EXPECT_EQ(colour, c.expected) << '"' << c.text << '"';
        EXPECT_EQ(colour.alpha(), c.expected.alpha()) << '"' << c.text << '"';
    }
}

TEST_F(SkinTest, SkinFileGivesTheFolderTheNamesAndTheColours)
{
    // Only the root's first Color counts; any element name is an entry; an entry lacking name
    // or value is skipped; a later entry of the same name wins.
    write("/skin.xml",
          "<?xml version=\"1.0\"?>\n<Anything><Other><Item name=\"#Border\" value=\"#ffffff\"/>"
          "</Other><Color>\n" +
              elevenColours() +
              "<Colour name=\"#Border\" value=\"#010203\"/>\n"
              "<Item name=\"#DarkBorder\"/>\n"
              "<Item value=\"#ffffff\"/>\n"
              "<Item name=\"#TimePanelBack\" value=\"#ffffff\"/>\n"
              "<Item name=\"#SkinPanelBack\" value=\"#e6eaf0\"/>\n"
              "</Color><Color><Item name=\"#StaticText\" value=\"#ffffff\"/></Color></Anything>\n");
    loadSkin();
    EXPECT_EQ(skinPath(), folder());
    int n = 0;
    for (const NamedKey& k : NAMED_KEYS) {
        ++n;
        const QColor expected = k.key == SkinColorKey::Border ? QColor(1, 2, 3) : grey(n);
        EXPECT_EQ(skinColor(k.key), expected) << k.name;
    }
    for (SkinColorKey unused : {SkinColorKey(1), SkinColorKey(6), SkinColorKey(7), SkinColorKey(8),
                                SkinColorKey::TimePanelBack})
        EXPECT_EQ(skinColor(unused), QColor(Qt::darkBlue)) << int(unused);

    QString sheet = "a: #SkinPanelBack; b: #Border; c: #DarkBorder; d: #TimePanelBack; "
                    "e: #Unknown; f: #border; g: @skinpath/buttons/ok.png";
    applySkin(sheet);
    EXPECT_EQ(sheet, "a: #e6eaf0; b: #010203; c: rgb(60,60,60); d: #ffffff; e: #Unknown; "
                     "f: #border; g: " +
                         folder() + "/buttons/ok.png");
}

TEST_F(SkinTest, AColourThatDoesNotParseKeepsTheOneReadBeforeIt)
{
    // "#TitleBackBegin" and "#Border" are no colours; the n-th name of the others is
    // "#nnnnnn".
    QByteArray entries;
    int n = 0;
    for (const NamedKey& k : NAMED_KEYS) {
        ++n;
        const QString value = n == 3 || n == 5
                                  ? QStringLiteral("bogus")
                                  : QStringLiteral("#%1%1%1").arg(n, 2, 10, QLatin1Char('0'));
        entries += entry(k.name, value.toLatin1().constData());
    }
    write("/skin.xml", skinXml(entries));
    loadSkin();
    EXPECT_EQ(skinColor(SkinColorKey::StaticText), QColor(0x01, 0x01, 0x01));
    EXPECT_EQ(skinColor(SkinColorKey::ButtonText), QColor(0x02, 0x02, 0x02));
    EXPECT_EQ(skinColor(SkinColorKey::TitleBackBegin), QColor(0x02, 0x02, 0x02));
    EXPECT_EQ(skinColor(SkinColorKey::TitleBackEnd), QColor(0x04, 0x04, 0x04));
    EXPECT_EQ(skinColor(SkinColorKey::Border), QColor(0x04, 0x04, 0x04));
    EXPECT_EQ(skinColor(SkinColorKey::DarkBorder), QColor(0x06, 0x06, 0x06));
    EXPECT_EQ(skinColor(SkinColorKey::RecordIOAlarm), QColor(0x11, 0x11, 0x11));
}

TEST_F(SkinTest, NamesAreReplacedInAscendingOrder)
{
    // "#Border" sorts before "#BorderWide", so it is replaced inside the longer name too,
    // wherever the file lists it.
    write("/skin.xml", skinXml(entry("#BorderWide", "#222222") + entry("#Border", "#111111")));
    loadSkin();
    QString sheet = "a: #BorderWide; b: #Border;";
    applySkin(sheet);
    EXPECT_EQ(sheet, "a: #111111Wide; b: #111111;");

    // A value may bring in a name that sorts later, or the folder placeholder.
    write("/skin.xml", skinXml(entry("#C", "#0000ff") + entry("#A", "#C") +
                               entry("#Path", "url(@skinpath/x.png)")));
    loadSkin();
    sheet = "#A #C #Path";
    applySkin(sheet);
    EXPECT_EQ(sheet, "#0000ff #0000ff url(" + folder() + "/x.png)");
}

TEST_F(SkinTest, ReadingTheFileAgainTakesItsNewValuesAndKeepsTheOldNames)
{
    write("/skin.xml", skinXml(elevenColours() + entry("#SkinOld", "#abcdef")));
    loadSkin();
    ASSERT_EQ(skinColor(SkinColorKey::RecordMotion), grey(10));
    write("/skin.xml", skinXml(entry("#RecordMotion", "#0a0b0c") + entry("#SkinNew", "#fedcba")));
    loadSkin();
    EXPECT_EQ(skinColor(SkinColorKey::RecordMotion), QColor(10, 11, 12));
    // The names before it are not in the file any more: each carries the colour read last.
    EXPECT_EQ(skinColor(SkinColorKey::RecordRegular), grey(9));
    QString sheet = "#SkinOld #SkinNew #RecordMotion #StaticText";
    applySkin(sheet);
    EXPECT_EQ(sheet, "#abcdef #fedcba #0a0b0c rgb(10,10,10)");
}

// Runs the start-up until the login, which does not happen, and gives the style sheet it
// installed.
QString installedSheet()
{
    qApp->setStyleSheet("QWidget { color: red; }");
    CAppLifecycle life;
    life.setLoginStep([] { return false; });
    EXPECT_EQ(life.startUp(), CAppLifecycle::Start::NotLoggedIn);
    const QString sheet = qApp->styleSheet();
    life.shutDown(0);
    return sheet;
}

TEST_F(SkinTest, StartUpInstallsTheSheetReadAsLatin1)
{
    write("/skin.xml", skinXml(elevenColours()));
    write("/style.ss", "QLabel { font-family: \"Caf\xe9\"; color: #StaticText; "
                       "image: url(@skinpath/icons/a.png); }");
    EXPECT_EQ(installedSheet(), QString::fromUtf8("QLabel { font-family: \"Café\"; "
                                                  "color: rgb(10,10,10); image: url(") +
                                    folder() + "/icons/a.png); }");
}

TEST_F(SkinTest, WithoutAStyleSheetFileTheInstalledSheetIsEmpty)
{
    write("/skin.xml", skinXml(elevenColours()));
    EXPECT_EQ(installedSheet(), QString());
    EXPECT_EQ(skinPath(), folder());
    EXPECT_EQ(skinColor(SkinColorKey::TitleBackEnd), grey(4));
}

TEST(BuiltSkins, InstalledSheetKeepsNoPlaceholderAndNoName)
{
    AppHome home;
    ASSERT_TRUE(home.isValid());
    static const QRegularExpression name(QStringLiteral("name=\"([^\"]+)\""));
    const QStringList skins =
        QDir(ULP_BUILD_BIN "/skin").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_FALSE(skins.isEmpty());
    for (const QString& skin : skins) {
        SCOPED_TRACE(qPrintable(skin));
        QFile file(home.filePath("skin/" + skin + "/skin.xml"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QStringList names;
        auto found = name.globalMatch(QString::fromUtf8(file.readAll()));
        while (found.hasNext())
            names.append(found.next().captured(1));
        for (const NamedKey& k : NAMED_KEYS)
            EXPECT_TRUE(names.contains(k.name)) << k.name;

        CAppSettings::resetForTest();
        CAppSettings::setTheme(skin);
        const QString sheet = installedSheet();
        EXPECT_FALSE(sheet.isEmpty());
        EXPECT_FALSE(sheet.contains("@skinpath"));
        for (const QString& n : names)
            EXPECT_FALSE(sheet.contains(n)) << qPrintable(n);
        EXPECT_TRUE(sheet.contains("url(" + home.filePath("skin/" + skin) + "/"));
    }
}

} // namespace
