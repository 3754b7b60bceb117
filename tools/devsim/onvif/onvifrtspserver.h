// devsim's RTSP side for its ONVIF face: GStreamer's RTSP server on a port of the system's
// choosing, with digest authentication, serving a generated H.264 test picture per stream.
#pragma once

#include <QString>
#include <atomic>
#include <thread>

typedef struct _GMainContext GMainContext;
typedef struct _GMainLoop GMainLoop;
typedef struct _GstElement GstElement;
typedef struct _GstRTSPMedia GstRTSPMedia;
typedef struct _GstRTSPMediaFactory GstRTSPMediaFactory;
typedef struct _GstRTSPServer GstRTSPServer;

namespace devsim {

class OnvifRtspServer
{
public:
    OnvifRtspServer() = default;
    ~OnvifRtspServer();
    OnvifRtspServer(const OnvifRtspServer&) = delete;
    OnvifRtspServer& operator=(const OnvifRtspServer&) = delete;

    // Serves /ch<source>/main and /ch<source>/sub on loopback; false when it cannot.
    bool start(int sources, const QString& user, const QString& password);
    void stop();
    int port() const { return m_port; }
    static QString path(int source, int stream);
    // False holds back every packet of every stream, playing or yet to play; connections stay.
    void setStreaming(bool streaming);

private:
    static void onMediaConfigure(GstRTSPMediaFactory* factory, GstRTSPMedia* media,
                                 OnvifRtspServer* self);
    static void setGates(GstElement* pipeline, bool open);

    GMainContext* m_context = nullptr;
    GMainLoop* m_loop = nullptr;
    GstRTSPServer* m_server = nullptr;
    unsigned m_sourceId = 0;
    std::thread m_thread;
    int m_port = 0;
    std::atomic<bool> m_streaming{true};
};

} // namespace devsim
