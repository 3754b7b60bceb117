// The services the gateway writes to: tip messages.
#include "fancymessagebox.h"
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
    // The receiver is declared after the two lists, so it is destroyed first and takes the
    // connection with it, before the references the lambda holds can dangle.
    QObject::connect(box, &FancyMessageBox::tipShown, &receiver, [&](const QString& text) {
        shown << text;
        threads << QThread::currentThread();
    });
    // On the GUI thread the tip is out before the call returns: the check below runs without any
    // event being processed.
    FancyMessageBox::showMessage("from the GUI thread");
    EXPECT_EQ(shown, QStringList({"from the GUI thread"}));
    std::thread worker([] {
        FancyMessageBox::showMessage("from a worker");
        FancyMessageBox::postMessage("posted");
    });
    // Joining before events are processed shows that neither call waits for the GUI thread; the
    // worker's tips arrive in the loop below.
    worker.join();
    ASSERT_TRUE(waitFor([&] {
        QCoreApplication::processEvents();
        return shown.size() == 3;
    }));
    EXPECT_EQ(shown, QStringList({"from the GUI thread", "from a worker", "posted"}));
    for (QThread* thread : threads)
        EXPECT_EQ(thread, QThread::currentThread());
    EXPECT_EQ(box->text(), QStringLiteral("posted"));
}
