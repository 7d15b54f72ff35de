#pragma once
// The establishments of the shared database: the list on the database page with adding,
// editing, changing and deleting entries. Each action shows its own refusals through the
// prompter and returns false (or nullopt) when nothing changed. Database errors propagate.

#include "connection/ServerLink.h"

#include <QString>
#include <optional>
#include <vector>

namespace tavlo {

// Object kind of an establishment in the server's operation log.
inline constexpr int kLogKindEstablishment = 12;
inline constexpr int kLogCodeEstablishmentChanged = 20;
inline constexpr int kLogCodeEstablishmentDeleted = 21;

enum class NameCheck { Ok, NoCompany, NoEstablishment, Duplicate };

EstablishmentNames CleanNames(const EstablishmentNames& typed, bool serverMode);
// Empty names, then an entry (other than `self`) with the same establishment name, taxpayer
// number and address.
NameCheck CheckNames(const std::vector<AListZav>& list, const EstablishmentNames& cleaned,
                     std::optional<std::size_t> self = std::nullopt);

// Adds an entry and makes it current; the index of the new entry.
std::optional<std::size_t> AddEstablishment(const ServerContext& ctx, const EstablishmentNames& typed);
bool EditEstablishment(const ServerContext& ctx, std::size_t index, const EstablishmentNames& typed);
// The entry becomes the current establishment; its data are loaded and announced.
bool ChangeEstablishment(const ServerContext& ctx, std::size_t index);
// Reloads the list, the current establishment's details (into the settings) and the reference
// data. false when the current establishment is not in ZAVED.
bool LoadEstablishmentData(const ServerContext& ctx);

// Deleting an establishment with its orders, ten orders per batch. A batch removes its orders and
// every line of them in one transaction, so no line is left without its order. Orders of debtors
// are kept. Stopping between batches leaves the entry and the remaining orders in place; running
// it again continues.
class EstablishmentDeletion {
public:
    static constexpr int kBatchSize = 10;

    // Refuses the current establishment, asks the question and the administrator password when
    // that protection is on, and counts the orders to delete. nullopt when refused or declined.
    static std::optional<EstablishmentDeletion> Begin(const ServerContext& ctx, std::size_t index);
    // Deletes the next batch; false once no order of the establishment is left to delete.
    bool step(FbConnection& db);
    // 0 to 100.
    double progress() const { return progress_; }
    bool ordersDone() const { return done_; }
    int orderCount() const { return total_; }
    int establishmentId() const { return id_; }
    // After the last batch: the remaining lines, the dish types marked deleted, the row itself,
    // the list entry, the log entry. Does nothing (false) while orders remain.
    bool finish(const ServerContext& ctx);

private:
    EstablishmentDeletion(int id, int total) : id_(id), total_(total), done_(total == 0) {}
    int id_ = 0;
    int total_ = 0;
    bool done_ = false;
    double progress_ = 0;
};

}  // namespace tavlo
