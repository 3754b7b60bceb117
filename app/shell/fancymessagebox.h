// The program's transient tip: one small grey window that fades in, stays a moment and fades
// out by itself, and takes no click nor key; any thread may ask for a tip, the GUI thread shows
// it.
#pragma once

#include <QLabel>
#include <QString>

class QGraphicsOpacityEffect;
class QPropertyAnimation;

class FancyMessageBox : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(qreal opacity READ opacity WRITE setOpacity)

public:
    // The single box, made by the first call, which must come from the GUI thread (the start-up
    // makes it before the library can post a tip).
    static FancyMessageBox* instance();
    // Shows a tip; from another thread the text is handed to the GUI thread.
    static void showMessage(const QString& text);
    // Shows a tip about a field beside it, on the GUI thread: never over it, and over no other
    // control of its window where the screen has room (CTipPlace).
    static void showMessage(const QString& text, const QWidget* field);
    // Hands a tip to the GUI thread, whatever the calling thread.
    static void postMessage(const QString& text);

    qreal opacity() const;
    void setOpacity(qreal opacity);
    // The fade under way while a tip shows.
    QPropertyAnimation* fade() const { return m_fade; }

signals:
    void signal_message(QString text);
    // A tip has just been put on screen (on the GUI thread).
    void tipShown(QString text);

public slots:
    void slot_message(QString text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FancyMessageBox();

    // Shows the tip beside the field it is about, or over the active window without one.
    void showTip(const QString& text, const QWidget* field);

    QGraphicsOpacityEffect* m_effect;
    QPropertyAnimation* m_fade;
};
