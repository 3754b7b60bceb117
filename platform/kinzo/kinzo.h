/* Kinzo player: decodes the maker's streams and record files (our stream framing, H.264 and
 * H.265) on numbered ports and draws them into X11 windows. Every call answers 1 on success and
 * 0 on failure; KINZO_PLAY_GetLastError tells why (KINZO_ERR_ values). Ports 0-511. */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

#define KINZO_API __attribute__((visibility("default")))

#define KINZO_STREAM_REALTIME 0 /* show frames as they arrive */
#define KINZO_STREAM_FILE 1     /* pace frames by their capture time (device playback) */

#define KINZO_BUF_VIDEO_SRC 1 /* undecoded stream data */
#define KINZO_BUF_AUDIO_SRC 2
#define KINZO_BUF_VIDEO_RENDER 3 /* decoded pictures waiting to be shown */
#define KINZO_BUF_AUDIO_RENDER 4

#define KINZO_ERR_NONE 0
#define KINZO_ERR_PORT 1
#define KINZO_ERR_ORDER 2
#define KINZO_ERR_PARAMETER 3
#define KINZO_ERR_OPEN_FILE 4
#define KINZO_ERR_BUFFER_FULL 5
#define KINZO_ERR_NO_PICTURE 6
#define KINZO_ERR_WRITE_FILE 7
#define KINZO_ERR_NO_AUDIO 8
#define KINZO_ERR_NOT_SUPPORTED 9
#define KINZO_ERR_RESOURCES 10 /* the system gives no more descriptors or threads */

/* Picture rectangle in pixels of the decoded picture, right and bottom exclusive. */
typedef struct
{
    int left;
    int top;
    int right;
    int bottom;
} KINZO_RECT;

typedef void (*KINZO_FileEndCallback)(int port, void* user);
/* Called once the index of a file opened on the port is built. */
typedef void (*KINZO_FileRefDoneCallback)(int port, void* user);
/* One block of microphone samples (signed 16-bit, mono). */
typedef void (*KINZO_MicDataCallback)(const unsigned char* data, int length, void* user);

/* header/headerLength: accepted for callers that pass a stream header; the framing describes
 * itself, so its content is not needed. bufferSize: bytes of undecoded data the port holds. */
KINZO_API int KINZO_PLAY_OpenStream(int port, const unsigned char* header, int headerLength,
                                    int bufferSize);
/* Before or after opening the stream. */
KINZO_API int KINZO_PLAY_SetStreamOpenMode(int port, int mode);
KINZO_API int KINZO_PLAY_CloseStream(int port);
/* Fails with KINZO_ERR_BUFFER_FULL when the data does not fit now; nothing is taken then. */
KINZO_API int KINZO_PLAY_InputData(int port, const unsigned char* data, int length);
/* Whole frames buffered before a stream starts playing; 0 plays at once. */
KINZO_API int KINZO_PLAY_SetStartFrames(int port, int frames);

KINZO_API int KINZO_PLAY_SetFileRefCallBack(int port, KINZO_FileRefDoneCallback callback,
                                            void* user);
KINZO_API int KINZO_PLAY_OpenFile(int port, const char* path);
KINZO_API int KINZO_PLAY_CloseFile(int port);

/* window: X11 window id; 0 decodes without drawing, or on a playing port resumes it in the
 * window it has. */
KINZO_API int KINZO_PLAY_Play(int port, unsigned long window);
KINZO_API int KINZO_PLAY_Stop(int port);
KINZO_API int KINZO_PLAY_Pause(int port, int pause);
/* Speed steps of two, four steps each way; a port opened again plays at normal speed. */
KINZO_API int KINZO_PLAY_Fast(int port);
KINZO_API int KINZO_PLAY_Slow(int port);
/* Files only: 0.0-1.0 of the file's bytes; playing goes on from the key frame before. */
KINZO_API int KINZO_PLAY_SetPlayPos(int port, float position);
KINZO_API float KINZO_PLAY_GetPlayPos(int port);
/* Seconds since 1970 of the picture shown (its capture time), 0 before the first. */
KINZO_API long long KINZO_PLAY_GetPlayedAbsTime(int port);
/* One frame forward or back (back: in files, and in file-like streams as far as their last key
 * frame); the port stays paused until Play. */
KINZO_API int KINZO_PLAY_OneByOne(int port);
KINZO_API int KINZO_PLAY_OneByOneBack(int port);
/* Shows the last picture again and restarts the pacing from the next frame. */
KINZO_API int KINZO_PLAY_RefreshPlay(int port);
KINZO_API int KINZO_PLAY_ResetBuffer(int port, int kind);

/* Digital zoom: draws only rect of the picture, scaled to the window. rect is in 1/8192 of the
 * picture's width and height whatever its size ({0, 0, 8192, 8192} is the whole picture), right
 * and bottom exclusive; values beyond are clamped. regionNum must be 0; destWindow is not used. */
KINZO_API int KINZO_PLAY_SetDisplayRegion(int port, int regionNum, const KINZO_RECT* rect,
                                          unsigned long destWindow, int enable);
/* Values 0-128, 64 leaves the picture unchanged; regionNum must be 0. */
KINZO_API int KINZO_PLAY_SetColor(int port, int regionNum, int brightness, int contrast,
                                  int saturation, int hue);
KINZO_API int KINZO_PLAY_GetColor(int port, int regionNum, int* brightness, int* contrast,
                                  int* saturation, int* hue);
KINZO_API int KINZO_PLAY_GetPictureSize(int port, int* width, int* height);
/* Writes the last picture at its own size; format 0 (24-bit .bmp) is the only one. */
KINZO_API int KINZO_PLAY_Snapshot(int port, const char* path, int format);
/* Writes the incoming stream, from its next key frame, to path in our stream framing, whatever
 * the type (callers pass their record type; there is one file format). */
KINZO_API int KINZO_PLAY_StartDataRecord(int port, const char* path, int type);
KINZO_API int KINZO_PLAY_StopDataRecord(int port);
/* Called once, on the player's callback thread, when a file has shown its last frame. */
KINZO_API int KINZO_PLAY_SetFileEndCallback(int port, KINZO_FileEndCallback callback, void* user);

/* Sound of one port at a time; fails with KINZO_ERR_NO_AUDIO without a sound device. */
KINZO_API int KINZO_PLAY_PlaySound(int port);
KINZO_API int KINZO_PLAY_StopSound(void);
KINZO_API int KINZO_PLAY_SetVolume(int port, unsigned short volume);
KINZO_API unsigned short KINZO_PLAY_GetVolume(int port);
KINZO_API int KINZO_PLAY_StartMicCapture(KINZO_MicDataCallback callback, int bitsPerSample,
                                         int sampleRate, int frameBytes, void* user);
KINZO_API int KINZO_PLAY_StopMicCapture(void);
/* ALSA devices of speaker and microphone ("default" when null or empty), for every player of the
 * process; taken at the next PlaySound or StartMicCapture. */
KINZO_API int KINZO_PLAY_SetAudioDevice(const char* playback, const char* capture);
/* Ends the thread that delivers file callbacks, after running those already due; the next
 * callback starts it again. Ports keep their state. */
KINZO_API int KINZO_PLAY_Cleanup(void);

KINZO_API int KINZO_PLAY_GetLastError(int port);

#ifdef __cplusplus
}
#endif
