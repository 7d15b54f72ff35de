#pragma once
// Pop-up alert (AdvAlertWindow1): shows queued messages one after another, each for the display
// time of the current work mode.

#include "app/AlertQueue.h"

#include <QFrame>
#include <QTimer>

class QLabel;

namespace tavlo {

class AlertWindow : public QFrame {
    Q_OBJECT
public:
    explicit AlertWindow(QWidget* parent = nullptr);

    void AddMessage(const QString& plainText);
    void setDisplayTime(int ms) { timer_.setInterval(ms); }
    int displayTime() const { return timer_.interval(); }
    QTimer& displayTimer() { return timer_; }
    const AlertQueue& queue() const { return queue_; }
    QString shownText() const;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void showCurrent();
    AlertQueue queue_;
    QLabel* text_ = nullptr;
    QTimer timer_;
};

}  // namespace tavlo
