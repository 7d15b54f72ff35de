#pragma once
// The menu from the shared database (server mode): rows to records, the full load and the
// incremental reload after a change stamp.

#include "model/ReferenceData.h"
#include "platform/Clock.h"
#include "storage/CatalogueTables.h"
#include "storage/FirebirdConnection.h"

namespace tavlo {

class Settings;
struct ServerContext;

// What the loads need: the connection, the settings (establishment, shared menu, rounding, photo
// and stop-list options) and the shared clock.
struct MenuSource {
    FbConnection& connection;
    const Settings& settings;
    const Clock& clock;
};
MenuSource MenuSourceOf(const ServerContext& ctx);

int CurrentEstablishment(const Settings& s);
// MenuFilter of the current establishment and CheckBox_IspEdinMenu.
QString MenuFilterOf(const Settings& s);

AListTip TypeFromRow(const TypeRow& row);
// The photo is not read here: Foto names the small photo's file (relative to the photo folder)
// when the row says there is one, and the picture is fetched when it is shown.
AListBl DishFromRow(const DishRow& row, const Settings& s);

// Empties the type list and fills it with one statement for all dishes, ordered here by type
// and dish position; SeenMenuStamp = the shared time taken before the first read.
void LoadCatalogue(const MenuSource& src, ReferenceData& refs);
// Types and dishes changed since `since`: deleted ones removed, changed ones refilled and moved to
// their position, new ones inserted at their position (appended beyond the end); a dish that
// changed type leaves its old one. SeenMenuStamp = the shared time taken before the first read.
void ReloadChangedCatalogue(const MenuSource& src, ReferenceData& refs, DateTime since);

}  // namespace tavlo
