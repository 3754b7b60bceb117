// Showing a file in its folder: the session's file manager is asked over a private D-Bus;
// without one, the operator is told where the file is and the folder is opened by a stand-in for
// xdg-open found on the path.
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

// Without a file manager the operator is told where the file is at once, whatever the folder
// opener does and however long it takes; the folder is still opened where it can be.
TEST_F(FileShower, WithoutAFileManagerThePathIsHandedOnAtOnceAndTheFolderOpened)
{
    const QString release = m_dir.filePath("release");
    const QString started = m_dir.filePath("started");
    const struct
    {
        const char* name;
        QByteArray opener; // the script standing in for xdg-open; the recorder when empty
    } cases[] = {
        {"an opener that opens the folder", {}},
        {"nothing opens folders", "#!/bin/sh\nexit 3\n"},
        {"no xdg-open", "none"},
        // As xdg-open searching the desktop's programs: it ends only when the test lets it.
        {"an opener still searching",
         "#!/bin/sh\nPATH=/usr/bin:/bin\ntouch '" + started.toLocal8Bit() +
             "'\nfor i in $(seq 600); do\n  if [ -e '" + release.toLocal8Bit() + "' ]; then rm '" +
             started.toLocal8Bit() + "'; exit 3; fi\n  sleep 0.1\ndone\nexit 3\n"},
    };
    const QByteArray path = qgetenv("PATH");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString bin = m_dir.filePath(c.name);
        ASSERT_TRUE(QDir().mkpath(bin));
        if (c.opener.isEmpty()) {
            ASSERT_TRUE(QFile::link(ARG_RECORDER, bin + "/xdg-open"));
        } else if (c.opener != "none") {
            QFile script(bin + "/xdg-open");
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            script.write(c.opener);
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        }
        qputenv("PATH", bin.toLocal8Bit());
        // Shared: the opener may end after the case.
        const auto unshown = std::make_shared<QStringList>();
        CDesktopFileShower([unshown](const QString& file) { *unshown << file; }).showFile(m_file);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !unshown->isEmpty(); }, 20000));
        EXPECT_EQ(*unshown, QStringList{m_file});
        qputenv("PATH", path);
    }
    // The searching opener ran and was still running when the path was handed on.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(started); }, 20000));
    QFile(release).open(QIODevice::WriteOnly);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(started); }, 20000));
    EXPECT_EQ(recordedArguments(m_record), QStringList{m_dir.filePath("rec dir")});
}

#include "test_fileshower.moc"
