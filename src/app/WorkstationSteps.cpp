#include "app/WorkstationSteps.h"

#include "app/DeviceDesk.h"
#include "app/KitchenDesk.h"
#include "app/SyncDesk.h"

#include "catalogue/ReferenceLoad.h"
#include "connection/ServerLink.h"
#include "i18n/TextIds.h"
#include "reports/ReportHeader.h"
#include "storage/HallStateFile.h"
#include "storage/HistoryFile.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

namespace tavlo {

void WorkstationSteps::OpenDevices(Workstation& ws) { OpenWorkstationDevices(ws); }

void WorkstationSteps::ReleaseDevices(Workstation& ws) { ReleaseWorkstationDevices(ws); }

void WorkstationSteps::ApplyInterfaceLanguage(Workstation&)
{
    // Only the built-in Russian table exists so far; other languages replace it here.
    SetActiveTexts(TextTable::Russian());
}

SettingsFileHooks WorkstationSteps::FileHooks(Workstation& ws) const
{
    SettingsFileHooks hooks;
    hooks.connectAndFindEstablishment = [&ws] { return ConnectAndFindEstablishment(ws.serverContext()); };
    // Entries 14 and 15 carry the dish id, its name and its stop-list count.
    hooks.writeLog = [&ws](int code, const QStringList& d) {
        ws.log().Write(code, false, d.value(0).toInt(), d.value(1), d.value(2));
    };
    hooks.pruneLog = [&ws] { ws.PruneOperationLog(); };
    hooks.pauseSync = window_.pauseSync;
    hooks.resumeSync = window_.resumeSync;
    hooks.setSyncInterval = window_.setSyncInterval;
    hooks.takeWindowLayout = window_.takeLayout;
    hooks.applyWindowLayout = window_.applyLayout;
    return hooks;
}

void WorkstationSteps::LoadSettings(Workstation& ws)
{
    SettingsFileHooks hooks = FileHooks(ws);
    // A fresh installation has no settings file yet: the "cannot open" notice waits two days.
    const QFileInfo program(QCoreApplication::applicationFilePath());
    if (program.exists())
        hooks.programFileTime = ToDayCount(program.lastModified());
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            hooks.screenSize = screen->size();
    tavlo::LoadSettings(ws, hooks);
    // The login is not in Posl.tv9; in file mode the settings page still shows the stored one.
    LoadDbCredentials(ws.programFolder(), ws.settings);
}
namespace {

HallStateOptions HallOptions(const Workstation& ws, bool force, bool syncRunning)
{
    const auto& s = ws.settings;
    HallStateOptions o;
    o.serverMode = ws.serverMode();
    // In server mode the periodic save only runs with the synchronisation; at exit it always runs.
    o.syncTimerRunning = force || !ws.serverMode() || syncRunning;
    o.keepCashJournal = s.flag(SettingId::CheckBox_HranKas);
    o.historyOn = s.flag(SettingId::CheckBox_IstorZakz);
    o.historyDays = static_cast<int>(s.integer(SettingId::SpinEdit_IstorZakz));
    o.fixedBillNumber = s.flag(SettingId::Check_NNomChetaB);
    return o;
}

HistoryOptions HistOptions(const Workstation& ws)
{
    const auto& s = ws.settings;
    HistoryOptions o;
    o.serverMode = ws.serverMode();
    o.historyOn = s.flag(SettingId::CheckBox_IstorZakz);
    o.historyDays = static_cast<int>(s.integer(SettingId::SpinEdit_IstorZakz));
    o.timeSheetDays = static_cast<int>(s.integer(SettingId::Spin_TabelVremI));
    return o;
}

FileContext Context(Workstation& ws)
{
    return FileContext{ws.programFolder(), ws.clock()};
}

// The user hears of a file that could not be read or written; the files themselves tell nobody.
void ReportSetAside(Workstation& ws, const QString& fileName, const QString& movedTo)
{
    if (movedTo.isEmpty())
        ws.prompter().ShowNotice(Tx(kTextFileUnreadable).arg(fileName), true);
    else
        ws.prompter().ShowNotice(Tx(kTextFileSetAside).arg(fileName, QFileInfo(movedTo).fileName()), true);
}

void ReportSave(Workstation& ws, SaveResult r)
{
    if (r == SaveResult::Failed)
        ws.prompter().ShowNotice(Tx(kTextSaveFailed), true);
}

}  // namespace

void WorkstationSteps::PickReportFont(Workstation& ws)
{
    // The fonts are known to a GUI application only; the tool keeps no report font.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    ws.reportFont = ReportFontFromIndex(ws.settings.integer(SettingId::FontComboBox_ShriftOtch),
                                        QFontDatabase::families());
}

void WorkstationSteps::LoadHistory(Workstation& ws)
{
    QString movedTo;
    if (tavlo::LoadHistory(ws.history, HistOptions(ws), Context(ws), &movedTo) == LoadStatus::MovedAside)
        ReportSetAside(ws, QString::fromLatin1(kHistoryFileName), movedTo);
}

void WorkstationSteps::SaveHistory(Workstation& ws)
{
    const SaveResult r = tavlo::SaveHistory(ws.history, HistOptions(ws), Context(ws));
    ReportSave(ws, r);
    if (r == SaveResult::Saved)
        ws.HistoryDirty = false;
}
void WorkstationSteps::LoadHallState(Workstation& ws)
{
    std::int32_t bill = static_cast<std::int32_t>(ws.settings.integer(SettingId::SpinEdit_NomCheta));
    HallStateLookups lookups;
    lookups.staff = &ws.refs.AListOB;
    lookups.cards = &ws.refs.AListKlSkid;
    lookups.lastDayClose = ws.LastDayCloseTime();
    const HallStateLoad r = tavlo::LoadHallState(HallStateData{ws.hall, ws.cashJournal, bill, ws.HallDirty},
                                                 HallOptions(ws, false, false), lookups, Context(ws));
    if (r.status == LoadStatus::MovedAside)
        ReportSetAside(ws, QString::fromLatin1(kHallStateFileName), r.movedTo);
    ws.settings.setInteger(SettingId::SpinEdit_NomCheta, bill);
}
void WorkstationSteps::RefreshOrderLineNames(Workstation& ws)
{
    // The receipt-language choice is not kept yet: every line shows the dish's own name.
    constexpr int kNoReceiptLanguage = 0;
    tavlo::RefreshOrderLineNames(ws.hall, static_cast<int>(ws.settings.integer(SettingId::SpinEdit_KolStolik)),
                                 ws.refs.AListMYBl, kNoReceiptLanguage, ws.serverMode());
}
void WorkstationSteps::WriteOperationLog(Workstation& ws, int code)
{
    ws.log().Write(code, false, 0, QString(), QString());
}
void WorkstationSteps::SaveSettings(Workstation& ws)
{
    saveSettings(ws, false);
}
void WorkstationSteps::SaveSettingsByCommand(Workstation& ws)
{
    saveSettings(ws, true);
}
void WorkstationSteps::saveSettings(Workstation& ws, bool logEntry)
{
    tavlo::SaveSettings(ws, logEntry, FileHooks(ws));
    SaveDatabaseSettings(ws.serverContext());
}
void WorkstationSteps::DecodeKitchenRoles(Workstation& ws)
{
    tavlo::DecodeKitchenRoles(ws);
}

void WorkstationSteps::SaveOrdersIfNeeded(Workstation& ws)
{
    tavlo::SaveIfNeeded(ws);
}
void WorkstationSteps::SynchronisationPass(Workstation& ws)
{
    RunSyncPass(ws);
}
void WorkstationSteps::FinalSynchronisation(Workstation& ws)
{
    // What is still unsaved goes to the database before the connection closes.
    RunSyncPass(ws, true);
}
void WorkstationSteps::CloseDatabase(Workstation& ws)
{
    tavlo::CloseDatabase(ws.clock(), ws.db);
}
void WorkstationSteps::SaveHallState(Workstation& ws)
{
    std::int32_t bill = static_cast<std::int32_t>(ws.settings.integer(SettingId::SpinEdit_NomCheta));
    // At exit the hall is saved whatever the timers are doing.
    ReportSave(ws, tavlo::SaveHallState(HallStateData{ws.hall, ws.cashJournal, bill, ws.HallDirty},
                                        HallOptions(ws, ws.closing, SyncRunning()), Context(ws)));
    if (ws.HistoryDirty)
        SaveHistory(ws);
}

}  // namespace tavlo
