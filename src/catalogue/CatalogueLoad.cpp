/*
 * Turns menu rows of the shared database into the type list of ReferenceData, where each type
 * holds its own dishes. LoadCatalogue rebuilds the list, ReloadChangedCatalogue patches it, and
 * both build records through TypeFromRow and DishFromRow, so a row gives the same record either
 * way. Both take the shared time before reading, so a change made during the reads is later than
 * the stamp. The patch handles types before dishes, because a dish can only be placed in a type
 * already listed.
 */
#include "catalogue/CatalogueLoad.h"

#include "billing/Money.h"
#include "connection/ServerLink.h"
#include "model/Settings.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <tuple>

namespace tavlo {

using S = SettingId;

namespace {

// The scale is a power of ten: 0.33333 with 1000 becomes 333.33, then 333, then 0.333.
double RoundTo(double x, double scale)
{
    return std::round(x * scale) / scale;
}

// Without the clamp the cast would wrap, turning 256 into 0.
std::uint8_t ByteOf(int v)
{
    return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

// POZ counts from 1 (a type with POZ 0 is never loaded, and the writer stores index + 1).
template <class T>
void PlaceAt(std::vector<T>& list, T item, int poz)
{
    // POZ 1 gives index 0, and so does anything lower. In a list of three, POZ 10 gives index 3,
    // the end.
    const std::size_t index = std::min<std::size_t>(static_cast<std::size_t>(std::max(poz - 1, 0)), list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
}

// The pointer leads into the vector, so it is valid only until a type is inserted or removed.
AListTip* FindType(std::vector<AListTip>& types, std::int32_t id)
{
    for (auto& t : types)
        if (t.ID == id)
            return &t;
    return nullptr;
}

// Removes the dish with this id from every type but `except`; the removed record, if any.
std::optional<AListBl> TakeDish(std::vector<AListTip>& types, std::int32_t id, const AListTip* except = nullptr)
{
    for (auto& t : types) {
        if (&t == except)
            continue;
        auto it = std::find_if(t.Bludi.begin(), t.Bludi.end(), [id](const AListBl& d) { return d.ID == id; });
        if (it != t.Bludi.end()) {
            // Moved out before the erase, which would destroy or overwrite it. The search stops at
            // the first match, as an id is expected in one type only.
            AListBl d = std::move(*it);
            t.Bludi.erase(it);
            return d;
        }
    }
    return std::nullopt;
}

}  // namespace

MenuSource MenuSourceOf(const ServerContext& ctx)
{
    return MenuSource{ctx.db.connection, ctx.settings, ctx.clock};
}

int CurrentEstablishment(const Settings& s)
{
    return static_cast<int>(s.integer(S::Value_IDZav));
}

QString MenuFilterOf(const Settings& s)
{
    return MenuFilter(CurrentEstablishment(s), s.flag(S::CheckBox_IspEdinMenu));
}

AListTip TypeFromRow(const TypeRow& row)
{
    AListTip t;
    t.ID = row.ID;
    t.DAT_IZM = row.DAT_IZM;
    // The record equals its row, so it carries no change mark; the writer clears the same flag
    // after a save.
    t.Tip_Izm = false;
    t.Tip_Isp = row.VKL != 0;
    t.Naim_Tip = row.NAZVA;
    t.N_Yarl = ByteOf(row.YARL);
    t.IzmPozBl = false;
    return t;
}

AListBl DishFromRow(const DishRow& row, const Settings& s)
{
    AListBl d = ClearDish(false);
    d.ID = row.ID;
    d.DAT_IZM = row.DAT_IZM;
    d.Blud_Isp = row.VKL != 0;
    d.Naim_Bl = d.Naim_nBl = row.NAZVA;
    d.Strih = row.SHTRIH;
    d.Porciy = RoundTo(row.PORC, 1000);
    d.Naim_ED = row.unitName;
    d.ID_ED = row.IDED;
    d.Cena = RoundMoney(row.CENA, s);
    d.CenaKalk = RoundTo(row.CENAZAKUP, 100);
    d.KolSL = row.KOLSLR;
    d.Otvets = ByteOf(row.OTV);
    d.OtvKuh = row.OTVKUH;
    d.NotSkid = row.NOTSKID != 0;
    d.PostSkid = static_cast<std::uint8_t>(std::clamp(row.POSTSKID, 0, 100));
    d.ObzModif = row.OBZMODIF != 0;
    d.Beskon = row.BESKON != 0;
    d.Foto.clear();
    // SIZES of 100 or less counts as no photo. Row 57 with RASSH ".jpg" gives "foto57_S.jpg".
    if (!s.flag(S::CheckBox_FotoBD) && row.SIZES > 100)
        d.Foto = QStringLiteral("foto%1_S%2").arg(row.ID).arg(row.RASSH);
    // Counting by dishes: a dish that has run out leaves the menu until it is restocked.
    if (s.flag(S::CheckBox_IspStopList) && s.integer(S::RadioBox_StopList) == 1 && d.Blud_Isp && !d.Beskon &&
        d.KolSL <= 0) {
        // The record now differs from its row, hence the change mark. A dish with Beskon set never
        // gets here, whatever its count.
        d.Blud_Isp = false;
        d.Blud_Izm = true;
    }
    return d;
}

void LoadCatalogue(const MenuSource& src, ReferenceData& refs)
{
    const DateTime t = src.clock.SharedNow();
    const QString filter = MenuFilterOf(src.settings);
    std::vector<TypeRow> typeRows = ReadMenuTypes(src.connection, filter);
    std::vector<DishRow> dishRows = ReadMenuDishes(src.connection, filter);

    // Both reads are done by now, so a read that throws leaves the old menu whole.
    refs.AListTip.clear();
    refs.AListTip.reserve(typeRows.size());
    QHash<std::int32_t, std::size_t> index;
    for (const TypeRow& r : typeRows) {
        // Positions stay valid because the types are only appended during this load.
        index.insert(r.ID, refs.AListTip.size());
        refs.AListTip.push_back(TypeFromRow(r));
    }
    // Each type's dishes by position (ties by id, as every load gives them).
    std::sort(dishRows.begin(), dishRows.end(),
              [](const DishRow& a, const DishRow& b) { return std::tie(a.POZ, a.ID) < std::tie(b.POZ, b.ID); });
    for (const DishRow& r : dishRows) {
        // A dish whose type was not loaded is skipped.
        const auto it = index.constFind(r.typeId);
        if (it != index.constEnd())
            refs.AListTip[*it].Bludi.push_back(DishFromRow(r, src.settings));
    }
    refs.SeenMenuStamp = t;
}

void ReloadChangedCatalogue(const MenuSource& src, ReferenceData& refs, DateTime since)
{
    refs.SeenMenuStamp = src.clock.SharedNow();
    const QString filter = MenuFilterOf(src.settings);
    auto& types = refs.AListTip;

    // The dishes are held inside the type and go with it.
    for (std::int32_t id : ReadDeletedTypeIds(src.connection, filter, since))
        std::erase_if(types, [id](const AListTip& t) { return t.ID == id; });

    for (const TypeRow& r : ReadChangedTypes(src.connection, filter, since)) {
        AListTip fresh = TypeFromRow(r);
        auto it = std::find_if(types.begin(), types.end(), [&](const AListTip& t) { return t.ID == r.ID; });
        if (it != types.end()) {
            // A type row brings no dishes, so they are carried over before the old record is
            // erased. The position then counts without it: moving A to POZ 3 in A, B, C gives B,
            // C, A.
            fresh.Bludi = std::move(it->Bludi);
            types.erase(it);
        }
        PlaceAt(types, std::move(fresh), r.POZ);
    }

    for (const DeletedDishRow& r : ReadDeletedDishes(src.connection, filter, since))
        TakeDish(types, r.ID);

    for (const DishRow& r : ReadChangedDishes(src.connection, filter, since)) {
        AListTip* type = FindType(types, r.typeId);
        if (!type) {
            // Its type is not on this workstation (deleted, or not in use): the dish is not either.
            TakeDish(types, r.ID);
            continue;
        }
        // Taken out of its own type as well, so it cannot appear twice and its position counts
        // without it. `type` stays valid, since only dish lists change here.
        TakeDish(types, r.ID, nullptr);
        PlaceAt(type->Bludi, DishFromRow(r, src.settings), r.POZ);
    }
}

}  // namespace tavlo
