/*
 * Turns station settings into parameterised statements on KUH, with the placeholders :f0, :f1 and
 * so on filled by index. Each of the four writers opens an order-save transaction, runs its
 * statements, moves the establishment's change stamp and commits last, so the rows and the stamp
 * become visible together. Insert and update share one helper for the three template columns,
 * which therefore have to stay adjacent and in the same order in both statements.
 */
#include "storage/KitchenTable.h"

#include "storage/Database.h"
#include "storage/FirebirdQuery.h"

namespace tavlo {

namespace {

// NCHEK, DCHEK and FCHEK from `first` on: a station without a template file keeps nulls.
void BindTemplate(FbQuery& q, int first, const AListKuh& station, const StationTemplateFile& file)
{
    q.bind(first, station.FilChk);
    // Either gap is enough for nulls: a template name without contents, or contents without a
    // name. With first = 5, f5 still gets FilChk, while f6 and f7 become null.
    if (station.FilChk.isEmpty() || file.contents.isEmpty()) {
        q.bindValue(QStringLiteral("f%1").arg(first + 1), SqlValue{});
        q.bindValue(QStringLiteral("f%1").arg(first + 2), SqlValue{});
    } else {
        q.bind(first + 1, file.date);
        q.bind(first + 2, file.contents);
    }
}

}  // namespace

std::int32_t InsertStationRow(FbConnection& db, const Clock& clock, int establishmentId, const AListKuh& station,
                              int position, const StationTemplateFile& file)
{
    FbTransaction tx(db, FbTransactionOptions::OrderSave());
    FbQuery q(db, QStringLiteral("insert into KUH (ID_ZAV, NAME, COL, PASW, PRINTER, NCHEK, DCHEK, FCHEK, POZ) "
                                 "values (:f0, :f1, :f2, :f3, :f4, :f5, :f6, :f7, :f8) returning ID"));
    q.bind(0, establishmentId);
    q.bind(1, station.Povar);
    q.bind(2, static_cast<int>(station.Color));
    q.bind(3, station.Parol);
    q.bind(4, station.Printr);
    // Fills f5 to f7, so the position follows at f8.
    BindTemplate(q, 5, station, file);
    q.bind(8, position);
    const int id = ExecuteReturningId(q);
    StampChange(db, clock, establishmentId, ChangeStamp::Dat);
    tx.commit();
    return id;
}

void UpdateStationRow(FbConnection& db, const Clock& clock, int establishmentId, const AListKuh& station,
                      const StationTemplateFile& file)
{
    FbTransaction tx(db, FbTransactionOptions::OrderSave());
    FbQuery q(db, QStringLiteral("update KUH set NAME = :f0, COL = :f1, PASW = :f2, PRINTER = :f3, NCHEK = :f4, "
                                 "DCHEK = :f5, FCHEK = :f6 where ID = :f7"));
    q.bind(0, station.Povar);
    q.bind(1, static_cast<int>(station.Color));
    q.bind(2, station.Parol);
    q.bind(3, station.Printr);
    // Fills f4 to f6 here, one lower than in the insert, because this statement has no ID_ZAV
    // parameter.
    BindTemplate(q, 4, station, file);
    // The row is found by its ID alone; establishmentId only chooses whose stamp moves.
    q.bind(7, static_cast<int>(station.IDbd));
    q.execute();
    StampChange(db, clock, establishmentId, ChangeStamp::Dat);
    tx.commit();
}

void DeleteStationRow(FbConnection& db, const Clock& clock, int establishmentId, std::int32_t id)
{
    FbTransaction tx(db, FbTransactionOptions::OrderSave());
    FbQuery q(db, QStringLiteral("update KUH set UDAL_DT = :f0 where ID = :f1"));
    q.bind(0, clock.SharedNow());
    q.bind(1, static_cast<int>(id));
    q.execute();
    FbQuery dishes(db, QStringLiteral("update BLUDO set OTVKUH = 0, DAT_IZM = :f0 where OTVKUH = :f1"));
    dishes.bind(0, clock.SharedNow());
    dishes.bind(1, static_cast<int>(id));
    dishes.execute();
    StampChange(db, clock, establishmentId, ChangeStamp::Dat);
    StampChange(db, clock, establishmentId, ChangeStamp::DatTu);
    tx.commit();
}

void WriteStationOrder(FbConnection& db, const Clock& clock, int establishmentId, const std::vector<std::int32_t>& ids)
{
    FbTransaction tx(db, FbTransactionOptions::OrderSave());
    FbQuery q(db, QStringLiteral("update KUH set POZ = :f0 where ID = :f1"));
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // A skipped 0 still uses up its place: ids {7, 0, 9} give station 7 POZ 1 and station 9
        // POZ 3.
        if (ids[i] == 0)
            continue;
        q.bind(0, static_cast<int>(i + 1));
        q.bind(1, static_cast<int>(ids[i]));
        q.execute();
    }
    // Runs once after the loop, even when no row was updated.
    StampChange(db, clock, establishmentId, ChangeStamp::Dat);
    tx.commit();
}

}  // namespace tavlo
