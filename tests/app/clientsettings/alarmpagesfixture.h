// The alarm pages over the real library and item models: the gateway in a temporary home, the
// skin loaded and the models built as the program builds them. Alarms come as records handed to
// the models or from an emulated device through the library.
#pragma once

#include "calarmconfigwidget.h"
#include "calarmglobalconfigwidget.h"
#include "calarminfowidget.h"
#include "modelfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

// An alarm record as the gateway hands it to the models.
inline OVK_LogInfo alarmRecord(int kind, int status)
{
    OVK_LogInfo a;
    a.LogType = 1;
    a.SubLogType = kind;
    a.year = 2026;
    a.month = 3;
    a.day = 4;
    a.hour = 5;
    a.minute = 6;
    a.second = 7;
    a.ChannelID = 0;
    a.Status = status;
    return a;
}

// The n-th tool button of the widget with that text, null when there is none.
inline QToolButton* buttonWithText(const QWidget* parent, const QString& text, int n = 0)
{
    QList<QToolButton*> found;
    for (QToolButton* b : parent->findChildren<QToolButton*>())
        if (b->text() == text)
            found << b;
    return found.value(n);
}

// The widgets of one row of the global alarm form, by their object names.
struct FormRow
{
    QCheckBox* type;
    QCheckBox* sound;
    QLineEdit* path;
};

// The rows in the form's order: motion, blind, video loss, IO alarm.
inline FormRow formRow(const QWidget* form, int row)
{
    static const char* const kNames[4][3] = {
        {"checkBoxEnableMotionDetect", "checkBoxEnableMDSound", "lineEditSoundFileMD"},
        {"checkBoxBlindDetect", "checkBoxBDSound", "lineEditSoundFileBD"},
        {"checkBoxEnableVideoLoss", "checkBoxEnableVLSound", "lineEditSoundFileVL"},
        {"checkBoxEnableIOAlarm", "checkBoxEnableIOASound", "lineEditSoundFileIOA"},
    };
    return {form->findChild<QCheckBox*>(kNames[row][0]),
            form->findChild<QCheckBox*>(kNames[row][1]),
            form->findChild<QLineEdit*>(kNames[row][2])};
}

enum FormRowIndex
{
    MotionRow,
    BlindRow,
    VideoLossRow,
    IOAlarmRow,
};

// Answers the next file dialog once it shows: picks `path`, or cancels when it is empty. The
// dialog's title and filters are kept.
class FileDialogAnswer : public QObject
{
public:
    explicit FileDialogAnswer(QString path) : m_path(std::move(path))
    {
        connect(&m_poll, &QTimer::timeout, this, [this] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            m_poll.stop();
            title = dialog->windowTitle();
            filters = dialog->nameFilters();
            if (m_path.isEmpty()) {
                QMetaObject::invokeMethod(dialog, "reject");
                return;
            }
            dialog->selectFile(m_path);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        m_poll.start(5);
    }

    QString title;
    QStringList filters;

private:
    QString m_path;
    QTimer m_poll;
};

class AlarmPagesFixture : public ModelFixture
{
protected:
    void TearDown() override
    {
        m_list.reset();
        m_config.reset();
        ModelFixture::TearDown();
    }

    CAlarmInfoWidget* listPage()
    {
        if (!m_list) {
            m_list = std::make_unique<CAlarmInfoWidget>();
            m_list->resize(1280, 600);
            m_list->show();
        }
        return m_list.get();
    }

    CAlarmGlobalConfigWidget* form()
    {
        if (!m_config) {
            m_config = std::make_unique<CAlarmConfigWidget>();
            m_config->resize(1080, 600);
            m_config->show();
        }
        return m_config->globalConfig();
    }

    void apply() { QTest::mouseClick(buttonWithText(form(), "Apply"), Qt::LeftButton); }

    // Starts an emulated device, logs the administrator in and adds the device as `name`; the
    // device's id once it listens for alarms, 0 when it does not.
    int addAlarmDevice(const char* name)
    {
        startSim({4});
        if (HasFatalFailure())
            return 0;
        logIn();
        QueuedSpy connected(m_gateway, &CGlobalLogic::deviceConnected);
        const int id = m_gateway->addDevice(0, false, "127.0.0.1", m_sim->devicePort(0), QString(),
                                            "admin", "pw", name, OVK_VENDOR_NATIVE);
        if (id <= 0 || !connected.waitFor(1) ||
            !waitFor([&] { return m_sim->state(0).alarmListeners == 1; }))
            return 0;
        return id;
    }

    std::unique_ptr<CAlarmInfoWidget> m_list;
    std::unique_ptr<CAlarmConfigWidget> m_config;
};
