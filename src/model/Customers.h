#pragma once
// Discount cards, cumulative discount levels, deliveries and reservations.

#include "platform/Clock.h"

#include <QString>
#include <cstdint>

namespace tavlo {

// Cumulative discount level: from this paid sum on, this discount.
struct DiscountLevel {
    std::int32_t ID = 0;
    double Summa = 0;
    std::uint8_t Skidka = 0;
    bool Izm = false;

    bool operator==(const DiscountLevel&) const = default;
};

// Discount-card holder.
struct AListKlSkid {
    std::int32_t ID = 0;
    DateTime DatS = 0;
    DateTime DAT_IZM = 0;
    QString FIO;
    QString Adres;
    QString Foto;
    QString Tel;
    QString Email;
    QString Kod;                // card code, digits only
    std::uint8_t Skidka = 0;
    double Avans = 0;           // balance
    std::int32_t DR = 0;        // birthday day number; below 10000 not set
    double Summa = 0;           // paid since the last counter reset
    double UtogSm = 0;          // paid over the card's life
    std::int32_t DatRas = 0;    // day of the last greeting mailed
    bool Izm = false;

    bool operator==(const AListKlSkid&) const = default;
};

struct AListDost {
    std::int32_t ID = 0;
    std::int32_t ID_KL = 0;
    QString SpDost;  // delivery method
    QString Prim;

    bool operator==(const AListDost&) const = default;
};

struct AListDostKl {
    std::int32_t ID = 0;
    QString Tel;
    QString FIO;
    QString Adr;

    bool operator==(const AListDostKl&) const = default;
};

struct AListBron {
    std::int32_t ID = 0;
    std::int32_t Stol = 0;        // table index, 0-based
    DateTime DatVrem = 0;
    std::uint8_t Prodolz = 0;     // hours
    std::uint8_t KGost = 0;
    QString Prim;

    bool operator==(const AListBron&) const = default;
};

}  // namespace tavlo
