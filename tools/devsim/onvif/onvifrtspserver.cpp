/*
 * Serves generated H.264 test pictures over RTSP on loopback, with a main and a sub stream for
 * each video source. start() builds the server and its factories, attaches it to a private GLib
 * context and runs that context's loop on its own thread. Valve elements in each pipeline let
 * setStreaming() hold back the data while connections and pipelines live on. stop() ends the loop
 * before it takes the server apart.
 */
#include "onvifrtspserver.h"

#include <gst/gst.h>
#include <gst/rtsp-server/rtsp-server.h>

namespace devsim {

namespace {
// Links the login to the streams: the token given to the user and the permissions on each factory
// must name the same role.
const char* kRole = "viewer";
}

// The thread has to be joined before its std::thread member is destroyed, or the program would
// terminate.
OnvifRtspServer::~OnvifRtspServer()
{
    stop();
}

// Source 0 gives /ch0/main for stream 0 and /ch0/sub for any other stream.
QString OnvifRtspServer::path(int source, int stream)
{
    return QStringLiteral("/ch%1/%2").arg(source).arg(stream == 0 ? "main" : "sub");
}

bool OnvifRtspServer::start(int sources, const QString& user, const QString& password)
{
    gst_init(nullptr, nullptr);
    // A context of its own keeps the server's events off the default context, which other code in
    // the process may be running.
    m_context = g_main_context_new();
    m_loop = g_main_loop_new(m_context, FALSE);
    m_server = gst_rtsp_server_new();
    gst_rtsp_server_set_address(m_server, "127.0.0.1");
    // Service 0 asks the system for a free port, known only after the server is attached.
    gst_rtsp_server_set_service(m_server, "0");

    GstRTSPAuth* auth = gst_rtsp_auth_new();
    gst_rtsp_auth_set_supported_methods(auth, GST_RTSP_AUTH_DIGEST);
    GstRTSPToken* token =
        gst_rtsp_token_new(GST_RTSP_TOKEN_MEDIA_FACTORY_ROLE, G_TYPE_STRING, kRole, nullptr);
    gst_rtsp_auth_add_digest(auth, user.toUtf8().constData(), password.toUtf8().constData(), token);
    // The auth object holds its own reference to the token, and the server its own to the auth
    // object, so ours are given up here and below.
    gst_rtsp_token_unref(token);
    gst_rtsp_server_set_auth(m_server, auth);
    g_object_unref(auth);

    GstRTSPMountPoints* mounts = gst_rtsp_server_get_mount_points(m_server);
    for (int source = 0; source < sources; ++source) {
        for (int stream = 0; stream < 2; ++stream) {
            // Small, slow pictures keep the emulator cheap; a key frame every second. Main streams
            // carry G.711 sound as cameras often do. One encoder thread keeps a picture in one
            // slice on any machine; the encoder's byte stream names the parameter sets once before
            // each key picture, so the payloader adds none.
            const int width = stream == 0 ? 320 : 160;
            const int height = stream == 0 ? 240 : 120;
            // The payloaders must be called pay0 and pay1, the names by which the RTSP server
            // finds a media's streams. Pattern numbers repeat after 20 sources, so source 21 shows
            // pattern 1. A valve stands before each payloader so that both picture and sound can
            // be held back.
            const QByteArray launch =
                QStringLiteral("( videotestsrc is-live=true pattern=%1 ! "
                               "video/x-raw,width=%2,height=%3,framerate=10/1 ! "
                               "x264enc tune=zerolatency speed-preset=ultrafast key-int-max=10 "
                               "threads=1 bitrate=200 ! "
                               "video/x-h264,stream-format=byte-stream,alignment=au ! valve ! "
                               "rtph264pay name=pay0 pt=96 config-interval=0 %4)")
                    .arg(source % 20)
                    .arg(width)
                    .arg(height)
                    .arg(stream == 0 ? QStringLiteral("audiotestsrc is-live=true freq=440 ! "
                                                      "audio/x-raw,rate=8000,channels=1 ! "
                                                      "mulawenc ! valve ! "
                                                      "rtppcmupay name=pay1 pt=0 ")
                                     : QString())
                    .toUtf8();
            GstRTSPMediaFactory* factory = gst_rtsp_media_factory_new();
            gst_rtsp_media_factory_set_launch(factory, launch.constData());
            // Clients of one path share one pipeline, so a further viewer costs no further
            // encoder.
            gst_rtsp_media_factory_set_shared(factory, TRUE);
            g_signal_connect(factory, "media-configure", G_CALLBACK(onMediaConfigure), this);
            // A client needs access to see the stream at all and construct to have its pipeline
            // built.
            gst_rtsp_media_factory_add_role(
                factory, kRole, GST_RTSP_PERM_MEDIA_FACTORY_ACCESS, G_TYPE_BOOLEAN, TRUE,
                GST_RTSP_PERM_MEDIA_FACTORY_CONSTRUCT, G_TYPE_BOOLEAN, TRUE, nullptr);
            // The mount points take over the factory's reference, so it is not released here.
            gst_rtsp_mount_points_add_factory(mounts, path(source, stream).toUtf8().constData(),
                                              factory);
        }
    }
    g_object_unref(mounts);

    m_sourceId = gst_rtsp_server_attach(m_server, m_context);
    // Zero means the server could not be attached. stop() copes with this half-built state, as no
    // thread has been started yet.
    if (m_sourceId == 0) {
        stop();
        return false;
    }
    m_port = gst_rtsp_server_get_bound_port(m_server);
    // The thread gets the loop and context by value and so does not read the members. Making the
    // context the thread's default lets code running there attach its sources to it.
    m_thread = std::thread([loop = m_loop, context = m_context] {
        g_main_context_push_thread_default(context);
        g_main_loop_run(loop);
        g_main_context_pop_thread_default(context);
    });
    return m_port > 0;
}

// A valve set to drop discards its buffers while the pipeline keeps running, so clients stay
// connected and merely receive nothing.
void OnvifRtspServer::setGates(GstElement* pipeline, bool open)
{
    GstIterator* valves = gst_bin_iterate_all_by_element_factory_name(GST_BIN(pipeline), "valve");
    GValue item = G_VALUE_INIT;
    while (gst_iterator_next(valves, &item) == GST_ITERATOR_OK) {
        g_object_set(g_value_get_object(&item), "drop", open ? FALSE : TRUE, nullptr);
        // Releases the reference to this valve and leaves the value ready for the next one.
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(valves);
}

// Runs when a pipeline has been built for a client, so that a stream opened while sending is off
// starts with its valves shut.
void OnvifRtspServer::onMediaConfigure(GstRTSPMediaFactory*, GstRTSPMedia* media,
                                       OnvifRtspServer* self)
{
    GstElement* pipeline = gst_rtsp_media_get_element(media);
    setGates(pipeline, self->m_streaming);
    gst_object_unref(pipeline);
}

void OnvifRtspServer::setStreaming(bool streaming)
{
    // Stored even without a server, so that the choice holds for a later start(), and before the
    // walk, so that new pipelines follow it.
    m_streaming = streaming;
    if (!m_server)
        return;
    GstRTSPSessionPool* pool = gst_rtsp_server_get_session_pool(m_server);
    // A filter without a function returns every session, each with a reference of its own that the
    // list's release gives back. The same holds for the media below.
    GList* sessions = gst_rtsp_session_pool_filter(pool, nullptr, nullptr);
    for (GList* s = sessions; s; s = s->next) {
        GList* medias = gst_rtsp_session_filter(GST_RTSP_SESSION(s->data), nullptr, nullptr);
        for (GList* m = medias; m; m = m->next) {
            GstRTSPMedia* media = gst_rtsp_session_media_get_media(GST_RTSP_SESSION_MEDIA(m->data));
            GstElement* pipeline = gst_rtsp_media_get_element(media);
            setGates(pipeline, streaming);
            gst_object_unref(pipeline);
        }
        g_list_free_full(medias, g_object_unref);
    }
    g_list_free_full(sessions, g_object_unref);
    g_object_unref(pool);
}

void OnvifRtspServer::stop()
{
    if (m_thread.joinable()) {
        // Asked from inside the loop: a quit sent before the thread reaches g_main_loop_run would
        // be lost and the join would wait for ever.
        GSource* quit = g_idle_source_new();
        g_source_set_callback(
            quit,
            [](gpointer loop) -> gboolean {
                g_main_loop_quit(static_cast<GMainLoop*>(loop));
                return G_SOURCE_REMOVE;
            },
            m_loop, nullptr);
        g_source_attach(quit, m_context);
        g_source_unref(quit);
        // From here on no loop thread is handling clients while they are removed.
        m_thread.join();
    }
    if (m_server) {
        // A device that goes away closes its connections; the server alone would keep them.
        gst_rtsp_server_client_filter(
            m_server,
            [](GstRTSPServer*, GstRTSPClient*, gpointer) { return GST_RTSP_FILTER_REMOVE; },
            nullptr);
        // Sessions and media go with the server; the attached source goes with the context.
        GstRTSPSessionPool* pool = gst_rtsp_server_get_session_pool(m_server);
        gst_rtsp_session_pool_cleanup(pool);
        g_object_unref(pool);
        if (m_sourceId) {
            // The ID counts only within this context, so the source is looked up here and not in
            // the default context.
            GSource* source = g_main_context_find_source_by_id(m_context, m_sourceId);
            if (source)
                g_source_destroy(source);
        }
        g_object_unref(m_server);
        m_server = nullptr;
    }
    if (m_loop)
        g_main_loop_unref(m_loop);
    if (m_context)
        g_main_context_unref(m_context);
    // Cleared so that another stop(), such as the destructor's, finds nothing to do and start()
    // can build anew.
    m_loop = nullptr;
    m_context = nullptr;
    m_sourceId = 0;
    m_port = 0;
}

} // namespace devsim
