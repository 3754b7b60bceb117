// The playback page's search forms over the real models and library: their parts, the checks a
// search makes of its span, the signals a search sends in order with the Device form's serial,
// and the queries answered by an emulated device and the local store, shown by the record list.
#include "cplaybackrecordlist.h"
#include "cplaybacksearchdevice.h"
#include "cplaybacksearchlocal.h"
#include "onvifdevicesim.h"
#include "recordstore.h"
#include "tipplaces.h"
#include "treefixture.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

namespace {

// The native record search request (docs/wire-protocol.md) and a device's refusal of it.
constexpr int kFindRequest = 100;
// FailedSearchesAddNoRow hands this code to the simulator, and the user then reads it as "Refused
// by Device".
constexpr int32_t kFindRefused = -10002;

// The year is fixed so that the expected spans don't move with the day of the run. Without a time
// zone the result is local time, which matters where a test turns it into epoch seconds.
QDateTime at(int month, int day, int hour, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute, second));
}

// Failures print the texts rather than their bytes.
std::string lines(const QStringList& entries)
{
    return entries.join(QLatin1Char('\n')).toStdString();
}

// Expected lines are compared with the log character for character, so times go through QVariant's
// own text conversion rather than a format spelled out here.
QString argument(const QDateTime& time)
{
    return QVariant(time).toString();
}

// Each test gets a connected recorder "hall" in the group "yard" and both forms on screen. The
// record list is left out until a test calls wireList(), so without it the queries are logged but
// the fixture passes them to nobody.
class SearchForms : public DeviceTreeFixture
{
protected:
    void SetUp() override
    {
        // The base comes first because the group and the recorder are added through it. A failed
        // ASSERT in there leaves only the base's own SetUp, hence the check before going on.
        DeviceTreeFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_yard = addGroup("yard");
        m_hall = addConnected(m_yard, Recorder, "hall");
        m_device = std::make_unique<CPlaybackSearchDevice>();
        m_local = std::make_unique<CPlaybackSearchLocal>();
        for (QWidget* form :
             {static_cast<QWidget*>(m_device.get()), static_cast<QWidget*>(m_local.get())}) {
            // The forms are given a size and shown so that their layouts are applied;
            // PartsAndStartingValues compares the Search button's real width with the form's.
            form->resize(180, 600);
            form->show();
        }
    }

    void TearDown() override
    {
        // The reverse of the set-up: the list goes before the forms that feed it, and the base
        // last, so that no widget still shows the device tree when the base takes its share down.
        m_list.reset();
        m_device.reset();
        m_local.reset();
        DeviceTreeFixture::TearDown();
    }

    // Checks exactly these channels of the hall.
    void check(std::initializer_list<int> channels)
    {
        // Every box is cleared first, so checks made earlier in the same test don't carry over and
        // an empty list leaves nothing checked. Channels count from 0 here but from 1 in names and
        // tips: check({2}) leads to a tip about "channel:3".
        QStandardItemModel* tree = model(CM::CheckDeviceTree);
        for (int row = 0; row < tree->rowCount(); ++row)
            CModelManager::setCheckStateRecursive(tree->item(row), false);
        for (int c : channels)
            channel(CM::CheckDeviceTree, m_hall, c)->setCheckState(Qt::Checked);
    }

    static void setSpan(CRecordSearchForm* form, const QDateTime& begin, const QDateTime& end)
    {
        form->beginEdit()->setDateTime(begin);
        form->endEdit()->setDateTime(end);
    }

    // Found by object name, null when there is none. PartsAndStartingValues asserts that both
    // forms have it; the other tests click it without asking.
    static QToolButton* searchButton(QWidget* form)
    {
        return form->findChild<QToolButton*>(QStringLiteral("CommonToolButton"));
    }

    // The record list, fed as the playback page feeds it.
    void wireList()
    {
        // Call this before the first search of a test. A query then runs from the form to the
        // gateway, and the answers come back through recordSearched into the list.
        m_list = std::make_unique<CPlaybackRecordList>(256);
        m_list->onGetRecordSource(1);
        QObject::connect(m_device.get(), &CPlaybackSearchDevice::queryRecord, m_gateway,
                         &CGlobalLogic::queryDeviceRecord);
        QObject::connect(m_local.get(), &CPlaybackSearchLocal::queryRecord, m_gateway,
                         &CGlobalLogic::queryLocalRecordByChannel);
        // The connections need a plain pointer. Qt drops them when either end is destroyed, so
        // TearDown only has to delete the objects.
        CPlaybackRecordList* list = m_list.get();
        // Both forms clear the same list, so a search in one also removes the rows the other
        // brought.
        QObject::connect(m_device.get(), &CPlaybackSearchDevice::preSearchRecord, list,
                         &CPlaybackRecordList::onClearRecordList);
        QObject::connect(m_local.get(), &CPlaybackSearchLocal::preSearchRecord, list,
                         &CPlaybackRecordList::onClearRecordList);
        // Wired for the Device form alone: it has the Type box, and a Local search sends no type
        // signal, as SpanChecksComeFirst shows.
        QObject::connect(m_device.get(), &CPlaybackSearchDevice::recordTypeSearch, list,
                         &CPlaybackRecordList::onRecordTypeSearch);
        QObject::connect(m_gateway, &CGlobalLogic::recordSearched, list,
                         &CPlaybackRecordList::onRecordSearched);
    }

    // The query a form sends for a channel of the hall, as the log writes it.
    QString deviceQuery(int c, const QDateTime& begin, const QDateTime& end, int type,
                        int serial) const
    {
        // Each arg() call fills the lowest marker still open, so the calls must keep the order of
        // the signal's parameters: device, channel, begin, end, type, serial.
        return QStringLiteral("queryRecord(%1,%2,%3,%4,%5,%6)")
            .arg(m_hall)
            .arg(c)
            .arg(argument(begin), argument(end))
            .arg(type)
            .arg(serial);
    }
    QString localQuery(int c, const QDateTime& begin, const QDateTime& end) const
    {
        // The Local form's signal is one argument shorter: it has no serial, and its last argument
        // is expected to be 0 in every search.
        return QStringLiteral("queryRecord(%1,%2,%3,%4,0)")
            .arg(m_hall)
            .arg(c)
            .arg(argument(begin), argument(end));
    }

    int m_yard = 0;
    int m_hall = 0;
    std::unique_ptr<CPlaybackSearchDevice> m_device;
    std::unique_ptr<CPlaybackSearchLocal> m_local;
    // Null until wireList() makes it.
    std::unique_ptr<CPlaybackRecordList> m_list;
    // The serial the Device form's next search carries.
    int m_serialSeen = 0;
};

TEST_F(SearchForms, PartsAndStartingValues)
{
    const QDate today = QDate::currentDate();
    struct Form
    {
        CRecordSearchForm* form;
        const char* objectName;
        int treeMode;
        // Row of the begin edit; the end follows, then Search.
        int beginRow;
        int columns;
    };
    // The Device form's Type box takes row 2 and pushes its begin edit to row 3; the Local form
    // starts its edits at row 2. Search therefore stands in row 5 and row 4.
    const Form forms[] = {
        {m_device.get(), "PlaybackSearchDevice", CDeviceTree::DeviceRecordMode, 3, 2},
        {m_local.get(), "PlaybackSearchLocal", CDeviceTree::LocalRecordMode, 2, 3},
    };
    for (const Form& f : forms) {
        SCOPED_TRACE(f.objectName);
        EXPECT_EQ(f.form->objectName(), f.objectName);
        auto* grid = qobject_cast<QGridLayout*>(f.form->layout());
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->spacing(), 0);
        EXPECT_EQ(grid->contentsMargins(), QMargins());
        // itemAtPosition gives null for an empty cell. Passing that on lets a missing part fail an
        // expectation instead of crashing the test.
        const auto widgetAt = [&](int row, int column) {
            QLayoutItem* item = grid->itemAtPosition(row, column);
            return item ? item->widget() : nullptr;
        };
        auto* tree = qobject_cast<CDeviceTreeWidget*>(widgetAt(0, 0));
        ASSERT_TRUE(tree);
        EXPECT_EQ(viewOf(tree)->model(), model(CM::CheckDeviceTree));
        // Row 1 stays empty in both forms, between the tree and the first input.
        EXPECT_EQ(grid->itemAtPosition(1, 0), nullptr);
        for (const auto& [offset, text] : {std::pair{0, "Begin"}, std::pair{1, "End"}}) {
            auto* label = qobject_cast<QLabel*>(widgetAt(f.beginRow + offset, 0));
            ASSERT_TRUE(label) << text;
            EXPECT_EQ(label->text(), text);
            EXPECT_EQ(label->width(), 45);
        }
        EXPECT_EQ(widgetAt(f.beginRow, 1), f.form->beginEdit());
        EXPECT_EQ(widgetAt(f.beginRow + 1, 1), f.form->endEdit());
        EXPECT_EQ(f.form->beginEdit()->dateTime(), QDateTime(today, QTime(0, 0, 0)));
        EXPECT_EQ(f.form->endEdit()->dateTime(), QDateTime(today, QTime(23, 59, 59)));
        EXPECT_EQ(f.form->panelType(), 0);

        QToolButton* search = searchButton(f.form);
        ASSERT_TRUE(search);
        // itemAtPosition answers for any cell an item covers. Being found in the last column and
        // being as wide as the whole form together show that the button spans the columns.
        EXPECT_EQ(widgetAt(f.beginRow + 2, f.columns - 1), search);
        EXPECT_EQ(search->text(), "Search");
        EXPECT_EQ(search->height(), 30);
        EXPECT_EQ(search->width(), f.form->width());
    }
    auto* typeLabel = qobject_cast<QLabel*>(
        static_cast<QGridLayout*>(m_device->layout())->itemAtPosition(2, 0)->widget());
    ASSERT_TRUE(typeLabel);
    EXPECT_EQ(typeLabel->text(), "Type");
}

TEST_F(SearchForms, TypeBoxShowsTheRecordColoursOfTheSkin)
{
    QComboBox* box = m_device->typeBox();
    EXPECT_EQ(static_cast<QGridLayout*>(m_device->layout())->itemAtPosition(2, 1)->widget(), box);
    EXPECT_EQ(box->currentIndex(), 0);
    EXPECT_EQ(box->iconSize(), QSize(20, 20));
    const struct
    {
        const char* text;
        // "All" has no colour of its own, so its swatch has to be fully transparent.
        std::optional<SkinColorKey> colour;
    } rows[] = {
        {"All", std::nullopt},
        {"IOAlarm", SkinColorKey::RecordIOAlarm},
        {"MotionAlarm", SkinColorKey::RecordMotion},
        {"Regular", SkinColorKey::RecordRegular},
        {"Manual", SkinColorKey::RecordManual},
    };
    ASSERT_EQ(box->count(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(rows[i].text);
        EXPECT_EQ(box->itemText(i), rows[i].text);
        // The data equals the row, so the row picked in the box is also the type number in the
        // query: row 3, "Regular", is sent as type 3.
        EXPECT_EQ(box->itemData(i).toInt(), i);
        const QImage swatch = box->itemIcon(i).pixmap(20, 20).toImage();
        // Must hold before the pixels are read, as the corner (19, 19) exists only in an image of
        // the full size.
        ASSERT_EQ(swatch.size(), QSize(20, 20));
        // Filled completely: every corner and the middle.
        for (const QPoint p : {QPoint(0, 0), QPoint(19, 19), QPoint(0, 19), QPoint(10, 10)}) {
            if (rows[i].colour)
                EXPECT_EQ(swatch.pixelColor(p), skinColor(*rows[i].colour));
            else
                EXPECT_EQ(swatch.pixelColor(p).alpha(), 0);
        }
    }
    // The four colours are told apart.
    QSet<QRgb> colours;
    // Starts at 1 to leave out the transparent "All". The set drops duplicates, so two types with
    // the same colour would give a size below 4.
    for (int i = 1; i < 5; ++i)
        colours.insert(box->itemIcon(i).pixmap(20, 20).toImage().pixel(5, 5));
    EXPECT_EQ(colours.size(), 4);
}

TEST_F(SearchForms, SpanChecksComeFirst)
{
    const char* earlier = "The begin time should be earlier than the end time!";
    const char* oneDay = "Time mode can only search a day of record!";
    const struct
    {
        const char* name;
        QDateTime begin, end;
        // 0 is File mode and 1 is Time mode; only Time mode holds the span to a single day.
        int panelType;
        const char* tip; // null: the search goes on
        // The end edit as the click leaves it. It moves in one row only: 6 March 12:30 becomes 4
        // March 12:30, the begin's day with the end's own time. With an end before the begin the
        // order check wins in Time mode too, and the edit is left alone.
        QDateTime endAfter;
    } rows[] = {
        {"end a second early", at(3, 4, 10), at(3, 4, 9, 59, 59), 0, earlier, at(3, 4, 9, 59, 59)},
        {"equal times", at(3, 4, 10), at(3, 4, 10), 0, nullptr, at(3, 4, 10)},
        {"days in File mode", at(3, 1, 10), at(3, 4, 8), 0, nullptr, at(3, 4, 8)},
        {"a day in Time mode", at(3, 4, 0), at(3, 4, 23, 59, 59), 1, nullptr, at(3, 4, 23, 59, 59)},
        {"days in Time mode", at(3, 4, 10), at(3, 6, 12, 30), 1, oneDay, at(3, 4, 12, 30)},
        {"early end in Time mode", at(3, 4, 10), at(3, 3, 12), 1, earlier, at(3, 3, 12)},
    };
    // A single channel, so that an accepted span gives exactly one query line.
    check({1});
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        for (bool device : {true, false}) {
            SCOPED_TRACE(device ? "Device" : "Local");
            CRecordSearchForm* form =
                device ? static_cast<CRecordSearchForm*>(m_device.get()) : m_local.get();
            // The panel type is set first: Time mode would move the end at once.
            form->onChangeRecordPannelType(row.panelType);
            setSpan(form, row.begin, row.end);
            // Tips and log start afresh once the mode and the edits are set, so what they hold
            // comes from the click.
            m_tips.clear();
            TipPlaces places;
            SignalLog log(form, &CRecordSearchForm::staticMetaObject);
            searchButton(form)->click();
            EXPECT_EQ(form->endEdit()->dateTime(), row.endAfter);
            EXPECT_EQ(form->beginEdit()->dateTime(), row.begin);
            if (row.tip) {
                // A refused span sends no signal at all, not even preSearchRecord, so a list would
                // keep the rows it has.
                EXPECT_EQ(lines(log.take()), "");
                // The tip may arrive after the click has returned, so it is waited for.
                EXPECT_TRUE(settle([&] { return m_tips == QStringList{row.tip}; }))
                    << lines(m_tips);
                EXPECT_TRUE(places.standsBy(row.tip, form->endEdit()));
                // A refused search uses up no serial, which is why m_serialSeen is not raised on
                // this path.
                continue;
            }
            // The log hears a signal after the form's own receivers: the tree answers inside
            // getSelectedChannels.
            QStringList expected{"preSearchRecord()", localQuery(1, row.begin, row.end),
                                 "noticeHasSelectedChannels(true)", "getSelectedChannels()"};
            if (device) {
                // Replace before prepending: index 1 is the query only while preSearchRecord still
                // stands first. The three accepted rows expect serials 0, 1 and 2.
                expected.replace(1, deviceQuery(1, row.begin, row.end, 0, m_serialSeen));
                expected.prepend("recordTypeSearch(0)");
                ++m_serialSeen;
            }
            EXPECT_EQ(lines(log.take()), lines(expected));
        }
    }
}

TEST_F(SearchForms, TimeModeKeepsTheEndOnTheBeginsDay)
{
    // The span is set while the forms are still in File mode, so it is the switch itself that
    // brings the end from 4 March 20:15 to 1 March 20:15, keeping its time of day.
    setSpan(m_device.get(), at(3, 1, 10), at(3, 4, 20, 15));
    setSpan(m_local.get(), at(3, 1, 10), at(3, 4, 20, 15));
    m_device->onChangeRecordPannelType(1);
    m_local->onChangeRecordPannelType(1);
    EXPECT_EQ(m_device->endEdit()->dateTime(), at(3, 1, 20, 15));
    EXPECT_EQ(m_local->endEdit()->dateTime(), at(3, 1, 20, 15));
    // Back in File mode the span may cover days again.
    m_device->onChangeRecordPannelType(0);
    m_device->endEdit()->setDateTime(at(3, 5, 1));
    check({0});
    SignalLog log(m_device.get(), &CRecordSearchForm::staticMetaObject);
    searchButton(m_device.get())->click();
    // Only the query is compared. Its serial is 0 since changing modes and edits counts no search.
    EXPECT_EQ(lines(log.take("queryRecord")),
              lines({deviceQuery(0, at(3, 1, 10), at(3, 5, 1), 0, 0)}));
}

TEST_F(SearchForms, EveryChannelOfASearchCarriesItsSerial)
{
    // The gap at channel 1 shows that unchecked channels are skipped and that the queries follow
    // the order of the tree.
    check({0, 2, 3});
    m_device->typeBox()->setCurrentIndex(3);
    const QDateTime begin = m_device->beginEdit()->dateTime();
    const QDateTime end = m_device->endEdit()->dateTime();
    const auto search = [&] {
        // A new log for each search, so that take() returns the queries of that click alone.
        SignalLog log(m_device.get(), &CRecordSearchForm::staticMetaObject);
        searchButton(m_device.get())->click();
        return log.take("queryRecord");
    };
    // The first search of the program counts 0; the eleventh is back to 0.
    for (int serial : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0}) {
        SCOPED_TRACE(serial);
        // The serial moves on once a search, not once a query: all three channels share it.
        EXPECT_EQ(lines(search()), lines({deviceQuery(0, begin, end, 3, serial),
                                          deviceQuery(2, begin, end, 3, serial),
                                          deviceQuery(3, begin, end, 3, serial)}));
    }
}

TEST_F(SearchForms, ASearchWithoutChannelsStillCountsAndClears)
{
    check({1});
    // The numbers passed in are the serials expected, one for each query the search sends; an
    // empty list stands for a search that sends none.
    const auto queries = [&](std::initializer_list<int> channels) {
        SignalLog log(m_device.get(), &CRecordSearchForm::staticMetaObject);
        searchButton(m_device.get())->click();
        const QStringList all = log.take();
        // Type and clearing go out even when nothing is checked, so such a search still empties
        // the list.
        EXPECT_TRUE(all.startsWith("recordTypeSearch(0)"));
        EXPECT_TRUE(all.contains("preSearchRecord()"));
        QStringList found;
        // The serial is the last argument: of a line ending in ",0,11)" section() takes "11)" and
        // chopped(1) leaves "11".
        for (const QString& entry : all)
            if (entry.startsWith("queryRecord("))
                found << entry.section(',', -1).chopped(1);
        QStringList expected;
        for (int c : channels)
            expected << QString::number(c);
        return found == expected;
    };
    // One checked channel, so ten searches give one query each, with the serials 0 to 9.
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(queries({i}));
    // The serial reaches 10 with nothing to query: it is never set back after that.
    check({});
    EXPECT_TRUE(queries({}));
    EXPECT_TRUE(settle([&] { return m_tips.contains("Select Some Channels Please!"); }));
    check({1});
    // The empty search has used up 10, so this one carries 11. Had a channel been checked at 10,
    // the serial would have gone back to 0, as in EveryChannelOfASearchCarriesItsSerial.
    EXPECT_TRUE(queries({11}));
    EXPECT_TRUE(queries({12}));
}

TEST_F(SearchForms, DeviceAnswersArriveAsRows)
{
    wireList();
    // Local midnight in epoch seconds, so that the files fall inside the span set below.
    const qint64 day = at(3, 5, 0).toSecsSinceEpoch();
    // Two files for channel 1 and one for channel 2, three rows in all. The 4 at the end of the
    // next call makes that file "Manual", which the second search filters for.
    m_sim->records().addFiles(0, 1, day + 600, 2, 30);
    m_sim->records().addFiles(0, 2, day + 3600, 1, 60, 4);
    setSpan(m_device.get(), at(3, 5, 0), at(3, 5, 23, 59, 59));
    check({1, 2});
    // Two channels are searched but the notice is expected once, since it belongs to the search
    // and not to a channel.
    QSignalSpy opened(m_device.get(), &CPlaybackSearchDevice::noticeHasSelectedChannels);
    searchButton(m_device.get())->click();
    EXPECT_EQ(opened.size(), 1);
    QStandardItemModel* rows = m_list->model();
    // The answers come in after the click returns. The count is asserted because the loop below
    // reads rows 0 to 2 without a null check.
    ASSERT_TRUE(settle([&] { return rows->rowCount() == 3; }));
    QStringList names;
    for (int c : {1, 2})
        for (const DevSimRecordFile& file : m_sim->records().files(0, c))
            names << QString::fromStdString(file.name);
    QStringList shown;
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(rows->item(row, 0)->text(), "hall");
        shown << rows->item(row, 0)->data(CPlaybackRecordList::PathRole).toString();
    }
    // Both lists are sorted, as the test does not depend on which channel answers first.
    shown.sort();
    names.sort();
    EXPECT_EQ(shown, names);

    // A search of one type clears the rows and shows only files of that type.
    m_device->typeBox()->setCurrentIndex(4);
    searchButton(m_device.get())->click();
    // Read straight after the click, before the event loop runs again: the old rows go at once and
    // not when the first answer arrives.
    EXPECT_EQ(rows->rowCount(), 0);
    ASSERT_TRUE(settle([&] { return rows->rowCount() == 1; }));
    EXPECT_EQ(rows->item(0, 1)->text(), "Channel3");
    EXPECT_EQ(rows->item(0, 2)->text(), "Manual");
    // The channel without such files says so.
    EXPECT_TRUE(settle([&] { return m_tips == QStringList{"hallchannel:2no record file"}; }))
        << lines(m_tips);
}

TEST_F(SearchForms, FailedSearchesAddNoRow)
{
    wireList();
    check({0});
    // A row put in by hand, without a query, so that the count of 0 after the first search proves
    // a clearing and not just an empty list.
    m_list->onRecordSearched(m_hall, 1, OVK_RecordInfo(), 0);
    ASSERT_EQ(m_list->model()->rowCount(), 1);
    // A refused search says so; only one that found nothing says there is no record file.
    const struct
    {
        int32_t deviceError;
        const char* tip;
    } cases[] = {{kFindRefused, "hallchannel:1: Refused by Device"},
                 {0, "hallchannel:1no record file"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deviceError);
        m_tips.clear();
        // Armed for the next request alone, so the second case reaches the simulator's ordinary
        // answer, which holds no files for this channel.
        if (c.deviceError)
            m_sim->failNext(kFindRequest, c.deviceError);
        searchButton(m_device.get())->click();
        EXPECT_EQ(m_list->model()->rowCount(), 0);
        EXPECT_TRUE(settle([&] { return m_tips == QStringList{c.tip}; })) << lines(m_tips);
    }
}

TEST_F(SearchForms, AnOnvifCameraKeepsNoRecords)
{
    wireList();
    devsim::OnvifDeviceSim camera;
    ASSERT_TRUE(camera.start());
    const int door = m_gateway->addDevice(m_yard, false, "127.0.0.1", camera.httpPort(), QString(),
                                          "admin", "admin", "door", OVK_VENDOR_ONVIF);
    ASSERT_GT(door, 0);
    // The camera's item may not be in the tree yet, hence the null check; its box is used only
    // once the device counts as connected.
    ASSERT_TRUE(settle([&] {
        QStandardItem* item = device(CM::CheckDeviceTree, door);
        return item && item->data(CM::ConnectedRole).toInt() == 1;
    }));
    // Clears the recorder's boxes as well, so the search goes to the camera alone and the one tip
    // expected is the camera's.
    check({});
    device(CM::CheckDeviceTree, door)->setCheckState(Qt::Checked);
    m_list->onRecordSearched(door, 0, OVK_RecordInfo(), 0);
    searchButton(m_device.get())->click();
    EXPECT_EQ(m_list->model()->rowCount(), 0);
    EXPECT_TRUE(settle([&] { return m_tips == QStringList{"Function does not support"}; }))
        << lines(m_tips);
    // Taken out while the simulator is still running; the camera object itself goes at the end of
    // this scope, before TearDown.
    m_gateway->removeDevice(door);
}

TEST_F(SearchForms, LocalSearchAsksTheLocalStore)
{
    wireList();
    check({2});
    // This row belongs to another channel than the one searched, and it has to go all the same:
    // clearing empties the whole list.
    m_list->onRecordSearched(m_hall, 1, OVK_RecordInfo(), 0);
    // The store answers before the search returns.
    searchButton(m_local.get())->click();
    EXPECT_EQ(m_list->model()->rowCount(), 0);
    EXPECT_TRUE(settle([&] { return m_tips == QStringList{"hallchannel:3no record file"}; }))
        << lines(m_tips);
}

} // namespace
