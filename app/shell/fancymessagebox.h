// The transient tip message of the program: shown on the GUI thread whichever thread asks for
// it. The tip's drawing comes with the shell; until then a tip is announced by tipShown.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class FancyMessageBox : public QObject
{
    Q_OBJECT

public:
    static FancyMessageBox* instance();
    // Shows a tip; from another thread the text is handed to the GUI thread.
    static void showMessage(const QString& text);
    // Hands a tip to the GUI thread, whatever the calling thread.
    static void postMessage(const QString& text);

    // The latest tips shown, oldest first.
    QStringList lastMessages() const;

signals:
    void signal_message(QString text);
    void tipShown(QString text);

public slots:
    void slot_message(QString text);

private:
    FancyMessageBox();

    QStringList m_lastMessages;
};
