// The program's modal question or warning: a dark veil over the caller's window and a rounded
// panel with an icon, the text and up to three buttons; the result is the pressed button's place.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QAbstractButton;
class QDialogButtonBox;
class QFrame;
class QLabel;
class QScrollArea;

class CMessageBox : public QDialog
{
    Q_OBJECT

public:
    // Runs a box and returns the position of the pressed button among those shown (0 for
    // button0; an empty button1 or button2 adds none). Escape or closing gives escapeButton
    // when it names a button, else the last one, so a "Yes"/"No" box never answers "Yes" by
    // itself. An empty button0 is "OK". defaultButton is accepted and not used.
    static int showMessageBox(QWidget* parent, int icon, const QString& title, const QString& text,
                              const QString& button0, const QString& button1 = QString(),
                              const QString& button2 = QString(), int defaultButton = 0,
                              int escapeButton = -1);
    // showMessageBox with the warning icon (2).
    static int warning(QWidget* parent, const QString& title, const QString& text,
                       const QString& button0, const QString& button1 = QString(),
                       const QString& button2 = QString(), int defaultButton = 0,
                       int escapeButton = -1);
    // showMessageBox with the question icon (4).
    static int question(QWidget* parent, const QString& title, const QString& text,
                        const QString& button0, const QString& button1 = QString(),
                        const QString& button2 = QString(), int defaultButton = 0,
                        int escapeButton = -1);

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void _q_buttonClicked(QAbstractButton* button);

private:
    CMessageBox(QWidget* parent, int icon, const QString& title, const QString& text,
                int escapeButton);

    void addButton(const QString& text);
    // The answer of Escape or closing: escapeButton when it names a button, else the last.
    int escapeResult() const;
    void placePanel();
    // Sizes the text's area to the text, up to most of the screen's height, past which it scrolls.
    void fitText();
    int run();

    QFrame* m_panel;
    QLabel* m_label;
    QScrollArea* m_textArea;
    QLabel* m_iconLabel;
    QDialogButtonBox* m_buttonBox;
    QList<QAbstractButton*> m_buttons;
    int m_escapeButton;
};
