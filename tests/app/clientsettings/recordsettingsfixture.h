// The local record settings page over the real library: the gateway in a temporary home with the
// administrator logged in, and the page built on a drive list the test chooses.
#pragma once

#include "boxanswer.h"
#include "crecordsettings.h"
#include "gatewayfixture.h"
#include "idrivelist.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QToolButton>
#include <memory>
#include <optional>

class FakeDrives : public IDriveList
{
public:
    explicit FakeDrives(QStringList drives) : m_drives(std::move(drives)) {}
    QStringList drives() const override { return m_drives; }

private:
    QStringList m_drives;
};

// Answers every standard message box with OK once it shows, and keeps what each said.
class StandardBoxAnswer : public QObject
{
public:
    StandardBoxAnswer()
    {
        connect(&m_poll, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            seen << QStringList{box->windowTitle(), box->text(),
                                QString::number(box->buttons().size())};
            box->button(QMessageBox::Ok)->click();
        });
        m_poll.start(5);
    }
    // Title, text and button count of each box.
    QList<QStringList> seen;

private:
    QTimer m_poll;
};

// The library's stored plan of a window, none when it holds none.
inline std::optional<OVK_RecordPlan> storedPlan(int window)
{
    OVK_RecordPlan plan;
    plan.Wnd = -7;
    if (OVK_Client_GetRecordPlan(window, &plan) != 1)
        return std::nullopt;
    return plan;
}

inline OVK_RecordPlan planRecord(int window, int enable, int days, int begin, int end)
{
    OVK_RecordPlan plan;
    plan.Wnd = window;
    plan.Enable = uint8_t(enable);
    plan.DaysOfWeek = int16_t(days);
    plan.Begin = begin;
    plan.End = end;
    return plan;
}

inline OVK_RecordSettings storedSettings()
{
    OVK_RecordSettings settings;
    OVK_Client_GetRecordSettings(&settings);
    return settings;
}

inline QStringList texts(const std::list<std::string>& disks)
{
    QStringList list;
    for (const std::string& disk : disks)
        list << QString::fromStdString(disk);
    return list;
}

// Clicks a check box or radio button on its indicator: a wide box takes no click past its text.
inline void tick(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

class RecordSettingsFixture : public GatewayFixture
{
protected:
    void SetUp() override
    {
        GatewayFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_disks.isValid());
        if (m_logIn) {
            loginAdmin();
            // The login row follows the loading of the user's stores and settings.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !rowsOf(0, 1).isEmpty(); }, 20000));
        }
    }

    void TearDown() override
    {
        m_page.reset();
        GatewayFixture::TearDown();
    }

    // A folder of the test's disk area as the drive list names it, made when asked.
    QString disk(const QString& name, bool make = true) const
    {
        if (make)
            QDir().mkpath(m_disks.filePath(name));
        return m_disks.filePath(name) + QLatin1Char('/');
    }

    // The administrator's settings file, with its folder.
    QString userFile() const
    {
        const QString file = CAppSettings::userSettingsFile(QStringLiteral("admin"));
        QDir().mkpath(QFileInfo(file).path());
        return file;
    }

    CRecordSettings* openPage(const QStringList& drives)
    {
        m_page = std::make_unique<CRecordSettings>(nullptr, std::make_unique<FakeDrives>(drives));
        m_page->resize(1040, 640);
        m_page->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_page.get()));
        return m_page.get();
    }

    template <class W> W* widget(const char* name) const
    {
        W* found = m_page->findChild<W*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QSpinBox* leaveSpace() const { return widget<QSpinBox>("m_sbLeaveSpace"); }
    QSpinBox* packageTime() const { return widget<QSpinBox>("m_sbPackageTime"); }
    QRadioButton* stopRecording() const { return widget<QRadioButton>("m_rbStopRec"); }
    QRadioButton* overwrite() const { return widget<QRadioButton>("m_rbRecover"); }
    QComboBox* windows() const { return widget<QComboBox>("comboBoxWindow"); }
    QCheckBox* enable() const { return widget<QCheckBox>("m_ckbEnable"); }
    QTimeEdit* start() const { return widget<QTimeEdit>("m_teStart"); }
    QTimeEdit* end() const { return widget<QTimeEdit>("m_teEnd"); }
    QLabel* spaceRange() const { return widget<QLabel>("labelReseveSpace"); }
    QLabel* timeRange() const { return widget<QLabel>("labelPacketTime"); }
    QGridLayout* diskGrid() const
    {
        return qobject_cast<QGridLayout*>(widget<QGroupBox>("gridGroupBox")->layout());
    }

    QToolButton* button(const QString& text) const
    {
        for (QToolButton* b : m_page->findChildren<QToolButton*>())
            if (b->text() == text)
                return b;
        ADD_FAILURE() << qPrintable(text);
        return nullptr;
    }

    // The disk boxes in the grid's order, row by row.
    QList<QCheckBox*> diskBoxes() const
    {
        QGridLayout* grid = diskGrid();
        QList<QCheckBox*> boxes;
        for (int row = 0; row < grid->rowCount(); ++row)
            for (int column = 0; column < grid->columnCount(); ++column)
                if (QLayoutItem* item = grid->itemAtPosition(row, column))
                    if (auto* box = qobject_cast<QCheckBox*>(item->widget()))
                        boxes << box;
        return boxes;
    }

    QCheckBox* diskBox(const QString& path) const
    {
        for (QCheckBox* box : diskBoxes())
            if (box->text() == path)
                return box;
        ADD_FAILURE() << qPrintable(path);
        return nullptr;
    }

    QStringList checkedDisks() const
    {
        QStringList checked;
        for (QCheckBox* box : diskBoxes())
            if (box->isChecked())
                checked << box->text();
        return checked;
    }

    void apply() { QTest::mouseClick(button("Apply"), Qt::LeftButton); }

    // Presses Restore Default and answers its question with `act`; the box's texts.
    QStringList restoreDefault(const std::function<void(CMessageBox*)>& act)
    {
        BoxAnswer answer(act);
        QTest::mouseClick(button("Restore Default"), Qt::LeftButton);
        return answer.texts;
    }

    bool m_logIn = true;
    QTemporaryDir m_disks;
    std::unique_ptr<CRecordSettings> m_page;
};
