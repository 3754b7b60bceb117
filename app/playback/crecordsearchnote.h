// A line under the playback page's record panels about the device search on screen: a busy
// bar and "Searching..." while channels wait for their devices, then what the channels that
// ended without records said. Hidden when there is nothing to tell.
#pragma once

#include <QWidget>

class CElidedLabel;
class CRecordSearchWatch;
class QProgressBar;

class CRecordSearchNote : public QWidget
{
    Q_OBJECT

public:
    explicit CRecordSearchNote(const CRecordSearchWatch* watch, QWidget* parent = nullptr);

    QProgressBar* busyBar() const { return m_busy; }
    // The whole text, also the part the line is too short for.
    QString fullText() const;

private:
    void onChanged();

    const CRecordSearchWatch* m_watch;
    QProgressBar* m_busy;
    CElidedLabel* m_text;
};
