// What the device manager's table of LAN search results says when a search found nothing new,
// whichever search filled it.
#include "capptiming.h"
#include "cdevicemanagerwidget.h"
#include "cloadingtableview.h"
#include "devicesfixture.h"

#include <QTest>

namespace {

class LanSearchNote : public DevicesFixture
{
protected:
    std::vector<DevSimDevice> devices() override
    {
        return {lanDevice(DevSimDevice::kNative, "SNA", "00:11:22:33:44:81", freePort())};
    }

    void SetUp() override
    {
        CAppTiming::instance().managerSearchMs = 1500;
        DevicesFixture::SetUp();
        if (HasFatalFailure())
            return;
        logIn();
        m_page = std::make_unique<CDeviceManagerWidget>();
        m_page->resize(1115, 578);
        m_page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_page.get()));
    }

    void TearDown() override
    {
        m_page.reset();
        DevicesFixture::TearDown();
        CAppTiming::instance().managerSearchMs = CAppTiming().managerSearchMs;
    }

    CLoadingTableView* searched() const
    {
        return m_page->findChild<CLoadingTableView*>("SearchedDeviceTable");
    }

    // Presses "Search Again" and waits for the search to end.
    void searchAgain()
    {
        QToolButton* again = buttonWithText(m_page.get(), "Search Again");
        QTest::mouseClick(again, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !again->isEnabled(); }));
        ASSERT_TRUE(QTest::qWaitFor([&] { return again->isEnabled() && searched()->isEnabled(); }));
    }

    std::unique_ptr<CDeviceManagerWidget> m_page;
};

TEST_F(LanSearchNote, AnEmptyResultSaysNothingNewWasFound)
{
    ASSERT_NE(searched(), nullptr);
    ASSERT_NO_FATAL_FAILURE(searchAgain());
    ASSERT_EQ(model(CModelManager::SearchResult)->rowCount(), 1);
    EXPECT_EQ(searched()->emptyNote(), "");

    // The device answers no more: the results are empty and say why.
    m_sim->stop();
    ASSERT_NO_FATAL_FAILURE(searchAgain());
    EXPECT_EQ(model(CModelManager::SearchResult)->rowCount(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return searched()->emptyNote() == "No new device found"; }))
        << searched()->emptyNote().toStdString();
    // A page built later shows what the last search found.
    CDeviceManagerWidget later;
    EXPECT_EQ(later.findChild<CLoadingTableView*>("SearchedDeviceTable")->emptyNote(),
              "No new device found");
}

} // namespace
