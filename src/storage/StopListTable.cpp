/*
 * Takes portions from a dish's stop-list count and switches dishes off in BLUDO. Both functions
 * change the row and stamp DatTu in one transaction.
 */
#include "storage/StopListTable.h"

#include "storage/Database.h"
#include "storage/FirebirdQuery.h"

namespace tavlo {

StopListTakeResult TakeStopListCount(FbConnection& db, const Clock& clock, int establishmentId, std::int32_t dishId,
                                     double quantity)
{
    FbTransaction tx(db, FbTransactionOptions::OrderSave());
    StopListTakeResult result;
    // The condition and the decrement are one statement: a concurrent take waits for this one and
    // then sees the lowered count.
    FbQuery take(db, QStringLiteral("update BLUDO set KOLSLR = KOLSLR - :f0 where ID = :f1 and KOLSLR >= :f2 "
                                    "returning KOLSLR"));
    // The quantity is bound twice, once for the subtraction and once for the condition. With 3
    // left, taking 2 leaves 1; taking 2 again matches no row and reports 1 left.
    take.bind(0, quantity);
    take.bind(1, static_cast<int>(dishId));
    take.bind(2, quantity);
    if (take.execute() > 0) {
        result.taken = true;
        result.left = take.asDouble(QStringLiteral("KOLSLR"));
        StampChange(db, clock, establishmentId, ChangeStamp::DatTu);
    } else {
        // Refused: nothing changed, so no stamp is written. A null KOLSLR also lands here, since a
        // comparison with null is not true. A dish without a row reports 0.
        FbQuery left(db, QStringLiteral("select KOLSLR from BLUDO where ID = :f0"));
        left.bind(0, static_cast<int>(dishId));
        left.open();
        result.left = left.eof() ? 0 : left.asDouble(QStringLiteral("KOLSLR"));
    }
    tx.commit();
    return result;
}

void SwitchOffDishRow(FbConnection& db, const Clock& clock, int establishmentId, std::int32_t dishId)
{
    FbTransaction tx(db, FbTransactionOptions::OrderSave());
    FbQuery off(db, QStringLiteral("update BLUDO set VKL = null where ID = :f0"));
    off.bind(0, static_cast<int>(dishId));
    off.execute();
    StampChange(db, clock, establishmentId, ChangeStamp::DatTu);
    tx.commit();
}

}  // namespace tavlo
