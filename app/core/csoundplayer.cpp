#include "csoundplayer.h"

#include <QSoundEffect>
#include <QUrl>

CSoundPlayer::CSoundPlayer(QObject* parent) : QObject(parent) {}

void CSoundPlayer::play(int slot, const QString& file)
{
    QSoundEffect*& effect = m_effects[slot];
    if (!effect)
        effect = new QSoundEffect(this);
    const QUrl source = QUrl::fromLocalFile(file);
    // Setting the same source again would load it anew before it could play.
    if (effect->source() != source)
        effect->setSource(source);
    effect->play();
}
