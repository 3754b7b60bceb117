// One video window of a grid: the surface with its render target, the active border, the title
// label in the tool strip, and the signals that tell the grid container what the operator did,
// each carrying the render handle by which the window is known everywhere.
#pragma once

#include <QFrame>
#include <QString>

class QHBoxLayout;
class QLabel;
class QMenu;
class QSubWidget;
class QVBoxLayout;

// A window button.
enum Btn_Type_EX
{
    Btn_Stop = 0,
    Btn_Record = 1,
    Btn_Capture = 2,
    Btn_Audio = 3,
};

// What a window message carries.
enum WndMessage_type
{
    WndMes_Position = 0,
    WndMes_Speed = 1,
    WndMes_Title = 3,
    WndMes_Text = 4,
};

class CVideoWidget : public QFrame
{
    Q_OBJECT

public:
    // The parent is the grid container; its members of the same names are connected when it
    // has them. Strip styles above 5 make the tool strip translucent.
    CVideoWidget(QWidget* parent, int index, int style);

    int index() const { return m_index; }
    bool isActive() const { return m_active; }
    bool soundOn() const { return m_sound; }
    void setSoundOn(bool on) { m_sound = on; }
    // Channel << 24 | device of the video shown, 0 when idle.
    int binding() const { return m_binding; }
    void setBinding(int value) { m_binding = value; }
    void* renderHandle() const { return m_handle; }
    QSubWidget* surface() const { return m_surface; }
    QWidget* toolStrip() const;
    QLabel* titleLabel() const { return m_title; }

    // The context menu's entries for this window: "Digital Zoom" (data 2) while it plays,
    // "Audio" (data 3) when asked for; both checkable and checked as the window stands.
    void fillContextMenu(QMenu* menu, bool audioEntry) const;

    virtual void setActive(bool active, bool);
    virtual void setSurfaceAcceptDrops(bool on);
    virtual void installSurfaceEventFilter(QObject* filter);
    virtual void setTitleText(const QString& text);

signals:
    void sig_activWnd(void* handle);
    void sig_OnMouseRightBtnClick(void* handle);
    void sig_OnBtnClick(void* handle, Btn_Type_EX button);
    void sig_dbWndclick(void* handle);
    void sig_ChangeProtortion(void* handle, int mode);
    void sig_setBtnCheck(Btn_Type_EX button, bool checked);
    void sig_resetWnd();
    void sig_wndMesInfo(WndMessage_type type, int value, QString text);

public slots:
    virtual void slot_setBtnCheck(Btn_Type_EX button, bool checked);
    virtual void slot_resetWnd();
    virtual void slot_wndMesInfo(WndMessage_type type, int value, QString text);
    void slot_onMousePress(QSubWidget* surface);
    void slot_OnMouseRightClick();
    void slot_dbVideoWidget();
    void slot_OnChangeProtortion(int mode);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    QVBoxLayout* m_mainLayout;
    QVBoxLayout* m_surfaceLayout;
    QHBoxLayout* m_stripLayout;

private:
    void connectContainer(QObject* container);

    int m_index;
    bool m_active = false;
    bool m_sound = false;
    int m_binding = 0;
    QSubWidget* m_surface;
    QLabel* m_title;
    void* m_handle;
};
