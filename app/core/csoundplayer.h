// Plays wave files once without waiting for their end. Each slot keeps its effect as long as
// the player lives, so a sound goes on after its caller has returned; a slot's next sound takes
// the place of its last. A file that does not play plays nothing and says nothing; without a
// sound device nothing is tried, and the caller hears of it.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QSoundEffect;

class CSoundPlayer : public QObject
{
    Q_OBJECT

public:
    explicit CSoundPlayer(QObject* parent = nullptr);

    // False when the PC has no sound device to play on.
    bool play(int slot, const QString& file);

private:
    QHash<int, QSoundEffect*> m_effects;
};
