// The first-run wizard: right after login the operator lets the program add every device the
// LAN search found, or chooses to add devices by hand; either way the device manager opens.
#pragma once

#include <QDialog>

class CWaitingWidget;
class QCheckBox;
class QLabel;
class QRadioButton;
class QToolButton;

class CWizardDlg : public QDialog
{
    Q_OBJECT

public:
    // The device manager's page id, asked for after "Next".
    static constexpr int kDeviceManagerPage = 6;

    explicit CWizardDlg(QWidget* parent = nullptr);
    ~CWizardDlg() override;

    // Whether the logged-in user is offered the wizard after login.
    static bool isOffered();

    CWaitingWidget* waitingWidget() const { return m_waiting; }

signals:
    void sig_action(int id);

public slots:
    void onNext();
    void onAddAllNearbyDevice();
    void onNextDontShowStateChanged(int state);

private:
    void buildForm();

    QLabel* m_tip = nullptr;
    QRadioButton* m_autoAdd = nullptr;
    QRadioButton* m_manualAdd = nullptr;
    QCheckBox* m_dontShow = nullptr;
    QToolButton* m_cancel = nullptr;
    QToolButton* m_next = nullptr;
    CWaitingWidget* m_waiting;
};
