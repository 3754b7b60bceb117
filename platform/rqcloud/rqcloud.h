/* rqcloud: the cloud client. Talks HTTP + JSON (docs/cloud-protocol.md) to the cloud service at
 * the server and port given to RQCloudClient_Init: the devices of an account, adding, changing
 * and deleting a device, and the update offer. Every call is synchronous, bounded by the
 * time-out of the last RQCloudClient_Init, and may be made from any thread.
 *
 * Results: greater than 0 on success, a negative RqCloudError otherwise.
 * Texts in records are 8-bit text (UTF-8) of at most the field's width; a text that fills its
 * whole field has no terminating zero, so read a field with its width as the limit. */
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#define RQ_STATIC_ASSERT(cond) static_assert(cond, #cond)
#else
#define RQ_STATIC_ASSERT(cond) _Static_assert(cond, #cond)
#endif

#define RQ_API __attribute__((visibility("default")))

/* Negative results. The numbers are what the library's result mapping expects. */
enum RqCloudError
{
    RQCLOUD_ERR_NO_SUCH_DEVICE = -1,     /* the device is not on the account */
    RQCLOUD_ERR_NOT_INITIALISED = -2,    /* no RQCloudClient_Init with a usable address */
    RQCLOUD_ERR_BAD_ADDRESS = -3,        /* the server text is not an http(s) host address */
    RQCLOUD_ERR_RESOLVE = -4,            /* the server's host name does not resolve */
    RQCLOUD_ERR_CONNECT = -5,            /* connection refused or no route */
    RQCLOUD_ERR_CONNECTION_LOST = -6,    /* the connection broke during the exchange */
    RQCLOUD_ERR_HTTP_STATUS = -9,        /* an HTTP status the protocol does not define */
    RQCLOUD_ERR_BAD_ANSWER = -10,        /* the answer is not the protocol (JSON, fields, sizes) */
    RQCLOUD_ERR_BUSY = -11,              /* the service is up but cannot serve now */
    RQCLOUD_ERR_TIMEOUT = -12,           /* no whole answer within the time-out */
    RQCLOUD_ERR_NO_SUCH_USER = -21,      /* the account does not exist */
    RQCLOUD_ERR_WRONG_PASSWORD = -22,    /* the account's password is wrong */
    RQCLOUD_ERR_DEVICE_EXISTS = -23,     /* the device is already registered */
    RQCLOUD_ERR_PROTOCOL_VERSION = -30,  /* the service speaks another protocol version */
    RQCLOUD_ERR_INVALID_ARGUMENT = -100, /* null or over-long argument, or refused as malformed */
};

/* Capacity of the list buffer of RQCloudClient_GetDeviceByUserName, in entries. */
#define RQCLOUD_MAX_DEVICES 100
/* Longest user name, password and cloud serial argument, in bytes before the terminator. */
#define RQCLOUD_MAX_ARG_TEXT 64
/* Longest server text of RQCloudClient_Init, in bytes before the terminator. */
#define RQCLOUD_MAX_SERVER_TEXT 255

/* A device to register with an account (passed by value). */
typedef struct CloudDeviceAddInfo
{
    char CloudID[32];
    char Name[64];
    char reserved[64];
    char Address[32];
    char Port[32]; /* decimal text */
    char UserName[16];
    char Password[16];
} CloudDeviceAddInfo;

/* One device of an account: an element of the device list and the record of a change. */
typedef struct CloudDeviceEntry
{
    char CloudID[20];
    char Name[64];
    char reserved[64];
    char UserName[16];
    char Password[16];
} CloudDeviceEntry;

/* What the update query is about. Everything but the two texts is zero. */
typedef struct CloudUpdateRequest
{
    int32_t reserved0;
    char Product[64];
    char Build[64];
    char reserved[71804];
} CloudUpdateRequest;

/* Update answer. Version is also the query's input: the running program's version. */
typedef struct CloudUpdateAnswer
{
    int32_t Result; /* 1 a build is offered, 0 none */
    char Version[32];
    char UpdateText[128]; /* what the updater is given */
    char Description[1024];
} CloudUpdateAnswer;

RQ_STATIC_ASSERT(sizeof(CloudDeviceAddInfo) == 256);
RQ_STATIC_ASSERT(offsetof(CloudDeviceAddInfo, Address) == 160);
RQ_STATIC_ASSERT(offsetof(CloudDeviceAddInfo, Port) == 192);
RQ_STATIC_ASSERT(offsetof(CloudDeviceAddInfo, UserName) == 224);
RQ_STATIC_ASSERT(offsetof(CloudDeviceAddInfo, Password) == 240);
RQ_STATIC_ASSERT(sizeof(CloudDeviceEntry) == 180);
RQ_STATIC_ASSERT(offsetof(CloudDeviceEntry, Name) == 20);
RQ_STATIC_ASSERT(offsetof(CloudDeviceEntry, UserName) == 148);
RQ_STATIC_ASSERT(offsetof(CloudDeviceEntry, Password) == 164);
RQ_STATIC_ASSERT(sizeof(CloudUpdateRequest) == 71936);
RQ_STATIC_ASSERT(offsetof(CloudUpdateRequest, Product) == 4);
RQ_STATIC_ASSERT(offsetof(CloudUpdateRequest, Build) == 68);
RQ_STATIC_ASSERT(sizeof(CloudUpdateAnswer) == 1188);
RQ_STATIC_ASSERT(offsetof(CloudUpdateAnswer, Version) == 4);
RQ_STATIC_ASSERT(offsetof(CloudUpdateAnswer, UpdateText) == 36);
RQ_STATIC_ASSERT(offsetof(CloudUpdateAnswer, Description) == 164);

/* Sets the service every later call talks to and checks that it answers in this protocol.
 * server: a host name or address, optionally with "http://" or "https://" before it and its
 * own ":port" after it (which then wins over port); port 1-65535; timeoutMs > 0 bounds the
 * connection and the whole exchange of every call. An unusable server text clears the target
 * (later calls answer RQCLOUD_ERR_NOT_INITIALISED); a target that does not answer stays set.
 * 1 when the service answered. */
RQ_API int RQCloudClient_Init(const char* server, int port, int timeoutMs);

/* Fills list (RQCLOUD_MAX_DEVICES entries) with the account's devices, in the service's order,
 * and returns their number (0 or more). An account with more devices reports the first
 * RQCLOUD_MAX_DEVICES. On failure the list is untouched. */
RQ_API int RQCloudClient_GetDeviceByUserName(CloudDeviceEntry* list, const char* userName,
                                             const char* password);

/* Registers a device with the account. 1 when registered. */
RQ_API int RQCloudClient_AddDevice(CloudDeviceAddInfo device, const char* userName,
                                   const char* password);

/* Replaces name, user name and password of the account's device device->CloudID. 1 when done. */
RQ_API int RQCloudClient_ChangeDevInfo(const CloudDeviceEntry* device, const char* userName,
                                       const char* password);

/* Removes the device cloudId from the account. 1 when removed. */
RQ_API int RQCloudClient_DeleteDevice(const char* cloudId, const char* userName,
                                      const char* password);

/* Asks the update service for a build of request->Product. onlyNewer 1: offer only a build
 * newer than answer->Version; 0: report the latest build whatever the version. On success
 * fills answer (Result 1 when a build is offered) and returns 1; on failure answer is
 * untouched. */
RQ_API int RQCloudClient_TestUpdate(CloudUpdateAnswer* answer, const CloudUpdateRequest* request,
                                    int onlyNewer);

#ifdef __cplusplus
}
#endif
