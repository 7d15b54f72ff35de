#pragma once
// Number typed on the waiter page after a starter key (Ctrl, Page Up/Down or numpad + for a
// table, Shift for a modifier). The window's 1500 ms timer ends the entry; Enter ends it early.

#include "platform/Clock.h"

#include <QString>

namespace tavlo {

// Index (from 0) of the table that carries `number` (from 1) on the screen, or -1 when the hall
// of `tableCount` tables has no such table. Clicks and typed numbers both go through it.
int TableIndexOfNumber(int number, int tableCount);

enum class TypedKind { None, Table, Modifier };

struct TypedKeys {
    TypedKind kind = TypedKind::None;
    int number = 0;  // 0 when no digit was typed
};

class TypedNumberEntry {
public:
    static constexpr int kMaxDigits = 3;

    // Begins an entry with an empty buffer; a running entry is replaced.
    void Start(TypedKind kind);
    bool active() const { return kind_ != TypedKind::None; }
    TypedKind kind() const { return kind_; }
    const QString& digits() const { return digits_; }

    // Appends a digit typed at `at`. Ignored (false) without an entry, beyond three digits, or
    // when it arrives at the very same clock time as the previous accepted digit (a key that
    // reaches the window twice).
    bool AddDigit(int digit, DateTime at);

    // Ends the entry and returns what was typed.
    TypedKeys Finish();

private:
    TypedKind kind_ = TypedKind::None;
    QString digits_;
    DateTime lastAt_ = -1;
};

}  // namespace tavlo
