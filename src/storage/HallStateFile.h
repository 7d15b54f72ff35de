#pragma once
// Stol.tv9: every table's note, every order slot with its lines, and optionally the cash journal,
// so that open orders and the till survive a restart.

#include "model/Cash.h"
#include "model/Customers.h"
#include "model/Hall.h"
#include "model/Staff.h"
#include "storage/StateFiles.h"
#include "storage/StateRecords.h"

#include <QByteArray>
#include <vector>

namespace tavlo {

inline constexpr char kHallStateFileName[] = "Stol.tv9";

// The uncompressed file content, header to trailer. Texts are cut to their limits in `content`.
QByteArray EncodeHallState(records::HallStateContent& content);
// Reads the content whole. Returns false (and leaves `out` alone) for another version; throws
// bin::FileFormatError for damaged content.
bool DecodeHallState(QByteArrayView content, records::HallStateContent& out);

struct HallStateOptions {
    bool serverMode = false;
    bool syncTimerRunning = false;   // server mode: the hall is saved only while it runs
    bool keepCashJournal = false;    // CheckBox_HranKas
    bool historyOn = false;          // CheckBox_IstorZakz
    int historyDays = 0;             // SpinEdit_IstorZakz
    bool fixedBillNumber = false;    // Check_NNomChetaB
};

// The workstation state the file mirrors.
struct HallStateData {
    Hall& hall;
    std::vector<AListKas>& journal;
    std::int32_t& nextBillNumber;    // SpinEdit_NomCheta
    bool& hallDirty;                 // HallDirty
};

// Used to make restored orders whole again.
struct HallStateLookups {
    const std::vector<AListOB>* staff = nullptr;
    const std::vector<AListKlSkid>* cards = nullptr;
    // Closing time of the last day close; journal records after it were never summarised and
    // are kept whatever their age.
    DateTime lastDayClose = 0;
};

struct HallStateLoad {
    LoadStatus status = LoadStatus::Missing;
    QString movedTo;
    std::vector<int> busyTables;     // tables that received orders: repaint them
};

SaveResult SaveHallState(HallStateData data, const HallStateOptions& options, const FileContext& ctx);
HallStateLoad LoadHallState(HallStateData data, const HallStateOptions& options, const HallStateLookups& lookups,
                            const FileContext& ctx);

}  // namespace tavlo
