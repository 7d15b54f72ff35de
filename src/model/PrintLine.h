#pragma once
// One printed line of a kitchen ticket or a receipt, as the ticket and receipt documents read it.

#include <QString>
#include <cstdint>
#include <vector>

namespace tavlo {

struct AListZakPr {
    std::int32_t Np = 0;    // kept for the record layout; nothing fills it
    std::int32_t Stol = 0;  // kept for the record layout; nothing fills it
    std::int32_t Scct = 0;  // kept for the record layout; nothing fills it
    QString Dat;            // the unit price as money text
    double Kol = 0;         // quantity to print
    QString Porc;
    QString EdIzm;
    QString Sum;            // line amount as money text
    QString FIO;            // dish name to print
    std::uint8_t Prim = 0;  // note flags
    QString Modif;
    std::int32_t IDModif = 0;
    // Kitchen tickets only: what of the line had gone to the kitchen before this ticket, when the
    // ticket prints it again (the full list); 0 for a first print.
    double SentBefore = 0;
    double Ordered = 0;     // the line's ordered quantity, with SentBefore
};

using PrintLines = std::vector<AListZakPr>;

}  // namespace tavlo
