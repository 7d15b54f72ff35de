// Adding a dish to an order of 50 lines on the waiter page (offscreen widgets), including the
// screen update: the order list rebuilt and painted, the table repainted. Once merging into a
// line already there, once as a new line (taken out again outside the timing).
#include "app/ui/MainWindow.h"
#include "app/ui/WaiterPage.h"

#include <QApplication>
#include <QListWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tavlo;
using S = SettingId;

namespace {

struct BusyOrder {
    BusyOrder()
    {
        auto ws = std::make_unique<Workstation>(home.path() + QLatin1Char('/'), prompter, clock);
        ws->settings.setInteger(S::SpinEdit_KolStolik, 100);
        AListTip tip;
        tip.ID = 1;
        tip.Naim_Tip = QStringLiteral("Горячее");
        for (int d = 0; d < 60; ++d) {
            AListBl bl;
            bl.ID = d + 1;
            bl.Naim_Bl = bl.Naim_nBl = QStringLiteral("Блюдо %1").arg(d + 1);
            bl.Cena = 100 + d;
            bl.Porciy = 250;
            tip.Bludi.push_back(bl);
        }
        ws->refs.AListTip = {tip};
        for (int d = 0; d < 50; ++d) {
            AListStolB line;
            LineFromDish(line, ws->refs.AListTip[0].Bludi[d]);
            line.Kol = 1 + d % 3;
            line.Prim = d % 7 == 0 ? PrimTakeAway : 0;
            ws->hall[7].PLStol[0].PLStol.push_back(line);
        }
        ws->hall[7].PLStol[0].Skidka = 10;
        ws->settings.setFlag(S::CheckBox_NadbObsluz, true);
        ws->settings.setFlag(S::CheckBox_IPrim, true);
        w = std::make_unique<MainWindow>(std::move(ws), std::make_unique<StartupSteps>());
        w->resize(1024, 768);
        w->show();
        w->OpenMode(WorkModeId::Waiter);
        w->SelectTable(7);
        QApplication::processEvents();
    }
    QListWidgetItem* dish(int row) { return w->waiterPage()->dishList()->item(row); }
    AListStol& order() { return w->workstation().hall[7].PLStol[0]; }

    QTemporaryDir home;
    ScriptedPrompter prompter;
    Clock clock;
    std::unique_ptr<MainWindow> w;
};

}  // namespace

static void BM_AddDishMerging(benchmark::State& state)
{
    BusyOrder o;
    QListWidgetItem* item = o.dish(1);  // "Блюдо 2" is line 2 of the order
    for (auto _ : state) {
        if (!o.w->ChooseDishItem(item, false))
            state.SkipWithError("nothing added");
        QApplication::processEvents();  // the list and the table painted
    }
    state.counters["lines"] = static_cast<double>(o.order().PLStol.size());
}
BENCHMARK(BM_AddDishMerging)->Unit(benchmark::kMillisecond);

static void BM_AddDishNewLine(benchmark::State& state)
{
    BusyOrder o;
    QListWidgetItem* item = o.dish(55);  // not in the order yet
    for (auto _ : state) {
        if (!o.w->ChooseDishItem(item, false))
            state.SkipWithError("nothing added");
        QApplication::processEvents();
        state.PauseTiming();
        o.order().PLStol.pop_back();
        state.ResumeTiming();
    }
    state.counters["lines"] = static_cast<double>(o.order().PLStol.size() + 1);
}
BENCHMARK(BM_AddDishNewLine)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
