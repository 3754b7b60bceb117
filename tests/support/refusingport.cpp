/*
 * Binds a TCP socket to a loopback port the kernel picks and keeps it without listening until
 * destruction.
 */
#include "refusingport.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

RefusingPort::RefusingPort() : m_socket(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_socket < 0 || bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // Copied before close, which may change errno.
        const std::string why = strerror(errno);
        if (m_socket >= 0)
            close(m_socket);
        throw std::runtime_error("no loopback port to hold: " + why);
    }
    // The kernel's choice, read back by getsockname in network byte order.
    m_port = ntohs(address.sin_port);
}

RefusingPort::~RefusingPort()
{
    close(m_socket);
}
