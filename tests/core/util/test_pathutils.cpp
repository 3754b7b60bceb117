#include "pathutils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

TEST(MakePath, CreatesEveryMissingFolder)
{
    QTemporaryDir root;
    const std::string path = root.path().toStdString() + "/a/b/c";
    EXPECT_TRUE(makePath(path));
    EXPECT_TRUE(QFileInfo(QString::fromStdString(path)).isDir());
    // Again, with a trailing separator: nothing to create.
    EXPECT_TRUE(makePath(path + "/"));
    // A backslash separates too; here each prefix is an ordinary name, kept inside the root.
    EXPECT_TRUE(makePath(root.path().toStdString() + "/d\\e\\f"));
    EXPECT_TRUE(QFileInfo(root.filePath("d\\e\\f")).isDir());
}

TEST(MakePath, StopsAtAFileInTheWay)
{
    QTemporaryDir root;
    QFile blocker(root.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(makePath(root.filePath("file/sub").toStdString()));
    EXPECT_FALSE(makePath(root.filePath("file").toStdString()));
}

TEST(MakePath, LongPathsAreNotCut)
{
    QTemporaryDir root;
    std::string path = root.path().toStdString();
    while (path.size() < 700)
        path += "/folder";
    EXPECT_TRUE(makePath(path));
    EXPECT_TRUE(QFileInfo(QString::fromStdString(path)).isDir());
}

TEST(DriveOfPath, NamesTheDiskOfAPath)
{
    EXPECT_EQ(driveOfPath("D:/Records/1/x.h264"), "D");
    EXPECT_EQ(driveOfPath("Records/x"), "");
    EXPECT_EQ(driveOfPath(""), "");
    EXPECT_EQ(driveOfPath(QDir::rootPath() + "no-such-folder/x.h264"), "/");
    const QString tmp = QDir::tempPath();
    EXPECT_TRUE(tmp.startsWith(driveOfPath(tmp + "/x.h264")));
}

TEST(Utf8ToLocal, CopiesValidTextAndDropsBrokenBytes)
{
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"Records/1/20240101.h264", "Records/1/20240101.h264"},
        {"Caf\xC3\xA9/\xE6\x96\x87", "Caf\xC3\xA9/\xE6\x96\x87"},
        {"a\x80"
         "b",
         "ab"},
        {"a\xFF\xFE"
         "b",
         "ab"},
        {"cut\xE6\x96", "cut"},
        {"\xF0\x9F\x93\xB9"
         "cam",
         "\xF0\x9F\x93\xB9"
         "cam"},
    };
    for (const auto& c : cases) {
        char out[256] = {};
        utf8ToLocal(c.in, out);
        EXPECT_STREQ(out, c.out) << c.in;
    }
}

TEST(Utf8ToLocal, StopsBeforeACharacterThatDoesNotFit)
{
    char out[5] = {};
    utf8ToLocal("ab\xC3\xA9\xC3\xA9", out, sizeof out);
    EXPECT_STREQ(out, "ab\xC3\xA9");
}
