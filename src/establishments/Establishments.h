#pragma once
// The establishments of the shared database (table ZAVED): the list, the current one's names and
// officials, and adding, editing, changing and deleting entries. Every typed text reaches the
// database as a bound parameter.

#include "storage/FirebirdConnection.h"
#include "model/Settings.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tavlo {

class Workstation;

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
EstablishmentDetails DetailsFromSettings(const Settings& s);
void PutDetails(Settings& s, const EstablishmentDetails& d);

// Object kind of an establishment in the server's operation log.
inline constexpr int kLogKindEstablishment = 12;
inline constexpr int kLogCodeEstablishmentChanged = 20;
inline constexpr int kLogCodeEstablishmentDeleted = 21;

// "select ID, ZAVED, PREDPR, INN, ADR from ZAVED order by ID".
std::vector<AListZav> LoadEstablishments(FbConnection& db);
bool EstablishmentExists(FbConnection& db, int id);
// The row's names and officials; nullopt when there is no such row.
std::optional<EstablishmentDetails> ReadEstablishmentDetails(FbConnection& db, int id);
// Names and officials of the main settings page written back to the row.
void WriteEstablishmentDetails(FbConnection& db, int id, const EstablishmentDetails& d);

enum class NameCheck { Ok, NoCompany, NoEstablishment, Duplicate };
EstablishmentNames CleanNames(const EstablishmentNames& typed, bool serverMode);
// Empty names, then an entry (other than `self`) with the same establishment name, taxpayer
// number and address.
NameCheck CheckNames(const std::vector<AListZav>& list, const EstablishmentNames& cleaned,
                     std::optional<std::size_t> self = std::nullopt);

// The workstation's actions. Each shows its own refusals through the prompter and returns
// false (or nullopt) when nothing changed. Database errors propagate.

// Adds an entry and makes it current; the index of the new entry.
std::optional<std::size_t> AddEstablishment(Workstation& ws, const EstablishmentNames& typed);
bool EditEstablishment(Workstation& ws, std::size_t index, const EstablishmentNames& typed);
// The entry becomes the current establishment; its data are loaded and announced.
bool ChangeEstablishment(Workstation& ws, std::size_t index);
// Reloads the list, the current establishment's details (into the settings) and the reference
// data. false when the current establishment is not in ZAVED.
bool LoadEstablishmentData(Workstation& ws);

// Deleting an establishment with its orders, ten orders per batch. A batch removes its orders and
// every line of them in one transaction, so no line is left without its order. Orders of debtors
// are kept. Stopping between batches leaves the entry and the remaining orders in place; running
// it again continues.
class EstablishmentDeletion {
public:
    static constexpr int kBatchSize = 10;

    // Refuses the current establishment, asks the administrator password when that protection is
    // on, asks the question, and counts the orders to delete. nullopt when refused or declined.
    static std::optional<EstablishmentDeletion> Begin(Workstation& ws, std::size_t index);

    // Deletes the next batch; false once no order of the establishment is left to delete.
    bool step(FbConnection& db);
    // 0 to 100.
    double progress() const { return progress_; }
    bool ordersDone() const { return done_; }
    int orderCount() const { return total_; }
    int establishmentId() const { return id_; }

    // After the last batch: the remaining lines, the dish types marked deleted, the row itself,
    // the list entry, the log entry. Does nothing (false) while orders remain.
    bool finish(Workstation& ws);

private:
    EstablishmentDeletion(int id, int total) : id_(id), total_(total), done_(total == 0) {}
    int id_ = 0;
    int total_ = 0;
    bool done_ = false;
    double progress_ = 0;
};

// One row of the server's operation log (LOG), written when logging is on.
void WriteServerLog(Workstation& ws, int code, int kind, int objectId, const QString& text);

}  // namespace tavlo
