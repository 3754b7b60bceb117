// The device-list backup page: export and import through the real library, the restart
// question after an import, and the right the page needs.
#include "capptiming.h"
#include "cbackupwidget.h"
#include "cfuncwidgetmanager.h"
#include "cimportreport.h"
#include "cmessagebox.h"
#include "culpmainwidget.h"
#include "devicesfixture.h"
#include "ovkimportline.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>

namespace {

class BackupWidget : public DevicesFixture
{
protected:
    void SetUp() override
    {
        DevicesFixture::SetUp();
        if (HasFatalFailure())
            return;
        logIn();
        m_page = std::make_unique<CBackupWidget>();
        m_page->show();
    }

    void TearDown() override
    {
        m_page.reset();
        DevicesFixture::TearDown();
    }

    QList<QLineEdit*> fields() const { return m_page->findChildren<QLineEdit*>(); }

    // The row's button of that text: 0 the export row, 1 the import row.
    QToolButton* button(const QString& text, int row = 0) const
    {
        return buttonWithText(m_page.get(), text, row);
    }

    QStringList click(const QString& text, int row = 0)
    {
        return tipsOf([&] { QTest::mouseClick(button(text, row), Qt::LeftButton); });
    }

    std::unique_ptr<CBackupWidget> m_page;
};

// Answers the first modal widget that shows while it lives with act.
class ModalAnswer
{
public:
    explicit ModalAnswer(std::function<void(QWidget*)> act) : m_act(std::move(act))
    {
        m_poll.setInterval(5);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            m_poll.stop();
            m_act(modal);
        });
        m_poll.start();
    }

private:
    std::function<void(QWidget*)> m_act;
    QTimer m_poll;
};

// The text of the import report that press brings up; its restart is declined.
QString reportDecliningRestart(const std::function<void()>& press)
{
    QString shown;
    const ModalAnswer answer([&](QWidget* modal) {
        shown = modal->findChild<QLabel*>("qt_msgbox_label")->text();
        auto* box = modal->findChild<QDialogButtonBox*>("msgbox_buttonbox");
        QTest::mouseClick(box->buttons().at(1), Qt::LeftButton);
    });
    press();
    return shown;
}

TEST_F(BackupWidget, ExportWritesTheFileIntoTheProgramsFolder)
{
    ASSERT_EQ(fields().size(), 2);
    for (QLineEdit* field : fields()) {
        EXPECT_EQ(field->text(), m_home.path());
        EXPECT_FALSE(field->isEnabled());
    }
    ASSERT_GT(m_gateway->addDevice(0, false, "127.0.0.5", 34567, QString(), "admin", "", "door",
                                   OVK_VENDOR_NATIVE),
              0);
    const QString file = m_home.filePath("devices.backup");
    EXPECT_EQ(click("Export"), QStringList{"Export devices database succeed"});
    ASSERT_TRUE(QFile::exists(file));
    // Again into the same folder: the file is replaced.
    QFile::resize(file, 0);
    EXPECT_EQ(click("Export"), QStringList{"Export devices database succeed"});
    EXPECT_GT(QFileInfo(file).size(), 0);
    fields().at(0)->setText(m_home.filePath("missing/folder"));
    EXPECT_EQ(click("Export"), QStringList{"Export devices database failed"});
}

TEST_F(BackupWidget, ImportWithoutAFileFailsAndAsksNothing)
{
    bool asked = false;
    const ModalAnswer answer([&](QWidget* modal) {
        asked = true;
        modal->close();
    });
    EXPECT_EQ(click("Import", 0), QStringList{"Import devices database failed"});
    EXPECT_FALSE(asked);
}

// Only a pressed "Yes" ends the event loop with the restart code; "No" and Escape leave the
// program running.
TEST_F(BackupWidget, ASuccessfulImportAsksForTheRestart)
{
    ASSERT_EQ(m_gateway->exportDevicesDB(m_home.path()), 0);
    enum class Answer
    {
        Yes,
        No,
        Escape
    };
    for (Answer answer : {Answer::No, Answer::Escape, Answer::Yes}) {
        SCOPED_TRACE(int(answer));
        QString question;
        const ModalAnswer act([&](QWidget* modal) {
            question = modal->findChild<QLabel*>("qt_msgbox_label")->text();
            auto* box = modal->findChild<QDialogButtonBox*>("msgbox_buttonbox");
            if (answer == Answer::Escape)
                QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal,
                                Qt::Key_Escape);
            else
                QTest::mouseClick(box->buttons().at(answer == Answer::Yes ? 0 : 1), Qt::LeftButton);
        });
        bool stillRunning = false;
        QTimer::singleShot(0, [&] {
            QTest::mouseClick(button("Import", 0), Qt::LeftButton);
            // An event loop started now returns at once when the program was told to end.
            QEventLoop probe;
            QTimer::singleShot(0, &probe, [&] { probe.exit(7); });
            stillRunning = probe.exec() == 7;
            if (stillRunning)
                QCoreApplication::exit(0);
        });
        const int code = QApplication::exec();
        EXPECT_EQ(question, "Import devices list succeed, do you want to restart this application "
                            "immediately?");
        EXPECT_EQ(stillRunning, answer != Answer::Yes);
        EXPECT_EQ(code, answer == Answer::Yes ? 799 : 0);
    }
}

struct ImportCase
{
    const char* name;
    int listed;      // devices in the list when it is exported
    int removed;     // of them, removed again before the import
    QString addLine; // a line appended to the exported file
    QString report;  // the box shown: the report, with the restart question when devices went in
    int cutLine = 0; // a line of the exported file, from 1, cut short by hand; 0 none
};

void PrintTo(const ImportCase& c, std::ostream* out)
{
    *out << c.name;
}

class BackupImport : public BackupWidget, public testing::WithParamInterface<ImportCase>
{};

// A row whose device the list still holds is not imported, nor a line that is no complete device
// entry: the operator learns how many rows went in, which did not, each by its line's number,
// its name and why, in a box that stays until it is closed; with none in no restart is offered,
// since it would show nothing new.
TEST_P(BackupImport, TellsWhichRowsWentInAndWhyOthersDidNot)
{
    const ImportCase& c = GetParam();
    std::vector<int> ids;
    for (int i = 0; i < c.listed; ++i) {
        ids.push_back(m_gateway->addDevice(0, false, QString("127.0.0.%1").arg(10 + i), 34567,
                                           QString(), "admin", "", QString("door'%1").arg(i),
                                           OVK_VENDOR_NATIVE));
        ASSERT_GT(ids.back(), 0);
    }
    ASSERT_EQ(m_gateway->exportDevicesDB(m_home.path()), 0);
    if (c.cutLine > 0) {
        QFile dump(QDir(m_home.path()).filePath("devices.backup"));
        ASSERT_TRUE(dump.open(QIODevice::ReadWrite));
        QList<QByteArray> lines = dump.readAll().split('\n');
        ASSERT_GT(lines.size(), c.cutLine);
        QByteArray& cut = lines[c.cutLine - 1];
        cut.chop(cut.size() / 4);
        dump.resize(0);
        dump.write(lines.join('\n'));
    }
    if (!c.addLine.isEmpty()) {
        QFile dump(QDir(m_home.path()).filePath("devices.backup"));
        ASSERT_TRUE(dump.open(QIODevice::Append));
        dump.write(c.addLine.toUtf8() + '\n');
    }
    for (int i = 0; i < c.removed; ++i)
        ASSERT_GT(m_gateway->removeDevice(ids[size_t(i)]), 0);
    QString shown;
    QStringList buttons;
    const ModalAnswer answer([&](QWidget* modal) {
        shown = modal->findChild<QLabel*>("qt_msgbox_label")->text();
        auto* box = modal->findChild<QDialogButtonBox*>("msgbox_buttonbox");
        for (QAbstractButton* b : box->buttons())
            buttons << b->text();
        QTest::mouseClick(box->buttons().last(), Qt::LeftButton);
    });
    EXPECT_EQ(click("Import"), QStringList());
    EXPECT_EQ(shown, c.report);
    const bool asks = c.report.endsWith("immediately?");
    EXPECT_EQ(buttons, asks ? QStringList({"Yes", "No"}) : QStringList{"OK"});
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BackupImport,
    testing::Values(ImportCase{"EveryRowNew", 3, 3, "",
                               "Devices imported: 3, already in the list: 0, failed: 0\n"
                               "Added: \"door'0\", \"door'1\", \"door'2\"\n"
                               "Do you want to restart this application immediately?"},
                    ImportCase{"FourOfFiveTaken", 5, 1, "",
                               "Devices imported: 1, already in the list: 4, failed: 0\n"
                               "Added: \"door'0\"\n"
                               "Line 2, \"door'1\": this device is in the device list already\n"
                               "Line 3, \"door'2\": this device is in the device list already\n"
                               "Line 4, \"door'3\": this device is in the device list already\n"
                               "Line 5, \"door'4\": this device is in the device list already\n"
                               "Do you want to restart this application immediately?"},
                    ImportCase{"EveryRowTaken", 2, 0, "",
                               "Devices imported: 0, already in the list: 2, failed: 0\n"
                               "Line 1, \"door'0\": this device is in the device list already\n"
                               "Line 2, \"door'1\": this device is in the device list already"},
                    ImportCase{"AnUnreadableLineAndATakenRow", 2, 1,
                               "insert into Devices(ID) values(9);",
                               "Devices imported: 1, already in the list: 1, failed: 1\n"
                               "Added: \"door'0\"\n"
                               "Line 2, \"door'1\": this device is in the device list already\n"
                               "Line 3: not a device entry\n"
                               "Do you want to restart this application immediately?"},
                    // A line cut short, a device still listed and a new one.
                    ImportCase{"AHandEditedFile", 3, 2, "",
                               "Devices imported: 1, already in the list: 1, failed: 1\n"
                               "Added: \"door'1\"\n"
                               "Line 1, \"door'0\": not a device entry\n"
                               "Line 3, \"door'2\": this device is in the device list already\n"
                               "Do you want to restart this application immediately?",
                               1},
                    // Nothing in the file is a device entry: nothing went in, nothing is asked.
                    ImportCase{"NoEntryAtAll", 1, 1, "DROP TABLE Devices;",
                               "Devices imported: 0, already in the list: 0, failed: 2\n"
                               "Line 1, \"door'0\": not a device entry\n"
                               "Line 2: not a device entry",
                               1}),
    [](const testing::TestParamInfo<ImportCase>& info) { return std::string(info.param.name); });

// The list the page exported, edited by hand: each line's fate is told by its number and name.
// The device on the camera's port renamed after the recorder is that camera, listed; a new device
// under the recorder's name, or with the number of a listed one, is another device and is left
// out as such; a cut line and garbage are no device entries; the empty line is not told.
TEST_F(BackupWidget, AHandEditedExportTellsEachLinesFate)
{
    const struct
    {
        const char* name;
        const char* address;
        int port;
    } devices[] = {{"NVR1", "127.0.0.21", 34567},
                   {"PTZ1", "127.0.0.22", 34568},
                   {"CAM3", "127.0.0.23", 22010}};
    QList<int> ids;
    for (const auto& d : devices) {
        ids << m_gateway->addDevice(0, false, d.address, d.port, QString(), "admin", "", d.name,
                                    OVK_VENDOR_NATIVE);
        ASSERT_GT(ids.last(), 0);
    }
    ASSERT_EQ(click("Export"), QStringList{"Export devices database succeed"});
    QFile dump(QDir(m_home.path()).filePath("devices.backup"));
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    const QStringList exported = QString::fromLocal8Bit(dump.readAll()).split('\n');
    dump.close();
    ASSERT_EQ(exported.size(), 4);
    const auto otherDevice = [&](int id, const QString& name, const QString& address, int port) {
        QString line = exported[0];
        line.replace(QString("values(%1,").arg(ids[0]), QString("values(%1,").arg(id));
        line.replace("'NVR1','127.0.0.21',34567,",
                     QString("'%1','%2',%3,").arg(name, address).arg(port));
        return line;
    };
    const QStringList edited{
        exported[0],
        exported[1].chopped(10),
        QString(exported[2]).replace("'CAM3'", "'NVR1'"),
        "",
        "#&!garbage",
        otherDevice(50, "NVR1", "127.0.0.24", 22004),
        otherDevice(ids[1], "EXTRA2", "127.0.0.25", 34567),
        otherDevice(51, "EXTRA1", "127.0.0.26", 34567),
    };
    ASSERT_TRUE(dump.open(QIODevice::WriteOnly | QIODevice::Truncate));
    dump.write(edited.join('\n').toLocal8Bit() + '\n');
    dump.close();

    QStringList tips;
    const QString shown = reportDecliningRestart([&] { tips = click("Import"); });
    EXPECT_EQ(tips, QStringList());
    EXPECT_EQ(shown.toStdString(), "Devices imported: 1, already in the list: 2, failed: 4\n"
                                   "Added: \"EXTRA1\"\n"
                                   "Line 1, \"NVR1\": this device is in the device list already\n"
                                   "Line 2, \"PTZ1\": not a device entry\n"
                                   "Line 3, \"NVR1\": this device is in the device list already\n"
                                   "Line 5: not a device entry\n"
                                   "Line 6, \"NVR1\": another device of the list has this name\n"
                                   "Line 7, \"EXTRA2\": another device of the list has this ID\n"
                                   "Do you want to restart this application immediately?");
}

// An export edited by hand: a line of a vendor, device type or login type the program does not
// speak, or of a port out of range, is left out with that reason, never added to stay unconnected;
// a line that reaches a listed camera by a host name of its address is that camera, and one that
// names by its address a camera listed by host name is too.
TEST_F(BackupWidget, AHandEditedExportTellsUnspokenKindsPortsAndHostNamesTruly)
{
    const int cam = m_gateway->addDevice(0, false, "127.0.0.1", 24106, QString(), "admin", "",
                                         "Cam", OVK_VENDOR_NATIVE);
    ASSERT_GT(cam, 0);
    const int local = m_gateway->addDevice(0, false, "localhost", 24107, QString(), "admin", "",
                                           "Local", OVK_VENDOR_NATIVE);
    ASSERT_GT(local, 0);
    ASSERT_EQ(click("Export"), QStringList{"Export devices database succeed"});
    QFile dump(QDir(m_home.path()).filePath("devices.backup"));
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    const QString line = QString::fromLocal8Bit(dump.readAll()).split('\n').first();
    dump.close();
    const QString head = QString("values(%1,0,'Cam','127.0.0.1',24106,").arg(cam);
    ASSERT_TRUE(line.contains(head)) << line.toStdString();
    const QRegularExpression kinds(",(-?\\d+),0,0,0\\);$");
    ASSERT_TRUE(line.contains(kinds)) << line.toStdString();
    const auto edit = [&](int id, const QString& name, const QString& address, int port,
                          const QString& kindsTail) {
        return QString(line)
            .replace(head,
                     QString("values(%1,0,'%2','%3',%4,").arg(id).arg(name, address).arg(port))
            .replace(kinds, kindsTail);
    };
    const QStringList edited{
        edit(60, "Nine", "127.0.0.60", 24106, ",2,0,9,0);"),
        edit(61, "Odd type", "127.0.0.61", 24106, ",5000,0,0,0);"),
        edit(62, "Odd login", "127.0.0.62", 24106, ",2,3,0,0);"),
        edit(63, "Far", "127.0.0.63", 99999, ",2,0,0,0);"),
        edit(64, "Cam by name", "localhost", 24106, ",2,0,0,0);"),
        edit(65, "Local by address", "127.0.0.1", 24107, ",2,0,0,0);"),
        edit(66, "Elsewhere", "127.0.0.66", 24106, ",2,0,0,0);"),
    };
    ASSERT_TRUE(dump.open(QIODevice::WriteOnly | QIODevice::Truncate));
    dump.write(edited.join('\n').toLocal8Bit() + '\n');
    dump.close();

    QStringList tips;
    const QString shown = reportDecliningRestart([&] { tips = click("Import"); });
    EXPECT_EQ(tips, QStringList());
    EXPECT_EQ(shown.toStdString(),
              "Devices imported: 1, already in the list: 2, failed: 4\n"
              "Added: \"Elsewhere\"\n"
              "Line 1, \"Nine\": unknown vendor\n"
              "Line 2, \"Odd type\": unknown device type\n"
              "Line 3, \"Odd login\": unknown login type\n"
              "Line 4, \"Far\": port out of range (1-65535)\n"
              "Line 5, \"Cam by name\": this device is in the device list already\n"
              "Line 6, \"Local by address\": this device is in the device list already\n"
              "Do you want to restart this application immediately?");
}

// A long report tells every line left out, whatever their number, with a line of an outcome
// unknown here and the lines counted but not told as such; the box it is shown in scrolls.
TEST(ImportReportText, ALongReportTellsEveryLineAndWhatItCannotName)
{
    CGlobalLogic::ImportCounts counts;
    counts.failed = 83;
    for (int line = 1; line <= 80; ++line)
        counts.lines.append({OVK_IMPORT_NOT_AN_ENTRY, QString(), line});
    counts.lines.append({99, QStringLiteral("Gate"), 81});
    QStringList expected;
    for (int line = 1; line <= 80; ++line)
        expected << QStringLiteral("Line %1: not a device entry").arg(line);
    expected << "Line 81, \"Gate\": not imported for a reason that cannot be told"
             << "Lines not imported for a reason that cannot be told: 2";
    EXPECT_EQ(CImportReport(counts).notes().split('\n'), expected);

    counts.lines = {{99, QStringLiteral("Gate"), 23}};
    counts.failed = 1;
    EXPECT_EQ(CImportReport(counts).notes().toStdString(),
              "Line 23, \"Gate\": not imported for a reason that cannot be told");
}

// The administrator's list of two groups, exported through the page, goes to an operator whose
// list has no group but the default one and who may not make one.
class BackupToAnotherUser : public BackupWidget
{
protected:
    void SetUp() override
    {
        BackupWidget::SetUp();
        if (HasFatalFailure())
            return;
        const int gate = m_gateway->addGroup("Gate Side");
        ASSERT_GT(gate, 0);
        const struct
        {
            const char* name;
            int group;
        } devices[] = {{"Hall", 0}, {"Lobby", 0}, {"Gate east", gate}, {"Gate west", gate}};
        int host = 20;
        for (const auto& d : devices)
            ASSERT_GT(m_gateway->addDevice(d.group, false, QString("127.0.0.%1").arg(++host), 34567,
                                           QString(), "admin", "", d.name, OVK_VENDOR_NATIVE),
                      0);
        const int rights =
            (1 << OVK_RIGHT_MONITOR_PROJ) | (1 << OVK_RIGHT_PLAYBACK) | (1 << OVK_RIGHT_PTZ);
        // A name of its own for each test: the library may still hold earlier users.
        m_operator = QStringLiteral("operator%1").arg(++s_operators);
        ASSERT_GT(m_gateway->addUser(m_operator, "secret", rights), 0);
        ASSERT_EQ(click("Export"), QStringList{"Export devices database succeed"});
        restartAs(m_operator);
    }

    // The program's restart: the page, the models and the library go down and come up again,
    // the user logs in and the lists load as the main window loads them.
    void restartAs(const QString& user)
    {
        m_page.reset();
        CSqlLogManager::shutdown();
        CGlobalLogic::destroyInstance();
        CModelManager::destroyInstance();
        QCoreApplication::processEvents();
        CSqlLogManager::resetForTest();
        m_gateway = CGlobalLogic::instance();
        m_manager = CModelManager::instance();
        const qsizetype logins = rowsOf(0, 1).size();
        ASSERT_EQ(m_gateway->userLogin(user, "secret", OVK_PLATFORM_LOCAL, nullptr), 1);
        ASSERT_TRUE(settle([&] { return rowsOf(0, 1).size() > logins; }));
        m_gateway->loadDeviceList();
        m_page = std::make_unique<CBackupWidget>();
        m_page->show();
    }

    // Presses Import and the question's button (0 "Yes", 1 "No"): the question, or empty when
    // none was asked, and the code the event loop ended with.
    std::pair<QString, int> importAnswering(int button)
    {
        QString question;
        const ModalAnswer act([&](QWidget* modal) {
            question = modal->findChild<QLabel*>("qt_msgbox_label")->text();
            auto* box = modal->findChild<QDialogButtonBox*>("msgbox_buttonbox");
            QTest::mouseClick(box->buttons().at(button), Qt::LeftButton);
        });
        QTimer::singleShot(0, [&] {
            QTest::mouseClick(this->button("Import", 0), Qt::LeftButton);
            // An event loop started now returns at once when the program was told to end.
            QEventLoop probe;
            QTimer::singleShot(0, &probe, [&] { probe.exit(7); });
            if (probe.exec() == 7)
                QCoreApplication::exit(0);
        });
        const int code = QApplication::exec();
        return {question, code};
    }

    // Each group of the device tree with its devices' names.
    QStringList tree() const
    {
        QStringList rows;
        QStandardItemModel* devices = model(CModelManager::DeviceTree);
        for (int r = 0; r < devices->rowCount(); ++r) {
            QStandardItem* group = devices->item(r);
            QStringList names;
            for (int c = 0; c < group->rowCount(); ++c)
                names << group->child(c)->text();
            rows << group->text() + ": " + names.join(", ");
        }
        return rows;
    }

    QString m_operator;
    static inline int s_operators = 0;
    const QString m_allListed = "Devices imported: 0, already in the list: 4, failed: 0\n"
                                "Line 1, \"Hall\": this device is in the device list already\n"
                                "Line 2, \"Lobby\": this device is in the device list already\n"
                                "Line 3, \"Gate east\": this device is in the device list already\n"
                                "Line 4, \"Gate west\": this device is in the device list already";
};

// The import says where the devices of the missing group go, and after the restart it asks for
// the operator's tree shows all four; the same file again names them all as listed.
TEST_F(BackupToAnotherUser, EveryDeviceIsShownAfterTheRestart)
{
    EXPECT_EQ(importAnswering(0),
              std::make_pair(QString("Devices imported: 4, already in the list: 0, failed: 0\n"
                                     "Added: \"Hall\", \"Lobby\", \"Gate east\", "
                                     "\"Gate west\"\n"
                                     "Their groups are not in your list, so \"Default Group\" "
                                     "shows them: \"Gate east\", \"Gate west\"\n"
                                     "Do you want to restart this application immediately?"),
                             799));
    restartAs(m_operator);
    EXPECT_EQ(tree(), QStringList{"Default Group: Hall, Lobby, Gate east, Gate west"});
    EXPECT_EQ(model(CModelManager::DeviceList)->rowCount(), 4);

    // Nothing went in: the report stays until it is closed, and nothing restarts.
    std::pair<QString, int> shown;
    EXPECT_EQ(tipsOf([&] { shown = importAnswering(0); }), QStringList());
    EXPECT_EQ(shown, std::make_pair(m_allListed, 0));
}

// Answered "No", the running lists do not hold the imported devices, yet a second import of the
// file names them as listed: the library tells why it left each line out.
TEST_F(BackupToAnotherUser, ASecondImportNamesTheDevicesAsListed)
{
    EXPECT_EQ(importAnswering(1).second, 0);
    EXPECT_EQ(tree(), QStringList{"Default Group: "});
    // Nothing went in: the report stays until it is closed, and nothing restarts.
    std::pair<QString, int> shown;
    EXPECT_EQ(tipsOf([&] { shown = importAnswering(0); }), QStringList());
    EXPECT_EQ(shown, std::make_pair(m_allListed, 0));
}

TEST_F(BackupWidget, ACancelledFolderDialogEmptiesTheField)
{
    for (int row : {0, 1}) {
        const ModalAnswer cancel([](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), "browse folder");
            EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
            dialog->reject();
        });
        QTest::mouseClick(button("Browse", row), Qt::LeftButton);
        EXPECT_EQ(fields().at(row)->text(), "") << row;
    }
    // The empty text goes to the library as it is.
    EXPECT_EQ(click("Export"), QStringList{"Export devices database failed"});
    EXPECT_EQ(click("Import"), QStringList{"Import devices database failed"});
}

constexpr int kBackupPage = 34;

// The page factory opens the backup page to every local user, whatever their rights.
class BackupRight : public DevicesFixture
{
protected:
    void TearDown() override
    {
        m_window.reset();
        CFuncWidgetManager::destroyInstance();
        DevicesFixture::TearDown();
        CAppTiming::instance().lanSearchMs = CAppTiming().lanSearchMs;
    }

    void openBackupAs(int rights)
    {
        CAppTiming::instance().lanSearchMs = 100;
        logIn();
        // A name of its own for each rights word: the library may still hold earlier users.
        const QString name = QStringLiteral("keeper%1").arg(rights);
        ASSERT_GT(m_gateway->addUser(name, "secret", rights), 0);
        ASSERT_EQ(m_gateway->userLogin(name, "secret", OVK_PLATFORM_LOCAL, nullptr), 1);
        m_window = std::make_unique<CULPMainWidget>();
        m_window->onSelectedFuction(kBackupPage);
    }

    std::unique_ptr<CULPMainWidget> m_window;
};

TEST_F(BackupRight, ThePageNeedsNoRight)
{
    const int noDeviceManager = 0x3ff & ~(1 << OVK_RIGHT_DEVICE_MANAGER);
    for (int rights : {0, noDeviceManager, 1 << OVK_RIGHT_DEVICE_MANAGER}) {
        SCOPED_TRACE(rights);
        EXPECT_EQ(tipsOf([&] { openBackupAs(rights); }), QStringList());
        EXPECT_NE(m_window->findChild<CBackupWidget*>(), nullptr);
        m_window.reset();
        CFuncWidgetManager::destroyInstance();
    }
}

} // namespace
