/*
 * Turns the workstation's settings into device options, creates the devices and releases them
 * again. The customer display is held apart from the other devices: opening moves it into the
 * workstation, and releasing puts a recording display in its place.
 */
#include "app/DeviceDesk.h"

#include "app/Workstation.h"

namespace tavlo {

DeviceOptions DeviceOptionsOf(const Workstation& ws)
{
    using S = SettingId;
    const Settings& s = ws.settings;
    DeviceOptions o;
    o.registrar = s.flag(S::Check_IspFisReg);
    o.registrarFamily = static_cast<int>(s.integer(S::Radio_VibFisReg));
    o.passwords = {s.text(S::Value_FisRegOperator), s.text(S::Value_FisRegAdministrator), s.text(S::Value_FisRegPassword1)};
    o.terminal = s.flag(S::CheckBox_IspSposOpl) && s.flag(S::Check_IspPayCARD);
    o.display = s.flag(S::Check_IspDispPok);
    o.displayFamily = static_cast<int>(s.integer(S::Radio_VibDispPok));
    o.backend = DeviceBackendFromEnvironment();
    o.programFolder = ws.programFolder();
    return o;
}

DeviceContext DeviceContextOf(Workstation& ws)
{
    // The log callback refers to the workstation, so the context must not outlive it.
    return {ws.prompter(), [&ws](int kind, const QString& text) { ws.log().Write(kind, false, 0, text, QString()); },
            RealWait()};
}

void OpenWorkstationDevices(Workstation& ws)
{
    DeviceSet set = CreateDevices(DeviceOptionsOf(ws), ws.prompter());
    // The display is moved out before the set is stored, which leaves it a single owner.
    if (set.display)
        ws.customerDisplay = std::move(set.display);
    ws.devices = std::move(set);
}

void ReleaseWorkstationDevices(Workstation& ws)
{
    ws.devices = DeviceSet{};
    // Only a display backed by a device is replaced; another kind stays.
    if (dynamic_cast<DeviceCustomerDisplay*>(ws.customerDisplay.get()))
        ws.customerDisplay = std::make_unique<RecordingCustomerDisplay>();
}

}  // namespace tavlo
