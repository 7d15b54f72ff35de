// One pass of a waiter's workstation against the local server with 300 open orders of 10 lines:
// (a) nothing changed since the last pass, (b) 30 orders changed by another workstation since.
// The statements a pass runs are counted by a trace session of the server (fbtracemgr), outside
// the timed runs; TAVLO_BENCH_NO_TRACE=1 leaves that out.
#include "BenchDatabase.h"

#include "model/Settings.h"
#include "orders/OrderSync.h"
#include "storage/FirebirdQuery.h"

#include <QProcess>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>

using namespace tavlo;
using S = SettingId;

namespace {

constexpr int kTables = 30;  // 30 tables x 10 slots = 300 orders
constexpr int kLines = 10;
constexpr int kChanged = 30;
constexpr DateTime kStart = 46000.5;

FbConnection* gDb = nullptr;

int OrderId(int table, int slot) { return table * kSlotCount + slot + 1; }

void Seed(FbConnection& c)
{
    FbTransaction tx(c, FbTransactionOptions::OrderSave());
    {
        FbQuery q(c, QStringLiteral("insert into IZMEN (ID, DAT, DATDK, DATTU) values (1, 1, 1, 1)"));
        q.execute();
    }
    {
        FbQuery q(c, QStringLiteral("insert into TIP (ID, ID_ZAV, NAZVA, VKL) values (1, 1, 'Кухня', 1)"));
        q.execute();
    }
    FbQuery dish(c, QStringLiteral("insert into BLUDO (ID, ID_TIP, NAZVA, VKL, CENA) values (:f0, 1, :f1, 1, :f2)"));
    for (int d = 1; d <= kLines; ++d) {
        dish.bind(0, d);
        dish.bind(1, QStringLiteral("Блюдо %1").arg(d));
        dish.bind(2, 100.0 + d);
        dish.execute();
    }
    FbQuery row(c, QStringLiteral("insert into STOL (ID, ID_ZAV, COMP, NOM, ZAK, NCHET, DAT_SOZD, DAT_IZM, SUMMA, SUM_ITOGO) "
                                  "values (:f0, 1, 0, :f1, :f2, :f0, :f3, :f3, 1055, 1055)"));
    FbQuery line(c, QStringLiteral("insert into STOLB (ID_STOL, POZ, ID_BL, KOLR, CENA, DAT_IZM) values (:f0, :f1, :f2, 1, :f3, :f4)"));
    for (int t = 0; t < kTables; ++t) {
        for (int s = 0; s < kSlotCount; ++s) {
            const int id = OrderId(t, s);
            row.bind(0, id);
            row.bind(1, t);
            row.bind(2, s);
            row.bind(3, kStart);
            row.execute();
            for (int p = 0; p < kLines; ++p) {
                line.bind(0, id);
                line.bind(1, p);
                line.bind(2, p + 1);
                line.bind(3, 101.0 + p);
                line.bind(4, kStart);
                line.execute();
            }
        }
    }
    {
        FbQuery q(c, QStringLiteral("alter sequence GEN_STOL_ID restart with 1000"));
        q.execute();
    }
    tx.commit();
}

// A waiter's workstation holding the hall as the first pass loaded it.
struct Waiter {
    Waiter()
    {
        settings.setInteger(S::SpinEdit_KolStolik, kTables);
        settings.setFlag(S::CheckBox_ObnovDanBO, true);
        settings.setFlag(S::CheckBox_OtmKuh, true);
        settings.setFlag(S::CheckBox_AvtoDobav, true);
        const PassResult first = SyncWithDatabase(ctx);
        loaded = first.completed ? first.loaded : -1;
    }
    std::unique_ptr<Hall> hall = std::make_unique<Hall>();
    Settings settings;
    bool settingsDirty = false;
    ReferenceData refs;
    Clock clock;
    OrderSyncState state;
    OrderSyncHost host;
    SyncContext ctx{*hall, settings, settingsDirty, refs, *gDb, clock, state, host, 1, 0};
    int loaded = 0;
};

// Another workstation: each call changes the next 30 orders (a stamp and a quantity).
class Elsewhere {
public:
    Elsewhere() { db_.open(gDb->params()); }
    void changeNext()
    {
        QStringList ids;
        for (int i = 0; i < kChanged; ++i, ++next_)
            ids << QString::number(1 + next_ % (kTables * kSlotCount));
        const QString list = ids.join(u',');
        stamp_ += 1.0 / 86400;
        FbTransaction tx(db_, FbTransactionOptions::OrderSave());
        FbQuery l(db_, QStringLiteral("update STOLB set KOLR = KOLR + 1 where POZ = 0 and ID_STOL in (%1)").arg(list));
        l.execute();
        FbQuery r(db_, QStringLiteral("update STOL set DAT_IZM = :f0 where ID in (%1)").arg(list));
        r.bind(0, stamp_);
        r.execute();
        tx.commit();
    }

private:
    FbConnection db_;
    // Across the runs of the benchmark: every change is newer than any the hall has seen.
    static inline int next_ = 0;
    static inline DateTime stamp_ = kStart + 1;
};

// Statements the server ran for this database while `work` ran, from a trace session; -1 when
// no session could be started.
double StatementsOf(const std::function<void()>& work)
{
    if (qEnvironmentVariableIntValue("TAVLO_BENCH_NO_TRACE"))
        return -1;
    const FbConnectionParams& p = gDb->params();
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("trace.conf"));
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly))
        return -1;
    // A SIMILAR TO pattern: '_' stands for the '-' of the name, which the pattern cannot hold.
    const QString file = p.path.section(u'/', -1).replace(u'-', u'_');
    f.write(QStringLiteral("database = %%1\n{\n\tenabled = true\n\tlog_statement_finish = true\n\ttime_threshold = 0\n}\n")
                .arg(file)
                .toUtf8());
    f.close();
    const QStringList account{QStringLiteral("-user"), p.user, QStringLiteral("-password"), p.password};
    const QString service = p.host + QStringLiteral(":service_mgr");
    const QString name = QStringLiteral("tavlo-bench-%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    QProcess trace;
    trace.start(QStringLiteral("fbtracemgr"), QStringList{QStringLiteral("-se"), service} + account +
                                                  QStringList{QStringLiteral("-start"), QStringLiteral("-name"), name,
                                                              QStringLiteral("-config"), config});
    if (!trace.waitForStarted(10000))
        return -1;
    // The session's id comes first.
    QByteArray out;
    int session = -1;
    const QRegularExpression started(QStringLiteral("Trace session ID (\\d+) started"));
    while (session < 0 && trace.waitForReadyRead(10000)) {
        out += trace.readAllStandardOutput();
        const auto m = started.match(QString::fromUtf8(out));
        if (m.hasMatch())
            session = m.captured(1).toInt();
    }
    if (session < 0) {
        std::fprintf(stderr, "bench_sync: no trace session: %s\n", (out + trace.readAllStandardError()).constData());
        trace.kill();
        trace.waitForFinished();
        return -1;
    }
    // A marker statement before and after: events are counted between them.
    auto mark = [&](const char* tag) {
        FbQuery q(*gDb, QStringLiteral("select '%1' from rdb$database").arg(QLatin1String(tag)));
        q.open();
    };
    mark("tavlo-bench-begin");
    work();
    mark("tavlo-bench-end");
    // Wait until the end marker came through, then stop the session.
    while (!out.contains("tavlo-bench-end") && trace.waitForReadyRead(20000))
        out += trace.readAllStandardOutput();
    QProcess stop;
    stop.setStandardOutputFile(QProcess::nullDevice());
    stop.start(QStringLiteral("fbtracemgr"), QStringList{QStringLiteral("-se"), service} + account +
                                                 QStringList{QStringLiteral("-stop"), QStringLiteral("-id"), QString::number(session)});
    stop.waitForFinished(20000);
    trace.waitForFinished(20000);
    out += trace.readAllStandardOutput();
    const qsizetype begin = out.indexOf("tavlo-bench-begin"), end = out.indexOf("tavlo-bench-end");
    if (begin < 0 || end < 0) {
        std::fprintf(stderr, "bench_sync: the trace did not show both markers:\n%s\n", out.left(3000).constData());
        return -1;
    }
    // Each event's heading comes before its statement's text: the end marker's own heading lies
    // between the two markers too.
    return static_cast<double>(out.mid(begin, end - begin).count("EXECUTE_STATEMENT_FINISH") - 1);
}

void BM_PassNothingChanged(benchmark::State& state)
{
    Waiter w;
    if (w.loaded != kTables * kSlotCount)
        state.SkipWithError("the first pass did not load the 300 orders");
    for (auto _ : state) {
        const PassResult r = SyncWithDatabase(w.ctx);
        if (!r.completed || r.loaded != 0) {
            state.SkipWithError("the pass failed or loaded orders");
            break;
        }
    }
    static const double statements = StatementsOf([&] { SyncWithDatabase(w.ctx); });
    state.counters["statements"] = statements;
}
BENCHMARK(BM_PassNothingChanged)->Unit(benchmark::kMillisecond);

void BM_PassThirtyChangedElsewhere(benchmark::State& state)
{
    Waiter w;
    Elsewhere other;
    if (w.loaded != kTables * kSlotCount)
        state.SkipWithError("the first pass did not load the 300 orders");
    for (auto _ : state) {
        state.PauseTiming();
        other.changeNext();
        state.ResumeTiming();
        const PassResult r = SyncWithDatabase(w.ctx);
        if (!r.completed || r.loaded != kChanged) {
            FbQuery q(*gDb, QStringLiteral("select count(*) from STOL where DAT_IZM > %1").arg(kStart + 0.5));
            q.open();
            const std::string why = "the pass took over " + std::to_string(r.loaded) + " orders, not 30; changed rows " +
                                    std::to_string(q.asInt(q.columns().first())) + ", saved " + std::to_string(r.saved) +
                                    ", dropped " + std::to_string(r.dropped) +
                                    (r.completed ? "" : " (not completed)");
            state.SkipWithError(why.c_str());
            break;
        }
    }
    static const double statements = [&] {
        other.changeNext();
        return StatementsOf([&] { SyncWithDatabase(w.ctx); });
    }();
    state.counters["statements"] = statements;
}
BENCHMARK(BM_PassThirtyChangedElsewhere)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return bench::RunOnBenchDatabase(argc, argv, "bench_sync", gDb, Seed);
}
