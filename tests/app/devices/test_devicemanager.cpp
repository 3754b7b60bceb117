// The device manager page over the real library with emulated native and Dahua devices: the
// search, adding checked rows, the address form over its cell, renaming in place, removing,
// groups and the automatic address setting.
#include "caddgroupdlg.h"
#include "cappsettings.h"
#include "capptiming.h"
#include "capptranslations.h"
#include "cdeviceeditdlg.h"
#include "cdevicemanagerwidget.h"
#include "cloadingtableview.h"
#include "cmodifyipwidget.h"
#include "csearchdevicethread.h"
#include "dahuadialect.h"
#include "devicesfixture.h"
#include "dialogedge.h"
#include "fancymessagebox.h"
#include "skin.h"
#include "tipplaces.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <algorithm>
#include <cstring>
#include <string>

namespace {

using CM = CModelManager;

constexpr int kSearchMs = 1500;

class DeviceManager : public DevicesFixture
{
protected:
    std::vector<DevSimDevice> devices() override
    {
        return {lanDevice(DevSimDevice::kNative, "SNA", "00:11:22:33:44:71", freePort()),
                lanDevice(DevSimDevice::kNative, "SNB", "00:11:22:33:44:72", freePort()),
                lanDevice(DevSimDevice::kDahua, "SNC", "00:11:22:33:44:73", freePort())};
    }

    void SetUp() override
    {
        CAppTiming::instance().managerSearchMs = kSearchMs;
        DevicesFixture::SetUp();
        if (HasFatalFailure())
            return;
        logIn();
        m_page = std::make_unique<CDeviceManagerWidget>();
        m_page->resize(1115, 578);
        m_page->show();
        // Editors take and lose the focus as on a desktop.
        m_page->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_page.get()));
    }

    void TearDown() override
    {
        m_page.reset();
        DevicesFixture::TearDown();
        CAppTiming::instance().managerSearchMs = CAppTiming().managerSearchMs;
    }

    QTableView* searched() const { return m_page->findChild<QTableView*>("SearchedDeviceTable"); }
    QTableView* added() const { return m_page->findChild<QTableView*>("AddedDeviceTable"); }
    QStandardItemModel* found() const { return model(CM::SearchResult); }
    QStandardItemModel* listed() const { return model(CM::DeviceList); }

    QToolButton* button(const QString& text) const { return buttonWithText(m_page.get(), text); }

    QStringList click(const QString& text)
    {
        return tipsOf([&] { QTest::mouseClick(button(text), Qt::LeftButton); });
    }

    // Presses "Search Again" and waits for the search to end.
    void searchAgain()
    {
        QTest::mouseClick(button("Search Again"), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !button("Search Again")->isEnabled(); }));
        // The button and the table are enabled by two queued calls from the search's thread.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return button("Search Again")->isEnabled() && searched()->isEnabled(); }));
    }

    // The row of a native device by its serial; "DH" is the one Dahua device.
    int searchRow(const QString& serial) const
    {
        for (int row = 0; row < found()->rowCount(); ++row) {
            const QStandardItem* first = found()->item(row, 0);
            if (serial == "DH" ? first->data(CM::VendorRole).toInt() == OVK_VENDOR_DAHUA
                               : first->data(CM::CloudIdRole).toString() == serial)
                return row;
        }
        return -1;
    }

    // Double-clicks the cell; the editor that opened, if any.
    QWidget* openEditor(QTableView* table, int row, int column)
    {
        const QModelIndex index = table->model()->index(row, column);
        table->scrollTo(index);
        const QPoint centre = table->visualRect(index).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, centre);
        return table->indexWidget(index);
    }

    // Types a name into the row's name cell and leaves it with the key.
    void typeName(QTableView* table, int row, const QString& text, int key = Qt::Key_Return)
    {
        QWidget* editor = openEditor(table, row, 1);
        auto* line = qobject_cast<QLineEdit*>(editor);
        ASSERT_NE(line, nullptr);
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key(key));
        // The key ends the edit through a queued call.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !editorOpen(table, row, 1); }));
    }

    bool editorOpen(QTableView* table, int row, int column) const
    {
        return table->indexWidget(table->model()->index(row, column)) != nullptr;
    }

    QWidget* operationStrip(int row) const { return added()->indexWidget(listed()->index(row, 6)); }

    std::unique_ptr<CDeviceManagerWidget> m_page;
};

TEST_F(DeviceManager, SearchAgainListsTheDevicesAndAddsTheCheckedRows)
{
    ASSERT_GT(m_gateway->addGroup("Hall"), 0);
    QStringList states;
    QObject::connect(m_page->searchThread(), &CSearchDeviceThread::searchStateChanged, m_page.get(),
                     [&](bool on) {
                         states << QString("%1 %2 %3")
                                       .arg(on ? "searching" : "idle")
                                       .arg(button("Search Again")->isEnabled())
                                       .arg(searched()->isEnabled());
                     });
    searchAgain();
    // The state reaches this receiver in a queued call of its own, which may come after the
    // page's calls have enabled the button and the table.
    ASSERT_TRUE(QTest::qWaitFor([&] { return states.size() >= 2; }));
    // Both are disabled from the start of the search to its end.
    EXPECT_EQ(states, QStringList({"searching 0 0", "idle 1 1"}));
    EXPECT_TRUE(searched()->isEnabled());
    ASSERT_EQ(found()->rowCount(), 3);
    EXPECT_EQ(found()->headerData(4, Qt::Horizontal).toString(), "Vendor");
    const int a = searchRow("SNA");
    const int c = searchRow("DH");
    EXPECT_EQ(found()->item(a, 4)->text(), "RQ");
    EXPECT_EQ(found()->item(c, 4)->text(), "DH");

    typeName(searched(), a, "front");
    EXPECT_EQ(found()->item(a, 1)->text(), "front");
    auto* groups = qobject_cast<QComboBox*>(openEditor(searched(), c, 5));
    ASSERT_NE(groups, nullptr);
    EXPECT_EQ(groups->currentText(), "Default Group");
    groups->setCurrentIndex(groups->findText("Hall"));
    QTest::keyClick(groups, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !editorOpen(searched(), c, 5); }));
    EXPECT_EQ(found()->item(c, 5)->text(), "Hall");
    const int hall = found()->item(c, 5)->data(CM::GroupIdRole).toInt();
    EXPECT_GT(hall, 0);

    found()->item(a, 0)->setCheckState(Qt::Checked);
    found()->item(c, 0)->setCheckState(Qt::Checked);
    EXPECT_EQ(click("Add"), QStringList());
    ASSERT_EQ(found()->rowCount(), 1);
    EXPECT_EQ(searchRow("SNB"), 0);
    ASSERT_EQ(listed()->rowCount(), 2);
    for (int row : {0, 1}) {
        QWidget* strip = operationStrip(row);
        ASSERT_NE(strip, nullptr) << row;
        auto* edit = strip->findChild<QToolButton*>("EditDeviceButton");
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->toolTip(), "Edit");
        EXPECT_EQ(strip->findChild<QToolButton*>("CloudButton"), nullptr);
    }
    std::map<int, OVK_DeviceInfo> byVendor;
    for (int row : {0, 1}) {
        const OVK_DeviceInfo d = device(listed()->item(row, 0)->data(CM::IdRole).toInt());
        byVendor[d.Vendor] = d;
    }
    ASSERT_EQ(byVendor.size(), 2u);
    EXPECT_STREQ(byVendor[OVK_VENDOR_NATIVE].Name, "front");
    EXPECT_EQ(byVendor[OVK_VENDOR_NATIVE].GroupID, 0);
    EXPECT_EQ(byVendor[OVK_VENDOR_DAHUA].GroupID, hall);
    EXPECT_TRUE(waitFor([&] { return m_sim->state(0).sessions > 0; }));
    EXPECT_TRUE(waitFor([&] { return m_sim->dahua()->state(2).sessions > 0; }));
}

TEST_F(DeviceManager, AddTriesEveryCheckedRowAndTellsWhatFailed)
{
    EXPECT_EQ(click("Add"), QStringList{"Please select one item in the left!"});
    EXPECT_EQ(click("Remove"), QStringList{"Please select one item in the right!"});
    searchAgain();
    ASSERT_GT(m_gateway->addDevice(0, false, "10.0.0.1", 1, QString(), "admin", "", "taken",
                                   OVK_VENDOR_NATIVE),
              0);
    // The first checked row fails, the next is still added.
    found()->item(0, 1)->setText("taken");
    found()->item(0, 0)->setCheckState(Qt::Checked);
    found()->item(1, 0)->setCheckState(Qt::Checked);
    const QString kept = found()->item(0, 0)->data(CM::CloudIdRole).toString();
    EXPECT_EQ(click("Add"), QStringList{"Device Name Is Exist"});
    ASSERT_EQ(found()->rowCount(), 2);
    EXPECT_EQ(found()->item(0, 0)->data(CM::CloudIdRole).toString(), kept);
    EXPECT_EQ(listed()->rowCount(), 2);
}

// A found device without a name, or one the operator blanked, is named as the library names a
// device it is given no name for: by its address, or by its serial when added by its key.
TEST_F(DeviceManager, AddNamesARowWithABlankNameByItsAddressOrSerial)
{
    searchAgain();
    const int dahua = searchRow("DH");
    const int native = searchRow("SNA");
    ASSERT_GE(dahua, 0);
    ASSERT_GE(native, 0);
    const QString address = found()->item(dahua, 0)->data(CM::AddressRole).toString();
    found()->item(dahua, 1)->setText(QString());
    found()->item(native, 1)->setText("   ");
    found()->item(dahua, 0)->setCheckState(Qt::Checked);
    found()->item(native, 0)->setCheckState(Qt::Checked);
    EXPECT_EQ(click("Add"), QStringList());
    ASSERT_EQ(listed()->rowCount(), 2);
    QStringList names;
    for (int row : {0, 1})
        names << QString::fromLocal8Bit(
            device(listed()->item(row, 0)->data(CM::IdRole).toInt()).Name);
    names.sort();
    EXPECT_EQ(names, QStringList({address, "SNA"}));
}

// A found device whose address and port a listed device already uses would log in over it:
// its row is refused, naming the listed device, and the next checked row is still added.
TEST_F(DeviceManager, AddRefusesARowWhoseAddressAndPortAreInUse)
{
    searchAgain();
    const int dahua = searchRow("DH");
    const int native = searchRow("SNA");
    ASSERT_GE(dahua, 0);
    ASSERT_GE(native, 0);
    const QString address = found()->item(dahua, 0)->data(CM::AddressRole).toString();
    const int port = found()->item(dahua, 0)->data(CM::PortRole).toInt();
    ASSERT_GT(m_gateway->addDevice(0, false, address, port, QString(), "admin", "", "by hand",
                                   OVK_VENDOR_DAHUA),
              0);
    found()->item(dahua, 0)->setCheckState(Qt::Checked);
    found()->item(native, 0)->setCheckState(Qt::Checked);
    EXPECT_EQ(click("Add"), QStringList{QString("IP/Port %1:%2 is already used by the device "
                                                "\"by hand\"!")
                                            .arg(address)
                                            .arg(port)});
    ASSERT_EQ(found()->rowCount(), 2);
    EXPECT_EQ(searchRow("SNA"), -1);
    EXPECT_GE(searchRow("DH"), 0);
    EXPECT_EQ(listed()->rowCount(), 2);
}

// The operator adds a found device whose address and port a listed device has: the refusal
// shows beside the Add button, in the page's window, and stays its whole time, not replaced.
TEST_F(DeviceManager, ATakenAddressIsToldBesideAddForTheTipsWholeTime)
{
    searchAgain();
    const int dahua = searchRow("DH");
    ASSERT_GE(dahua, 0);
    const QString address = found()->item(dahua, 0)->data(CM::AddressRole).toString();
    const int port = found()->item(dahua, 0)->data(CM::PortRole).toInt();
    ASSERT_GT(m_gateway->addDevice(0, false, address, port, QString(), "admin", "", "by hand",
                                   OVK_VENDOR_DAHUA),
              0);
    found()->item(dahua, 0)->setCheckState(Qt::Checked);
    const QString taken =
        QString("IP/Port %1:%2 is already used by the device \"by hand\"!").arg(address).arg(port);
    FancyMessageBox* tip = FancyMessageBox::instance();
    const int fadeMs = CAppTiming::instance().tipFadeMs;
    CAppTiming::instance().tipFadeMs = 1500;
    QStringList shown;
    const QMetaObject::Connection noting = QObject::connect(
        tip, &FancyMessageBox::tipShown, [&](const QString& text) { shown << text; });
    QElapsedTimer since;
    since.start();
    QTest::mouseClick(button("Add"), Qt::LeftButton);
    EXPECT_EQ(shown, QStringList{taken});
    ASSERT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->text(), taken);
    // Just below or above the button, not over it.
    const QToolButton* add = button("Add");
    const QRect addOnScreen(add->mapToGlobal(QPoint(0, 0)), add->size());
    const QRect tipOnScreen = tip->frameGeometry();
    const int gap = std::max(tipOnScreen.top() - addOnScreen.bottom(),
                             addOnScreen.top() - tipOnScreen.bottom());
    EXPECT_FALSE(tipOnScreen.intersects(addOnScreen));
    EXPECT_LE(gap, 10) << "tip at " << tipOnScreen.y() << ", Add at " << addOnScreen.y();
    EXPECT_TRUE(tipOnScreen.left() <= addOnScreen.right() &&
                tipOnScreen.right() >= addOnScreen.left());
    EXPECT_TRUE(tip->frameGeometry().intersects(m_page->frameGeometry()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tip->isVisible(); }, 20000));
    // The animation clock may count the frame under way when the fade starts, so the whole
    // time can end a frame early; a tip replaced or cut short ends far earlier.
    EXPECT_GE(since.elapsed(), 1500 * 9 / 10);
    EXPECT_EQ(shown, QStringList{taken});
    QObject::disconnect(noting);
    CAppTiming::instance().tipFadeMs = fadeMs;
    EXPECT_EQ(listed()->rowCount(), 1);
}

TEST_F(DeviceManager, TheAddressFormChangesANativeDeviceOverItsCell)
{
    searchAgain();
    const int a = searchRow("SNA");
    // Only a native row's address opens the form.
    EXPECT_EQ(openEditor(searched(), searchRow("DH"), 3), nullptr);
    EXPECT_EQ(m_page->findChild<CModifyIPWidget*>(), nullptr);
    found()->item(a, 1)->setText("127.0.0.1");
    openEditor(searched(), a, 3);
    auto* form = m_page->findChild<CModifyIPWidget*>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->parentWidget(), m_page.get());
    EXPECT_EQ(form->deviceKey(), "SNA_00:11:22:33:44:71");
    // At least as the page was drawn, centred over the cell, its top at the cell's.
    const QRect cell = searched()->visualRect(found()->index(a, 3));
    const QPoint cellTop = searched()->viewport()->mapTo(m_page.get(), cell.topLeft());
    EXPECT_GE(form->width(), 170);
    EXPECT_GE(form->height(), 154);
    EXPECT_EQ(form->y(), cellTop.y());
    EXPECT_EQ(form->x(), cellTop.x() - (form->width() - cell.width()) / 2);

    form->findChild<QLineEdit*>("lineEditIP")->setText("10.9.0.5");
    form->findChild<QLineEdit*>("lineEditPort")->setText("4000");
    form->findChild<QLineEdit*>("lineEditSubMask")->setText("255.255.0.0");
    form->findChild<QLineEdit*>("lineEditGateway")->setText("10.9.0.1");
    EXPECT_EQ(tipsOf([&] {
                  QTest::mouseClick(form->findChild<QToolButton*>("toolButtonOK"), Qt::LeftButton);
              }),
              QStringList{"Success!"});
    const DevSimDevice now = m_sim->state(0).current;
    EXPECT_EQ(now.address, "10.9.0.5");
    EXPECT_EQ(now.lanPort, 4000);
    EXPECT_EQ(now.netmask, "255.255.0.0");
    EXPECT_EQ(now.gateway, "10.9.0.1");
    // The row shows the new address; its name followed, as it still read the old one.
    EXPECT_EQ(found()->item(a, 3)->text(), "10.9.0.5:4000");
    EXPECT_EQ(found()->item(a, 3)->data(CM::NetmaskRole).toString(), "255.255.0.0");
    EXPECT_EQ(found()->item(a, 3)->data(CM::GatewayRole).toString(), "10.9.0.1");
    EXPECT_EQ(found()->item(a, 0)->data(CM::AddressRole).toString(), "10.9.0.5");
    EXPECT_EQ(found()->item(a, 0)->data(CM::PortRole).toInt(), 4000);
    EXPECT_EQ(found()->item(a, 1)->text(), "10.9.0.5");
    // A name the operator gave stays.
    found()->item(a, 1)->setText("front");
    m_page->onIPSaved(a, "10.9.0.6", 4000, "255.255.0.0", "10.9.0.1");
    EXPECT_EQ(found()->item(a, 1)->text(), "front");
    // A refused change leaves the row.
    form->findChild<QLineEdit*>("lineEditPassword")->setText("wrong");
    EXPECT_EQ(tipsOf([&] {
                  QTest::mouseClick(form->findChild<QToolButton*>("toolButtonOK"), Qt::LeftButton);
              }),
              QStringList{"Invalid Password"});
    EXPECT_EQ(found()->item(a, 3)->text(), "10.9.0.6:4000");
}

// How far the cursor of a field moves from its text's start to its end: the text's own width
// when the field shows it whole, less when the field has to scroll it to keep the cursor in view.
// The field scrolls as it paints.
int shownWidth(QLineEdit* field)
{
    field->setCursorPosition(0);
    field->repaint();
    const int start = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
    field->setCursorPosition(int(field->text().size()));
    field->repaint();
    return field->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() - start;
}

// The form shows the longest address whole in its three address fields, and its labels whole,
// in every language the program ships and in the skin's font.
TEST_F(DeviceManager, TheAddressFormShowsWholeAddressesInEveryLanguage)
{
    searchAgain();
    qApp->setStyleSheet(skinStyleSheet());
    for (const char* language : {"English", "Russian", "SimpChinese", "TradChinese"}) {
        SCOPED_TRACE(language);
        const CAppTranslations texts{QString::fromLatin1(language)};
        m_page = std::make_unique<CDeviceManagerWidget>();
        m_page->resize(1115, 578);
        m_page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_page.get()));
        openEditor(searched(), searchRow("SNA"), 3);
        auto* form = m_page->findChild<CModifyIPWidget*>();
        ASSERT_NE(form, nullptr);
        for (const char* name : {"lineEditIP", "lineEditSubMask", "lineEditGateway"}) {
            auto* field = form->findChild<QLineEdit*>(name);
            field->setText("255.255.255.255");
            EXPECT_GE(shownWidth(field),
                      QFontMetrics(field->font()).horizontalAdvance("255.255.255.255"))
                << name << " " << field->width() << " px";
        }
        for (const QLabel* label : form->findChildren<QLabel*>())
            EXPECT_GE(label->width(), label->sizeHint().width()) << qPrintable(label->text());
    }
    qApp->setStyleSheet(QString());
}

// The form lies over the search table: leaving the page closes it, and the table shows whole on
// the return.
TEST_F(DeviceManager, LeavingThePageClosesTheAddressForm)
{
    searchAgain();
    const int row = searchRow("SNA");
    openEditor(searched(), row, 3);
    ASSERT_TRUE(editorOpen(searched(), row, 3));
    m_page->hide();
    m_page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_page.get()));
    EXPECT_FALSE(editorOpen(searched(), row, 3));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_page->findChild<CModifyIPWidget*>(); }));
    // The form opens again on the next double click.
    openEditor(searched(), row, 3);
    EXPECT_TRUE(editorOpen(searched(), row, 3));
}

// The form opens with its address filled from the search and the login name given: the keys go
// to the password, the first field left to fill.
TEST_F(DeviceManager, TheAddressFormTakesTheKeysInItsFirstFieldToFill)
{
    searchAgain();
    openEditor(searched(), searchRow("SNA"), 3);
    auto* form = m_page->findChild<CModifyIPWidget*>();
    ASSERT_NE(form, nullptr);
    auto* password = form->findChild<QLineEdit*>("lineEditPassword");
    for (const char* filled : {"lineEditIP", "lineEditPort", "lineEditUserName"})
        ASSERT_FALSE(form->findChild<QLineEdit*>(filled)->text().isEmpty()) << filled;
    ASSERT_TRUE(password->text().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == password; }))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                        : "nothing");
    QTest::keyClicks(nullptr, "secret");
    EXPECT_EQ(password->text(), "secret");
}

TEST_F(DeviceManager, RenameInPlaceChangesTheRecordOnlyForANewName)
{
    // The library reports a login's status change and then the device, and an edit with the
    // device alone: a report without a status before it is an edit. The reports are watched
    // before the device is added, as they come from the library's thread.
    QStringList reports;
    QObject receiver;
    QObject::connect(
        m_gateway, &CGlobalLogic::updateDeviceStatus, &receiver, [&] { reports << "status"; },
        Qt::QueuedConnection);
    QObject::connect(
        m_gateway, &CGlobalLogic::updateDeviceInfo, &receiver,
        [&](OVK_DeviceInfo d) { reports << QString::fromUtf8(d.Name); }, Qt::QueuedConnection);
    const int id = m_gateway->addDevice(0, false, "127.0.0.1", m_sim->devicePort(1), QString(),
                                        "admin", "", "front", OVK_VENDOR_NATIVE);
    ASSERT_GT(id, 0);
    ASSERT_EQ(listed()->rowCount(), 1);
    const auto edits = [&] {
        QStringList found;
        for (int i = 0; i < reports.size(); ++i)
            if (reports.at(i) != "status" && (i == 0 || reports.at(i - 1) != "status"))
                found << reports.at(i);
        return found;
    };
    // The same text, and a cancelled edit: nothing reaches the library.
    typeName(added(), 0, "front");
    typeName(added(), 0, "gate", Qt::Key_Escape);
    EXPECT_STREQ(device(id).Name, "front");
    typeName(added(), 0, "porch");
    EXPECT_STREQ(device(id).Name, "porch");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !edits().isEmpty(); }));
    EXPECT_EQ(edits(), QStringList{"porch"});
}

TEST_F(DeviceManager, RenameInPlaceRefusesABlankOrTakenNameAndShowsTheStoredOne)
{
    const int front = m_gateway->addDevice(0, false, "127.0.0.1", m_sim->devicePort(1), QString(),
                                           "admin", "", "front", OVK_VENDOR_NATIVE);
    ASSERT_GT(front, 0);
    ASSERT_GT(m_gateway->addDevice(0, false, "127.0.0.1", m_sim->devicePort(0), QString(), "admin",
                                   "", "gate", OVK_VENDOR_NATIVE),
              0);
    ASSERT_EQ(listed()->rowCount(), 2);
    const int row = listed()->item(0, 0)->data(CM::IdRole).toInt() == front ? 0 : 1;
    const struct
    {
        const char* typed;
        const char* told;
    } cases[] = {{"   ", "Input device name!"}, {"gate", "Device is exist!"}};
    // The name's cell, where its editor stands.
    const QRect cell = added()->visualRect(listed()->index(row, 1));
    const QRect editorAt(added()->viewport()->mapToGlobal(cell.topLeft()), cell.size());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TipPlaces places;
        EXPECT_EQ(tipsOf([&] { typeName(added(), row, c.typed); }), QStringList{c.told});
        EXPECT_TRUE(places.standsBy(c.told, editorAt));
        EXPECT_STREQ(device(front).Name, "front");
        EXPECT_EQ(listed()->item(row, 1)->text(), "front");
    }
}

TEST_F(DeviceManager, RemoveLogsTheCheckedDevicesOut)
{
    const int id = m_gateway->addDevice(0, false, "127.0.0.1", m_sim->devicePort(1), QString(),
                                        "admin", "", "front", OVK_VENDOR_NATIVE);
    ASSERT_GT(id, 0);
    ASSERT_TRUE(waitFor([&] { return m_sim->state(1).sessions > 0; }));
    auto* group = m_page->findChild<QButtonGroup*>();
    ASSERT_NE(group->button(id), nullptr);
    // The select-all box over column 0 checks every row.
    auto* selectAll = added()->findChild<QCheckBox*>();
    ASSERT_NE(selectAll, nullptr);
    EXPECT_EQ(selectAll->toolTip(), "Select All");
    selectAll->setChecked(true);
    EXPECT_EQ(listed()->item(0, 0)->checkState(), Qt::Checked);
    EXPECT_EQ(click("Remove"), QStringList());
    EXPECT_EQ(listed()->rowCount(), 0);
    EXPECT_EQ(group->button(id), nullptr);
    EXPECT_TRUE(waitFor([&] { return m_sim->state(1).sessions == 0; }));
}

// Each table's select-all box is ticked exactly while every row is, as rows are ticked by hand
// and come or go; its click still ticks or clears every row.
TEST_F(DeviceManager, EachSelectAllBoxFollowsItsRows)
{
    searchAgain();
    for (int port : {1, 2})
        ASSERT_GT(m_gateway->addDevice(0, false, "127.0.0.9", port, QString(), "admin", "",
                                       QString("camera %1").arg(port), OVK_VENDOR_NATIVE),
                  0);
    for (QTableView* table : {searched(), added()}) {
        SCOPED_TRACE(qPrintable(table->objectName()));
        auto* rows = qobject_cast<QStandardItemModel*>(table->model());
        auto* all = table->findChild<QCheckBox*>();
        ASSERT_NE(all, nullptr);
        ASSERT_GT(rows->rowCount(), 1);
        const auto ticked = [rows] {
            int count = 0;
            for (int row = 0; row < rows->rowCount(); ++row)
                count += rows->item(row, 0)->checkState() == Qt::Checked;
            return count;
        };
        EXPECT_FALSE(all->isChecked());
        for (int row = 0; row < rows->rowCount(); ++row)
            rows->item(row, 0)->setCheckState(Qt::Checked);
        EXPECT_TRUE(all->isChecked());
        rows->item(1, 0)->setCheckState(Qt::Unchecked);
        EXPECT_FALSE(all->isChecked());
        EXPECT_EQ(ticked(), rows->rowCount() - 1);

        all->click();
        EXPECT_EQ(ticked(), rows->rowCount());
        EXPECT_TRUE(all->isChecked());
        all->click();
        EXPECT_EQ(ticked(), 0);
        EXPECT_FALSE(all->isChecked());
        all->click();
        ASSERT_TRUE(all->isChecked());
    }
    // A device added to a fully ticked list comes unticked.
    ASSERT_GT(m_gateway->addDevice(0, false, "127.0.0.9", 3, QString(), "admin", "", "camera 3",
                                   OVK_VENDOR_NATIVE),
              0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return listed()->rowCount() == 3; }));
    EXPECT_FALSE(added()->findChild<QCheckBox*>()->isChecked());
}

TEST_F(DeviceManager, TheEditButtonOpensTheDialogForItsDevice)
{
    const int id = m_gateway->addDevice(0, false, "127.0.0.9", 1, QString(), "admin", "", "front",
                                        OVK_VENDOR_NATIVE);
    ASSERT_GT(id, 0);
    QTest::mouseClick(operationStrip(0)->findChild<QToolButton*>("EditDeviceButton"),
                      Qt::LeftButton);
    CDeviceEditDlg* dialog = m_page->editDialog();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->deviceId(), id);
    EXPECT_EQ(dialog->findChild<QLineEdit*>("DeviceName")->text(), "front");
    QTest::mouseClick(button("Manual Add"), Qt::LeftButton);
    EXPECT_EQ(dialog->deviceId(), -1);
    EXPECT_EQ(dialog->windowTitle(), "Add Device");
}

// A new device's form starts on the default vendor and its port, whichever device was edited
// before it: a native device added without a look at the vendor logs in.
TEST_F(DeviceManager, ManualAddAfterEditingADahuaDeviceStartsOnTheDefaultVendor)
{
    const int id = m_gateway->addDevice(0, false, "127.0.0.9", 37777, QString(), "admin", "",
                                        "recorder", OVK_VENDOR_DAHUA);
    ASSERT_GT(id, 0);
    QTest::mouseClick(operationStrip(0)->findChild<QToolButton*>("EditDeviceButton"),
                      Qt::LeftButton);
    CDeviceEditDlg* dialog = m_page->editDialog();
    auto* vendor = dialog->findChild<QComboBox*>("comboBoxVendor");
    auto* port = dialog->findChild<QLineEdit*>("Port");
    ASSERT_TRUE(dialog->isVisible());
    ASSERT_EQ(vendor->currentData().toInt(), int(OVK_VENDOR_DAHUA));
    ASSERT_EQ(port->text(), "37777");
    // Closed first, as the operator leaves an edit, and opened by Manual Add while it shows.
    for (bool closeFirst : {true, false}) {
        SCOPED_TRACE(closeFirst ? "after closing the edit" : "while the edit shows");
        QTest::mouseClick(operationStrip(0)->findChild<QToolButton*>("EditDeviceButton"),
                          Qt::LeftButton);
        ASSERT_EQ(vendor->currentData().toInt(), int(OVK_VENDOR_DAHUA));
        if (closeFirst)
            QTest::mouseClick(buttonWithText(dialog, "Cancel"), Qt::LeftButton);
        QTest::mouseClick(button("Manual Add"), Qt::LeftButton);
        ASSERT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->windowTitle(), "Add Device");
        EXPECT_EQ(vendor->currentData().toInt(), int(OVK_VENDOR_NATIVE));
        EXPECT_EQ(vendor->currentText(), CAppSettings::defaultVendor());
        EXPECT_TRUE(vendor->isEnabled());
        EXPECT_EQ(port->text(), CAppSettings::defaultPort());
    }
}

TEST_F(DeviceManager, ANewGroupShowsInBothGroupChoices)
{
    searchAgain();
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<CAddGroupDlg*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll.stop();
        dialog->findChild<QLineEdit*>()->setText("Yard");
        dialog->onSave();
    });
    poll.start();
    QTest::mouseClick(button("Add Group"), Qt::LeftButton);
    auto* groups = qobject_cast<QComboBox*>(openEditor(searched(), 0, 5));
    ASSERT_NE(groups, nullptr);
    EXPECT_GE(groups->findText("Yard"), 0);
    QTest::keyClick(groups, Qt::Key_Escape);
    QTest::mouseClick(button("Manual Add"), Qt::LeftButton);
    EXPECT_GE(m_page->editDialog()->findChild<QComboBox*>("Group")->findText("Yard"), 0);
}

TEST_F(DeviceManager, TheAutomaticAddressBoxWritesItsKey)
{
    auto* box = m_page->findChild<QCheckBox*>("checkBoxAutoModIP");
    EXPECT_FALSE(box->isChecked());
    box->setChecked(true);
    const QString file = m_home.filePath("data/users/admin/config.ini");
    EXPECT_TRUE(QSettings(file, QSettings::IniFormat).value("System/automodifyip").toBool());
    // A page opened later starts from the stored choice.
    m_page.reset();
    CDeviceManagerWidget again;
    EXPECT_TRUE(again.findChild<QCheckBox*>("checkBoxAutoModIP")->isChecked());
    again.findChild<QCheckBox*>("checkBoxAutoModIP")->setChecked(false);
    EXPECT_FALSE(QSettings(file, QSettings::IniFormat).value("System/automodifyip").toBool());
}

TEST_F(DeviceManager, TheTablesAsTheOperatorSeesThem)
{
    EXPECT_EQ(m_page->windowTitle(), "Device Manage");
    for (QTableView* table : {searched(), added()}) {
        EXPECT_FALSE(table->verticalHeader()->isVisible());
        EXPECT_EQ(table->editTriggers(), QAbstractItemView::DoubleClicked);
        EXPECT_EQ(table->horizontalHeader()->sortIndicatorSection(), 0);
        // The select-all box lies over the header cell of column 0.
        auto* selectAll = table->findChild<QCheckBox*>();
        ASSERT_NE(selectAll, nullptr);
        const QRect box(selectAll->mapTo(table, QPoint()), selectAll->size());
        const QRect header(table->horizontalHeader()->mapTo(table, QPoint()),
                           QSize(table->columnWidth(0) + 8, table->horizontalHeader()->height()));
        EXPECT_TRUE(header.intersects(box));
    }
    EXPECT_FALSE(m_page->findChild<QCheckBox*>("checkBoxShowAddedDevices")->isVisible());
    EXPECT_FALSE(button("Refresh Signal")->isVisible());
    EXPECT_TRUE(button("Add Group")->isVisible());
}

// Where the table has room, each column is as wide as its header and its cells need, never
// narrower than its least width; the name takes the room the table has left, and the column of a
// row's buttons no more than its header and buttons need. A name longer than that room is
// shortened. Where the table has too little room, no column goes out of view: the program's
// texts stay whole and the names are shortened, down to their headers.
TEST_F(DeviceManager, ColumnsFitTheirTextsAndTheNameTakesTheRoom)
{
    // The device list takes two thirds of the width the page has to spare.
    m_page->resize(2200, 578);
    searchAgain();
    ASSERT_EQ(found()->rowCount(), 3);
    found()->item(searchRow("SNB"), 1)->setText("A name a good deal longer than its column");
    found()->item(searchRow("SNA"), 0)->setCheckState(Qt::Checked);
    EXPECT_EQ(click("Add"), QStringList());
    ASSERT_EQ(listed()->rowCount(), 1);
    listed()->item(0, 2)->setText("A cloud identifier longer than its column");
    struct Case
    {
        QTableView* table;
        QList<int> least;
        QList<int> names;
    };
    const Case cases[] = {{searched(), {28, 95, 124, 124, 80}, {1, 5}},
                          {added(), {20, 95, 122, 124, 65, 75, 45}, {1, 3, 4}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.table->objectName()));
        QHeaderView* header = c.table->horizontalHeader();
        const auto* view = static_cast<const QAbstractItemView*>(c.table);
        const auto headerNeeds = [&](int column) {
            const int text =
                c.table->model()->headerData(column, Qt::Horizontal).toString().isEmpty()
                    ? 0
                    : header->sectionSizeHint(column);
            return std::max(c.least.value(column), text);
        };
        const auto needs = [&](int column) {
            return std::max(headerNeeds(column), view->sizeHintForColumn(column));
        };
        // Every column as wide as it needs; the name takes the room the others leave, never
        // less than its header, its long texts shortened where that room is too little. Rows
        // that came or changed (a status text among them) are measured once the moment's events
        // are done.
        const auto nameWidth = [&] {
            int others = 0;
            for (int column = 0; column < header->count(); ++column)
                others += column == 1 ? 0 : needs(column);
            return std::max(header->sectionSizeHint(1), c.table->viewport()->width() - others);
        };
        const auto fits = [&] {
            for (int column = 0; column < header->count(); ++column) {
                const int width = c.table->columnWidth(column);
                if (width != (column == 1 ? nameWidth() : needs(column)))
                    return false;
            }
            return true;
        };
        ASSERT_TRUE(QTest::qWaitFor(fits)) << [&] {
            std::string widths;
            for (int column = 0; column < header->count(); ++column)
                widths += std::to_string(c.table->columnWidth(column)) + "/" +
                          std::to_string(needs(column)) + " ";
            return widths;
        }();
        EXPECT_FALSE(header->stretchLastSection());
        int total = 0;
        for (int column = 0; column < header->count(); ++column)
            total += c.table->columnWidth(column);
        EXPECT_GE(total, c.table->viewport()->width());
    }
    // The strip of the Edit button is far narrower than the header "Operation".
    EXPECT_LT(added()->columnWidth(6), 120);

    m_page->resize(1115, 578);
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.table->objectName()));
        const QHeaderView* header = c.table->horizontalHeader();
        const auto* view = static_cast<const QAbstractItemView*>(c.table);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return c.table->horizontalScrollBar()->maximum() == 0 &&
                   header->length() == c.table->viewport()->width();
        })) << header->length()
            << " px of columns in " << c.table->viewport()->width();
        for (int column = 0; column < header->count(); ++column) {
            SCOPED_TRACE(column);
            const QString title = c.table->model()->headerData(column, Qt::Horizontal).toString();
            EXPECT_GT(c.table->columnWidth(column), header->fontMetrics().horizontalAdvance(title));
            if (!c.names.contains(column))
                EXPECT_GE(c.table->columnWidth(column), view->sizeHintForColumn(column));
        }
    }
    // The long name is the one to give.
    EXPECT_LT(searched()->columnWidth(1),
              static_cast<const QAbstractItemView*>(searched())->sizeHintForColumn(1));
}

struct Look
{
    const char* language;
    const char* theme;
};

void PrintTo(const Look& look, std::ostream* out)
{
    *out << look.language << "/" << look.theme;
}

// The page in a shipped language and skin, under the skin's style sheet, as the program shows it.
class DeviceManagerLook : public DeviceManager, public testing::WithParamInterface<Look>
{
protected:
    void SetUp() override
    {
        // The models take their headers' texts when they are made.
        if (std::strcmp(GetParam().language, "English") != 0) {
            ASSERT_TRUE(m_translator.load(QStringLiteral(ULP_BUILD_BIN "/translations/%1.qm")
                                              .arg(QLatin1String(GetParam().language))));
            QCoreApplication::installTranslator(&m_translator);
        }
        DeviceManager::SetUp();
        if (HasFatalFailure())
            return;
        CAppSettings::setTheme(QLatin1String(GetParam().theme));
        loadSkin();
        qApp->setStyleSheet(skinStyleSheet());
    }

    void TearDown() override
    {
        DeviceManager::TearDown();
        qApp->setStyleSheet(QString());
        QCoreApplication::removeTranslator(&m_translator);
    }

    QTranslator m_translator;
};

// A name longer than the room the table has left is shortened: the column of a row's buttons
// stays in view with its header whole.
TEST_P(DeviceManagerLook, ALongNameLeavesTheOperationColumnWholeInView)
{
    constexpr int kOperationColumn = 6;
    m_page->resize(1600, 900);
    const QString name = "Warehouse north gate camera 012";
    ASSERT_EQ(name.size(), 31);
    ASSERT_GT(m_gateway->addDevice(0, false, "127.0.0.1", m_sim->devicePort(1), QString(), "admin",
                                   "", name, OVK_VENDOR_NATIVE),
              0);
    ASSERT_EQ(listed()->rowCount(), 1);
    QHeaderView* header = added()->horizontalHeader();
    const auto rightEdge = [&] {
        return header->sectionViewportPosition(kOperationColumn) +
               header->sectionSize(kOperationColumn);
    };
    const auto whole = [&] {
        return header->sectionViewportPosition(kOperationColumn) >= 0 &&
               rightEdge() <= added()->viewport()->width() &&
               header->sectionSize(kOperationColumn) >= header->sectionSizeHint(kOperationColumn);
    };
    // Each column's width and what its header needs, for the failure's message.
    const auto widths = [&] {
        QStringList shown;
        for (int column = 0; column < header->count(); ++column)
            shown << QStringLiteral("%1 %2/%3")
                         .arg(listed()->headerData(column, Qt::Horizontal).toString())
                         .arg(header->sectionSize(column))
                         .arg(header->sectionSizeHint(column));
        return shown.join(", ").toStdString();
    };
    EXPECT_TRUE(settle(whole, 5000)) << "right edge " << rightEdge() << " of "
                                     << added()->viewport()->width() << ": " << widths();
    // The name's header is not cut either.
    EXPECT_GE(header->sectionSize(1), header->sectionSizeHint(1));
}

// An empty box of the device table stands out from its cell, as a dark outline on near-black does
// not.
TEST_P(DeviceManagerLook, AnEmptyCheckBoxStandsOutFromItsCell)
{
    ASSERT_GT(m_gateway->addDevice(0, false, "127.0.0.1", m_sim->devicePort(1), QString(), "admin",
                                   "", "front", OVK_VENDOR_NATIVE),
              0);
    ASSERT_EQ(listed()->rowCount(), 1);
    ASSERT_EQ(listed()->item(0, 0)->checkState(), Qt::Unchecked);
    const QImage picture = added()->viewport()->grab().toImage();
    const QRect cell = added()->visualRect(listed()->index(0, 0)).adjusted(2, 2, -2, -2);
    ASSERT_TRUE(cell.isValid());
    const QColor ground = picture.pixelColor(cell.topLeft());
    double highest = 1;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            highest = std::max(highest, contrastRatio(picture.pixelColor(x, y), ground));
    EXPECT_GE(highest, kVisibleEdgeContrast) << "on " << qPrintable(ground.name());
}

INSTANTIATE_TEST_SUITE_P(Looks, DeviceManagerLook,
                         testing::Values(Look{"English", "default"}, Look{"English", "midnight"},
                                         Look{"Russian", "midnight"},
                                         Look{"SimpChinese", "default"}),
                         [](const testing::TestParamInfo<Look>& info) {
                             return std::string(info.param.language) + "_" + info.param.theme;
                         });

TEST_F(DeviceManager, APageDestroyedDuringASearchReturnsAfterIt)
{
    std::atomic<bool> ended{false};
    QObject::connect(
        m_page->searchThread(), &CSearchDeviceThread::searchEnded, m_page->searchThread(),
        [&] { ended = true; }, Qt::DirectConnection);
    QueuedSpy started(m_page->searchThread(), &CSearchDeviceThread::searchStarted);
    QTest::mouseClick(button("Search Again"), Qt::LeftButton);
    ASSERT_TRUE(started.waitFor(1));
    EXPECT_FALSE(ended);
    m_page.reset();
    EXPECT_TRUE(ended);
}

// The table of LAN search results says when a search found nothing new, whichever search filled
// it.
class LanSearchNote : public DeviceManager
{
protected:
    std::vector<DevSimDevice> devices() override
    {
        return {lanDevice(DevSimDevice::kNative, "SNA", "00:11:22:33:44:81", freePort())};
    }

    QString note() const
    {
        return m_page->findChild<CLoadingTableView*>("SearchedDeviceTable")->emptyNote();
    }
};

TEST_F(LanSearchNote, AnEmptyResultSaysNothingNewWasFound)
{
    ASSERT_NE(searched(), nullptr);
    ASSERT_NO_FATAL_FAILURE(searchAgain());
    ASSERT_EQ(found()->rowCount(), 1);
    EXPECT_EQ(note(), "");

    // The device answers no more: the results are empty and say why.
    m_sim->stop();
    ASSERT_NO_FATAL_FAILURE(searchAgain());
    EXPECT_EQ(found()->rowCount(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return note() == "No new device found"; }))
        << note().toStdString();
    // A page built later shows what the last search found.
    CDeviceManagerWidget later;
    EXPECT_EQ(later.findChild<CLoadingTableView*>("SearchedDeviceTable")->emptyNote(),
              "No new device found");
}

} // namespace
