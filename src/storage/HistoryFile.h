#pragma once
// Istr.tv9: the order history of a local-file workstation (paid bills, deleted dishes, day-close
// summaries, the staff time sheet and goods returns), kept for a number of days.

#include "storage/StateFiles.h"
#include "storage/StateRecords.h"

#include <QByteArray>

namespace tavlo {

inline constexpr char kHistoryFileName[] = "Istr.tv9";

using HistoryLists = records::HistoryContent;

// The uncompressed file content; texts are cut to their limits in `content`.
QByteArray EncodeHistory(HistoryLists& content);
// false (and `out` untouched) for another version; throws bin::FileFormatError for damage.
bool DecodeHistory(QByteArrayView content, HistoryLists& out);

struct HistoryOptions {
    bool serverMode = false;
    bool historyOn = false;      // CheckBox_IstorZakz
    int historyDays = 0;         // SpinEdit_IstorZakz
    int timeSheetDays = 0;       // Spin_TabelVremI
};

SaveResult SaveHistory(HistoryLists& lists, const HistoryOptions& options, const FileContext& ctx);
LoadStatus LoadHistory(HistoryLists& lists, const HistoryOptions& options, const FileContext& ctx,
                       QString* movedTo = nullptr);

// Drops the entries older than their kept days (as of `now`).
void PruneHistory(HistoryLists& lists, const HistoryOptions& options, DateTime now);

}  // namespace tavlo
