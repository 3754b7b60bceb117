/*
 * Exercises the path helpers against real temporary folders: creating nested folders, reserving an
 * unused file name, naming the disk of a path and copying UTF-8 text into a fixed buffer.
 * Reserving a name creates an empty file at once, which is what makes the name taken for the next
 * caller. The tests therefore check the disk as well as the returned path. The text helper is
 * checked for dropping broken bytes and for stopping at whole characters.
 */
#include "pathutils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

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
    // Fails because a folder cannot be created below a regular file. The next call fails too: the
    // path exists, but it is not a folder.
    EXPECT_FALSE(makePath(root.filePath("file/sub").toStdString()));
    EXPECT_FALSE(makePath(root.filePath("file").toStdString()));
}

TEST(ReserveFreeFile, TakesTheNameWhenFreeAndTheFirstFreeNumberedOneOtherwise)
{
    struct Case
    {
        QStringList taken;
        QString asked;
        QString got;
    };
    // The number goes before the last dot of the file name. A leading dot starts no extension, so
    // .hidden becomes .hidden(1), and a dot in a folder name does not count. Gaps are used: with
    // rec(2) taken and rec(1) free, the result is rec(1).
    const Case cases[] = {
        {{}, "rec.h264", "rec.h264"},
        {{"rec.h264"}, "rec.h264", "rec(1).h264"},
        {{"rec.h264", "rec(1).h264"}, "rec.h264", "rec(2).h264"},
        {{"rec.h264", "rec(2).h264"}, "rec.h264", "rec(1).h264"},
        {{"plain"}, "plain", "plain(1)"},
        {{".hidden"}, ".hidden", ".hidden(1)"},
        {{"d.e/name"}, "d.e/name", "d.e/name(1)"},
        {{"two.dots.bmp"}, "two.dots.bmp", "two.dots(1).bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked.toStdString() + " taken " + c.taken.join(',').toStdString());
        QTemporaryDir root;
        // The case with a folder in its name needs this one to exist, since reserving a file does
        // not create folders.
        QDir().mkpath(root.filePath("d.e"));
        for (const QString& name : c.taken) {
            QFile f(root.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // The content tells an existing file from a reserved one: the old files must still
            // read "kept" while the new one has size 0.
            f.write("kept");
        }
        EXPECT_EQ(reserveFreeFile(root.filePath(c.asked)), root.filePath(c.got));
        EXPECT_TRUE(QFileInfo(root.filePath(c.got)).isFile());
        EXPECT_EQ(QFileInfo(root.filePath(c.got)).size(), 0);
        for (const QString& name : c.taken) {
            QFile f(root.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("kept")) << name.toStdString();
        }
    }
}

TEST(ReserveFreeFile, AFolderOfTheNameIsPassedOver)
{
    QTemporaryDir root;
    ASSERT_TRUE(QDir().mkpath(root.filePath("shot.bmp")));
    // The name is taken even though what holds it is a folder and not a file.
    EXPECT_EQ(reserveFreeFile(root.filePath("shot.bmp")), root.filePath("shot(1).bmp"));
}

TEST(ReserveFreeFile, ThreadsAskingForOneNameEachGetTheirOwn)
{
    QTemporaryDir root;
    const QString asked = root.filePath("Door_1_201635973.h264");
    constexpr int kThreads = 8;
    constexpr int kEach = 16;
    std::mutex mutex;
    std::multiset<QString> got;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kEach; ++i) {
                // Called outside the lock so that the threads really compete. If checking for a
                // free name and creating the file were separate steps, two threads could get the
                // same path.
                const QString path = reserveFreeFile(asked);
                std::lock_guard lock(mutex);
                got.insert(path);
            }
        });
    for (auto& thread : threads)
        thread.join();
    // The set drops duplicates, so 8 threads with 16 names each must leave 128 distinct paths,
    // matched by 128 files on disk.
    EXPECT_EQ(std::set<QString>(got.begin(), got.end()).size(), size_t(kThreads * kEach));
    EXPECT_EQ(got.count(QString()), 0u);
    EXPECT_EQ(QDir(root.path()).entryList(QDir::Files).size(), kThreads * kEach);
}

TEST(ReserveFreeFile, NoFolderNoFile)
{
    QTemporaryDir root;
    QFile blocker(root.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Failure is reported as an empty path, whether the folder is missing, a regular file stands
    // in its place or no name was given.
    EXPECT_EQ(reserveFreeFile(root.filePath("missing/a.bmp")), QString());
    EXPECT_EQ(reserveFreeFile(root.filePath("file/a.bmp")), QString());
    EXPECT_EQ(reserveFreeFile(QString()), QString());
}

TEST(MakePath, LongPathsAreNotCut)
{
    QTemporaryDir root;
    std::string path = root.path().toStdString();
    // Adds seven characters at a time until the path has at least 700, while each single folder
    // name stays short.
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
    // The folder does not exist, yet the path still gets a disk name.
    EXPECT_EQ(driveOfPath(QDir::rootPath() + "no-such-folder/x.h264"), "/");
    const QString tmp = QDir::tempPath();
    // The temporary folder may be a mount of its own, so the test asks for a leading part of the
    // path instead of a fixed name.
    EXPECT_TRUE(tmp.startsWith(driveOfPath(tmp + "/x.h264")));
}

TEST(Utf8ToLocal, CopiesValidTextAndDropsBrokenBytes)
{
    // Some literals are split because a hex escape takes in every hex digit that follows: "\x80b"
    // would be read as one escape, not as a byte and the letter b.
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
    // "ab" and one two-byte character use four bytes and the terminator the fifth. The second such
    // character is left out whole, not cut in half.
    char out[5] = {};
    utf8ToLocal("ab\xC3\xA9\xC3\xA9", out, sizeof out);
    EXPECT_STREQ(out, "ab\xC3\xA9");
}
