#include "csoundplayer.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

CSoundPlayer::CSoundPlayer(QObject* parent) : QObject(parent) {}

bool CSoundPlayer::play(int slot, const QString& file)
{
    // The effect would report itself playing all the same.
    if (QMediaDevices::defaultAudioOutput().isNull())
        return false;
    QSoundEffect*& effect = m_effects[slot];
    if (!effect)
        effect = new QSoundEffect(this);
    const QUrl source = QUrl::fromLocalFile(file);
    // Setting the same source again would load it anew before it could play.
    if (effect->source() != source)
        effect->setSource(source);
    effect->play();
    return true;
}
