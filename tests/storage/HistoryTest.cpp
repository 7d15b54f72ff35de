/*
 * Checks how the history lists travel through Istr.tv9. The tests give lists to SaveHistory, which
 * cuts long texts in those same lists, and read the file back with LoadHistory, which drops
 * entries past their kept days or moves a damaged file aside. A Folder supplies a private
 * directory, a clock fixed at kNow and the options for both calls.
 */
#include "storage/HistoryFile.h"

#include "storage/BinaryIO.h"
#include "storage/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavlo;

namespace {

constexpr DateTime kNow = 45422.5;  // 10 May 2024, 12:00

// Puts one entry in each list it fills and dates them all with the one argument, so a test picks
// the age of a whole set: kNow - 5, for example, is on the edge of the kept days.
HistoryLists Sample(DateTime when)
{
    HistoryLists h;
    AListKas k;
    k.Naim_OB = QStringLiteral("Борис");
    k.Dat = when;
    k.NChek = 3;
    k.Summa = 10.5;
    AListStolB line;
    line.ID = 4;
    line.Naim_nBl = line.Naim = QStringLiteral("Квас");
    line.PrimK = QStringLiteral("холодный");
    k.PLStol = std::vector<AListStolB>{line};
    h.history.push_back(k);
    h.deleted.push_back({.ID = 4, .DatUdl = when, .Stol = 2, .NChet = 3, .NaimBl = QStringLiteral("Квас"), .Kol = 1,
                         .Kto = QStringLiteral("Борис"), .Prim = QStringLiteral("ошибка"), .Spis = 1});
    AListZDen z;
    // The cast drops the time of day, so 45422.5 becomes cash day 45422.
    z.KasDen = static_cast<std::int32_t>(when);
    z.VremZkr = when;
    z.Zakril = QStringLiteral("Админ");
    h.dayCloses.push_back(z);
    h.timeSheet.push_back({.ID_OB = 1, .Naim_OB = QStringLiteral("Борис"), .DatRegP = when, .DatPrih = when,
                           .DatRegU = 0, .DatUhod = 0});
    h.returns.push_back({.NDOC = QStringLiteral("3"), .DAT = when, .IDBL = 4, .KOL = 1, .CENA = 10.5, .KASS = 3});
    return h;
}

// Time-sheet entries get 2 kept days and the rest 5, so a test can tell whether the right limit is
// applied.
struct Folder {
    QTemporaryDir dir;
    Clock clock;
    HistoryOptions options{.historyOn = true, .historyDays = 5, .timeSheetDays = 2};
    Folder() { clock.setFixed(kNow); }
    FileContext ctx() { return {dir.path(), clock}; }
    QString path() const { return QDir(dir.path()).filePath(QStringLiteral("Istr.tv9")); }
};

}  // namespace

TEST(History, RoundTripWithTextsOverLimits)
{
    Folder f;
    // One day old is inside both limits, so the load returns every entry and the lists can be
    // compared whole. That works only because the save cuts the same texts in h: 300 characters
    // become 299, and 50 become 49.
    HistoryLists h = Sample(kNow - 1);
    h.deleted[0].Prim = QString(300, QChar(u'п'));
    h.returns[0].NDOC = QString(50, QChar(u'7'));
    ASSERT_EQ(SaveHistory(h, f.options, f.ctx()), SaveResult::Saved);
    EXPECT_EQ(h.deleted[0].Prim.size(), 299);
    EXPECT_EQ(h.returns[0].NDOC.size(), 49);

    HistoryLists loaded;
    ASSERT_EQ(LoadHistory(loaded, f.options, f.ctx()), LoadStatus::Loaded);
    EXPECT_EQ(loaded, h);
    EXPECT_EQ(loaded.history[0].PLStol[0].PrimK, QStringLiteral("холодный"));
}

TEST(History, LoadDropsEntriesPastTheirKeptDays)
{
    Folder f;
    HistoryLists h = Sample(kNow - 5);             // exactly the kept days: stays, but...
    HistoryLists old = Sample(kNow - 5 - kSecond); // ...a moment older goes
    for (auto* part : {&old}) {
        h.history.push_back(part->history[0]);
        h.deleted.push_back(part->deleted[0]);
        h.returns.push_back(part->returns[0]);
    }
    // A cash day is a date: day 45418 + 5 kept days is still ahead of noon on day 45422.
    h.dayCloses[0].KasDen = static_cast<std::int32_t>(kNow) - 4;
    h.dayCloses.push_back(h.dayCloses[0]);
    // Day 45417 plus 5 is 45422, already behind 45422.5, so this one goes.
    h.dayCloses[1].KasDen -= 1;
    h.timeSheet[0].DatRegP = kNow - 2;  // its own kept days
    h.timeSheet.push_back(h.timeSheet[0]);
    // With 2 kept days the limit is 45420.5: the first entry sits exactly on it and stays, this
    // one at 45419.5 goes, though 5 days would have kept it.
    h.timeSheet[1].DatRegP = kNow - 3;
    ASSERT_EQ(SaveHistory(h, f.options, f.ctx()), SaveResult::Saved);

    HistoryLists loaded;
    ASSERT_EQ(LoadHistory(loaded, f.options, f.ctx()), LoadStatus::Loaded);
    EXPECT_EQ(loaded.history.size(), 1u);
    EXPECT_EQ(loaded.deleted.size(), 1u);
    EXPECT_EQ(loaded.returns.size(), 1u);
    ASSERT_EQ(loaded.dayCloses.size(), 1u);
    EXPECT_EQ(loaded.dayCloses[0].KasDen, static_cast<std::int32_t>(kNow) - 4);
    ASSERT_EQ(loaded.timeSheet.size(), 1u);
    EXPECT_EQ(loaded.timeSheet[0].DatRegP, kNow - 2);
}

TEST(History, OffOrServerModeDoesNothing)
{
    Folder f;
    HistoryLists h = Sample(kNow);
    // Server mode wins over historyOn, and in both cases no file may appear.
    for (HistoryOptions o : {HistoryOptions{.historyOn = false}, HistoryOptions{.serverMode = true, .historyOn = true}}) {
        EXPECT_EQ(SaveHistory(h, o, f.ctx()), SaveResult::NotDue);
        EXPECT_FALSE(QFile::exists(f.path()));
    }
}

TEST(History, BrokenFilesAreSetAside)
{
    Folder good;
    HistoryLists h = Sample(kNow);
    ASSERT_EQ(SaveHistory(h, good.options, good.ctx()), SaveResult::Saved);
    QFile file(good.path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray packed = file.readAll();
    const QByteArray plain = bin::Unpack(packed).value();
    QByteArray hugeCount = plain;
    // The first count follows the header directly. These bytes read little-endian as 268435456,
    // and those of the next case as -2.
    hugeCount.replace(bin::kHeaderSize, 4, QByteArray::fromHex("00000010"));
    QByteArray negativeCount = plain;
    negativeCount.replace(bin::kHeaderSize, 4, QByteArray::fromHex("feffffff"));

    // A byte missing at the end and a byte too many are both refused, so the content has to have
    // exactly the expected length.
    const QByteArray cases[] = {
        packed.left(99),
        bin::Pack(plain.left(plain.size() - 1)).value(),
        bin::Pack(hugeCount).value(),
        bin::Pack(negativeCount).value(),
        bin::Pack(plain + QByteArray(1, '\7')).value(),
    };
    for (const auto& bytes : cases) {
        Folder f;
        ASSERT_TRUE(WriteFileSafely(f.path(), bytes));
        // Filled beforehand so that the comparison with empty lists proves a failed load clears
        // them.
        HistoryLists lists = Sample(kNow);
        QString moved;
        EXPECT_EQ(LoadHistory(lists, f.options, f.ctx(), &moved), LoadStatus::MovedAside);
        EXPECT_EQ(lists, HistoryLists{});
        EXPECT_FALSE(QFile::exists(f.path()));
        EXPECT_TRUE(QFile::exists(moved));
    }
}

// Small histories are files of a few dozen bytes; they load whatever their size.
TEST(History, SmallHistoriesLoadBack)
{
    AListZDen close;
    close.KasDen = static_cast<std::int32_t>(kNow);
    close.VremZkr = kNow;
    close.Zakril = QStringLiteral("Админ");
    struct Case {
        const char* name;
        HistoryLists lists;
    };
    std::vector<Case> cases(3);
    cases[0] = {"one day close", {}};
    cases[0].lists.dayCloses = {close};
    cases[1] = {"one time-sheet entry", {}};
    cases[1].lists.timeSheet = {{.ID_OB = 1, .Naim_OB = QStringLiteral("Б"), .DatRegP = kNow, .DatPrih = kNow}};
    cases[2] = {"one return", {}};
    cases[2].lists.returns = {{.NDOC = QStringLiteral("1"), .DAT = kNow, .IDBL = 2, .KOL = 1, .CENA = 3, .KASS = 1}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Folder f;
        ASSERT_EQ(SaveHistory(c.lists, f.options, f.ctx()), SaveResult::Saved);
        // Guards the test itself: a file of 100 bytes or more would no longer be the small case
        // meant here.
        EXPECT_LT(QFileInfo(f.path()).size(), 100);
        HistoryLists loaded;
        EXPECT_EQ(LoadHistory(loaded, f.options, f.ctx()), LoadStatus::Loaded);
        EXPECT_EQ(loaded, c.lists);
        // A small file must not be taken for a damaged one and moved aside.
        EXPECT_TRUE(QDir(f.dir.path()).entryList({QStringLiteral("Istr.tv9.bad-*")}).isEmpty());
    }
}

TEST(History, ClearedHistoryStaysCleared)
{
    Folder f;
    HistoryLists h = Sample(kNow);
    ASSERT_EQ(SaveHistory(h, f.options, f.ctx()), SaveResult::Saved);
    HistoryLists cleared;
    // Saving empty lists removes the file; if the old one stayed, the next load would bring the
    // cleared entries back.
    EXPECT_EQ(SaveHistory(cleared, f.options, f.ctx()), SaveResult::Saved);
    EXPECT_FALSE(QFile::exists(f.path()));
    HistoryLists loaded;
    EXPECT_EQ(LoadHistory(loaded, f.options, f.ctx()), LoadStatus::Missing);
    EXPECT_EQ(loaded, HistoryLists{});
    // Saving an empty history again, with no file there, is no failure either.
    EXPECT_EQ(SaveHistory(cleared, f.options, f.ctx()), SaveResult::Saved);
}
