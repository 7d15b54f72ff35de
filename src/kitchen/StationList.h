#pragma once
// The kitchen-station page's rules without widgets: the checks of an added or edited station with
// their messages, the ids new stations get, the cleaned password and template name, what deleting
// a station does to the menu, and the list's columns and order.

#include "model/Kitchen.h"
#include "model/ReferenceData.h"

#include <QString>
#include <optional>
#include <vector>

namespace tavlo {

// The message that refuses the entry, nullopt when it may be stored. `name` already cleaned
// (CleanStaffName); `edited`: the index of the station being edited, which the duplicate check
// skips, nullopt for an addition.
std::optional<QString> CheckStationEntry(const std::vector<AListKuh>& stations, const QString& name,
                                         std::optional<int> edited);

// The largest id of the list + 5; 5 for an empty list.
std::int32_t NextStationId(const std::vector<AListKuh>& stations);

// The station's ticket template as the list keeps it: cleaned like a name, then only the file name
// (a folder part, "." and ".." and a drive are dropped), so that it always names a file in the
// photo folder.
QString StationTemplateName(const QString& typed, bool serverMode);

// The station from the page's fields. The colour is kept only with station colours on (else
// white); the password is reduced to its digits; `Izm` is set.
AListKuh StationFromFields(const QString& name, std::uint32_t colour, bool coloursOn, const QString& password,
                           const QString& printer, const QString& templateName);

// Every dish of the menu at station `stationId` gets station 0 and is marked changed. True when
// any dish changed.
bool FreeStationDishes(ReferenceData& refs, std::int32_t stationId);

// Removes the station at `row` and frees its dishes; true when the menu changed.
bool DeleteStation(ReferenceData& refs, int row);

// The list's columns after the position number.
enum class StationColumn { Name = 1, Password, Printer, Template };
// The text a column shows for a station (the password masked).
QString StationColumnText(const AListKuh& station, StationColumn column);
// Sorts by the column's text ignoring case (stable); `descending` reverses.
void SortStations(std::vector<AListKuh>& stations, StationColumn column, bool descending);
// Moves the station at `from` to `to` (-1 or past the end: to the end).
void MoveStation(std::vector<AListKuh>& stations, int from, int to);

// "Ответственный 2 из 5" (position from 1).
QString StationStatusText(int position, int count);

}  // namespace tavlo
