// A loopback port where every connection is refused and that no other process can take while
// this is held: a socket bound to it that never listens. A port found free and closed again can
// be taken by a neighbouring test on a busy machine before the login under test reaches it.
#pragma once

class RefusingPort
{
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    int port() const { return m_port; }

private:
    int m_socket = -1;
    int m_port = 0;
};
