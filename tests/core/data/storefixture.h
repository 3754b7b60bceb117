// Fixture of the store tests: a temporary program home (ULP_HOME) with a user data folder in it,
// and the program's callback recorded.
#pragma once

#include "cclientcontext.h"
#include "cstorethread.h"
#include "cuserdatafolder.h"
#include "ovkclient.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QVariant>
#include <cstdlib>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct StoreCallbackRow
{
    int type;
    int subType;
    std::string text; // a6 of a 7/0 row
    intptr_t a3 = 0;
    intptr_t a4 = 0;
    std::thread::id thread;
    intptr_t a5 = 0;
};

class StoreFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        setenv("ULP_HOME", qPrintable(m_home.path()), 1);
        m_userFolder = m_home.filePath(QStringLiteral("data/users/tester"));
        ASSERT_TRUE(QDir().mkpath(m_userFolder));
        CUserDataFolder::set(m_userFolder);
        // A store binds its file at its first use after the thread starts.
        CStoreThread::instance().stop();
        s_rows.clear();
        CClientContext::instance().setCallback(&StoreFixture::record, 0);
    }

    void TearDown() override
    {
        CStoreThread::instance().stop();
        CClientContext::instance().setCallback(nullptr, 0);
        CUserDataFolder::set(QString());
        unsetenv("ULP_HOME");
    }

    // A path under a regular file: no folder can ever be made there, also as root.
    QString impossibleFolder()
    {
        const QString blocker = m_home.filePath(QStringLiteral("blocker"));
        QFile file(blocker);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a folder");
        return blocker + QStringLiteral("/sub");
    }

    static std::vector<StoreCallbackRow> rows()
    {
        std::lock_guard lock(s_mutex);
        return s_rows;
    }

    static int storeFailures()
    {
        int count = 0;
        for (const StoreCallbackRow& row : rows())
            count += row.type == OVK_MSG_STORE && row.subType == 0;
        return count;
    }

    // Reads a file with a connection of the test's own thread.
    static QList<QVariantList> query(const QString& file, const QString& sql)
    {
        QList<QVariantList> out;
        {
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("test-reader"));
            db.setDatabaseName(file);
            if (db.open()) {
                QSqlQuery q(db);
                if (q.exec(sql)) {
                    while (q.next()) {
                        QVariantList row;
                        for (int i = 0; i < q.record().count(); ++i)
                            row.append(q.value(i));
                        out.append(row);
                    }
                }
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("test-reader"));
        return out;
    }

    QTemporaryDir m_home;
    QString m_userFolder;

private:
    static void OVK_CALL record(int32_t type, int32_t subType, intptr_t a3, intptr_t a4,
                                intptr_t a5, intptr_t a6, intptr_t, intptr_t, intptr_t)
    {
        StoreCallbackRow row{type, subType, {}, a3, a4, std::this_thread::get_id(), a5};
        if (type == OVK_MSG_STORE && a6)
            row.text = reinterpret_cast<const char*>(a6);
        std::lock_guard lock(s_mutex);
        s_rows.push_back(row);
    }

    static inline std::mutex s_mutex;
    static inline std::vector<StoreCallbackRow> s_rows;
};
