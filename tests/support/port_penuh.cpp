/*
 * Builds a loopback port that stops answering connection attempts. The constructor listens on a
 * port the kernel picks, reads its number back, then crowds the queue with its own clients. Both
 * the listener and these clients stay open until the destructor, since closing them would free the
 * queue.
 */
#include "port_penuh.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {
sockaddr_in alamatLokal(quint16 port)
{
    sockaddr_in a;
    std::memset(&a, 0, sizeof a);
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}
} // namespace

PortPenuh::PortPenuh()
{
    pendengar_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (pendengar_ < 0)
        return;
    sockaddr_in a = alamatLokal(0);
    if (::bind(pendengar_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(pendengar_, 0) != 0)
        return;
    socklen_t len = sizeof a;
    if (::getsockname(pendengar_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        return;
    const quint16 port = ntohs(a.sin_port);
    // Fill the accept queue (a backlog of 0 holds one connection); the extra attempts stay pending.
    for (int i = 0; i < 4; ++i) {
        // Non-blocking, because a connect to the full queue would otherwise hang here; EINPROGRESS
        // is the expected result.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        if (fd < 0)
            return;
        pengisi_.append(fd);
        sockaddr_in tujuan = alamatLokal(port);
        const int rc = ::connect(fd, reinterpret_cast<sockaddr*>(&tujuan), sizeof tujuan);
        if (rc != 0 && errno != EINPROGRESS)
            return;
    }
    // Set last, so siap() is true only when every step worked.
    port_ = port;
}

PortPenuh::~PortPenuh()
{
    for (int fd : pengisi_)
        ::close(fd);
    if (pendengar_ >= 0)
        ::close(pendengar_);
}
