// tavlo-tool dump settings / write settings, run as the real program.
#include "storage/SettingsFile.h"

#include "app/Workstation.h"
#include "storage/BinaryIO.h"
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

// Each test gets a fixture of its own and with it a fresh temporary folder, so file names can
// repeat between tests. The tool runs as a separate process: a test sees only its exit code, its
// two output streams and the files it leaves.
class SettingsToolTest : public ::testing::Test {
protected:
    using Result = test::ToolRun;

    // A hang or crash is recorded here without ending the test, and the result still goes back, so
    // callers check only the exit code and the output.
    Result Tool(const QStringList& args)
    {
        const Result run = test::RunTool(args);
        EXPECT_TRUE(run.finished);
        EXPECT_TRUE(run.normalExit);
        return run;
    }

    QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    // ASSERT_TRUE leaves only this helper, not the calling test. The file is closed when f goes
    // out of scope, so the tool started next reads all of it.
    void Write(const char* name, const QByteArray& data)
    {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }

    // Returns the unpacked payload, so comparisons don't depend on how the bytes were packed. The
    // marker texts make an absent or unreadable file show up in the failure message.
    QByteArray Content(const char* name) const
    {
        QFile f(Path(name));
        if (!f.open(QIODevice::ReadOnly))
            return "<missing>";
        return bin::Unpack(f.readAll()).value_or("<damaged>");
    }

    // A settings file with values away from the defaults and every list filled.
    void MakeSample()
    {
        ScriptedPrompter prompter;
        Clock clock;
        Workstation ws(dir_.path(), prompter, clock);
        auto& s = ws.settings;
        s.setText(SettingId::Edit_Name_Zavd, QStringLiteral("Кафе «Ромашка»"));
        s.setText(SettingId::PasEdit_ParolA, QStringLiteral("4711"));
        s.setInteger(SettingId::ColorButton_K, 0x00FF8000);
        // Seventeen significant digits: JSON numbers written with fewer would bring back a
        // different double and fail the round trip.
        s.setNumber(SettingId::SpinEdit_NadbObsluz, 12.345678901234567);
        // Ten o'clock as a fraction of a day plus about 0.29 seconds (86400 / 300000), so a value
        // cut to whole seconds would not come back equal.
        s.setNumber(SettingId::TimeEdit_NachRab, 10.0 / 24 + 1.0 / 3e5);
        TFon f = s.font(SettingId::ButtonShrItogo);
        f.Na = QStringLiteral("Шрифт");
        f.Pi = 2;
        f.St = 9;
        s.setFont(SettingId::ButtonShrItogo, f);
        ws.hall[7].NameStol = QStringLiteral("Бар");
        ws.hall[7].Color = 0x00FFFFFF;
        AListTip t;
        t.ID = 1;
        t.Naim_Tip = QStringLiteral("Супы");
        AListBl b = ClearDish(false);
        b.ID = 10;
        b.Naim_Bl = b.Naim_nBl = QStringLiteral("Борщ");
        b.Cena = 99.99;
        t.Bludi = {b};
        // A type without dishes, so that an empty inner list is stored and read as well as a
        // filled one.
        AListTip empty;
        empty.ID = 2;
        ws.refs.AListTip = {t, empty};
        // 8642 is the staff password that the test for omitted passwords looks for in the dump.
        ws.refs.AListOB = {{7, QStringLiteral("Анна"), 2, 0x00FF00, QStringLiteral("8642"), QString(), false}};
        ws.refs.DiscountLevels = {{1, 1000.5, 5, false}};
        AListKlSkid k;
        k.ID = 3;
        k.FIO = QStringLiteral("Иванов");
        k.Avans = -0.01;
        ws.refs.AListKlSkid = {k};
        ws.refs.AListBron = {{6, 12, 45000.75, 2, 4, QStringLiteral("Юбилей")}};
        ws.refs.AListMYBl = {{1, QStringLiteral("Борщ"), QStringLiteral("Borscht")}};
        ASSERT_TRUE(SaveSettings(ws, false));
        // SaveSettings leaves the file as Posl.tv9 in the workstation's folder. QFile::rename does
        // not replace an existing file, so calling MakeSample twice in one test would fail here.
        ASSERT_TRUE(QFile::rename(QDir(dir_.path()).filePath(QStringLiteral("Posl.tv9")), Path("in.tv9")));
    }

    QTemporaryDir dir_;
};

}  // namespace

// Goes from the binary file to JSON and back, then compares the unpacked contents. A field that
// the dump drops, rounds or renames shows up as a difference, even if no line here names it.
TEST_F(SettingsToolTest, DumpThenWriteGivesTheSameContent)
{
    MakeSample();
    // The passwords have to be in the dump: a key that is absent is written back as its default,
    // and the contents would then differ.
    const Result dump = Tool({QStringLiteral("dump"), QStringLiteral("settings"), QStringLiteral("--passwords"), Path("in.tv9")});
    ASSERT_EQ(dump.exitCode, 0) << dump.err.constData();
    const QJsonObject o = QJsonDocument::fromJson(dump.out).object();
    EXPECT_EQ(o.value(QStringLiteral("Edit_Name_Zavd")).toString(), QStringLiteral("Кафе «Ромашка»"));
    // The sample changes one table only, yet the dump has to list all 301.
    EXPECT_EQ(o.value(QStringLiteral("tables")).toArray().size(), 301);
    EXPECT_EQ(o.value(QStringLiteral("reserved_343")).toArray().at(0).toString(), QStringLiteral("2.09zs"));
    Write("dump.json", dump.out);
    const Result write = Tool({QStringLiteral("write"), QStringLiteral("settings"), Path("dump.json"), Path("out.tv9")});
    ASSERT_EQ(write.exitCode, 0) << write.err.constData();
    EXPECT_EQ(Content("out.tv9"), Content("in.tv9"));
}

// Searches the raw output instead of parsed keys, so a password would be found wherever it stood.
// The key must be absent too, not merely blank.
TEST_F(SettingsToolTest, PasswordsAreLeftOutUnlessAsked)
{
    MakeSample();
    const Result dump = Tool({QStringLiteral("dump"), QStringLiteral("settings"), Path("in.tv9")});
    ASSERT_EQ(dump.exitCode, 0);
    EXPECT_FALSE(dump.out.contains("4711"));
    EXPECT_FALSE(dump.out.contains("8642"));  // the staff password
    EXPECT_FALSE(dump.out.contains("PasEdit_ParolA"));
}

// An empty object is valid input and has to produce a complete file. The result is read with
// ReadSettingsFile and compared with a default Settings, so the expected values are not repeated
// here.
TEST_F(SettingsToolTest, MissingKeysTakeTheDefaults)
{
    Write("empty.json", "{}");
    ASSERT_EQ(Tool({QStringLiteral("write"), QStringLiteral("settings"), Path("empty.json"), Path("out.tv9")}).exitCode, 0);
    const auto c = ReadSettingsFile(Path("out.tv9"));
    ASSERT_TRUE(c.has_value());
    const Settings defaults;
    // EXPECT_EQ lets the loop go on, so one run names every setting that differs.
    for (SettingId id : StoredSettings())
        EXPECT_EQ(c->settings.value(id), defaults.value(id)) << Settings::Describe(id).name;
    EXPECT_EQ(c->tables.size(), 301u);
    EXPECT_EQ(c->reserved, SettingsFileReserved::ForSave(defaults));
}

// Covers content that ends too early, bytes that are no settings file, a path with no file and
// text that is not JSON. Each has to give the same exit code and a single line of error text.
TEST_F(SettingsToolTest, DamagedInputExitsWithTwoAndOneLine)
{
    MakeSample();
    QFile f(Path("in.tv9"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray packed = f.readAll();
    f.close();
    QByteArray content = *bin::Unpack(packed);
    // The content is cut by three bytes before it is packed again, so unpacking still succeeds and
    // the damage is found only when the fields are read.
    Write("truncated.tv9", *bin::Pack(content.left(content.size() - 3)));
    Write("garbage.tv9", QByteArray(300, 'q'));
    Write("bad.json", "{ not json");
    const QList<QStringList> cases = {
        {QStringLiteral("dump"), QStringLiteral("settings"), Path("truncated.tv9")},
        {QStringLiteral("dump"), QStringLiteral("settings"), Path("garbage.tv9")},
        {QStringLiteral("dump"), QStringLiteral("settings"), Path("nothing.tv9")},
        {QStringLiteral("write"), QStringLiteral("settings"), Path("bad.json"), Path("x.tv9")},
    };
    for (const auto& args : cases) {
        const Result r = Tool(args);
        EXPECT_EQ(r.exitCode, 2) << qPrintable(args.join(' '));
        // One newline means one line of message. Standard output has to stay empty, so that nobody
        // takes part of a dump for a whole one.
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.constData();
        EXPECT_TRUE(r.out.isEmpty());
    }
    // The failed write must not leave a file behind, not even an empty one.
    EXPECT_FALSE(QFile::exists(Path("x.tv9")));
}

// Each case puts a single key in the input, so the refusal can come only from that value.
TEST_F(SettingsToolTest, ValuesOfTheWrongTypeOrOutOfRangeAreRefusedByName)
{
    struct Case {
        const char* key;
        const char* json;  // the value as written in the input
    };
    // The cases mix wrong JSON types, fractions where a whole number is due, and numbers just or
    // far outside the range. For example, 4294967296 is one more than the highest colour accepted
    // in the edge check further down.
    const Case cases[] = {
        {"SpinEdit_KolStolik", "\"двадцать\""},
        {"SpinEdit_KolStolik", "1e308"},
        {"SpinEdit_KolStolik", "50000"},
        {"SpinEdit_KolStolik", "0"},
        {"SpinEdit_KolStolik", "25.5"},
        {"SpinEdit_KolStolik", "true"},
        {"Value_IDZav", "-99999999999"},
        {"SpinEdit_NadbObsluz", "1e308"},
        {"TimeEdit_NachRab", "-0.5"},
        {"CheckBox_IspDK", "2"},
        {"GroupBox_Okrug", "7"},
        {"ColorButton_K", "-1"},
        {"ColorButton_K", "4294967296"},
        {"Edit_Name_Zavd", "12"},
        {"ButtonShrItogo", "10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.json);
        // The value goes in as raw JSON text, so "12" becomes a number and "\"двадцать\"" a
        // string: {"Edit_Name_Zavd": 12}.
        Write("in.json", QByteArray("{\"") + c.key + "\": " + c.json + "}");
        // Removed before each run, so the check for a missing file speaks about this case and not
        // an earlier one.
        QFile::remove(Path("out.tv9"));
        const Result r = Tool({QStringLiteral("write"), QStringLiteral("settings"), Path("in.json"), Path("out.tv9")});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(c.key)) << r.err.constData();
        EXPECT_FALSE(QFile::exists(Path("out.tv9")));
    }
    // The edges of the ranges are values like any other.
    Write("edges.json", R"({"SpinEdit_KolStolik": 300, "Value_IDZav": -2147483648, "ColorButton_K": 4294967295,
                           "SpinEdit_NadbObsluz": 99999999, "TimeEdit_NachRab": 1})");
    // One file holds all the edge values, so a single refused edge fails the write, and its error
    // text is printed.
    const Result ok = Tool({QStringLiteral("write"), QStringLiteral("settings"), Path("edges.json"), Path("out.tv9")});
    ASSERT_EQ(ok.exitCode, 0) << ok.err.constData();
    const auto c = ReadSettingsFile(Path("out.tv9"));
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->settings.integer(SettingId::SpinEdit_KolStolik), 300);
    EXPECT_EQ(c->settings.integer(SettingId::Value_IDZav), -2147483648LL);
    // 4294967295 does not fit a signed 32-bit integer, so this also shows that the setting is not
    // stored or read as a negative number.
    EXPECT_EQ(c->settings.integer(SettingId::ColorButton_K), 4294967295LL);
    EXPECT_EQ(c->settings.number(SettingId::SpinEdit_NadbObsluz), 99999999.0);
}
