// Codec throughput at the level the program writes, on buffers shaped like its own files, beside
// a plain memcpy of the same buffer. Goals on the reference machine: decompress >= 300 MB/s,
// compress >= 40 MB/s.
#include "storage/Lzss.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <cstring>

namespace {

// Times LZSS packing and unpacking on two generated buffers, with a plain copy as the baseline.
// Writer appends fixed-width fields to a byte array, SettingsLike and HallLike use it with fixed
// generator seeds, and Input keeps both results for the whole run. The benchmark argument picks
// the buffer, and each benchmark fetches it before its timed loop. SetLabel counts unpacked bytes
// in all three cases, so their throughput figures can be compared directly.
class Writer {
public:
    // Keeps a reference, not a copy: the array must outlive the writer.
    explicit Writer(QByteArray& out) : out_(out) {}

    // A name field of fixed capacity: length word, UTF-16LE characters, zeros up to capacity.
    void Name(const QString& s, int capacity)
    {
        // Cutting to the capacity first keeps the padding count below from going negative. A field
        // takes 2 + 2 * capacity bytes whatever the text: a five-letter text with capacity 10
        // gives 2 + 10 + 10 = 22.
        const QString t = s.left(capacity);
        Int16(quint16(t.size()));
        for (QChar c : t)
            Int16(c.unicode());
        out_.append(QByteArray((capacity - t.size()) * 2, '\0'));
    }
    void Int16(quint16 v) { Raw(&v, sizeof v); }
    void Int32(qint32 v) { Raw(&v, sizeof v); }
    void Double(double v) { Raw(&v, sizeof v); }

private:
    // Copies the value as it lies in memory, so the byte order is the machine's own; the output is
    // little-endian only on a little-endian machine.
    void Raw(const void* p, qsizetype n) { out_.append(static_cast<const char*>(p), n); }
    QByteArray& out_;
};

const QStringList kFirstNames{QStringLiteral("Иван"), QStringLiteral("Мария"), QStringLiteral("Алексей"), QStringLiteral("Ольга"),
                              QStringLiteral("Дмитрий"), QStringLiteral("Елена"), QStringLiteral("Сергей"), QStringLiteral("Анна")};
const QStringList kLastNames{QStringLiteral("Иванов"), QStringLiteral("Петрова"), QStringLiteral("Смирнов"), QStringLiteral("Кузнецова"),
                             QStringLiteral("Попов"), QStringLiteral("Соколова"), QStringLiteral("Лебедев"), QStringLiteral("Новикова")};
const QStringList kDishes{QStringLiteral("Борщ украинский"), QStringLiteral("Салат Цезарь с курицей"), QStringLiteral("Чай зелёный"),
                          QStringLiteral("Пицца Маргарита"), QStringLiteral("Стейк из говядины"), QStringLiteral("Капучино"),
                          QStringLiteral("Пельмени домашние"), QStringLiteral("Морс клюквенный")};

// Settings file: 2,000 dishes and 20,000 card holders in fixed-size records (~11 MB).
QByteArray SettingsLike()
{
    QByteArray b;
    // Enough to avoid regrowth: 2,000 dishes of 264 bytes and 20,000 holders of 550 bytes make
    // 11,528,000 bytes, under the 12,582,912 reserved.
    b.reserve(12 * 1024 * 1024);
    Writer w(b);
    QRandomGenerator rng(11);
    for (int i = 0; i < 2000; ++i) {
        w.Int32(i + 1);
        w.Name(kDishes[i % kDishes.size()] + QStringLiteral(" №") + QString::number(i), 100);
        w.Name(QStringLiteral("порц."), 10);
        w.Double(rng.bounded(100000) / 100.0);
        w.Double(rng.bounded(3) == 0 ? 0.0 : 0.5);
        w.Int32(qint32(rng.bounded(40)));
        w.Int32(qint32(rng.bounded(5)));
        w.Int32(0);
        w.Double(0.0);
    }
    for (int i = 0; i < 20000; ++i) {
        w.Int32(i + 1);
        w.Name(QString::number(7700000000000LL + rng.bounded(1000000)), 20);
        w.Name(kLastNames[rng.bounded(kLastNames.size())] + QLatin1Char(' ') + kFirstNames[rng.bounded(kFirstNames.size())], 60);
        w.Name(QStringLiteral("+7 9") + QString::number(100000000 + rng.bounded(899999999)), 20);
        // About one holder in four has an address. For the others the field is 202 zero bytes, a
        // zero length and 200 of padding, which gives the codec long runs to pack.
        w.Name(rng.bounded(4) == 0 ? QStringLiteral("г. Москва, ул. Ленина, д. ") + QString::number(rng.bounded(200)) : QString(), 100);
        w.Name(QString(), 40);
        w.Double(double(rng.bounded(4)) * 5.0);
        w.Double(rng.bounded(500000) / 100.0);
        w.Double(0.0);
        w.Double(45000.0 + rng.bounded(3000));
        // The first two of the six numbers are 0 or 1, the other four run from 0 to 99.
        for (int k = 0; k < 6; ++k)
            w.Int32(qint32(rng.bounded(k < 2 ? 2 : 100)));
    }
    return b;
}

// Hall state: tables with their orders' lines (~200 KB).
QByteArray HallLike()
{
    QByteArray b;
    Writer w(b);
    QRandomGenerator rng(5);
    for (int table = 0; table < 240; ++table) {
        w.Int32(table + 1);
        w.Double(46000.5 + rng.bounded(1000) / 1000.0);
        w.Name(QStringLiteral("Стол ") + QString::number(table + 1), 20);
        // From 0 to 11 lines, so unlike the settings records these vary in length: 58 bytes for a
        // table without lines, 58 + 11 * 134 = 1,532 for the fullest.
        const int lines = int(rng.bounded(12));
        w.Int32(lines);
        for (int l = 0; l < lines; ++l) {
            const int dish = int(rng.bounded(2000));
            w.Int32(dish + 1);
            // Names repeat every eight dishes while the numbers do not: dish 10 is written as
            // number 11 with the third name.
            w.Name(kDishes[dish % kDishes.size()], 50);
            w.Double(1.0 + rng.bounded(3));
            w.Double(rng.bounded(100000) / 100.0);
            w.Double(46000.5 + rng.bounded(1000) / 1000.0);
            w.Int32(qint32(rng.bounded(3)));
        }
    }
    return b;
}

// The first call builds both buffers, whichever is asked for. The references stay valid until the
// program ends, and 0 means settings while any other value means hall.
const QByteArray& Input(int which)
{
    static const QByteArray settings = SettingsLike();
    static const QByteArray hall = HallLike();
    return which == 0 ? settings : hall;
}

void SetLabel(benchmark::State& state, const QByteArray& in)
{
    state.SetLabel((state.range(0) == 0 ? "settings " : "hall ") + std::to_string(in.size()) + " bytes");
    // Call it after the loop, when the iteration count is final. The cast comes first so that the
    // product is taken in 64 bits.
    state.SetBytesProcessed(int64_t(state.iterations()) * in.size());
}

void BM_Compress(benchmark::State& state)
{
    const QByteArray& in = Input(int(state.range(0)));
    qsizetype packed = 0;
    for (auto _ : state) {
        const auto out = tavlo::lzss::Compress(in, tavlo::lzss::kDefaultLevel);
        // An empty result means the codec gave no packed form. SkipWithError does not leave the
        // loop by itself, hence the return.
        if (!out) {
            state.SkipWithError("not compressible");
            return;
        }
        packed = out->size();
        benchmark::DoNotOptimize(out->constData());
    }
    // Packed size over original size, so lower is better: 0.25 means a quarter of the input.
    state.counters["ratio"] = double(packed) / double(in.size());
    SetLabel(state, in);
}

void BM_Decompress(benchmark::State& state)
{
    const QByteArray& in = Input(int(state.range(0)));
    // Packed once, outside the timing; the loop below measures unpacking alone.
    const auto packed = tavlo::lzss::Compress(in, tavlo::lzss::kDefaultLevel);
    if (!packed) {
        state.SkipWithError("not compressible");
        return;
    }
    for (auto _ : state) {
        const auto out = tavlo::lzss::Decompress(*packed);
        // Compares the lengths only, not the bytes, and does so within the timed part.
        if (!out || out->size() != in.size()) {
            state.SkipWithError("round trip failed");
            return;
        }
        benchmark::DoNotOptimize(out->constData());
    }
    SetLabel(state, in);
}

void BM_Memcpy(benchmark::State& state)
{
    const QByteArray& in = Input(int(state.range(0)));
    for (auto _ : state) {
        // Uninitialized skips a zero fill that would add a second pass over the memory. The
        // allocation itself is timed.
        QByteArray out(in.size(), Qt::Uninitialized);
        std::memcpy(out.data(), in.constData(), std::size_t(in.size()));
        benchmark::DoNotOptimize(out.constData());
        // Makes the compiler treat the copied bytes as observed, so the memcpy cannot be dropped.
        benchmark::ClobberMemory();
    }
    SetLabel(state, in);
}

}  // namespace

BENCHMARK(BM_Compress)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decompress)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
