// The "Encode Config" function: its container around the encode page, and the bit-rate lists
// that travel between that page, the window and the library.
#include "cencodeconfig.h"
#include "cencodemediaconfig.h"
#include "configfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>
#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// Stands in for the encode page: counts saves and hears the lists it is handed.
class MediaStandIn : public CConfigPageBase
{
    Q_OBJECT

public:
    // The local pointer only receives the binding and is gone afterwards; the test reaches the
    // buffer through configBuffer(), so the page has one ENCODE_CONFIG_INFO to point at when it
    // asks for rates.
    MediaStandIn()
    {
        char* record = nullptr;
        bindConfigBuffer(OVK_CFG_ENCODE, &record, int(sizeof(ENCODE_CONFIG_INFO)));
    }

    void onSaveConfig() override { ++saves; }

    int saves = 0;
    // Both slots append to the same list as text, so one comparison checks the arguments and the
    // order of the calls together.
    QStringList heard;

signals:
    // The test emits these two itself, as the real page does when the operator changes a setting,
    // and expects the container's signals of the same names to repeat them.
    void getCodeStearmValue(char* record, int channel, int stream, int* list);
    void getCodeStreamValueByFrameChanged(char* record, int channel, char* format, int stream,
                                          int* list);

public slots:
    // Only the first byte of the list is noted: a relay that passed on another buffer or mixed up
    // the arguments would already show there.
    void onUpdateEncodeBitRateValue(int stream, char* list, int value)
    {
        heard << QString("rate %1 %2 %3").arg(stream).arg(int(list[0])).arg(value);
    }
    void onUpdateQualifiedRate(int stream, char* list)
    {
        heard << QString("qualified %1 %2").arg(stream).arg(int(list[0]));
    }
};

} // namespace

TEST_F(ConfigFixture, EncodeContainerRelaysItsPageAndActsOnIt)
{
    // Created without a parent and never deleted here: once the container is an ancestor of the
    // page, Qt's ownership deletes the page with it.
    auto* page = new MediaStandIn;
    CEncodeConfig container(nullptr, page);
    EXPECT_TRUE(container.isAncestorOf(page));
    ASSERT_EQ(container.tabs()->count(), 1);
    EXPECT_EQ(container.tabs()->tabText(0), "Media");

    char list[128] = {7};
    emit container.updateEncodeBitRateValue(1, list, 512);
    emit container.updateQualifiedRate(0, list);
    EXPECT_EQ(page->heard, QStringList({"rate 1 7 512", "qualified 0 7"}));
    QStringList asked;
    // The pointer itself is compared with the page's buffer, so the leading "1" means that the
    // record came through as the same address and not as a copy.
    QObject::connect(&container, &CEncodeConfig::getCodeStearmValue,
                     [&](char* record, int channel, int stream, int*) {
                         asked << QString("rates %1 %2 %3")
                                      .arg(record == page->configBuffer())
                                      .arg(channel)
                                      .arg(stream);
                     });
    QObject::connect(
        &container, &CEncodeConfig::getCodeStreamValueByFrameChanged,
        [&](char*, int channel, char* shown, int stream, int*) {
            asked << QString("by frame %1 %2 %3").arg(channel).arg(stream).arg(int(shown[0]));
        });
    // The 5 is a marker for the format argument, as the 7 above is for the list, so that a relay
    // handing over the wrong pointer is noticed.
    char format[8] = {5};
    emit page->getCodeStearmValue(page->configBuffer(), 3, 1, nullptr);
    emit page->getCodeStreamValueByFrameChanged(page->configBuffer(), 2, format, 0, nullptr);
    EXPECT_EQ(asked, QStringList({"rates 1 3 1", "by frame 2 0 5"}));

    // Every showing starts on the first tab.
    container.tabs()->addTab(new QWidget, "Other");
    // Two rounds, since the first showing of a widget and a later one after hide() can take
    // different paths. Tab 1 is selected before each, so the 0 can only come from the showing.
    for (int shown = 0; shown < 2; ++shown) {
        container.tabs()->setCurrentIndex(1);
        container.show();
        EXPECT_EQ(container.tabs()->currentIndex(), 0);
        container.hide();
    }

    QSignalSpy returned(&container, &CEncodeConfig::returnToMainPanel);
    // The numbers are running totals over the three presses, so their order matters: Apply saves
    // without leaving, OK saves a second time and leaves, Cancel leaves a second time and the
    // saves stay at 2.
    const struct
    {
        const char* button;
        int saves;
        int returns;
    } presses[] = {{"Apply", 1, 0}, {"OK", 2, 1}, {"Cancel", 2, 2}};
    for (const auto& press : presses) {
        childButton(&container, press.button)->click();
        EXPECT_EQ(page->saves, press.saves) << press.button;
        EXPECT_EQ(returned.count(), press.returns) << press.button;
    }
}

TEST_F(ConfigFixture, EncodeConfigOpensForAChannelAndItsListsTravelThroughTheWindow)
{
    const int id = startDevice(recorder());
    openWindow();
    bind(id, 0);
    auto* encode = qobject_cast<CEncodeConfig*>(m_window->functionPage(EncodeFunction));
    ASSERT_NE(encode, nullptr);
    EXPECT_EQ(encode->parent(), m_window);
    functionButton("Encode Config")->click();
    EXPECT_EQ(m_window->currentPage(), encode);
    // The page's read brings the two lists of its own first.
    auto* media = encode->findChild<CEncodeMediaConfig*>();
    ASSERT_NE(media, nullptr);
    // Both lists must be in before the listeners below are connected; a list of the page's own
    // read that came later would end up in heard and break the exact comparisons. The predicate
    // processes events because the answers are delivered through the event loop.
    ASSERT_TRUE(waitFor([&] {
        QCoreApplication::processEvents();
        return media->findChild<QComboBox*>("comboBoxBitRateMain")->count() > 0 &&
               media->findChild<QComboBox*>("comboBoxBitRateExtra")->count() > 0;
    }));

    // A bit-rate query goes out for the bound device and its answer comes back to the
    // container.
    QStringList heard;
    QObject::connect(encode, &CEncodeConfig::updateEncodeBitRateValue,
                     [&](int stream, char*, int) { heard << QString("rates %1").arg(stream); });
    QObject::connect(encode, &CEncodeConfig::updateQualifiedRate, [&](int stream, char* list) {
        heard << QString("qualified %1 %2").arg(stream).arg(int(list[0]));
    });
    // A blank record is enough, as only the stream number of the answer is checked. It lives to
    // the end of the test, well past the wait for the answer.
    std::vector<char> record(sizeof(ENCODE_CONFIG_INFO), 0);
    emit encode->getCodeStearmValue(record.data(), 0, 1, nullptr);
    ASSERT_TRUE(waitFor([&] {
        QCoreApplication::processEvents();
        return !heard.isEmpty();
    }));
    EXPECT_EQ(heard, QStringList{"rates 1"});
    // The window's slot is called directly with a list of 128 nines for stream 1, so the container
    // must have passed it on by the time the call returns and no wait is needed.
    m_window->onUpdateQualifiedRate(id, 0, 1, QByteArray(128, 9));
    EXPECT_EQ(heard, QStringList({"rates 1", "qualified 1 9"}));

    childButton(encode, "Cancel")->click();
    EXPECT_EQ(m_window->currentPage(), m_window->panel());
}

namespace {

// Gives the entries in the order shown, so comparisons also check the sorting; a list without
// entries gives an empty result.
QStringList itemTexts(const QComboBox* combo)
{
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i)
        shown << combo->itemText(i);
    return shown;
}

} // namespace

// Drives the real window and page against the simulated device. Since answers come later than the
// clicks that cause them, the class counts requests, answers and loaded lists, and its helpers
// wait on those counts instead of on fixed times.
class EncodeRoad : public ConfigFixture
{
protected:
    // Opens "Encode Config" on channel 0 of a one-channel device, whose encode record `edit`
    // changes first; the page once its record and both bit-rate lists came.
    CEncodeMediaConfig* openEncode(const std::function<void(ENCODE_CONFIG_INFO&)>& edit = {})
    {
        const int id = startDevice(recorder(1));
        if (edit) {
            // The change is made on a copy and stored before the window opens, so the page's very
            // first read already brings the edited record.
            std::vector<uint8_t> seeded = served();
            edit(*reinterpret_cast<ENCODE_CONFIG_INFO*>(seeded.data()));
            EXPECT_TRUE(m_sim->configStore().setRecord(0, MORROW_CMD_ENCODE, -1, seeded));
        }
        openWindow();
        bind(id, 0);
        functionButton("Encode Config")->click();
        auto* page = m_window->findChild<CEncodeMediaConfig*>();
        EXPECT_NE(page, nullptr);
        if (!page)
            return nullptr;
        // An enabled page only says that the record came; the bit-rate lists arrive separately, so
        // both must have entries before a test may look at them.
        EXPECT_TRUE(waitFor([&] {
            QCoreApplication::processEvents();
            return page->isEnabled() && list(page, "comboBoxBitRateMain")->count() > 0 &&
                   list(page, "comboBoxBitRateExtra")->count() > 0;
        }));
        // Connected only now, so the lists of the first load are not counted and m_requests and
        // m_answers start level at 0, which settle() depends on.
        const auto asked = [this] { ++m_requests; };
        QObject::connect(page, &CEncodeMediaConfig::getCodeStearmValue, asked);
        QObject::connect(page, &CEncodeMediaConfig::getCodeStreamValueByFrameChanged, asked);
        QObject::connect(m_window, &CDeviceConfigWidget::updateEncodeBitRateValue,
                         [this] { ++m_answers; });
        QObject::connect(m_window, &CDeviceConfigWidget::updateQualifiedRate,
                         [this] { ++m_loadLists; });
        return page;
    }

    // Leaves the function and opens it again: the page reads the record anew and gets the
    // lists of both streams for it.
    bool reopen(CEncodeMediaConfig* page)
    {
        // Cancel leaves without writing, so what the page shows afterwards comes from the device.
        // The panel must be enabled again before the next click, because Qt ignores click() on a
        // disabled button.
        childButton(container(), "Cancel")->click();
        if (!QTest::qWaitFor([&] { return m_window->panel()->isEnabled(); }, 10000))
            return false;
        // Taken before the click so that no list can slip in uncounted. One list comes for each
        // stream, hence the 2 below; waiting for the enabled page alone could end before they are
        // in.
        const int before = m_loadLists;
        functionButton("Encode Config")->click();
        return waitFor([&] {
            QCoreApplication::processEvents();
            return page->isEnabled() && m_loadLists == before + 2;
        });
    }

    // Apply, and the device has taken the record.
    bool apply()
    {
        // The count is read before the click and compared afterwards, which makes the helper
        // usable several times in one test, whatever number of writes went before.
        const int before = m_sim->configStore().writeCount(0, MORROW_CMD_ENCODE);
        childButton(container(), "Apply")->click();
        return waitFor([&] {
            QCoreApplication::processEvents();
            return m_sim->configStore().writeCount(0, MORROW_CMD_ENCODE) == before + 1;
        });
    }

    // Waits until every bit-rate request of the page has its answer.
    bool settle()
    {
        // Compares totals instead of waiting for one answer, because an answer can make the page
        // ask again: the one for a new main resolution recomputes the extra stream. Requests are
        // counted while setCurrentIndex() runs, so they are known before this is called; with none
        // open it returns at once.
        return waitFor([&] {
            QCoreApplication::processEvents();
            return m_answers == m_requests;
        });
    }

    // Searches all descendants by object name and gives null when there is none, so a renamed
    // widget makes the callers crash on the result instead of failing an expectation.
    static QComboBox* list(QWidget* page, const char* name)
    {
        return page->findChild<QComboBox*>(QLatin1String(name));
    }

    // The Apply, OK and Cancel buttons belong to the container and not to the encode page, so the
    // tests press them through this widget.
    QWidget* container() const { return m_window->functionPage(EncodeFunction); }

    // Returns a copy of what the device holds, which tests may edit freely to build an expected
    // record. The resize keeps the later casts to ENCODE_CONFIG_INFO within the buffer even when
    // the size check has failed.
    std::vector<uint8_t> served()
    {
        std::vector<uint8_t> bytes = m_sim->configStore().record(0, MORROW_CMD_ENCODE, -1);
        EXPECT_EQ(bytes.size(), sizeof(ENCODE_CONFIG_INFO));
        bytes.resize(sizeof(ENCODE_CONFIG_INFO));
        return bytes;
    }

    int m_requests = 0;
    int m_answers = 0;
    // Counts the lists that follow a read, apart from m_answers, since no request of the page
    // stands behind them and they would upset the balance in settle().
    int m_loadLists = 0;
};

TEST_F(EncodeRoad, ChangesReachTheDeviceWithEveryOtherByteAsServed)
{
    CEncodeMediaConfig* page = openEncode();
    ASSERT_NE(page, nullptr);
    // devsim serves 1080P at 25 (quality 4) and CIF at 15 (quality 3).
    EXPECT_EQ(itemTexts(list(page, "comboBoxResolutionMain")),
              QStringList({"D1", "CIF", "QCIF", "AHD-M/720P", "AHD-H/1080P"}));
    EXPECT_EQ(list(page, "comboBoxResolutionMain")->currentText(), "AHD-H/1080P");
    EXPECT_EQ(list(page, "comboBoxResolutionExtra")->currentText(), "CIF");
    EXPECT_EQ(list(page, "comboBoxFPSExtra")->currentText(), "15");
    // The library's lists: six rates from two below the stream's need.
    EXPECT_EQ(itemTexts(list(page, "comboBoxBitRateMain")),
              QStringList({"2048", "2560", "3072", "3584", "4096", "5120"}));
    EXPECT_EQ(list(page, "comboBoxBitRateMain")->currentText(), "4096");
    // The extra stream's stored 512 Kb/s is more than its settings need: shown as stored.
    EXPECT_EQ(itemTexts(list(page, "comboBoxBitRateExtra")),
              QStringList({"32", "48", "64", "80", "96", "128", "512"}));
    EXPECT_EQ(list(page, "comboBoxBitRateExtra")->currentText(), "512");

    // "AHD-M/720P" refills the main list and leaves room for 25 extra frames; back to
    // "AHD-H/1080P", 1,160,000 pixels a second are left: 11 frames of CIF.
    QComboBox* mainResolution = list(page, "comboBoxResolutionMain");
    // Positions 3 and 4 are those of the two AHD entries in the list checked above. Each step is
    // settled before the next, because both the refilled rates and the new extra frame-rate list
    // only exist once the answer is in.
    mainResolution->setCurrentIndex(3);
    ASSERT_TRUE(settle());
    EXPECT_EQ(itemTexts(list(page, "comboBoxBitRateMain")),
              QStringList({"896", "1024", "1280", "1536", "1792", "2048"}));
    EXPECT_EQ(list(page, "comboBoxFPSExtra")->count(), 25);
    mainResolution->setCurrentIndex(4);
    ASSERT_TRUE(settle());
    EXPECT_EQ(itemTexts(list(page, "comboBoxResolutionExtra")),
              QStringList({"D1", "HD1", "CIF", "QCIF"}));
    EXPECT_EQ(list(page, "comboBoxResolutionExtra")->currentText(), "CIF");
    EXPECT_EQ(list(page, "comboBoxFPSExtra")->count(), 11);
    EXPECT_EQ(list(page, "comboBoxFPSExtra")->currentText(), "11");

    // The frame-rate and quality lists start at 1 and the I-frame interval list at 2, so positions
    // 7, 5 and 3 mean 8, 6 and 5, the values expected in the record below.
    list(page, "comboBoxFPSExtra")->setCurrentIndex(7);
    list(page, "comboBoxQualityExtra")->setCurrentIndex(5);
    list(page, "comboBoxIFrameInterExtra")->setCurrentIndex(3);
    page->findChild<QCheckBox*>("checkBoxAudioExtra")->setChecked(true);
    ASSERT_TRUE(settle());
    // The rates are taken from the lists as shown, since the library picks them; what is tested is
    // that the shown values are the ones written.
    const int mainRate = list(page, "comboBoxBitRateMain")->currentText().toInt();
    const int extraRate = list(page, "comboBoxBitRateExtra")->currentText().toInt();
    EXPECT_GT(extraRate, 0);

    // Must be fetched before OK is pressed: it is the device's record from before the write, and
    // the lines below put in just the fields that may differ.
    std::vector<uint8_t> expected = served();
    auto* record = reinterpret_cast<ENCODE_CONFIG_INFO*>(expected.data());
    childButton(container(), "OK")->click();
    EXPECT_EQ(m_window->currentPage(), m_window->panel());
    ASSERT_TRUE(waitFor([&] {
        QCoreApplication::processEvents();
        return m_sim->configStore().writeCount(0, MORROW_CMD_ENCODE) == 1;
    }));
    EncodeStream& extra = record->encodeChannels[0].extraStream;
    extra.format.frameRate = 8;
    extra.format.quality = 6;
    extra.format.iFrameInterval = 5;
    extra.format.bitRate = extraRate;
    extra.audioEnable = 1;
    record->encodeChannels[0].mainStream.format.bitRate = mainRate;
    // The profile row offers the mask's three, the third chosen: written without a code.
    record->channelProfiles[0].profile = 3;
    record->channelProfiles[0].profileCode = 0;
    // The page replaces the device's offer for the extra stream by its own: flags 0, 1, 3 and 4
    // are the D1, HD1, CIF and QCIF listed above.
    std::memset(record->extraResolutionFlags, 0, sizeof record->extraResolutionFlags);
    for (int res : {0, 1, 3, 4})
        record->extraResolutionFlags[res] = 1;
    const std::vector<uint8_t> written = m_sim->configStore().lastWrite(0, MORROW_CMD_ENCODE, -1);
    ASSERT_EQ(written.size(), expected.size());
    // This form of std::mismatch reads the second range as far as the first one goes, so the sizes
    // had to be asserted equal. The message dereferences the iterators only on a failure, when
    // they do not stand at the end.
    const auto differs = std::mismatch(written.begin(), written.end(), expected.begin());
    EXPECT_TRUE(differs.first == written.end())
        << "byte " << (differs.first - written.begin()) << ": " << int(*differs.first)
        << " written, " << int(*differs.second) << " expected";
}

// A stream's settings get the same bit-rate list right after the operator changed them and
// after they were saved and read back, with the rate saved from it shown.
TEST_F(EncodeRoad, ListsAfterAChangeAreTheListsAfterAReload)
{
    CEncodeMediaConfig* page = openEncode();
    ASSERT_NE(page, nullptr);
    // The cases build on each other, as they share one page and one device: "CIF" at 20, for
    // example, starts from the "AHD-M/720P" at 10 saved by the case before. Changing their order
    // changes what is tested.
    const struct
    {
        const char* stream;
        const char* resolution; // left as it is when null
        const char* fps;
    } cases[] = {
        {"Main", nullptr, "10"},      {"Main", nullptr, "5"}, {"Main", nullptr, "25"},
        {"Main", "AHD-M/720P", "10"}, {"Main", "CIF", "20"},  {"Main", "AHD-H/1080P", "1"},
        {"Extra", nullptr, "5"},      {"Extra", "D1", "2"},   {"Extra", "QCIF", "10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.stream << " " << (c.resolution ? c.resolution : "") << " at " << c.fps);
        const QString stream = QLatin1String(c.stream);
        // Joins the widget's base name and the stream, "comboBoxFPS" and "Main" for example. The
        // temporary byte array lives until list() has returned, so the pointer stays valid for the
        // search.
        const auto named = [&](const char* what) {
            return list(page, (QLatin1String(what) + stream).toLatin1().constData());
        };
        if (c.resolution) {
            const int at = named("comboBoxResolution")->findText(QLatin1String(c.resolution));
            ASSERT_GE(at, 0);
            named("comboBoxResolution")->setCurrentIndex(at);
            ASSERT_TRUE(settle());
        }
        const int fps = named("comboBoxFPS")->findText(QLatin1String(c.fps));
        ASSERT_GE(fps, 0);
        named("comboBoxFPS")->setCurrentIndex(fps);
        ASSERT_TRUE(settle());
        // Copied before the save, since the reload fills the same widgets again. As std::string
        // the texts are readable in a failure message.
        const std::string changed = itemTexts(named("comboBoxBitRate")).join(' ').toStdString();
        const std::string picked = named("comboBoxBitRate")->currentText().toStdString();
        // With an empty selection the comparison after the reload would also hold for two empty
        // lists and prove nothing.
        ASSERT_FALSE(picked.empty());

        ASSERT_TRUE(apply());
        ASSERT_TRUE(reopen(page));
        EXPECT_EQ(named("comboBoxFPS")->currentText(), QLatin1String(c.fps));
        EXPECT_EQ(itemTexts(named("comboBoxBitRate")).join(' ').toStdString(), changed);
        EXPECT_EQ(named("comboBoxBitRate")->currentText().toStdString(), picked);
    }
}

// A rate the device holds that the list for its settings does not offer is shown as it is, and
// a plain Apply gives it back unchanged.
TEST_F(EncodeRoad, AStoredRateOutsideTheListIsShownAndSavedAsStored)
{
    // The lists for the stored settings run 2,048-5,120 and 32-128.
    CEncodeMediaConfig* page = openEncode([](ENCODE_CONFIG_INFO& record) {
        // 8192 lies above every listed rate and must be added at the end; 100 lies between 96 and
        // 128 and must be put between them, so both kinds of place are covered.
        record.encodeChannels[0].mainStream.format.bitRate = 8192;
        record.encodeChannels[0].extraStream.format.bitRate = 100;
    });
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(itemTexts(list(page, "comboBoxBitRateMain")),
              QStringList({"2048", "2560", "3072", "3584", "4096", "5120", "8192"}));
    EXPECT_EQ(list(page, "comboBoxBitRateMain")->currentText(), "8192");
    EXPECT_EQ(itemTexts(list(page, "comboBoxBitRateExtra")),
              QStringList({"32", "48", "64", "80", "96", "100", "128"}));
    EXPECT_EQ(list(page, "comboBoxBitRateExtra")->currentText(), "100");

    ASSERT_TRUE(apply());
    const std::vector<uint8_t> written = m_sim->configStore().lastWrite(0, MORROW_CMD_ENCODE, -1);
    ASSERT_EQ(written.size(), sizeof(ENCODE_CONFIG_INFO));
    const auto* sent = reinterpret_cast<const ENCODE_CONFIG_INFO*>(written.data());
    EXPECT_EQ(sent->encodeChannels[0].mainStream.format.bitRate, 8192);
    EXPECT_EQ(sent->encodeChannels[0].extraStream.format.bitRate, 100);
}

TEST_F(EncodeRoad, CancelSendsNothing)
{
    CEncodeMediaConfig* page = openEncode();
    ASSERT_NE(page, nullptr);
    // The stored quality 3 stands at position 2, so this is a real change that the page writes to
    // its own record and asks rates for; the second read must show position 2 again.
    list(page, "comboBoxQualityExtra")->setCurrentIndex(0);
    ASSERT_TRUE(settle());
    childButton(container(), "Cancel")->click();
    EXPECT_EQ(m_window->currentPage(), m_window->panel());
    // A read comes after any write on the device's line: the device still holds quality 3.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_window->panel()->isEnabled(); }, 10000));
    functionButton("Encode Config")->click();
    ASSERT_TRUE(waitFor([&] {
        QCoreApplication::processEvents();
        return page->isEnabled();
    }));
    EXPECT_EQ(list(page, "comboBoxQualityExtra")->currentIndex(), 2);
    EXPECT_EQ(m_sim->configStore().writeCount(0, MORROW_CMD_ENCODE), 0);
}

#include "test_encodeconfig.moc"
