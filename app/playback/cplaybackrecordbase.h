// The common base of the playback page's record panels: the page sends the tool bar's commands
// to the panel of the current mode through these operations.
#pragma once

#include <QWidget>

class CPlaybackRecordBase : public QWidget
{
public:
    explicit CPlaybackRecordBase(int windowBase, QWidget* parent = nullptr);

    int windowBase() const { return m_windowBase; }

    // Each takes the window index (window number - window base) but StopPlayback, which takes
    // the window number; the base does nothing.
    virtual void onPlayOrPause(int index);
    virtual void StopPlayback(int window);
    virtual void onPlayRecord(int index);
    virtual void onPlaybackFasted(int index);
    virtual void onPlaybackSlowed(int index);

private:
    const int m_windowBase;
};
