/*
 * Chooses the device backend and builds the devices a workstation asks for, giving each simulated
 * one a journal path. A device that was not requested stays unset in the returned set, as do all
 * of them under another backend, so callers must test before use.
 */
#include "devices/DeviceFactory.h"

#include "devices/DeviceSimulators.h"
#include "i18n/TextIds.h"
#include "i18n/Texts.h"
#include "platform/Prompts.h"

namespace tavlo {

QString DeviceBackendFromEnvironment()
{
    const QString named = qEnvironmentVariable(kDeviceBackendVariable).trimmed();
    // An unset variable and one holding only blanks both select the simulator.
    return named.isEmpty() ? QString::fromLatin1(kSimulatorBackend) : named;
}

DeviceSet CreateDevices(const DeviceOptions& o, Prompter& prompter)
{
    DeviceSet set;
    const int wanted = int(o.registrar) + int(o.terminal) + int(o.display);
    if (wanted == 0)
        return set;
    if (o.backend != QLatin1String(kSimulatorBackend)) {
        // One notice per requested device: asking for two gives two messages.
        for (int i = 0; i < wanted; ++i)
            prompter.ShowNotice(Tx(kTextDriverMissing), true);
        return set;
    }
    if (o.registrar) {
        const QString journal = DeviceJournalPath(o.programFolder, kRegistrarJournal);
        // Family 1 is matched exactly; any other value gets the family 0 registrar.
        if (o.registrarFamily == 1)
            set.registrar = std::make_unique<FiscalRegistrar>(std::make_unique<SimulatedRegistrarOne>(journal), o.passwords);
        else
            set.registrar = std::make_unique<FiscalRegistrar>(std::make_unique<SimulatedRegistrarZero>(journal), o.passwords);
    }
    if (o.terminal)
        set.terminal = std::make_unique<SimulatedCardTerminal>(DeviceJournalPath(o.programFolder, kTerminalJournal));
    if (o.display) {
        const QString journal = DeviceJournalPath(o.programFolder, kDisplayJournal);
        // Creating the display object also switches the device on.
        if (o.displayFamily == 1)
            set.display = std::make_unique<DeviceCustomerDisplay>(std::make_unique<SimulatedDisplayOne>(journal), prompter);
        else
            set.display = std::make_unique<DeviceCustomerDisplay>(std::make_unique<SimulatedDisplayZero>(journal), prompter);
    }
    return set;
}

}  // namespace tavlo
