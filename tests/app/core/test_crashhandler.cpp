// The crash handler end to end: a program that writes through null leaves a dump with a
// backtrace and starts the report program with seven arguments, then ends with status 255.
#include "apphome.h"
#include "ccrashhandler.h"
#include "recordedarguments.h"

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <csignal>
#include <gtest/gtest.h>

namespace {

class CrashHandlerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        // The recorder takes the report program's place, so the arguments it was started with can
        // be read back from the record file.
        QSettings(m_home.filePath("config.ini"), QSettings::IniFormat)
            .setValue("Programs/CrashReporter", QStringLiteral(ARG_RECORDER));
        QSettings version(m_home.filePath("version.txt"), QSettings::IniFormat);
        version.setValue("info/version", "V2.5.3.7.41");
        version.setValue("info/releasedate", "20261201");
    }

    // Runs the crasher; its process id.
    qint64 crash()
    {
        // Removes the record of an earlier run, so that arguments read later can come only from
        // this crash.
        QFile::remove(record());
        QProcess crasher;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ULP_HOME", m_home.path());
        environment.insert("ULP_TEST_RECORD", record());
        crasher.setProcessEnvironment(environment);
        crasher.start(QStringLiteral(CRASHER), {});
        EXPECT_TRUE(crasher.waitForStarted());
        // Must be read before the wait: QProcess returns 0 once the process has ended.
        const qint64 pid = crasher.processId();
        EXPECT_TRUE(crasher.waitForFinished(60000));
        // The handler ends the program by an exit of its own with status 255. A death by the
        // signal itself would show as CrashExit here.
        EXPECT_EQ(crasher.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(crasher.exitCode(), 255);
        return pid;
    }

    QString record() const { return m_home.filePath("record"); }

    QByteArray dump() const
    {
        QFile file(m_home.filePath("CrashDumpFile.dmp"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    AppHome m_home;
};

TEST_F(CrashHandlerTest, AWriteThroughNullIsReportedWithSevenArguments)
{
    const qint64 pid = crash();

    const QStringList arguments = recordedArguments(record());
    ASSERT_EQ(arguments.size(), 7) << arguments.join('|').toStdString();
    EXPECT_EQ(arguments[0], QStringLiteral(CRASHER));
    EXPECT_EQ(arguments[1], QStringLiteral("app_crasher"));
    EXPECT_EQ(arguments[2], QStringLiteral("20"));
    EXPECT_EQ(arguments[3], QStringLiteral("V2.5.3.7.41"));
    EXPECT_EQ(arguments[4], QStringLiteral("41"));
    EXPECT_EQ(arguments[5], QStringLiteral("20261201"));
    const QStringList fault = arguments[6].split('\n');
    ASSERT_EQ(fault.size(), 3);
    // The code is the signal number in hexadecimal: SIGSEGV is 11, which gives "0xb". The address
    // on the second line is not zero, while the third line holds the null address that was written
    // to.
    EXPECT_EQ(fault[0], QStringLiteral("Exception Code:0x%1").arg(SIGSEGV, 0, 16));
    EXPECT_TRUE(fault[1].startsWith("Exception Address:0x"));
    EXPECT_NE(fault[1], QStringLiteral("Exception Address:0x0"));
    EXPECT_EQ(fault[2], QStringLiteral("Param:0x0"));

    const QByteArray text = dump();
    EXPECT_TRUE(text.startsWith("Process " + QByteArray::number(pid) + " received signal 11"));
    const int backtrace = int(text.indexOf("Backtrace:\n"));
    ASSERT_GE(backtrace, 0);
    // One line break ends the heading, so more than two means at least two further lines follow
    // it.
    EXPECT_GT(text.mid(backtrace).count('\n'), 2) << text.toStdString();
}

TEST_F(CrashHandlerTest, ASecondCrashReplacesTheDump)
{
    const qint64 first = crash();
    ASSERT_TRUE(dump().contains("Process " + QByteArray::number(first) + " "));
    const qint64 second = crash();
    const QByteArray text = dump();
    // The space after the number matters: without it, process 123 would also be found in a dump of
    // process 1234.
    EXPECT_TRUE(text.contains("Process " + QByteArray::number(second) + " "));
    EXPECT_FALSE(text.contains("Process " + QByteArray::number(first) + " "));
}

} // namespace
