/*
 * Builds a MainWindow over a throwaway folder so a test can send it keys, reach its settings
 * controls and check what it did. Constructing Window hands the step object to the window and
 * keeps a raw pointer to it, through which the trace is read. Settings are filled in memory by a
 * hook, while saving them goes on to the base class.
 */
#pragma once
// A main window on a temporary program folder with scripted prompts, a fixed clock, and the real
// start-up steps with the calls the window makes written down.

#include "app/WorkstationSteps.h"
#include "app/ui/MainWindow.h"
#include "app/ui/SettingsPage.h"
#include "model/Settings.h"
#include "platform/Prompts.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace tavlo::test {

using S = SettingId;

// The real steps (settings file included), with the calls the window makes written down.
class TracingSteps : public WorkstationSteps {
public:
    std::vector<QString> trace;
    // Gains one entry per "save-orders" in trace, in the same order.
    std::vector<WorkModeId> modeAtSave;
    std::function<void(Workstation&)> onLoadSettings;

    // The base version is not called, so values come from the hook alone.
    void LoadSettings(Workstation& ws) override
    {
        if (onLoadSettings)
            onLoadSettings(ws);
    }
    void SaveOrdersIfNeeded(Workstation& ws) override
    {
        trace.push_back(QStringLiteral("save-orders"));
        modeAtSave.push_back(ws.WorkMode);
    }
    void SynchronisationPass(Workstation&) override { trace.push_back(QStringLiteral("sync")); }
    void WriteOperationLog(Workstation&, int code) override { trace.push_back(QStringLiteral("log%1").arg(code)); }
    void SaveSettings(Workstation& ws) override
    {
        trace.push_back(QStringLiteral("save-settings"));
        WorkstationSteps::SaveSettings(ws);
    }
    void SaveHallState(Workstation&) override { trace.push_back(QStringLiteral("save-hall")); }
};

struct Window {
    QTemporaryDir home;
    ScriptedPrompter prompter;
    Clock clock;
    // Not owned; valid only while the window keeps the step object alive.
    TracingSteps* steps = nullptr;
    std::unique_ptr<MainWindow> w;

    explicit Window(std::function<void(Settings&)> prepare = {}, std::function<void(Workstation&)> prepareWs = {})
    {
        clock.setFixed(ToDayCount(QDate(2026, 12, 15), QTime(12, 0)));
        auto s = std::make_unique<TracingSteps>();
        // Taken before the move below, which leaves s null.
        steps = s.get();
        s->onLoadSettings = [prepare, prepareWs](Workstation& ws) {
            ws.settings.setText(S::Edit_Name_Zavd, QStringLiteral("Ромашка"));
            ws.settings.setText(S::Edit_Adr_Zavd, QStringLiteral("ул. Ленина, 1"));
            // Runs after the two default texts, so a test can replace them; prepareWs then sees
            // the final settings.
            if (prepare)
                prepare(ws.settings);
            if (prepareWs)
                prepareWs(ws);
        };
        w = std::make_unique<MainWindow>(std::make_unique<Workstation>(home.path() + QLatin1Char('/'), prompter, clock),
                                         std::move(s));
    }
    Workstation& ws() { return w->workstation(); }
    SettingsPageView& page() { return *w->settingsPage(); }
    template <typename T>
    T* control(S id)
    {
        // Gives null when the control is not a T.
        return qobject_cast<T*>(page().control(id));
    }

    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {})
    {
        // Without a focused widget the key goes to the window itself.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w.get();
        QKeyEvent e(QEvent::KeyPress, k, mods, text);
        QApplication::sendEvent(target, &e);
    }
    // Each key at its own instant: keys at the same instant count once.
    void digit(int d)
    {
        // Time is counted in days, so 1.0 / 86400 moves the clock one second, from 12:00:00 to
        // 12:00:01.
        clock.setFixed(clock.LocalNow() + 1.0 / 86400);
        // Expects d from 0 to 9; 7 sends Key_7 with text "7".
        key(Qt::Key_0 + d, Qt::NoModifier, QString::number(d));
    }
    QByteArray settingsFile() const
    {
        QFile f(home.filePath(QStringLiteral("Posl.tv9")));
        // An unopenable file and an empty one both give an empty array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};


// A menu dish of 100 g at `price`.
inline AListBl MenuDish(std::int32_t id, const char* name, double price)
{
    AListBl d;
    d.ID = id;
    // The name must be UTF-8; both fields get the same text.
    d.Naim_Bl = d.Naim_nBl = QString::fromUtf8(name);
    d.Cena = price;
    d.Porciy = 100;
    return d;
}

}  // namespace tavlo::test
