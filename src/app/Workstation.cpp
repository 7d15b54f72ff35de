/*
 * Sets up the workstation's state and derives working values from it. The constructor only
 * prepares an empty hall, the quick dishes and the callback that later reloads shared data. The
 * start-up steps then correct what was loaded: the shown slots, the bill counter and the options
 * that file mode forces, so they have to run after the settings and the hall are in place. Other
 * methods hand parts of this state to the settings, server and log code. Password prompts go
 * through one gate, which shares a single throttle and logs refusals.
 */
#include "app/Workstation.h"

#include "catalogue/ReferenceLoad.h"
#include "hall/TableLayoutSync.h"
#include "i18n/TextIds.h"
#include "platform/Keyboard.h"
#include "storage/OperationLog.h"
#include "storage/SqlText.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace tavlo {

std::array<PaletteEntry, kPaletteSize> DefaultPalette()
{
    // Light, well separated colours (0x00BBGGRR) so that neighbouring ticket panels differ.
    static const std::uint32_t kColors[kPaletteSize] = {
        0xFFC0C0, 0xC0FFC0, 0xC0C0FF, 0xFFFFC0, 0xFFC0FF, 0xC0FFFF, 0xE0E0E0, 0xFFD8B0, 0xB0D8FF, 0xD8FFB0,
        0xFFB0D8, 0xB0FFD8, 0xD8B0FF, 0xF0F0A0, 0xA0F0F0, 0xF0A0F0, 0xC8E6FF, 0xFFE6C8, 0xE6FFC8, 0xE6C8FF,
        0xC8FFE6, 0xFFC8E6, 0xA0C0FF, 0xFFC0A0, 0xC0FFA0, 0xA0FFC0, 0xC0A0FF, 0xFFA0C0, 0xD0D0FF, 0xD0FFD0,
        0xFFD0D0, 0xB8E0E0, 0xE0B8E0, 0xE0E0B8, 0x99CCFF, 0xFFCC99, 0xCC99FF, 0x99FFCC, 0xCCFF99};
    // Each colour starts with last-used time 0. The bytes run blue, green, red: 0xFFC0C0 is a
    // light blue, not a pink. If kPaletteSize grows without new colours, the extra entries are
    // black.
    std::array<PaletteEntry, kPaletteSize> out{};
    for (int i = 0; i < kPaletteSize; ++i)
        out[i] = PaletteEntry{kColors[i], 0};
    return out;
}

// The folder ends in a slash whether or not the caller gave one: "C:/x" and "C:/x/" both become
// "C:/x/". The prompter and the clock are kept as plain pointers, so they must outlive the
// workstation.
Workstation::Workstation(QString programFolder, Prompter& prompter, Clock& clock)
    : programFolder_(QDir::cleanPath(programFolder) + QLatin1Char('/'))
    , prompter_(&prompter)
    , clock_(&clock)
{
    // Nothing is loaded yet, so the slots are cleared under default settings.
    for (auto& t : hall) {
        t = NewTable();
        for (auto& slot : t.PLStol)
            ClearOrderSlot(slot, true, true, settings);
    }
    TopUpQuickDishes(quickDishes);
    db.ctrlHeld = CtrlHeldNow;
    // Called once the establishment is found in the shared database (start-up, establishment
    // changes); in file mode the settings file's lists stay in use.
    db.loadReferenceData = [this] {
        // The mode is tested at each call, so a run that fell back to the files skips the reload.
        // The callback holds this object's address, so the workstation must not be moved.
        if (!serverMode())
            return;
        LoadReferenceData(serverContext(), refs, quickDishes);
        LoadTableLayout(db.connection, static_cast<int>(settings.integer(SettingId::Value_IDZav)), hall,
                        SchemeScreenSize());
    };
}

QSize SchemeScreenSize()
{
    // A run without a GUI application has no primary screen to ask for, hence the cast before the
    // query.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            return screen->size();
    constexpr int kUnbounded = 1 << 20;
    return QSize(kUnbounded, kUnbounded);
}

CatalogueWriter* Workstation::catalogueWriter()
{
    if (!serverMode() || !db.connection.isOpen())
        return nullptr;
    // Created on first use and kept for later calls. The workstation owns it, so callers must not
    // delete the pointer, and should ask again each time because the link may have closed since.
    if (!catalogueWriter_)
        catalogueWriter_ = std::make_unique<DatabaseCatalogueWriter>(db.connection, settings, *clock_);
    return catalogueWriter_.get();
}

QString Workstation::EstablishmentFilter() const
{
    // The tavlo:: prefix is needed: inside the class the member of the same name hides the free
    // function.
    return tavlo::EstablishmentFilter(static_cast<int>(settings.integer(SettingId::Value_IDZav)));
}

ServerContext Workstation::serverContext()
{
    return ServerContext{settings, SettingsDirty, db, *prompter_, *clock_, programFolder_, log_};
}

WorkDayBounds WorkDayFor(DateTime now, DateTime openTime)
{
    // Times are days with a fraction. With opening at 10:00 (about 0.4167) and now = 100.25, the
    // start 100.4167 lies ahead and moves back to 99.4167. The end is 101 - 0.00001, just under a
    // second before the coming midnight.
    const DateTime day = WholeDay(now);
    DateTime start = day + openTime;
    if (now < start)
        start -= 1.0;
    return {start, WholeDay(now + 1) - 0.00001};
}

void Workstation::ComputeProvisionalWorkDay()
{
    // The clock is read once, so both bounds belong to the same day even around midnight. The
    // opening time is left out here; ComputeWorkDay brings it in and overwrites both values.
    const DateTime now = SharedNow();
    WorkDayStart = WholeDay(now);
    WorkDayEnd = WholeDay(now + 1) - 0.00001;
}

void Workstation::ComputeWorkDay()
{
    double open = settings.number(SettingId::TimeEdit_NachRab);
    // A stored time that is not a number, is negative or reaches a full day is replaced by 10:00.
    if (!std::isfinite(open) || open < 0 || open >= 1)
        open = 10.0 / 24.0;
    const auto b = WorkDayFor(SharedNow(), open);
    WorkDayStart = b.start;
    WorkDayEnd = b.end;
}

SettingsState Workstation::settingsState()
{
    return SettingsState{settings, hall, refs, quickDishes, SettingsDirty};
}

SettingsIo Workstation::settingsIo()
{
    return SettingsIo{programFolder_, *prompter_, *clock_, [this] { return serverMode(); }};
}

void Workstation::MakeFirstStaffCurrent()
{
    // This is a copy: later changes to the staff list do not reach currentStaff until it is set
    // again.
    currentStaff = refs.AListOB.empty() ? AListOB{} : refs.AListOB.front();
}

void Workstation::RestoreShownSlots()
{
    for (auto& t : hall) {
        for (int s = 0; s < kSlotCount; ++s) {
            // The first slot with lines wins. A table without any keeps its stored PozZak, which
            // the check after the loop resets when it is above 9.
            if (!t.PLStol[s].PLStol.empty()) {
                t.PozZak = static_cast<std::uint8_t>(s);
                break;
            }
        }
        if (t.PozZak > 9)
            t.PozZak = 0;
    }
    CurrentTable = 0;
    // Read after the loop, when table 0's slot has been settled.
    CurrentSlot = hall[0].PozZak;
}

void Workstation::FixBillCounter()
{
    if (settings.flag(SettingId::Check_NNomChetaB)) {
        // Starts at 0, so a hall without bill numbers resets the counter to 0.
        std::int32_t largest = 0;
        for (const auto& t : hall)
            for (const auto& slot : t.PLStol)
                largest = std::max(largest, slot.NChek);
        settings.setInteger(SettingId::SpinEdit_NomCheta, largest);
    }
    // Read back after the step above, so a number taken from an order is checked too: 1000000
    // becomes 0, not 999999.
    const auto n = settings.integer(SettingId::SpinEdit_NomCheta);
    if (n < 0 || n > 999999)
        settings.setInteger(SettingId::SpinEdit_NomCheta, 0);
}

void Workstation::ForceFileModeOptions()
{
    if (serverMode())
        return;
    settings.setFlag(SettingId::CheckBox_OtmKuh, false);
    settings.setFlag(SettingId::CheckBox_ZakrZak, false);
    settings.setFlag(SettingId::CheckBox_ZakrZakSoob, false);
    // Unlike the three above, this one is forced on, which also hides the button for sending
    // orders by hand in RowButtonsVisible.
    settings.setFlag(SettingId::CheckBox_AvtoDobav, true);
}

DateTime Workstation::LastDayCloseTime() const
{
    // The whole list is searched, so the day closes need not be in time order.
    DateTime last = 0;
    for (const auto& z : history.dayCloses)
        last = std::max(last, z.VremZkr);
    return last;
}

namespace {
OperationLogOptions LogOptions(const Workstation& ws)
{
    OperationLogOptions o;
    o.serverMode = ws.serverMode();
    o.enabled = ws.settings.flag(SettingId::CheckBox_VestiLog);
    o.keepDays = static_cast<int>(ws.settings.integer(SettingId::SpinEdit_VestiLogD));
    o.photoLog = ws.settings.flag(SettingId::CheckBox_VestiFotoLog);
    return o;
}
}  // namespace

void WorkstationLog::Write(int code, bool withTable, double value, const QString& text, const QString& extra)
{
    // The sink is built anew for each entry, so changed log settings apply from the next entry on.
    OperationLogFileSink(ws_.programFolder(), LogOptions(ws_), ws_.clock()).Write(code, withTable, value, text, extra);
}

namespace {

PasswordGate GateOf(Workstation& ws)
{
    // The gate lives for one call, but the throttle belongs to the workstation, so wrong entries
    // add up across prompts.
    return PasswordGate(ws.prompter(), ws.clock(), ws.passwordThrottle, [&ws](GuardedOperation op) {
        ws.log().Write(kLogCodePasswordRefused, false, 0, Tx(kTextPasswordRefusedLog) + QStringLiteral(" - ") + OperationName(op),
                       QString());
    });
}

}  // namespace

bool Workstation::CheckOperationPassword(const PasswordCheck& check)
{
    return GateOf(*this).Check(check);
}

bool Workstation::CheckGuard(const PasswordGuard& guard)
{
    // An exempt member passes without a prompt; guards not marked as order protection skip this
    // test.
    if (guard.orderProtection && OrderProtectionExempt(settings, staffSession))
        return true;
    return CheckOperationPassword({guard.on, guard.password1, guard.password2, QString(), guard.operation});
}

PasswordCheck Workstation::GuardOf(GuardedOperation op, const GuardFacts& facts) const
{
    return tavlo::GuardOf(op, settings, staffSession, facts, settings.text(SettingId::Value_ServiceCode));
}

QString Workstation::AskIdentification()
{
    return GateOf(*this).AskIdentification();
}

void Workstation::PruneOperationLog()
{
    tavlo::PruneOperationLog(programFolder_, LogOptions(*this), *clock_);
}

bool SaveSettings(Workstation& ws, bool logEntry, const SettingsFileHooks& hooks)
{
    SettingsState st = ws.settingsState();
    // The SettingsState argument selects the settings code's overload, so this is not a call to
    // itself.
    return SaveSettings(st, ws.settingsIo(), logEntry, hooks);
}

SettingsLoadResult LoadSettings(Workstation& ws, const SettingsFileHooks& hooks)
{
    SettingsState st = ws.settingsState();
    return LoadSettings(st, ws.settingsIo(), hooks);
}

}  // namespace tavlo
