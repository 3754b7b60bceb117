// The table of added devices and the LAN search results, driven through the manager's slots:
// columns, roles, the Cloud ID rules, the status texts and which found devices are hidden.
#include "modelfixture.h"

namespace {

using CM = CModelManager;

// Everything but the address, the serial and the vendor is constant. The fixed MAC is why the
// native key expected in FoundDevicesPerVendor has a constant tail. The texts go in by strcpy, so
// each must fit its field with the closing zero.
OVK_LanDeviceInfo found(const char* ip, const char* serial, int vendor)
{
    OVK_LanDeviceInfo d;
    std::strcpy(d.HostName, "host");
    std::strcpy(d.IP, ip);
    std::strcpy(d.Netmask, "255.255.0.0");
    std::strcpy(d.Gateway, "10.0.0.1");
    std::strcpy(d.SerialNO, serial);
    std::strcpy(d.MAC, "00:11:22:33:44:55");
    d.Port = 34567;
    d.Vendor = vendor;
    d.DeviceType = 1;
    return d;
}

// Works on a copy and returns it, so the call can stand inside a table initialiser and the record
// passed in stays as it was.
OVK_DeviceInfo withCloudId(OVK_DeviceInfo d, const char* cloudId)
{
    std::strcpy(d.CloudID, cloudId);
    return d;
}

using ModelLists = ModelFixture;

TEST_F(ModelLists, HeadersOfTheTables)
{
    // Loops over columnCount, so a column too many or too few makes the lists differ in length and
    // fails the comparison, just as a wrong label does.
    const auto headers = [](QStandardItemModel* m) {
        QStringList labels;
        for (int c = 0; c < m->columnCount(); ++c)
            labels << m->horizontalHeaderItem(c)->text();
        return labels;
    };
    EXPECT_EQ(headers(model(CM::DeviceList)),
              QStringList({"", "Name", "Cloud ID", "IP/Port", "Group", "Status", "Operation"}));
    // The library offers more vendors than its own (word 11): the Vendor column is there.
    ASSERT_EQ(m_gateway->getVendorCap(), 11);
    EXPECT_EQ(headers(model(CM::SearchResult)),
              QStringList({"", "Name", "Cloud ID", "IP/Port", "Vendor", "Group"}));
    EXPECT_EQ(headers(model(CM::AlarmList)),
              QStringList({"No.", "Processing Status", "Alarm Type", "Time", "Device", "Channel"}));
}

// Each case adds a device, reads its row, then edits the same device and reads the same row again.
// The rows pile up from case to case.
TEST_F(ModelLists, DeviceRowsAndTheirCloudIdRules)
{
    logIn();
    // The gateway picks the id, so the table below is built after this call and puts the id into
    // the records. The Group column then has to show the name that belongs to it.
    const int yard = m_gateway->addGroup("yard");
    ASSERT_GT(yard, 0);
    struct RowCase
    {
        const char* what;
        OVK_DeviceInfo added;
        QStringList texts;
        OVK_DeviceInfo edited;
        QString editedCloudId;
    };
    // The third record names group 77, which is not created here, and its row still reads "Default
    // Group". Its Cloud ID "SN9" is likewise not shown, because the vendor is ONVIF.
    const RowCase table[] = {
        {"native with a cloud id",
         withCloudId(deviceRecord(7, 0, "hall", 4), "SN7"),
         {"", "hall", "SN7", "10.0.0.9:34567", "Default Group", "Not Connnected"},
         withCloudId(deviceRecord(7, 0, "hall", 4), "SN7b"),
         "SN7b"},
        {"native without one: empty when added, not available when edited",
         deviceRecord(8, yard, "gate", 1, 2),
         {"", "gate", "", "10.0.0.9:34567", "yard", "Not Connnected"},
         deviceRecord(8, yard, "gate", 1, 2),
         "Not Available"},
        {"ONVIF",
         withCloudId(deviceRecord(9, 77, "cam", 1, 2, OVK_VENDOR_ONVIF), "SN9"),
         {"", "cam", "Not Available", "10.0.0.9:34567", "Default Group", "Not Connnected"},
         withCloudId(deviceRecord(9, 0, "cam", 1, 2, OVK_VENDOR_ONVIF), "SN9"),
         "Not Available"},
    };
    QStandardItemModel* list = model(CM::DeviceList);
    for (const RowCase& c : table) {
        SCOPED_TRACE(c.what);
        m_manager->onDeviceAdded(c.added);
        // A new device goes to the end: row 0 for the first case, then 1, then 2.
        const int row = list->rowCount() - 1;
        // Only columns 0 to 5 are compared. Column 6, Operation, has no item, as the next check
        // shows.
        EXPECT_EQ(rowTexts(list, row).mid(0, 6), c.texts);
        EXPECT_EQ(list->item(row, 6), nullptr);
        QStandardItem* first = list->item(row);
        EXPECT_EQ(m_manager->deviceItem(CM::DeviceList, c.added.ID), first);
        EXPECT_TRUE(first->isCheckable());
        EXPECT_FALSE(first->isEditable());
        EXPECT_EQ(first->data(CM::IdRole).toInt(), c.added.ID);
        EXPECT_EQ(first->data(CM::AddressRole).toString(), "10.0.0.9");
        // The role holds the Cloud ID as it came in the record, whatever the column shows: for the
        // ONVIF case the text is "Not Available" and the role is "SN9".
        EXPECT_EQ(first->data(CM::CloudIdRole).toString(), QString(c.added.CloudID));
        EXPECT_TRUE(list->item(row, 1)->isEditable());
        for (int column = 1; column <= 5; ++column) {
            EXPECT_EQ(list->item(row, column)->textAlignment(), Qt::AlignCenter) << column;
            EXPECT_EQ(list->item(row, column)->isEditable(), column == 1) << column;
        }

        // An edit keeps the status and the check box.
        first->setCheckState(Qt::Checked);
        // Moves the status away from its starting text, so that an edit which reset the row would
        // show up in the comparison below.
        m_manager->onDeviceStatusChanged(c.added.ID, 1);
        // The table is const, so the changes go into a copy. It keeps the ID of the added device,
        // and that is how the edit finds its row.
        OVK_DeviceInfo edited = c.edited;
        std::strcpy(edited.Name, "renamed");
        std::strcpy(edited.Address, "cam.local");
        edited.Port = 80;
        m_manager->onUpdateDeviceInfo(edited);
        // Columns 1 to 5. The group is worked out from the text of the added row: only the "yard"
        // device keeps that name, while the ONVIF one goes from group 77 to 0 and reads "Default
        // Group" both times.
        EXPECT_EQ(rowTexts(list, row).mid(1, 5),
                  QStringList({"renamed", c.editedCloudId, "cam.local:80",
                               c.texts[4] == "yard" ? "yard" : "Default Group", "Connected"}));
        EXPECT_EQ(first->checkState(), Qt::Checked);
        EXPECT_EQ(first->data(CM::AddressRole).toString(), "cam.local");
        EXPECT_EQ(first->data(CM::CloudIdRole).toString(), QString(edited.CloudID));
    }
}

TEST_F(ModelLists, StatusTexts)
{
    m_manager->onDeviceAdded(deviceRecord(7, 0, "hall", 4));
    m_manager->onDeviceAdded(deviceRecord(8, 0, "gate", 4));
    // All of these go to device 7 in turn. "Connected" stands first and last, so it is also
    // reached from a failure and not only from a fresh row.
    const struct
    {
        int status;
        const char* text;
    } table[] = {{1, "Connected"},
                 {0, "Offline"},
                 {-7, "Invalid Password"},
                 {-4, "Timeout"},
                 {1, "Connected"}};
    QStandardItemModel* list = model(CM::DeviceList);
    for (const auto& c : table) {
        m_manager->onDeviceStatusChanged(7, c.status);
        EXPECT_EQ(list->item(0, 5)->text(), c.text) << c.status;
    }
    // Device 8 got no status, so it still shows the text it was added with; a change that hit the
    // wrong row would be seen here.
    EXPECT_EQ(list->item(1, 5)->text(), "Not Connnected");
    // A device without a row changes nothing.
    m_manager->onDeviceStatusChanged(99, 0);
    m_manager->onUpdateDeviceInfo(deviceRecord(99, 0, "ghost", 1));
    EXPECT_EQ(list->rowCount(), 2);
    EXPECT_EQ(list->item(0, 5)->text(), "Connected");
}

TEST_F(ModelLists, FoundDevicesPerVendor)
{
    struct FoundCase
    {
        int vendor;
        const char* key;
        const char* cloudText;
        const char* vendorText;
    };
    // The key depends on the vendor: serial and MAC joined by "_" for native, the serial twice for
    // ONVIF and JC, and nothing for HK and Dahua. The serials are built from the vendor number, so
    // "SN0", "SN1" and "SN5" also fix the numbers of three of the constants.
    const FoundCase table[] = {
        {OVK_VENDOR_NATIVE, "SN0_00:11:22:33:44:55", "SN0", "RQ"},
        {OVK_VENDOR_ONVIF, "SN1_SN1", "Not Available", "Onvif"},
        {OVK_VENDOR_HK, "", "Not Available", ""},
        {OVK_VENDOR_DAHUA, "", "Not Available", "DH"},
        {OVK_VENDOR_JC, "SN5_SN5", "SN5", "JC"},
    };
    QStandardItemModel* results = model(CM::SearchResult);
    for (const FoundCase& c : table) {
        SCOPED_TRACE(c.vendor);
        const QByteArray ip = QByteArray("10.1.0.") + QByteArray::number(c.vendor);
        const QByteArray serial = QByteArray("SN") + QByteArray::number(c.vendor);
        m_manager->onDeviceSearched(found(ip, serial, c.vendor));
        // No device has been added in this case, so there is nothing to hide an answer and each
        // one must give a new last row.
        const int row = results->rowCount() - 1;
        EXPECT_EQ(rowTexts(results, row),
                  QStringList({"", "host", c.cloudText, QString(ip) + ":34567", c.vendorText,
                               "Default Group"}));
        QStandardItem* first = results->item(row, 0);
        EXPECT_TRUE(first->isCheckable());
        EXPECT_EQ(first->data(CM::DeviceKeyRole).toString(), c.key);
        EXPECT_EQ(first->data(CM::AddressRole).toString(), QString(ip));
        EXPECT_EQ(first->data(CM::PortRole).toInt(), 34567);
        // The serial is kept here for each vendor, even where the Cloud ID column says "Not
        // Available".
        EXPECT_EQ(first->data(CM::CloudIdRole).toString(), QString(serial));
        EXPECT_EQ(first->data(CM::MacRole).toString(), "00:11:22:33:44:55");
        EXPECT_EQ(first->data(CM::VendorRole).toInt(), c.vendor);
        EXPECT_EQ(first->data(CM::DeviceTypeRole).toInt(), 1);
        // found() sets no login, so these are the values a row starts with.
        EXPECT_EQ(first->data(CM::LoginUserRole).toString(), "admin");
        EXPECT_EQ(first->data(CM::LoginPasswordRole).toString(), "");
        // The IP/Port cell carries the network settings on its own item and repeats the address
        // and the serial there. It can be edited for native devices only.
        QStandardItem* net = results->item(row, 3);
        EXPECT_EQ(net->isEditable(), c.vendor == OVK_VENDOR_NATIVE);
        EXPECT_EQ(net->data(CM::NetmaskRole).toString(), "255.255.0.0");
        EXPECT_EQ(net->data(CM::GatewayRole).toString(), "10.0.0.1");
        EXPECT_EQ(net->data(CM::AddressRole).toString(), QString(ip));
        EXPECT_EQ(net->data(CM::CloudIdRole).toString(), QString(serial));
        EXPECT_EQ(results->item(row, 4)->data(CM::VendorRole).toInt(), c.vendor);
        EXPECT_TRUE(results->item(row, 5)->isEditable());
        // Group 0 is the one shown as "Default Group".
        EXPECT_EQ(results->item(row, 5)->data(CM::GroupIdRole).toInt(), 0);
        for (int column = 0; column < 6; ++column)
            EXPECT_EQ(results->item(row, column)->textAlignment(), Qt::AlignCenter) << column;
        EXPECT_TRUE(results->item(row, 1)->isEditable());
        EXPECT_FALSE(results->item(row, 2)->isEditable());
    }
    // A new search empties the rows, ticked or not; the header stays.
    results->item(0, 0)->setCheckState(Qt::Checked);
    m_manager->onStartSearchDevice();
    EXPECT_EQ(results->rowCount(), 0);
    EXPECT_EQ(results->columnCount(), 6);
}

TEST_F(ModelLists, AListedDeviceHidesWhatTheSearchFinds)
{
    struct HideCase
    {
        const char* what;
        OVK_LanDeviceInfo answer;
        bool shown;
    };
    m_manager->onDeviceAdded(deviceRecord(7, 0, "by address", 4));
    OVK_DeviceInfo byCloud = withCloudId(deviceRecord(8, 0, "by cloud id", 4), "SNC");
    // Without an address, device 8 can only match by its Cloud ID, which keeps the two reasons for
    // hiding apart.
    std::strcpy(byCloud.Address, "");
    m_manager->onDeviceAdded(withCloudId(byCloud, "SNC"));
    const HideCase table[] = {
        {"same address", found("10.0.0.9", "SNX", 0), false},
        {"same serial, other address", found("10.9.9.9", "SNC", 0), false},
        {"serial differs in case", found("10.9.9.8", "snc", 0), true},
        {"empty serial against an empty cloud id", found("10.9.9.7", "", 0), false},
        {"nothing in common", found("10.9.9.6", "SNY", 0), true},
    };
    QStandardItemModel* results = model(CM::SearchResult);
    for (const HideCase& c : table) {
        SCOPED_TRACE(c.what);
        // Shown answers stay in the model, so the count is compared with the one just before: the
        // third case takes it from 0 to 1, the fifth from 1 to 2.
        const int before = results->rowCount();
        m_manager->onDeviceSearched(c.answer);
        EXPECT_EQ(results->rowCount(), before + (c.shown ? 1 : 0));
    }
}

} // namespace
