/* dhplay player: decodes the third vendor's streams and record files (our stream framing, H.264 and
 * H.265) on numbered ports and draws them into X11 windows. Every call answers 1 on success and
 * 0 on failure; DHPLAY_GetLastError tells why (DHPLAY_ERR_ values). Ports 0-511. */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

#define DHPLAY_API __attribute__((visibility("default")))

#define DHPLAY_STREAM_REALTIME 0 /* show frames as they arrive */
#define DHPLAY_STREAM_FILE 1     /* pace frames by their capture time (device playback) */

#define DHPLAY_BUF_VIDEO_SRC 1 /* undecoded stream data */
#define DHPLAY_BUF_AUDIO_SRC 2
#define DHPLAY_BUF_VIDEO_RENDER 3 /* decoded pictures waiting to be shown */
#define DHPLAY_BUF_AUDIO_RENDER 4

#define DHPLAY_ERR_NONE 0
#define DHPLAY_ERR_PORT 1
#define DHPLAY_ERR_ORDER 2
#define DHPLAY_ERR_PARAMETER 3
#define DHPLAY_ERR_OPEN_FILE 4
#define DHPLAY_ERR_BUFFER_FULL 5
#define DHPLAY_ERR_NO_PICTURE 6
#define DHPLAY_ERR_WRITE_FILE 7
#define DHPLAY_ERR_NO_AUDIO 8
#define DHPLAY_ERR_NOT_SUPPORTED 9
#define DHPLAY_ERR_RESOURCES 10 /* the system gives no more descriptors or threads */

typedef void (*DHPLAY_FileEndCallback)(int port, void* user);
/* Called once the index of a file opened on the port is built (indexed 1) or failed (0). */
typedef void (*DHPLAY_FileRefDoneCallback)(int port, int indexed, void* user);

#define DHPLAY_QUERY_PLAYED_TIME 1 /* six ints: year, month, day, hour, minute, second (local) */

/* header/headerLength: accepted for callers that pass a stream header; the framing describes
 * itself, so its content is not needed. bufferSize: bytes of undecoded data the port holds. */
DHPLAY_API int DHPLAY_OpenStream(int port, const unsigned char* header, int headerLength,
                                 int bufferSize);
/* Before or after opening the stream. */
DHPLAY_API int DHPLAY_SetStreamOpenMode(int port, int mode);
DHPLAY_API int DHPLAY_CloseStream(int port);
/* Fails with DHPLAY_ERR_BUFFER_FULL when the data does not fit now; nothing is taken then. */
DHPLAY_API int DHPLAY_InputData(int port, const unsigned char* data, int length);

DHPLAY_API int DHPLAY_SetFileRefCallBack(int port, DHPLAY_FileRefDoneCallback callback, void* user);
DHPLAY_API int DHPLAY_OpenFile(int port, const char* path);
DHPLAY_API int DHPLAY_CloseFile(int port);

/* window: X11 window id; 0 decodes without drawing, or on a playing port resumes it in the
 * window it has. */
DHPLAY_API int DHPLAY_Play(int port, unsigned long window);
DHPLAY_API int DHPLAY_Stop(int port);
DHPLAY_API int DHPLAY_Pause(int port, int pause);
/* Speed steps of two, four steps each way; a port opened again plays at normal speed. */
DHPLAY_API int DHPLAY_Fast(int port);
DHPLAY_API int DHPLAY_Slow(int port);
/* Files only: 0.0-1.0 of the file's bytes; playing goes on from the key frame before. */
DHPLAY_API int DHPLAY_SetPlayPos(int port, float position);
DHPLAY_API float DHPLAY_GetPlayPos(int port);
/* One frame forward or back (back: in files, and in file-like streams as far as their last key
 * frame); the port stays paused until Play. */
DHPLAY_API int DHPLAY_OneByOne(int port);
DHPLAY_API int DHPLAY_OneByOneBack(int port);
/* Shows the last picture again and restarts the pacing from the next frame. */
DHPLAY_API int DHPLAY_RefreshPlay(int port);
DHPLAY_API int DHPLAY_ResetBuffer(int port, int kind);

/* Values 0-128, 64 leaves the picture unchanged; regionNum must be 0. */
DHPLAY_API int DHPLAY_SetColor(int port, int regionNum, int brightness, int contrast,
                               int saturation, int hue);
DHPLAY_API int DHPLAY_GetColor(int port, int regionNum, int* brightness, int* contrast,
                               int* saturation, int* hue);
DHPLAY_API int DHPLAY_GetPictureSize(int port, int* width, int* height);
/* Writes the last picture at its own size as a 24-bit .bmp. */
DHPLAY_API int DHPLAY_Snapshot(int port, const char* path);
/* kind DHPLAY_QUERY_PLAYED_TIME: the capture time of the picture shown into buffer (size at
 * least 24 bytes); *length tells the bytes needed, also when the buffer is too small. */
DHPLAY_API int DHPLAY_QueryInfo(int port, int kind, char* buffer, int size, int* length);
/* Writes the incoming stream, from its next key frame, to path in our stream framing, whatever
 * the type (callers pass their record type; there is one file format). */
DHPLAY_API int DHPLAY_StartDataRecord(int port, const char* path, int type);
DHPLAY_API int DHPLAY_StopDataRecord(int port);
/* Called once, on the player's callback thread, when a file has shown its last frame. */
DHPLAY_API int DHPLAY_SetFileEndCallback(int port, DHPLAY_FileEndCallback callback, void* user);

/* Sound of one port at a time; fails with DHPLAY_ERR_NO_AUDIO without a sound device. */
DHPLAY_API int DHPLAY_PlaySound(int port);
DHPLAY_API int DHPLAY_StopSound(void);
DHPLAY_API int DHPLAY_SetVolume(int port, unsigned short volume);
DHPLAY_API unsigned short DHPLAY_GetVolume(int port);

/* Ends the thread that delivers file callbacks, after running those already due; the next
 * callback starts it again. Ports keep their state. */
DHPLAY_API int DHPLAY_Cleanup(void);

DHPLAY_API int DHPLAY_GetLastError(int port);

#ifdef __cplusplus
}
#endif
