/*
 * Writes inserts, edits, deletions and reordering of OB rows. Each of the four public functions
 * opens its own transaction, runs its statement with bound values, calls StampChange and commits
 * last, so an exception on the way leaves before the commit. Placeholders are numbered f0, f1 and
 * so on, and the bind indexes must match them.
 */
#include "storage/StaffTable.h"

#include "storage/Database.h"
#include "storage/FirebirdQuery.h"

namespace tavlo {

namespace {

void BindPhoto(FbQuery& q, int index, const QByteArray& photo)
{
    // An empty array becomes null in FOTOB, not a zero-length value; index 6 addresses the
    // placeholder "f6".
    if (photo.isEmpty())
        q.bindValue(QStringLiteral("f%1").arg(index), SqlValue{});
    else
        q.bind(index, photo);
}

}  // namespace

std::int32_t InsertStaffRow(FbConnection& db, const Clock& clock, int establishmentId, const AListOB& member,
                            int position, const QByteArray& photo)
{
    FbTransaction tx(db, FbTransactionOptions::OrderSave());
    FbQuery q(db, QStringLiteral("insert into OB (ID_ZAV, NAME, OTV, COL, PASW, FOTO, FOTOB, POZ) "
                                 "values (:f0, :f1, :f2, :f3, :f4, :f5, :f6, :f7) returning ID"));
    q.bind(0, establishmentId);
    q.bind(1, member.Naim_OB);
    q.bind(2, static_cast<int>(member.Otvets));
    q.bind(3, static_cast<int>(member.Color));
    q.bind(4, member.Parol);
    q.bind(5, member.Foto);
    BindPhoto(q, 6, photo);
    q.bind(7, position);
    const int id = ExecuteReturningId(q);
    // Stamped before the commit, so the stamp and the row it announces become visible together.
    StampChange(db, clock, establishmentId, ChangeStamp::Dat);
    tx.commit();
    return id;
}

// `photo` has three cases: nullopt leaves FOTOB alone, an empty array sets it to null, and bytes
// replace it.
void UpdateStaffRow(FbConnection& db, const Clock& clock, int establishmentId, const AListOB& member,
                    const std::optional<QByteArray>& photo)
{
    FbTransaction tx(db, FbTransactionOptions::OrderSave());
    FbQuery q(db, photo ? QStringLiteral("update OB set NAME = :f0, OTV = :f1, COL = :f2, PASW = :f3, FOTO = :f4, "
                                         "FOTOB = :f5 where ID = :f6")
                        : QStringLiteral("update OB set NAME = :f0, OTV = :f1, COL = :f2, PASW = :f3, FOTO = :f4 "
                                         "where ID = :f5"));
    q.bind(0, member.Naim_OB);
    q.bind(1, static_cast<int>(member.Otvets));
    q.bind(2, static_cast<int>(member.Color));
    q.bind(3, member.Parol);
    q.bind(4, member.Foto);
    // The id takes the next free index: f6 when a photo is bound at f5, otherwise f5.
    int next = 5;
    if (photo)
        BindPhoto(q, next++, *photo);
    q.bind(next, static_cast<int>(member.ID));
    q.execute();
    StampChange(db, clock, establishmentId, ChangeStamp::Dat);
    tx.commit();
}

void DeleteStaffRow(FbConnection& db, const Clock& clock, int establishmentId, std::int32_t id)
{
    FbTransaction tx(db, FbTransactionOptions::OrderSave());
    FbQuery q(db, QStringLiteral("update OB set UDAL_DT = :f0 where ID = :f1"));
    q.bind(0, clock.SharedNow());
    q.bind(1, static_cast<int>(id));
    q.execute();
    StampChange(db, clock, establishmentId, ChangeStamp::Dat);
    tx.commit();
}

void WriteStaffOrder(FbConnection& db, const Clock& clock, int establishmentId, const std::vector<std::int32_t>& ids)
{
    FbTransaction tx(db, FbTransactionOptions::OrderSave());
    FbQuery q(db, QStringLiteral("update OB set POZ = :f0 where ID = :f1"));
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // A zero id is skipped but still uses up its place: {12, 0, 7} gives row 12 POZ 1 and row
        // 7 POZ 3.
        if (ids[i] == 0)
            continue;
        q.bind(0, static_cast<int>(i + 1));
        q.bind(1, static_cast<int>(ids[i]));
        q.execute();
    }
    StampChange(db, clock, establishmentId, ChangeStamp::Dat);
    tx.commit();
}

}  // namespace tavlo
