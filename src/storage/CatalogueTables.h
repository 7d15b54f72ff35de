#pragma once
// The menu's tables in the shared database (TIP, BLUDO, EDIZM, MODIFT) and the other reference
// tables the full reference load reads: rows in, rows out, as the columns hold them. The rules
// that turn rows into records live with the menu. Every text reaches the database as a bound
// parameter; the only pieces of statement text are numbers and the menu's establishment filter.

#include "platform/Clock.h"
#include "storage/FirebirdConnection.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace tavlo {

// The condition put right after "where" in the statements on TIP, BLUDO and KUH: the
// establishment's rows ("ID_ZAV=n and "), or every row (" ") while the menu is shared.
QString MenuFilter(int establishmentId, bool sharedMenu);

struct TypeRow {
    std::int32_t ID = 0;
    DateTime DAT_IZM = 0;
    std::int32_t VKL = 0;
    QString NAZVA;
    std::int32_t YARL = 0;
    std::int32_t POZ = 0;
};

struct DishRow {
    std::int32_t ID = 0;
    std::int32_t typeId = 0;  // TIP.ID of the joined type (IDT)
    DateTime DAT_IZM = 0;
    std::int32_t VKL = 0;
    QString NAZVA;
    QString SHTRIH;
    double PORC = 0;
    std::int32_t IDED = 0;    // the joined unit's id (0 when the unit row is missing)
    QString unitName;         // EDIZM.NAME
    double CENA = 0;
    double CENAZAKUP = 0;
    double KOLSLR = 0;
    std::int32_t OTV = 0;
    std::int32_t OTVKUH = 0;
    std::int32_t NOTSKID = 0;
    std::int32_t POSTSKID = 0;
    std::int32_t OBZMODIF = 0;
    std::int32_t BESKON = 0;
    std::int32_t POZ = 0;
    std::int32_t SIZES = 0;   // length of the small photo; the pictures themselves are not read
    QString RASSH;            // the photos' extension
};

// Types in use (not deleted, POZ above 0) ordered by POZ.
std::vector<TypeRow> ReadMenuTypes(FbConnection& db, const QString& menuFilter);
// Every dish of those types in one statement, in no particular order: the server would sort the
// whole rows, which took as long as reading them; the caller orders them by POZ.
std::vector<DishRow> ReadMenuDishes(FbConnection& db, const QString& menuFilter);

// Changes since a time (rows whose DAT_IZM or UDAL_DT is not earlier than `since`).
std::vector<std::int32_t> ReadDeletedTypeIds(FbConnection& db, const QString& menuFilter, DateTime since);
std::vector<TypeRow> ReadChangedTypes(FbConnection& db, const QString& menuFilter, DateTime since);
struct DeletedDishRow {
    std::int32_t typeId = 0;
    std::int32_t ID = 0;
};
std::vector<DeletedDishRow> ReadDeletedDishes(FbConnection& db, const QString& menuFilter, DateTime since);
// Ordered by dish position.
std::vector<DishRow> ReadChangedDishes(FbConnection& db, const QString& menuFilter, DateTime since);

// ---- Writes of the menu (the caller holds the transaction) -------------------------------------

struct TypeWrite {
    std::optional<std::int32_t> establishmentId;  // nullopt: a type of the shared menu
    QString NAZVA;
    bool VKL = true;
    int YARL = 0;
    int POZ = 0;
    DateTime DAT_IZM = 0;
};
std::int32_t InsertType(FbConnection& db, const TypeWrite& t);
void UpdateType(FbConnection& db, std::int32_t id, const TypeWrite& t);
// Marks the type and its dishes deleted at `when`.
void MarkTypeDeleted(FbConnection& db, std::int32_t id, DateTime when);
void SetTypePosition(FbConnection& db, std::int32_t id, int poz, DateTime when);

struct DishWrite {
    std::int32_t typeId = 0;
    QString NAZVA;
    bool VKL = true;
    QString SHTRIH;
    double PORC = 0;
    std::int32_t EDIZM = 0;
    double CENA = 0;
    double CENAZAKUP = 0;
    double KOLSLR = 0;
    bool BESKON = false;
    int OTV = 0;
    std::int32_t OTVKUH = 0;
    bool NOTSKID = false;
    int POSTSKID = 0;
    bool OBZMODIF = false;
    int POZ = 0;
    DateTime DAT_IZM = 0;
};
std::int32_t InsertDish(FbConnection& db, const DishWrite& d);
void UpdateDish(FbConnection& db, std::int32_t id, const DishWrite& d);
void MarkDishDeleted(FbConnection& db, std::int32_t id, DateTime when);
void SetDishPlace(FbConnection& db, std::int32_t id, std::int32_t typeId, int poz, DateTime when);
void WriteDishPhotos(FbConnection& db, std::int32_t id, const QByteArray& large, const QByteArray& medium,
                     const QByteArray& small, const QString& extension, DateTime when);
void ClearDishPhotos(FbConnection& db, std::int32_t id, DateTime when);

// The lowest id of a unit with exactly this name, or 0.
std::int32_t FindUnitId(FbConnection& db, const QString& name);
std::int32_t InsertUnit(FbConnection& db, const QString& name);

struct ModifierRow {
    std::int32_t ID = 0;
    QString MODIF;
};
// Modifiers not deleted, ordered by POZ.
std::vector<ModifierRow> ReadModifiers(FbConnection& db);
std::int32_t InsertModifier(FbConnection& db, const QString& text, int poz);
void UpdateModifier(FbConnection& db, std::int32_t id, const QString& text, int poz);
// Marks deleted every modifier not yet deleted whose id is not in `keep`.
void MarkOtherModifiersDeleted(FbConnection& db, const std::vector<std::int32_t>& keep, DateTime when);

// Units by name: "select NAME, min(IDED) ... group by NAME order by NAME".
struct UnitRow {
    std::int32_t ID = 0;
    QString NAME;
};
std::vector<UnitRow> ReadUnits(FbConnection& db);

// Ids of every establishment (to announce changes of lists that all establishments share).
std::vector<std::int32_t> ReadEstablishmentIds(FbConnection& db);

}  // namespace tavlo
