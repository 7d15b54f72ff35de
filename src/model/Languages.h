#pragma once
// Receipt languages and dish-name translations.

#include <QString>
#include <cstdint>

namespace tavlo {

struct AListMYzik {
    std::int32_t ID = 0;
    std::int32_t IDbd = 0;
    QString Name;
    QString Flag;   // flag picture in the photo folder
    QString Chek;   // receipt layout in the photo folder; empty for the standard one
    bool Izm = false;

    bool operator==(const AListMYzik&) const = default;
};

// Translations are matched by the dish's own name.
struct AListMYBl {
    std::int32_t ID = 0;  // the language's ID
    QString Name_Bl;
    QString Name_MY;

    bool operator==(const AListMYBl&) const = default;
};

}  // namespace tavlo
