// The strip under a live grid: the split buttons, and unless it serves only to split, the
// full-screen, save-view and tour buttons.
#pragma once

#include <QWidget>

class QToolButton;

class CVToolBtnPanel : public QWidget
{
    Q_OBJECT

public:
    explicit CVToolBtnPanel(QWidget* parent = nullptr, bool splitOnly = false);

signals:
    void changeWindowMode(int count);
    // 0 full screen, 1 save view, 2 tour
    void triggerFunction(int id);
    void updateTourStatus(bool running);

public slots:
    void onUpdateTourStatus(bool running);

private:
    QToolButton* m_tourButton = nullptr;
};
