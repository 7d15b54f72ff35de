#pragma once
// The workstation's devices: which ones the settings ask for, their creation at the first
// showing and their release at shutdown, and what a device sequence needs of the workstation.

#include "devices/DeviceFactory.h"

namespace tavlo {

class Workstation;

// The devices the settings ask for, on the backend named by the environment.
DeviceOptions DeviceOptionsOf(const Workstation& ws);
// The workstation's prompter, its operation log and a real pause.
DeviceContext DeviceContextOf(Workstation& ws);

// Creates the devices; a customer display becomes the workstation's display.
void OpenWorkstationDevices(Workstation& ws);
// Lets go of every device; the display goes back to the recording one.
void ReleaseWorkstationDevices(Workstation& ws);

}  // namespace tavlo
