// What the five account dialogs share: the frameless window with its painted title band,
// rounded corners and drag by any free spot; the copy of the device's account set each opening
// takes; and sending the dialog's one operation record.
#pragma once

#include "morrow.h"

#include <QDialog>
#include <memory>

class QToolButton;

class CAccountDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CAccountDialog(QWidget* parent = nullptr);
    ~CAccountDialog() override;

    long device() const { return m_device; }
    int channel() const { return m_channel; }
    int code() const { return m_code; }

protected:
    // Starts an opening: keeps the device, channel and operation code and copies the account set.
    void takeAccountSet(long device, int channel, int code, const _USER_MANAGE_INFO& accounts);
    // The opening's copy; a zero set once the dialog has closed.
    const _USER_MANAGE_INFO& accounts() const;
    // Sends the operation's record to the device; its result comes back through the page.
    void sendOperation(char* record, int size);
    // Tells the operator what an operation's result means; true for a success.
    static bool showResult(int operation, int result);

    // Where a dialog is placed once, when built: later openings leave it where it was dragged.
    void placeAtScreenCentre();
    // An OK or Cancel button as the skin styles them.
    static QToolButton* commandButton(QWidget* parent, const QString& text, const QRect& place);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // However it closes, the opening's copy goes.
    void done(int result) override;

private:
    long m_device = 0;
    int m_channel = -1;
    int m_code = 0;
    std::unique_ptr<_USER_MANAGE_INFO> m_accounts;
};
