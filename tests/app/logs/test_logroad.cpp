// The operator's road to the log page through the whole program: log in through the login
// dialog, open Log from the home page and find the login just made in the client log.
#include "apphome.h"
#include "capplifecycle.h"
#include "cappsettings.h"
#include "capptiming.h"
#include "cfuncwidgetmanager.h"
#include "cglobaldata.h"
#include "chomewidget.h"
#include "clogindlg.h"
#include "cloginfoclient.h"
#include "cloginfowidget.h"
#include "cmaintabbar.h"
#include "csqllogmanager.h"
#include "culpmainwidget.h"
#include "logintyper.h"
#include "quiethome.h"
#include "waitfor.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QSettings>
#include <QStackedLayout>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Searches the whole tree below the parent and returns the first button with exactly this text, or
// null if there is none, which the caller has to check.
QToolButton* withText(QWidget* parent, const QString& text)
{
    for (QToolButton* b : parent->findChildren<QToolButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

class LogRoad : public testing::Test
{
protected:
    // The program keeps its settings and global data in single instances, so they are reset before
    // each run to drop what an earlier test left.
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        quietProgramHome(m_home);
        // The temporary QSettings is destroyed at the end of the statement and writes the file
        // then, so the value is on disk before the program starts.
        QSettings(m_home.filePath("config.ini"), QSettings::IniFormat)
            .setValue("GUI/showwizard", false);
        CAppSettings::resetForTest();
        CGlobalData::instance()->resetForTest();
        qputenv("PULSE_SERVER", "unix:/nonexistent");
    }

    void TearDown() override
    {
        // TearDown also runs after a failed start, when there is nothing to shut down. The log
        // store is reset only after the program has stopped.
        if (m_started)
            m_run.shutDown(0);
        CSqlLogManager::resetForTest();
        CAppSettings::resetForTest();
        qunsetenv("PULSE_SERVER");
        // A newly constructed CAppTiming supplies the default, so a changed search time does not
        // carry over to later tests.
        CAppTiming::instance().lanSearchMs = CAppTiming().lanSearchMs;
    }

    AppHome m_home;
    CAppLifecycle m_run;
    bool m_started = false;
};

TEST_F(LogRoad, TheLoginJustMadeIsInTheClientLog)
{
    // The typer has to exist before startUp, which returns only once the login dialog has been
    // answered.
    LoginTyper typer("admin", "watch");
    ASSERT_EQ(m_run.startUp(), CAppLifecycle::Start::Running);
    m_started = true;
    ASSERT_TRUE(typer.shown);
    CULPMainWidget* window = m_run.mainWindow();
    QToolButton* log = withText(window->homeWidget(), "Log");
    ASSERT_NE(log, nullptr);
    QTest::mouseClick(log, Qt::LeftButton);
    EXPECT_EQ(window->tabBar()->currentId(), CFuncWidgetManager::LogPage);
    auto* page = qobject_cast<CLogInfoWidget*>(window->pageStack()->currentWidget());
    ASSERT_NE(page, nullptr);
    CLogInfoClient* tab = page->clientTab();
    ASSERT_TRUE(tab->isVisible());

    EXPECT_EQ(tab->typeList()->currentText(), "Operation Log");
    EXPECT_EQ(tab->subtypeList()->itemText(0), "All");
    EXPECT_EQ(tab->subtypeList()->itemText(tab->subtypeList()->count() - 1), "Call View");
    const QDate today = QDate::currentDate();
    EXPECT_EQ(tab->beginEdit()->dateTime(), QDateTime(today, QTime(0, 0, 0)));
    EXPECT_EQ(tab->endEdit()->dateTime(), QDateTime(today, QTime(23, 59, 59)));
    EXPECT_EQ(tab->model()->rowCount(), 0);
    EXPECT_FALSE(tab->previousButton()->isEnabled());
    EXPECT_FALSE(tab->nextButton()->isEnabled());

    // The store's writer puts the row into the file on its own thread.
    ASSERT_TRUE(waitFor(
        [&] {
            // The table does not refresh by itself, so each try searches again until the row has
            // been written.
            QTest::mouseClick(tab->searchButton(), Qt::LeftButton);
            return tab->model()->rowCount() > 0;
        },
        30000));
    // The login is the only operation logged so far, and one row is far short of a full page, so
    // both page buttons stay off.
    ASSERT_EQ(tab->model()->rowCount(), 1);
    EXPECT_EQ(tab->model()->item(0, 0)->text(), "1");
    EXPECT_EQ(tab->model()->item(0, 2)->text(), "admin");
    EXPECT_EQ(tab->model()->item(0, 3)->text(), "Login");
    EXPECT_FALSE(tab->previousButton()->isEnabled());
    EXPECT_FALSE(tab->nextButton()->isEnabled());
}

} // namespace
