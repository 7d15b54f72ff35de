#include "app/Startup.h"

#include "platform/Guarded.h"
#include "i18n/LanguageIndex.h"
#include "i18n/TextIds.h"
#include "storage/OperationLog.h"

#include <QDir>
#include <exception>

namespace tavlo {

namespace {

bool HasCashClosePassword(const Settings& s)
{
    return !s.text(SettingId::PasEdit_ParolZ).isEmpty() || !s.text(SettingId::PasEdit_ParolZ2).isEmpty();
}

}  // namespace

QString ServerRequiredNotice()
{
    return Tx(kTextConnectionFailed) + QLatin1Char(' ')
        + Tx(kTextServerRequired).arg(QString::fromUtf8(Settings::Describe(SettingId::CheckBox_ZaprRabProg).caption));
}

StartPlan ChooseStartScreen(const Settings& s)
{
    StartPlan plan;
    WorkModeId stored = static_cast<WorkModeId>(s.integer(SettingId::Value_Rezhim));
    if (s.flag(SettingId::CheckBox_RabM)) {
        plan.dedicated = true;
        stored = s.integer(SettingId::RadioBox_RabM) == 2 ? WorkModeId::Kitchen : WorkModeId::Waiter;
        for (int i = 0; i < 4; ++i)
            plan.toolbarEnabled[i] = false;
        plan.toolbarEnabled[static_cast<int>(stored)] = true;
        if (stored == WorkModeId::Waiter && s.flag(SettingId::CheckBox_ParolZ) && HasCashClosePassword(s))
            plan.toolbarEnabled[3] = true;
        plan.rollUpToolPanel = s.flag(SettingId::CheckBox_PanelUprvl);
    }
    if (!plan.dedicated && s.flag(SettingId::CheckBox_PokPriv)) {
        plan.showWelcome = true;
        return plan;
    }
    plan.showWelcome = false;
    switch (stored) {
    case WorkModeId::Admin:
        plan.mode = s.flag(SettingId::CheckBox_ParolA) ? WorkModeId::Waiter : WorkModeId::Admin;
        break;
    case WorkModeId::Kitchen:
        plan.mode = WorkModeId::Kitchen;
        break;
    case WorkModeId::CashClose:
        plan.mode = s.flag(SettingId::CheckBox_ParolZ) ? WorkModeId::Waiter : WorkModeId::CashClose;
        break;
    case WorkModeId::SettingsMode:
        plan.mode = s.flag(SettingId::CheckBox_ParolN) ? WorkModeId::Waiter : WorkModeId::SettingsMode;
        break;
    default:
        plan.mode = WorkModeId::Waiter;
        break;
    }
    return plan;
}

StartPlan RunWindowCreation(Workstation& ws, WindowHost& host, StartupSteps& steps)
{
    // 2. provisional working day; 3. default texts are the settings' defaults.
    ws.ComputeProvisionalWorkDay();
    // 4. window position and pages.
    host.PlaceWindowAndPages();
    // 5. lists (owned by the workstation) and alert windows.
    host.SizeAlertWindows();
    // 6. current records, quick dishes, palette.
    TopUpQuickDishes(ws.quickDishes);
    host.HidePictureListGroup();
    // 7. the hall exists from the workstation's construction: 301 tables, ten cleared slots each.
    // 8. folders.
    QDir().mkpath(ws.photoFolder());
    // 9. language from "yazik.txt", then the settings.
    const QString yazik = ws.filePath(QStringLiteral("yazik.txt"));
    int languageFromFile = ws.languageIndex;
    if (auto idx = ReadLanguageIndexFile(yazik)) {
        ws.languageIndex = *idx;
        languageFromFile = *idx;
    }
    Guarded("ApplyInterfaceLanguage", [&] { steps.ApplyInterfaceLanguage(ws); });
    Guarded("LoadSettings", [&] { steps.LoadSettings(ws); });
    // The server did not answer and the program is to end: nothing more is loaded or written.
    if (ws.db.endProgram) {
        // The user's own "No" needs no explanation; the setting's refusal does.
        if (ws.settings.flag(SettingId::CheckBox_ZaprRabProg))
            ws.prompter().ShowNotice(ServerRequiredNotice(), true);
        return StartPlan{};
    }
    // 10. establishment filter; next dish id in file mode.
    if (!ws.serverMode())
        ws.refs.nextLocalDishId = ws.refs.ComputeNextLocalDishId();
    // 11. current staff member, history; language again when the settings changed it.
    ws.MakeFirstStaffCurrent();
    Guarded("LoadHistory", [&] { steps.LoadHistory(ws); });
    if (ws.languageIndex != languageFromFile)
        Guarded("ApplyInterfaceLanguage", [&] { steps.ApplyInterfaceLanguage(ws); });
    // 12. a single menu for all establishments only makes sense with the shared database.
    if (!ws.serverMode())
        ws.settings.setFlag(SettingId::CheckBox_IspEdinMenu, false);
    // 13.-14.
    Guarded("ApplyReceiptTranslations", [&] { steps.ApplyReceiptTranslations(ws); });
    Guarded("PickReportFont", [&] { steps.PickReportFont(ws); });
    // 15. working day from the opening time.
    ws.ComputeWorkDay();
    // 16. camera.
    Guarded("OpenPhotoLogCamera", [&] { steps.OpenPhotoLogCamera(ws); });
    // 17. quick dishes, table controls, hall state, order line names.
    TopUpQuickDishes(ws.quickDishes);
    host.BuildTableControls();
    Guarded("LoadHallState", [&] { steps.LoadHallState(ws); });
    Guarded("RefreshOrderLineNames", [&] { steps.RefreshOrderLineNames(ws); });
    // 18. shown slots; table 0 selected unless waiters log in first.
    ws.RestoreShownSlots();
    if (!ws.settings.flag(SettingId::CheckBox_IspCvOfPar))
        host.SelectTable(0);
    // 19. kitchen roles; report output.
    Guarded("DecodeKitchenRoles", [&] { steps.DecodeKitchenRoles(ws); });
    host.SetReportOutputToScreen(false);
    // 20. automatic log-out interval.
    host.SetAutoLogoutInterval(static_cast<int>(ws.settings.integer(SettingId::SpinEdit_AutVihStolsI)) * 1000);
    // 21. bill counter.
    ws.FixBillCounter();
    // 22. full screen.
    if (ws.settings.flag(SettingId::CheckBox_BorderIcon))
        host.EnterFullScreen();
    // 23. options that need the shared database.
    ws.ForceFileModeOptions();
    // 24. settings to the window.
    host.ApplySettingsToWindow();
    // 25. card totals and birthday mails.
    Guarded("ResetCardTotalsIfDue", [&] { steps.ResetCardTotalsIfDue(ws); });
    Guarded("SendBirthdayMails", [&] { steps.SendBirthdayMails(ws); });
    // 26. skin, layout, clock.
    host.ApplySkinAndLayout();
    // 27. first screen.
    StartPlan plan = ChooseStartScreen(ws.settings);
    if (!plan.showWelcome)
        ws.WorkMode = plan.mode;
    return plan;
}

void RunFirstShowing(Workstation& ws, StartupSteps& steps)
{
    Guarded("WriteOperationLog", [&] { steps.WriteOperationLog(ws, kLogCodeProgramStarted); });
    if (ws.SettingsDirty)
        Guarded("SaveSettings", [&] { steps.SaveSettings(ws); });
    Guarded("OpenDevices", [&] { steps.OpenDevices(ws); });
}

void RunShutdown(Workstation& ws, StartupSteps& steps)
{
    // Closing is always allowed; the settings are saved before the window goes.
    Guarded("SaveSettings", [&] { steps.SaveSettings(ws); });
    Guarded("WriteOperationLog", [&] { steps.WriteOperationLog(ws, kLogCodeProgramEnded); });
    Guarded("ReleaseDevices", [&] { steps.ReleaseDevices(ws); });
    ws.closing = true;
    Guarded("SaveHallState", [&] { steps.SaveHallState(ws); });
    if (ws.serverMode()) {
        ws.WorkMode = WorkModeId::Waiter;
        Guarded("FinalSynchronisation", [&] { steps.FinalSynchronisation(ws); });
        // The final pass gave new orders their rows: the hall-state file must know them, or the
        // next start would save those orders a second time.
        Guarded("SaveHallState", [&] { steps.SaveHallState(ws); });
    }
    if (ws.serverMode())
        Guarded("CloseDatabase", [&] { steps.CloseDatabase(ws); });
}

}  // namespace tavlo
