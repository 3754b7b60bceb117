// The title strip of a frameless window: the title and the minimise, maximise and close
// buttons; drags the window and maximises it on a double click. What the buttons do is left
// to the derived strip.
#pragma once

#include <QColor>
#include <QFrame>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QToolButton;

class CTitleBar : public QFrame
{
    Q_OBJECT

public:
    // `parent` is also the window the strip moves, titles and acts on.
    explicit CTitleBar(QWidget* parent);

    // Names the strip "DlgTitleBar" and gives the buttons their size and the pictures of the
    // skin folder `directory`; the maximise button becomes checkable.
    void setSkinPath(const QString& directory);
    void setTitleColor(const QColor& color);
    void setTitleAlignment(Qt::Alignment alignment);
    // A strip without its minimise button ignores double clicks.
    void setMinButtonHidden(bool hidden);

public slots:
    void setTitle(const QString& title);
    virtual void onMinimal() = 0;
    // `checked` is the maximise button's state.
    virtual void onMaxNormal(bool checked) = 0;
    void onMaxNormal();
    virtual void onClose() = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // The maximise button shows the window's state: its picture `picture`, its check and its
    // tip say what a click does now.
    void showMaximized(bool maximized, const QString& picture);

    // Kept by the derived strip as it toggles maximise.
    bool m_maximized = false;
    QRect m_normalGeometry;
    QWidget* m_window;
    QToolButton* m_minButton;
    QToolButton* m_maxButton;
    QToolButton* m_closeButton;

private:
    QColor m_titleColor = Qt::black;
    QString m_title = QStringLiteral("test title");
    Qt::Alignment m_titleAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool m_pressed = false;
    QPoint m_windowPressPos;
    QPoint m_cursorPressPos;
    QSize m_buttonSize = QSize(20, 20);
    bool m_minButtonHidden = false;
};
