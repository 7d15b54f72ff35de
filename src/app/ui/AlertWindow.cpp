/*
 * Shows queued messages one at a time in a frameless window: a timer set for one run per message
 * moves the queue on, and the window hides when Next() finds nothing more. Hiding stops the timer
 * and tells the queue.
 */
#include "app/ui/AlertWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavlo {

AlertWindow::AlertWindow(QWidget* parent)
    : QFrame(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("AdvAlertWindow1"));
    setFrameShape(QFrame::Box);
    auto* lay = new QVBoxLayout(this);
    text_ = new QLabel(this);
    text_->setTextFormat(Qt::RichText);
    text_->setWordWrap(true);
    lay->addWidget(text_, 1);
    auto* close = new QPushButton(QStringLiteral("OK"), this);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    lay->addWidget(close, 0, Qt::AlignRight);
    timer_.setInterval(20000);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (queue_.Next())
            showCurrent();
        else
            hide();
    });
}

void AlertWindow::AddMessage(const QString& plainText)
{
    const bool wasEmpty = queue_.empty();
    queue_.Add(plainText);
    // While a message is on show, a new one just joins the queue, so the running timer is not
    // restarted and the current text keeps its time.
    if (wasEmpty || !isVisible()) {
        showCurrent();
        show();
    }
}

QString AlertWindow::shownText() const
{
    return text_->text();
}

void AlertWindow::showCurrent()
{
    text_->setText(queue_.Current());
    timer_.start();
}

void AlertWindow::showEvent(QShowEvent* e)
{
    QFrame::showEvent(e);
    queue_.Shown();
}

void AlertWindow::hideEvent(QHideEvent* e)
{
    QFrame::hideEvent(e);
    timer_.stop();
    queue_.Hidden();
}

}  // namespace tavlo
