#pragma once
// The dining room in memory: 301 tables, each with ten order slots, each slot with its lines.
// The database and the hall-state file are copies of this tree.

#include "platform/Clock.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace tavlo {

class Settings;

constexpr int kTableCount = 301;   // tables 0..300, a fixed capacity
constexpr int kSlotCount = 10;     // order slots 0..9 per table
constexpr int kQuickDishCount = 12;

// Note flags of an order line.
enum PrimFlag : std::uint8_t {
    PrimLater = 1,     // "Попозже"
    PrimTakeAway = 2,  // "На вынос"
    PrimServed = 4,    // "Подано"
};

// One order line.
struct AListStolB {
    DateTime DAT_OTM = 0;      // 0 none, exactly 1.0 withdrawn, > 9999 kitchen ready time
    DateTime DAT_IZM = 0;
    std::int32_t ID = 0;       // dish id
    QString Naim;              // name in the receipt language
    QString Naim_nBl;          // name in the menu's own language
    double Kol = 1.0;          // quantity, 3 decimals
    double Porc = 100;         // portion size
    QString EdIzm;             // unit of the portion
    double Cena = 0;           // unit price
    std::uint8_t Otvets = 0;   // 0 kitchen, 1 bar, 2 waiter, 3 cashier
    std::int32_t OtvKuh = 0;   // kitchen station
    std::uint8_t Prim = 0;     // PrimFlag bits
    QString Modif;
    std::int32_t IDModif = 0;
    QString PrimK;             // free-text comment
    double BilPet = 0;         // quantity printed on kitchen tickets
    double GotBl = 0;          // quantity marked ready
    bool NotSkid = true;       // excluded from the order discount
    std::uint8_t PostSkid = 0; // the dish's own discount, used instead of the order's
    double CenaKalk = 0;       // cost price of one unit

    bool operator==(const AListStolB&) const = default;
};

// What a row of the order display is. Real lines come from the slot; the others never enter a
// slot, the database or the hall-state file.
enum class OrderRowKind : std::uint8_t { Line, Discount, ServiceCharge, Total, Separator };

// Reserved names that mark the pseudo-lines in the display list of the original layout.
inline const QString kDiscountLineName = QStringLiteral("pf6ms7g8vz");
inline const QString kServiceLineName = QStringLiteral("546gga80w4gvj8");

struct OrderDisplayRow {
    OrderRowKind kind = OrderRowKind::Line;
    AListStolB line;  // for Discount: Porc = percentage, Cena = amount; ServiceCharge: Cena = amount
};

// One order slot of a table.
struct AListStol {
    DateTime DAT_SOZD = 0;     // 0 = empty slot
    DateTime DAT_IZM = 0;
    bool ZapBD = true;         // nothing left to write to the database
    std::int32_t IDZAK = 0;    // STOL.ID, 0 = not yet saved
    std::int32_t ID_OB = 0;
    QString Naim_OB;
    std::uint8_t Otvets = 0;
    bool BPChek = false;       // bill printed and unchanged since
    bool BPChekR = false;      // a bill was printed at least once
    std::int32_t NChek = 0;    // bill number
    std::uint8_t Skidka = 0;   // discount percentage
    double Obsluz = 0;         // service charge amount
    double Avans = 0;          // advance / bonus
    double Nalich = 0;         // cash tendered
    double Sdacha = 0;         // change
    bool IzmObsl = false;      // service charge set by hand or taken from the database
    std::uint8_t Klient = 1;   // guests
    std::int32_t IDKL = 0;     // discount-card holder
    QString Kod;               // discount card code
    std::int32_t ID_Dost = 0;  // delivery record
    std::vector<AListStolB> PLStol;

    bool empty() const { return PLStol.empty(); }
    bool operator==(const AListStol&) const = default;
};

// One table.
struct AListStolK {
    std::uint8_t PozZak = 0;   // slot shown, 0..9
    std::int32_t ID_Bron = 0;
    QString NameStol;
    std::int32_t Left = 0, Top = 0, Width = 50, Height = 50;
    std::uint8_t Skidka = 0;
    std::uint32_t Color = 0;   // 0x00BBGGRR
    std::int32_t ID_OB = 0;
    QString Naim_OB;
    QString Prim;
    QString PrimT;
    QString PrimV;
    std::array<AListStol, kSlotCount> PLStol;

    bool operator==(const AListStolK&) const = default;
};

using Hall = std::array<AListStolK, kTableCount>;

void ClearOrderLine(AListStolB& line);

// Whether clearing a slot must also drop its staff member, besides an explicit request: the staff
// stays only while the order keeps staff data, the field is not cleared after payment, and at least
// one of the staff-binding features is on.
bool SlotClearDropsStaff(const Settings& s);

// clearStaff: drop the staff member whatever the settings; newList: start an empty line list
// (the old lines have passed elsewhere, e.g. to a cash record).
void ClearOrderSlot(AListStol& slot, bool clearStaff, bool newList, const Settings& s);

void CopyOrderLine(AListStolB& target, const AListStolB& source);

// A fresh table with ten cleared slots.
AListStolK NewTable();
// Every table fresh (start-up, table count change).
void ResetHall(Hall& hall);

// Note text of the Prim flags: "Подано" + two spaces first, then "Попозже" / "На вынос" joined by " / ".
QString PrimText(std::uint8_t prim);

// The quick-key lines, always exactly kQuickDishCount of them.
void TopUpQuickDishes(std::vector<AListStolB>& quickDishes);

}  // namespace tavlo
