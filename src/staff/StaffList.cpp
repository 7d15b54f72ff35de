/*
 * Turns the staff list into what the staff page shows and decides whether a new or edited member
 * may be stored. The functions keep no state of their own and work on the list, hall and values
 * passed in. A name goes through CleanStaffName before CheckStaffEntry, which compares it as given
 * with the trimmed stored names. The role texts of StaffRoleName double as sort keys in SortStaff.
 */
#include "staff/StaffList.h"

#include "staff/ListOrder.h"

#include "i18n/TextIds.h"
#include "staff/StaffSession.h"

#include <algorithm>

namespace tavlo {

QString CleanStaffName(const QString& name, bool serverMode)
{
    QString n = name;
    n.remove(QLatin1Char('\''));
    if (serverMode)
        n.remove(QLatin1Char('!'));
    // Trimming comes last because a removed mark can leave a space at the edge: in server mode
    // "Anna !" becomes "Anna " and only then "Anna".
    return n.trimmed();
}

QString StaffRoleName(int role)
{
    switch (role) {
    case kStaffRoleKitchen:
        return Tx(kTextKitchen);
    case kStaffRoleBarman:
        return Tx(kTextBarman);
    case kStaffRoleWaiter:
        return Tx(kTextWaiter);
    case kStaffRoleCashier:
        return Tx(kTextRoleCashier);
    default:
        return QString();
    }
}

std::optional<QString> CheckStaffEntry(const std::vector<AListOB>& staff, const QString& name, int role,
                                       const QString& password, std::optional<int> edited)
{
    if (name.isEmpty())
        return Tx(kTextNoStaffName);
    if (role < kStaffRoleKitchen || role > kStaffRoleCashier)
        return Tx(kTextNoStaffRole);
    for (int i = 0; i < static_cast<int>(staff.size()); ++i) {
        // Without this skip, saving a member unchanged would clash with his own name.
        if (edited && *edited == i)
            continue;
        const AListOB& m = staff[static_cast<std::size_t>(i)];
        const bool sameName = m.Naim_OB.trimmed().compare(name, Qt::CaseInsensitive) == 0;
        // Empty passwords are not compared, so several members may have none.
        const bool samePassword = !password.isEmpty() && !m.Parol.isEmpty() && m.Parol == password;
        if (sameName || samePassword) {
            const QString sep = edited ? QStringLiteral(" ") : QStringLiteral(" - ");
            return Tx(kTextStaffOrPassword) + sep + m.Naim_OB.trimmed() + sep + Tx(kTextAlreadyExists);
        }
    }
    return std::nullopt;
}

QString MaskedPassword(const QString& password)
{
    return password.isEmpty() ? QString() : QStringLiteral("••••••");
}

QString StaffStatusText(int position, int count)
{
    return ListStatusText(Tx(kTextStaffWord), position, count);
}

void SortStaff(std::vector<AListOB>& staff, StaffSortColumn column, bool descending)
{
    // Role sorts by the displayed word, not by the role number.
    SortByText(
        staff,
        [column](const AListOB& m) { return column == StaffSortColumn::Name ? m.Naim_OB.trimmed() : StaffRoleName(m.Otvets); },
        descending);
}

void MoveStaff(std::vector<AListOB>& staff, int from, int to)
{
    MoveEntry(staff, from, to);
}

QString OccupancyText(const Hall& hall, int tableCount, const AListOB& member, bool serverMode)
{
    tableCount = std::clamp(tableCount, 0, static_cast<int>(hall.size()));
    QStringList entries;
    for (int t = 0; t < tableCount; ++t) {
        const AListStolK& table = hall[static_cast<std::size_t>(t)];
        std::vector<int> mine;
        for (int s = 0; s < kSlotCount; ++s) {
            const AListStol& slot = table.PLStol[static_cast<std::size_t>(s)];
            // An id of 0 counts as none; without that test a member lacking an id would match the
            // slots that lack one. Blank names are ruled out for the same reason.
            const bool his = serverMode ? (member.ID != 0 && slot.ID_OB == member.ID)
                                        : (!slot.Naim_OB.trimmed().isEmpty() && slot.Naim_OB.trimmed() == member.Naim_OB.trimmed());
            if (his)
                mine.push_back(s);
        }
        if (mine.empty())
            continue;
        // One slot, or all of them, shows as the bare table number. Slots 0 and 1 of table index
        // 3, when the table has more, give "4.1" and "4.2".
        if (mine.size() == 1 || static_cast<int>(mine.size()) == kSlotCount)
            entries << QString::number(t + 1);
        else
            for (int s : mine)
                entries << QString::number(t + 1) + QLatin1Char('.') + QString::number(s + 1);
    }
    const QString name = member.Naim_OB.trimmed();
    if (entries.isEmpty())
        return name + QLatin1Char(' ') + Tx(kTextOccupiesNoTables);
    QString list;
    for (int i = 0; i < entries.size(); ++i) {
        list += entries[i] + QStringLiteral("  ");
        // Breaks the line after 15 entries, but not after the last one: 15 entries stay on one
        // line, 16 take two.
        if ((i + 1) % 15 == 0 && i + 1 < entries.size())
            list += QLatin1Char('\n');
    }
    return name + QLatin1Char(' ') + Tx(kTextOccupiesTables) + QStringLiteral(": ") + list.trimmed();
}

}  // namespace tavlo
