/*
 * Carries a Unix signal from its handler to a callback on the event loop. The handler writes one
 * byte into a socket pair, and a notifier on the other end reads it and runs the callback, so the
 * pair must exist before the handlers are installed.
 */
#include "platform/Termination.h"

#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace tavlo {

#ifdef Q_OS_UNIX
namespace {
int g_pipe[2] = {-1, -1};

void OnSignal(int)
{
    const char c = 1;
    // Only async-signal-safe work here: wake the event loop.
    [[maybe_unused]] auto n = ::write(g_pipe[0], &c, 1);
}
}  // namespace
#endif

TerminationWatcher::TerminationWatcher(std::function<void()> onRequest, QObject* parent)
    : QObject(parent)
    , onRequest_(std::move(onRequest))
{
#ifdef Q_OS_UNIX
    // The pair outlives the watcher and is reused by a later one. Without a pair the signals keep
    // their former handling.
    if (g_pipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, g_pipe) != 0)
        return;
    notifier_ = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char c;
        [[maybe_unused]] auto n = ::read(g_pipe[1], &c, 1);
        if (onRequest_)
            onRequest_();
    });
    struct sigaction sa = {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &sa, nullptr);
#endif
}

TerminationWatcher::~TerminationWatcher()
{
#ifdef Q_OS_UNIX
    struct sigaction sa = {};
    // After this a signal has its default effect again and ends the process.
    sa.sa_handler = SIG_DFL;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &sa, nullptr);
#endif
}

}  // namespace tavlo
