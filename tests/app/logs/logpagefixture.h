// The log page over the real library: the gateway in a temporary home whose users' folders lie
// in memory (the client log store syncs every batch it commits), the skin loaded and the
// administrator logged in; emulated devices where a test starts them.
#pragma once

#include "cloginfoclient.h"
#include "cloginfodevice.h"
#include "cloginfowidget.h"
#include "gatewayfixture.h"
#include "logfile.h"
#include "skin.h"
#include "waitfor.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <cstring>
#include <memory>

// A folder in memory where the machine offers one (/dev/shm), else in the temporary folder.
inline QString memoryFolderTemplate()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    const QString base = shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
    return base + QStringLiteral("/ulp-logpage-XXXXXX");
}

// The texts of one row of a table model.
inline QStringList rowTexts(const QStandardItemModel* model, int row)
{
    QStringList texts;
    for (int column = 0; column < model->columnCount(); ++column) {
        const QStandardItem* item = model->item(row, column);
        texts << (item ? item->text() : QStringLiteral("<none>"));
    }
    return texts;
}

inline QStringList columnTexts(const QStandardItemModel* model, int column)
{
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->item(row, column)->text();
    return texts;
}

inline QStringList itemTexts(const QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// Previous Page and Next Page enabled, in that order.
inline std::pair<bool, bool> pageButtons(const QToolButton* previous, const QToolButton* next)
{
    return {previous->isEnabled(), next->isEnabled()};
}

class LogPageFixture : public GatewayFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_users.isValid());
        ASSERT_TRUE(QFile::link(m_users.path(), m_home.filePath("data")));
        GatewayFixture::SetUp();
        if (HasFatalFailure())
            return;
        loadSkin();
        loginAdmin();
        ASSERT_TRUE(settle([&] { return !rowsOf(0, 1).isEmpty(); }));
    }

    void TearDown() override
    {
        m_page.reset();
        GatewayFixture::TearDown();
    }

    void configure(QSettings& settings) override
    {
        settings.setValue("AlarmGlobal/BlindDetect", true);
        settings.setValue("AlarmGlobal/VideoLoss", true);
    }

    CLogInfoWidget* page()
    {
        if (!m_page) {
            m_page = std::make_unique<CLogInfoWidget>();
            m_page->resize(1280, 700);
            m_page->show();
        }
        return m_page.get();
    }
    CLogInfoClient* client() { return page()->clientTab(); }
    CLogInfoDevice* device() { return page()->deviceTab(); }

    // Waits, handling events, until the condition holds; false after the limit.
    static bool settle(const std::function<bool()>& condition, int limitMs = 30000)
    {
        return waitFor(
            [&] {
                QCoreApplication::processEvents();
                return condition();
            },
            limitMs);
    }

    LogFile adminLog() const { return LogFile(m_home.filePath("data/users/admin/logs.db")); }

    // Waits until the store's writer has put count rows into the table; it writes a row a pass.
    bool waitForStored(const char* table, qsizetype count)
    {
        const LogFile file = adminLog();
        const QDeadlineTimer deadline(180000);
        while (file.rows(table).size() < count) {
            if (deadline.hasExpired())
                return false;
            QTest::qWait(200);
        }
        return true;
    }

    // Searches the client tab until it shows at least count rows (the writer may still be at
    // them); false when it never does.
    bool searchClientFor(int count)
    {
        return settle([&] {
            client()->searchButton()->click();
            return client()->model()->rowCount() >= count;
        });
    }

    // Adds emulated device `index` under `name` with that password; its id, 0 on failure.
    int addDevice(int index, const char* name, const char* password)
    {
        return m_gateway->addDevice(0, false, "127.0.0.1", m_sim->devicePort(index), QString(),
                                    "admin", password, name, OVK_VENDOR_NATIVE);
    }

    bool loggedIn(int id)
    {
        OVK_DeviceInfo info;
        return m_gateway->getDeviceInfo(id, &info) > 0 && info.loginHandle > 0;
    }

    // Changes a device's record as the device dialog does; the library logs in again when the
    // password changed.
    void edit(int id, const char* name, const char* password)
    {
        OVK_DeviceInfo info;
        ASSERT_EQ(m_gateway->getDeviceInfo(id, &info), 1);
        std::strncpy(info.Name, name, sizeof info.Name - 1);
        std::strncpy(info.Password, password, sizeof info.Password - 1);
        ASSERT_EQ(m_gateway->editDevice(id, &info), 1);
    }

    // Changes tabs twice, so the device list is rebuilt and the device tab shows.
    void showDeviceTab()
    {
        page()->tabs()->setCurrentIndex(0);
        page()->tabs()->setCurrentIndex(1);
        ASSERT_TRUE(device()->isVisible());
    }

    QTemporaryDir m_users{memoryFolderTemplate()};
    std::unique_ptr<CLogInfoWidget> m_page;
};
