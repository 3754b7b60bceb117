// The page factory: each page id's page built once with its window base, the live-view slots,
// the rights each page needs of the logged-in user, and captured pictures shown one at a time.
#include "cdesktopinfotipwidget.h"
#include "cdropwidget.h"
#include "pagefixture.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <thread>
#include <vector>

namespace {

using PageFactory = PageFactoryFixture;

constexpr int kNone = -1;

// The right each page id needs, kNone for ids anyone may open.
struct PageRight
{
    int id;
    int bit;
};
const PageRight PAGE_RIGHTS[] = {
    {0, kNone},
    {1, OVK_RIGHT_MONITOR_PROJ},
    {2, OVK_RIGHT_MONITOR_PROJ},
    {3, OVK_RIGHT_MONITOR_PROJ},
    {4, OVK_RIGHT_MONITOR_PROJ},
    {5, OVK_RIGHT_MONITOR_PROJ},
    {6, OVK_RIGHT_DEVICE_MANAGER},
    {7, OVK_RIGHT_PLAYBACK},
    {8, OVK_RIGHT_RECORD},
    {9, OVK_RIGHT_CLIENT_LOG},
    {10, kNone},
    // The client configuration right guards the system settings, not the client-log right.
    {11, OVK_RIGHT_CLIENT_CONFIG},
    {12, kNone},
    {13, OVK_RIGHT_DEVICE_CONFIG},
    {14, OVK_RIGHT_ALARM_CONFIG},
    {15, kNone},
    {16, OVK_RIGHT_EMAP},
    {17, kNone},
    {33, kNone},
    // The device-list backup is how a user without the device manager's right gets devices.
    {34, kNone},
    {-1, kNone},
};

TEST_F(PageFactory, EachPageNeedsItsRightOfTheLoggedInUser)
{
    struct Account
    {
        const char* name;
        int rights;
    };
    std::vector<Account> accounts = {{"nobody", 0}};
    for (int bit = 0; bit <= OVK_RIGHT_RECORD; ++bit)
        accounts.push_back({nullptr, 1 << bit});
    std::vector<std::string> names;
    for (size_t i = 0; i < accounts.size(); ++i)
        names.push_back(accounts[i].name ? accounts[i].name : "bit" + std::to_string(i - 1));

    for (size_t i = 0; i < accounts.size(); ++i) {
        SCOPED_TRACE(names[i]);
        loginUser(names[i].c_str(), accounts[i].rights);
        for (const PageRight& row : PAGE_RIGHTS) {
            const bool allowed = row.bit == kNone || (accounts[i].rights >> row.bit & 1) != 0;
            EXPECT_EQ(m_factory->hasPower(row.id), allowed) << "page " << row.id;
        }
    }

    loginAdmin();
    for (const PageRight& row : PAGE_RIGHTS)
        EXPECT_TRUE(m_factory->hasPower(row.id)) << "administrator, page " << row.id;
}

TEST_F(PageFactory, PagesAreBuiltOnceWithTheirWindowBase)
{
    plugTestPages();
    const struct
    {
        int id;
        int firstWindow;
    } windowPages[] = {{2, 0}, {3, 64}, {4, 128}, {5, 192}, {7, 256}};
    for (const auto& row : windowPages) {
        SCOPED_TRACE(row.id);
        auto* page = dynamic_cast<WindowTestPage*>(m_factory->getFuncWidget(row.id));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->firstWindow, row.firstWindow);
        EXPECT_FALSE(page->bornWithParent);
        EXPECT_EQ(m_factory->getFuncWidget(row.id), page);
        EXPECT_EQ(page->sizePolicy(), QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding));
    }
    EXPECT_EQ(WindowTestPage::built, 5);

    for (int id : {6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 34}) {
        SCOPED_TRACE(id);
        auto* page = dynamic_cast<PlainTestPage*>(m_factory->getFuncWidget(id));
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(page->bornWithParent);
        EXPECT_EQ(m_factory->getFuncWidget(id), page);
    }
    EXPECT_EQ(PlainTestPage::built, 11);

    // Ids that name no page build nothing, whatever is plugged in.
    for (int id : {-1, 0, 1, 17, 32, 35})
        EXPECT_EQ(m_factory->getFuncWidget(id), nullptr) << id;
    m_factory->setPageConstructor(17, &CFuncWidgetManager::construct<PlainTestPage>);
    EXPECT_EQ(m_factory->getFuncWidget(17), nullptr);
    EXPECT_EQ(PlainTestPage::built, 11);
}

TEST_F(PageFactory, AnIdWithoutItsPageYetGivesNoPageAndTakesNoSlot)
{
    // The live-view pages (2-5), the device manager (6), the playback page (7), the record
    // settings (8), the log page (9), the tour list (10), the system settings (11), the alarm
    // list (12), the device configuration window (13), the alarm configuration (14), the user
    // manager (15), the map (16), the desktop tip (33) and the device-list backup (34) are built.
    for (int id = -1; id <= 40; ++id) {
        if ((id < 2 || id > 16) && id != 33 && id != 34) {
            EXPECT_EQ(m_factory->getFuncWidget(id), nullptr) << id;
        }
    }
    EXPECT_TRUE(m_factory->hasPage(CFuncWidgetManager::DeviceConfigPage));
    EXPECT_TRUE(m_factory->hasPage(7));
    for (int slot = 0; slot < CFuncWidgetManager::kLivePages; ++slot)
        EXPECT_FALSE(m_factory->isMonitorPageOpen(slot));
    // The pages that are there are served as ever.
    EXPECT_TRUE(m_factory->hasPage(CFuncWidgetManager::LogPage));
    EXPECT_TRUE(m_factory->hasPage(CFuncWidgetManager::EMapPage));
}

TEST_F(PageFactory, TheDesktopTipBuildsTheAlarmListHidden)
{
    plugTestPages();
    QWidget* tip = m_factory->getFuncWidget(33);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(PlainTestPage::built, 2);
    QWidget* alarms = m_factory->getFuncWidget(12);
    ASSERT_NE(alarms, nullptr);
    EXPECT_NE(alarms, tip);
    EXPECT_TRUE(alarms->isHidden());
    EXPECT_TRUE(alarms->testAttribute(Qt::WA_WState_ExplicitShowHide));
    EXPECT_EQ(PlainTestPage::built, 2);

    // Once the alarm list is there, the tip leaves it as it is.
    alarms->show();
    EXPECT_EQ(m_factory->getFuncWidget(33), tip);
    EXPECT_TRUE(alarms->isVisible());
    EXPECT_EQ(PlainTestPage::built, 2);
}

TEST_F(PageFactory, TheDesktopTipIsAWindowOfItsOwn)
{
    QWidget* tip = m_factory->getFuncWidget(33);
    ASSERT_NE(qobject_cast<CDesktopInfoTipWidget*>(tip), nullptr);
    EXPECT_EQ(tip->parent(), nullptr);
    EXPECT_TRUE(tip->isWindow());
    EXPECT_EQ(m_factory->getFuncWidget(33), tip);
}

TEST_F(PageFactory, LiveViewSlotsFollowRequestsAndClosedTabs)
{
    plugTestPages();
    QWidget* third = m_factory->getFuncWidget(4);
    EXPECT_TRUE(m_factory->isMonitorPageOpen(2));
    EXPECT_EQ(m_factory->closeMonitorPage(4), 4);
    EXPECT_FALSE(m_factory->isMonitorPageOpen(2));
    // Every request marks the slot again, also for the page built before.
    EXPECT_EQ(m_factory->getFuncWidget(4), third);
    EXPECT_TRUE(m_factory->isMonitorPageOpen(2));

    EXPECT_EQ(m_factory->takeFreeMonitorPage(1), 0);
    EXPECT_EQ(m_factory->takeFreeMonitorPage(1), 1);
    EXPECT_EQ(m_factory->takeFreeMonitorPage(1), 3);
    EXPECT_EQ(m_factory->takeFreeMonitorPage(1), -1);
    EXPECT_EQ(m_factory->closeMonitorPage(3), 3);
    EXPECT_EQ(m_factory->takeFreeMonitorPage(2), -1);
    EXPECT_FALSE(m_factory->isMonitorPageOpen(1));
    EXPECT_EQ(m_factory->takeFreeMonitorPage(1), 1);

    // Other ids and slots out of range change and report nothing.
    for (int id : {0, 1, 6, 7, 33})
        EXPECT_EQ(m_factory->closeMonitorPage(id), id);
    for (int slot = 0; slot < CFuncWidgetManager::kLivePages; ++slot)
        EXPECT_TRUE(m_factory->isMonitorPageOpen(slot)) << slot;
    EXPECT_FALSE(m_factory->isMonitorPageOpen(-1));
    EXPECT_FALSE(m_factory->isMonitorPageOpen(4));
}

TEST_F(PageFactory, PagesNoWindowTookGoWithTheFactory)
{
    plugTestPages();
    QPointer<QWidget> loose = m_factory->getFuncWidget(6);
    QPointer<QWidget> hidden = m_factory->getFuncWidget(33);
    QPointer<QWidget> shown = m_factory->getFuncWidget(7);
    auto window = std::make_unique<QWidget>();
    shown->setParent(window.get());
    CFuncWidgetManager::destroyInstance();
    m_factory = nullptr;
    EXPECT_TRUE(loose.isNull());
    EXPECT_TRUE(hidden.isNull());
    ASSERT_FALSE(shown.isNull());
    window.reset();
    EXPECT_TRUE(shown.isNull());
}

TEST_F(PageFactory, APageGoneWithItsWindowIsBuiltAgain)
{
    plugTestPages();
    auto window = std::make_unique<QWidget>();
    m_factory->getFuncWidget(8)->setParent(window.get());
    window.reset();
    QWidget* again = m_factory->getFuncWidget(8);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(PlainTestPage::built, 2);
}

// Shows each picture as the capture dialog would and answers as the test says.
class TestCaptureDialog : public ICaptureDialog
{
public:
    struct Shown
    {
        long device;
        int channel;
        int window;
        QString path;
    };

    TestCaptureDialog(QList<Shown>* shown, QList<bool> answers) : m_shown(shown), m_answers(answers)
    {}

    // Runs while the first picture is shown, inside the dialog's event loop.
    std::function<void()> whileShowingFirst;

    bool showCapture(long device, int channel, int window, const QString& path) override
    {
        EXPECT_FALSE(m_running) << "the dialog ran twice at once";
        m_running = true;
        m_shown->append({device, channel, window, path});
        if (m_shown->size() == 1 && whileShowingFirst)
            whileShowingFirst();
        m_running = false;
        return m_answers.value(m_shown->size() - 1);
    }

private:
    QList<Shown>* m_shown;
    QList<bool> m_answers;
    bool m_running = false;
};

class Captures : public PageFactory
{
protected:
    QString picture(const QString& name)
    {
        const QString path = m_pictures.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("jpeg");
        return path;
    }

    QTemporaryDir m_pictures;
};

TEST_F(Captures, PicturesReportedWhileTheDialogRunsAreShownInTurn)
{
    const QString first = picture("first.jpg");
    const QString second = picture("second.jpg");
    const QString third = picture("third.jpg");
    QList<TestCaptureDialog::Shown> shown;
    auto dialog = std::make_unique<TestCaptureDialog>(&shown, QList<bool>{true, false, true});
    // Both later captures come from a library thread and reach the factory queued, through the
    // event loop of the dialog that shows the first.
    int delivered = 0;
    QObject receiver;
    QObject::connect(m_gateway, &CGlobalLogic::capturePicture, &receiver, [&] { ++delivered; });
    dialog->whileShowingFirst = [&] {
        std::thread library([&] {
            emit m_gateway->capturePicture(12, 1, 65, second);
            emit m_gateway->capturePicture(13, 2, 130, third);
        });
        library.join();
        EXPECT_TRUE(QTest::qWaitFor([&] { return delivered == 2; }, 20000));
    };
    m_factory->setCaptureDialog(std::move(dialog));

    m_factory->onPictureCaptured(11, 0, 3, first);
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0].path, first);
    EXPECT_EQ(shown[0].device, 11);
    EXPECT_EQ(shown[0].window, 3);
    EXPECT_EQ(shown[1].path, second);
    EXPECT_EQ(shown[1].device, 12);
    EXPECT_EQ(shown[1].channel, 1);
    EXPECT_EQ(shown[1].window, 65);
    EXPECT_EQ(shown[2].path, third);
    EXPECT_EQ(shown[2].channel, 2);
    // Kept pictures stay, the dropped one is gone.
    EXPECT_TRUE(QFile::exists(first));
    EXPECT_FALSE(QFile::exists(second));
    EXPECT_TRUE(QFile::exists(third));

    // The queue is empty again: the next capture is shown at once.
    const QString fourth = picture("fourth.jpg");
    m_factory->onPictureCaptured(14, 0, 0, fourth);
    ASSERT_EQ(shown.size(), 4);
    EXPECT_EQ(shown[3].path, fourth);
    EXPECT_FALSE(QFile::exists(fourth));
}

TEST_F(Captures, AReportFromTheLibraryReachesTheDialog)
{
    const QString path = picture("capture.jpg");
    QList<TestCaptureDialog::Shown> shown;
    m_factory->setCaptureDialog(std::make_unique<TestCaptureDialog>(&shown, QList<bool>{false}));
    std::thread library([&] { emit m_gateway->capturePicture(5, 3, 200, path); });
    library.join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }, 20000));
    EXPECT_EQ(shown[0].device, 5);
    EXPECT_EQ(shown[0].channel, 3);
    EXPECT_EQ(shown[0].window, 200);
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(Captures, WithoutADialogThePictureIsKept)
{
    const QString path = picture("kept.jpg");
    m_factory->onPictureCaptured(1, 0, 0, path);
    EXPECT_TRUE(QFile::exists(path));
}

// A drag that began elsewhere is taken and its drop reports a move.
TEST(DropWidget, TakesDragsFromElsewhereAsAMove)
{
    CDropWidget page;
    EXPECT_TRUE(page.acceptDrops());
    QMimeData data;
    const QPoint at(5, 5);
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(&page, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), enter.proposedAction());
    EXPECT_NE(enter.proposedAction(), Qt::MoveAction);

    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&page, &move);
    EXPECT_TRUE(move.isAccepted());

    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                    Qt::NoModifier);
    QCoreApplication::sendEvent(&page, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(drop.dropAction(), Qt::MoveAction);
}

} // namespace
