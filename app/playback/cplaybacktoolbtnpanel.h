// The bar under the playback page's slider: File or Time panel, Sync Play, the five playback
// commands and the window split. It only signals; the page decides what a command does.
#pragma once

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QToolButton;

class CPlaybackToolBtnPanel : public QWidget
{
    Q_OBJECT

public:
    enum Command
    {
        OpenFile = 0,
        PlayPause = 1,
        Stop = 2,
        Slow = 3,
        Fast = 4,
    };

    explicit CPlaybackToolBtnPanel(QWidget* parent = nullptr);

    QToolButton* button(Command command) const;
    QComboBox* panelTypeBox() const { return m_panelTypeBox; }
    QCheckBox* syncPlayBox() const { return m_syncPlayBox; }
    QComboBox* windowBox() const { return m_windowBox; }
    int splitIndex() const { return m_splitIndex; }

    // Whether a path can be played: it must fit the record's path field whole.
    static bool pathFits(const QString& path);

signals:
    void playOrPause();
    void stop();
    void slow();
    void fast();
    void emitPlayLocalFile(QString path);
    void emitChangeRecordPanelType(int type);
    void changeSynPlayState(int state);
    void changeWindowMode(int count);
    void emitMaximizeWindow(bool maximize);
    void setCurWndMode(int index);
    void emitChangedPausedStyle(bool paused);
    void emitChangedStopedStyle(bool stopped);

public slots:
    void onOpenFile();
    void onWndModeChanged(int index);
    void onPlayModeChanged(int index);
    void onSetWndModeNum();
    void onSlowedSpeed(int speed);
    void onFastedSpeed(int speed);
    void onPlayOrPauseState(bool paused);
    // A window whose recording plays at one speed offers neither Slow nor Fast.
    void onOneSpeed(bool oneSpeed);

private:
    QToolButton* addCommand(Command command, const QString& toolTip, QLayout* into);
    void onCommand(int id);
    void showSpeedTips();

    QButtonGroup* m_buttons;
    QCheckBox* m_syncPlayBox;
    QLabel* m_spacerLabel;
    int m_splitIndex = 1;
    int m_slowSpeed = 0;
    int m_fastSpeed = 0;
    bool m_oneSpeed = false;
    QComboBox* m_panelTypeBox;
    QComboBox* m_windowBox;
};
