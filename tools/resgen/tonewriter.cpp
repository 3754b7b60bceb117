/*
 * Synthesises a tone pattern as signed 16-bit samples in memory, then puts a 44 byte WAVE header
 * in front and writes both together. The samples are made first because the header depends on
 * their byte count in two places. Multi-byte numbers go through the two append helpers, since WAVE
 * is little-endian whatever the host is.
 */
#include "tonewriter.h"

#include <QFile>
#include <QtEndian>
#include <QtMath>

namespace {

constexpr double kAmplitude = 0.6 * 32767;
// Each tone fades in and out so that it starts and ends without a click.
constexpr int kFadeMs = 8;

void appendLe32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void appendLe16(QByteArray& out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

QByteArray samples(const QList<Tone>& pattern)
{
    QByteArray pcm;
    for (const Tone& tone : pattern) {
        const int count = tone.milliseconds * ToneWriter::kSampleRate / 1000;
        const int fade = kFadeMs * ToneWriter::kSampleRate / 1000;
        double phase = 0;
        for (int i = 0; i < count; ++i) {
            const double hz = tone.startHz + (tone.endHz - tone.startHz) * i / count;
            // Summing the phase step by step keeps the wave continuous while the pitch glides.
            phase += 2 * M_PI * hz / ToneWriter::kSampleRate;
            // The fade is 128 samples, so sample 64 has half volume; a tone under 16 ms does not
            // reach full volume.
            const double envelope = qMin(1.0, qMin(i, count - 1 - i) / double(fade));
            appendLe16(pcm, static_cast<quint16>(
                                static_cast<qint16>(qRound(kAmplitude * envelope * qSin(phase)))));
        }
        // Two zero bytes per sample: 100 ms is 1600 samples, 3200 bytes.
        pcm.append(QByteArray(tone.pauseAfterMs * ToneWriter::kSampleRate / 1000 * 2, '\0'));
    }
    return pcm;
}

} // namespace

bool ToneWriter::write(const QString& fileName, const QList<Tone>& pattern, QString* error)
{
    const QByteArray pcm = samples(pattern);
    QByteArray wave("RIFF");
    // Bytes after this field: 4 for WAVE, 24 for the fmt chunk, 8 for the data header, then the
    // samples.
    appendLe32(wave, 36 + pcm.size());
    wave.append("WAVEfmt ");
    appendLe32(wave, 16);
    appendLe16(wave, 1); // PCM
    appendLe16(wave, 1); // mono
    appendLe32(wave, kSampleRate);
    appendLe32(wave, kSampleRate * 2);
    appendLe16(wave, 2);
    appendLe16(wave, 16);
    wave.append("data");
    appendLe32(wave, pcm.size());
    wave.append(pcm);
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(wave) != wave.size()) {
        *error = QStringLiteral("%1: %2").arg(fileName, file.errorString());
        return false;
    }
    return true;
}
