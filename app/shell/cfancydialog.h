// A frameless dialog in two windows: a dim half-transparent veil and, centred over it, a
// rounded frame window that holds the content; derived dialogs build into frame().
#pragma once

#include <QDialog>

class CWindow;

class CFancyDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CFancyDialog(QWidget* parent = nullptr);

protected:
    CWindow* frame() const { return m_frame; }

    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // A window of its own is not hidden with its parent: the frame goes with the veil.
    void hideEvent(QHideEvent* event) override;

private:
    // Moves the frame window to the middle of the dialog, in screen coordinates.
    void centreFrame();

    CWindow* m_frame;
};
