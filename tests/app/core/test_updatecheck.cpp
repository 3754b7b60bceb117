// The update checker against devsim's cloud: an offer is announced only when version.txt
// allows updates, and the updater gets the offer's text, the updates folder, the program's
// name and its folder; after that no check is made.
#include "apphome.h"
#include "capptiming.h"
#include "cappversioninfo.h"
#include "cgloballogic.h"
#include "cloudservice.h"
#include "queuedspy.h"
#include "recordedarguments.h"

#include <QCoreApplication>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

// Runs CAppVersionInfo against a cloud server on a loopback port, with a recording program set as
// the updater. The fixture puts both into config.ini in a temporary home, and each test writes
// version.txt there before its checker runs. Two tests start the checker and follow its appUpdated
// signals; the last calls checkUpdate directly. What the updater was started with is read back
// from the record file.
class UpdateCheckTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        m_cloud.setUpdateOffer("1", {"2.6.0.0", "ulp-2.6.0", "Faster"});
        const int port = m_cloud.start();
        ASSERT_GT(port, 0);
        QSettings settings(m_home.filePath("config.ini"), QSettings::IniFormat);
        settings.setValue("Cloud/UpdateServer", QStringLiteral("127.0.0.1:%1").arg(port));
        settings.setValue("Programs/Updater", QStringLiteral(ARG_RECORDER));
        qputenv("ULP_TEST_RECORD", m_home.filePath("record").toLocal8Bit());
        // Taken before the change below, so that TearDown can give later tests the timing they
        // had.
        m_saved = CAppTiming::instance();
        CAppTiming::instance().updatePassMs = 1;
        CGlobalLogic::instance();
    }

    void TearDown() override
    {
        CGlobalLogic::destroyInstance();
        CAppTiming::instance() = m_saved;
        m_cloud.stop();
        qunsetenv("ULP_TEST_RECORD");
    }

    void writeVersion(bool updatable)
    {
        // QSettings writes pending values when it is destroyed, so the file is complete once this
        // function returns.
        QSettings version(m_home.filePath("version.txt"), QSettings::IniFormat);
        version.setValue("info/version", "V2.5.3.7.41");
        version.setValue("info/updatable", updatable);
    }

    AppHome m_home;
    CloudService m_cloud;
    CAppTiming m_saved;
};

TEST_F(UpdateCheckTest, AnOfferIsAnnouncedOnlyWhenUpdatesAreAllowed)
{
    for (const bool updatable : {true, false}) {
        SCOPED_TRACE(updatable);
        writeVersion(updatable);
        // The server's request list grows across both passes, so each pass waits for growth beyond
        // its own starting count.
        const size_t asked = m_cloud.requestTargets().size();
        CAppVersionInfo checker;
        QueuedSpy announced(&checker, &CAppVersionInfo::appUpdated);
        checker.start();
        // Waiting for the request rather than the signal matters when updates are not allowed:
        // silence proves something only after the server has been asked.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return m_cloud.requestTargets().size() > asked; }, 20000));
        checker.stop();
        if (updatable) {
            ASSERT_TRUE(announced.waitFor(1));
            ASSERT_EQ(announced.size(), 1);
            EXPECT_TRUE(announced.first().first().toBool());
        } else {
            // A queued announcement would arrive with these events.
            QCoreApplication::processEvents();
            EXPECT_TRUE(announced.isEmpty());
        }
    }
}

TEST_F(UpdateCheckTest, TheUpdaterGetsTheOfferAndCheckingStops)
{
    writeVersion(true);
    CAppVersionInfo checker;
    QueuedSpy announced(&checker, &CAppVersionInfo::appUpdated);
    checker.start();
    ASSERT_TRUE(announced.wait(20000));

    EXPECT_TRUE(checker.runUpdate());
    ASSERT_TRUE(announced.waitFor(2));
    // The first signal carried true for the offer; the second, after runUpdate, carries false and
    // withdraws it.
    EXPECT_FALSE(announced.at(1).first().toBool());
    // The thread has to end by itself here, as the test never calls stop().
    ASSERT_TRUE(checker.wait(20000));
    const size_t asked = m_cloud.requestTargets().size();
    const QStringList arguments = recordedArguments(m_home.filePath("record"));
    // The first argument is the offer's second field, and the updates folder ends in a slash while
    // the home folder does not.
    EXPECT_EQ(arguments, QStringList({QStringLiteral("ulp-2.6.0"), m_home.path() + "/updates/",
                                      QCoreApplication::applicationName(), m_home.path()}));
    EXPECT_TRUE(QDir(m_home.path() + "/updates").exists());
    EXPECT_EQ(m_cloud.requestTargets().size(), asked);
    // An offer can be used once: a second call starts nothing.
    EXPECT_FALSE(checker.runUpdate());
}

TEST_F(UpdateCheckTest, WithoutAnOfferNothingIsStarted)
{
    writeVersion(true);
    m_cloud.setUpdateOffer("1", {"1.0.0.0", "old", ""});
    CAppVersionInfo checker;
    EXPECT_FALSE(checker.checkUpdate());
    EXPECT_FALSE(checker.runUpdate());
    // The recording updater would have left this file had it been started.
    EXPECT_FALSE(QFile::exists(m_home.filePath("record")));
}

} // namespace
