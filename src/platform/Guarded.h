#pragma once
// Steps that must never stop what runs around them (start-up, timers, window commands): a step
// that throws is logged with what it was, and what ran before it stays.

#include <QtGlobal>
#include <exception>

namespace tavlo {

template <typename F>
void Guarded(const char* what, F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        qWarning("%s failed: %s", what, e.what());
    } catch (...) {
        qWarning("%s failed", what);
    }
}

}  // namespace tavlo
