// Writes the alarm sounds: short tone patterns as 16-bit mono PCM WAVE files.
#pragma once

#include <QList>
#include <QString>

struct Tone
{
    double startHz;
    double endHz; // the pitch glides from start to end over the tone
    int milliseconds;
    int pauseAfterMs;
};

class ToneWriter
{
public:
    static constexpr int kSampleRate = 16000;

    static bool write(const QString& fileName, const QList<Tone>& pattern, QString* error);
};
