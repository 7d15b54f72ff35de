// The hall map with a full hall of 300 tables on the waiter page (offscreen widgets):
// selecting a table (slot tabs, order list, the grid repainted; no synchronisation pass), and
// redrawing the whole grid after a pass that changed 30 tables.
#include "app/ui/MainWindow.h"
#include "app/ui/WaiterPage.h"
#include "hall/ui/TableButtons.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tavlo;
using S = SettingId;

namespace {

// Times selecting tables and repainting the grid in a real main window. FullHall fills a
// workstation, moves it into the window and opens the waiter page; after that the hall is reached
// through the window. Each benchmark builds its own FullHall, so neither sees what the other
// changed.
struct FullHall {
    FullHall()
    {
        auto ws = std::make_unique<Workstation>(home.path() + QLatin1Char('/'), prompter, clock);
        ws->settings.setInteger(S::SpinEdit_KolStolik, 300);
        AListStolB line;
        line.Naim_nBl = QStringLiteral("Блюдо");
        // Every second table gets eight lines in its first slot, 150 tables in all; every sixth,
        // 50 in all, also gets three in the second.
        for (int t = 0; t < 300; t += 2) {
            ws->hall[t].PLStol[0].PLStol.assign(8, line);
            if (t % 6 == 0)
                ws->hall[t].PLStol[1].PLStol.assign(3, line);
        }
        w = std::make_unique<MainWindow>(std::move(ws), std::make_unique<StartupSteps>());
        w->resize(1920, 1080);
        w->show();
        w->OpenMode(WorkModeId::Waiter);
        w->waiterPage()->SetTableGridHeight(541);
        // Handles the pending show and resize events here, so the first timed iteration does not
        // pay for them.
        QApplication::processEvents();
    }
    QTemporaryDir home;
    ScriptedPrompter prompter;
    Clock clock;
    // Declared last so that it is destroyed first, while the clock, the prompter and the directory
    // its workstation was made from still exist.
    std::unique_ptr<MainWindow> w;
};

}  // namespace

static void BM_SelectTable300(benchmark::State& state)
{
    FullHall h;
    TableGridView* grid = h.w->waiterPage()->tableGrid();
    int t = 0;
    for (auto _ : state) {
        // 37 and 300 share no factor, so all 300 tables are visited before one repeats. The step
        // is odd, so empty and occupied tables alternate: 37, 74, 111.
        t = (t + 37) % 300;
        h.w->SelectTable(t);
        // repaint() paints at once, where update() would wait for the event loop.
        grid->repaint();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_SelectTable300)->Unit(benchmark::kMillisecond);

static void BM_RedrawGridAfterPass30(benchmark::State& state)
{
    FullHall h;
    TableGridView* grid = h.w->waiterPage()->tableGrid();
    auto& hall = h.w->workstation().hall;
    bool flip = false;
    for (auto _ : state) {
        state.PauseTiming();
        // Flipped each time so that the 30 tables really differ from what was last painted.
        flip = !flip;
        for (int t = 0; t < 300; t += 10)  // 30 tables changed by the pass
            hall[t].PLStol[0].BPChek = flip;
        state.ResumeTiming();
        h.w->PaintTables();
        grid->repaint();
    }
}
BENCHMARK(BM_RedrawGridAfterPass30)->Unit(benchmark::kMillisecond);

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
