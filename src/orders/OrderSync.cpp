#include "orders/OrderSync.h"

#include "billing/BillNumber.h"
#include "billing/BillTotals.h"
#include "billing/Money.h"
#include "hall/HallRules.h"
#include "i18n/TextIds.h"
#include "model/Settings.h"
#include "storage/Database.h"
#include "storage/FirebirdQuery.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace tavlo {

using S = SettingId;

namespace {

constexpr double kQty = 0.001;
constexpr double kMergeEpsilon = 0.0005;
// One millisecond as a day count: the smallest step a stamp moves forward.
constexpr DateTime kStampStep = 1.0 / 86400000.0;
constexpr int kSaveAttempts = 3;

// Lines are the same dish line when dish, modifier, note flags and price agree. A free item
// (dish 0) has no name in the database, so its name does not count.
bool SameLine(const AListStolB& a, const AListStolB& b)
{
    return a.ID == b.ID && a.IDModif == b.IDModif && a.Prim == b.Prim && std::abs(a.Cena - b.Cena) < 0.0001;
}

// Kitchen marks match by dish, modifier and note; the price may have been corrected since.
bool SameMarkLine(const AListStolB& a, const AListStolB& b)
{
    return a.ID == b.ID && a.IDModif == b.IDModif && a.Prim == b.Prim;
}

double Sum(const std::vector<AListStolB>& lines, const AListStolB& key, double AListStolB::*field)
{
    double sum = 0;
    for (const auto& l : lines) {
        if (SameLine(l, key))
            sum += l.*field;
    }
    return sum;
}

// For each line of `to`, the matching line of `from`: same position first, then the first unused.
template <typename Same>
std::vector<int> MatchLines(const std::vector<AListStolB>& to, const std::vector<AListStolB>& from, Same same)
{
    std::vector<int> match(to.size(), -1);
    std::vector<bool> used(from.size(), false);
    for (std::size_t i = 0; i < to.size() && i < from.size(); ++i) {
        if (same(to[i], from[i])) {
            match[i] = static_cast<int>(i);
            used[i] = true;
        }
    }
    for (std::size_t i = 0; i < to.size(); ++i) {
        if (match[i] >= 0)
            continue;
        for (std::size_t j = 0; j < from.size(); ++j) {
            if (!used[j] && same(to[i], from[j])) {
                match[i] = static_cast<int>(j);
                used[j] = true;
                break;
            }
        }
    }
    return match;
}

// Readiness never goes backwards: the larger ready quantity and the later mark win, except that a
// mark withdrawn here (1.0, the quantity was raised) stays withdrawn.
void TakeMarks(AListStolB& line, const AListStolB& stored)
{
    if (stored.DAT_OTM > line.DAT_OTM && line.DAT_OTM != 1.0)
        line.DAT_OTM = stored.DAT_OTM;
    if (line.DAT_OTM == 1.0)
        line.DAT_OTM = 0;
    line.GotBl = std::max(line.GotBl, stored.GotBl);
}

// Names in the receipt language, comments and free items' names live only on the workstations.
void CarryLocal(std::vector<AListStolB>& lines, const std::vector<AListStolB>& local)
{
    const auto match = MatchLines(lines, local, SameLine);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        AListStolB& l = lines[i];
        if (match[i] >= 0) {
            const AListStolB& mine = local[static_cast<std::size_t>(match[i])];
            if (!mine.Naim.isEmpty())
                l.Naim = mine.Naim;
            if (l.Naim_nBl.isEmpty())
                l.Naim_nBl = mine.Naim_nBl;
            if (l.EdIzm.isEmpty())
                l.EdIzm = mine.EdIzm;
            l.PrimK = mine.PrimK;
            TakeMarks(l, mine);
        }
        if (l.ID == 0 && l.Naim.isEmpty())
            l.Naim = l.Naim_nBl = Tx(kTextNewDish);
    }
}

void NoWithdrawnMarks(std::vector<AListStolB>& lines)
{
    for (auto& l : lines) {
        if (l.Kol - l.GotBl >= kQty)
            l.DAT_OTM = 0;
    }
}

// The common part of two versions when no ancestor is known: lines both have, at the smaller
// quantity, and the header of `remote`. Nothing either side has alone is dropped by a merge on it.
AListStol CommonBase(const AListStol& local, const AListStol& remote)
{
    AListStol base = remote;
    base.PLStol.clear();
    std::vector<AListStolB> rest = remote.PLStol;
    for (const auto& l : local.PLStol) {
        for (auto& r : rest) {
            if (r.Kol > kMergeEpsilon && SameLine(l, r)) {
                AListStolB common = l;
                common.Kol = std::min(l.Kol, r.Kol);
                common.BilPet = std::min(l.BilPet, r.BilPet);
                r.Kol -= common.Kol;
                base.PLStol.push_back(common);
                break;
            }
        }
    }
    return base;
}

// An empty ancestor with the remote header: every local line counts as added here.
AListStol EmptyBase(const AListStol& remote)
{
    AListStol base = remote;
    base.PLStol.clear();
    return base;
}

QString Place(const SyncContext& ctx, int table, int slot)
{
    return TableLabel(ctx.hall[static_cast<std::size_t>(table)], table, ctx.settings) + QLatin1Char('.') +
           QString::number(slot + 1);
}

class Offline : public std::exception {};

void SetOffline(SyncContext& ctx, bool offline)
{
    if (ctx.state.offline == offline)
        return;
    ctx.state.offline = offline;
    ctx.host.OfflineChanged(offline);
}

AListStol& SlotAt(SyncContext& ctx, int table, int slot)
{
    return ctx.hall[static_cast<std::size_t>(table)].PLStol[static_cast<std::size_t>(slot)];
}

// The order of the slot was closed or moved elsewhere: what was added here since the version it
// came from stays in the slot as a new order; the rest goes.
void KeepAside(SyncContext& ctx, int table, int slot, const AListStol& base)
{
    AListStol& order = SlotAt(ctx, table, slot);
    const bool dirty = !order.ZapBD;
    std::vector<AListStolB> added = dirty ? LinesAddedSince(base, order) : std::vector<AListStolB>{};
    ctx.state.bases.erase({table, slot});
    ClearOrderSlot(order, false, true, ctx.settings);
    if (!added.empty()) {
        const DateTime now = ctx.clock.SharedNow();
        order.PLStol = std::move(added);
        order.DAT_SOZD = now;
        order.DAT_IZM = now;
        order.ZapBD = false;
        ctx.host.Tell(Tx(kTextOrderKeptAside).arg(Place(ctx, table, slot)));
    }
    ctx.host.PaintTable(table);
    ctx.host.OrderReplaced(table, slot);
}

bool TableHasUnsavedOrder(const SyncContext& ctx, int table)
{
    const AListStolK& t = ctx.hall[static_cast<std::size_t>(table)];
    return std::any_of(t.PLStol.begin(), t.PLStol.end(), [](const AListStol& o) { return !o.ZapBD && !o.empty(); });
}

// Another version of the slot's order is in the database. A slot without changes takes it; a slot
// with changes merges them into it and stays unsaved.
void TakeOver(SyncContext& ctx, int table, int slot, const StoredOrder& stored, bool unionMerge)
{
    AListStol& order = SlotAt(ctx, table, slot);
    AListStol remote = SlotFromStored(stored);
    if (order.IDZAK == 0 && stored.billNumber == 0 && ctx.settings.flag(S::CheckBox_IzmNadbObsluz))
        remote.IzmObsl = true;
    const auto it = ctx.state.bases.find({table, slot});
    const bool knownBase = it != ctx.state.bases.end() && it->second.id == stored.id;
    const bool dirty = !order.ZapBD && !order.empty();
    // Ready quantities before, for the waiter's notice.
    const std::vector<AListStolB> before = order.PLStol;
    // The open row of this slot may be this very order, saved before the hall-state file caught up
    // with its row id (the program ended or crashed in between): same workstation, same creation
    // time. Then only what it lacks is merged, never the whole order a second time.
    const bool ownOrder = order.IDZAK == 0 && order.DAT_SOZD > 9999 && stored.created == order.DAT_SOZD &&
                          stored.comp == ctx.comp;
    if (ownOrder)
        unionMerge = false;

    if (dirty) {
        const AListStol base = unionMerge ? EmptyBase(remote)
                               : knownBase ? it->second.order
                                           : CommonBase(order, remote);
        AListStol merged = MergeOrder(base, order, remote);
        merged.ZapBD = false;
        merged.DAT_IZM = std::max(order.DAT_IZM, stored.stamp);
        order = std::move(merged);
        if (!ownOrder) {
            ++ctx.state.conflicts;
            ctx.host.Tell(Tx(kTextOrderMergedElsewhere).arg(Place(ctx, table, slot)));
        }
    } else {
        CarryLocal(remote.PLStol, order.PLStol);
        NoWithdrawnMarks(remote.PLStol);
        order = remote;
        order.ZapBD = true;
        // The table's note comes with its orders; a table with unsaved work keeps its own.
        if (stored.tableNote && !TableHasUnsavedOrder(ctx, table)) {
            AListStolK& t = ctx.hall[static_cast<std::size_t>(table)];
            t.Prim = *stored.tableNote;
            if (!t.Prim.isEmpty())
                t.PrimT = Tx(kTextNote);
        }
    }
    ctx.state.bases[{table, slot}] = SlotBase{stored.id, stored.stamp, SlotFromStored(stored)};

    if (ctx.settings.flag(S::CheckBox_OtmKuh) && !before.empty()) {
        const auto match = MatchLines(order.PLStol, before, SameMarkLine);
        for (std::size_t i = 0; i < order.PLStol.size(); ++i) {
            const AListStolB& now = order.PLStol[i];
            const double was = match[i] >= 0 ? before[static_cast<std::size_t>(match[i])].GotBl : 0;
            if (match[i] >= 0 && now.GotBl - was >= kQty)
                ctx.host.KitchenReady(table, now, now.GotBl - was, now.DAT_OTM);
        }
    }
    ctx.host.PaintTable(table);
    ctx.host.OrderReplaced(table, slot);
}

// Reads one stored order; nullopt when the row is gone.
std::optional<StoredOrder> ReadOne(FbConnection& db, int id)
{
    const int ids[] = {id};
    auto found = ReadStoredOrders(db, ids);
    if (found.empty())
        return std::nullopt;
    return std::move(found.front());
}

// The save met another version: merge it in (or keep the additions aside when the order is no
// longer open in this slot).
void ResolveConflict(SyncContext& ctx, int table, int slot, int id, bool unionMerge)
{
    const std::optional<StoredOrder> remote = ReadOne(ctx.db, id);
    AListStol& order = SlotAt(ctx, table, slot);
    if (!remote || !remote->open() || remote->table != table || remote->slot != slot) {
        const auto it = ctx.state.bases.find({table, slot});
        AListStol base;
        if (it != ctx.state.bases.end() && it->second.id == id)
            base = it->second.order;
        else if (remote)
            base = CommonBase(order, SlotFromStored(*remote));
        ++ctx.state.conflicts;
        KeepAside(ctx, table, slot, base);
        return;
    }
    TakeOver(ctx, table, slot, *remote, unionMerge);
}

struct RowFigures {
    OrderRowValues values;
    bool ok = true;
};

RowFigures FiguresOf(SyncContext& ctx, int table, int slot)
{
    const AListStol& order = SlotAt(ctx, table, slot);
    RowFigures f;
    OrderRowValues& v = f.values;
    v.establishment = ctx.establishment;
    v.comp = ctx.comp;
    v.table = table;
    v.slot = slot;
    v.billNumber = order.NChek;
    v.created = order.DAT_SOZD;
    if (ctx.settings.flag(S::Panel_IspDanBO)) {
        const QString name = order.Naim_OB.trimmed();
        if (name.isEmpty()) {
            f.ok = false;
            return f;
        }
        v.staffId = order.ID_OB;
        for (const AListOB& m : ctx.refs.AListOB) {
            if (m.Naim_OB.trimmed() == name) {
                v.staffId = m.ID;
                break;
            }
        }
    }
    if (ctx.settings.flag(S::CheckBox_Klient))
        v.guests = order.Klient;
    const BillAmounts a = BillTotals(order, BillRules::FromSettings(ctx.settings), TotalsUse::DatabaseSave);
    v.gross = a.gross;
    v.discount = a.discount;
    v.service = a.service;
    v.total = a.due;
    v.cardHolder = order.IDKL;
    v.discountPercent = order.Skidka;
    v.advance = order.Avans;
    v.delivery = order.ID_Dost;
    v.billCounts = order.BPChek;
    v.tableNote = ctx.hall[static_cast<std::size_t>(table)].Prim;
    return f;
}

void Commit(SyncContext& ctx, FbTransaction& tx)
{
    if (ctx.state.holdCommitMs > 0) {
        const int ms = std::exchange(ctx.state.holdCommitMs, 0);
        ctx.host.HoldCommit(ms);
    }
    tx.commit();
}

enum class Attempt { Saved, Conflict, UnionConflict, Closed };

// One try at writing the slot; a conflict is reported, not resolved, so it is resolved outside the
// transaction.
Attempt TrySave(SyncContext& ctx, int table, int slot, const OrderRowValues& figures, int& conflictId)
{
    AListStol& order = SlotAt(ctx, table, slot);
    FbTransaction tx(ctx.db, FbTransactionOptions::OrderSave());
    const DateTime now = ctx.clock.SharedNow();
    OrderRowValues v = figures;
    std::vector<AListStolB> lines = order.PLStol;
    NoWithdrawnMarks(lines);

    if (order.IDZAK != 0) {
        const int id = order.IDZAK;
        conflictId = id;
        const std::optional<RowState> row = ReadRowState(ctx.db, id);
        if (!row || !row->open || row->table != table || row->slot != slot)
            return Attempt::Closed;
        const auto it = ctx.state.bases.find({table, slot});
        if (it == ctx.state.bases.end() || it->second.id != id || it->second.stamp != row->stamp)
            return Attempt::Conflict;
        const DateTime stamp = std::max(now, row->stamp + kStampStep);
        // The kitchen may have marked lines since: keep its marks.
        const std::vector<AListStolB> marks = ReadLineMarks(ctx.db, id);
        const auto match = MatchLines(lines, marks, SameMarkLine);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (match[i] >= 0)
                TakeMarks(lines[i], marks[static_cast<std::size_t>(match[i])]);
        }
        NoWithdrawnMarks(lines);
        if (!UpdateOrderRowIf(ctx.db, id, row->stamp, v, stamp))
            return Attempt::Conflict;
        ReplaceOrderLines(ctx.db, id, lines);
        WriteOrderTableNote(ctx.db, id, v.tableNote);
        Commit(ctx, tx);
        order.PLStol = lines;
        order.DAT_IZM = stamp;
        order.ZapBD = true;
        ctx.state.bases[{table, slot}] = SlotBase{id, stamp, order};
        return Attempt::Saved;
    }

    // A new order. Another workstation may have opened this slot meanwhile.
    if (const int existing = FindOrderRow(ctx.db, ctx.establishment, table, slot)) {
        conflictId = existing;
        return Attempt::UnionConflict;
    }
    const DateTime stamp = now;
    AListStol numbered = order;
    const bool newNumber = AssignBillNumber(numbered, ctx.settings);
    v.billNumber = numbered.NChek;
    if (v.created <= 9999)
        v.created = stamp;
    int id = 0;
    try {
        id = InsertOrderRow(ctx.db, v, stamp);
    } catch (const FbError& e) {
        if (!e.isUniqueViolation())
            throw;
        tx.rollback();
        conflictId = FindOrderRow(ctx.db, ctx.establishment, table, slot);
        if (conflictId == 0)
            throw;
        return Attempt::UnionConflict;
    }
    ReplaceOrderLines(ctx.db, id, lines);
    WriteOrderTableNote(ctx.db, id, v.tableNote);
    Commit(ctx, tx);
    if (newNumber)
        ctx.settingsDirty = true;
    order.NChek = numbered.NChek;
    order.PLStol = lines;
    order.IDZAK = id;
    order.DAT_SOZD = v.created;
    order.DAT_IZM = stamp;
    order.ZapBD = true;
    ctx.state.bases[{table, slot}] = SlotBase{id, stamp, order};
    return Attempt::Saved;
}

// A slot emptied here whose row is still open: close it, unless it changed elsewhere since.
void CloseEmptied(SyncContext& ctx, int table, int slot, const SlotBase base)
{
    const DateTime now = ctx.clock.SharedNow();
    // The slot no longer refers to the closed row: what is added to it next is a new order.
    auto forget = [&] {
        ctx.state.bases.erase({table, slot});
        AListStol& order = SlotAt(ctx, table, slot);
        if (order.empty())
            ClearOrderSlot(order, false, true, ctx.settings);
    };
    bool closed = false;
    {
        FbTransaction tx(ctx.db, FbTransactionOptions::OrderSave());
        const std::optional<RowState> row = ReadRowState(ctx.db, base.id);
        if (!row || !row->open) {
            forget();
            return;
        }
        if (row->stamp == base.stamp) {
            closed = CloseOrderRow(ctx.db, base.id, base.stamp, CloseKind::Deleted, now,
                                   std::max(now, base.stamp + kStampStep));
            if (closed)
                Commit(ctx, tx);
        }
    }
    if (closed) {
        forget();
        return;
    }
    // Changed elsewhere after the version emptied here: what was added there stays.
    const std::optional<StoredOrder> remote = ReadOne(ctx.db, base.id);
    if (!remote || !remote->open()) {
        forget();
        return;
    }
    AListStol& order = SlotAt(ctx, table, slot);
    AListStol emptied = base.order;
    emptied.PLStol.clear();
    AListStol merged = MergeOrder(base.order, emptied, SlotFromStored(*remote));
    ++ctx.state.conflicts;
    if (merged.PLStol.empty()) {
        // Nothing was added there: the deletion stands over the newer version.
        FbTransaction tx(ctx.db, FbTransactionOptions::OrderSave());
        if (CloseOrderRow(ctx.db, base.id, remote->stamp, CloseKind::Deleted, now,
                          std::max(now, remote->stamp + kStampStep)))
            Commit(ctx, tx);
        forget();
        return;
    }
    CarryLocal(merged.PLStol, base.order.PLStol);
    merged.ZapBD = false;
    order = std::move(merged);
    ctx.state.bases[{table, slot}] = SlotBase{remote->id, remote->stamp, SlotFromStored(*remote)};
    ctx.host.Tell(Tx(kTextOrderMergedElsewhere).arg(Place(ctx, table, slot)));
    ctx.host.PaintTable(table);
    ctx.host.OrderReplaced(table, slot);
}

// Runs a database step; a lost server ends it as Offline (thrown up to the pass).
template <typename F>
auto Guard(SyncContext& ctx, F&& f) -> decltype(f())
{
    try {
        return f();
    } catch (const FbError& e) {
        if (IsConnectionLost(e) || !ctx.db.isOpen()) {
            SetOffline(ctx, true);
            throw Offline();
        }
        throw;
    }
}

bool EnsureOnline(SyncContext& ctx)
{
    if (ctx.db.isOpen() && !ctx.state.offline)
        return true;
    const bool back = ctx.host.Reconnect();
    SetOffline(ctx, !back);
    return back;
}

OrderSaveResult SaveOrderOnline(SyncContext& ctx, int table, int slot)
{
    AListStol& order = SlotAt(ctx, table, slot);
    if (order.empty())
        return OrderSaveResult::Skipped;
    const RowFigures f = FiguresOf(ctx, table, slot);
    if (!f.ok)
        return OrderSaveResult::Skipped;
    bool merged = false;
    for (int attempt = 0; attempt < kSaveAttempts; ++attempt) {
        int conflictId = 0;
        Attempt a = Attempt::Conflict;
        try {
            a = Guard(ctx, [&] { return TrySave(ctx, table, slot, FiguresOf(ctx, table, slot).values, conflictId); });
        } catch (const FbError& e) {
            if (!e.isLockConflict())
                return OrderSaveResult::Failed;
            // Another workstation is writing this row right now: the next pass tries again.
            return merged ? OrderSaveResult::Merged : OrderSaveResult::Failed;
        }
        if (a == Attempt::Saved)
            return OrderSaveResult::Saved;
        merged = true;
        Guard(ctx, [&] {
            ResolveConflict(ctx, table, slot, conflictId, a == Attempt::UnionConflict);
            return 0;
        });
        if (SlotAt(ctx, table, slot).empty())
            return OrderSaveResult::Merged;
    }
    return OrderSaveResult::Merged;
}

}  // namespace

int SyncContext::tableCount() const
{
    return static_cast<int>(std::clamp<std::int64_t>(settings.integer(S::SpinEdit_KolStolik), 0, kTableCount));
}

AListStol SlotFromStored(const StoredOrder& o)
{
    AListStol s;
    s.DAT_SOZD = o.created;
    s.DAT_IZM = o.stamp;
    s.ZapBD = true;
    s.IDZAK = o.id;
    s.ID_OB = o.staffId;
    s.Naim_OB = o.staffName;
    s.Otvets = static_cast<std::uint8_t>(o.staffRole);
    s.BPChek = o.billPrinted > 9999;
    s.BPChekR = s.BPChek;
    s.NChek = o.billNumber;
    s.Klient = static_cast<std::uint8_t>(o.guests > 0 ? o.guests : 1);
    s.Skidka = static_cast<std::uint8_t>(o.discountPercent);
    s.Obsluz = RoundMoney(o.service, kRoundCents);
    s.Avans = RoundMoney(o.advance, kRoundCents);
    s.IDKL = o.cardHolder;
    s.Kod = o.cardCode;
    s.ID_Dost = o.delivery;
    s.PLStol = o.lines;
    return s;
}

AListStol MergeOrder(const AListStol& base, const AListStol& local, const AListStol& remote)
{
    AListStol result = remote;
    CarryLocal(result.PLStol, local.PLStol);

    // Header: what was changed here wins over the database's value.
    if (local.Klient != base.Klient)
        result.Klient = local.Klient;
    if (local.ID_OB != base.ID_OB || local.Naim_OB != base.Naim_OB) {
        result.ID_OB = local.ID_OB;
        result.Naim_OB = local.Naim_OB;
        result.Otvets = local.Otvets;
    }
    if (local.Skidka != base.Skidka)
        result.Skidka = local.Skidka;
    if (local.Obsluz != base.Obsluz || local.IzmObsl != base.IzmObsl) {
        result.Obsluz = local.Obsluz;
        result.IzmObsl = local.IzmObsl;
    }
    if (local.Avans != base.Avans)
        result.Avans = local.Avans;
    if (local.IDKL != base.IDKL || local.Kod != base.Kod) {
        result.IDKL = local.IDKL;
        result.Kod = local.Kod;
    }
    if (local.ID_Dost != base.ID_Dost)
        result.ID_Dost = local.ID_Dost;
    if (result.NChek == 0)
        result.NChek = local.NChek;
    if (result.DAT_SOZD <= 9999)
        result.DAT_SOZD = local.DAT_SOZD;

    // Lines: the quantities added or removed here since the common version.
    std::vector<AListStolB> keys;
    for (const auto* list : {&local.PLStol, &base.PLStol}) {
        for (const auto& l : *list) {
            if (std::none_of(keys.begin(), keys.end(), [&](const AListStolB& k) { return SameLine(k, l); }))
                keys.push_back(l);
        }
    }
    auto& lines = result.PLStol;
    for (const AListStolB& key : keys) {
        const double added = Sum(local.PLStol, key, &AListStolB::Kol) - Sum(base.PLStol, key, &AListStolB::Kol);
        const double sentHere =
            std::max(0.0, Sum(local.PLStol, key, &AListStolB::BilPet) - Sum(base.PLStol, key, &AListStolB::BilPet));
        auto first = std::find_if(lines.begin(), lines.end(), [&](const AListStolB& l) { return SameLine(l, key); });
        if (added > kMergeEpsilon) {
            if (first != lines.end()) {
                first->Kol += added;
                first->BilPet = std::min(first->Kol, first->BilPet + sentHere);
            } else {
                // The local line with this key (the last one) brings its name and comment.
                const AListStolB* mine = nullptr;
                for (const auto& l : local.PLStol) {
                    if (SameLine(l, key))
                        mine = &l;
                }
                AListStolB line = *mine;
                line.Kol = added;
                line.BilPet = std::min(added, sentHere);
                line.GotBl = 0;
                line.DAT_OTM = 0;
                lines.push_back(line);
            }
        } else if (added < -kMergeEpsilon) {
            double remove = -added;
            for (auto it = lines.rbegin(); it != lines.rend() && remove > kMergeEpsilon; ++it) {
                if (!SameLine(*it, key))
                    continue;
                const double take = std::min(it->Kol, remove);
                it->Kol -= take;
                remove -= take;
            }
            std::erase_if(lines, [](const AListStolB& l) { return l.Kol < kMergeEpsilon; });
        } else if (sentHere > kMergeEpsilon && first != lines.end()) {
            first->BilPet = std::min(first->Kol, first->BilPet + sentHere);
        }
    }
    NoWithdrawnMarks(lines);
    return result;
}

std::vector<AListStolB> LinesAddedSince(const AListStol& base, const AListStol& local)
{
    AListStol none = base;
    none.PLStol.clear();
    // Merging the local change into an empty order leaves exactly what was added here.
    return MergeOrder(base, local, none).PLStol;
}

OrderSaveResult SaveOrder(SyncContext& ctx, int table, int slot)
{
    try {
        if (!EnsureOnline(ctx))
            return OrderSaveResult::Offline;
        return SaveOrderOnline(ctx, table, slot);
    } catch (const Offline&) {
        return OrderSaveResult::Offline;
    } catch (const FbError&) {
        return OrderSaveResult::Failed;
    }
}

bool SaveCurrentOrderToDb(SyncContext& ctx, int table, int slot, Prompter& prompter)
{
    AListStol& order = SlotAt(ctx, table, slot);
    if (order.empty())
        return false;
    if (ctx.settings.flag(S::Panel_IspDanBO) && order.Naim_OB.trimmed().isEmpty()) {
        prompter.ShowNotice(Tx(kTextNameStaff), false);
        return false;
    }
    if (ctx.settings.flag(S::CheckBox_Klient) && order.Klient == 0) {
        prompter.ShowNotice(Tx(kTextNameGuests), false);
        return false;
    }
    order.DAT_IZM = ctx.clock.SharedNow();
    order.ZapBD = false;
    return SaveOrder(ctx, table, slot) == OrderSaveResult::Saved;
}

void CheckChangeStamps(SyncContext& ctx, bool menu, bool cards, bool reference)
{
    FbQuery q(ctx.db, QStringLiteral("select DAT, DATDK, DATTU from IZMEN where ID = :f0"));
    q.bind(0, ctx.establishment);
    q.open();
    if (q.eof())
        return;
    const DateTime dat = q.asDouble(QStringLiteral("DAT"));
    const DateTime datDk = q.asDouble(QStringLiteral("DATDK"));
    const DateTime datTu = q.asDouble(QStringLiteral("DATTU"));
    q.close();
    // The first look only learns the stamps: the start-up load read everything.
    const bool first = ctx.state.seenRefStamp == 0 && ctx.state.seenCardStamp == 0 && ctx.state.seenMenuStamp == 0;
    auto check = [&](bool wanted, DateTime stamp, DateTime& seen, void (OrderSyncHost::*changed)(DateTime)) {
        if (!wanted || stamp <= seen)
            return;
        const DateTime since = std::exchange(seen, stamp);
        if (!first)
            (ctx.host.*changed)(since);
    };
    check(menu, datTu, ctx.state.seenMenuStamp, &OrderSyncHost::MenuChanged);
    check(cards, datDk, ctx.state.seenCardStamp, &OrderSyncHost::CardsChanged);
    check(reference, dat, ctx.state.seenRefStamp, &OrderSyncHost::ReferenceChanged);
}

PassResult SyncWithDatabase(SyncContext& ctx)
{
    PassResult r;
    const int tables = ctx.tableCount();
    try {
        if (!EnsureOnline(ctx))
            return r;
        const int before = ctx.state.conflicts;

        // 1. What changed here goes first: slots emptied here close their rows, changed slots are saved.
        for (int t = 0; t < tables; ++t) {
            for (int s = 0; s < kSlotCount; ++s) {
                const AListStol& order = SlotAt(ctx, t, s);
                if (order.empty()) {
                    const auto it = ctx.state.bases.find({t, s});
                    if (it != ctx.state.bases.end() && it->second.id != 0 &&
                        (order.IDZAK == 0 || order.IDZAK == it->second.id)) {
                        Guard(ctx, [&] {
                            CloseEmptied(ctx, t, s, it->second);
                            return 0;
                        });
                    }
                    continue;
                }
                if (order.ZapBD || !ctx.settings.flag(S::CheckBox_AvtoDobav))
                    continue;
                const OrderSaveResult saved = SaveOrderOnline(ctx, t, s);
                if (saved == OrderSaveResult::Saved)
                    ++r.saved;
            }
        }

        // 2. Every open order's place and version: one statement.
        const std::vector<OrderHead> heads = Guard(ctx, [&] { return ReadOpenOrderHeads(ctx.db, ctx.establishment); });
        std::map<std::pair<int, int>, OrderHead> at;
        for (const OrderHead& h : heads) {
            // Rows out of range (another program's, or a smaller hall here) are not ours to show.
            if (h.table < 0 || h.table >= tables || h.slot < 0 || h.slot >= kSlotCount || h.id <= 0)
                continue;
            auto [it, fresh] = at.try_emplace({h.table, h.slot}, h);
            if (!fresh && h.stamp > it->second.stamp)
                it->second = h;
        }

        // 3. Orders this workstation holds that are no longer open in their slot.
        std::vector<int> wanted;
        std::vector<std::pair<int, int>> gone;
        for (int t = 0; t < tables; ++t) {
            for (int s = 0; s < kSlotCount; ++s) {
                const AListStol& order = SlotAt(ctx, t, s);
                const auto h = at.find({t, s});
                if (order.IDZAK != 0 && !order.empty() && (h == at.end() || h->second.id != order.IDZAK)) {
                    gone.emplace_back(t, s);
                    wanted.push_back(order.IDZAK);
                }
            }
        }
        const bool takeOver = ctx.settings.flag(S::CheckBox_ObnovDanBO);
        const bool marks = ctx.settings.flag(S::CheckBox_OtmKuh);
        std::vector<OrderHead> changed;
        for (const auto& [place, h] : at) {
            const auto b = ctx.state.bases.find(place);
            if (b != ctx.state.bases.end() && b->second.id == h.id && b->second.stamp == h.stamp)
                continue;
            const AListStol& order = SlotAt(ctx, place.first, place.second);
            const bool held = order.IDZAK == h.id;
            if (takeOver || (marks && held)) {
                changed.push_back(h);
                wanted.push_back(h.id);
            }
        }
        std::vector<StoredOrder> stored =
            wanted.empty() ? std::vector<StoredOrder>{} : Guard(ctx, [&] { return ReadStoredOrders(ctx.db, wanted); });
        auto find = [&](int id) -> const StoredOrder* {
            for (const auto& o : stored) {
                if (o.id == id)
                    return &o;
            }
            return nullptr;
        };

        for (const auto& [t, s] : gone) {
            AListStol& order = SlotAt(ctx, t, s);
            const StoredOrder* o = find(order.IDZAK);
            if (o && o->open() && o->table == t && o->slot == s)
                continue;  // a late commit: the row is open here after all
            const auto b = ctx.state.bases.find({t, s});
            AListStol base;
            if (b != ctx.state.bases.end() && b->second.id == order.IDZAK)
                base = b->second.order;
            else if (o)
                base = CommonBase(order, SlotFromStored(*o));
            else
                base = order;
            if (!order.ZapBD)
                ++ctx.state.conflicts;
            KeepAside(ctx, t, s, base);
            ++r.dropped;
        }

        for (const OrderHead& h : changed) {
            const StoredOrder* o = find(h.id);
            if (!o || !o->open() || o->table != h.table || o->slot != h.slot)
                continue;  // closed or moved between the two statements: the next pass sees it
            AListStol& order = SlotAt(ctx, h.table, h.slot);
            if (!takeOver) {
                // Only the kitchen's marks travel; the next save meets the other changes.
                const auto match = MatchLines(order.PLStol, o->lines, SameMarkLine);
                for (std::size_t i = 0; i < order.PLStol.size(); ++i) {
                    if (match[i] >= 0)
                        TakeMarks(order.PLStol[i], o->lines[static_cast<std::size_t>(match[i])]);
                }
                ctx.host.PaintTable(h.table);
                continue;
            }
            const bool unionMerge = order.IDZAK == 0 || order.IDZAK != h.id;
            TakeOver(ctx, h.table, h.slot, *o, unionMerge && !order.empty());
            ++r.loaded;
        }

        // 4. Change stamps of the menu, the cards and the reference data.
        Guard(ctx, [&] {
            CheckChangeStamps(ctx, true, true, true);
            return 0;
        });
        r.conflicts = ctx.state.conflicts - before;
        r.completed = true;
        SetOffline(ctx, false);
    } catch (const Offline&) {
    } catch (const FbError&) {
        // A refused statement ends this pass; the unsaved slots stay unsaved for the next one.
    }
    return r;
}

CloseResult CloseOrder(SyncContext& ctx, int table, int slot, CloseKind kind, const ClosePayment* payment)
{
    AListStol& order = SlotAt(ctx, table, slot);
    try {
        if (!EnsureOnline(ctx))
            return CloseResult::Failed;
        if (!order.ZapBD && !order.empty()) {
            if (SaveOrderOnline(ctx, table, slot) != OrderSaveResult::Saved)
                return order.empty() ? CloseResult::ClosedElsewhere : CloseResult::Failed;
        }
        if (order.IDZAK == 0)
            return CloseResult::NotInDatabase;
        const int id = order.IDZAK;
        const auto it = ctx.state.bases.find({table, slot});
        const std::optional<DateTime> expected =
            it != ctx.state.bases.end() && it->second.id == id ? std::optional(it->second.stamp) : std::nullopt;
        bool cancelled = false;
        bool closed = false;
        try {
            closed = Guard(ctx, [&] {
                FbTransaction tx(ctx.db, FbTransactionOptions::OrderSave());
                const DateTime now = ctx.clock.SharedNow();
                const std::optional<RowState> row = ReadRowState(ctx.db, id);
                if (!row || !row->open)
                    return false;
                const DateTime when = payment && payment->paidAt > 0 ? payment->paidAt : now;
                if (!CloseOrderRow(ctx.db, id, expected, kind, when, std::max(now, row->stamp + kStampStep),
                                   payment ? &payment->amounts : nullptr))
                    return false;
                if (payment && payment->beforeCommit && !payment->beforeCommit()) {
                    cancelled = true;
                    return false;  // the transaction rolls back as it goes out of scope
                }
                Commit(ctx, tx);
                return true;
            });
        } catch (const FbError&) {
            // Another workstation's close of the same row won (an update conflict) or still holds
            // it: the row's state below tells which.
            if (cancelled)
                return CloseResult::Cancelled;
            closed = false;
        }
        if (cancelled)
            return CloseResult::Cancelled;
        if (!closed) {
            const std::optional<RowState> row = Guard(ctx, [&] { return ReadRowState(ctx.db, id); });
            if (!row || !row->open)
                return CloseResult::ClosedElsewhere;
            // Changed elsewhere since this workstation saw it: take that version over first.
            Guard(ctx, [&] {
                ResolveConflict(ctx, table, slot, id, false);
                return 0;
            });
            return CloseResult::Failed;
        }
        ctx.state.bases.erase({table, slot});
        return CloseResult::Closed;
    } catch (const Offline&) {
        return CloseResult::Failed;
    } catch (const FbError&) {
        return CloseResult::Failed;
    }
}

bool RecordBillPrint(SyncContext& ctx, int table, int slot)
{
    AListStol& order = SlotAt(ctx, table, slot);
    try {
        if (!EnsureOnline(ctx))
            return false;
        if ((!order.ZapBD || order.IDZAK == 0) && SaveOrderOnline(ctx, table, slot) != OrderSaveResult::Saved)
            return false;
        const auto it = ctx.state.bases.find({table, slot});
        if (it == ctx.state.bases.end() || it->second.id != order.IDZAK)
            return false;
        const int id = order.IDZAK;
        return Guard(ctx, [&] {
            FbTransaction tx(ctx.db, FbTransactionOptions::OrderSave());
            const DateTime now = ctx.clock.SharedNow();
            const DateTime stamp = std::max(now, it->second.stamp + kStampStep);
            if (!SetBillPrintTime(ctx.db, id, it->second.stamp, now, stamp))
                return false;
            Commit(ctx, tx);
            order.DAT_IZM = stamp;
            order.BPChek = order.BPChekR = true;
            it->second.stamp = stamp;
            it->second.order = order;
            return true;
        });
    } catch (const Offline&) {
        return false;
    } catch (const FbError&) {
        return false;
    }
}

}  // namespace tavlo
