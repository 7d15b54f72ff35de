/*
 * Converts between Qt dates and day counts whose fraction is the time of day, and reads the
 * current time plus offset_: a fixed time wins, and SharedNow falls back to the local clock
 * without a server answer.
 */
#include "platform/Clock.h"

#include <cmath>

namespace tavlo {

namespace {
const QDate kDayZero(1899, 12, 30);
}

DateTime ToDayCount(const QDate& d, const QTime& t)
{
    const double days = static_cast<double>(kDayZero.daysTo(d));
    const double frac = t.isValid() ? t.msecsSinceStartOfDay() / 86400000.0 : 0.0;
    return days + frac;
}

DateTime ToDayCount(const QDateTime& local)
{
    return ToDayCount(local.date(), local.time());
}

QDateTime FromDayCount(DateTime t)
{
    const double whole = std::floor(t);
    qint64 ms = std::llround((t - whole) * 86400000.0);
    QDate d = kDayZero.addDays(static_cast<qint64>(whole));
    // Rounding can reach a full day: 0.999999999 gives 86400000 ms, which QTime cannot hold, so it
    // becomes next midnight.
    if (ms >= 86400000) {
        d = d.addDays(1);
        ms -= 86400000;
    }
    return QDateTime(d, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

DateTime Clock::LocalNow() const
{
    if (fixed_)
        return *fixed_ + offset_;
    return ToDayCount(QDateTime::currentDateTime()) + offset_;
}

DateTime Clock::SharedNow() const
{
    if (fixed_)
        return *fixed_ + offset_;
    if (server_) {
        if (auto t = server_())
            return *t + offset_;
    }
    return LocalNow();
}

}  // namespace tavlo
