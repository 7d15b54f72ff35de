#pragma once
// Bill numbers: a slot gets the next number of the counter (SpinEdit_NomCheta) when it has none,
// and keeps it for reprints.

#include "model/Hall.h"

namespace tavlo {

class Settings;

// true when the slot got a new number (the counter in the settings moved).
bool AssignBillNumber(AListStol& slot, Settings& s);

}  // namespace tavlo
