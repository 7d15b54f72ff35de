#pragma once
// The start-up and shutdown steps of the other subsystems, in one place. Each step calls its
// subsystem; a step whose subsystem is not part of the program yet does nothing.

#include "app/Startup.h"
#include "storage/SettingsFile.h"

namespace tavlo {

class WorkstationSteps : public StartupSteps {
public:
    void AttachWindow(const WindowLink& window) override { window_ = window; }
    void ApplyInterfaceLanguage(Workstation& ws) override;
    void LoadSettings(Workstation& ws) override;
    void LoadHistory(Workstation& ws) override;
    void PickReportFont(Workstation& ws) override;
    void LoadHallState(Workstation& ws) override;
    void RefreshOrderLineNames(Workstation& ws) override;
    void WriteOperationLog(Workstation& ws, int code) override;
    void SaveSettings(Workstation& ws) override;
    void SaveSettingsByCommand(Workstation& ws) override;
    void SaveHallState(Workstation& ws) override;
    void CloseDatabase(Workstation& ws) override;
    void SaveHistory(Workstation& ws) override;
    void OpenDevices(Workstation& ws) override;
    void ReleaseDevices(Workstation& ws) override;
    void SaveOrdersIfNeeded(Workstation& ws) override;
    void SynchronisationPass(Workstation& ws) override;
    void FinalSynchronisation(Workstation& ws) override;
    void DecodeKitchenRoles(Workstation& ws) override;

private:
    // The settings file's links to the log, the window and its synchronisation timer.
    SettingsFileHooks FileHooks(Workstation& ws) const;
    // Posl.tv9 (with log entry 19 when asked) and the login and establishment details.
    void saveSettings(Workstation& ws, bool logEntry);
    bool SyncRunning() const { return window_.syncRunning && window_.syncRunning(); }

    WindowLink window_;
};

}  // namespace tavlo
