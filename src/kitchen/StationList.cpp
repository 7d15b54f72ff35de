/*
 * Holds the rules for editing the kitchen-station list as plain functions over the station vector
 * and the reference data, so they work with no widget present. An entry passes from cleaned text
 * through the name check to a station record, which the caller gives an id and stores. Deletion
 * also walks the menu, because dishes refer to a station by its id and not by its row.
 */
#include "kitchen/StationList.h"

#include "i18n/TextIds.h"
#include "platform/ProgramFolder.h"
#include "staff/ListOrder.h"
#include "staff/Passwords.h"
#include "staff/StaffList.h"

#include <algorithm>

namespace tavlo {

std::optional<QString> CheckStationEntry(const std::vector<AListKuh>& stations, const QString& name,
                                         std::optional<int> edited)
{
    if (name.isEmpty())
        return Tx(kTextNoStationName);
    // Stored names are trimmed before the comparison and case is ignored, so a stored " Grill "
    // refuses a new "grill".
    for (int i = 0; i < static_cast<int>(stations.size()); ++i) {
        if (edited && *edited == i)
            continue;
        if (stations[static_cast<std::size_t>(i)].Povar.trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return Tx(kTextResponsibleOwn) + QLatin1Char(' ') + name + QLatin1Char(' ') + Tx(kTextAlreadyExists);
    }
    return std::nullopt;
}

std::int32_t NextStationId(const std::vector<AListKuh>& stations)
{
    std::int32_t largest = 0;
    for (const AListKuh& s : stations)
        largest = std::max(largest, s.ID);
    // Ids 5 and 12 give 17. Starting from 0 makes the result at least 5, so it stays clear of 0,
    // which marks a dish with no station.
    return largest + 5;
}

QString StationTemplateName(const QString& typed, bool serverMode)
{
    QString name = CleanStaffName(typed, serverMode);
    // Names typed on a Windows workstation may carry backslashes.
    const qsizetype cut = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    // With neither separator present cut is -1 and the whole name is kept; "a\b/c.txt" has its
    // last separator at 3 and leaves "c.txt".
    name = name.mid(cut + 1).trimmed();
    // "." and "..", a drive, a NUL: FileInFolder refuses them, and so does the list.
    return FileInFolder(QStringLiteral("/"), name).isEmpty() ? QString() : name;
}

AListKuh StationFromFields(const QString& name, std::uint32_t colour, bool coloursOn, const QString& password,
                           const QString& printer, const QString& templateName)
{
    AListKuh s;
    s.Povar = name;
    s.Color = coloursOn ? colour : 0xFFFFFF;
    s.Parol = NormalizeDigits(password);
    s.Printr = printer;
    s.FilChk = templateName;
    s.Izm = true;
    return s;
}

bool FreeStationDishes(ReferenceData& refs, std::int32_t stationId)
{
    // Dishes without a station already hold 0; going on would mark all of them changed and report
    // a menu change that did not happen.
    if (stationId == 0)
        return false;
    bool changed = false;
    for (AListTip& type : refs.AListTip)
        for (AListBl& dish : type.Bludi)
            if (dish.OtvKuh == stationId) {
                dish.OtvKuh = 0;
                dish.Blud_Izm = true;
                changed = true;
            }
    return changed;
}

bool DeleteStation(ReferenceData& refs, int row)
{
    if (row < 0 || row >= static_cast<int>(refs.AListKuh.size()))
        return false;
    // The id must be read before the erase, after which the same row holds the next station or
    // none.
    const bool changed = FreeStationDishes(refs, refs.AListKuh[static_cast<std::size_t>(row)].ID);
    refs.AListKuh.erase(refs.AListKuh.begin() + row);
    return changed;
}

QString StationColumnText(const AListKuh& station, StationColumn column)
{
    switch (column) {
    case StationColumn::Name:
        return station.Povar.trimmed();
    case StationColumn::Password:
        return MaskedPassword(station.Parol);
    case StationColumn::Printer:
        return station.Printr;
    case StationColumn::Template:
        return station.FilChk;
    }
    return QString();
}

void SortStations(std::vector<AListKuh>& stations, StationColumn column, bool descending)
{
    // The sort key is the text the column shows, so sorting by password compares the masked text.
    SortByText(stations, [column](const AListKuh& s) { return StationColumnText(s, column); }, descending);
}

void MoveStation(std::vector<AListKuh>& stations, int from, int to)
{
    MoveEntry(stations, from, to);
}

QString StationStatusText(int position, int count)
{
    return ListStatusText(Tx(kTextResponsibleOwn), position, count);
}

}  // namespace tavlo
