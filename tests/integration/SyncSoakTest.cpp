// Three stations editing a few tables at random against one server. Every quantity added is
// either in the database at the end or was deleted by a station that said so (each dish is
// decreased by one station only, so that no portion is deleted twice); the database keeps
// one open order per slot with gap-free positions; all three stations end up showing what the
// database holds. TAVLO_SOAK_OPS sets the number of operations, TAVLO_SOAK_SEED the seed.
#include "FirebirdTestDatabase.h"
#include "support/StationProcess.h"
#include "support/SyncStations.h"

#include <QElapsedTimer>
#include <algorithm>
#include <QJsonArray>
#include <deque>
#include <gtest/gtest.h>
#include <random>
#include <sstream>

using namespace tavlo;
using namespace tavlo::test;

namespace {

constexpr int kStations = 3;
constexpr int kTablesUsed = 3;
constexpr int kSlotsUsed = 2;
// Fits the ctest time limit on two shared cores with sanitizers; raise it by hand for longer runs.
constexpr int kDefaultOps = 3000;

struct StationModel {
    StationProcess process;
    bool autoSave = true;
    std::pair<int, int> place{0, 0};               // the current slot (0: none chosen yet)
    std::vector<std::pair<int, double>> lines;     // the current order as last dumped
};

TEST(SyncSoak, RandomEditsOnThreeStationsLoseNothing)
{
    TAVLO_REQUIRE_FIREBIRD();
    const int ops = qEnvironmentVariableIsSet("TAVLO_SOAK_OPS") ? qEnvironmentVariableIntValue("TAVLO_SOAK_OPS") : kDefaultOps;
    const unsigned seed = qEnvironmentVariableIsSet("TAVLO_SOAK_SEED") ? qEnvironmentVariableIntValue("TAVLO_SOAK_SEED") : 20261215u;
    SyncDatabase db(4);
    ASSERT_TRUE(db.ready()) << db.error().toStdString();
    const std::vector<int> dishes = db.dishes();

    StationModel st[kStations];
    for (int i = 0; i < kStations; ++i) {
        // The third leaves saving to the operator: it saves on "send" only.
        st[i].autoSave = i < 2;
        const QString home = db.prepareFolder(QStringLiteral("s%1").arg(i), {st[i].autoSave, 0});
        ASSERT_FALSE(home.isEmpty());
        ASSERT_TRUE(st[i].process.start(home)) << st[i].process.error().toStdString();
    }

    std::mt19937 rng(seed);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    std::deque<std::string> recent;  // the last commands, for the failure message (TAVLO_SOAK_TRACE: all)
    const std::size_t keep = qEnvironmentVariableIsSet("TAVLO_SOAK_TRACE") ? ~std::size_t{0} : 40;
    auto history = [&] {
        std::ostringstream os;
        for (const auto& r : recent)
            os << "\n  " << r;
        return os.str();
    };
    double added = 0, deleted = 0;
    int refused = 0, notices = 0;

    auto run = [&](int i, const QString& line) {
        const QJsonObject a = st[i].process.command(line);
        recent.push_back(std::to_string(i) + ": " + line.toStdString() + " -> " + st[i].process.lastLine().trimmed().toStdString());
        notices += static_cast<int>(a.value(QStringLiteral("notices")).toArray().size());
        if (recent.size() > keep)
            recent.pop_front();
        if (a.isEmpty())
            ADD_FAILURE() << "station " << i << " gave no answer to " << line.toStdString() << ": "
                          << st[i].process.error().toStdString() << history();
        return a;
    };
    auto refresh = [&](int i) {
        OpenOrders shown = DumpOrders(run(i, QStringLiteral("dump")));
        auto it = shown.find(st[i].place);
        if (it == shown.end() && st[i].place.first) {
            // An emptied order makes the screen choose another slot of the table: back to ours,
            // so that positions keep meaning what the model says.
            run(i, QStringLiteral("open %1 %2").arg(st[i].place.first).arg(st[i].place.second));
            shown = DumpOrders(run(i, QStringLiteral("dump")));
            it = shown.find(st[i].place);
        }
        st[i].lines = it == shown.end() ? std::vector<std::pair<int, double>>{} : it->second.lines;
    };

    QElapsedTimer timer;
    timer.start();
    for (int op = 0; op < ops && !HasFailure(); ++op) {
        const int i = pick(kStations);
        StationModel& s = st[i];
        int kind = pick(100);
        if (s.place.first == 0 || kind < 15) {
            s.place = {1 + pick(kTablesUsed), 1 + pick(kSlotsUsed)};
            run(i, QStringLiteral("open %1 %2").arg(s.place.first).arg(s.place.second));
        } else if (kind < 80 && !s.lines.empty() && kind >= 45) {
            const int pos = pick(static_cast<int>(s.lines.size()));
            const double qty = s.lines[static_cast<std::size_t>(pos)].second;
            // Two stations removing the same portion at once remove it once, which the count
            // of reported deletions cannot tell: each dish is taken away by one station only.
            const auto dishIndex = std::find(dishes.begin(), dishes.end(), s.lines[static_cast<std::size_t>(pos)].first) - dishes.begin();
            const bool mayRemove = dishIndex % kStations == i;
            QJsonObject a;
            if (kind < 60 || !mayRemove) {
                a = run(i, QStringLiteral("qty %1 +1").arg(pos + 1));
                if (a.value(QStringLiteral("ok")).toBool() && a.value(QStringLiteral("changed")).toBool())
                    added += 1;
            } else if (kind < 70 && qty >= 2) {
                a = run(i, QStringLiteral("qty %1 -1").arg(pos + 1));
                if (a.value(QStringLiteral("ok")).toBool() && a.value(QStringLiteral("changed")).toBool())
                    deleted += 1;
            } else {
                a = run(i, QStringLiteral("del %1").arg(pos + 1));
                if (a.value(QStringLiteral("ok")).toBool())
                    deleted += qty;
            }
            refused += !a.value(QStringLiteral("ok")).toBool();
        } else if (kind < 80) {
            const QJsonObject a = run(i, QStringLiteral("add %1 1").arg(dishes[static_cast<std::size_t>(pick(4))]));
            if (a.value(QStringLiteral("ok")).toBool())
                added += 1;
            else
                ++refused;
        } else {
            // A pass, or "send" where passes do not save.
            const QJsonObject a = run(i, s.autoSave || kind < 90 ? QStringLiteral("pass") : QStringLiteral("send"));
            EXPECT_TRUE(a.value(QStringLiteral("ok")).toBool()) << history();
        }
        refresh(i);
        if (op % 250 == 249) {
            const QString faults = db.invariantFaults();
            EXPECT_EQ(faults, QString()) << "after operation " << op << history();
        }
    }
    const qint64 editMs = timer.elapsed();

    // Everything saved and taken over everywhere.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < kStations; ++i)
            EXPECT_TRUE(run(i, QStringLiteral("send")).value(QStringLiteral("ok")).toBool()) << history();
    }
    for (int i = 0; i < kStations; ++i)
        EXPECT_TRUE(run(i, QStringLiteral("pass")).value(QStringLiteral("ok")).toBool()) << history();
    EXPECT_EQ(db.invariantFaults(), QString());
    const OpenOrders inDb = db.openOrders();
    for (int i = 0; i < kStations; ++i) {
        std::vector<std::pair<int, int>> dirty;
        const OpenOrders shown = DumpOrders(run(i, QStringLiteral("dump")), &dirty);
        EXPECT_TRUE(dirty.empty()) << "station " << i;
        EXPECT_EQ(shown, inDb) << "station " << i << history();
    }
    EXPECT_NEAR(added, db.openQuantity() + deleted, 0.0005)
        << "added " << added << ", deleted " << deleted << ", in the database " << db.openQuantity() << inDb << history();
    std::printf("soak: %d operations (seed %u) in %lld ms; added %.0f, deleted %.0f, open %.0f; %d refused, %d notices\n",
                ops, seed, static_cast<long long>(editMs), added, deleted, db.openQuantity(), refused, notices);
    for (auto& s : st)
        EXPECT_EQ(s.process.quit(), 0);
}

}  // namespace
