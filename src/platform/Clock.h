#pragma once
// Times are day counts with the time of day as the fraction (day 0 = 30 December 1899), as in the
// files and the database. One clock object serves the whole program; tests set it.

#include <QDateTime>
#include <functional>
#include <optional>

namespace tavlo {

using DateTime = double;

constexpr DateTime kSecond = 1.0 / 86400.0;

// A time counts as set when it is above 9999.
inline bool IsTimeSet(DateTime t) { return t > 9999.0; }

// Local wall-clock time <-> day count, without going through the epoch or UTC, so that daylight
// saving changes never shift a stored time.
DateTime ToDayCount(const QDateTime& local);
DateTime ToDayCount(const QDate& d, const QTime& t = QTime(0, 0));
QDateTime FromDayCount(DateTime t);

class Clock {
public:
    // Local clock of this machine.
    DateTime LocalNow() const;
    // The shared clock: the database server's time when a server source is set and answers,
    // otherwise the local clock.
    DateTime SharedNow() const;

    // The database layer installs its server-time query here; nullopt from it means "ask failed",
    // and the local clock is used for that call.
    void setServerSource(std::function<std::optional<DateTime>()> source) { server_ = std::move(source); }
    void clearServerSource() { server_ = nullptr; }

    // Tests: freeze both clocks at a time (nullopt releases them).
    void setFixed(std::optional<DateTime> t) { fixed_ = t; }
    std::optional<DateTime> fixed() const { return fixed_; }
    void advance(DateTime delta) { if (fixed_) *fixed_ += delta; }

    // A station run a set time ahead or behind (demonstrations, tests of several stations):
    // added to both clocks.
    void setOffset(DateTime offset) { offset_ = offset; }
    DateTime offset() const { return offset_; }

private:
    std::function<std::optional<DateTime>()> server_;
    std::optional<DateTime> fixed_;
    DateTime offset_ = 0;
};

}  // namespace tavlo
