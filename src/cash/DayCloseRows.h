#pragma once
// The day closes of the shared database (table ZAKDEN): those of this workstation, and the row a
// close writes. Throws the database errors.

#include "cash/DayClose.h"

namespace tavlo {

class FbConnection;

// The cash days and shifts this workstation (`comp`) has closed, in closing order.
std::vector<ClosedShift> LoadClosedShifts(FbConnection& db, int comp);

// Records the close: COMP, KASDEN, SMENA, VREMZKR, SUMMA (and the establishment).
void InsertDayCloseRow(FbConnection& db, int comp, int establishment, const AListZDen& close);

}  // namespace tavlo
