// Saving and loading a large Posl.tv9: 2,000 dishes and 20,000 discount-card holders
// (about 11 MB of content). Goal: a save under 300 ms.
#include "app/Workstation.h"
#include "storage/SettingsFile.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tavlo;

namespace {

// Times saving and loading one large workstation in a temporary directory. Station builds it on
// first use, and both benchmarks then share the object and its directory. The load benchmark saves
// once before its loop, so it does not depend on the save benchmark having run, and it loads back
// into the same workstation.
struct BigStation {
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    Clock clock;
    // Initialised from the three members above, so it must stay declared after them.
    Workstation ws{dir.path(), prompter, clock};

    BigStation()
    {
        clock.setFixed(45422.5);
        for (int t = 0; t < 40; ++t) {
            AListTip tip;
            tip.ID = t + 1;
            tip.Naim_Tip = QStringLiteral("Тип блюд %1").arg(t);
            for (int d = 0; d < 50; ++d) {
                AListBl b = ClearDish(false);
                // Numbers run on across types, from 1 to 2,000: t = 1, d = 0 gives 51 and the
                // barcode 4600000000051.
                b.ID = t * 50 + d + 1;
                b.Naim_Bl = b.Naim_nBl = QStringLiteral("Блюдо номер %1 с длинным названием").arg(b.ID);
                b.Strih = QString::number(4600000000000LL + b.ID);
                b.Porciy = 250;
                b.Naim_ED = QStringLiteral("г");
                b.Cena = 100 + d;
                tip.Bludi.push_back(std::move(b));
            }
            ws.refs.AListTip.push_back(std::move(tip));
        }
        // Card holders with ordinary texts (each character takes 4 bytes in the file).
        for (int i = 0; i < 20000; ++i) {
            AListKlSkid k;
            k.ID = i + 1;
            k.DatS = 45000 + i % 400;
            k.FIO = QStringLiteral("Клиентов Клиент Клиентович %1").arg(i);
            // The two cycles differ in length, so the addresses vary: holder 1,000 gets house 23
            // and flat 8.
            k.Adres = QStringLiteral("г. Москва, ул. Тверская, д. %1, кв. %2").arg(i % 977).arg(i % 31);
            k.Foto = QStringLiteral("klient_%1.jpg").arg(i);
            k.Tel = QStringLiteral("+7 900 %1").arg(1000000 + i);
            k.Email = QStringLiteral("client%1@example.org").arg(i);
            k.Kod = QString::number(10000000 + i);
            k.Skidka = static_cast<std::uint8_t>(i % 20);
            k.Summa = i * 1.5;
            ws.refs.AListKlSkid.push_back(std::move(k));
        }
    }
};

// The 22,000 records are built during the first call, which both benchmarks make before their
// timed loop.
BigStation& Station()
{
    static BigStation s;
    return s;
}

void BM_SaveSettings(benchmark::State& state)
{
    auto& s = Station();
    for (auto _ : state)
        if (!SaveSettings(s.ws, false))
            state.SkipWithError("save failed");
    // Built again after the timing only to report its size. The tables here are freshly
    // constructed ones, not those of the workstation.
    std::vector<StoredTable> tables(kTableCount);
    const auto content = BuildSettingsContent(s.ws.settings, tables, s.ws.refs,
                                              SettingsFileReserved::ForSave(s.ws.settings));
    // Decimal megabytes of the built content, not the size of the file on disk.
    state.counters["content_MB"] = double(content.size()) / 1e6;
}
BENCHMARK(BM_SaveSettings)->Unit(benchmark::kMillisecond);

void BM_LoadSettings(benchmark::State& state)
{
    auto& s = Station();
    // Makes sure there is a file to load even when a filter selects this benchmark alone.
    if (!SaveSettings(s.ws, false))
        state.SkipWithError("save failed");
    for (auto _ : state)
        if (LoadSettings(s.ws) != SettingsLoadResult::Loaded)
            state.SkipWithError("load failed");
}
BENCHMARK(BM_LoadSettings)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
