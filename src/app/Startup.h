#pragma once
// The order in which the workstation comes up and goes down. The core steps live here; the
// window's own steps are called through WindowHost so the sequence keeps its order.

#include "app/Workstation.h"

#include <array>
#include <functional>

namespace tavlo {

// What the window does with its first screen.
struct StartPlan {
    bool showWelcome = true;                 // stay on the welcome page
    WorkModeId mode = WorkModeId::Waiter;    // the mode to open otherwise
    bool dedicated = false;                  // CheckBox_RabM
    std::array<bool, 5> toolbarEnabled{true, true, true, true, true};
    bool rollUpToolPanel = false;
};

StartPlan ChooseStartScreen(const Settings& s);

// Said before the program ends because the server is down and the settings forbid working
// without it.
QString ServerRequiredNotice();

// The window's part of start-up and shutdown.
class WindowHost {
public:
    virtual ~WindowHost() = default;
    virtual void PlaceWindowAndPages() {}       // position, welcome page, settings page 0
    virtual void SizeAlertWindows() {}
    virtual void HidePictureListGroup() {}
    virtual void BuildTableControls() {}
    virtual void SelectTable(int /*table*/) {}
    virtual void SetReportOutputToScreen(bool /*screen*/) {}
    virtual void SetAutoLogoutInterval(int /*ms*/) {}
    virtual void EnterFullScreen() {}
    virtual void ApplySettingsToWindow() {}    // menus and settings pages
    virtual void ApplySkinAndLayout() {}       // skin, button row, table grid, status bar clock
};

// What the window lends the steps of the other subsystems: its synchronisation timer
// (TimerAnalizDB) and its layout. Every member may be left empty.
struct WindowLink {
    std::function<void()> pauseSync;
    std::function<void()> resumeSync;  // restarts the timer when synchronisation is allowed
    std::function<void(int seconds)> setSyncInterval;
    std::function<bool()> syncRunning;
    std::function<void(Settings&)> takeLayout;         // before the settings are saved
    std::function<void(const Settings&)> applyLayout;  // once they are loaded
};

// Steps owned by other subsystems. Each is called at its place in the sequence; until its
// subsystem exists it does nothing.
class StartupSteps {
public:
    virtual ~StartupSteps() = default;
    // The window hands over its part before the first step runs.
    virtual void AttachWindow(const WindowLink&) {}
    virtual void ApplyInterfaceLanguage(Workstation&) {}
    // Settings file; in server mode it also connects and loads the reference data.
    virtual void LoadSettings(Workstation&) {}
    virtual void LoadHistory(Workstation&) {}
    // The history file after a change of it (a deleted-dish record).
    virtual void SaveHistory(Workstation&) {}
    virtual void ApplyReceiptTranslations(Workstation&) {}
    virtual void PickReportFont(Workstation&) {}
    virtual void OpenPhotoLogCamera(Workstation&) {}
    virtual void LoadHallState(Workstation&) {}
    virtual void RefreshOrderLineNames(Workstation&) {}
    virtual void DecodeKitchenRoles(Workstation&) {}
    virtual void ResetCardTotalsIfDue(Workstation&) {}
    virtual void SendBirthdayMails(Workstation&) {}
    // First showing.
    virtual void WriteOperationLog(Workstation&, int /*code*/) {}
    virtual void SaveSettings(Workstation&) {}
    // The explicit save command of the tool bar: the save is also logged (entry 19).
    virtual void SaveSettingsByCommand(Workstation& ws) { SaveSettings(ws); }
    virtual void OpenDevices(Workstation&) {}
    // Work-mode switches. The orders' database writes ("save if needed") and one synchronisation
    // pass with the shared database; filled in by the order subsystem.
    virtual void SaveOrdersIfNeeded(Workstation&) {}
    virtual void SynchronisationPass(Workstation&) {}
    // Shutdown.
    virtual void ReleaseDevices(Workstation&) {}
    virtual void SaveHallState(Workstation&) {}
    virtual void FinalSynchronisation(Workstation&) {}
    virtual void CloseDatabase(Workstation&) {}
};

// Window creation after the network-drive check: every step in order. Returns the first screen.
StartPlan RunWindowCreation(Workstation& ws, WindowHost& host, StartupSteps& steps);

// First showing (once per process), before the devices: log entry 1, dirty settings saved.
void RunFirstShowing(Workstation& ws, StartupSteps& steps);

// Shutdown: log entry 2, timers stopped by the window, hall state saved, last synchronisation in
// server mode, settings saved, database closed. Errors of each step are contained.
void RunShutdown(Workstation& ws, StartupSteps& steps);

}  // namespace tavlo
