#include "storage/DeletedDishes.h"

#include "storage/FirebirdError.h"
#include "storage/FirebirdQuery.h"

namespace tavlo {

void InsertDeletedDish(FbConnection& db, const AListUdalBl& record)
{
    constexpr int kAttempts = 5;
    for (int attempt = 1;; ++attempt) {
        try {
            FbTransaction tx(db, FbTransactionOptions::OrderSave());
            FbQuery q(db, QStringLiteral("insert into UDALBL (ID, STOL, NCHET, ID_BL, PRIM) "
                                         "select coalesce(max(ID), 0) + 1, :f0, :f1, :f2, :f3 from UDALBL"));
            q.bind(0, static_cast<int>(record.Stol));
            q.bind(1, static_cast<int>(record.NChet));
            q.bind(2, static_cast<int>(record.ID));
            q.bind(3, record.Prim);
            q.execute();
            tx.commit();
            return;
        } catch (const FbError&) {
            if (attempt >= kAttempts)
                throw;
        }
    }
}

}  // namespace tavlo
