/*
 * Queues escaped messages with the one on display at the front, and drops them all on hiding
 * unless something was added after Shown().
 */
#include "app/AlertQueue.h"

namespace tavlo {

void AlertQueue::Add(const QString& plainText)
{
    // Escaping goes first; done after the replacement, it would turn the line-break tags into
    // visible text.
    QString html = plainText.toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    messages_.push_back(html);
    addedSinceShown_ = true;
}

bool AlertQueue::Next()
{
    if (!messages_.isEmpty())
        messages_.pop_front();
    return !messages_.isEmpty();
}

void AlertQueue::Hidden()
{
    if (!addedSinceShown_)
        messages_.clear();
}

}  // namespace tavlo
