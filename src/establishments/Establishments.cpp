/*
 * Adds, edits, switches and deletes establishments in the database, and keeps the in-memory list
 * and the workstation's settings in step with the rows. Typed names are cleaned and then checked
 * before anything is written, so a refused entry leaves list, settings and database as they were.
 * The functions share the state in ServerContext: the connection, the list, the settings, and
 * storedDetails, the copy the next save is compared with. Callers name an entry by its index in
 * that list. Deletion is a job in three stages: Begin, then step until it returns false, then
 * finish.
 */
#include "establishments/Establishments.h"

#include "i18n/TextIds.h"
#include "i18n/Texts.h"
#include "model/Settings.h"
#include "staff/Passwords.h"
#include "storage/Database.h"
#include "storage/SqlText.h"

#include <algorithm>

namespace tavlo {

using S = SettingId;

namespace {

void ReportRefusal(Prompter& p, NameCheck check)
{
    switch (check) {
    case NameCheck::NoCompany:
        p.ShowNotice(Tx(kTextNoCompanyName), true);
        break;
    case NameCheck::NoEstablishment:
        p.ShowNotice(Tx(kTextNoEstablishmentName), true);
        break;
    case NameCheck::Duplicate:
        p.ShowNotice(Tx(kTextEstablishment) + QLatin1Char(' ') + Tx(kTextAlreadyExists), true);
        break;
    case NameCheck::Ok:
        break;
    }
}

// Read from the settings at each call, so it follows a change of establishment made earlier in the
// same action.
int CurrentId(const ServerContext& ctx) { return static_cast<int>(ctx.settings.integer(S::Value_IDZav)); }

// The local log gets the entry in both modes, the server's operation log only in server mode.
void LogAction(const ServerContext& ctx, int code, int id, const QString& name)
{
    ctx.log.Write(code, false, id, name, QString());
    if (ctx.serverMode())
        WriteServerLog(ctx, code, kLogKindEstablishment, id, name);
}

// The loader is optional; when none is set, the reference data stay as they are.
void ReloadReferenceData(const ServerContext& ctx)
{
    if (ctx.db.loadReferenceData)
        ctx.db.loadReferenceData();
}

}  // namespace

EstablishmentNames CleanNames(const EstablishmentNames& typed, bool serverMode)
{
    return {CleanSqlText(typed.PREDPR, serverMode), CleanSqlText(typed.ZAVED, serverMode),
            CleanSqlText(typed.INN, serverMode), CleanSqlText(typed.ADR, serverMode)};
}

// Compares exactly, letter case included, so the names must already be cleaned the way the list's
// were. The company name is no part of the key: two companies with the same establishment name,
// taxpayer number and address still count as duplicates.
NameCheck CheckNames(const std::vector<AListZav>& list, const EstablishmentNames& cleaned,
                     std::optional<std::size_t> self)
{
    if (cleaned.PREDPR.isEmpty())
        return NameCheck::NoCompany;
    if (cleaned.ZAVED.isEmpty())
        return NameCheck::NoEstablishment;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // An entry being edited is not its own duplicate: its company name alone may change.
        if (self && *self == i)
            continue;
        const AListZav& z = list[i];
        if (z.ZAVED == cleaned.ZAVED && z.INN == cleaned.INN && z.ADR == cleaned.ADR)
            return NameCheck::Duplicate;
    }
    return NameCheck::Ok;
}

// The list is replaced before the details are read. On false the list is therefore already fresh,
// while the settings and storedDetails still hold their earlier values.
bool LoadEstablishmentData(const ServerContext& ctx)
{
    FbConnection& db = ctx.db.connection;
    ctx.db.establishments = LoadEstablishments(db);
    const auto details = ReadEstablishmentDetails(db, CurrentId(ctx));
    if (!details)
        return false;
    PutDetails(ctx.settings, *details);
    ctx.db.storedDetails = DetailsFromSettings(ctx.settings);  // as the settings' text limits left them
    ReloadReferenceData(ctx);
    return true;
}

std::optional<std::size_t> AddEstablishment(const ServerContext& ctx, const EstablishmentNames& typed)
{
    const EstablishmentNames n = CleanNames(typed, ctx.serverMode());
    if (const NameCheck c = CheckNames(ctx.db.establishments, n); c != NameCheck::Ok) {
        ReportRefusal(ctx.prompter, c);
        return std::nullopt;
    }
    // The new row is given the details now in the settings along with the typed names. A database
    // error here leaves by exception, before the list or the current id has changed.
    const int id = InsertEstablishment(ctx.db.connection, n, DetailsFromSettings(ctx.settings));
    ctx.db.establishments.push_back(AListZav{id, n.PREDPR, n.ZAVED, n.INN, n.ADR});
    const std::size_t index = ctx.db.establishments.size() - 1;
    ctx.settings.setInteger(S::Value_IDZav, id);
    ctx.settingsDirty = true;
    StampChange(ctx.db.connection, ctx.clock, id, ChangeStamp::Dat);
    // Reads the row back so that the settings take over the new entry's names; until then they
    // still hold those of the previous establishment.
    if (const auto d = ReadEstablishmentDetails(ctx.db.connection, id)) {
        PutDetails(ctx.settings, *d);
        ctx.db.storedDetails = DetailsFromSettings(ctx.settings);
    }
    ReloadReferenceData(ctx);
    return index;
}

bool EditEstablishment(const ServerContext& ctx, std::size_t index, const EstablishmentNames& typed)
{
    if (index >= ctx.db.establishments.size())
        return false;
    const EstablishmentNames n = CleanNames(typed, ctx.serverMode());
    // Passing the index leaves the edited entry out of the duplicate search.
    if (const NameCheck c = CheckNames(ctx.db.establishments, n, index); c != NameCheck::Ok) {
        ReportRefusal(ctx.prompter, c);
        return false;
    }
    AListZav& z = ctx.db.establishments[index];
    // The row goes first: if the update throws, the list entry keeps its old names and still
    // matches the database.
    UpdateEstablishmentNames(ctx.db.connection, z.ID, n);
    z.PREDPR = n.PREDPR;
    z.ZAVED = n.ZAVED;
    z.INN = n.INN;
    z.ADR = n.ADR;
    // The stamp carries the current establishment's id, also when another entry was edited.
    StampChange(ctx.db.connection, ctx.clock, CurrentId(ctx), ChangeStamp::Dat);
    if (z.ID == CurrentId(ctx)) {
        // Starts from the settings' own details so that everything except the four names stays as
        // it is.
        EstablishmentDetails d = DetailsFromSettings(ctx.settings);
        d.PREDPR = n.PREDPR;
        d.ZAVED = n.ZAVED;
        d.INN = n.INN;
        d.ADR = n.ADR;
        PutDetails(ctx.settings, d);
        if (ctx.db.storedDetails) {
            // As the settings' text limits left them, so the next save sees no change.
            const EstablishmentDetails kept = DetailsFromSettings(ctx.settings);
            // Just the names are copied. Taking over all of the details would make other unsaved
            // changes in the settings look stored.
            ctx.db.storedDetails->PREDPR = kept.PREDPR;
            ctx.db.storedDetails->ZAVED = kept.ZAVED;
            ctx.db.storedDetails->INN = kept.INN;
            ctx.db.storedDetails->ADR = kept.ADR;
        }
        ctx.settingsDirty = true;
    }
    return true;
}

bool ChangeEstablishment(const ServerContext& ctx, std::size_t index)
{
    if (index >= ctx.db.establishments.size())
        return false;
    // A copy, because LoadEstablishmentData replaces the list and the notice below still needs the
    // name.
    const AListZav z = ctx.db.establishments[index];
    // Must come before the load, which takes the id of the establishment to read from this
    // setting.
    ctx.settings.setInteger(S::Value_IDZav, z.ID);
    ctx.settingsDirty = true;
    LogAction(ctx, kLogCodeEstablishmentChanged, z.ID, z.ZAVED);
    LoadEstablishmentData(ctx);
    ctx.prompter.ShowNotice(Tx(kTextEstablishmentChanged) + QStringLiteral(": ") + z.ZAVED, false);
    return true;
}

std::optional<EstablishmentDeletion> EstablishmentDeletion::Begin(const ServerContext& ctx, std::size_t index)
{
    if (index >= ctx.db.establishments.size())
        return std::nullopt;
    const AListZav& z = ctx.db.establishments[index];
    // The workstation would go on writing orders for a row that no longer exists.
    if (z.ID == CurrentId(ctx)) {
        ctx.prompter.ShowNotice(Tx(kTextCurrentEstablishmentKept), true);
        return std::nullopt;
    }
    if (!ctx.prompter.AskYesNo(Tx(kTextDeleteEstablishment)))
        return std::nullopt;
    if (!AskProtectionPassword(ctx.settings, S::CheckBox_ParolA, ctx.prompter))
        return std::nullopt;
    // The orders are counted after all questions are answered. With a count of 0 the job starts
    // out done, and finish may be called without any step.
    return EstablishmentDeletion(z.ID, CountDeletableOrders(ctx.db.connection, z.ID));
}

// The end is recognised by an empty batch, not by reaching the count, so one more call follows the
// last order. With 25 orders in batches of 10, 10 and 5, progress goes 40, 80, 100, and the fourth
// call returns false.
bool EstablishmentDeletion::step(FbConnection& db)
{
    if (done_)
        return false;
    const int deleted = DeleteOrderBatch(db, id_, kBatchSize);
    if (deleted == 0) {
        done_ = true;
        progress_ = 100;
        return false;
    }
    // The cap holds progress at 100 when more orders are deleted than were counted at the start.
    if (total_ > 0)
        progress_ = std::min(100.0, progress_ + 100.0 * static_cast<double>(deleted) / total_);
    return true;
}

bool EstablishmentDeletion::finish(const ServerContext& ctx)
{
    if (!done_)
        return false;
    // Deleted before the list is touched, so an error here keeps the entry visible.
    DeleteEstablishmentRow(ctx.db.connection, id_, ctx.clock.SharedNow());
    QString name;
    auto& list = ctx.db.establishments;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->ID == id_) {
            // Taken before the erase, since the log entry below needs it. It stays empty if the
            // list no longer has the id.
            name = it->ZAVED;
            list.erase(it);
            break;
        }
    }
    StampChange(ctx.db.connection, ctx.clock, CurrentId(ctx), ChangeStamp::Dat);
    LogAction(ctx, kLogCodeEstablishmentDeleted, id_, name);
    return true;
}

}  // namespace tavlo
