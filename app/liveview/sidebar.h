// The slide-out strip at the top left of the first video window that switches the program's one
// PTZ panel and one colour panel on and off; it fades out when the mouse leaves it.
//
// It lies over that window's render target, a native window the player draws into, so it is a
// native window itself, raised above it and painted opaque: a child window of X cannot be
// translucent.
#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>

class QAction;
class QPropertyAnimation;

class SideBar : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(float fader READ fader WRITE setFader)

public:
    static constexpr int kItemHeight = 60;

    explicit SideBar(QWidget* parent);

    // The process's side bar: null until the first surface made it, and again once that surface
    // is gone, so no container reaches a deleted one.
    static QPointer<SideBar> instance();
    // The first surface of the process makes the side bar; later surfaces find it made.
    static void createOnce(QWidget* firstSurface);

    // The opacity factor of the painting, 1 at rest, falling to 0 while the bar fades out.
    float fader() const { return m_fader; }
    void setFader(float fader);
    QPropertyAnimation* fadeAnimation() const { return m_fade; }

    // "PTZ" then "VideoColor", checkable.
    const QList<QAction*>& items() const { return m_items; }
    // The item whose band holds the point, null outside every band.
    QAction* itemAt(const QPoint& at) const;

    bool isCollapsed() const { return m_collapsed; }
    // A collapse with animation fades out first and collapses when the fade ends.
    void setCollapsed(bool collapsed, bool animate);
    bool isPinned() const { return m_pinned; }
    // A pinned side bar never collapses.
    void setPinned(bool pinned) { m_pinned = pinned; }
    bool paintsHover() const { return m_hover; }

    QSize sizeHint() const override;

signals:
    void itemPressed(QAction* item);
    void itemClicked(QAction* item);

public slots:
    void onPTZContral(bool on);
    void onColorContral(bool on);
    void onAnimationFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QAction* addItem(const QString& text, void (SideBar::*toggled)(bool));
    // The top of the first item's band in a bar of that height.
    int itemsTop(int height) const;
    QFont itemFont() const;
    // Shows the panel beside the bar, level with the item's band, or hides it.
    void showPanel(QWidget* panel, int item, bool on);
    void onPanelShownFor(int item, QWidget* grid);
    // The process's panels in the order of their items; null where one is gone.
    static QList<QWidget*> panels();

    QList<QAction*> m_items;
    float m_fader = 1.0f;
    bool m_collapsed = true;
    bool m_pinned = false;
    bool m_hover = true;
    QPropertyAnimation* m_fade;
};
