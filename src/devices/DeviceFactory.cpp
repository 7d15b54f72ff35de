/*
 * Turns the device settings into opened drivers. CreateDevices picks a backend, either the
 * built-in simulators or a shared library found by LoadDeviceBackend, asks it for each wanted
 * device through OpenDevice and wraps registrars and displays in their family-neutral classes.
 * Failures travel as a null pointer plus a reason text: the reason goes to the log, the operator
 * gets a notice, and the device's slot in the returned DeviceSet stays empty.
 */
#include "devices/DeviceFactory.h"

#include "devices/DeviceBackend.h"
#include "devices/DeviceSimulators.h"
#include "i18n/TextIds.h"
#include "i18n/Texts.h"
#include "platform/Prompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace tavlo {

namespace {

// The error arguments go unused because these methods have no failure path of their own. Both
// families of a device share one journal name, and CreateDevices opens a single family of each per
// call.
class Simulators final : public DeviceBackend {
public:
    explicit Simulators(QString folder) : folder_(std::move(folder)) {}
    bool training() const override { return true; }
    std::unique_ptr<RegistrarZero> OpenRegistrarZero(QString*) override
    {
        return std::make_unique<SimulatedRegistrarZero>(DeviceJournalPath(folder_, kRegistrarJournal));
    }
    std::unique_ptr<RegistrarOne> OpenRegistrarOne(QString*) override
    {
        return std::make_unique<SimulatedRegistrarOne>(DeviceJournalPath(folder_, kRegistrarJournal));
    }
    std::unique_ptr<CardTerminal> OpenCardTerminal(QString*) override
    {
        return std::make_unique<SimulatedCardTerminal>(DeviceJournalPath(folder_, kTerminalJournal));
    }
    std::unique_ptr<DisplayZero> OpenDisplayZero(QString*) override
    {
        return std::make_unique<SimulatedDisplayZero>(DeviceJournalPath(folder_, kDisplayJournal));
    }
    std::unique_ptr<DisplayOne> OpenDisplayOne(QString*) override
    {
        return std::make_unique<SimulatedDisplayOne>(DeviceJournalPath(folder_, kDisplayJournal));
    }

private:
    QString folder_;
};

// One device from the backend: null (with the reason logged) when it cannot be opened.
template <typename T, typename Open>
std::unique_ptr<T> OpenDevice(const char* what, Open open)
{
    // A backend may fail by returning null with a reason or by throwing DriverUnreachable; both
    // end here as null with a logged reason. Other exceptions pass through to the caller.
    QString error;
    std::unique_ptr<T> device;
    try {
        device = open(&error);
    } catch (const DriverUnreachable&) {
        error = QStringLiteral("driver unreachable");
    }
    if (!device)
        qWarning("%s not opened: %s", what, qPrintable(error));
    return device;
}

}  // namespace

std::unique_ptr<DeviceBackend> SimulatorBackend(const QString& programFolder)
{
    return std::make_unique<Simulators>(programFolder);
}

std::unique_ptr<DeviceBackend> LoadDeviceBackend(const QString& name, const QString& programFolder, QString* error)
{
    QStringList candidates;
    // A slash marks a path, tried exactly as given. A bare name such as "acme" becomes
    // "tavlo-devices-acme", looked for beside the program first and then on the library search
    // path.
    if (name.contains(QLatin1Char('/'))) {
        candidates << name;
    } else {
        const QString file = QStringLiteral("tavlo-devices-") + name;
        // applicationDirPath needs a live application object, so without one only the library
        // search path is tried.
        if (QCoreApplication::instance())
            candidates << QDir(QCoreApplication::applicationDirPath()).filePath(file);
        candidates << file;
    }
    QStringList reasons;
    for (const QString& c : candidates) {
        // Never unloaded: the devices' code lives in it as long as the program runs.
        QLibrary lib(c);
        if (!lib.load()) {
            reasons << lib.errorString();
            continue;
        }
        // The cast is unchecked: a library exporting this symbol with another signature would
        // still be called, so an incompatible change needs a new symbol name.
        const auto entry = reinterpret_cast<DeviceBackendEntry>(lib.resolve(kDeviceBackendEntry));
        if (!entry) {
            reasons << QStringLiteral("%1 does not export %2").arg(c, QLatin1String(kDeviceBackendEntry));
            continue;
        }
        // The returned object is owned from here on. The folder's bytes live only until this
        // statement ends, so the library must copy them to keep them.
        std::unique_ptr<DeviceBackend> backend(entry(programFolder.toUtf8().constData()));
        if (backend)
            return backend;
        reasons << QStringLiteral("%1 gave no backend").arg(c);
    }
    if (error)
        *error = reasons.join(QStringLiteral("; "));
    return nullptr;
}

QString DeviceBackendFromEnvironment()
{
    // A value of blanks alone counts as unset.
    const QString named = qEnvironmentVariable(kDeviceBackendVariable).trimmed();
    return named.isEmpty() ? QString::fromLatin1(kSimulatorBackend) : named;
}

DeviceSet CreateDevices(const DeviceOptions& o, Prompter& prompter)
{
    DeviceSet set;
    set.options = o;
    // With no device wanted, the backend is not even loaded and training stays false.
    if (!o.registrar && !o.terminal && !o.display)
        return set;
    std::unique_ptr<DeviceBackend> backend;
    if (o.backend == QLatin1String(kSimulatorBackend)) {
        backend = SimulatorBackend(o.programFolder);
    } else {
        QString error;
        backend = LoadDeviceBackend(o.backend, o.programFolder, &error);
        if (!backend) {
            qWarning("device backend %s not loaded: %s", qPrintable(o.backend), qPrintable(error));
            prompter.ShowNotice(Tx(kTextDriverMissing), true);
            return set;
        }
    }
    set.training = backend->training();
    // The backend is destroyed on return while the devices live on in the set, so a driver must
    // not refer back to it.
    DeviceBackend& b = *backend;
    if (o.registrar) {
        // Any family other than 1 is treated as family 0.
        if (o.registrarFamily == 1) {
            if (auto d = OpenDevice<RegistrarOne>("registrar", [&](QString* e) { return b.OpenRegistrarOne(e); }))
                set.registrar = std::make_unique<FiscalRegistrar>(std::move(d), o.passwords);
        } else if (auto d = OpenDevice<RegistrarZero>("registrar", [&](QString* e) { return b.OpenRegistrarZero(e); })) {
            set.registrar = std::make_unique<FiscalRegistrar>(std::move(d), o.passwords);
        }
        if (!set.registrar)
            prompter.ShowNotice(Tx(kTextRegistrarNotOpened), true);
    }
    if (o.terminal) {
        set.terminal = OpenDevice<CardTerminal>("card terminal", [&](QString* e) { return b.OpenCardTerminal(e); });
        if (!set.terminal)
            prompter.ShowNotice(Tx(kTextTerminalNotOpened), true);
    }
    if (o.display) {
        // The display object keeps a reference to the prompter, which must therefore outlive the
        // returned set.
        if (o.displayFamily == 1) {
            if (auto d = OpenDevice<DisplayOne>("customer display", [&](QString* e) { return b.OpenDisplayOne(e); }))
                set.display = std::make_unique<DeviceCustomerDisplay>(std::move(d), prompter);
        } else if (auto d = OpenDevice<DisplayZero>("customer display", [&](QString* e) { return b.OpenDisplayZero(e); })) {
            set.display = std::make_unique<DeviceCustomerDisplay>(std::move(d), prompter);
        }
        if (!set.display)
            prompter.ShowNotice(Tx(kTextDisplayNotOpened), true);
    }
    return set;
}

}  // namespace tavlo
