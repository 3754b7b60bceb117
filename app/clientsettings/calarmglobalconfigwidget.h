// The client's own reactions to the four kinds of device alarm: whether alarms of a kind are
// taken in at all, whether a sound plays when one arrives, and which file plays. The form shows
// the global settings each time it is shown and stores them on Apply.
#pragma once

#include <QWidget>
#include <array>

class CSoundPlayer;
class QCheckBox;
class QLineEdit;

class CAlarmGlobalConfigWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CAlarmGlobalConfigWidget(QWidget* parent = nullptr);

public slots:
    void onApply();
    void onBrowseSoundMD();
    void onBrowseSoundBD();
    void onBrowseSoundVL();
    void onBrowseSoundIOAlarm();
    void onPlaySoundMD();
    void onPlaySoundBD();
    void onPlaySoundVL();
    void onPlaySoundIOAlarm();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The widgets of one alarm kind's row.
    struct Row
    {
        QCheckBox* type;
        QCheckBox* sound;
        QLineEdit* path;
    };
    static constexpr int kRows = 4;

    void load();
    void browse(int row);
    void play(int row);

    std::array<Row, kRows> m_rows;
    // Kept with the form: a sound plays on after its button's slot has returned.
    CSoundPlayer* m_player;
};
