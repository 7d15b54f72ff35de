#pragma once
// Kitchen stations.

#include <QString>
#include <cstdint>

namespace tavlo {

struct AListKuh {
    std::int32_t ID = 0;           // station id, referred to by OtvKuh
    std::int32_t IDbd = 0;         // KUH row id; 0 for a station created here
    QString Povar;                 // station name
    std::uint32_t Color = 0xFFFFFF;
    QString Parol;                 // digits only; never logged or shown
    QString Printr;                // printer name; none: no tickets
    QString FilChk;                // own ticket template in the photo folder
    bool Izm = false;

    bool operator==(const AListKuh&) const = default;
};

}  // namespace tavlo
