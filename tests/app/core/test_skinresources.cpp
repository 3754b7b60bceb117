// The built resources beside the program: every picture the widgets name exists and loads in
// every skin, the pictures of working buttons look enabled, the animations animate, the alarm
// sounds are valid and distinct, the skin files have the shape the skin loader reads, and
// version.txt is there.
#include <QColor>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QtEndian>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <tinyxml.h>

namespace {

// Both paths come from macros the build has to define. QStringLiteral accepts only a literal, so
// each macro must expand to a quoted string. Built skins, sounds and version.txt are read below
// kBin, the lists of names below kData.
const QString kBin = QStringLiteral(ULP_BUILD_BIN);
const QString kData = QStringLiteral(ULP_TEST_DATA);
// Steps to the left, right, upper and lower pixel, without the diagonals. Code that adds them to a
// position must stay one pixel away from the picture's edge.
const QPoint kNeighbours[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

// These are looked up by exact, case-sensitive match, so each spelling has to equal the name
// attribute in skin.xml character for character.
const QStringList kColourNames = {"#StaticText",     "#ButtonText",   "#TitleBackBegin",
                                  "#TitleBackEnd",   "#Border",       "#DarkBorder",
                                  "#TitleTextColor", "#RecordMannal", "#RecordRegular",
                                  "#RecordMotion",   "#RecordIOAlarm"};

// A file that does not open records a failure and gives an empty list. ASSERT macros return
// without a value, so a helper with a result can only use EXPECT.
QStringList dataLines(const QString& file)
{
    QFile in(kData + QLatin1Char('/') + file);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly | QIODevice::Text)) << qPrintable(in.fileName());
    QStringList lines;
    for (const QString& line : QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'))) {
        // The comment sign is looked for in the untrimmed line, so a line with spaces before its
        // "#" is kept as data.
        if (!line.trimmed().isEmpty() && !line.startsWith(QLatin1Char('#')))
            lines.append(line.trimmed());
    }
    return lines;
}

// Each line is a picture name; "%1" in it is replaced by each value that follows on the line.
QMap<QString, QStringList> patterns(const QString& file)
{
    // Keyed by the unexpanded pattern: the line "/icons/a%1.png 1 2" gives the key
    // "/icons/a%1.png" with "/icons/a1.png" and "/icons/a2.png". A pattern listed twice keeps only
    // the values of its last line.
    QMap<QString, QStringList> result;
    for (const QString& line : dataLines(file)) {
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QStringList names;
        if (words.size() == 1)
            names.append(words.first());
        // Works on a copy of the first word, because replace() changes the string it is called on
        // and each value needs the untouched pattern.
        for (const QString& value : words.mid(1))
            names.append(QString(words.first()).replace(QLatin1String("%1"), value));
        result.insert(words.first(), names);
    }
    return result;
}

QStringList expanded(const QMap<QString, QStringList>& table)
{
    QStringList names;
    for (const QStringList& list : table)
        names.append(list);
    return names;
}

// Picture names written in the program's sources, with any "%n" already expanded through the
// list's own line for the same pattern.
QStringList sourcePictures(const QMap<QString, QStringList>& table, bool compiledIn)
{
    // The optional "%n" in front stays outside the captured group, so "%1/icons/a.png" yields
    // "/icons/a.png", a path relative to a skin folder. Names that start with ":/" do not match
    // here, which keeps the two kinds apart.
    static const QRegularExpression skinName(
        QStringLiteral("\"(?:%\\d)?(/(?:icons|buttons|logos|image|icon)/[^\"]*\\.(?:png|gif))\""));
    static const QRegularExpression compiledName(QStringLiteral("\"(:/[^\"]+\\.(?:png|gif))\""));
    static const QRegularExpression placeholder(QStringLiteral("%\\d"));
    QStringList names;
    QDirIterator it(QStringLiteral(ULP_APP_SOURCES), {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile source(it.next());
        EXPECT_TRUE(source.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(source.readAll());
        auto matches = (compiledIn ? compiledName : skinName).globalMatch(text);
        // A name without a placeholder is taken as written; one with a placeholder has to be found
        // in the table.
        while (matches.hasNext()) {
            const QString name = matches.next().captured(1);
            if (!name.contains(placeholder)) {
                names.append(name);
                continue;
            }
            // Every "%n" becomes "%1" before the lookup, so "/icons/%2_%3.png" is searched as
            // "/icons/%1_%1.png". The list must hold the pattern in that form.
            const QString pattern = QString(name).replace(placeholder, QStringLiteral("%1"));
            EXPECT_TRUE(table.contains(pattern))
                << qPrintable(source.fileName()) << " builds " << qPrintable(name)
                << ": list its values in the test data";
            // An unlisted pattern adds nothing here, as value() then returns an empty list; the
            // expectation above has already reported it.
            names.append(table.value(pattern));
        }
    }
    return names;
}

// Keeps the first column of each line that begins with "/" or ":/" and ignores the other lines.
// Skin pictures and compiled-in pictures share one set, told apart by the leading colon.
QSet<QString> mappedPictures()
{
    QFile map(QStringLiteral(ULP_RESOURCE_SOURCES "/pictures.map"));
    EXPECT_TRUE(map.open(QIODevice::ReadOnly | QIODevice::Text));
    QSet<QString> paths;
    for (const QString& line : QString::fromUtf8(map.readAll()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1Char('/')) || line.startsWith(QLatin1String(":/")))
            paths.insert(line.section(QRegularExpression(QStringLiteral("\\s+")), 0, 0));
    return paths;
}

// Every folder below skin counts as a skin, so a stray folder there would be tested like one.
QStringList builtSkins()
{
    return QDir(kBin + QStringLiteral("/skin")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

// Adds no slash at the end, because the picture names appended to it begin with one.
QString skinDir(const QString& skin)
{
    return kBin + QStringLiteral("/skin/") + skin;
}

// Goes through QImageReader, since a plain QImage would not say why a load failed. A failure does
// not stop the caller, so one run reports all broken pictures. Of an animation only the first
// frame is read.
void expectLoads(const QString& file)
{
    QImageReader reader(file);
    const QImage image = reader.read();
    EXPECT_FALSE(image.isNull()) << qPrintable(file) << ": " << qPrintable(reader.errorString());
}

TEST(SkinResources, BuildsTheDefaultSkinAndOneMore)
{
    const QStringList skins = builtSkins();
    EXPECT_TRUE(skins.contains(QStringLiteral("default")));
    // The other tests loop over builtSkins() and would pass without checking anything if the
    // folder were empty; this test fails in that case.
    EXPECT_GE(skins.size(), 2);
}

TEST(SkinResources, EveryNamedPictureIsMappedAndLoadsInEverySkin)
{
    const auto table = patterns(QStringLiteral("skinpictures.txt"));
    // Joins the hand-written list with the names found in the sources, so a picture newly named in
    // the code is checked without an entry in the list, unless its name has a placeholder.
    QStringList names = expanded(table) + sourcePictures(table, false);
    names.removeDuplicates();
    const QSet<QString> mapped = mappedPictures();
    for (const QString& name : names)
        EXPECT_TRUE(mapped.contains(name)) << qPrintable(name) << " is not in the mapping file";
    for (const QString& skin : builtSkins()) {
        for (const QString& name : names) {
            SCOPED_TRACE(qPrintable(skin + name));
            const QString file = skinDir(skin) + name;
            // A missing file ends the whole test at once, whereas a file that exists but does not
            // decode is reported and the loop goes on.
            ASSERT_TRUE(QFile::exists(file));
            expectLoads(file);
        }
    }
}

TEST(SkinResources, CompiledInPicturesLoadFromTheProgram)
{
    // These names begin with ":/", which Qt resolves inside the program itself, so there is no
    // loop over the skins.
    const auto table = patterns(QStringLiteral("compiledpictures.txt"));
    QStringList names = expanded(table) + sourcePictures(table, true);
    names.removeDuplicates();
    const QSet<QString> mapped = mappedPictures();
    for (const QString& name : names) {
        EXPECT_TRUE(mapped.contains(name)) << qPrintable(name) << " is not in the mapping file";
        expectLoads(name);
    }
}

TEST(SkinResources, AnimationsHaveSeveralFrames)
{
    for (const QString& skin : builtSkins()) {
        for (const char* name : {"/image/alarmtip.gif", "/image/loading_124_124.gif"}) {
            QImageReader reader(skinDir(skin) + QLatin1String(name));
            SCOPED_TRACE(qPrintable(reader.fileName()));
            EXPECT_TRUE(reader.supportsAnimation());
            EXPECT_GT(reader.imageCount(), 1);
            QSet<QByteArray> frames;
            // Each read() moves the reader on to the next frame, so the loop must call it exactly
            // once per round.
            for (int i = 0; i < reader.imageCount(); ++i) {
                const QImage frame = reader.read();
                ASSERT_FALSE(frame.isNull()) << "frame " << i;
                // The pixel bytes are copied, because the frame is gone after this round. Equal
                // frames collapse to one entry, so a set of size 1 means that nothing moves.
                frames.insert(QByteArray(reinterpret_cast<const char*>(frame.constBits()),
                                         frame.sizeInBytes()));
            }
            EXPECT_GT(frames.size(), 1) << "every frame is the same";
        }
    }
}

// A picture of a disabled state says so in its name.
bool showsDisabledState(const QString& name)
{
    // Case matters, and either word may stand anywhere in the name.
    return name.contains(QLatin1String("Disabled")) || name.contains(QLatin1String("_off"));
}

// The colour most of a picture's opaque pixels have: the ink it is drawn in.
QRgb inkOf(const QImage& picture)
{
    // Only fully opaque pixels are counted, which leaves the blended edge pixels out of the vote.
    QMap<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(picture.pixel(x, y)) == 255)
                ++counts[picture.pixel(x, y)];
    // Zero is a fully transparent colour and so never a key in counts; its count reads as 0 and
    // the first real colour beats it. Between equal counts the smaller key stays. A null picture
    // or one without opaque pixels returns 0.
    QRgb ink = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(ink))
            ink = it.key();
    return ink;
}

// Pixels inside a half-transparent area: neither clear nor opaque, and their four neighbours as
// transparent as they are. The soft edges of a drawn shape are one pixel wide and never count.
int translucentFill(const QImage& picture)
{
    int count = 0;
    // The outermost rows and columns are skipped so that all four neighbours exist. A picture less
    // than three pixels wide or high gives 0.
    for (int y = 1; y + 1 < picture.height(); ++y) {
        for (int x = 1; x + 1 < picture.width(); ++x) {
            const int alpha = qAlpha(picture.pixel(x, y));
            // Only alpha values from 40 to 215 count as half transparent.
            if (alpha < 40 || alpha > 215)
                continue;
            const bool flat = std::all_of(
                std::begin(kNeighbours), std::end(kNeighbours), [&](const QPoint& step) {
                    // With alpha 128 the neighbours must lie between 112 and 144. An edge pixel of
                    // 128 between a clear 0 and an opaque 255 fails this and is not counted.
                    return qAbs(qAlpha(picture.pixel(x + step.x(), y + step.y())) - alpha) <= 16;
                });
            count += flat;
        }
    }
    return count;
}

// A button that works never looks like one that does not: its picture has no half-transparent
// part and is not drawn in the ink of the skin's pictures of disabled buttons.
TEST(SkinResources, PicturesOfWorkingButtonsAreSolidAndNotInTheDisabledInk)
{
    for (const QString& skin : builtSkins()) {
        const QDir buttons(skinDir(skin) + QStringLiteral("/buttons"));
        const QStringList names = buttons.entryList({QStringLiteral("*.png")}, QDir::Files);
        // All disabled inks are gathered in a first pass, because a working button is compared
        // with every one of them, whatever the order of the names.
        QSet<QRgb> disabledInks;
        for (const QString& name : names)
            if (showsDisabledState(name))
                disabledInks.insert(inkOf(QImage(buttons.filePath(name))));
        // With no disabled picture to compare with, the ink check below would pass for everything.
        ASSERT_FALSE(disabledInks.isEmpty()) << qPrintable(skin);
        for (const QString& name : names) {
            if (showsDisabledState(name))
                continue;
            SCOPED_TRACE(qPrintable(skin + QStringLiteral("/buttons/") + name));
            const QImage picture =
                QImage(buttons.filePath(name)).convertToFormat(QImage::Format_ARGB32);
            ASSERT_FALSE(picture.isNull());
            // Up to four such pixels are tolerated; a fifth fails the picture.
            EXPECT_LE(translucentFill(picture), 4) << "a part of it is half transparent";
            EXPECT_FALSE(disabledInks.contains(inkOf(picture)))
                << "drawn in " << qPrintable(QColor::fromRgba(inkOf(picture)).name())
                << ", the ink of a disabled button";
        }
    }
}

// The values of the "fmt " chunk, and the bytes of the "data" chunk exactly as stored. Sample
// counts must therefore be worked out from bits and channels.
struct Wave
{
    quint16 format = 0;
    quint16 channels = 0;
    quint16 bits = 0;
    quint32 rate = 0;
    QByteArray samples;
};

// Reads a RIFF WAVE file chunk by chunk; an empty result means it is not one.
std::optional<Wave> readWave(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // The header is "RIFF", a four-byte size and "WAVE", twelve bytes in all. The size is not
    // looked at; the real length of the file sets the limit.
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return std::nullopt;
    Wave wave;
    bool haveFormat = false;
    qsizetype at = 12;
    // A chunk needs eight bytes for its name and size; fewer bytes left at the end are ignored.
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        const char* body = bytes.constData() + at + 8;
        // A chunk that claims more bytes than the file has makes the whole file invalid. This
        // keeps the reads from body within the buffer. The size is widened first so that the sum
        // is not cut to 32 bits.
        if (at + 8 + qsizetype(size) > bytes.size())
            return std::nullopt;
        // The last field read ends at byte 16, so a shorter format chunk is passed over and the
        // file is then refused for having no format.
        if (id == "fmt " && size >= 16) {
            wave.format = qFromLittleEndian<quint16>(body);
            wave.channels = qFromLittleEndian<quint16>(body + 2);
            wave.rate = qFromLittleEndian<quint32>(body + 4);
            // Bytes 8 to 13, the byte rate and block size, are skipped.
            wave.bits = qFromLittleEndian<quint16>(body + 14);
            haveFormat = true;
        } else if (id == "data") {
            wave.samples = QByteArray(body, size);
        }
        // RIFF pads chunks to an even length: a chunk of 5 bytes moves the position by 8 + 5 + 1 =
        // 14.
        at += 8 + size + (size & 1);
    }
    // Only the format is required. A file without a "data" chunk comes back with empty samples,
    // which the caller has to check.
    if (!haveFormat)
        return std::nullopt;
    return wave;
}

TEST(SkinResources, AlarmSoundsAreDistinctShortMonoPcm)
{
    QList<QByteArray> seen;
    for (const char* name : {"lost.wav", "outAlarm.wav", "motion.wav", "cover.wav"}) {
        SCOPED_TRACE(name);
        const auto wave = readWave(kBin + QStringLiteral("/sound/") + QLatin1String(name));
        ASSERT_TRUE(wave.has_value());
        // 1 is the WAVE tag for uncompressed PCM.
        EXPECT_EQ(wave->format, 1);
        EXPECT_EQ(wave->channels, 1);
        EXPECT_EQ(wave->bits, 16);
        ASSERT_GT(wave->rate, 0u);
        EXPECT_GT(wave->samples.size(), 0);
        EXPECT_EQ(wave->samples.size() % 2, 0);
        // One sample takes two bytes and both divisions round down, so anything under four seconds
        // passes: at a rate of 8000, 63998 bytes are 31999 samples, which gives 3.
        EXPECT_LE(wave->samples.size() / 2 / wave->rate, 3u) << "an alarm sound stays short";
        EXPECT_FALSE(seen.contains(wave->samples)) << "two alarm kinds sound the same";
        seen.append(wave->samples);
    }
}

// The names and values of a skin.xml the way the skin loader reads them.
QMap<QString, QString> skinNames(const QString& skin)
{
    QMap<QString, QString> names;
    TiXmlDocument document;
    const QByteArray path = (skinDir(skin) + QStringLiteral("/skin.xml")).toLocal8Bit();
    EXPECT_TRUE(document.LoadFile(path.constData())) << path.constData();
    const TiXmlElement* root = document.RootElement();
    // A file that failed to load may have no root, so root and colours are tested before use and
    // the result is then an empty map.
    const TiXmlElement* colours = root ? root->FirstChildElement("Color") : nullptr;
    EXPECT_NE(colours, nullptr) << path.constData();
    for (const TiXmlElement* entry = colours ? colours->FirstChildElement() : nullptr; entry;
         entry = entry->NextSiblingElement()) {
        const char* name = entry->Attribute("name");
        const char* value = entry->Attribute("value");
        // Entries without both attributes are skipped, whatever their tag; a name given twice
        // keeps its last value.
        if (name && value)
            names.insert(QString::fromUtf8(name), QString::fromUtf8(value));
    }
    return names;
}

TEST(SkinResources, SkinFilesGiveEveryColourName)
{
    // Accepts "#" with six hex digits, or "rgb" in any letter case with three numbers, with or
    // without brackets but without spaces between them.
    static const QRegularExpression colour(
        QStringLiteral("^(#[0-9a-fA-F]{6}|[rR][gG][bB]\\(?\\d{1,3},\\d{1,3},\\d{1,3}\\)?)$"));
    for (const QString& skin : builtSkins()) {
        const auto names = skinNames(skin);
        for (const QString& name : kColourNames) {
            SCOPED_TRACE(qPrintable(skin + QLatin1Char(' ') + name));
            ASSERT_TRUE(names.contains(name));
            EXPECT_TRUE(colour.match(names.value(name).trimmed()).hasMatch())
                << qPrintable(names.value(name));
        }
    }
}

TEST(SkinResources, StyleSheetUsesOnlyTheNamesItsSkinReplaces)
{
    const QStringList objects = dataLines(QStringLiteral("styledobjects.txt"));
    // A word must begin with a letter or underscore, so a colour such as #123456 is never picked
    // up, while #a0b0c0 is and has to pass as a hex colour.
    static const QRegularExpression hashWord(QStringLiteral("#([A-Za-z_][A-Za-z0-9_]*)"));
    static const QRegularExpression hexColour(QStringLiteral("^[0-9a-fA-F]{3}([0-9a-fA-F]{3})?$"));
    static const QRegularExpression url(QStringLiteral("url\\(([^)]*)\\)"));
    for (const QString& skin : builtSkins()) {
        SCOPED_TRACE(qPrintable(skin));
        QFile file(skinDir(skin) + QStringLiteral("/style.ss"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QString sheet = QString::fromLatin1(file.readAll());
        // The word boundary stops a longer selector from standing in for this one: "#titleBar"
        // does not count as "#title".
        for (const QString& object : objects)
            EXPECT_TRUE(sheet.contains(QRegularExpression(QLatin1Char('#') + object + "\\b")))
                << "no selector for " << qPrintable(object);

        // A name that begins another name or an object name would be replaced inside it.
        const auto names = skinNames(skin);
        QStringList selectorsAndNames = names.keys();
        for (const QString& object : objects)
            selectorsAndNames.append(QLatin1Char('#') + object);
        // Names are replaced as plain text wherever they occur. If "#Border" were replaced first,
        // "#BorderBox" would turn into a colour followed by "Box".
        for (const QString& name : names.keys()) {
            for (const QString& other : selectorsAndNames)
                EXPECT_TRUE(other == name || !other.startsWith(name))
                    << qPrintable(name) << " begins " << qPrintable(other);
        }

        // Repeats the replacement on the text so that the checks below see the final sheet. A name
        // the skin does not define survives it and is caught as an unknown word.
        for (auto it = names.cbegin(); it != names.cend(); ++it)
            sheet.replace(it.key(), it.value());
        sheet.replace(QStringLiteral("@skinpath"), skinDir(skin));
        EXPECT_FALSE(sheet.contains(QLatin1Char('@'))) << "a placeholder is left";
        auto words = hashWord.globalMatch(sheet);
        while (words.hasNext()) {
            const QString word = words.next().captured(1);
            EXPECT_TRUE(hexColour.match(word).hasMatch() || objects.contains(word))
                << "#" << qPrintable(word) << " is neither a colour nor an object name";
        }
        auto urls = url.globalMatch(sheet);
        while (urls.hasNext()) {
            // The capture is everything between the brackets, so the path has to be written
            // without quotes to pass the next check.
            const QString picture = urls.next().captured(1);
            EXPECT_TRUE(picture.startsWith(skinDir(skin))) << qPrintable(picture);
            expectLoads(picture);
        }
    }
}

TEST(SkinResources, VersionFileDescribesTheBuild)
{
    // QSettings does not complain about a missing file but just returns empty values, so the file
    // is checked first.
    ASSERT_TRUE(QFile::exists(kBin + QStringLiteral("/version.txt")));
    QSettings version(kBin + QStringLiteral("/version.txt"), QSettings::IniFormat);
    EXPECT_EQ(version.value("info/appname").toString(), QStringLiteral("ULP"));
    // A "V" and five numbers, as in V1.2.3.4.5.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^V\\d+(\\.\\d+){4}$"))
                    .match(version.value("info/version").toString())
                    .hasMatch())
        << qPrintable(version.value("info/version").toString());
    const QDate released =
        QDate::fromString(version.value("info/releasedate").toString(), QStringLiteral("yyyyMMdd"));
    EXPECT_TRUE(released.isValid());
    // Leaves one day of room, so a file stamped with tomorrow's date still passes.
    EXPECT_LE(released, QDate::currentDate().addDays(1));
    EXPECT_TRUE(version.value("info/email").toString().endsWith(QLatin1String("example.invalid")));
    EXPECT_TRUE(
        version.value("info/homepage").toString().contains(QLatin1String("example.invalid")));
    // A missing key would also read as false below, so its presence is checked on its own.
    EXPECT_TRUE(version.contains("info/updatable"));
    EXPECT_FALSE(version.value("info/updatable").toBool());
}

} // namespace
