/*
 * Opens a stream with libavformat, sorts its packets into video and sound, and hands framed data
 * to the sink. The caller's open() comes first, then startReading(); from there the reader thread
 * does the reading, closing, waiting and reopening in run(). Video packets pass through an
 * AccessUnitBuilder before emitUnit(), sound goes straight to emitAudio(), and both end in
 * deliver(). Blocking I/O is cut through interrupt(), which watches the atomic stop flag and a
 * deadline that open() and the read loop move forward.
 */
#include "rtspreader.h"

#include "accessunitbuilder.h"
#include "onvifsettings.h"
#include "streamframe.h"

#include <QDateTime>

extern "C" {
#include <libavformat/avformat.h>
}

namespace onvif {

namespace {
int64_t steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

RtspReader::RtspReader(QUrl uri, int channel, MediaProfile profile, Sink sink, BreakSink broken)
    : m_uri(std::move(uri)), m_channel(channel), m_profile(std::move(profile)),
      m_sink(std::move(sink)), m_broken(std::move(broken))
{}

RtspReader::~RtspReader()
{
    // The thread must have ended before close() frees the context it reads from.
    stop();
    close();
}

int RtspReader::interrupt(void* self)
{
    // libavformat polls this while it blocks; a nonzero answer makes the pending call fail.
    auto* reader = static_cast<RtspReader*>(self);
    return reader->m_stop.load() || steadyMs() > reader->m_deadlineMs.load() ? 1 : 0;
}

int RtspReader::open()
{
    close();
    const int timeoutMs = Settings::current().values.streamTimeoutMs;
    // Set before the first I/O, because a deadline from an earlier read, or the initial 0, would
    // cut the open short at once.
    m_deadlineMs = steadyMs() + timeoutMs;
    m_ctx = avformat_alloc_context();
    if (!m_ctx)
        return ONVIF_ERR_STREAM;
    m_ctx->interrupt_callback.callback = &RtspReader::interrupt;
    m_ctx->interrupt_callback.opaque = this;
    // Units are gathered here from the RTP time stamps; libavformat's parser would regroup them.
    m_ctx->flags |= AVFMT_FLAG_NOPARSE;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "rtsp_transport", "tcp", 0);
    av_dict_set(&options, "allowed_media_types", "video+audio", 0);
    // The option is in microseconds: 10000 ms becomes 10000000.
    av_dict_set_int(&options, "timeout", static_cast<int64_t>(timeoutMs) * 1000, 0);
    const QByteArray url = m_uri.toEncoded();
    const int rc = avformat_open_input(&m_ctx, url.constData(), nullptr, &options);
    av_dict_free(&options);
    if (rc < 0) {
        m_ctx = nullptr; // freed by libavformat on failure
        return ONVIF_ERR_STREAM;
    }
    m_videoIndex = -1;
    // The first H.264 or H.265 stream wins; later ones are ignored.
    for (unsigned i = 0; i < m_ctx->nb_streams; ++i) {
        const AVCodecID id = m_ctx->streams[i]->codecpar->codec_id;
        if (id == AV_CODEC_ID_H264 || id == AV_CODEC_ID_HEVC) {
            m_videoIndex = static_cast<int>(i);
            m_hevc = id == AV_CODEC_ID_HEVC;
            break;
        }
    }
    // Sound goes along when it is G.711 at 8 kHz mono, the one sound our framing carries.
    m_audioIndex = -1;
    for (unsigned i = 0; i < m_ctx->nb_streams; ++i) {
        const AVCodecParameters* p = m_ctx->streams[i]->codecpar;
        if ((p->codec_id == AV_CODEC_ID_PCM_ALAW || p->codec_id == AV_CODEC_ID_PCM_MULAW) &&
            p->sample_rate == 8000 && p->ch_layout.nb_channels == 1) {
            m_audioIndex = static_cast<int>(i);
            m_audioCodec =
                p->codec_id == AV_CODEC_ID_PCM_ALAW ? STREAM_CODEC_G711A : STREAM_CODEC_G711U;
            break;
        }
    }
    // Sound alone doesn't count as a stream. close() also nulls m_ctx, which run() reads as a
    // failed open.
    if (m_videoIndex < 0) {
        close();
        return ONVIF_ERR_STREAM;
    }
    return ONVIF_OK;
}

void RtspReader::close()
{
    if (m_ctx)
        avformat_close_input(&m_ctx);
    m_ctx = nullptr;
}

void RtspReader::startReading()
{
    m_thread = std::thread([this] { run(); });
}

void RtspReader::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    // A thread can't join itself, so a stop from inside the sink only raises the flag and run()
    // ends after the callback returns.
    if (m_thread.joinable() && !onReaderThread())
        m_thread.join();
}

void RtspReader::run()
{
    while (!m_stop.load()) {
        // The result of the open() below is not looked at: a failure leaves m_ctx null, so the
        // next pass reports Closed and waits again.
        const Break how = m_ctx ? readUntilBroken() : Break::Closed;
        close();
        if (!m_stop.load())
            m_broken(how);
        std::unique_lock lock(m_mutex);
        m_wake.wait_for(lock, std::chrono::milliseconds(Settings::current().values.retryMs),
                        [this] { return m_stop.load(); });
        lock.unlock();
        if (!m_stop.load())
            open();
    }
    close();
    m_finished = true;
}

RtspReader::Break RtspReader::readUntilBroken()
{
    const int timeoutMs = Settings::current().values.streamTimeoutMs;
    const AVStream* video = m_ctx->streams[m_videoIndex];
    // A new connection may count its time stamps from another start, so both clocks begin afresh.
    m_videoClock = Clock();
    m_audioClock = Clock();
    AccessUnitBuilder builder(m_hevc);
    if (video->codecpar->extradata)
        builder.setParameterSets(video->codecpar->extradata,
                                 static_cast<size_t>(video->codecpar->extradata_size));
    AVPacket* packet = av_packet_alloc();
    AccessUnitBuilder::Unit unit;
    Break how = Break::Closed;
    while (packet && !m_stop.load()) {
        // Moved on before each read, so the limit applies to a single read and not to the whole
        // stream.
        m_deadlineMs = steadyMs() + timeoutMs;
        if (av_read_frame(m_ctx, packet) < 0) {
            // Only the interrupt callback's deadline ends a read of an open connection.
            if (steadyMs() > m_deadlineMs.load())
                how = Break::Stalled;
            break;
        }
        const bool isVideo = packet->stream_index == m_videoIndex;
        const bool isAudio = packet->stream_index == m_audioIndex;
        if ((isVideo || isAudio) && packet->size > 0) {
            const AVStream* stream = m_ctx->streams[packet->stream_index];
            // Falls back to the decoding time, then to 0. With a 1/90000 time base, 180000 becomes
            // 2000 ms.
            const int64_t pts = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
            const int64_t ms = pts == AV_NOPTS_VALUE
                                   ? 0
                                   : av_rescale_q(pts, stream->time_base, AVRational{1, 1000});
            if (isAudio)
                emitAudio(packet->data, static_cast<size_t>(packet->size), ms);
            else if (builder.push(packet->data, static_cast<size_t>(packet->size), ms, unit))
                emitUnit(unit.data, unit.key, unit.pts);
        }
        // Drops the packet's data before the packet is filled again; packets of skipped streams
        // need this too.
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    return how;
}

// A first frame at 2000 ms pins the wall clock, so one at 2040 gets that moment plus 40, however
// late it arrived. A time stamp below the first one pins it again.
int64_t RtspReader::Clock::captureMs(int64_t ptsMs)
{
    // Capture time follows the stream's own clock from the arrival of its first frame.
    if (firstPts == INT64_MIN || ptsMs < firstPts) {
        firstPts = ptsMs;
        baseMs = QDateTime::currentMSecsSinceEpoch();
    }
    return baseMs + (ptsMs - firstPts);
}

void RtspReader::deliver(const StreamFrameHeader& header, const uint8_t* payload,
                         ONVIF_FrameInfo& info)
{
    // The buffer is overwritten by the next frame, so the sink's pointer holds only during the
    // call. Video and sound share m_sequence, which runs on across reopened streams.
    m_frame.resize(STREAM_FRAME_HEADER_SIZE + header.payloadSize);
    streamFrameWriteHeader(&header, m_frame.data());
    std::copy(payload, payload + header.payloadSize, m_frame.begin() + STREAM_FRAME_HEADER_SIZE);
    info.codec = header.codec;
    info.frameKind = header.kind;
    info.channel = m_channel;
    info.captureMs = header.captureMs;
    info.sequence = m_sequence++;
    m_sink(info, m_frame.data(), static_cast<int32_t>(m_frame.size()));
}

void RtspReader::emitUnit(const std::vector<uint8_t>& data, bool key, int64_t pts)
{
    StreamFrameHeader header{};
    header.codec = m_hevc ? STREAM_CODEC_H265 : STREAM_CODEC_H264;
    header.kind = key ? STREAM_FRAME_KEY : STREAM_FRAME_DELTA;
    header.channel = static_cast<uint16_t>(m_channel);
    header.captureMs = m_videoClock.captureMs(pts);
    header.payloadSize = static_cast<uint32_t>(data.size());
    ONVIF_FrameInfo info{};
    info.kind = ONVIF_FRAME_VIDEO;
    info.width = m_profile.width;
    info.height = m_profile.height;
    info.rateNum = m_profile.frameRateLimit;
    // A limit of 0 goes out as the rate 0/0, a limit of 25 as 25/1.
    info.rateDen = m_profile.frameRateLimit > 0 ? 1 : 0;
    deliver(header, data.data(), info);
}

void RtspReader::emitAudio(const uint8_t* data, size_t size, int64_t pts)
{
    // Sound too large for the framing is dropped before a sequence number is spent on it.
    if (size > STREAM_FRAME_MAX_PAYLOAD)
        return;
    StreamFrameHeader header{};
    header.codec = static_cast<uint8_t>(m_audioCodec);
    header.kind = STREAM_FRAME_AUDIO;
    header.channel = static_cast<uint16_t>(m_channel);
    header.captureMs = m_audioClock.captureMs(pts);
    header.payloadSize = static_cast<uint32_t>(size);
    ONVIF_FrameInfo info{};
    info.kind = ONVIF_FRAME_AUDIO;
    deliver(header, data, info);
}

} // namespace onvif
