// The surface of a video window: holds the render target and the tool strip, paints the idle
// picture and a text, places the render target by the picture ratio, and turns mouse actions
// into activation, context-menu, maximise and digital-zoom signals. The process's first surface
// also carries the side bar.
//
// The render target's X window is made once and kept for the surface's life: it is a native
// child whose parents become native with it, so Qt moves that same window when the cell changes
// parent or top-level window, and the handle the library draws into stays valid. While nothing
// plays the render target is unmapped, so the idle picture shows; the player draws its last
// picture again when the window is mapped.
#pragma once

#include <QFrame>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

class CVideoFrame;

class QSubWidget : public QFrame
{
    Q_OBJECT

public:
    enum MouseMode
    {
        NoMouseMode = 0,
        ZoomSelection = 2,
    };

    QSubWidget(QWidget* parent, int index);

    int index() const { return m_index; }
    void* renderHandle() const { return m_handle; }
    CVideoFrame* renderTarget() const { return m_target; }
    QWidget* toolStrip() const { return m_strip; }
    // Raises the strip above the render target, and below the side bar of the surface that
    // carries it.
    void raiseStrip();
    // The strip's fixed height; the render target starts below it.
    void setStripHeight(int height);

    bool isActive() const { return m_active; }
    bool isPlaying() const { return m_playing; }
    // Shows the tool strip and the render target while playing, the idle picture otherwise.
    void setPlaying(bool playing);
    // A window that never plays, such as the tour editor's, shows its text over the idle picture,
    // which otherwise covers it.
    void setTextOverIdlePicture(bool on);
    int mouseMode() const { return m_mouseMode; }
    void setMouseMode(int mode) { m_mouseMode = mode; }
    bool keepAspect() const { return m_keepAspect; }
    void setKeepAspect(bool on);
    // The picture ratio (width / height), 0 to fill the surface.
    double ratio() const { return m_ratio; }
    void setRatio(double ratio);
    // Following the stream takes the stream ratio as picture ratio, now and on every change.
    bool followStream() const { return m_followStream; }
    void setFollowStream(bool on);
    double streamRatio() const { return m_streamRatio; }
    void setStreamRatio(double ratio);
    // The part of the picture the library shows, in picture coordinates; null when whole.
    QRect pictureRegion() const { return m_pictureRegion; }
    void setPictureRegion(const QRect& region) { m_pictureRegion = region; }
    QString text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }

    // Where the render target goes in a surface of that size below a strip of that height.
    static QRect renderGeometry(const QSize& surface, int strip, bool keepAspect, double ratio);
    // The font of the text: a fifteenth of the surface's width in points, smaller where the text
    // would not fit its rectangle in lines broken between words, but never below a legible size.
    QFont textFont() const;
    // The lines the text is drawn in at that font: broken only between words, so that a word,
    // or a run of Chinese without a blank, stays whole on its line. What does not fit the
    // rectangle at the smallest size ends with "…" at the last line that fits.
    QStringList textLines(const QFont& font) const;
    // Where the text is drawn: the surface less a margin at each side, and at both sides the
    // width of the side bar where it lies on this surface, so that the text stays centred and
    // the bar covers none of it.
    QRect textRect() const;
    static constexpr qreal kSmallestTextPoints = 8;

signals:
    void action(QSubWidget* surface);
    void sig_rightBtnClick();
    void DoubleClickVideoWidget(int index);
    // The zoom band from start to end while the operator drags; (0, 0) twice clears it.
    void sig_RectanglePoint(void* handle, QPoint start, QPoint end);
    // A zoom selection in a surface of width by height.
    void sig_selectRegion(void* handle, QPoint start, QPoint end, int width, int height);

public slots:
    // The second flag only completes the slot's signature.
    void setActive(bool active, bool = false);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void placeRenderTarget();
    void stopBandTimer();

    int m_index;
    CVideoFrame* m_target;
    void* m_handle = nullptr;
    QWidget* m_strip;
    QString m_text;
    bool m_active = false;
    bool m_playing = false;
    bool m_textOverIdle = false;
    int m_mouseMode = NoMouseMode;
    bool m_keepAspect = false;
    double m_ratio = 0;
    double m_streamRatio = 4.0 / 3.0;
    bool m_followStream = false;
    bool m_pressed = false;
    QPoint m_start;
    QPoint m_end;
    int m_bandTimer = 0;
    QRect m_pictureRegion;
    int m_halfWidth = 0;
    int m_halfHeight = 0;
};
