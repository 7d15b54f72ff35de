#pragma once
// The staff page's rules without widgets: the checks of an added or edited member with their
// messages, the list's columns and order, and where a member works.

#include "model/Hall.h"
#include "model/Staff.h"

#include <QString>
#include <optional>
#include <vector>

namespace tavlo {

// Trimmed, apostrophes removed, and in server-database mode exclamation marks too.
QString CleanStaffName(const QString& name, bool serverMode);

// "Кухня", "Бармен", "Официант", "Кассир"; empty for another number.
QString StaffRoleName(int role);

// The message that refuses the entry, nullopt when it may be stored. `edited`: the index of the
// member being edited (compared with the others only), nullopt for an addition. `name` cleaned,
// `password` digits only; `role` -1 when none is chosen.
std::optional<QString> CheckStaffEntry(const std::vector<AListOB>& staff, const QString& name, int role,
                                       const QString& password, std::optional<int> edited);

// The password column: the same mask for every set password, so that not even its length shows.
QString MaskedPassword(const QString& password);

// "Работник 2 из 5" (position from 1).
QString StaffStatusText(int position, int count);

enum class StaffSortColumn { Name, Role };
// Sorts by the column's text ignoring case (stable); `descending` reverses.
void SortStaff(std::vector<AListOB>& staff, StaffSortColumn column, bool descending);

// Moves the member at `from` to `to` (-1 or past the end: to the end).
void MoveStaff(std::vector<AListOB>& staff, int from, int to);

// The double-click message: where the member works ("Анна занимает столики: 1.1  3  ...").
QString OccupancyText(const Hall& hall, int tableCount, const AListOB& member, bool serverMode);

}  // namespace tavlo
