// tavlo-tool dump / write of the state files: writing back what was dumped gives the same bytes.
#include "storage/BinaryIO.h"
#include "storage/HallStateFile.h"
#include "storage/HistoryFile.h"
#include "storage/OperationLog.h"
#include "storage/SafeFile.h"
#include "support/ToolRun.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavlo;

namespace {

// An unreadable path gives an empty array, so a missing output file shows up in the test as
// unequal bytes and not as a crash.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds a packed hall state from values that are easy to lose on the way through JSON: quotes,
// Cyrillic text, a negative number and doubles with long fractions.
QByteArray HallFile()
{
    records::HallStateContent c;
    c.SpinEdit_NomCheta = 77;
    c.tables.resize(301);
    c.tables[0].Prim = QStringLiteral("У окна \"VIP\"");
    for (auto& t : c.tables)
        t.PLStol.resize(10);
    // The reference stays valid because neither the tables nor this table's slots are resized
    // after this point.
    AListStol& slot = c.tables[5].PLStol[1];
    slot.Naim_OB = QStringLiteral("Анна");
    slot.NChek = 76;
    slot.Obsluz = 0.1 + 0.2;  // a double that needs every digit
    AListStolB line;
    line.ID = 3;
    line.Naim_nBl = QString(149, QChar(u'щ'));
    // One third has no exact decimal form, so the written bytes match only if the dump prints
    // enough digits to get the same double back.
    line.Kol = 1.0 / 3.0;
    slot.PLStol = {line, line};
    AListKas k;
    k.Dat = 45422.123456789;
    k.NStol = -1;
    k.PLStol = std::vector<AListStolB>{line};
    c.journal = {k};
    return bin::Pack(EncodeHallState(c)).value();
}

QByteArray HistoryFile()
{
    HistoryLists h;
    AListKas k;
    k.Naim_OB = QStringLiteral("Борис");
    AListStolB line;
    line.Naim_nBl = QStringLiteral("Квас");
    line.PrimK = QStringLiteral("со льдом");
    k.PLStol = std::vector<AListStolB>{line};
    h.history = {k, k};
    h.deleted.resize(2);
    h.deleted[1].Prim = QStringLiteral("ошибка");
    h.dayCloses.resize(1);
    h.dayCloses[0].Zakril = QStringLiteral("Админ");
    h.timeSheet.resize(1);
    h.returns.resize(1);
    h.returns[0].NDOC = QStringLiteral("12");
    return bin::Pack(EncodeHistory(h)).value();
}

QByteArray LogFile()
{
    // Log records are joined end to end. The first text holds bytes that are not valid UTF-8,
    // which JSON cannot carry as they are, and the second is empty.
    return EncodeLogRecord({45422.5, 52, QByteArray("\xc7\xe0\xea\xe0\xe7 - 1")})
        + EncodeLogRecord({45422.75, 19, QByteArray()});
}

}  // namespace

TEST(HallStateDump, DumpThenWriteGivesTheSameFile)
{
    if (!QFile::exists(test::ToolPath()))
        GTEST_FAIL() << "tavlo-tool not found at " << test::ToolPath().toStdString();
    struct Case {
        const char* kind;
        QByteArray file;
    };
    const Case cases[] = {{"hall", HallFile()}, {"history", HistoryFile()}, {"log", LogFile()}};
    for (const auto& c : cases) {
        // A new folder for each kind keeps an earlier out.tv9 from being compared by mistake.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("in.tv9"));
        const QString json = dir.filePath(QStringLiteral("in.json"));
        const QString out = dir.filePath(QStringLiteral("out.tv9"));
        ASSERT_TRUE(WriteFileSafely(file, c.file));
        const test::ToolRun dump = test::RunTool({QStringLiteral("dump"), QString::fromLatin1(c.kind), file});
        ASSERT_EQ(dump.exitCode, 0) << c.kind;
        ASSERT_TRUE(WriteFileSafely(json, dump.out));
        const test::ToolRun write = test::RunTool({QStringLiteral("write"), QString::fromLatin1(c.kind), json, out});
        ASSERT_EQ(write.exitCode, 0) << c.kind;
        // The packed files are compared, so both the field values and the compression have to come
        // out the same.
        EXPECT_EQ(ReadAll(out), c.file) << c.kind;
    }
}

TEST(HallStateDump, JsonNamesTheFieldsAndMissingKeysTakeDefaults)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Stol.tv9"));
    ASSERT_TRUE(WriteFileSafely(file, HallFile()));
    const test::ToolRun dump = test::RunTool({QStringLiteral("dump"), QStringLiteral("hall"), file});
    ASSERT_EQ(dump.exitCode, 0);
    // Output that does not parse becomes an empty object, and the checks below then fail on zero
    // or empty values.
    const QJsonObject root = QJsonDocument::fromJson(dump.out).object();
    EXPECT_EQ(root.value(QStringLiteral("SpinEdit_NomCheta")).toInt(), 77);
    const QJsonObject slot = root[QStringLiteral("tables")][5][QStringLiteral("PLStol")][1].toObject();
    EXPECT_EQ(slot.value(QStringLiteral("Naim_OB")).toString(), QStringLiteral("Анна"));
    EXPECT_EQ(slot.value(QStringLiteral("PLStol")).toArray().size(), 2);

    // A sparse JSON: every missing field is the record's default.
    const QString json = dir.filePath(QStringLiteral("sparse.json"));
    const QString out = dir.filePath(QStringLiteral("out.tv9"));
    // Table 0 has one slot with one order line that gives only its ID; table 1 has a text of 300
    // characters, one more than is kept.
    ASSERT_TRUE(WriteFileSafely(json, QByteArray(R"({"tables":[{"Prim":"x","PLStol":[{"PLStol":[{"ID":9}]}]},)"
                                                 R"({"Prim":")") + QByteArray(300, 'p') + "\"}]}"));
    ASSERT_EQ(test::RunTool({QStringLiteral("write"), QStringLiteral("hall"), json, out}).exitCode, 0);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    records::HallStateContent c;
    ASSERT_TRUE(DecodeHallState(bin::Unpack(f.readAll()).value(), c));
    ASSERT_EQ(c.tables.size(), 2u);
    EXPECT_EQ(c.tables[1].Prim.size(), 299);
    ASSERT_EQ(c.tables[0].PLStol.size(), 1u);
    // Klient 1, Kol 1.0 and Porc 100 are not zero, so a tool that filled missing keys with zeros
    // would fail here.
    EXPECT_EQ(c.tables[0].PLStol[0].Klient, 1);
    ASSERT_EQ(c.tables[0].PLStol[0].PLStol.size(), 1u);
    EXPECT_EQ(c.tables[0].PLStol[0].PLStol[0].ID, 9);
    EXPECT_EQ(c.tables[0].PLStol[0].PLStol[0].Kol, 1.0);
    EXPECT_EQ(c.tables[0].PLStol[0].PLStol[0].Porc, 100);

    // A missing input file has to be reported through the exit code.
    EXPECT_NE(test::RunTool({QStringLiteral("dump"), QStringLiteral("hall"), dir.filePath(QStringLiteral("none"))}).exitCode, 0);
}
