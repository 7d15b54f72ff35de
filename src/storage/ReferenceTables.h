#pragma once
// The reference tables besides the menu that the full reference load reads: kitchen stations,
// staff, deletion reasons, discount levels, the quick keys' dishes, reservations, deliveries,
// receipt languages and their dish names. Plain column-to-field reads; the files kept beside the
// rows (ticket layouts, photos, flags) are read only when asked for.

#include "model/Customers.h"
#include "model/Deletions.h"
#include "model/Kitchen.h"
#include "model/Languages.h"
#include "model/Staff.h"
#include "platform/Clock.h"
#include "storage/FirebirdConnection.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace tavlo {

struct KitchenRow {
    AListKuh station;     // ID and IDbd from ID, Izm false
    DateTime DCHEK = 0;   // date of the ticket layout file
};
std::vector<KitchenRow> ReadKitchenStations(FbConnection& db, const QString& menuFilter);

// Staff who work the floor (roles below 4), Izm false.
std::vector<AListOB> ReadStaff(FbConnection& db, int establishmentId);
std::vector<AListPrimUdalBl> ReadDeletionReasons(FbConnection& db);
// Not sorted.
std::vector<DiscountLevel> ReadDiscountLevels(FbConnection& db, int establishmentId);
std::vector<AListBron> ReadReservations(FbConnection& db, int establishmentId);
// Deliveries of the orders still open.
std::vector<AListDost> ReadOpenDeliveries(FbConnection& db);

// Card holders not deleted, of one establishment or (nullopt) of all; Izm false.
std::vector<AListKlSkid> ReadCardHolders(FbConnection& db, std::optional<int> establishmentId);

struct LanguageRow {
    AListMYzik language;  // ID and IDbd from ID, Izm false
    DateTime DCHEK = 0;
};
std::vector<LanguageRow> ReadReceiptLanguages(FbConnection& db, int establishmentId);
std::vector<AListMYBl> ReadDishTranslations(FbConnection& db, int establishmentId);

// The dish a quick key refers to, with its unit's name.
struct QuickDishRow {
    QString NAZVA;
    double PORC = 0;
    QString unitName;
    double CENA = 0;
    double CENAZAKUP = 0;
    int OTV = 0;
    int OTVKUH = 0;
    int NOTSKID = 0;
    int POSTSKID = 0;
};
std::optional<QuickDishRow> ReadQuickDish(FbConnection& db, int dishId);

// One binary column of one row ("select <column> from <table> where ID=<id>"), empty when the
// row or the value is missing. `table` and `column` are the caller's fixed names.
QByteArray ReadBlob(FbConnection& db, const char* table, const char* column, int id);

}  // namespace tavlo
