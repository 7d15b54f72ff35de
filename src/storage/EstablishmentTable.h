#pragma once
// The establishments of the shared database (table ZAVED) and the server's operation log (LOG):
// rows in, rows out. Every text reaches the database as a bound parameter.

#include "platform/Clock.h"
#include "storage/FirebirdConnection.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tavlo {

struct AListZav {
    std::int32_t ID = 0;
    QString PREDPR;  // company
    QString ZAVED;   // establishment or hall
    QString INN;
    QString ADR;
    bool operator==(const AListZav&) const = default;
};

// The four texts of the list's edits (Edit_PREDPR, Edit_ZAVED, Edit_INN, Edit_ADR).
struct EstablishmentNames {
    QString PREDPR, ZAVED, INN, ADR;
    bool operator==(const EstablishmentNames&) const = default;
};

// The current establishment as the main settings page shows it: names and three officials.
struct EstablishmentDetails {
    QString PREDPR, ZAVED, INN, ADR;
    std::array<QString, 3> DOLZ, FIO;
    bool operator==(const EstablishmentDetails&) const = default;
};

// "select ID, ZAVED, PREDPR, INN, ADR from ZAVED order by ID".
std::vector<AListZav> LoadEstablishments(FbConnection& db);
bool EstablishmentExists(FbConnection& db, int id);
// The row's names and officials; nullopt when there is no such row.
std::optional<EstablishmentDetails> ReadEstablishmentDetails(FbConnection& db, int id);
// Names and officials of the main settings page written back to the row.
void WriteEstablishmentDetails(FbConnection& db, int id, const EstablishmentDetails& d);
// A new row with these names and the officials of `officials`; its id.
int InsertEstablishment(FbConnection& db, const EstablishmentNames& names, const EstablishmentDetails& officials);
void UpdateEstablishmentNames(FbConnection& db, int id, const EstablishmentNames& names);

// Orders of the establishment that a deletion removes (debtors' orders stay).
int CountDeletableOrders(FbConnection& db, int establishmentId);
// Removes up to `batchSize` such orders with every line of them in one transaction; how many.
int DeleteOrderBatch(FbConnection& db, int establishmentId, int batchSize);
// After the last batch: the remaining lines of deletable orders, the dish types marked deleted
// at `now`, and the row itself, in one transaction.
void DeleteEstablishmentRow(FbConnection& db, int establishmentId, DateTime now);

// One row of the server's operation log.
struct ServerLogEntry {
    DateTime time = 0;
    int establishmentId = 0;
    int COMP = 0;
    int code = 0;
    int kind = 0;      // object kind (NTAB)
    int objectId = 0;  // IDIZM
    QString text;      // cut to 1000 characters
};
void InsertServerLog(FbConnection& db, const ServerLogEntry& e);

}  // namespace tavlo
