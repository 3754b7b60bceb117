/*
 * Resets a window's fields with separate atomic stores, and passes a new display handle to the
 * decode hook, if one is set, before storing it.
 */
#include "cwndstate.h"

#include "cframeparts.h"

void CWndState::reset()
{
    m_openWord = 0;
    m_playState = 0;
    m_opening = 0;
    m_stream = 0;
    m_reserved = false;
    m_deviceId = 0;
    m_channel = 0;
    m_speed = kNormalSpeed;
    m_sessionId = 0;
    m_manualRecording = false;
    m_sound = false;
}

void CWndState::setDisplayHandle(intptr_t handle)
{
    if (const auto& bind = CFrameParts::instance().bindDecodeWindow)
        bind(m_index, handle);
    m_displayHandle = handle;
}
