// The small modal countdown shown while the wizard waits for the LAN search: a text, the
// seconds left and Cancel; it closes itself and reports when the time is up.
#pragma once

#include <QDialog>

class QLabel;
class QToolButton;

class CWaitingWidget : public QDialog
{
    Q_OBJECT

public:
    CWaitingWidget(int seconds, const QString& text, QWidget* parent = nullptr);

    void startCountdown();
    void stopCountdown();
    int remainingSeconds() const { return m_remaining; }

    // Escape and closing act as Cancel, so a dialog out of sight never times out later.
    void reject() override;

signals:
    void sig_timeout();

public slots:
    void onCancel();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void showRemaining();

    QLabel* m_content;
    QLabel* m_timer;
    QToolButton* m_cancel;
    int m_total;
    int m_remaining;
    int m_timerId = 0;
};
