#pragma once
// Where the device drivers come from. The program asks a backend for the driver of each device it
// uses and drives it only through the interfaces of DeviceInterfaces.h, so a driver for real
// hardware is added as a backend without touching the payment or cash code.
//
// The built-in backend "simulator" keeps a journal of every call (tests, training, demonstrations)
// and is a training backend: nothing fiscal happens and no card is charged, so the program marks
// every screen that takes money and every printed receipt, slip and report while it is in use.
// Any other name in TAVLO_DEVICE_BACKEND is a shared library, given by its path or as NAME for
// "tavlo-devices-NAME" beside the program or on the library path, built against these headers and
// exporting
//     extern "C" tavlo::DeviceBackend* tavlo_device_backend_v1(const char* programFolderUtf8);
// which returns a new backend (null when it cannot work at all).

#include "devices/DeviceInterfaces.h"

#include <QString>
#include <memory>

namespace tavlo {

class DeviceBackend {
public:
    virtual ~DeviceBackend() = default;
    // True when the devices only pretend: no fiscal document, no money moved.
    virtual bool training() const = 0;
    // Each opens the driver of its device, or returns null with the reason in `error`; the device
    // is then off for the run. A backend may also throw DriverUnreachable.
    virtual std::unique_ptr<RegistrarZero> OpenRegistrarZero(QString* error) = 0;
    virtual std::unique_ptr<RegistrarOne> OpenRegistrarOne(QString* error) = 0;
    virtual std::unique_ptr<CardTerminal> OpenCardTerminal(QString* error) = 0;
    virtual std::unique_ptr<DisplayZero> OpenDisplayZero(QString* error) = 0;
    virtual std::unique_ptr<DisplayOne> OpenDisplayOne(QString* error) = 0;
};

// The symbol a backend library exports.
inline constexpr char kDeviceBackendEntry[] = "tavlo_device_backend_v1";
using DeviceBackendEntry = DeviceBackend* (*)(const char* programFolderUtf8);

// The simulators, journaling under <program folder>/devices/.
std::unique_ptr<DeviceBackend> SimulatorBackend(const QString& programFolder);

// The backend library named `name` (see above); null with the reason in `error` when it cannot be
// loaded or gives no backend. The library stays loaded for the rest of the run.
std::unique_ptr<DeviceBackend> LoadDeviceBackend(const QString& name, const QString& programFolder, QString* error);

}  // namespace tavlo
