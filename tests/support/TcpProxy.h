#pragma once
// A TCP relay on 127.0.0.1 in front of the database server: stopping it is, for the clients
// behind it, the server going away (every connection is cut, new ones are refused), without
// stopping the server that other tests share.

#include <QString>
#include <atomic>
#include <mutex>
#include <thread>

namespace tavlo::test {

class TcpProxy {
public:
    TcpProxy(QString targetHost, int targetPort);
    ~TcpProxy();
    TcpProxy(const TcpProxy&) = delete;
    TcpProxy& operator=(const TcpProxy&) = delete;

    // Listens (on a free port the first time, on the same port afterwards); false when it cannot.
    bool start();
    // Closes the listening socket and every relayed connection.
    void stop();
    int port() const { return port_; }
    bool running() const { return thread_.joinable(); }

private:
    void run(int listener, int wake);

    QString targetHost_;
    int targetPort_;
    int port_ = 0;
    int wakeWrite_ = -1;
    std::thread thread_;
};

}  // namespace tavlo::test
