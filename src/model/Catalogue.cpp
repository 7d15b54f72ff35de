/*
 * Prepares new dish records and fills order lines from dishes by plain field assignment, without
 * checks.
 */
#include "model/Catalogue.h"

#include "i18n/TextIds.h"

namespace tavlo {

AListBl ClearDish(bool changed, const LastDishValues& last)
{
    AListBl dish;
    // ID stays 0, which marks the dish as not yet given an id.
    dish.Blud_Izm = changed;
    dish.Naim_Bl = Tx(kTextNewDish).trimmed();
    dish.Naim_nBl = dish.Naim_Bl;
    dish.Porciy = last.Porciy;
    dish.Naim_ED = last.Naim_ED;
    dish.Otvets = last.Otvets;
    return dish;
}

void CopyDish(AListBl& target, const AListBl& source)
{
    target = source;
}

void LineFromDish(AListStolB& line, const AListBl& dish)
{
    // The line holds its own values, so a later price change in the dish leaves it as it was.
    line.ID = dish.ID;
    line.Naim = dish.Naim_Bl;
    line.Naim_nBl = dish.Naim_nBl;
    line.Porc = dish.Porciy;
    line.EdIzm = dish.Naim_ED;
    line.Cena = dish.Cena;
    line.CenaKalk = dish.CenaKalk;
    line.Otvets = dish.Otvets;
    line.OtvKuh = dish.OtvKuh;
    line.NotSkid = dish.NotSkid;
    line.PostSkid = dish.PostSkid;
}

}  // namespace tavlo
