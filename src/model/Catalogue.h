#pragma once
// The menu: dish types with their dishes, units and modifiers.

#include "platform/Clock.h"
#include "model/Hall.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace tavlo {

// One dish.
struct AListBl {
    std::int32_t ID = 0;        // below 1: not yet given an id
    DateTime DAT_IZM = 0;
    bool Blud_Izm = false;      // changed on this workstation
    bool Blud_Isp = true;       // shown in the order-taking menu
    QString Naim_Bl;            // name as shown (translated while a receipt language is selected)
    QString Naim_nBl;           // the dish's own name
    QString Strih;              // barcode, digits only
    double Porciy = 0;          // portion, 3 decimals
    std::int32_t ID_ED = 0;
    QString Naim_ED;            // unit name
    double Cena = 0;
    double CenaKalk = 0;        // cost price
    double KolSL = 0;           // stop-list count left
    std::uint8_t Otvets = 0;    // 0 kitchen, 1 bartender, 2 waiter
    std::int32_t OtvKuh = 0;    // kitchen station, 0 none
    QString Foto;               // relative to the photo folder
    bool NotSkid = false;
    std::uint8_t PostSkid = 0;  // permanent discount, percent
    bool ObzModif = false;      // a modifier must be chosen
    bool Beskon = false;        // unlimited: not counted by the stop list

    bool operator==(const AListBl&) const = default;
};

// One dish type with its dishes.
struct AListTip {
    std::int32_t ID = 0;
    DateTime DAT_IZM = 0;
    bool Tip_Izm = false;
    bool Tip_Isp = true;
    QString Naim_Tip;
    std::uint8_t N_Yarl = 0;    // sign picture 0..42
    bool IzmPozBl = false;      // the order of the dishes was changed
    std::vector<AListBl> Bludi;

    bool operator==(const AListTip&) const = default;
};

struct AListEdIzm {
    std::int32_t ID_ED = 0;
    QString Naim_ED;

    bool operator==(const AListEdIzm&) const = default;
};

struct AListModif {
    std::int32_t ID = 0;
    QString Modif;

    bool operator==(const AListModif&) const = default;
};

// Values remembered from the last dish added with the editor, to prefill the next new dish.
struct LastDishValues {
    double Porciy = 0;
    QString Naim_ED;
    std::uint8_t Otvets = 0;
};

// The cleared dish record: a new, unnamed dish in use, prefilled from the last-used values.
AListBl ClearDish(bool changed, const LastDishValues& last = {});
void CopyDish(AListBl& target, const AListBl& source);

// Fills the dish part of an order line; quantity, times, notes and modifier stay as they were.
void LineFromDish(AListStolB& line, const AListBl& dish);

}  // namespace tavlo
