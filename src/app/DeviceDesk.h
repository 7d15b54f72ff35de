#pragma once
// The workstation's devices: which ones the settings ask for, their creation at the first
// showing and again when the settings change them, their release at shutdown, which of them are
// in use, the training mark of the simulators, and what a device sequence needs of the
// workstation.

#include "devices/DeviceFactory.h"

namespace tavlo {

class Workstation;

// The devices the settings ask for, on the backend named by the environment.
DeviceOptions DeviceOptionsOf(const Workstation& ws);
// The workstation's prompter, its operation log and a real pause.
DeviceContext DeviceContextOf(Workstation& ws);

// Creates the devices; a customer display becomes the workstation's display. A device that
// cannot be opened is told once and is off for the run.
void OpenWorkstationDevices(Workstation& ws);
// After the settings were applied: the devices again when what they ask for changed.
void ReopenWorkstationDevicesIfChanged(Workstation& ws);
// Lets go of every device; the display goes back to the recording one.
void ReleaseWorkstationDevices(Workstation& ws);

// A registrar (card terminal) that is switched on and open for this run. One switched on that
// could not be opened counts as off: the till then works as without it.
bool RegistrarInUse(const Workstation& ws);
bool TerminalInUse(const Workstation& ws);

// The plain mark every screen that takes money and every printed receipt, slip and report carry
// while a training device (the simulators) stands in for the registrar or the card terminal: one
// line per such device, empty when none.
QString TrainingMark(const Workstation& ws);

}  // namespace tavlo
