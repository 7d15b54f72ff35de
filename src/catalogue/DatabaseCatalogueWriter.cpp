/*
 * Carries menu edits into the shared database, each public call in a transaction of its own. The
 * usual path is to take the shared time, build a write record, insert or update by id, stamp the
 * change for the other workstations and commit. The stamp goes inside the transaction, so the data
 * and its announcement are committed together. The caller's records are changed only after the
 * commit, so an error on the way leaves them as they were.
 */
#include "catalogue/DatabaseCatalogueWriter.h"

#include "catalogue/CatalogueLoad.h"
#include "model/Settings.h"
#include "storage/CatalogueTables.h"

namespace tavlo {

namespace {

TypeWrite TypeWriteOf(const AListTip& t, std::optional<std::int32_t> establishment, int position, DateTime now)
{
    TypeWrite w;
    // Empty when the menu is shared, as the type then belongs to no single establishment.
    w.establishmentId = establishment;
    w.NAZVA = t.Naim_Tip;
    w.VKL = t.Tip_Isp;
    w.YARL = t.N_Yarl;
    // Stored from 1: the first type, index 0, gets POZ 1. The loader subtracts the 1 again.
    w.POZ = position + 1;
    w.DAT_IZM = now;
    return w;
}

DishWrite DishWriteOf(const AListBl& d, std::int32_t typeId, int position, DateTime now)
{
    DishWrite w;
    w.typeId = typeId;
    // Naim_nBl comes first, and Naim_Bl is used only when it is empty. After a load both hold this
    // one stored name.
    w.NAZVA = d.Naim_nBl.isEmpty() ? d.Naim_Bl : d.Naim_nBl;
    w.VKL = d.Blud_Isp;
    w.SHTRIH = d.Strih;
    w.PORC = d.Porciy;
    w.EDIZM = d.ID_ED;
    w.CENA = d.Cena;
    w.CENAZAKUP = d.CenaKalk;
    w.KOLSLR = d.KolSL;
    w.BESKON = d.Beskon;
    w.OTV = d.Otvets;
    w.OTVKUH = d.OtvKuh;
    w.NOTSKID = d.NotSkid;
    // The loader limits the value to the same 100. The explicit int is needed because std::min
    // takes two arguments of one type.
    w.POSTSKID = std::min<int>(d.PostSkid, 100);
    w.OBZMODIF = d.ObzModif;
    w.POZ = position + 1;
    w.DAT_IZM = now;
    return w;
}

}  // namespace

// Only references are kept, so the connection, settings and clock must outlive the writer. A
// changed setting takes effect with the next call.
DatabaseCatalogueWriter::DatabaseCatalogueWriter(FbConnection& connection, const Settings& settings, const Clock& clock)
    : db_(connection), settings_(settings), clock_(clock)
{
}

bool DatabaseCatalogueWriter::sharedMenu() const
{
    return settings_.flag(SettingId::CheckBox_IspEdinMenu);
}

// Must run inside the caller's open transaction. The own establishment is stamped first and
// skipped in the loop: with own 2 and ids 1, 2, 3 the order is 2, 1, 3, each once.
void DatabaseCatalogueWriter::stamp(ChangeStamp column, bool everyEstablishment)
{
    const int own = CurrentEstablishment(settings_);
    StampChange(db_, clock_, own, column);
    if (!everyEstablishment)
        return;
    for (std::int32_t id : ReadEstablishmentIds(db_))
        if (id != own)
            StampChange(db_, clock_, id, column);
}

void DatabaseCatalogueWriter::saveType(AListTip& type, int position)
{
    const DateTime now = clock_.SharedNow();
    const std::optional<std::int32_t> zav =
        sharedMenu() ? std::nullopt : std::optional<std::int32_t>(CurrentEstablishment(settings_));
    FbTransaction tr(db_, FbTransactionOptions::OrderSave(db_.params().lockTimeoutSeconds));
    const TypeWrite w = TypeWriteOf(type, zav, position, now);
    // The new id stays in a local until the commit. Were it stored in the record earlier, a failed
    // save would leave an id the database does not have, and the next try would update instead of
    // inserting.
    std::int32_t id = type.ID;
    if (id < 1)
        id = InsertType(db_, w);
    else
        UpdateType(db_, id, w);
    stamp(ChangeStamp::DatTu, sharedMenu());
    tr.commit();
    type.ID = id;
    type.DAT_IZM = now;
    type.Tip_Izm = false;
}

void DatabaseCatalogueWriter::deleteType(const AListTip& type)
{
    // A type without an id was never stored, so there is nothing to mark.
    if (type.ID < 1)
        return;
    FbTransaction tr(db_, FbTransactionOptions::OrderSave(db_.params().lockTimeoutSeconds));
    MarkTypeDeleted(db_, type.ID, clock_.SharedNow());
    stamp(ChangeStamp::DatTu, sharedMenu());
    tr.commit();
}

void DatabaseCatalogueWriter::saveTypeOrder(const std::vector<AListTip>& types)
{
    const DateTime now = clock_.SharedNow();
    FbTransaction tr(db_, FbTransactionOptions::OrderSave(db_.params().lockTimeoutSeconds));
    // Types not stored yet are skipped but still counted, so the others keep their place in the
    // list: ids 5, 0, 8 give POZ 1 to type 5 and POZ 3 to type 8.
    for (std::size_t i = 0; i < types.size(); ++i)
        if (types[i].ID > 0)
            SetTypePosition(db_, types[i].ID, static_cast<int>(i) + 1, now);
    stamp(ChangeStamp::DatTu, sharedMenu());
    tr.commit();
}

void DatabaseCatalogueWriter::saveDish(AListBl& dish, std::int32_t typeId, int position)
{
    const DateTime now = clock_.SharedNow();
    FbTransaction tr(db_, FbTransactionOptions::OrderSave(db_.params().lockTimeoutSeconds));
    // The ids found on the way go into a copy, and `dish` receives them only after the commit.
    AListBl stored = dish;
    bool newUnit = false;
    // The unit is looked up by name only when the dish has no unit id. It happens in this same
    // transaction, so a new unit is not committed without its dish.
    if (stored.ID_ED < 1 && !stored.Naim_ED.trimmed().isEmpty())
        stored.ID_ED = unitIdIn(stored.Naim_ED.trimmed(), newUnit);
    const DishWrite w = DishWriteOf(stored, typeId, position, now);
    if (stored.ID < 1)
        stored.ID = InsertDish(db_, w);
    else
        UpdateDish(db_, stored.ID, w);
    stamp(ChangeStamp::DatTu, sharedMenu());
    // A new unit concerns every establishment even when the menus are separate, so it gets a stamp
    // of its own for all of them.
    if (newUnit)
        stamp(ChangeStamp::Dat, true);
    tr.commit();
    dish.ID = stored.ID;
    dish.ID_ED = stored.ID_ED;
    dish.DAT_IZM = now;
    dish.Blud_Izm = false;
}

void DatabaseCatalogueWriter::deleteDish(const AListBl& dish)
{
    if (dish.ID < 1)
        return;
    FbTransaction tr(db_, FbTransactionOptions::OrderSave(db_.params().lockTimeoutSeconds));
    MarkDishDeleted(db_, dish.ID, clock_.SharedNow());
    stamp(ChangeStamp::DatTu, sharedMenu());
    tr.commit();
}

void DatabaseCatalogueWriter::saveDishOrder(const AListTip& type)
{
    // Dishes cannot be tied to a type that has no id yet.
    if (type.ID < 1)
        return;
    const DateTime now = clock_.SharedNow();
    FbTransaction tr(db_, FbTransactionOptions::OrderSave(db_.params().lockTimeoutSeconds));
    // The type id is written along with the position, so a dish moved here from another type
    // changes its type in the same step.
    for (std::size_t i = 0; i < type.Bludi.size(); ++i)
        if (type.Bludi[i].ID > 0)
            SetDishPlace(db_, type.Bludi[i].ID, type.ID, static_cast<int>(i) + 1, now);
    stamp(ChangeStamp::DatTu, sharedMenu());
    tr.commit();
}

void DatabaseCatalogueWriter::saveDishPhoto(std::int32_t dishId, const QByteArray& large, const QByteArray& medium,
                                            const QByteArray& small, const QString& extension)
{
    FbTransaction tr(db_, FbTransactionOptions::OrderSave(db_.params().lockTimeoutSeconds));
    WriteDishPhotos(db_, dishId, large, medium, small, extension, clock_.SharedNow());
    stamp(ChangeStamp::DatTu, sharedMenu());
    tr.commit();
}

void DatabaseCatalogueWriter::deleteDishPhotos(std::int32_t dishId)
{
    FbTransaction tr(db_, FbTransactionOptions::OrderSave(db_.params().lockTimeoutSeconds));
    ClearDishPhotos(db_, dishId, clock_.SharedNow());
    stamp(ChangeStamp::DatTu, sharedMenu());
    tr.commit();
}

// Opens no transaction, so that saveDish can call it within its own. `inserted` tells the caller
// whether the unit list changed and needs a stamp; an empty name gives 0 and inserts nothing.
std::int32_t DatabaseCatalogueWriter::unitIdIn(const QString& name, bool& inserted)
{
    inserted = false;
    if (name.isEmpty())
        return 0;
    if (const std::int32_t id = FindUnitId(db_, name); id > 0)
        return id;
    inserted = true;
    return InsertUnit(db_, name);
}

std::int32_t DatabaseCatalogueWriter::unitId(const QString& name)
{
    FbTransaction tr(db_, FbTransactionOptions::OrderSave(db_.params().lockTimeoutSeconds));
    bool inserted = false;
    // Trimmed as in saveDish, so both find the same unit for the same name.
    const std::int32_t id = unitIdIn(name.trimmed(), inserted);
    if (inserted)
        stamp(ChangeStamp::Dat, true);
    tr.commit();
    return id;
}

void DatabaseCatalogueWriter::saveModifiers(std::vector<AListModif>& modifiers)
{
    const DateTime now = clock_.SharedNow();
    // The new ids are collected in a copy, which replaces the caller's list only after the commit.
    std::vector<AListModif> stored = modifiers;
    FbTransaction tr(db_, FbTransactionOptions::OrderSave(db_.params().lockTimeoutSeconds));
    std::vector<std::int32_t> keep;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const int poz = static_cast<int>(i) + 1;
        if (stored[i].ID < 1)
            stored[i].ID = InsertModifier(db_, stored[i].Modif, poz);
        else
            UpdateModifier(db_, stored[i].ID, stored[i].Modif, poz);
        // Ids just inserted are kept too, otherwise the call below would mark the new entries
        // deleted. A list with ids 4, 0, 9 keeps 4, the new id and 9.
        keep.push_back(stored[i].ID);
    }
    MarkOtherModifiersDeleted(db_, keep, now);
    // Stamped for every establishment, whatever the shared-menu setting says.
    stamp(ChangeStamp::Dat, true);
    tr.commit();
    modifiers = std::move(stored);
}

}  // namespace tavlo
