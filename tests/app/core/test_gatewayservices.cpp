// The services the gateway writes to: tip messages and the skin folder.
#include "apphome.h"
#include "cappsettings.h"
#include "fancymessagebox.h"
#include "skin.h"
#include "waitfor.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>
#include <thread>

TEST(TipMessages, EveryThreadsTipIsShownOnTheGuiThread)
{
    FancyMessageBox* box = FancyMessageBox::instance();
    EXPECT_EQ(box->thread(), QCoreApplication::instance()->thread());
    QStringList shown;
    QList<QThread*> threads;
    QObject receiver;
    QObject::connect(box, &FancyMessageBox::tipShown, &receiver, [&](const QString& text) {
        shown << text;
        threads << QThread::currentThread();
    });
    FancyMessageBox::showMessage("from the GUI thread");
    EXPECT_EQ(shown, QStringList({"from the GUI thread"}));
    std::thread worker([] {
        FancyMessageBox::showMessage("from a worker");
        FancyMessageBox::postMessage("posted");
    });
    worker.join();
    ASSERT_TRUE(waitFor([&] {
        QCoreApplication::processEvents();
        return shown.size() == 3;
    }));
    EXPECT_EQ(shown, QStringList({"from the GUI thread", "from a worker", "posted"}));
    for (QThread* thread : threads)
        EXPECT_EQ(thread, QThread::currentThread());
    EXPECT_EQ(box->lastMessages().mid(box->lastMessages().size() - 3), shown);
}

TEST(Skin, FolderOfTheThemeFillsTheStyleSheet)
{
    AppHome home;
    ASSERT_TRUE(home.isValid());
    CAppSettings::resetForTest();
    CAppSettings::setTheme("dark");
    loadSkin();
    const QString folder = home.path() + "/skin/dark";
    EXPECT_EQ(skinPath(), folder);
    QString sheet = "QWidget{image:url(@skinpath/icons/a.png)} #x{border-image:url(@skinpath)}";
    applySkin(sheet);
    EXPECT_EQ(sheet, "QWidget{image:url(" + folder + "/icons/a.png)} #x{border-image:url(" +
                         folder + ")}");
}
