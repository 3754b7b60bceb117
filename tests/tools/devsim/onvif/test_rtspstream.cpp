// devsim's RTSP streams read and decoded as a standard client does: one picture per RTP
// timestamp, parameter sets once before each key picture, nothing the decoder refuses. Real-time
// streams, so the test runs alone.
#include "onvifdevicesim.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <gtest/gtest.h>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

using devsim::OnvifDeviceSim;

namespace {

// Error reports of H.264 decoders, wherever they come from.
std::mutex g_logMutex;
std::vector<std::string> g_decoderErrors;

void onAvLog(void* avcl, int level, const char* format, va_list args)
{
    if (level > AV_LOG_ERROR || !avcl)
        return;
    const AVClass* cls = *static_cast<AVClass**>(avcl);
    if (!cls || std::strcmp(cls->class_name, "AVCodecContext") != 0)
        return;
    char line[512];
    std::vsnprintf(line, sizeof line, format, args);
    std::lock_guard lock(g_logMutex);
    g_decoderErrors.emplace_back(line);
}

// NAL unit types of an Annex B access unit, with whether each slice starts at macroblock 0.
struct Nal
{
    int type;
    bool firstMb;
};

std::vector<Nal> nalUnits(const QByteArray& au)
{
    std::vector<Nal> out;
    const auto* d = reinterpret_cast<const uint8_t*>(au.constData());
    for (qsizetype i = 0; i + 3 < au.size(); ++i) {
        if (d[i] == 0 && d[i + 1] == 0 && d[i + 2] == 1) {
            // first_mb_in_slice is the first Exp-Golomb number after the header: 0 is a 1 bit.
            const bool first = i + 4 < au.size() && (d[i + 4] & 0x80);
            out.push_back({d[i + 3] & 0x1f, first});
            i += 2;
        }
    }
    return out;
}

// What one stream showed: decoded pictures, key pictures and every fault found.
struct StreamReport
{
    int pictures = 0;
    int keyPictures = 0;
    std::vector<std::string> faults;
};

// One picture's NAL units as RTP carries them: a key picture is SPS, PPS, then its IDR slices,
// other pictures are slices alone (an access unit delimiter may lead, SEI may come before the
// slices). Each picture starts at macroblock 0.
void checkPicture(const std::vector<Nal>& nals, StreamReport& report)
{
    std::string order;
    for (const Nal& n : nals)
        order += std::to_string(n.type) + ' ';
    static const std::regex key("^(9 )?7 8 (6 )*(5 )+$");
    static const std::regex other("^(9 )?(6 )*(1 )+$");
    const bool isKey =
        std::any_of(nals.begin(), nals.end(), [](const Nal& n) { return n.type == 5; });
    if (!std::regex_match(order, isKey ? key : other))
        report.faults.push_back("NAL order " + order);
    const auto slice = std::find_if(nals.begin(), nals.end(),
                                    [](const Nal& n) { return n.type == 1 || n.type == 5; });
    if (slice == nals.end() || !slice->firstMb)
        report.faults.push_back("picture not starting at its first macroblock: " + order);
    report.keyPictures += isKey;
}

// Reads the stream without joining NAL units into pictures, so that the pictures are as RTP
// timestamps group them; decodes from the first key picture on until `wanted` pictures.
StreamReport readStream(const QByteArray& url, int wanted)
{
    StreamReport report;
    AVFormatContext* ctx = avformat_alloc_context();
    ctx->flags |= AVFMT_FLAG_NOPARSE;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "rtsp_transport", "tcp", 0);
    // Video alone: with sound beside it, libavformat times packets through the sender's
    // reports, and a report arriving between two packets of one picture can give them two times.
    av_dict_set(&options, "allowed_media_types", "video", 0);
    av_dict_set(&options, "timeout", "5000000", 0);
    const int opened = avformat_open_input(&ctx, url.constData(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0) {
        report.faults.push_back("cannot open " + url.toStdString());
        return report;
    }
    const int video = av_find_best_stream(ctx, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    AVCodecContext* decoder = avcodec_alloc_context3(avcodec_find_decoder(AV_CODEC_ID_H264));
    decoder->thread_count = 1;
    if (video < 0 || ctx->streams[video]->codecpar->codec_id != AV_CODEC_ID_H264 ||
        avcodec_parameters_to_context(decoder, ctx->streams[video]->codecpar) < 0 ||
        avcodec_open2(decoder, decoder->codec, nullptr) < 0) {
        report.faults.push_back("no H.264 to decode in " + url.toStdString());
        wanted = 0;
    }
    AVPacket* packet = av_packet_alloc();
    AVPacket* picture = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    QByteArray au;
    int64_t auPts = AV_NOPTS_VALUE;
    int64_t lastPts = AV_NOPTS_VALUE;
    bool started = false;
    auto decode = [&](AVPacket* p) {
        if (avcodec_send_packet(decoder, p) < 0)
            report.faults.push_back("packet refused");
        while (avcodec_receive_frame(decoder, frame) == 0) {
            ++report.pictures;
            if (frame->decode_error_flags || (frame->flags & AV_FRAME_FLAG_CORRUPT))
                report.faults.push_back("corrupt picture " + std::to_string(report.pictures));
        }
    };
    auto finish = [&] {
        const std::vector<Nal> nals = nalUnits(au);
        started = started ||
                  std::any_of(nals.begin(), nals.end(), [](const Nal& n) { return n.type == 5; });
        if (!started)
            return;
        if (lastPts != AV_NOPTS_VALUE && auPts <= lastPts)
            report.faults.push_back("picture time not after the one before");
        lastPts = auPts;
        checkPicture(nals, report);
        av_new_packet(picture, static_cast<int>(au.size()));
        std::memcpy(picture->data, au.constData(), static_cast<size_t>(au.size()));
        picture->pts = auPts;
        decode(picture);
        av_packet_unref(picture);
    };
    int read = 0;
    int videoPackets = 0;
    while (report.pictures < wanted && (read = av_read_frame(ctx, packet)) >= 0) {
        if (packet->stream_index == video) {
            ++videoPackets;
            if (!au.isEmpty() && packet->pts != auPts) {
                finish();
                au.clear();
            }
            auPts = packet->pts;
            au.append(reinterpret_cast<const char*>(packet->data), packet->size);
        }
        av_packet_unref(packet);
    }
    // Why a short stream ended, for the failure's message.
    if (read < 0 && report.pictures < wanted)
        report.faults.push_back("stream ended (" + std::to_string(read) + ") after " +
                                std::to_string(videoPackets) + " video packets" +
                                (started ? "" : ", none of them a key picture"));
    decode(nullptr);
    av_frame_free(&frame);
    av_packet_free(&picture);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    avformat_close_input(&ctx);
    return report;
}

} // namespace

TEST(DevsimOnvif, RtspPicturesDecodeWholeWithParameterSetsOncePerKeyPicture)
{
    OnvifDeviceSim sim;
    ASSERT_TRUE(sim.start());
    av_log_set_callback(&onAvLog);
    const int wanted = 200;
    StreamReport reports[2];
    std::thread readers[2];
    for (int stream = 0; stream < 2; ++stream) {
        const QByteArray url = QStringLiteral("rtsp://admin:admin@127.0.0.1:%1/ch0/%2")
                                   .arg(sim.rtspPort())
                                   .arg(stream == 0 ? "main" : "sub")
                                   .toUtf8();
        readers[stream] =
            std::thread([&, url, stream] { reports[stream] = readStream(url, wanted); });
    }
    for (std::thread& t : readers)
        t.join();
    av_log_set_callback(&av_log_default_callback);
    for (int stream = 0; stream < 2; ++stream) {
        SCOPED_TRACE(stream == 0 ? "main" : "sub");
        const StreamReport& r = reports[stream];
        EXPECT_GE(r.pictures, wanted);
        EXPECT_GT(r.keyPictures, 1);
        std::string faults;
        for (const std::string& f : r.faults)
            faults += f + '\n';
        EXPECT_TRUE(r.faults.empty()) << faults;
    }
    std::string errors;
    for (const std::string& e : g_decoderErrors)
        errors += e;
    EXPECT_TRUE(g_decoderErrors.empty()) << errors;
}
