#pragma once
// A request from the system to end (SIGTERM, SIGINT, SIGHUP at logout or shutdown) becomes an
// ordinary close of the window on the event loop, so the hall and the settings are saved.

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace tavlo {

class TerminationWatcher : public QObject {
    Q_OBJECT
public:
    explicit TerminationWatcher(std::function<void()> onRequest, QObject* parent = nullptr);
    ~TerminationWatcher() override;

private:
    std::function<void()> onRequest_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace tavlo
