/*
 * Brings tables, order slots and lines back to their empty state and turns note flags into text.
 * Tables and lines take the defaults declared in their structs, while a slot is cleared field by
 * field because its staff member and its lines may have to survive. The quick-key lines are only
 * brought to their fixed number.
 */
#include "model/Hall.h"

#include "i18n/TextIds.h"
#include "model/Settings.h"

namespace tavlo {

void ClearOrderLine(AListStolB& line)
{
    line = AListStolB{};
}

bool SlotClearDropsStaff(const Settings& s)
{
    return !s.flag(SettingId::Panel_IspDanBO) || !s.flag(SettingId::CheckBox_NeOchRab)
        || (!s.flag(SettingId::CheckBox_IspCvOfPar) && !s.flag(SettingId::CheckBox_ZapOBStol)
            && !s.flag(SettingId::Panel_IspDopStol));
}

void ClearOrderSlot(AListStol& slot, bool clearStaff, bool newList, const Settings& s)
{
    slot.DAT_SOZD = 0;
    slot.DAT_IZM = 0;
    slot.ZapBD = true;
    slot.IDZAK = 0;
    slot.BPChek = false;
    slot.BPChekR = false;
    slot.NChek = 0;
    slot.Skidka = 0;
    slot.Obsluz = 0;
    slot.Avans = 0;
    slot.Nalich = 0;
    slot.Sdacha = 0;
    slot.IzmObsl = false;
    slot.Klient = 1;
    slot.IDKL = 0;
    slot.Kod.clear();
    slot.ID_Dost = 0;
    // With newList false the old lines stay in the slot, and empty() judges by them alone.
    if (newList)
        slot.PLStol = {};
    if (clearStaff || SlotClearDropsStaff(s)) {
        slot.ID_OB = 0;
        slot.Naim_OB.clear();
        slot.Otvets = 0;
    }
}

void CopyOrderLine(AListStolB& target, const AListStolB& source)
{
    target = source;
}

AListStolK NewTable()
{
    return AListStolK{};
}

void ResetHall(Hall& hall)
{
    for (auto& t : hall)
        t = NewTable();
}

QString PrimText(std::uint8_t prim)
{
    QString out;
    if (prim & PrimServed)
        out = Tx(kTextServed) + QStringLiteral("  ");
    // The mask drops PrimServed, handled above; 7 gives the served text, two spaces, then both
    // notes joined by a slash.
    switch (prim & 3) {
    case 1:
        out += Tx(kTextLater);
        break;
    case 2:
        out += Tx(kTextTakeAway);
        break;
    case 3:
        out += Tx(kTextLater) + QStringLiteral(" / ") + Tx(kTextTakeAway);
        break;
    default:
        break;
    }
    return out;
}

void TopUpQuickDishes(std::vector<AListStolB>& quickDishes)
{
    quickDishes.resize(static_cast<std::size_t>(kQuickDishCount));
}

}  // namespace tavlo
