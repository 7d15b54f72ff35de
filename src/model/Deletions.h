#pragma once
// Dishes deleted from orders, and the known deletion reasons.

#include "platform/Clock.h"

#include <QString>
#include <cstdint>

namespace tavlo {

struct AListUdalBl {
    std::int32_t ID = 0;      // dish id
    DateTime DatUdl = 0;
    std::int32_t Stol = 0;    // table number (index + 1)
    std::int32_t NChet = 0;   // the order's bill number
    QString NaimBl;
    double Kol = 0;
    QString Kto;              // who
    QString Prim;             // reason
    std::uint8_t Spis = 0;    // 1 written off

    bool operator==(const AListUdalBl&) const = default;
};

struct AListPrimUdalBl {
    std::int32_t ID = 0;
    QString Prim;

    bool operator==(const AListPrimUdalBl&) const = default;
};

}  // namespace tavlo
