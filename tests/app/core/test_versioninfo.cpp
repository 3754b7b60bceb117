// The program's version record and the update question it sends.
#include "apphome.h"
#include "cappversioninfo.h"

#include <QSettings>
#include <gtest/gtest.h>

namespace {

// Writes version files into a temporary home, reads them with readVersionFile and checks the
// resulting record, then the text requestText makes of it. That text is the first number less one,
// a fixed 20, then the third and fourth numbers; the second and fifth are not sent. Bad or absent
// input gives defaults, not an error.
TEST(VersionInfo, ReadsFiveNumbersAndAsksWithTheFirstLessOneAnd20)
{
    // Fewer than five parts zero all the numbers, while an unreadable part zeroes only itself. A
    // leading capital V is dropped, but a small v spoils the first part, so 0 less one gives -1.
    const struct
    {
        const char* text;
        // Unsigned here, yet the request must show -1 for a first number of 0, not a wrapped
        // value.
        std::array<unsigned, 5> numbers;
        const char* request;
    } cases[] = {
        {"V2.5.3.7.41", {2, 5, 3, 7, 41}, "1.20.3.7"},
        {"2.5.3.7.41", {2, 5, 3, 7, 41}, "1.20.3.7"},
        {"2.5.3.7", {0, 0, 0, 0, 0}, "-1.20.0.0"},
        {"2.x.3.7.9", {2, 0, 3, 7, 9}, "1.20.3.7"},
        {"v2.5.3.7.41", {0, 5, 3, 7, 41}, "-1.20.3.7"},
        {"", {0, 0, 0, 0, 0}, "-1.20.0.0"},
    };
    for (const auto& c : cases) {
        AppHome home;
        // The temporary QSettings is destroyed at the end of this statement, which writes the file
        // before it is read.
        QSettings(home.filePath("version.txt"), QSettings::IniFormat)
            .setValue("info/version", c.text);
        const AppVersionRecord record =
            CAppVersionInfo::readVersionFile(home.filePath("version.txt"));
        EXPECT_EQ(record.version, c.numbers) << c.text;
        // The text is kept as written, V included, even when its numbers could not be read.
        EXPECT_EQ(record.versionText, QString::fromLatin1(c.text));
        EXPECT_EQ(CAppVersionInfo::requestText(record), QByteArray(c.request)) << c.text;
    }
}

TEST(VersionInfo, AMissingFileGivesEveryDefault)
{
    AppHome home;
    const AppVersionRecord record = CAppVersionInfo::readVersionFile(home.filePath("version.txt"));
    EXPECT_TRUE(record.versionText.isEmpty());
    EXPECT_FALSE(record.releaseDate.isValid());
    EXPECT_FALSE(record.updatable);
    EXPECT_EQ(CAppVersionInfo::requestText(record), QByteArray("-1.20.0.0"));
}

TEST(VersionInfo, ReadsTheAboutBoxFields)
{
    AppHome home;
    {
        // The inner block destroys this object, and so saves the file, before the read below.
        QSettings file(home.filePath("version.txt"), QSettings::IniFormat);
        file.setValue("info/appname", "Viewer");
        // Year, month and day without separators: 20261201 is read as 1 December 2026.
        file.setValue("info/releasedate", "20261201");
        file.setValue("info/email", "support@example.invalid");
        file.setValue("info/homepage", "https://example.invalid");
        file.setValue("info/updatable", true);
    }
    const AppVersionRecord record = CAppVersionInfo::readVersionFile(home.filePath("version.txt"));
    EXPECT_EQ(record.appName, QStringLiteral("Viewer"));
    EXPECT_EQ(record.releaseDate.date(), QDate(2026, 12, 1));
    EXPECT_EQ(record.email, QStringLiteral("support@example.invalid"));
    EXPECT_EQ(record.homepage, QStringLiteral("https://example.invalid"));
    EXPECT_TRUE(record.updatable);
}

} // namespace
