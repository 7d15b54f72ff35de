/*
 * Runs the statements that load, change and mark deleted the rows of the menu tables. Reads turn
 * columns into row structs through TypeRowOf and DishRowOf, while inserts and updates share
 * BindTypeWrite and BindDishWrite, so both forms of a statement must number their parameters
 * alike. The menu reads take the text made by MenuFilter and paste it right after "where".
 * Deleting means setting UDAL_DT, which the loads then skip; writes to types and dishes also set
 * DAT_IZM, by which the change readers find them. No function here opens or commits a transaction.
 */
#include "storage/CatalogueTables.h"

#include "storage/Database.h"
#include "storage/FirebirdQuery.h"
#include "storage/SqlText.h"

#include <QStringList>
#include <algorithm>

namespace tavlo {

namespace {

// An empty text is stored as NULL, as the other programs on the database expect.
void BindText(FbQuery& q, int index, const QString& text)
{
    // The NULL comes from leaving the parameter unbound, so a null QString and an empty one are
    // stored alike.
    if (!text.isEmpty())
        q.bind(index, text);
}

// TypeRowOf fetches these columns by name, so a new field has to be added in both places.
const QString kTypeColumns = QStringLiteral("TIP.ID, TIP.DAT_IZM, TIP.VKL, TIP.NAZVA, TIP.YARL, TIP.POZ");

// The dish columns of a load: never the pictures, which are fetched only when shown.
const QString kDishColumns = QStringLiteral(
    "TIP.ID as IDT, BLUDO.ID, BLUDO.DAT_IZM, BLUDO.VKL, BLUDO.NAZVA, BLUDO.SHTRIH, BLUDO.PORC, "
    "BLUDO.CENA, BLUDO.CENAZAKUP, BLUDO.KOLSLR, BLUDO.BESKON, BLUDO.OTV, BLUDO.OTVKUH, BLUDO.NOTSKID, "
    "BLUDO.POSTSKID, BLUDO.OBZMODIF, BLUDO.POZ, BLUDO.SIZES, BLUDO.RASSH, EDIZM.NAME as EDNAME, EDIZM.IDED");

TypeRow TypeRowOf(const FbQuery& q)
{
    TypeRow r;
    r.ID = q.asInt(QStringLiteral("ID"));
    r.DAT_IZM = q.asDouble(QStringLiteral("DAT_IZM"));
    r.VKL = q.asInt(QStringLiteral("VKL"));
    r.NAZVA = q.asString(QStringLiteral("NAZVA"));
    r.YARL = q.asInt(QStringLiteral("YARL"));
    r.POZ = q.asInt(QStringLiteral("POZ"));
    return r;
}

// The aliases keep joined tables apart: IDT is the type's id while ID is the dish's, and EDNAME is
// the unit's name. When the left join finds no unit, EDNAME and IDED are both NULL.
DishRow DishRowOf(const FbQuery& q)
{
    DishRow r;
    r.typeId = q.asInt(QStringLiteral("IDT"));
    r.ID = q.asInt(QStringLiteral("ID"));
    r.DAT_IZM = q.asDouble(QStringLiteral("DAT_IZM"));
    r.VKL = q.asInt(QStringLiteral("VKL"));
    r.NAZVA = q.asString(QStringLiteral("NAZVA"));
    r.SHTRIH = q.asString(QStringLiteral("SHTRIH"));
    r.PORC = q.asDouble(QStringLiteral("PORC"));
    r.CENA = q.asDouble(QStringLiteral("CENA"));
    r.CENAZAKUP = q.asDouble(QStringLiteral("CENAZAKUP"));
    r.KOLSLR = q.asDouble(QStringLiteral("KOLSLR"));
    r.BESKON = q.asInt(QStringLiteral("BESKON"));
    r.OTV = q.asInt(QStringLiteral("OTV"));
    r.OTVKUH = q.asInt(QStringLiteral("OTVKUH"));
    r.NOTSKID = q.asInt(QStringLiteral("NOTSKID"));
    r.POSTSKID = q.asInt(QStringLiteral("POSTSKID"));
    r.OBZMODIF = q.asInt(QStringLiteral("OBZMODIF"));
    r.POZ = q.asInt(QStringLiteral("POZ"));
    r.SIZES = q.asInt(QStringLiteral("SIZES"));
    r.RASSH = q.asString(QStringLiteral("RASSH"));
    r.unitName = q.asString(QStringLiteral("EDNAME"));
    r.IDED = q.asInt(QStringLiteral("IDED"));
    return r;
}

// The statement must contain :f0 exactly when `since` is given, because that is the only parameter
// bound here.
std::vector<DishRow> ReadDishes(FbConnection& db, const QString& sql, std::optional<DateTime> since)
{
    std::vector<DishRow> out;
    FbQuery q(db, sql);
    if (since)
        q.bind(0, *since);
    for (q.open(); !q.eof(); q.next())
        out.push_back(DishRowOf(q));
    return out;
}

// Slots 0 to 4 have the same meaning in InsertType and UpdateType. The establishment is slot 5,
// exists only in the insert and is bound there.
void BindTypeWrite(FbQuery& q, const TypeWrite& t)
{
    BindText(q, 0, t.NAZVA);
    q.bind(1, t.VKL ? 1 : 0);
    q.bind(2, t.YARL);
    q.bind(3, t.POZ);
    q.bind(4, t.DAT_IZM);
}

// Slots 0 to 16 follow the column order of both InsertDish and UpdateDish. Moving or adding a
// column means changing both statements and this function together, since a shifted number would
// put a value into the wrong column.
void BindDishWrite(FbQuery& q, const DishWrite& d)
{
    q.bind(0, d.typeId);
    BindText(q, 1, d.NAZVA);
    q.bind(2, d.VKL ? 1 : 0);
    BindText(q, 3, d.SHTRIH);
    q.bind(4, d.PORC);
    // A dish without a unit leaves :f5 unbound, so EDIZM becomes NULL instead of an id that refers
    // to no unit.
    if (d.EDIZM > 0)
        q.bind(5, d.EDIZM);
    q.bind(6, d.CENA);
    q.bind(7, d.CENAZAKUP);
    q.bind(8, d.KOLSLR);
    q.bind(9, d.BESKON ? 1 : 0);
    q.bind(10, d.OTV);
    q.bind(11, d.OTVKUH);
    q.bind(12, d.NOTSKID ? 1 : 0);
    q.bind(13, d.POSTSKID);
    q.bind(14, d.OBZMODIF ? 1 : 0);
    q.bind(15, d.POZ);
    q.bind(16, d.DAT_IZM);
}

}  // namespace

// For establishment 3 the text is " ID_ZAV=3 and ", so what follows it must be a further
// condition, never an "order by" or the end of the statement. The column has no table prefix, so
// the tables joined in a filtered statement may hold only one ID_ZAV between them.
QString MenuFilter(int establishmentId, bool sharedMenu)
{
    // The single blank is still needed: ReadDeletedTypeIds continues with POZ directly, which
    // would otherwise run together with "where".
    if (sharedMenu)
        return QStringLiteral(" ");
    return QLatin1Char(' ') + EstablishmentFilter(establishmentId) + QStringLiteral(" and ");
}

// ID as the second key gives types with equal POZ a fixed order.
std::vector<TypeRow> ReadMenuTypes(FbConnection& db, const QString& menuFilter)
{
    std::vector<TypeRow> out;
    FbQuery q(db, QStringLiteral("select ") + kTypeColumns + QStringLiteral(" from TIP where") + menuFilter +
                      QStringLiteral("(UDAL_DT is null) and POZ>0 order by POZ, ID"));
    for (q.open(); !q.eof(); q.next())
        out.push_back(TypeRowOf(q));
    return out;
}

// The inner join drops dishes whose type row is missing, while the left join on EDIZM keeps dishes
// without a unit. The type's own deletion mark and position are tested as well, so a dish does not
// appear when its type is left out of ReadMenuTypes.
std::vector<DishRow> ReadMenuDishes(FbConnection& db, const QString& menuFilter)
{
    return ReadDishes(db,
                      QStringLiteral("select ") + kDishColumns +
                          QStringLiteral(" from BLUDO join TIP on BLUDO.ID_TIP=TIP.ID"
                                         " left join EDIZM on BLUDO.EDIZM=EDIZM.IDED where") +
                          menuFilter +
                          QStringLiteral("(TIP.UDAL_DT is null) and TIP.POZ>0 and (BLUDO.UDAL_DT is null)"),
                      std::nullopt);
}

// The bound is inclusive: a type deleted exactly at `since` is returned, so a caller that passes
// the time of its last check may see the same id twice and must tolerate it.
std::vector<std::int32_t> ReadDeletedTypeIds(FbConnection& db, const QString& menuFilter, DateTime since)
{
    std::vector<std::int32_t> out;
    FbQuery q(db, QStringLiteral("select ID from TIP where") + menuFilter + QStringLiteral("POZ>0 and UDAL_DT>=:f0"));
    q.bind(0, since);
    for (q.open(); !q.eof(); q.next())
        out.push_back(q.asInt(QStringLiteral("ID")));
    return out;
}

// MarkTypeDeleted also moves DAT_IZM, so the UDAL_DT test is what keeps deleted types out of this
// list; they come from ReadDeletedTypeIds. A type inserted with a DAT_IZM at or after `since` is
// returned here like a changed one.
std::vector<TypeRow> ReadChangedTypes(FbConnection& db, const QString& menuFilter, DateTime since)
{
    std::vector<TypeRow> out;
    FbQuery q(db, QStringLiteral("select ") + kTypeColumns + QStringLiteral(" from TIP where") + menuFilter +
                      QStringLiteral("(UDAL_DT is null) and POZ>0 and DAT_IZM>=:f0 order by POZ, ID"));
    q.bind(0, since);
    for (q.open(); !q.eof(); q.next())
        out.push_back(TypeRowOf(q));
    return out;
}

// Dishes deleted together with their type are listed one by one, because MarkTypeDeleted stamps
// each of them. The left join does not by itself drop a dish whose type row is gone; its IDT is
// then NULL.
std::vector<DeletedDishRow> ReadDeletedDishes(FbConnection& db, const QString& menuFilter, DateTime since)
{
    std::vector<DeletedDishRow> out;
    FbQuery q(db, QStringLiteral("select TIP.ID as IDT, BLUDO.ID from BLUDO left join TIP on BLUDO.ID_TIP=TIP.ID where") +
                      menuFilter + QStringLiteral("BLUDO.UDAL_DT>=:f0"));
    q.bind(0, since);
    for (q.open(); !q.eof(); q.next())
        out.push_back(DeletedDishRow{q.asInt(QStringLiteral("IDT")), q.asInt(QStringLiteral("ID"))});
    return out;
}

// Unlike ReadMenuDishes, this does not test the type's deletion mark or position, so a changed
// dish may name a type that the caller has not loaded.
std::vector<DishRow> ReadChangedDishes(FbConnection& db, const QString& menuFilter, DateTime since)
{
    return ReadDishes(db,
                      QStringLiteral("select ") + kDishColumns +
                          QStringLiteral(" from BLUDO left join EDIZM on BLUDO.EDIZM=EDIZM.IDED"
                                         " left join TIP on BLUDO.ID_TIP=TIP.ID where") +
                          menuFilter +
                          QStringLiteral("(BLUDO.UDAL_DT is null) and BLUDO.DAT_IZM>=:f0 order by BLUDO.POZ, BLUDO.ID"),
                      since);
}

// Without an establishment :f5 stays unbound and ID_ZAV is given as NULL, which an "ID_ZAV=n"
// filter does not match.
std::int32_t InsertType(FbConnection& db, const TypeWrite& t)
{
    FbQuery q(db, QStringLiteral("insert into TIP (NAZVA, VKL, YARL, POZ, DAT_IZM, ID_ZAV) "
                                 "values (:f0, :f1, :f2, :f3, :f4, :f5) returning ID"));
    BindTypeWrite(q, t);
    if (t.establishmentId)
        q.bind(5, *t.establishmentId);
    return ExecuteReturningId(q);
}

// ID_ZAV is not in the statement, so `establishmentId` is ignored here and a type stays with its
// establishment.
void UpdateType(FbConnection& db, std::int32_t id, const TypeWrite& t)
{
    FbQuery q(db, QStringLiteral("update TIP set NAZVA=:f0, VKL=:f1, YARL=:f2, POZ=:f3, DAT_IZM=:f4 where ID=") +
                      SqlNumber(id));
    BindTypeWrite(q, t);
    q.execute();
}

// Two statements make up one deletion, so they belong in one transaction of the caller; otherwise
// a failure of the second could leave a deleted type with live dishes. Dishes deleted earlier keep
// their own deletion time, because the second statement touches only rows whose UDAL_DT is still
// NULL.
void MarkTypeDeleted(FbConnection& db, std::int32_t id, DateTime when)
{
    // :f0 stands twice but is bound once, so the deletion time and the change time are equal.
    FbQuery t(db, QStringLiteral("update TIP set UDAL_DT=:f0, DAT_IZM=:f0 where ID=") + SqlNumber(id));
    t.bind(0, when);
    t.execute();
    FbQuery d(db, QStringLiteral("update BLUDO set UDAL_DT=:f0, DAT_IZM=:f0 where (UDAL_DT is null) and ID_TIP=") +
                      SqlNumber(id));
    d.bind(0, when);
    d.execute();
}

// The new DAT_IZM lets ReadChangedTypes report the move. A position of 0 or below takes the type
// out of ReadMenuTypes.
void SetTypePosition(FbConnection& db, std::int32_t id, int poz, DateTime when)
{
    FbQuery q(db, QStringLiteral("update TIP set POZ=:f0, DAT_IZM=:f1 where ID=") + SqlNumber(id));
    q.bind(0, poz);
    q.bind(1, when);
    q.execute();
}

// No establishment is written with a dish; it belongs to the menu through the type in ID_TIP.
std::int32_t InsertDish(FbConnection& db, const DishWrite& d)
{
    FbQuery q(db, QStringLiteral("insert into BLUDO (ID_TIP, NAZVA, VKL, SHTRIH, PORC, EDIZM, CENA, CENAZAKUP, "
                                 "KOLSLR, BESKON, OTV, OTVKUH, NOTSKID, POSTSKID, OBZMODIF, POZ, DAT_IZM) values "
                                 "(:f0, :f1, :f2, :f3, :f4, :f5, :f6, :f7, :f8, :f9, :f10, :f11, :f12, :f13, :f14, "
                                 ":f15, :f16) returning ID"));
    BindDishWrite(q, d);
    return ExecuteReturningId(q);
}

// Writes every field of DishWrite, so the caller must fill in the unchanged ones too: a field left
// at its default overwrites the stored value. The photo columns are not touched.
void UpdateDish(FbConnection& db, std::int32_t id, const DishWrite& d)
{
    FbQuery q(db, QStringLiteral("update BLUDO set ID_TIP=:f0, NAZVA=:f1, VKL=:f2, SHTRIH=:f3, PORC=:f4, EDIZM=:f5, "
                                 "CENA=:f6, CENAZAKUP=:f7, KOLSLR=:f8, BESKON=:f9, OTV=:f10, OTVKUH=:f11, "
                                 "NOTSKID=:f12, POSTSKID=:f13, OBZMODIF=:f14, POZ=:f15, DAT_IZM=:f16 where ID=") +
                      SqlNumber(id));
    BindDishWrite(q, d);
    q.execute();
}

void MarkDishDeleted(FbConnection& db, std::int32_t id, DateTime when)
{
    FbQuery q(db, QStringLiteral("update BLUDO set UDAL_DT=:f0, DAT_IZM=:f0 where ID=") + SqlNumber(id));
    q.bind(0, when);
    q.execute();
}

// Type and position change in one statement, so a dish moved to another type never stands there
// with its old position.
void SetDishPlace(FbConnection& db, std::int32_t id, std::int32_t typeId, int poz, DateTime when)
{
    FbQuery q(db, QStringLiteral("update BLUDO set ID_TIP=:f0, POZ=:f1, DAT_IZM=:f2 where ID=") + SqlNumber(id));
    q.bind(0, typeId);
    q.bind(1, poz);
    q.bind(2, when);
    q.execute();
}

// Each picture is written together with its length, so the sizes cannot drift from the pictures.
// Dish loads read only SIZES: a small photo of 5120 bytes shows there as 5120, without the picture
// being fetched.
void WriteDishPhotos(FbConnection& db, std::int32_t id, const QByteArray& large, const QByteArray& medium,
                     const QByteArray& small, const QString& extension, DateTime when)
{
    FbQuery q(db, QStringLiteral("update BLUDO set FOTOB=:f0, SIZEB=:f1, FOTOM=:f2, SIZEM=:f3, FOTOS=:f4, SIZES=:f5, "
                                 "RASSH=:f6, DAT_IZM=:f7 where ID=") +
                      SqlNumber(id));
    q.bind(0, large);
    q.bind(1, static_cast<int>(large.size()));
    q.bind(2, medium);
    q.bind(3, static_cast<int>(medium.size()));
    q.bind(4, small);
    q.bind(5, static_cast<int>(small.size()));
    BindText(q, 6, extension);
    q.bind(7, when);
    q.execute();
}

// Sizes and extension are cleared along with the pictures, so a load does not find the length of a
// photo that is gone. DAT_IZM still moves, which makes ReadChangedDishes report the dish.
void ClearDishPhotos(FbConnection& db, std::int32_t id, DateTime when)
{
    FbQuery q(db, QStringLiteral("update BLUDO set FOTOB=null, SIZEB=null, FOTOS=null, SIZES=null, FOTOM=null, "
                                 "SIZEM=null, RASSH=null, DAT_IZM=:f0 where ID=") +
                      SqlNumber(id));
    q.bind(0, when);
    q.execute();
}

// If ids 4 and 9 carry the same name, the result is 4. A name without a match still gives one row,
// with MID NULL, because min is an aggregate; eof does not signal that case.
std::int32_t FindUnitId(FbConnection& db, const QString& name)
{
    FbQuery q(db, QStringLiteral("select min(IDED) as MID from EDIZM where NAME=:f0"));
    q.bind(0, name);
    q.open();
    return q.eof() ? 0 : q.asInt(QStringLiteral("MID"));
}

std::int32_t InsertUnit(FbConnection& db, const QString& name)
{
    FbQuery q(db, QStringLiteral("insert into EDIZM (NAME) values (:f0) returning IDED"));
    q.bind(0, name);
    q.execute();
    // The insert supplies only NAME, so the database has to fill IDED. An absent id throws instead
    // of passing for 0, which FindUnitId returns for "no such unit".
    if (q.eof() || q.isNull(QStringLiteral("IDED")))
        throw FbError(QStringLiteral("insert returned no IDED: ") + q.sql());
    return q.asInt(QStringLiteral("IDED"));
}

std::vector<ModifierRow> ReadModifiers(FbConnection& db)
{
    std::vector<ModifierRow> out;
    FbQuery q(db, QStringLiteral("select ID, MODIF from MODIFT where (UDAL_DT is null) order by POZ, ID"));
    for (q.open(); !q.eof(); q.next())
        out.push_back(ModifierRow{q.asInt(QStringLiteral("ID")), q.asString(QStringLiteral("MODIF"))});
    return out;
}

// The MODIFT statements set no change time, and ReadModifiers takes no `since`: the list is
// reloaded whole.
std::int32_t InsertModifier(FbConnection& db, const QString& text, int poz)
{
    FbQuery q(db, QStringLiteral("insert into MODIFT (MODIF, POZ) values (:f0, :f1) returning ID"));
    BindText(q, 0, text);
    q.bind(1, poz);
    return ExecuteReturningId(q);
}

void UpdateModifier(FbConnection& db, std::int32_t id, const QString& text, int poz)
{
    FbQuery q(db, QStringLiteral("update MODIFT set MODIF=:f0, POZ=:f1 where ID=") + SqlNumber(id));
    BindText(q, 0, text);
    q.bind(1, poz);
    q.execute();
}

// With live rows 1, 2 and 5 and `keep` holding 2 and 5, only row 1 is marked. An empty `keep`
// marks them all. Modifiers inserted before this call must have their new ids in `keep`, or they
// are marked deleted at once.
void MarkOtherModifiersDeleted(FbConnection& db, const std::vector<std::int32_t>& keep, DateTime when)
{
    // One row at a time: a list of ids in the statement would have a length limit.
    std::vector<std::int32_t> gone;
    FbQuery q(db, QStringLiteral("select ID from MODIFT where (UDAL_DT is null)"));
    for (q.open(); !q.eof(); q.next()) {
        const std::int32_t id = q.asInt(QStringLiteral("ID"));
        if (std::find(keep.begin(), keep.end(), id) == keep.end())
            gone.push_back(id);
    }
    // The ids are collected and the cursor closed first, so the updates do not change the table
    // while it is being walked.
    q.close();
    // One statement serves all rows; both parameters are bound again before each run.
    FbQuery u(db, QStringLiteral("update MODIFT set UDAL_DT=:f0 where ID=:f1"));
    for (std::int32_t id : gone) {
        u.bind(0, when);
        u.bind(1, id);
        u.execute();
    }
}

// Units sharing a name collapse into one row with the lowest id, the same choice FindUnitId makes.
// A dish may still refer to a higher id of that name, which is then not in this list.
std::vector<UnitRow> ReadUnits(FbConnection& db)
{
    std::vector<UnitRow> out;
    FbQuery q(db, QStringLiteral("select NAME, min(IDED) as MID FROM EDIZM where (NAME is not null) group by NAME "
                                 "order by NAME"));
    for (q.open(); !q.eof(); q.next())
        out.push_back(UnitRow{q.asInt(QStringLiteral("MID")), q.asString(QStringLiteral("NAME"))});
    return out;
}

std::vector<std::int32_t> ReadEstablishmentIds(FbConnection& db)
{
    std::vector<std::int32_t> out;
    FbQuery q(db, QStringLiteral("select ID from ZAVED order by ID"));
    for (q.open(); !q.eof(); q.next())
        out.push_back(q.asInt(QStringLiteral("ID")));
    return out;
}

}  // namespace tavlo
