// The "Overlay" function over the library and an emulated device: the captured picture under the
// items as the device's record places them, a dragged title and mask, a new name and its title
// bitmap in the device's record, and a name the device finds too long.
#include "cmodelmanager.h"
#include "configfixture.h"
#include "coutputmodeconfig.h"
#include "coverplayosdwidget.h"
#include "cregionalcoveragewidget.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <cstring>

namespace {

// Plays a whole drag as four events: hover, press, move, release. The global points are worked out
// once, before anything moves, so they hold even though the widget changes place during the drag.
// The local points of the last two events are therefore relative to where the widget stood at the
// start.
void drag(QWidget* widget, QPoint from, QPoint delta)
{
    const QPoint global = widget->mapToGlobal(from);
    QMouseEvent hover(QEvent::MouseMove, from, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &hover);
    QMouseEvent press(QEvent::MouseButtonPress, from, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent move(QEvent::MouseMove, from + delta, global + delta, Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, from + delta, global + delta, Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

} // namespace

// Reads and sets the emulated device's display record directly, beside the window under test, so a
// test can compare what the page shows and sends with what the device holds.
class OverlayRoad : public ConfigFixture
{
protected:
    // Goes in the operator's way, by the button on the function panel, so the panel must be the
    // current page. Returning a pointer rules out the ASSERT macros here: a missing button or page
    // gives null, which the caller has to check.
    COutputModeConfig* openOverlay()
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_window->panel()->isEnabled(); }, 10000));
        QToolButton* button =
            functionButton(QCoreApplication::translate("CDeviceConfigWidget", "Overlay"));
        EXPECT_NE(button, nullptr);
        if (!button)
            return nullptr;
        button->click();
        auto* page = qobject_cast<COutputModeConfig*>(m_window->currentPage());
        EXPECT_NE(page, nullptr);
        if (page) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return page->isEnabled(); }, 10000));
        }
        return page;
    }

    std::unique_ptr<OUTPUT_MODE_CONFIG_INFO> held()
    {
        const std::vector<uint8_t> bytes = m_sim->configStore().record(0, MORROW_CMD_DISPLAY, -1);
        auto r = std::make_unique<OUTPUT_MODE_CONFIG_INFO>();
        EXPECT_EQ(bytes.size(), sizeof *r);
        // The size check above does not stop the test, so the copy is bounded by the shorter of
        // the two sizes.
        std::memcpy(r.get(), bytes.data(), std::min(bytes.size(), sizeof *r));
        return r;
    }

    // Call this before the window opens, so that the page's first read already finds the record. A
    // failed ASSERT leaves only this method, not the test that called it.
    void serve(const OUTPUT_MODE_CONFIG_INFO& record)
    {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
        ASSERT_TRUE(m_sim->configStore().setRecord(
            0, MORROW_CMD_DISPLAY, -1, std::vector<uint8_t>(bytes, bytes + sizeof record)));
    }

    // The record the device took with its count-th overlay write.
    std::unique_ptr<OUTPUT_MODE_CONFIG_INFO> written(int count)
    {
        // The window works through Qt's event loop, so queued events are handled on each poll.
        EXPECT_TRUE(waitFor([&] {
            QCoreApplication::processEvents();
            return m_sim->configStore().writeCount(0, MORROW_CMD_DISPLAY) >= count;
        }));
        // This fetches the latest write, which is the count-th only while no further one has
        // followed.
        const std::vector<uint8_t> bytes =
            m_sim->configStore().lastWrite(0, MORROW_CMD_DISPLAY, -1);
        auto r = std::make_unique<OUTPUT_MODE_CONFIG_INFO>();
        EXPECT_EQ(bytes.size(), sizeof *r);
        std::memcpy(r.get(), bytes.data(), std::min(bytes.size(), sizeof *r));
        return r;
    }

    // Whether the device tree shows a channel of this name.
    static bool treeShows(const QString& name)
    {
        // The recursive match starts at the first top-level row and stops at the first hit, so a
        // channel is found at whatever depth it sits.
        QAbstractItemModel* tree = CModelManager::instance()->model(CModelManager::DeviceTree);
        return !tree->match(tree->index(0, 0), Qt::DisplayRole, name, 1,
                            Qt::MatchExactly | Qt::MatchRecursive)
                    .isEmpty();
    }

    void renameAndReopen(const DevSimDevice& device);
};

TEST_F(OverlayRoad, PictureItemsAndANewNameReachTheDevice)
{
    // The program's trees exist before any device, as at start-up.
    CModelManager::instance();
    // A group needs the user's stores open, which the login row follows.
    ASSERT_TRUE(waitFor([&] {
        QCoreApplication::processEvents();
        return !rowsOf(0, 1).isEmpty();
    }));
    const int group = m_gateway->addGroup("yard");
    ASSERT_GT(group, 0);
    const int id = startDevice(recorder(4), OVK_VENDOR_NATIVE, group);
    // The old name has to be in the tree first, so that finding the new one at the end shows a
    // refresh and not a first load.
    EXPECT_TRUE(waitFor([&] {
        QCoreApplication::processEvents();
        return treeShows("CAM01");
    }));
    QTemporaryDir pictures;
    m_gateway->setCapturePath(pictures.path());
    // Starting from the device's own record keeps every field not set here as it was, which the
    // byte comparison near the end relies on.
    auto served = held();
    OverlayChannel& channel = served->channels[0];
    // Places run from 0 to 8192 across the picture, so a title starting at 8192 would lie wholly
    // past the right edge. The page pulls it back until the right edges meet.
    channel.titleArea.left = 8192;
    channel.titleArea.top = 0;
    channel.titleArea.enabled = 1;
    channel.maskAreas[1] = OverlayArea{{}, 0, 0, 2048, 2048, 0, 1, {}};
    serve(*served);
    openWindow();
    bind(id, 0);
    COutputModeConfig* page = openOverlay();
    ASSERT_NE(page, nullptr);

    auto* video = page->findChild<QLabel*>("Video");
    // The page can be enabled before its captured picture has arrived, so the picture is awaited
    // separately.
    ASSERT_TRUE(waitFor([&] {
        QCoreApplication::processEvents();
        return !video->pixmap().isNull();
    }));
    EXPECT_EQ(video->pixmap().size(), QSize(500, 350));
    const QRect picture = page->pictureRect();
    COverplayOSDWidget* title = page->titleItem();
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(title->isHidden());
    EXPECT_EQ(title->text(), "CAM01");
    EXPECT_EQ(title->geometry().right(), picture.right());
    EXPECT_EQ(title->y(), picture.y());
    EXPECT_FALSE(page->findChild<QCheckBox*>("checkBoxReginMaskOverLay")->isHidden());
    CRegionalCoverageWidget* mask = page->mask(1);
    ASSERT_NE(mask, nullptr);
    // A quarter of the scale each way: 2048 * 500 / 8192 = 125 wide, and 2048 * 350 / 8192 = 87.5,
    // cut to 87 high.
    EXPECT_EQ(mask->geometry(), QRect(picture.topLeft(), QSize(125, 87)));

    drag(title, QPoint(5, 5), QPoint(-1000, -1000));
    EXPECT_EQ(title->pos(), picture.topLeft());
    // The grip at (60, 40) is well inside the 125 x 87 mask, so the drag moves it and does not
    // resize it.
    drag(mask, QPoint(60, 40), QPoint(1000, 1000));
    // The frameless widget stops a pixel inside its bounds' last column and row.
    EXPECT_EQ(mask->geometry(), QRect(picture.topLeft() + QPoint(374, 262), QSize(125, 87)));
    page->findChild<QLineEdit*>("lineEditChannelName")->setText("Gate 1");
    childButton(page, "Apply")->click();

    const auto got = written(1);
    const OverlayChannel& stored = got->channels[0];
    EXPECT_EQ(stored.titleArea.left, 0);
    EXPECT_EQ(stored.titleArea.top, 0);
    // Pixels go back to the scale rounded down: 374 * 8192 / 500 gives 6127 and 262 * 8192 / 350
    // gives 6132. The far edges are 374 + 125 = 499, giving 8175, and 262 + 87 = 349, giving 8168.
    EXPECT_EQ(stored.maskAreas[1].left, 6127);
    EXPECT_EQ(stored.maskAreas[1].top, 6132);
    EXPECT_EQ(stored.maskAreas[1].right, 8175);
    EXPECT_EQ(stored.maskAreas[1].bottom, 8168);
    EXPECT_EQ(stored.maskAreas[1].enabled, 1);
    EXPECT_STREQ(got->channelNames[0], "Gate 1");
    // Each of the six characters of "Gate 1" takes 16 pixels of width.
    EXPECT_EQ(got->titleBitmapWidth, 16 * 6);
    EXPECT_EQ(got->titleBitmapHeight, 24);
    const uint8_t* bits = got->titleBitmapBits;
    // At one bit a pixel, a 16 x 24 character fills 48 bytes, so six fill 288. One byte other than
    // zero shows that something was drawn.
    EXPECT_TRUE(std::any_of(bits, bits + 48 * 6, [](uint8_t b) { return b != 0; }));
    // Every other byte as served: the time stamp and the first mask, which nobody moved, where
    // the device had them, between the picture's pixels.
    OUTPUT_MODE_CONFIG_INFO& expected = *served;
    // Only left and top change: the title's other fields must come back as served.
    expected.channels[0].titleArea.left = 0;
    expected.channels[0].maskAreas[1] = stored.maskAreas[1];
    std::strcpy(expected.channelNames[0], "Gate 1");
    expected.titleBitmapWidth = got->titleBitmapWidth;
    expected.titleBitmapHeight = got->titleBitmapHeight;
    // Just the 288 bytes in use are taken over, so the rest of the bitmap buffer must still match
    // the served record.
    std::memcpy(expected.titleBitmapBits, got->titleBitmapBits, 48 * 6);
    EXPECT_EQ(std::memcmp(&expected, got.get(), sizeof expected), 0);
    EXPECT_TRUE(waitForTip(" Save Config Success"));

    // The program's trees ask for the names again and show the new one.
    EXPECT_TRUE(waitFor([&] {
        QCoreApplication::processEvents();
        return treeShows("Gate 1");
    }));
}

TEST_F(OverlayRoad, NameTheDeviceFindsTooLongIsToldAndNamesReadAgain)
{
    const int id = startDevice(recorder(4));
    openWindow();
    bind(id, 0);
    COutputModeConfig* page = openOverlay();
    ASSERT_NE(page, nullptr);
    // The spy counts from here, after the page has loaded, so requests for names made while
    // opening do not satisfy the wait below.
    QSignalSpy asked(CModelManager::instance(), &CModelManager::getChannelName);
    page->findChild<QLineEdit*>("lineEditChannelName")
        ->setText("A channel name of thirty-two chars");
    childButton(page, "OK")->click();
    // OK returns to the panel at once, before the device's answer is known. The refusal therefore
    // reaches the operator as a tip.
    EXPECT_EQ(m_window->currentPage(), m_window->panel());
    EXPECT_TRUE(waitForTip("channel name is too long"));
    EXPECT_FALSE(m_tips.contains(" Save Config Unknow Error"));
    EXPECT_TRUE(waitFor([&] {
        QCoreApplication::processEvents();
        return !asked.isEmpty();
    }));
    // The refused save must leave no trace: no write counted and the old name still in the record.
    EXPECT_EQ(m_sim->configStore().writeCount(0, MORROW_CMD_DISPLAY), 0);
    EXPECT_STREQ(held()->channelNames[0], "CAM01");
}

// The device draws its channel's name as the title: after a rename the page shows the new name on
// the picture when it is opened again.
void OverlayRoad::renameAndReopen(const DevSimDevice& device)
{
    const int id = startDevice(device);
    openWindow();
    bind(id, 0);
    COutputModeConfig* page = openOverlay();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->titleItem()->text(), "CAM01");
    page->findChild<QLineEdit*>("lineEditChannelName")->setText("Gate 1");
    childButton(page, "OK")->click();
    // Called for its wait and size check alone; the record it returns is not used.
    written(1);
    EXPECT_TRUE(waitForTip(" Save Config Success"));
    // The page sends the title text back as served, as the byte comparison in the first test
    // shows, so the new text here is the device's own doing.
    EXPECT_STREQ(held()->channels[0].titleText, "Gate 1");

    // Opening again finds the page anew from the panel, to which OK has returned.
    page = openOverlay();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->findChild<QLineEdit*>("lineEditChannelName")->text(), "Gate 1");
    EXPECT_EQ(page->titleItem()->text(), "Gate 1");
}

TEST_F(OverlayRoad, RenamedCamerasTitleFollowsItsName)
{
    // Type and serial are changed before the device starts, so the window meets it as a
    // one-channel camera from the beginning.
    DevSimDevice camera = recorder(1);
    camera.serial = "SNCAM";
    camera.deviceType = 2;
    renameAndReopen(camera);
}

TEST_F(OverlayRoad, RenamedRecordersTitleFollowsItsName)
{
    // The same steps on a four-channel recorder, left as the fixture builds it.
    renameAndReopen(recorder(4));
}
