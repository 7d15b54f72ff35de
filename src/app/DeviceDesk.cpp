/*
 * Keeps the workstation's devices in step with its settings. The settings and environment are
 * gathered into a DeviceOptions, the devices are made from it, and the same structure is compared
 * later to decide whether they must be made again. The queries combine a settings flag with the
 * device actually held.
 */
#include "app/DeviceDesk.h"

#include "app/Workstation.h"
#include "i18n/TextIds.h"

namespace tavlo {

using S = SettingId;

DeviceOptions DeviceOptionsOf(const Workstation& ws)
{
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
    // The log callback keeps a reference to the workstation, so the context must not outlive it.
    return {ws.prompter(), [&ws](int kind, const QString& text) { ws.log().Write(kind, false, 0, text, QString()); },
            RealWait()};
}

void OpenWorkstationDevices(Workstation& ws)
{
    // The old devices go first: a driver may hold its port.
    ReleaseWorkstationDevices(ws);
    DeviceSet set = CreateDevices(DeviceOptionsOf(ws), ws.prompter());
    // The display moves to the workstation before the rest of the set is stored.
    if (set.display)
        ws.customerDisplay = std::move(set.display);
    ws.devices = std::move(set);
}

void ReopenWorkstationDevicesIfChanged(Workstation& ws)
{
    // Unchanged options leave open devices alone, so applying unrelated settings does not
    // interrupt them.
    if (DeviceOptionsOf(ws) != ws.devices.options)
        OpenWorkstationDevices(ws);
}

void ReleaseWorkstationDevices(Workstation& ws)
{
    ws.devices = DeviceSet{};
    // Replaces a device display only; any other kind stays as it is.
    if (dynamic_cast<DeviceCustomerDisplay*>(ws.customerDisplay.get()))
        ws.customerDisplay = std::make_unique<RecordingCustomerDisplay>();
}

bool RegistrarInUse(const Workstation& ws)
{
    return ws.settings.flag(S::Check_IspFisReg) && ws.devices.registrar;
}

bool TerminalInUse(const Workstation& ws)
{
    const Settings& s = ws.settings;
    return s.flag(S::CheckBox_IspSposOpl) && s.flag(S::Check_IspPayCARD) && ws.devices.terminal;
}

QString TrainingMark(const Workstation& ws)
{
    if (!ws.devices.training)
        return {};
    QStringList lines;
    if (RegistrarInUse(ws))
        lines << Tx(kTextTrainingRegistrar);
    if (TerminalInUse(ws))
        lines << Tx(kTextTrainingTerminal);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace tavlo
