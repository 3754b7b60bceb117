// The record every module of the library exchanges: requests, replies and notifications.
#pragma once

#include "fixedtext.h"

#include <cstdint>

enum MessageKind : int32_t
{
    MSG_REQUEST = 0,
    MSG_REPLY = 1,
    MSG_NOTIFY = 2,
};

enum ModuleId : int32_t
{
    MODULE_HUB = 0,
    MODULE_MONITOR = 1,
    MODULE_DEV_CONTROL = 2,
    MODULE_PLAYBACK = 3,
    MODULE_CONFIGURE = 4,
    MODULE_APP = 6,
    MODULE_LOGIN = 7,
};

constexpr int kProcessMessageArgs = 10;
constexpr int kProcessMessageText = 256;
constexpr int kArgChannel = 0;
constexpr int kArgDevice = 6;

struct ProcessMessage
{
    int32_t code = 0;
    int32_t kind = MSG_REQUEST;
    int32_t sequence = 0;
    int32_t result = 0;
    // Pointer-sized, since requests carry addresses of the caller's buffers.
    intptr_t args[kProcessMessageArgs] = {};
    char text1[kProcessMessageText] = {};
    char text2[kProcessMessageText] = {};
    int32_t extra = 0;
    int32_t source = MODULE_HUB;
    int32_t destination = MODULE_HUB;

    // The part the application side keeps: everything but source and destination.
    ProcessMessage applicationPart() const
    {
        ProcessMessage copy = *this;
        copy.source = MODULE_HUB;
        copy.destination = MODULE_HUB;
        return copy;
    }

    // Copies a text or a small record into a text field, always terminated.
    static void setText(char (&field)[kProcessMessageText], const char* text)
    {
        fixedtext::write(field, text);
    }
};
