#pragma once
// The workstation: owns the hall, the settings, every list and the run-time state for the life of
// the process. The main window is a thin shell around it.

#include "catalogue/DatabaseCatalogueWriter.h"
#include "connection/ServerLink.h"
#include "devices/CustomerDisplay.h"
#include "devices/DeviceFactory.h"
#include "orders/OrderEditing.h"
#include "orders/OrderSync.h"
#include "app/SyncDesk.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompts.h"
#include "settings/SettingsFileRules.h"
#include "staff/StaffSession.h"
#include "model/Hall.h"
#include "model/Cash.h"
#include "model/ReferenceData.h"
#include "storage/Connection.h"
#include "storage/OperationLog.h"
#include "storage/StateRecords.h"
#include "model/Settings.h"

#include <QSize>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavlo {

enum class WorkModeId : int { Admin = 0, Waiter = 1, Kitchen = 2, CashClose = 3, SettingsMode = 4 };

// Fixed colours of the kitchen display's ticket panels, each with the time it was last used.
struct PaletteEntry {
    std::uint32_t color;  // 0x00BBGGRR
    DateTime lastUsed = 0;
};
constexpr int kPaletteSize = 39;
std::array<PaletteEntry, kPaletteSize> DefaultPalette();

class Workstation;

// The workstation's operation log: the local file with the options of the current settings.
class WorkstationLog final : public OperationLogSink {
public:
    explicit WorkstationLog(Workstation& ws) : ws_(ws) {}
    void Write(int code, bool withTable, double value, const QString& text, const QString& extra) override;

private:
    Workstation& ws_;
};

class Workstation {
public:
    Workstation(QString programFolder, Prompter& prompter, Clock& clock);

    Prompter& prompter() { return *prompter_; }
    Clock& clock() { return *clock_; }
    DateTime SharedNow() const { return clock_->SharedNow(); }

    // Server mode as set, unless this run fell back to the files because the server did not answer.
    bool serverMode() const { return ServerModeInForce(settings, db); }

    // Folders (absolute, with a trailing separator as the file code expects).
    QString programFolder() const { return programFolder_; }
    QString photoFolder() const { return programFolder_ + QString::fromLatin1(kPhotoFolderName); }
    QString photoLogFolder() const { return programFolder_ + QString::fromLatin1(kPhotoLogFolderName); }
    QString filePath(const QString& name) const { return programFolder_ + name; }

    // "ID_ZAV=" + establishment id: appended to every query of shared tables.
    QString EstablishmentFilter() const;

    // Bounds of the current working day.
    DateTime WorkDayStart = 0;
    DateTime WorkDayEnd = 0;
    void ComputeProvisionalWorkDay();
    void ComputeWorkDay();

    Settings settings;
    DatabaseLink db;  // the shared database: connection, workstation number, establishments
    Hall hall;
    ReferenceData refs;
    std::vector<AListKas> cashJournal;     // paid bills, deposits and withdrawals since the last day close
    records::HistoryContent history;       // order history of a local-file workstation
    bool HistoryDirty = false;

    // Closing time of the newest day close on record (0 when none).
    DateTime LastDayCloseTime() const;

    // The one way into the operation log.
    OperationLogSink& log() { return log_; }
    // What the steps of the shared database need of the workstation.
    ServerContext serverContext();
    // What Posl.tv9 holds of the workstation, and where and how it is read and written.
    SettingsState settingsState();
    SettingsIo settingsIo();
    // Start-up pruning of the operation log (local-file mode).
    void PruneOperationLog();
    std::vector<AListStolB> quickDishes;  // always topped up to 12 (TopUpQuickDishes)
    AListBl currentDish;                  // dish being edited or added
    AListOB currentStaff;                 // staff member entered into new orders
    std::array<PaletteEntry, kPaletteSize> palette = DefaultPalette();
    int CurrentTable = 0;
    int CurrentSlot = 0;
    WorkModeId WorkMode = WorkModeId::Waiter;
    int languageIndex = 0;  // interface language 0..15
    QString reportFont;     // font name for the reports; empty: none chosen
    bool SettingsDirty = false;
    bool HallDirty = false;
    bool closing = false;

    // The front office's log-in: who is logged in, what the front office allows, and the count of
    // wrong passwords in a row (the slow-down).
    StaffSession staffSession;
    FrontOfficeState frontOffice = OpenState(kTableCount);
    PasswordThrottle passwordThrottle;
    // The one password prompt of the guarded operations (refusals are logged, never the digits).
    bool CheckOperationPassword(const PasswordCheck& check);
    // An order or billing command's protection; the order protection is not asked of a member
    // logged in with personal log-in.
    bool CheckGuard(const PasswordGuard& guard);
    // The protection of an operation, with the session and the service code.
    PasswordCheck GuardOf(GuardedOperation op, const GuardFacts& facts = {}) const;
    // The log-in prompt's digits (empty: cancelled).
    QString AskIdentification();

    // The first staff record becomes the current staff member (none: cleared).
    void MakeFirstStaffCurrent();
    // Start-up step: every table shows its first slot with lines; the current order is table 0's.
    void RestoreShownSlots();
    // Start-up step: bill counter from the open orders when asked, and always within 0..999999.
    void FixBillCounter();
    // Options that need the shared database are off in file mode.
    void ForceFileModeOptions();

    AListStol& currentOrder() { return hall[CurrentTable].PLStol[CurrentSlot]; }

    // The display facing the guest; the recording simulator while no device is attached.
    std::unique_ptr<CustomerDisplay> customerDisplay = std::make_unique<RecordingCustomerDisplay>();
    // The fiscal registrar and card terminal of this run (app/DeviceDesk.h); a display device,
    // when one is used, is the customerDisplay above.
    DeviceSet devices;
    // The day close's Z report failed: "Повторить Z-отчёт" is offered until one succeeds.
    bool zReportPending = false;
    // The pause after a receipt or ticket for slow printers (SpinEdit_PausMChek); unset: a real
    // pause during which the window keeps painting.
    std::function<void(int ms)> printPause;
    FreeItemMemory freeItem;  // prefills the next "Добавить отдельно"
    // The roles the kitchen display shows: kitchen, bar, waiter, cashier.
    std::array<bool, 4> kitchenRoles{};

    // Open orders shared through the database: the versions last seen, the stamps, the link state.
    OrderSyncState sync;
    SyncHooks syncHooks;
    // The server did not answer the last call (server mode only).
    bool offline() const { return serverMode() && (sync.offline || !db.connection.isOpen()); }

    // Where menu edits are written at once: the shared database while it is in use, none in
    // local-file mode (the edits then reach the settings file with its next save).
    CatalogueWriter* catalogueWriter();

private:
    std::unique_ptr<DatabaseCatalogueWriter> catalogueWriter_;
    QString programFolder_;
    Prompter* prompter_;
    Clock* clock_;
    WorkstationLog log_{*this};
};

// The screen the hall scheme is shown on; without one (the tool) positions are only kept from
// going negative.
QSize SchemeScreenSize();

// Whole day of t.
inline DateTime WholeDay(DateTime t) { return static_cast<DateTime>(static_cast<long long>(t)); }

// Working day bounds for `now` when the establishment opens at `openTime` (fraction of a day):
// before the opening time the working day is the one that started yesterday.
struct WorkDayBounds {
    DateTime start;
    DateTime end;
};
WorkDayBounds WorkDayFor(DateTime now, DateTime openTime);

// Posl.tv9 of the workstation (see settings/SettingsFileRules.h).
bool SaveSettings(Workstation& ws, bool logEntry, const SettingsFileHooks& hooks = {});
SettingsLoadResult LoadSettings(Workstation& ws, const SettingsFileHooks& hooks = {});

}  // namespace tavlo
