/*
 * Checks the operation log from single record bytes up to repair of a damaged file. Records are
 * encoded back to back with no file header, so a reader finds the next one only through the length
 * of the one before, and decoding has to stop at the first bad record. The tests put bytes into
 * log.tv9, or log.tmp for a broken-off pruning, run WriteOperationLog or PruneOperationLog, and
 * decode what is left. A fixed clock makes record times, the age limit and the names of files set
 * aside predictable.
 */
#include "storage/OperationLog.h"

#include "storage/Cp1251.h"
#include "storage/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavlo;

namespace {

// Days with the time as a fraction, so .5 is noon. A half is exact in a double, which lets the
// tests compare stored times with plain equality.
constexpr DateTime kNow = 45422.5;

// One log folder with its own clock and options. Tests change options and clock in place between
// calls, so a test that needs a clean start makes another Folder.
struct Folder {
    QTemporaryDir dir;
    Clock clock;
    OperationLogOptions options{.enabled = true, .keepDays = 7};
    Folder() { clock.setFixed(kNow); }
    QString path(const char* name) const { return QDir(dir.path()).filePath(QString::fromLatin1(name)); }
    // Reads the file again on each call, and a log that can't be opened counts as no records.
    std::vector<LogRecord> records() const
    {
        QFile f(path("log.tv9"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return DecodeLog(f.readAll());
    }
};

LogRecord Rec(DateTime t, int code, const char* text = "")
{
    return {t, code, QByteArray(text)};
}

QByteArray Encode(const std::vector<LogRecord>& records)
{
    QByteArray out;
    for (const auto& r : records)
        out += EncodeLogRecord(r);
    return out;
}

}  // namespace

TEST(OperationLog, RecordLayout)
{
    // Little-endian: 8 bytes of time as a double, 4 of code, 4 of length, then a length byte and
    // the text. The 4-byte length counts the length byte too, so an empty text gives 1 and "ab"
    // gives 3.
    EXPECT_EQ(EncodeLogRecord(Rec(1.5, 19)).toHex(), QByteArray("000000000000f83f" "13000000" "01000000" "00"));
    EXPECT_EQ(EncodeLogRecord(Rec(0, 2, "ab")).toHex(), QByteArray("0000000000000000" "02000000" "03000000" "026162"));
}

TEST(OperationLog, ComposedTexts)
{
    struct Case {
        bool withTable;
        QString text;
        std::optional<QString> extra;
        QString stored;
    };
    // With an empty text the " - " stays when withTable is false and goes when it is true. The
    // last case is cut to 255 characters, the most the length byte can describe, and so loses its
    // extra part entirely.
    const Case cases[] = {
        {false, QStringLiteral("Оплата"), std::nullopt, QStringLiteral("Оплата")},
        {false, QStringLiteral("Оплата"), QStringLiteral("100"), QStringLiteral("Оплата - 100")},
        {false, QString(), QStringLiteral("100"), QStringLiteral(" - 100")},
        {true, QString(), QStringLiteral("100"), QStringLiteral("100")},
        {true, QStringLiteral("Стол"), QStringLiteral("5"), QStringLiteral("Стол - 5")},
        {false, QString(300, QChar(u'а')), QStringLiteral("x"), QString(255, QChar(u'а'))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComposeLogText(c.withTable, c.text, c.extra), c.stored) << c.text.toStdString();
}

TEST(OperationLog, AppendsCp1251Records)
{
    Folder f;
    EXPECT_TRUE(WriteOperationLog(f.dir.path(), f.options, f.clock, 52, true, 9, QStringLiteral("Заказ"), QStringLiteral("Щи")));
    f.clock.advance(kSecond);
    EXPECT_TRUE(WriteOperationLog(f.dir.path(), f.options, f.clock, 19, false, 0, QString()));
    const auto recs = f.records();
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[0].time, kNow);
    EXPECT_EQ(recs[0].code, 52);
    // The log holds one byte a character, so the text is converted back before it is compared.
    EXPECT_EQ(FromCp1251(recs[0].text), QStringLiteral("Заказ - Щи"));
    EXPECT_EQ(recs[1].text, QByteArray());

    // Off: only the "logging switched off" entry is written; server mode writes nothing.
    f.options.enabled = false;
    EXPECT_FALSE(WriteOperationLog(f.dir.path(), f.options, f.clock, 19, false, 0, QStringLiteral("x")));
    EXPECT_TRUE(WriteOperationLog(f.dir.path(), f.options, f.clock, 3, false, 0, QStringLiteral("x")));
    f.options.serverMode = true;
    EXPECT_FALSE(WriteOperationLog(f.dir.path(), f.options, f.clock, 3, false, 0, QStringLiteral("x")));
    // The two records from before plus the one with code 3; the refused calls added nothing.
    EXPECT_EQ(f.records().size(), 3u);
}

TEST(OperationLog, DecodeStopsAtADamagedTail)
{
    const QByteArray good = Encode({Rec(kNow, 1, "a"), Rec(kNow, 2, "b")});
    struct Case {
        const char* name;
        QByteArray bytes;
        std::size_t records;
    };
    // Each bad tail breaks a different length rule. ffffff7f is 2147483647, far past the end of
    // the data; a length of 1 has room for the length byte alone, yet that byte claims 5
    // characters; a length of 0 has no room even for the length byte.
    const Case cases[] = {
        {"whole", good, 2},
        {"cut in the last record", good.left(good.size() - 1), 1},
        {"huge length", good + QByteArray::fromHex("0000000000000000" "01000000" "ffffff7f" "00"), 2},
        {"length byte past L", good + QByteArray::fromHex("0000000000000000" "01000000" "01000000" "05"), 2},
        {"zero length", good + QByteArray::fromHex("0000000000000000" "01000000" "00000000"), 2},
    };
    for (const auto& c : cases) {
        bool damaged = false;
        // Damage is reported through the flag while the records before it are still returned, so a
        // caller can keep them.
        EXPECT_EQ(DecodeLog(c.bytes, &damaged).size(), c.records) << c.name;
        EXPECT_EQ(damaged, c.bytes != good) << c.name;
    }
}

TEST(OperationLog, PruningKeepsRecentAndDropsRepeats)
{
    Folder f;
    // With 7 kept days the limit is 45415.5, and a record exactly on it stays. Repeats are judged
    // by time and code alone: "repeat" goes although its text differs from "first", and "other
    // code" stays although its time is the same.
    const std::vector<LogRecord> log = {
        Rec(kNow - 8, 1, "old"),
        Rec(kNow - 7, 2, "edge"),      // exactly the kept days: stays
        Rec(kNow - 1, 5, "first"),
        Rec(kNow - 1, 5, "repeat"),     // same time and code as the one before
        Rec(kNow - 1, 6, "other code"),
    };
    ASSERT_TRUE(WriteFileSafely(f.path("log.tv9"), Encode(log)));
    ASSERT_TRUE(PruneOperationLog(f.dir.path(), f.options, f.clock));
    EXPECT_EQ(f.records(), (std::vector<LogRecord>{log[1], log[2], log[4]}));
    EXPECT_FALSE(QFile::exists(f.path("log.tmp")));
}

TEST(OperationLog, PruningRecoversAnInterruptedPruning)
{
    // A crash left the old log as log.tmp and a new log with part of it copied plus new records.
    Folder f;
    const std::vector<LogRecord> old = {Rec(kNow - 2, 1, "a"), Rec(kNow - 2, 2, "b")};
    // old[0] is in both files and must come out once. old[1] is only in log.tmp, so dropping that
    // file without merging it would lose the record.
    const std::vector<LogRecord> current = {old[0], Rec(kNow - 1, 3, "c")};
    ASSERT_TRUE(WriteFileSafely(f.path("log.tmp"), Encode(old)));
    ASSERT_TRUE(WriteFileSafely(f.path("log.tv9"), Encode(current)));
    ASSERT_TRUE(PruneOperationLog(f.dir.path(), f.options, f.clock));
    EXPECT_EQ(f.records(), (std::vector<LogRecord>{old[0], old[1], current[1]}));
    // The leftover has to go once merged, or the next pruning would take it for another
    // interrupted one.
    EXPECT_FALSE(QFile::exists(f.path("log.tmp")));
}

TEST(OperationLog, PruningKeepsGoodRecordsOfADamagedLog)
{
    Folder f;
    // Four bytes are too few even for the time of a record, so decoding stops after the first one.
    const QByteArray bytes = Encode({Rec(kNow, 1, "a")}) + QByteArray::fromHex("00000000");
    ASSERT_TRUE(WriteFileSafely(f.path("log.tv9"), bytes));
    ASSERT_TRUE(PruneOperationLog(f.dir.path(), f.options, f.clock));
    EXPECT_EQ(f.records(), (std::vector<LogRecord>{Rec(kNow, 1, "a")}));
    // Pruning rewrites the log, so the complete damaged file, good records included, is set aside
    // first. The pattern covers the time stamp in the name.
    const auto aside = QDir(f.dir.path()).entryList({QStringLiteral("log.tv9.bad-*")});
    ASSERT_EQ(aside.size(), 1);
    QFile kept(QDir(f.dir.path()).filePath(aside[0]));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), bytes);
}

TEST(OperationLog, FirstAppendCutsADamagedTailSoNewRecordsStayReadable)
{
    const QByteArray good = Encode({Rec(kNow - 1, 1, "a"), Rec(kNow - 1, 2, "b")});
    // The encoded record is 26 bytes: 16 of fixed fields, the length byte and 9 of text. Without
    // its last 3 it promises 10 bytes after the fixed fields and has 7; its first 5 don't even
    // complete the time.
    const QByteArray third = EncodeLogRecord(Rec(kNow - 1, 4, "cut short"));
    struct Case {
        const char* name;
        QByteArray tail;
    };
    const Case cases[] = {
        {"record cut in its text", third.left(third.size() - 3)},
        {"record cut in its time", third.left(5)},
        {"length past the end", QByteArray::fromHex("0000000000000000" "01000000" "ffffff7f" "00")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case makes the next write the first append to that log, and leaves
        // no file set aside by the case before.
        Folder f;
        ASSERT_TRUE(WriteFileSafely(f.path("log.tv9"), good + c.tail));
        // If the tail stayed, the new bytes would be read as the rest of the broken record and
        // both new entries would be lost.
        EXPECT_TRUE(WriteOperationLog(f.dir.path(), f.options, f.clock, 1, false, 0, QStringLiteral("старт")));
        EXPECT_TRUE(WriteOperationLog(f.dir.path(), f.options, f.clock, 19, false, 0, QStringLiteral("x")));
        const auto recs = f.records();
        ASSERT_EQ(recs.size(), 4u);
        EXPECT_EQ(recs[2].code, 1);
        EXPECT_EQ(recs[3].code, 19);
        const QStringList aside = QDir(f.dir.path()).entryList({QStringLiteral("log.tv9.bad-*")});
        // The stamp is the fixed clock, whose .5 becomes 120000. Comparing the whole list also
        // shows that the second append set nothing more aside.
        EXPECT_EQ(aside, QStringList{QStringLiteral("log.tv9.bad-20240510-120000")});
        // value(0) gives an empty string for an empty list, so a missing file fails at the open
        // below instead of crashing.
        QFile kept(QDir(f.dir.path()).filePath(aside.value(0)));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        // Unlike pruning, the append sets aside just the bytes it cut off.
        EXPECT_EQ(kept.readAll(), c.tail);
    }
}
