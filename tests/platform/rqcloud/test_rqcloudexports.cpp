// The cloud client's dynamic table holds its C calls and nothing else.
#include <QProcess>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

TEST(RqCloudExports, LibraryExportsExactlyItsCalls)
{
    const QStringList calls = {
        "RQCloudClient_Init",         "RQCloudClient_GetDeviceByUserName",
        "RQCloudClient_AddDevice",    "RQCloudClient_ChangeDevInfo",
        "RQCloudClient_DeleteDevice", "RQCloudClient_TestUpdate",
    };
    QProcess nm;
    nm.start(QStringLiteral("nm"), {"-D", "--defined-only", "--format=posix", RQCLOUD_LIBRARY});
    ASSERT_TRUE(nm.waitForFinished(30000));
    ASSERT_EQ(nm.exitCode(), 0) << nm.readAllStandardError().toStdString();

    QSet<QString> exported;
    const QStringList lines = QString::fromLocal8Bit(nm.readAllStandardOutput()).split('\n');
    for (const QString& line : lines) {
        const QStringList fields = line.split(' ', Qt::SkipEmptyParts);
        // Lower-case types are local, but for u (a unique global others bind to); A marks the
        // version nodes.
        const bool global = fields.size() >= 2 && fields[1] != "A" &&
                            (fields[1] == fields[1].toUpper() || fields[1] == "u");
        if (global)
            exported.insert(fields[0]);
    }
    const QSet<QString> expected(calls.begin(), calls.end());
    for (const QString& name : expected)
        EXPECT_TRUE(exported.contains(name)) << "missing export " << name.toStdString();
    for (const QString& name : exported)
        EXPECT_TRUE(expected.contains(name)) << "unexpected export " << name.toStdString();
}
