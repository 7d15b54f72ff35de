/*
 * Relays TCP connections from a loopback port to a target host, so that a test can cut the link to
 * a server and restore it while the server keeps running. start opens the listener and hands it to
 * a thread, whose poll loop accepts clients, connects each one to the target and moves bytes both
 * ways. stop wakes that loop through a pipe and waits for it to end, which closes every
 * connection. The port number is kept, so a later start listens where clients already look.
 */
#include "support/TcpProxy.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace tavlo::test {

namespace {

// Bytes read from one side and not yet written to the other.
struct Pipe {
    int from = -1;
    int to = -1;
    std::vector<char> pending;
    // Set at the end of input or on a read error; bytes in pending still have to be delivered
    // after that.
    bool readClosed = false;
};

// The link is what closes the two sockets. The pipes hold the same descriptor numbers crosswise
// and must not close them.
struct Link {
    int client = -1;
    int server = -1;
    Pipe up;    // client -> server
    Pipe down;  // server -> client
};

// Tries each address the name resolves to, IPv4 or IPv6, and returns the first socket that
// connects, or -1 when none does. The caller has to close it.
int ConnectTo(const QString& host, int port)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const QByteArray service = QByteArray::number(port);
    if (getaddrinfo(host.toUtf8().constData(), service.constData(), &hints, &found) != 0)
        return -1;
    int fd = -1;
    for (addrinfo* a = found; a; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0)
            continue;
        if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0)
            break;
        ::close(fd);
        fd = -1;
    }
    freeaddrinfo(found);
    if (fd >= 0) {
        // Turns off the gathering of small packets, so that the relay adds no delay to short
        // requests and replies.
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    return fd;
}

// Moves what can be moved; false when the link is finished.
bool Pump(Pipe& p, bool readable)
{
    // Reading pauses once 1 MiB is waiting, so a slow receiver cannot make the buffer grow without
    // limit.
    if (readable && !p.readClosed && p.pending.size() < (1 << 20)) {
        char buf[65536];
        const ssize_t n = ::recv(p.from, buf, sizeof buf, MSG_DONTWAIT);
        // Zero bytes mean that the sender has finished. The three error codes tested below mean
        // only that there is nothing to read now, so the pipe stays open.
        if (n > 0)
            p.pending.insert(p.pending.end(), buf, buf + n);
        else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            p.readClosed = true;
    }
    while (!p.pending.empty()) {
        // MSG_NOSIGNAL turns writing to a closed connection into an error code; otherwise SIGPIPE
        // could end the whole test process.
        const ssize_t n = ::send(p.to, p.pending.data(), p.pending.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n > 0) {
            p.pending.erase(p.pending.begin(), p.pending.begin() + n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            break;
        return false;
    }
    // A closed input finishes the link only after the bytes already read have been passed on.
    return !(p.readClosed && p.pending.empty());
}

}  // namespace

TcpProxy::TcpProxy(QString targetHost, int targetPort) : targetHost_(std::move(targetHost)), targetPort_(targetPort) {}

TcpProxy::~TcpProxy()
{
    stop();
}

bool TcpProxy::start()
{
    if (running())
        return true;
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0)
        return false;
    // Lets a restarted proxy bind its old port while connections from the previous run are still
    // in TIME_WAIT.
    const int one = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<std::uint16_t>(port_));
    if (::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listener, 64) != 0) {
        ::close(listener);
        return false;
    }
    // With port_ at 0 the system chooses a free port, and this call is how its number becomes
    // known.
    socklen_t len = sizeof addr;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    int wake[2];
    if (::pipe2(wake, O_CLOEXEC) != 0) {
        ::close(listener);
        return false;
    }
    wakeWrite_ = wake[1];
    // The thread takes over the listener and the pipe's read end and closes both when it finishes.
    // The write end stays with the object for stop.
    thread_ = std::thread([this, listener, r = wake[0]] { run(listener, r); });
    return true;
}

void TcpProxy::stop()
{
    if (!running())
        return;
    const char c = 'x';
    [[maybe_unused]] const ssize_t n = ::write(wakeWrite_, &c, 1);
    // The write end is closed only after the join, when the loop no longer watches the pipe.
    thread_.join();
    ::close(wakeWrite_);
    wakeWrite_ = -1;
}

void TcpProxy::run(int listener, int wake)
{
    std::vector<Link> links;
    for (;;) {
        // Rebuilt on each round in a fixed order: the wake pipe, the listener, then two entries
        // per link. Link 1, for example, has its client at index 4 and its server at 5.
        std::vector<pollfd> fds;
        fds.push_back({wake, POLLIN, 0});
        fds.push_back({listener, POLLIN, 0});
        for (const Link& l : links) {
            // POLLOUT is asked for only while bytes wait for that socket. An idle socket is nearly
            // always writable, and poll would return at once, round after round.
            fds.push_back({l.client, static_cast<short>(POLLIN | (l.down.pending.empty() ? 0 : POLLOUT)), 0});
            fds.push_back({l.server, static_cast<short>(POLLIN | (l.up.pending.empty() ? 0 : POLLOUT)), 0});
        }
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (fds[0].revents)
            break;
        std::vector<Link> alive;
        for (std::size_t i = 0; i < links.size(); ++i) {
            Link& l = links[i];
            const short c = fds[2 + 2 * i].revents, s = fds[3 + 2 * i].revents;
            // A hang-up or an error counts as readable, so that recv gets to report the end of the
            // connection.
            const bool ok = Pump(l.up, c & (POLLIN | POLLHUP | POLLERR)) && Pump(l.down, s & (POLLIN | POLLHUP | POLLERR));
            if (ok) {
                alive.push_back(std::move(l));
            } else {
                ::close(l.client);
                ::close(l.server);
            }
        }
        links = std::move(alive);
        // New clients are taken after the links are served, because a link added earlier would
        // have no entry in this round's fds.
        if (fds[1].revents & POLLIN) {
            const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                // The connection is made inside the loop, so the other links wait until it
                // succeeds or fails. If the target is down, the client is accepted and then closed
                // at once.
                const int server = ConnectTo(targetHost_, targetPort_);
                if (server < 0) {
                    ::close(client);
                } else {
                    const int one = 1;
                    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                    Link l;
                    l.client = client;
                    l.server = server;
                    l.up = {client, server, {}, false};
                    l.down = {server, client, {}, false};
                    links.push_back(std::move(l));
                }
            }
        }
    }
    // A linger time of zero makes close discard unsent bytes and reset the connection, so clients
    // see a failure and not an orderly end.
    for (const Link& l : links) {
        // A reset, as a server that went away leaves it.
        const linger hard{1, 0};
        ::setsockopt(l.client, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        ::close(l.client);
        ::close(l.server);
    }
    ::close(listener);
    ::close(wake);
}

}  // namespace tavlo::test
