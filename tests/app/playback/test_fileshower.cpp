// Showing a file in its folder: the session's file manager is asked over a private D-Bus;
// without one, the folder is opened by a stand-in for xdg-open found on the path.
#include "cfileshower.h"
#include "recordedarguments.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The file manager's one method, answering on its own connection.
class FakeFileManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    QStringList uris;
    QString startupId;

public slots:
    void ShowItems(const QStringList& items, const QString& startup)
    {
        uris = items;
        startupId = startup;
    }
};

class FileShower : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // A session bus of our own, which the shower's first use of the session bus finds.
        m_bus.start("dbus-daemon", {"--session", "--nofork", "--print-address"});
        ASSERT_TRUE(m_bus.waitForStarted());
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_bus.canReadLine(); }, 20000));
        m_address = QString::fromLatin1(m_bus.readLine().trimmed());
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toLatin1());
        // xdg-open on the path is the recorder of its arguments.
        ASSERT_TRUE(QFile::link(ARG_RECORDER, m_dir.filePath("xdg-open")));
        qputenv("PATH", (m_dir.path() + ":" + qgetenv("PATH")).toLocal8Bit());
        m_record = m_dir.filePath("record");
        qputenv("ULP_TEST_RECORD", m_record.toLocal8Bit());
        m_file = m_dir.filePath("rec dir/cam0_2_20160305.h264");
    }

    void TearDown() override
    {
        m_bus.kill();
        m_bus.waitForFinished();
    }

    QTemporaryDir m_dir;
    QProcess m_bus;
    QString m_address;
    QString m_record;
    QString m_file;
};

} // namespace

TEST_F(FileShower, AsksTheFileManagerToSelectTheFile)
{
    QDBusConnection manager = QDBusConnection::connectToBus(m_address, "filemanager");
    ASSERT_TRUE(manager.isConnected());
    FakeFileManager fake;
    ASSERT_TRUE(manager.registerObject("/org/freedesktop/FileManager1", &fake,
                                       QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(manager.registerService("org.freedesktop.FileManager1"));

    CDesktopFileShower().showFile(m_file);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fake.uris.isEmpty(); }, 20000));
    EXPECT_EQ(fake.uris, QStringList{QUrl::fromLocalFile(m_file).toString()});
    EXPECT_EQ(fake.startupId, QString());
    // The file manager answered: no folder is opened besides.
    QTest::qWait(200);
    EXPECT_FALSE(QFile::exists(m_record));
    QDBusConnection::disconnectFromBus("filemanager");
}

TEST_F(FileShower, OpensTheFolderWhenNoFileManagerAnswers)
{
    // Shared: the opener may end after the test.
    const auto unshown = std::make_shared<QStringList>();
    CDesktopFileShower([unshown](const QString& path) { *unshown << path; }).showFile(m_file);
    EXPECT_EQ(recordedArguments(m_record), QStringList{m_dir.filePath("rec dir")});
    // The opener ended well: nothing to tell.
    QTest::qWait(200);
    EXPECT_EQ(*unshown, QStringList());
}

TEST_F(FileShower, HandsThePathOnWhenTheFolderCannotBeOpened)
{
    const struct
    {
        const char* name;
        const char* opener; // the script standing in for xdg-open; none when null
    } cases[] = {
        {"nothing opens folders", "#!/bin/sh\nexit 3\n"},
        {"no xdg-open", nullptr},
    };
    const QByteArray path = qgetenv("PATH");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString bin = m_dir.filePath(c.name);
        ASSERT_TRUE(QDir().mkpath(bin));
        if (c.opener) {
            QFile script(bin + "/xdg-open");
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            script.write(c.opener);
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        }
        qputenv("PATH", bin.toLocal8Bit());
        QStringList unshown;
        CDesktopFileShower([&](const QString& file) { unshown << file; }).showFile(m_file);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !unshown.isEmpty(); }, 20000));
        EXPECT_EQ(unshown, QStringList{m_file});
        qputenv("PATH", path);
    }
}

#include "test_fileshower.moc"
