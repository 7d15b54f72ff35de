// Applying the settings page with a full hall (300 tables) and a 2,000-dish menu: the apply
// rules, the hall check, the operation log and writing Posl.tv9 (the part that runs in the core;
// the widgets rebuilt afterwards are not measured here).
#include "app/SettingsPageApply.h"
#include "app/WorkstationSteps.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tavlo;
using S = SettingId;

static void BM_ApplySettingsPage(benchmark::State& state)
{
    QTemporaryDir home;
    ScriptedPrompter prompter;
    Clock clock;
    Workstation ws(home.path() + QLatin1Char('/'), prompter, clock);
    ws.settings.setInteger(S::SpinEdit_KolStolik, 300);
    ws.settings.setText(S::Edit_Name_Zavd, QStringLiteral("Ромашка"));
    ws.settings.setText(S::Edit_Adr_Zavd, QStringLiteral("ул. Ленина, 1"));
    for (int t = 0; t < 50; ++t) {
        AListTip tip;
        tip.ID = t + 1;
        tip.Naim_Tip = QStringLiteral("Тип %1").arg(t);
        for (int d = 0; d < 40; ++d) {
            AListBl bl;
            bl.ID = t * 40 + d + 1;
            bl.Naim_Bl = bl.Naim_nBl = QStringLiteral("Блюдо %1").arg(bl.ID);
            tip.Bludi.push_back(bl);
        }
        ws.refs.AListTip.push_back(tip);
    }
    for (int t = 1; t <= 300; ++t) {
        AListStolB line;
        line.Naim_nBl = QStringLiteral("Блюдо");
        ws.hall[t].PLStol[0].PLStol.assign(5, line);
    }
    WorkstationSteps steps;
    ApplyContext ctx;
    bool flip = false;
    for (auto _ : state) {
        Settings candidate = ws.settings;
        candidate.setFlag(S::CheckBox_PorcEdIzm, flip = !flip);
        const ApplyResult r = ApplySettingsPage(ws, candidate, ctx, steps);
        if (r.outcome != ApplyOutcome::Applied)
            state.SkipWithError("apply refused");
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_ApplySettingsPage)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
