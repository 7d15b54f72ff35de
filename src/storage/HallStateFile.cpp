/*
 * Saves the hall and the cash journal to a compressed file and merges them back at start. Saving
 * cuts the texts in memory, copies the state into a content record, encodes it, packs it and
 * writes it. Loading decodes into a separate record first, then applies it slot by slot and
 * appends the journal. Both work through references to the caller's state and share its dirty
 * flag. Each load ends in the same closing steps, which may themselves save again.
 */
#include "storage/HallStateFile.h"

#include "storage/RecordVisitors.h"
#include "storage/SafeFile.h"

#include <QFile>
#include <algorithm>

namespace tavlo {

namespace {

template <class Visitor>
void VisitHall(Visitor& v, Hall& hall)
{
    for (auto& table : hall) {
        v.text("Prim", table.Prim, 299);
        for (auto& slot : table.PLStol)
            records::Slot(v, slot);
    }
}

// The tables and slots are copied, so whatever encoding does to their texts stays out of the live
// hall. Without the journal the list stays empty, and a later load then has no records to append.
records::HallStateContent ContentFromMemory(const HallStateData& data, bool withJournal)
{
    records::HallStateContent c;
    c.SpinEdit_NomCheta = data.nextBillNumber;
    c.tables.reserve(data.hall.size());
    for (const auto& table : data.hall) {
        records::HallStateTable t;
        t.Prim = table.Prim;
        t.PLStol.assign(table.PLStol.begin(), table.PLStol.end());
        c.tables.push_back(std::move(t));
    }
    if (withJournal)
        c.journal = data.journal;  // the journal's line lists are shared, not copied
    return c;
}

// A restored slot with lines is a whole order: it has its times, a bill printed at least once
// when it has a bill number, and the staff member and card holder it names.
void MakeSlotWhole(AListStol& slot, const HallStateLookups& lookups, DateTime now)
{
    if (!IsTimeSet(slot.DAT_SOZD))
        slot.DAT_SOZD = now;
    if (!IsTimeSet(slot.DAT_IZM))
        slot.DAT_IZM = now;
    if (slot.NChek > 0)
        slot.BPChekR = true;
    // The caller has reset both ids to 0, so a name or code with no match leaves 0. The first
    // match wins when several entries share it.
    if (lookups.staff && !slot.Naim_OB.isEmpty()) {
        const auto it = std::find_if(lookups.staff->begin(), lookups.staff->end(),
                                     [&](const AListOB& m) { return m.Naim_OB == slot.Naim_OB; });
        if (it != lookups.staff->end())
            slot.ID_OB = it->ID;
    }
    if (lookups.cards && !slot.Kod.isEmpty()) {
        const auto it = std::find_if(lookups.cards->begin(), lookups.cards->end(),
                                     [&](const AListKlSkid& k) { return k.Kod == slot.Kod; });
        if (it != lookups.cards->end())
            slot.IDKL = it->ID;
    }
}

// Header fields overwrite the target, while lines are appended to those it already holds. The
// printed flag is only raised here, not lowered. A slot stored without lines gets a guest count
// field of 1, whatever the file said.
void ApplySlot(AListStol& target, AListStol&& stored, const HallStateLookups& lookups, DateTime now)
{
    target.Naim_OB = stored.Naim_OB;
    target.Otvets = stored.Otvets;
    target.BPChek = stored.BPChek;
    if (stored.BPChek)
        target.BPChekR = true;
    target.NChek = stored.NChek;
    target.Skidka = stored.Skidka;
    target.Klient = stored.Klient;
    target.Kod = stored.Kod;
    target.Obsluz = stored.Obsluz;
    target.Avans = stored.Avans;
    target.Nalich = stored.Nalich;
    target.Sdacha = stored.Sdacha;
    target.IzmObsl = stored.IzmObsl;
    target.ID_Dost = stored.ID_Dost;
    target.ID_OB = 0;
    target.IDKL = 0;
    if (stored.PLStol.empty())
        target.Klient = 1;
    // Stored lines start as cleared lines (the record's defaults); the name is both names.
    for (auto& line : stored.PLStol) {
        line.Naim = line.Naim_nBl;
        target.PLStol.push_back(std::move(line));
    }
    if (!target.PLStol.empty())
        MakeSlotWhole(target, lookups, now);
}

void ClosingSteps(HallStateData& data, const HallStateOptions& options, const HallStateLookups& lookups,
                  const FileContext& ctx)
{
    // Numbers outside 0 to 999999 restart at 0, so 1000000 becomes 0 while 999999 stays.
    if (data.nextBillNumber < 0 || data.nextBillNumber > 999999)
        data.nextBillNumber = 0;
    if (!options.historyOn)
        return;
    // Both conditions must hold. With 30 days kept and a record dated 100.5, it stays at 130.5 and
    // may go at 130.6, provided the last day close is 100.5 or later. With no day close known the
    // limit is 0, which holds back records dated after day 0.
    const DateTime now = ctx.clock.SharedNow();
    // Only records a day close has summarised may go; the takings after it stay.
    const auto expired = [&](const AListKas& k) {
        return k.Dat + options.historyDays < now && k.Dat <= lookups.lastDayClose;
    };
    const auto first = std::remove_if(data.journal.begin(), data.journal.end(), expired);
    if (first == data.journal.end())
        return;
    data.journal.erase(first, data.journal.end());
    // The flag must be set before the call, or the save would report that nothing is due. If the
    // save fails or is not due, the flag stays set and a later save can still write the shortened
    // journal.
    data.hallDirty = true;
    SaveHallState(data, options, ctx);
}

}  // namespace

QByteArray EncodeHallState(records::HallStateContent& content)
{
    bin::Writer w;
    w.header();
    bin::WriteVisitor v(w);
    records::HallStateBody(v, content);
    w.trailer();
    return w.take();
}

bool DecodeHallState(QByteArrayView content, records::HallStateContent& out)
{
    bin::Reader r(content);
    if (!r.header())
        return false;
    // Decoding goes into a local record, so an exception from the body or the trailer leaves the
    // caller's record as it was.
    records::HallStateContent c;
    bin::ReadVisitor v(r);
    records::HallStateBody(v, c);
    r.trailer();
    out = std::move(c);
    return true;
}

// The data argument is passed by value but holds references, so the cutting and the cleared flag
// reach the caller's state.
SaveResult SaveHallState(HallStateData data, const HallStateOptions& options, const FileContext& ctx)
{
    if (!data.hallDirty || (options.serverMode && !options.syncTimerRunning))
        return SaveResult::NotDue;
    // The values in memory are cut to what the file keeps, as the file will give them back.
    bin::CutVisitor cut;
    VisitHall(cut, data.hall);
    for (auto& k : data.journal)
        records::CashRecord(cut, k, false);

    records::HallStateContent content = ContentFromMemory(data, options.keepCashJournal);
    // Content the codec does not shrink is stored as literals: never a reason to lose a save.
    const QByteArray packed = bin::PackAnySize(EncodeHallState(content));
    if (!WriteFileSafely(ctx.path(QString::fromLatin1(kHallStateFileName)), packed)) {
        return SaveResult::Failed;
    }
    // The flag is cleared only after a successful write; a failed one leaves the hall due for the
    // next save.
    data.hallDirty = false;
    return SaveResult::Saved;
}

HallStateLoad LoadHallState(HallStateData data, const HallStateOptions& options, const HallStateLookups& lookups,
                            const FileContext& ctx)
{
    HallStateLoad result;
    records::HallStateContent content;
    const CompressedRead read =
        ReadCompressedFile(ctx.path(QString::fromLatin1(kHallStateFileName)), ctx,
                           [&content](QByteArrayView plain) { return DecodeHallState(plain, content); });
    result.status = read.status;
    result.movedTo = read.movedTo;
    if (read.status != LoadStatus::Loaded) {
        // A journal already in memory is dropped only when the file was moved aside; with the
        // other unsuccessful results it stays.
        if (read.status == LoadStatus::MovedAside)
            data.journal.clear();
        ClosingSteps(data, options, lookups, ctx);
        return result;
    }

    // The stored number can only raise the one in memory: 120 in the file against 150 leaves 150.
    // With a fixed bill number the stored one is ignored.
    if (content.SpinEdit_NomCheta > data.nextBillNumber && !options.fixedBillNumber)
        data.nextBillNumber = content.SpinEdit_NomCheta;

    const DateTime now = ctx.clock.SharedNow();
    // The hall in memory decides the size. Stored tables or slots beyond it are dropped, and hall
    // tables beyond the stored ones keep their state.
    const std::size_t tables = std::min(content.tables.size(), data.hall.size());
    for (std::size_t t = 0; t < tables; ++t) {
        auto& stored = content.tables[t];
        auto& table = data.hall[t];
        table.Prim = stored.Prim;
        const std::size_t slotCount = std::min(stored.PLStol.size(), table.PLStol.size());
        bool busy = false;
        for (std::size_t s = 0; s < slotCount; ++s) {
            ApplySlot(table.PLStol[s], std::move(stored.PLStol[s]), lookups, now);
            busy = busy || !table.PLStol[s].PLStol.empty();
        }
        if (busy)
            result.busyTables.push_back(static_cast<int>(t));
    }

    for (auto& k : content.journal) {
        k.IDpr.clear();
        // The lines are copied out, changed and put back as a new list, because journal records
        // can share their line lists.
        std::vector<AListStolB> lines = k.PLStol.get();
        for (auto& line : lines)
            line.Naim = line.Naim_nBl;
        k.PLStol = std::move(lines);
        data.journal.push_back(std::move(k));
    }

    // This must come last: dropping expired records saves at once, and a save before the merge
    // would overwrite the file with a hall that lacks the restored orders.
    ClosingSteps(data, options, lookups, ctx);
    return result;
}

}  // namespace tavlo
