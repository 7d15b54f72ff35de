/*
 * Keeps five history lists in one compressed file for a workstation that is not in server mode.
 * Saving encodes, packs and writes the lists, or removes the file when there is nothing to keep.
 * Loading decodes into separate lists, prunes them by age and only then replaces the caller's.
 * Saving does not prune, so a caller that wants old entries gone from the file prunes before it
 * saves.
 */
#include "storage/HistoryFile.h"

#include "storage/RecordVisitors.h"
#include "storage/SafeFile.h"

#include <QFile>
#include <algorithm>

namespace tavlo {

namespace {

template <class T, class Pred>
void DropIf(std::vector<T>& items, Pred pred)
{
    items.erase(std::remove_if(items.begin(), items.end(), pred), items.end());
}

// Every list must be empty, since this answer leads to removal of the whole file.
bool IsEmpty(const HistoryLists& lists)
{
    return lists.history.empty() && lists.deleted.empty() && lists.dayCloses.empty() && lists.timeSheet.empty()
        && lists.returns.empty();
}

}  // namespace

QByteArray EncodeHistory(HistoryLists& content)
{
    bin::Writer w;
    w.header();
    bin::WriteVisitor v(w);
    records::HistoryBody(v, content);
    w.trailer();
    return w.take();
}

bool DecodeHistory(QByteArrayView content, HistoryLists& out)
{
    bin::Reader r(content);
    if (!r.header())
        return false;
    // Reading into a local keeps the caller's lists intact if the body or the trailer throws.
    HistoryLists c;
    bin::ReadVisitor v(r);
    records::HistoryBody(v, c);
    r.trailer();
    for (auto& k : c.history) {
        std::vector<AListStolB> lines = k.PLStol.get();
        for (auto& line : lines)
            line.Naim = line.Naim_nBl;
        k.PLStol = std::move(lines);
    }
    out = std::move(c);
    return true;
}

void PruneHistory(HistoryLists& lists, const HistoryOptions& options, DateTime now)
{
    // The comparison is strict: with 30 days kept and now at 1000, an entry dated 970 stays and
    // one dated 969.9 goes. The time sheet has its own number of days.
    const double keep = options.historyDays;
    DropIf(lists.history, [&](const AListKas& k) { return k.Dat + keep < now; });
    DropIf(lists.deleted, [&](const AListUdalBl& d) { return d.DatUdl + keep < now; });
    DropIf(lists.dayCloses, [&](const AListZDen& z) { return z.KasDen + keep < now; });
    DropIf(lists.returns, [&](const AListVozvBl& r) { return r.DAT + keep < now; });
    const double keepSheet = options.timeSheetDays;
    DropIf(lists.timeSheet, [&](const AListTabelVrem& t) { return t.DatRegP + keepSheet < now; });
}

SaveResult SaveHistory(HistoryLists& lists, const HistoryOptions& options, const FileContext& ctx)
{
    if (options.serverMode || !options.historyOn)
        return SaveResult::NotDue;
    const QString path = ctx.path(QString::fromLatin1(kHistoryFileName));
    bool written = false;
    if (IsEmpty(lists)) {
        // A missing file loads as an empty history; an old file left in place would bring back
        // what was cleared.
        written = !QFile::exists(path) || QFile::remove(path);
    } else {
        // Encoding cuts the texts in the caller's own lists, so memory afterwards matches what the
        // file holds.
        written = WriteFileSafely(path, bin::PackAnySize(EncodeHistory(lists)));
    }
    if (!written) {
        return SaveResult::Failed;
    }
    return SaveResult::Saved;
}

LoadStatus LoadHistory(HistoryLists& lists, const HistoryOptions& options, const FileContext& ctx, QString* movedTo)
{
    if (options.serverMode || !options.historyOn)
        return LoadStatus::Missing;
    HistoryLists content;
    // One day close makes a file of 60 bytes: only decoding tells damaged from small.
    const CompressedRead read =
        ReadCompressedFile(ctx.path(QString::fromLatin1(kHistoryFileName)), ctx,
                           [&content](QByteArrayView plain) { return DecodeHistory(plain, content); });
    if (read.status == LoadStatus::Missing)
        return LoadStatus::Missing;
    if (read.status == LoadStatus::MovedAside) {
        if (movedTo)
            *movedTo = read.movedTo;
        // A file moved aside empties the lists, whereas a missing one leaves them as they were.
        lists = {};
        return LoadStatus::MovedAside;
    }
    // Pruning touches the decoded lists only; expired entries remain in the file until the next
    // save.
    PruneHistory(content, options, ctx.clock.SharedNow());
    lists = std::move(content);
    return LoadStatus::Loaded;
}

}  // namespace tavlo
