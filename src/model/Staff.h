#pragma once
// Staff members and their time sheet.

#include "platform/Clock.h"

#include <QString>
#include <cstdint>

namespace tavlo {

struct AListOB {
    std::int32_t ID = 0;          // 0: added locally, not yet in the database
    QString Naim_OB;
    std::uint8_t Otvets = 0;      // 0 kitchen, 1 bartender, 2 waiter, 3 cashier
    std::uint32_t Color = 0xFFFFFF;
    QString Parol;                // digits only; never logged or shown
    QString Foto;
    bool Izm = false;

    bool operator==(const AListOB&) const = default;
};

// One arrival/leave registration; a time below 9999 means "not set".
struct AListTabelVrem {
    std::int32_t ID_OB = 0;
    QString Naim_OB;
    DateTime DatRegP = 0;  // arrival registered
    DateTime DatPrih = 0;  // arrival counted
    DateTime DatRegU = 0;  // leave registered
    DateTime DatUhod = 0;  // leave counted

    bool operator==(const AListTabelVrem&) const = default;
};

}  // namespace tavlo
