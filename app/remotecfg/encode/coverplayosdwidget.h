// A text item over the captured picture that the operator drags to place the channel title or
// the device's time stamp; the page turns its place into the record's units.
#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QWidget>

class QLabel;

class COverplayOSDWidget : public QWidget
{
    Q_OBJECT

public:
    enum Kind
    {
        TitleKind = 0,
        TimeKind = 1,
    };

    COverplayOSDWidget(QWidget* parent, int kind);

    // Shows the text, in the title font made as much smaller as it takes to fit the item's
    // present width, and keeps the item's top-left within the area (x, y, w, h) at that size:
    // the page calls it again whenever it resizes the item.
    void setArea(int x, int y, int w, int h, const QString& text);

    // The item's top-left in the parent's coordinates; while a drag runs, the pointer's global
    // position at the press.
    QPoint position() const { return m_position; }
    int kind() const { return m_kind; }
    QString text() const { return m_text; }
    QLabel* label() const { return m_label; }
    // The font the text is shown in.
    QFont shownFont() const { return m_font; }

    // The face the device draws titles in, where fontconfig finds it or its substitute.
    static QFont titleFont();
    // The title font, smaller where the text would be wider than that.
    static QFont fittedFont(const QString& text, int width);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void showInFont(const QFont& font);

    QFont m_font;
    QPoint m_position;
    QRect m_pressedGeometry;
    QLabel* m_label;
    QString m_text;
    int m_kind;
    bool m_dragging = false;
    int m_minimumX = 0;
    int m_minimumY = 0;
    int m_maximumX = 0;
    int m_maximumY = 0;
};
