// "tavlo-tool catalogue export|import": the menu moves between program folders and databases
// unchanged, and an import replaces the menu instead of adding to it.
#include "FirebirdTestDatabase.h"
#include "support/ToolRun.h"

#include "catalogue/CatalogueLoad.h"
#include "storage/BinaryIO.h"
#include "storage/FirebirdQuery.h"
#include "storage/SafeFile.h"
#include "storage/SettingsFile.h"

#include <QFile>
#include <QTemporaryDir>

using namespace tavlo;
using namespace tavlo::test;

namespace {

// Sets both name fields to the same text and gives the unit by name only, leaving its id alone.
// Portion, service charge and the Beskon flag are fixed for every dish, so the round trips carry
// them as well as name, unit and price.
AListBl Dish(const char* name, const char* unit, double price)
{
    AListBl d = ClearDish(false);
    d.Naim_Bl = d.Naim_nBl = QString::fromUtf8(name);
    d.Naim_ED = QString::fromUtf8(unit);
    d.Cena = price;
    d.Porciy = 0.3;
    d.PostSkid = 15;
    d.Beskon = true;
    return d;
}

// Two types that differ in more than name: the first sets N_Yarl, the second turns Tip_Isp off.
// The modifiers start with id 0, while the units have the ids 3 and 6, with a gap between them.
ReferenceData SampleMenu()
{
    ReferenceData r;
    AListTip soups;
    soups.Naim_Tip = QStringLiteral("Супы");
    soups.N_Yarl = 4;
    soups.Bludi = {Dish("Борщ", "гр", 250), Dish("Щи", "гр", 199.5)};
    AListTip drinks;
    drinks.Naim_Tip = QStringLiteral("Напитки");
    drinks.Tip_Isp = false;
    drinks.Bludi = {Dish("Морс", "мл", 90)};
    r.AListTip = {soups, drinks};
    r.AListEdIzm = {{3, QStringLiteral("гр")}, {6, QStringLiteral("мл")}};
    r.AListModif = {{0, QStringLiteral("Без лука")}, {0, QStringLiteral("Острое")}};
    return r;
}

// Must return void because ASSERT_TRUE leaves the function with a plain return. That return ends
// only this helper: the calling test is marked failed but runs on.
void WriteSettingsFile(const QString& folder, ReferenceData refs, int tables)
{
    SettingsFileContent c;
    c.settings.setInteger(SettingId::SpinEdit_KolStolik, tables);
    c.refs = std::move(refs);
    const QByteArray packed = bin::PackAnySize(BuildSettingsContent(c.settings, c.tables, c.refs, c.reserved));
    ASSERT_TRUE(WriteFileSafely(folder + QStringLiteral("/Posl.tv9"), packed));
}

// A file that cannot be opened reads as empty, so two absent files would compare equal.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Checks that the tool finished before looking at its exit code, and shows its error output when
// the code is not 0.
void RunOk(const QStringList& args)
{
    const ToolRun run = RunTool(args);
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
}

QStringList DbArgs(const FbConnectionParams& p)
{
    return {QStringLiteral("--db"), p.path, QStringLiteral("--host"), p.host};
}

TEST(CatalogueTool, FolderRoundTripKeepsTheMenuAndTheOtherSettings)
{
    QTemporaryDir from, to;
    WriteSettingsFile(from.path(), SampleMenu(), 25);
    ReferenceData old;
    AListTip stale;
    stale.Naim_Tip = QStringLiteral("Старое");
    stale.Bludi = {Dish("Старое блюдо", "шт", 1)};
    old.AListTip = {stale};
    // The target differs from the source in both menu and table count, 40 against 25, so the
    // checks below can tell what was replaced from what was kept.
    WriteSettingsFile(to.path(), old, 40);

    const QString a = from.filePath(QStringLiteral("a.json")), b = from.filePath(QStringLiteral("b.json"));
    RunOk({QStringLiteral("catalogue"), QStringLiteral("export"), QStringLiteral("--folder"), from.path(), a});
    RunOk({QStringLiteral("catalogue"), QStringLiteral("import"), QStringLiteral("--folder"), to.path(), a});
    RunOk({QStringLiteral("catalogue"), QStringLiteral("export"), QStringLiteral("--folder"), to.path(), b});
    // Guards the comparison below, which two unreadable files would also pass.
    EXPECT_FALSE(ReadAll(a).isEmpty());
    EXPECT_EQ(ReadAll(a), ReadAll(b));

    const auto imported = ReadSettingsFile(to.filePath(QStringLiteral("Posl.tv9")));
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported->settings.integer(SettingId::SpinEdit_KolStolik), 40);  // the rest of the file stays
    // Two types are the sample's own; an import that added to the old menu would give three.
    ASSERT_EQ(imported->refs.AListTip.size(), 2u);                           // the old menu is gone
    // Every dish and unit has a local id of its own.
    const auto& soups = imported->refs.AListTip[0].Bludi;
    ASSERT_EQ(soups.size(), 2u);
    EXPECT_GT(soups[0].ID, 0);
    EXPECT_NE(soups[0].ID, soups[1].ID);
    ASSERT_EQ(imported->refs.AListEdIzm.size(), 2u);
    EXPECT_GT(imported->refs.AListEdIzm[0].ID_ED, 0);
    EXPECT_NE(imported->refs.AListEdIzm[0].ID_ED, imported->refs.AListEdIzm[1].ID_ED);
}

TEST(CatalogueTool, DatabaseRoundTripReplacesTheMenu)
{
    TAVLO_REQUIRE_FIREBIRD();
    QTemporaryDir folder;
    WriteSettingsFile(folder.path(), SampleMenu(), 25);
    TestDatabase first, second;
    // The tool opens the databases itself from the parameters, so the fixture's own connections
    // are closed first; the first one is opened again below to read the stamps.
    first.connection.close();
    second.connection.close();

    const QString a = folder.filePath(QStringLiteral("a.json")), b = folder.filePath(QStringLiteral("b.json")),
                  c = folder.filePath(QStringLiteral("c.json"));
    RunOk({QStringLiteral("catalogue"), QStringLiteral("export"), QStringLiteral("--folder"), folder.path(), a});
    // Twice: the second import replaces the first instead of adding to it.
    RunOk(QStringList{QStringLiteral("catalogue"), QStringLiteral("import")} + DbArgs(first.params) + QStringList{a});
    RunOk(QStringList{QStringLiteral("catalogue"), QStringLiteral("import")} + DbArgs(first.params) + QStringList{a});
    RunOk(QStringList{QStringLiteral("catalogue"), QStringLiteral("export")} + DbArgs(first.params) + QStringList{b});
    // The menu went from folder to a, to the first database, to b. Had the second import added its
    // two types to the first two, b would hold four and differ from a.
    EXPECT_EQ(ReadAll(a), ReadAll(b));

    // The second database starts without this menu, so c can match b only if everything in b was
    // stored and read back.
    RunOk(QStringList{QStringLiteral("catalogue"), QStringLiteral("import")} + DbArgs(second.params) + QStringList{b});
    RunOk(QStringList{QStringLiteral("catalogue"), QStringLiteral("export")} + DbArgs(second.params) + QStringList{c});
    EXPECT_EQ(ReadAll(b), ReadAll(c));

    // The workstations of the establishment are told to reload the menu.
    first.connection.open(first.params);
    // Menu edits stamp DATTU and modifier edits stamp DAT; the import brings both, so both must be
    // set.
    FbQuery q(first.connection, QStringLiteral("select DATTU, DAT from IZMEN where ID=1"));
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_GT(q.asDouble(QStringLiteral("DATTU")), 0);
    EXPECT_GT(q.asDouble(QStringLiteral("DAT")), 0);
}

TEST(CatalogueTool, RefusesWhatItCannotUse)
{
    QTemporaryDir folder;
    // One file serves as the export target and the import source. The export cases run first and
    // must fail without overwriting it, or the last case would read something else.
    const QString bad = folder.filePath(QStringLiteral("bad.json"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"types": [{"name": "  "}]})");
    // Closing flushes the text to disk before the tool reads it.
    f.close();
    struct Case {
        QStringList args;
        int code;
    };
    // Code 1 is for an incomplete command line, code 2 for a complete one whose data cannot be
    // used. A name of two spaces counts as no name.
    const Case cases[] = {
        {{QStringLiteral("catalogue")}, 1},
        {{QStringLiteral("catalogue"), QStringLiteral("export"), bad}, 1},  // no place
        {{QStringLiteral("catalogue"), QStringLiteral("export"), QStringLiteral("--folder"), folder.path(), bad}, 2},  // no Posl.tv9
        {{QStringLiteral("catalogue"), QStringLiteral("import"), QStringLiteral("--folder"), folder.path(), bad}, 2},  // nameless type
    };
    for (const Case& c : cases) {
        const ToolRun run = RunTool(c.args);
        EXPECT_EQ(run.exitCode, c.code) << c.args.join(u' ').toStdString();
    }
    // The folder had no settings file, and the refused import must not create one.
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("Posl.tv9"))));
}

}  // namespace
