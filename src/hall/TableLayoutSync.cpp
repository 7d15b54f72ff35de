/*
 * Moves table positions between the shared database and the hall records, and stamps a change
 * after each position it writes.
 */
#include "hall/TableLayoutSync.h"

#include "hall/HallRules.h"
#include "storage/Database.h"
#include "storage/TableLayout.h"

namespace tavlo {

void LoadTableLayout(FbConnection& db, int establishmentId, Hall& hall, QSize screen)
{
    for (const TableLayoutRow& r : ReadTableLayout(db, establishmentId)) {
        // The database row's table number becomes an array index, so numbers outside 0 to
        // kTableCount − 1 are skipped.
        if (r.table < 0 || r.table >= kTableCount)
            continue;
        AListStolK& t = hall[static_cast<std::size_t>(r.table)];
        t.Left = r.left;
        t.Top = r.top;
        t.Width = r.width;
        t.Height = r.height;
        PlaceOnScheme(t, screen);
    }
}

void SaveTablePosition(FbConnection& db, const Clock& clock, int establishmentId, int table, const AListStolK& t)
{
    WriteTableLayout(db, establishmentId, TableLayoutRow{table, t.Left, t.Top, t.Width, t.Height});
    // Stamped after the write, so the announced position is already stored.
    StampChange(db, clock, establishmentId, ChangeStamp::Dat);
}

}  // namespace tavlo
