/*
 * Checks that the hall state survives a save and a load, and what happens when the file is
 * damaged, holds fewer tables or cannot be written. Several tests fill one Station, save it, copy
 * its Stol.tv9 into the empty folder of a second Station and load it there. Saving and loading
 * work directly on the Station's own fields, so texts cut on save, the cleared dirty flag and the
 * raised bill number can be read from it afterwards. The clock is fixed at kNow, which makes ages,
 * restored times and the names of set-aside files predictable.
 */
#include "storage/HallStateFile.h"

#include "storage/BinaryIO.h"
#include "storage/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace tavlo;

namespace {

constexpr DateTime kNow = 45422.5;  // 10 May 2024, 12:00

// Fills an order line with distinct values, such as Porc 250 where the default is 100, so a field
// dropped by the file shows up when lines are compared. Naim and Naim_nBl get the same text, so a
// line whose name is restored from either one still compares equal.
AListStolB Line(int id, const QString& name, double kol)
{
    AListStolB l;
    l.ID = id;
    l.Naim = name;
    l.Naim_nBl = name;
    l.Kol = kol;
    l.Porc = 250;
    l.EdIzm = QStringLiteral("г");
    l.Cena = 99.5;
    l.Otvets = 1;
    l.OtvKuh = 2;
    l.Prim = PrimTakeAway;
    l.Modif = QStringLiteral("острый");
    l.PrimK = QStringLiteral("без лука");
    l.NotSkid = false;
    l.PostSkid = 5;
    l.BilPet = kol;
    l.CenaKalk = 30.25;
    return l;
}

AListKas CashRecord(DateTime dat, int nchek)
{
    AListKas k;
    k.Naim_OB = QStringLiteral("Анна");
    k.Otvets = 2;
    k.Dat = dat;
    k.NStol = 4;
    k.NChek = nchek;
    k.Klient = 2;
    k.Summa = k.Sum_Itg = 199;
    k.Kod = QStringLiteral("123");
    AListStolB line = Line(7, QStringLiteral("Борщ"), 2);
    line.PrimK.clear();
    line.Prim = 0;
    line.BilPet = 0;
    k.PLStol = std::vector<AListStolB>{line};
    return k;
}

// A workstation's hall state in a temporary program folder.
struct Station {
    QTemporaryDir dir;
    Hall hall;
    std::vector<AListKas> journal;
    std::int32_t nextBill = 10;
    // A new Station counts as changed; with dirty false, save() would return NotDue and write
    // nothing.
    bool dirty = true;
    Clock clock;
    HallStateOptions options{.keepCashJournal = true, .historyOn = true, .historyDays = 3};
    std::vector<AListOB> staff;
    std::vector<AListKlSkid> cards;

    // The staff member and the card are there for the load to look up: an order naming Анна gets
    // ID_OB 5, and one with card code 777 gets IDKL 8.
    Station()
    {
        ResetHall(hall);
        clock.setFixed(kNow);
        staff.emplace_back().ID = 5;
        staff.back().Naim_OB = QStringLiteral("Анна");
        cards.emplace_back().ID = 8;
        cards.back().Kod = QStringLiteral("777");
    }
    FileContext ctx() { return {dir.path(), clock}; }
    HallStateData data() { return {hall, journal, nextBill, dirty}; }
    QString path() const { return QDir(dir.path()).filePath(QStringLiteral("Stol.tv9")); }
    SaveResult save() { return SaveHallState(data(), options, ctx()); }
    HallStateLoad load(DateTime lastClose = 0)
    {
        return LoadHallState(data(), options, {&staff, &cards, lastClose}, ctx());
    }
};

// Gives the content below the compression layer. The checks are EXPECT because ASSERT cannot be
// used in a function that returns a value; on failure the result is an empty array.
QByteArray PlainContent(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    auto plain = bin::Unpack(f.readAll());
    EXPECT_TRUE(plain.has_value());
    return plain.value_or(QByteArray());
}

}  // namespace

TEST(HallState, RoundTripRestoresOrdersNotesAndJournal)
{
    Station a;
    a.hall[0].Prim = QStringLiteral("У окна");
    AListStol& slot = a.hall[3].PLStol[2];
    slot.Naim_OB = QStringLiteral("Анна");
    slot.Otvets = 2;
    slot.BPChek = true;
    slot.BPChekR = true;
    slot.NChek = 41;
    slot.Skidka = 10;
    slot.Klient = 3;
    slot.Kod = QStringLiteral("777");
    slot.Obsluz = 12.5;
    slot.Avans = 100;
    slot.Nalich = 500;
    slot.Sdacha = 50;
    slot.IzmObsl = true;
    slot.ID_Dost = 4;
    slot.PLStol = {Line(1, QStringLiteral("Щи"), 1.5), Line(2, QStringLiteral("Чай"), 2)};
    // An empty slot with a stale bill number is stored without it.
    a.hall[4].PLStol[0].NChek = 77;
    a.journal = {CashRecord(kNow - 0.5, 40)};
    a.nextBill = 42;
    ASSERT_EQ(a.save(), SaveResult::Saved);
    EXPECT_FALSE(a.dirty);

    Station b;
    ASSERT_TRUE(QFile::copy(a.path(), b.path()));
    b.nextBill = 5;
    const auto result = b.load();
    ASSERT_EQ(result.status, LoadStatus::Loaded);
    // Table 0 has only a note, and table 4 only a stale bill number; neither makes a table busy.
    EXPECT_EQ(result.busyTables, std::vector<int>{3});
    EXPECT_EQ(b.nextBill, 42);
    EXPECT_EQ(b.hall[0].Prim, QStringLiteral("У окна"));
    EXPECT_EQ(b.hall[4].PLStol[0].NChek, 0);

    const AListStol& got = b.hall[3].PLStol[2];
    AListStol expected = slot;
    // Restored orders are made whole: times set, staff and card found by name and code.
    expected.DAT_SOZD = expected.DAT_IZM = kNow;
    expected.ID_OB = 5;
    expected.IDKL = 8;
    EXPECT_EQ(got, expected);
    ASSERT_EQ(b.journal.size(), 1u);
    AListKas expectedKas = a.journal[0];
    std::vector<AListStolB> lines = expectedKas.PLStol.get();
    lines[0].Naim = lines[0].Naim_nBl;
    expectedKas.PLStol = lines;
    EXPECT_EQ(b.journal[0], expectedKas);

    // Saving the loaded state again gives the same content.
    b.dirty = true;
    // The stale number goes back in to show that it is dropped on this save too. The ids that the
    // load filled in must stay out of the file as well, because the first Station never had them.
    b.hall[4].PLStol[0].NChek = 77;
    ASSERT_EQ(b.save(), SaveResult::Saved);
    EXPECT_EQ(PlainContent(a.path()), PlainContent(b.path()));
}

// The saved slot has bill number 12 but BPChek false. After the load BPChekR is true and BPChek
// still false, so only the former follows from the number.
TEST(HallState, RestoredSlotGetsBillFlagFromItsNumber)
{
    Station a;
    AListStol& slot = a.hall[1].PLStol[0];
    slot.NChek = 12;
    slot.BPChek = false;
    slot.Naim_OB = QStringLiteral("Нет такого");
    slot.PLStol = {Line(1, QStringLiteral("Щи"), 1)};
    ASSERT_EQ(a.save(), SaveResult::Saved);

    Station b;
    ASSERT_TRUE(QFile::copy(a.path(), b.path()));
    ASSERT_EQ(b.load().status, LoadStatus::Loaded);
    const AListStol& got = b.hall[1].PLStol[0];
    EXPECT_TRUE(got.BPChekR);
    EXPECT_FALSE(got.BPChek);
    EXPECT_EQ(got.ID_OB, 0);  // unknown staff name
    EXPECT_EQ(got.Naim_OB, QStringLiteral("Нет такого"));
    EXPECT_FALSE(got.empty());
    EXPECT_GT(got.DAT_SOZD, 9999);
}

// Notes keep 299 characters, Kod 29 and line names 149. A text of exactly 299 is untouched, while
// 300, 31 and 150 characters are cut.
TEST(HallState, TextsAtAndOverTheirLimits)
{
    Station a;
    const QString at299 = QString(299, QChar(u'ж'));
    a.hall[0].Prim = at299;
    a.hall[1].Prim = at299 + QStringLiteral("x");
    AListStol& slot = a.hall[2].PLStol[0];
    slot.Kod = QString(31, QChar(u'9'));
    slot.PLStol = {Line(1, QString(150, QChar(u'Я')), 1)};
    ASSERT_EQ(a.save(), SaveResult::Saved);
    // Cut in memory as in the file.
    EXPECT_EQ(a.hall[0].Prim, at299);
    EXPECT_EQ(a.hall[1].Prim, at299);
    EXPECT_EQ(slot.Kod.size(), 29);
    EXPECT_EQ(slot.PLStol[0].Naim_nBl.size(), 149);

    Station b;
    ASSERT_TRUE(QFile::copy(a.path(), b.path()));
    ASSERT_EQ(b.load().status, LoadStatus::Loaded);
    EXPECT_EQ(b.hall[1].Prim, at299);
    EXPECT_EQ(b.hall[2].PLStol[0].Kod, QString(29, QChar(u'9')));
    EXPECT_EQ(b.hall[2].PLStol[0].PLStol[0].Naim, QString(149, QChar(u'Я')));
}

TEST(HallState, FailedWriteKeepsDirtyAndIsRetried)
{
    Station a;
    ASSERT_TRUE(QDir(a.dir.path()).mkdir(QStringLiteral("Stol.tv9")));  // cannot be replaced
    EXPECT_EQ(a.save(), SaveResult::Failed);
    EXPECT_TRUE(a.dirty);
    ASSERT_TRUE(QDir(a.dir.path()).rmdir(QStringLiteral("Stol.tv9")));
    EXPECT_EQ(a.save(), SaveResult::Saved);  // retried by the next save
    EXPECT_FALSE(a.dirty);
    EXPECT_EQ(a.save(), SaveResult::NotDue);

    // Marked as changed first, so that the NotDue below comes from server mode and not from an
    // unchanged state. The mark survives that call, which is why the next save writes.
    a.dirty = true;
    a.options.serverMode = true;
    EXPECT_EQ(a.save(), SaveResult::NotDue);  // server mode saves only while synchronising
    a.options.syncTimerRunning = true;
    EXPECT_EQ(a.save(), SaveResult::Saved);
}

TEST(HallState, BrokenFilesAreSetAsideNotOverwritten)
{
    Station good;
    good.hall[2].PLStol[0].PLStol = {Line(1, QStringLiteral("Щи"), 1)};
    good.journal = {CashRecord(kNow, 1)};
    ASSERT_EQ(good.save(), SaveResult::Saved);
    QFile f(good.path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray packed = f.readAll();
    const QByteArray plain = bin::Unpack(packed).value();

    // Packing the altered content again keeps the compression layer valid, so these cases reach
    // the checks on the content itself.
    const auto repack = [](QByteArray content) { return bin::Pack(content).value(); };
    QByteArray badHeader = plain;
    badHeader[3] = '1';  // "2.19zs"
    QByteArray badTrailer = plain;
    badTrailer[badTrailer.size() - 1] = 6;
    QByteArray hugeCount = plain;
    // Read as a little-endian number this is 2147483647 tables, which the loader has to refuse
    // rather than allocate.
    hugeCount.replace(bin::kHeaderSize + 4, 4, QByteArray::fromHex("ffffff7f"));  // table count
    QByteArray textPastEnd = plain.left(bin::kHeaderSize + 8);
    // The cut keeps the header and the two four-byte numbers after it. The bytes f0ff4100 read as
    // 4325360, while only 200 bytes follow.
    textPastEnd += QByteArray::fromHex("f0ff4100");  // Prim of table 0: W far past the end
    textPastEnd += QByteArray(200, '\0');

    struct Case {
        const char* name;
        QByteArray file;
    };
    const Case cases[] = {
        {"empty", {}},
        {"too short", packed.left(40)},
        {"truncated stream", packed.left(packed.size() / 2)},
        {"truncated content", repack(plain.left(plain.size() - 30))},
        {"other version", repack(badHeader)},
        {"bad trailer", repack(badTrailer)},
        {"huge count", repack(hugeCount)},
        {"text past end", repack(textPastEnd)},
        {"garbage", QByteArray(500, '\x5a')},
    };
    for (const auto& c : cases) {
        Station s;
        ASSERT_TRUE(WriteFileSafely(s.path(), c.file)) << c.name;
        // The loading Station starts with a journal record, so the check for an empty journal
        // proves that a failed load clears it.
        s.journal = {CashRecord(kNow, 3)};
        const auto result = s.load();
        EXPECT_EQ(result.status, LoadStatus::MovedAside) << c.name;
        EXPECT_TRUE(result.movedTo.endsWith(QStringLiteral("Stol.tv9.bad-20240510-120000"))) << c.name << " " << result.movedTo.toStdString();
        EXPECT_FALSE(QFile::exists(s.path())) << c.name;
        QFile moved(result.movedTo);
        ASSERT_TRUE(moved.open(QIODevice::ReadOnly)) << c.name;
        EXPECT_EQ(moved.readAll(), c.file) << c.name;
        // For the bad trailer everything before the last byte is intact, the order on table 2
        // included, yet nothing of it may reach the hall.
        EXPECT_TRUE(s.hall[2].PLStol[0].empty()) << c.name;
        EXPECT_TRUE(s.journal.empty()) << c.name;
    }
}

// A journal record goes only when it is both older than the kept days and covered by a day close.
// With kNow 45422.5 the limit is 45419.5: a record of exactly that time stays, one a second older
// goes if the last close came after it, and stays if the last close was a second before it.
TEST(HallState, JournalPruningKeepsUnsummarisedTakings)
{
    const DateTime threeDays = kNow - 3;
    struct Case {
        const char* name;
        DateTime dat;
        DateTime lastClose;
        bool kept;
    };
    const Case cases[] = {
        {"exactly the kept days old", threeDays, kNow, true},
        {"a moment older, summarised", threeDays - kSecond, kNow, false},
        {"a moment older, never summarised", threeDays - kSecond, threeDays - 2 * kSecond, true},
        {"old, no day close at all", kNow - 30, 0, true},
    };
    for (const auto& c : cases) {
        Station a;
        a.journal = {CashRecord(c.dat, 1), CashRecord(kNow, 2)};
        ASSERT_EQ(a.save(), SaveResult::Saved);
        Station b;
        ASSERT_TRUE(QFile::copy(a.path(), b.path()));
        // Starts unmarked, so a load that removes nothing must also leave it unmarked.
        b.dirty = false;
        ASSERT_EQ(b.load(c.lastClose).status, LoadStatus::Loaded) << c.name;
        EXPECT_EQ(b.journal.size(), c.kept ? 2u : 1u) << c.name;
        // A removal is saved at once.
        EXPECT_FALSE(b.dirty) << c.name;
        if (!c.kept) {
            Station again;
            ASSERT_TRUE(QFile::copy(b.path(), again.path()));
            again.load(c.lastClose);
            EXPECT_EQ(again.journal.size(), 1u) << c.name;
        }
    }
}

// The load takes the larger of the stored and the current number, so 50 against 10 gives 50 and 5
// against 10 gives 10. With a fixed number the current one stays, and a stored 1000000 leads to 0.
TEST(HallState, BillNumberRules)
{
    struct Case {
        std::int32_t stored, current;
        bool fixed;
        std::int32_t expected;
    };
    const Case cases[] = {
        {50, 10, false, 50},
        {5, 10, false, 10},
        {50, 10, true, 10},
        {1000000, 10, false, 0},
    };
    for (const auto& c : cases) {
        Station a;
        a.nextBill = c.stored;
        ASSERT_EQ(a.save(), SaveResult::Saved);
        Station b;
        ASSERT_TRUE(QFile::copy(a.path(), b.path()));
        b.nextBill = c.current;
        b.options.fixedBillNumber = c.fixed;
        b.load();
        EXPECT_EQ(b.nextBill, c.expected) << c.stored << " " << c.current;
    }
}

TEST(HallState, FewerStoredTablesLeaveTheOthers)
{
    records::HallStateContent content;
    content.SpinEdit_NomCheta = 1;
    content.tables.resize(3);
    content.tables[1].Prim = QStringLiteral("VIP");
    content.tables[2].Prim = QString(200, QChar(u'ы'));  // enough content for the codec
    Station s;
    ASSERT_TRUE(WriteFileSafely(s.path(), bin::Pack(EncodeHallState(content)).value()));
    // Table 1 is in the file and is overwritten; table 5 is beyond its three tables and keeps its
    // note.
    s.hall[1].Prim = QStringLiteral("old");
    s.hall[5].Prim = QStringLiteral("keep");
    ASSERT_EQ(s.load().status, LoadStatus::Loaded);
    EXPECT_EQ(s.hall[1].Prim, QStringLiteral("VIP"));
    EXPECT_EQ(s.hall[5].Prim, QStringLiteral("keep"));
}
