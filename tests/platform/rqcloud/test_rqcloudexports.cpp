// The cloud client's dynamic table holds its C calls and nothing else.
#include "dynamicexports.h"

#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

// Checks both directions, so a forgotten export and a stray symbol each fail with the name. A new
// client call has to be added to this list.
TEST(RqCloudExports, LibraryExportsExactlyItsCalls)
{
    const QStringList calls = {
        "RQCloudClient_Init",         "RQCloudClient_GetDeviceByUserName",
        "RQCloudClient_AddDevice",    "RQCloudClient_ChangeDevInfo",
        "RQCloudClient_DeleteDevice", "RQCloudClient_TestUpdate",
    };
    QString error;
    const QSet<QString> exported = dynamicExports(RQCLOUD_LIBRARY, &error);
    // Stops here if the library could not be read, since the comparisons below would then report
    // misleading missing names.
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const QSet<QString> expected(calls.begin(), calls.end());
    for (const QString& name : expected)
        EXPECT_TRUE(exported.contains(name)) << "missing export " << name.toStdString();
    for (const QString& name : exported)
        EXPECT_TRUE(expected.contains(name)) << "unexpected export " << name.toStdString();
}
