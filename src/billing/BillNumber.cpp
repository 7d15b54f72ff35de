/*
 * Gives an unnumbered slot the counter value plus one and stores that as the new counter; 999999
 * still yields 1000000, then numbering restarts at 1.
 */
#include "billing/BillNumber.h"

#include "model/Settings.h"

namespace tavlo {

bool AssignBillNumber(AListStol& slot, Settings& s)
{
    if (slot.NChek > 0)
        return false;
    std::int64_t counter = s.integer(SettingId::SpinEdit_NomCheta);
    if (counter < 0 || counter > 999999)
        counter = 0;
    slot.NChek = static_cast<std::int32_t>(counter + 1);
    s.setInteger(SettingId::SpinEdit_NomCheta, counter + 1);
    return true;
}

}  // namespace tavlo
