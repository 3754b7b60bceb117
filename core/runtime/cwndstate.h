// What one numbered video window currently shows, and the display handle it draws into.
#pragma once

#include <atomic>
#include <cstdint>

class CWndState
{
public:
    static constexpr int kNormalSpeed = 1024;

    explicit CWndState(int index) : m_index(index) {}

    // Clears everything but the display handle and the index; the speed becomes normal.
    void reset();

    int index() const { return m_index; }

    intptr_t displayHandle() const { return m_displayHandle; }
    // Gives the handle to the decode channel of the same number first, then keeps it.
    void setDisplayHandle(intptr_t handle);

    int openWord() const { return m_openWord; }
    void setOpenWord(int value) { m_openWord = value; }
    int playState() const { return m_playState; }
    void setPlayState(int value) { m_playState = value; }
    int opening() const { return m_opening; }
    void setOpening(int value) { m_opening = value; }
    int stream() const { return m_stream; }
    void setStream(int value) { m_stream = value; }
    bool reserved() const { return m_reserved; }
    void setReserved(bool value) { m_reserved = value; }
    int deviceId() const { return m_deviceId; }
    void setDeviceId(int value) { m_deviceId = value; }
    int channel() const { return m_channel; }
    void setChannel(int value) { m_channel = value; }
    int speed() const { return m_speed; }
    void setSpeed(int value) { m_speed = value; }
    int sessionId() const { return m_sessionId; }
    void setSessionId(int value) { m_sessionId = value; }
    bool manualRecording() const { return m_manualRecording; }
    void setManualRecording(bool value) { m_manualRecording = value; }
    bool sound() const { return m_sound; }
    void setSound(bool value) { m_sound = value; }
    // Moves on each time the window is opened or let go, and stays through a reset: an answer
    // about an earlier video of the window carries an older turn.
    int turn() const { return m_turn; }
    int nextTurn() { return ++m_turn; }

private:
    std::atomic<intptr_t> m_displayHandle{0};
    const int m_index;
    std::atomic<int> m_openWord{0};
    std::atomic<int> m_playState{0};
    std::atomic<int> m_opening{0};
    std::atomic<int> m_stream{0};
    std::atomic<bool> m_reserved{false};
    std::atomic<int> m_deviceId{0};
    std::atomic<int> m_channel{0};
    std::atomic<int> m_speed{0};
    std::atomic<int> m_sessionId{0};
    std::atomic<bool> m_manualRecording{false};
    std::atomic<bool> m_sound{false};
    std::atomic<int> m_turn{0};
};
