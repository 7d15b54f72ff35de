#pragma once
// Creates the devices the settings ask for, on the chosen backend (devices/DeviceBackend.h). A
// device that cannot be opened is reported once and stays off for the rest of the run.

#include "devices/CustomerDisplayDevice.h"
#include "devices/FiscalRegistrar.h"

#include <QString>
#include <memory>

namespace tavlo {

class Prompter;

// The built-in backend: the simulators, journaling under <program folder>/devices/.
inline constexpr char kSimulatorBackend[] = "simulator";
// Environment variable that names the backend; unset: the simulators.
inline constexpr char kDeviceBackendVariable[] = "TAVLO_DEVICE_BACKEND";

struct DeviceOptions {
    bool registrar = false;      // Check_IspFisReg
    int registrarFamily = 0;     // Radio_VibFisReg
    RegistrarPasswords passwords;
    bool terminal = false;       // CheckBox_IspSposOpl with Check_IspPayCARD
    bool display = false;        // Check_IspDispPok
    int displayFamily = 0;       // Radio_VibDispPok
    QString backend = QString::fromLatin1(kSimulatorBackend);
    QString programFolder;       // where the simulators keep their journals

    bool operator==(const DeviceOptions&) const = default;
};

// The backend named by the environment, else the simulators.
QString DeviceBackendFromEnvironment();

struct DeviceSet {
    std::unique_ptr<FiscalRegistrar> registrar;
    std::unique_ptr<CardTerminal> terminal;
    std::unique_ptr<DeviceCustomerDisplay> display;
    // The devices only pretend (the simulators): screens and papers say so.
    bool training = false;
    // What the set was created for.
    DeviceOptions options;

    bool any() const { return registrar || terminal || display; }
};

// Every device asked for. A backend that cannot be loaded gives the "driver not installed"
// notice once and leaves every device off; a device the backend cannot open gives its own notice
// once and stays off.
DeviceSet CreateDevices(const DeviceOptions& options, Prompter& prompter);

}  // namespace tavlo
