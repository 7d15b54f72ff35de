// The menu and the reference lists on a real server: the full load, the incremental reload after
// a change stamp, edits written by one workstation and read by another, modifiers both ways.
#include "ConnectionFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRect>
#include <QUuid>

#include "catalogue/CatalogueLoad.h"
#include "catalogue/DatabaseCatalogueWriter.h"
#include "catalogue/MenuRules.h"
#include "catalogue/ReferenceLoad.h"
#include "connection/ServerLink.h"
#include "storage/Database.h"
#include "storage/FirebirdQuery.h"

using namespace tavlo;
using namespace tavlo::test;

namespace {

constexpr int kOtherZav = 2;

struct SeedType {
    int id;
    int zav;
    const char* name;
    int poz;
    bool deleted = false;
};

struct SeedDish {
    int id;
    int type;
    const char* name;
    int poz;
    int postSkid = 0;
    bool deleted = false;
    int unit = 1;
};

void Exec(FbConnection& c, const QString& sql)
{
    FbQuery(c, sql).execute();
}

double Scalar(FbConnection& c, const QString& sql)
{
    FbQuery q(c, sql);
    q.open();
    return q.asDouble(q.columns().value(0));
}

void InsertType(FbConnection& c, const SeedType& t, DateTime when)
{
    FbQuery q(c, QStringLiteral("insert into TIP (ID, ID_ZAV, NAZVA, VKL, YARL, POZ, DAT_IZM, UDAL_DT) "
                                "values (:f0, :f1, :f2, 1, 3, :f3, :f4, :f5)"));
    q.bind(0, t.id);
    q.bind(1, t.zav);
    q.bind(2, QString::fromUtf8(t.name));
    q.bind(3, t.poz);
    q.bind(4, when);
    if (t.deleted)
        q.bind(5, when);
    q.execute();
}

void InsertDish(FbConnection& c, const SeedDish& d, DateTime when)
{
    FbQuery q(c, QStringLiteral("insert into BLUDO (ID, ID_TIP, NAZVA, VKL, PORC, EDIZM, CENA, CENAZAKUP, KOLSLR, BESKON, "
                                "OTV, POSTSKID, POZ, DAT_IZM, UDAL_DT) values (:f0, :f1, :f2, 1, 0.25, :f3, 120.5, 40, 5, 0, "
                                "1, :f4, :f5, :f6, :f7)"));
    q.bind(0, d.id);
    q.bind(1, d.type);
    q.bind(2, QString::fromUtf8(d.name));
    q.bind(3, d.unit);
    q.bind(4, d.postSkid);
    q.bind(5, d.poz);
    q.bind(6, when);
    if (d.deleted)
        q.bind(7, when);
    q.execute();
}

std::vector<QString> TypeNames(const ReferenceData& r)
{
    std::vector<QString> out;
    for (const auto& t : r.AListTip)
        out.push_back(t.Naim_Tip);
    return out;
}

std::vector<QString> DishNames(const AListTip& t)
{
    std::vector<QString> out;
    for (const auto& d : t.Bludi)
        out.push_back(d.Naim_Bl);
    return out;
}

const AListTip& TypeNamed(const ReferenceData& r, const QString& name)
{
    for (const auto& t : r.AListTip)
        if (t.Naim_Tip == name)
            return t;
    throw std::runtime_error("no such type");
}

// Establishment 1 with a small menu seeded under ids of its own (as a file-mode workstation or a
// companion program leaves them), establishment 2 with a type of its own, and a workstation of
// establishment 1 connected to it.
class CatalogueData : public testing::Test {
protected:
    void SetUp() override
    {
        TAVLO_REQUIRE_FIREBIRD();
        db = std::make_unique<TestDatabase>();
        FbConnection& c = conn();
        Exec(c, QStringLiteral("insert into ZAVED (ID, ZAVED, PREDPR) values (1, 'Зал', 'ООО')"));
        Exec(c, QStringLiteral("insert into ZAVED (ID, ZAVED, PREDPR) values (2, 'Терраса', 'ООО')"));
        Exec(c, QStringLiteral("insert into EDIZM (IDED, NAME) values (1, 'гр')"));
        Exec(c, QStringLiteral("insert into EDIZM (IDED, NAME) values (4, 'шт')"));
        const DateTime seeded = 46000.5;
        for (const SeedType& t : {SeedType{10, 1, "Супы", 2}, SeedType{11, 1, "Салаты", 1}, SeedType{12, 1, "Скрытый", 0},
                                  SeedType{13, 1, "Удалённый", 3, true}, SeedType{14, kOtherZav, "Чужой", 1}})
            InsertType(c, t, seeded);
        for (const SeedDish& d : {SeedDish{100, 10, "Борщ", 1, 150}, SeedDish{101, 11, "Оливье", 2},
                                  SeedDish{102, 11, "Цезарь", 1, 0, false, 4}, SeedDish{103, 11, "Старый", 3, 0, true},
                                  SeedDish{104, 12, "В скрытом", 1}, SeedDish{105, 14, "Чужое", 1}})
            InsertDish(c, d, seeded);
        one = std::make_unique<ServerWorkstation>(db->params);
        Connect(*one);
    }
    void TearDown() override
    {
        two.reset();
        one.reset();
        db.reset();
    }
    static void Connect(ServerWorkstation& s)
    {
        s.ws.settings.setInteger(SettingId::Value_IDZav, 1);
        ASSERT_EQ(OpenDatabaseAtStartup(s.ws.serverContext()), StartupDecision::ServerMode);
    }
    FbConnection& conn() { return db->connection; }
    MenuSource source(ServerWorkstation& s) { return MenuSourceOf(s.ws.serverContext()); }
    // What a fresh full load of workstation `s` gives.
    ReferenceData FullLoad(ServerWorkstation& s)
    {
        ReferenceData r;
        LoadCatalogue(source(s), r);
        return r;
    }

    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<ServerWorkstation> one, two;
};

TEST_F(CatalogueData, FullLoadKeepsTheMenuOrderAndLeavesOutWhatIsNotShown)
{
    ReferenceData& r = one->ws.refs;
    LoadCatalogue(source(*one), r);
    // Ordered by POZ; POZ 0, deleted rows and other establishments' types are not loaded.
    EXPECT_EQ(TypeNames(r), (std::vector<QString>{"Салаты", "Супы"}));
    ASSERT_EQ(r.AListTip.size(), 2u);
    EXPECT_EQ(DishNames(r.AListTip[0]), (std::vector<QString>{"Цезарь", "Оливье"}));
    const AListBl& borscht = r.AListTip[1].Bludi.at(0);
    EXPECT_EQ(borscht.PostSkid, 100);
    EXPECT_EQ(borscht.Naim_ED, QStringLiteral("гр"));
    EXPECT_EQ(r.AListTip[0].Bludi[0].Naim_ED, QStringLiteral("шт"));
    EXPECT_EQ(r.AListTip[0].Bludi[0].ID_ED, 4);
    EXPECT_EQ(borscht.Cena, 120.5);
    EXPECT_GT(r.SeenMenuStamp, 0);

    // Loading again replaces the lists instead of adding to them.
    const auto first = r.AListTip;
    LoadCatalogue(source(*one), r);
    EXPECT_EQ(r.AListTip, first);

    // The shared menu shows every establishment's types.
    one->ws.settings.setFlag(SettingId::CheckBox_IspEdinMenu, true);
    EXPECT_EQ(TypeNames(FullLoad(*one)), (std::vector<QString>{"Салаты", "Чужой", "Супы"}));
}

TEST_F(CatalogueData, IncrementalReloadGivesWhatAFullLoadGives)
{
    ReferenceData& r = one->ws.refs;
    LoadCatalogue(source(*one), r);
    const DateTime since = r.SeenMenuStamp;
    const DateTime later = since + kSecond;
    FbConnection& c = conn();
    auto update = [&](const QString& sql) {
        FbQuery q(c, sql);
        q.bind(0, later);
        q.execute();
    };
    update(QStringLiteral("update BLUDO set NAZVA='Борщ красный', DAT_IZM=:f0 where ID=100"));    // renamed
    update(QStringLiteral("update BLUDO set POZ=3, DAT_IZM=:f0 where ID=102"));                   // moved down
    update(QStringLiteral("update BLUDO set ID_TIP=10, POZ=2, DAT_IZM=:f0 where ID=101"));        // other type
    update(QStringLiteral("update TIP set NAZVA='Первое', DAT_IZM=:f0 where ID=10"));             // type renamed
    InsertDish(c, SeedDish{106, 11, "Винегрет", 99}, later);                                       // beyond the end
    InsertType(c, SeedType{15, 1, "Напитки", 1}, later);                                           // new, at the front
    update(QStringLiteral("update TIP set POZ=2, DAT_IZM=:f0 where ID=11"));
    update(QStringLiteral("update TIP set POZ=3, DAT_IZM=:f0 where ID=10"));
    InsertDish(c, SeedDish{107, 15, "Морс", 1}, later);

    ReloadChangedCatalogue(source(*one), r, since);

    EXPECT_EQ(TypeNames(r), (std::vector<QString>{"Напитки", "Салаты", "Первое"}));
    EXPECT_EQ(DishNames(TypeNamed(r, "Салаты")), (std::vector<QString>{"Цезарь", "Винегрет"}));
    // The dish that changed type is in its new type only.
    EXPECT_EQ(DishNames(TypeNamed(r, "Первое")), (std::vector<QString>{"Борщ красный", "Оливье"}));
    EXPECT_EQ(r.AListTip, FullLoad(*one).AListTip);
    EXPECT_GT(r.SeenMenuStamp, since);

    // Deletions since the last reload.
    const DateTime since2 = r.SeenMenuStamp;
    FbQuery del(c, QStringLiteral("update BLUDO set UDAL_DT=:f0 where ID=102"));
    del.bind(0, since2 + kSecond);
    del.execute();
    FbQuery delType(c, QStringLiteral("update TIP set UDAL_DT=:f0 where ID=15"));
    delType.bind(0, since2 + kSecond);
    delType.execute();
    ReloadChangedCatalogue(source(*one), r, since2);
    EXPECT_EQ(TypeNames(r), (std::vector<QString>{"Салаты", "Первое"}));
    EXPECT_EQ(DishNames(TypeNamed(r, "Салаты")), (std::vector<QString>{"Винегрет"}));
}

TEST_F(CatalogueData, AnEditOnOneWorkstationReachesTheOtherByItsReload)
{
    two = std::make_unique<ServerWorkstation>(db->params);
    Connect(*two);
    LoadCatalogue(source(*one), one->ws.refs);
    LoadCatalogue(source(*two), two->ws.refs);
    const DateTime seen = two->ws.refs.SeenMenuStamp;

    // Rows under the ids the generators give out first, as another program may have left them.
    InsertType(conn(), SeedType{1, 1, "Архив", 9, true}, 46000);
    InsertDish(conn(), SeedDish{1, 1, "Архивное", 1, 0, true}, 46000);

    DatabaseCatalogueWriter writer(one->ws.db.connection, one->ws.settings, one->ws.clock());
    auto& types = one->ws.refs.AListTip;
    types[1].Naim_Tip = QStringLiteral("Первое");
    writer.saveType(types[1], 1);
    AListTip drinks;
    drinks.Naim_Tip = QStringLiteral("Напитки");
    types.push_back(drinks);
    writer.saveType(types.back(), 2);
    // A generator that runs into an id in use skips past the highest one.
    EXPECT_EQ(types.back().ID, 15);

    AListBl juice = ClearDish(true);
    juice.Naim_Bl = juice.Naim_nBl = QStringLiteral("Сок");
    juice.Naim_ED = QStringLiteral("мл");
    juice.Cena = 90;
    types.back().Bludi.push_back(juice);
    writer.saveDish(types.back().Bludi.back(), types.back().ID, 0);
    EXPECT_EQ(types.back().Bludi.back().ID, 106);
    EXPECT_GT(types.back().Bludi.back().ID_ED, 4);

    // A move to another type, then the deletion of a dish.
    AListBl moved = types[0].Bludi[1];
    types[0].Bludi.erase(types[0].Bludi.begin() + 1);
    types[1].Bludi.push_back(moved);
    writer.saveDishOrder(types[1]);
    writer.deleteDish(types[0].Bludi[0]);
    types[0].Bludi.erase(types[0].Bludi.begin());

    // The menu stamp tells the other workstation to reload, and its reload gives the same menu.
    EXPECT_GE(Scalar(conn(), QStringLiteral("select DATTU from IZMEN where ID=1")), seen);
    ReloadChangedCatalogue(source(*two), two->ws.refs, seen);
    EXPECT_EQ(TypeNames(two->ws.refs), (std::vector<QString>{"Салаты", "Первое", "Напитки"}));
    EXPECT_EQ(DishNames(TypeNamed(two->ws.refs, "Салаты")), std::vector<QString>{});
    EXPECT_EQ(DishNames(TypeNamed(two->ws.refs, "Первое")), (std::vector<QString>{"Борщ", "Оливье"}));
    EXPECT_EQ(two->ws.refs.AListTip, FullLoad(*one).AListTip);
    EXPECT_EQ(TypeNamed(two->ws.refs, "Напитки").Bludi.at(0).Naim_ED, QStringLiteral("мл"));

    // Deleting a type takes its dishes along.
    writer.deleteType(types[1]);
    EXPECT_EQ(Scalar(conn(), QStringLiteral("select count(*) from BLUDO where ID_TIP=10 and UDAL_DT is null")), 0);

    // The own establishment owns a new type; the shared menu's types belong to none.
    EXPECT_EQ(Scalar(conn(), QStringLiteral("select ID_ZAV from TIP where ID=%1").arg(types[2].ID)), 1);
    one->ws.settings.setFlag(SettingId::CheckBox_IspEdinMenu, true);
    AListTip shared;
    shared.Naim_Tip = QStringLiteral("Общий");
    writer.saveType(shared, 3);
    EXPECT_EQ(Scalar(conn(), QStringLiteral("select count(*) from TIP where ID_ZAV is null and ID=%1").arg(shared.ID)), 1);
    // Every establishment hears of a change of the shared menu.
    EXPECT_GT(Scalar(conn(), QStringLiteral("select DATTU from IZMEN where ID=2")), 0);
}

TEST_F(CatalogueData, PhotosAreNamedByTheLoadAndReadOnlyWhenShown)
{
    DatabaseCatalogueWriter writer(one->ws.db.connection, one->ws.settings, one->ws.clock());
    writer.saveDishPhoto(100, QByteArray(5000, 'B'), QByteArray(800, 'M'), QByteArray(300, 'S'), QStringLiteral(".jpg"));
    EXPECT_EQ(Scalar(conn(), QStringLiteral("select SIZES from BLUDO where ID=100")), 300);
    EXPECT_EQ(TypeNamed(FullLoad(*one), "Супы").Bludi.at(0).Foto, QStringLiteral("foto100_S.jpg"));
    writer.deleteDishPhotos(100);
    EXPECT_EQ(TypeNamed(FullLoad(*one), "Супы").Bludi.at(0).Foto, QString());
    EXPECT_EQ(Scalar(conn(), QStringLiteral("select count(*) from BLUDO where ID=100 and FOTOB is null")), 1);
}

TEST_F(CatalogueData, ModifiersRoundTripThroughTheDatabase)
{
    DatabaseCatalogueWriter writer(one->ws.db.connection, one->ws.settings, one->ws.clock());
    std::vector<AListModif> list{{0, QStringLiteral("Без лука")}, {0, QStringLiteral("Острое")}, {0, QStringLiteral("С собой")}};
    writer.saveModifiers(list);
    for (const auto& m : list)
        EXPECT_GT(m.ID, 0);
    // Reordered, one removed, one added.
    list = {list[2], list[0], AListModif{0, QStringLiteral("Без соли")}};
    writer.saveModifiers(list);
    EXPECT_GT(Scalar(conn(), QStringLiteral("select DAT from IZMEN where ID=1")), 0);
    EXPECT_GT(Scalar(conn(), QStringLiteral("select DAT from IZMEN where ID=2")), 0);

    ServerWorkstation reader(db->params);
    Connect(reader);
    LoadReferenceData(reader.ws.serverContext(), reader.ws.refs, reader.ws.quickDishes);
    EXPECT_EQ(reader.ws.refs.AListModif, list);
    EXPECT_EQ(reader.ws.refs.AListEdIzm, (std::vector<AListEdIzm>{{1, QStringLiteral("гр")}, {4, QStringLiteral("шт")}}));
}

TEST_F(CatalogueData, ReferenceLoadAtStartUpFillsTheListsAndTwiceGivesNoDuplicates)
{
    FbConnection& c = conn();
    Exec(c, QStringLiteral("insert into MODIFT (ID, MODIF, POZ) values (1, 'Острое', 2)"));
    Exec(c, QStringLiteral("insert into MODIFT (ID, MODIF, POZ) values (2, 'Без лука', 1)"));
    Exec(c, QStringLiteral("insert into KUH (ID, ID_ZAV, NAME, POZ, NCHEK) values (1, 1, 'Горячий цех', 1, '../escape.fr3')"));
    Exec(c, QStringLiteral("insert into OB (ID, ID_ZAV, NAME, OTV, POZ) values (1, 1, 'Анна', 2, 1)"));
    Exec(c, QStringLiteral("insert into OB (ID, ID_ZAV, NAME, OTV, POZ) values (2, 1, 'Директор', 4, 2)"));
    // Staff photos kept in the database: a real one is written to the photo folder, a stub clears the name.
    FbQuery photo(c, QStringLiteral("insert into OB (ID, ID_ZAV, NAME, OTV, POZ, FOTO, FOTOB) values (:f0, 1, :f1, 2, :f0, :f2, :f3)"));
    photo.bind(0, 3);
    photo.bind(1, QStringLiteral("Борис"));
    photo.bind(2, QStringLiteral("boris.jpg"));
    photo.bind(3, QByteArray(300, 'j'));
    photo.execute();
    photo.bind(0, 4);
    photo.bind(1, QStringLiteral("Вера"));
    photo.bind(2, QStringLiteral("vera.jpg"));
    photo.bind(3, QByteArray(100, 'j'));
    photo.execute();
    Exec(c, QStringLiteral("insert into KLSKID (ID, ID_ZAVED, FIO, KOD, SKIDKA) values (1, 1, 'Иванов', '123', 5)"));
    Exec(c, QStringLiteral("insert into KLSKID (ID, ID_ZAVED, FIO, KOD, SKIDKA) values (2, 2, 'Петров', '456', 7)"));
    Exec(c, QStringLiteral("insert into KLSKID (ID, ID_ZAVED, FIO, KOD, UDAL_DT) values (3, 1, 'Удалён', '789', 46000)"));
    Exec(c, QStringLiteral("insert into NARSKID (ID, ID_ZAVED, SUMMA, SKIDKA) values (1, 1, 5000, 10)"));
    Exec(c, QStringLiteral("insert into NARSKID (ID, ID_ZAVED, SUMMA, SKIDKA) values (2, 1, 1000, 5)"));
    Exec(c, QStringLiteral("insert into UDALBL (ID, PRIM) values (1, 'Отказ')"));
    Exec(c, QStringLiteral("insert into UDALBL (ID, PRIM) values (2, 'Отказ')"));
    // The hall scheme's positions come with the reference data; a negative one is placed at 0.
    Exec(c, QStringLiteral("insert into NAZNOB (ID_ZAV, STOL, LEFTT, TOP, WIDTH, HEIGHT) values (1, 5, -10, 80, 90, 70)"));
    Exec(c, QStringLiteral("insert into NAZNOB (ID_ZAV, STOL, LEFTT, TOP, WIDTH, HEIGHT) values (2, 6, 300, 300, 90, 70)"));
    // The quick keys: one dish that exists, one that is gone.
    one->ws.quickDishes[0].ID = 100;
    one->ws.quickDishes[0].Naim = QStringLiteral("старое имя");
    one->ws.quickDishes[1].ID = 999;
    one->ws.quickDishes[1].Naim = QStringLiteral("пропавшее");

    Workstation& ws = one->ws;
    ASSERT_TRUE(ConnectAndFindEstablishment(ws.serverContext()));  // through the workstation's loader
    ASSERT_EQ(ws.refs.AListTip.size(), 2u);
    EXPECT_EQ(QRect(ws.hall[5].Left, ws.hall[5].Top, ws.hall[5].Width, ws.hall[5].Height), QRect(0, 80, 90, 70));
    EXPECT_EQ(ws.hall[6].Left, NewTable().Left);  // another establishment's layout
    EXPECT_EQ(ws.refs.AListModif, (std::vector<AListModif>{{2, QStringLiteral("Без лука")}, {1, QStringLiteral("Острое")}}));
    ASSERT_EQ(ws.refs.AListOB.size(), 3u);
    EXPECT_EQ(ws.refs.AListOB[0].Naim_OB, QStringLiteral("Анна"));
    EXPECT_EQ(ws.refs.AListOB[1].Foto, QStringLiteral("boris.jpg"));
    EXPECT_EQ(QFileInfo(ws.photoFolder() + QStringLiteral("boris.jpg")).size(), 300);
    EXPECT_EQ(ws.refs.AListOB[2].Foto, QString());
    // One card base for every establishment (the default); deleted holders stay out.
    ASSERT_EQ(ws.refs.AListKlSkid.size(), 2u);
    EXPECT_EQ(ws.refs.AListKlSkid[1].Skidka, 7);
    ASSERT_EQ(ws.refs.DiscountLevels.size(), 2u);
    EXPECT_EQ(ws.refs.DiscountLevels[0].Summa, 1000);
    ASSERT_EQ(ws.refs.AListPrimUdalBl.size(), 1u);
    ASSERT_EQ(ws.refs.AListKuh.size(), 1u);
    EXPECT_EQ(ws.quickDishes[0].Naim, QStringLiteral("Борщ"));
    EXPECT_EQ(ws.quickDishes[0].PostSkid, 100);
    EXPECT_EQ(ws.quickDishes[1].ID, 0);
    EXPECT_GT(ws.refs.SeenRefStamp, 0);
    // A layout name with a folder part is not written anywhere.
    EXPECT_FALSE(QFileInfo::exists(ws.programFolder() + QStringLiteral("escape.fr3")));

    const ReferenceData first = ws.refs;
    ws.db.loadReferenceData();
    EXPECT_EQ(ws.refs, first);
}

// A station's template name from KUH is a file of the photo folder only when it is a bare name:
// any other name is dropped (the station prints with the built-in template) and its file is
// written nowhere, so a row cannot make a workstation write or print files outside that folder.
TEST_F(CatalogueData, StationTemplatesAreWrittenOnlyUnderBareNames)
{
    const QString outside = QDir::tempPath() + QStringLiteral("/tavlo-%1.tpl").arg(QUuid::createUuid().toString(QUuid::Id128));
    FbQuery q(conn(), QStringLiteral("insert into KUH (ID, ID_ZAV, NAME, POZ, NCHEK, DCHEK, FCHEK) values (:f0, 1, :f1, :f0, :f2, 45000.5, :f3)"));
    const struct {
        int id;
        QString name;
        QString file;
    } rows[] = {{1, QStringLiteral("Горячий"), QStringLiteral("../x.tpl")},
                {2, QStringLiteral("Холодный"), outside},
                {3, QStringLiteral("Бар"), QStringLiteral("C:x.tpl")},
                {4, QStringLiteral("Гриль"), QStringLiteral("grill.tpl")}};
    for (const auto& r : rows) {
        q.bind(0, r.id);
        q.bind(1, r.name);
        q.bind(2, r.file);
        q.bind(3, QByteArray("layout of ") + r.name.toUtf8());
        q.execute();
    }
    Workstation& ws = one->ws;
    LoadReferenceData(ws.serverContext(), ws.refs, ws.quickDishes);
    ASSERT_EQ(ws.refs.AListKuh.size(), 4u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ws.refs.AListKuh[static_cast<std::size_t>(i)].FilChk, QString()) << rows[i].file.toStdString();
    EXPECT_FALSE(QFileInfo::exists(ws.programFolder() + QStringLiteral("x.tpl")));
    EXPECT_FALSE(QFileInfo::exists(outside));
    EXPECT_EQ(QDir(ws.photoFolder()).entryList(QDir::Files), QStringList{QStringLiteral("grill.tpl")});
    EXPECT_EQ(ws.refs.AListKuh[3].FilChk, QStringLiteral("grill.tpl"));
    QFile grill(ws.photoFolder() + QStringLiteral("grill.tpl"));
    ASSERT_TRUE(grill.open(QIODevice::ReadOnly));
    EXPECT_EQ(grill.readAll(), QByteArray("layout of ") + QStringLiteral("Гриль").toUtf8());
}

}  // namespace

// The administrator's commands in server mode write through the workstation's own writer: a type
// and a dish added on one workstation reach the other by its reload, and a deletion does too.
TEST_F(CatalogueData, AdministratorCommandsInServerModeReachTheOtherWorkstation)
{
    two = std::make_unique<ServerWorkstation>(db->params);
    Connect(*two);
    LoadCatalogue(source(*one), one->ws.refs);
    LoadCatalogue(source(*two), two->ws.refs);
    const DateTime seen = two->ws.refs.SeenMenuStamp;

    Workstation& ws = one->ws;
    ASSERT_NE(ws.catalogueWriter(), nullptr);
    bool dirty = false;
    MenuContext ctx{ws.refs, ws.settings, ws.prompter(), ws.catalogueWriter(), true, &dirty, {}};
    const auto added = AddType(ctx, [](const TypeForm&, const QString&) {
        return std::optional<TypeForm>(TypeForm{QStringLiteral("Десерты"), 3});
    });
    ASSERT_TRUE(added.has_value());
    EXPECT_GT(ws.refs.AListTip.at(*added).ID, 0);
    const auto dish = AddDish(ctx, *added, [](const AListBl& initial) {
        AListBl d = initial;
        d.Naim_Bl = QStringLiteral("Тирамису");
        d.Cena = 320;
        return std::optional<AListBl>(d);
    });
    ASSERT_TRUE(dish.has_value());
    EXPECT_GT(ws.refs.AListTip.at(*added).Bludi.at(*dish).ID, 0);
    ASSERT_TRUE(DeleteDish(ctx, 0, 0));  // "Цезарь", the first dish of "Салаты"

    ReloadChangedCatalogue(source(*two), two->ws.refs, seen);
    EXPECT_EQ(TypeNames(two->ws.refs), (std::vector<QString>{"Салаты", "Супы", "Десерты"}));
    EXPECT_EQ(DishNames(TypeNamed(two->ws.refs, "Десерты")), std::vector<QString>{"Тирамису"});
    EXPECT_EQ(DishNames(TypeNamed(two->ws.refs, "Салаты")), std::vector<QString>{"Оливье"});
    EXPECT_EQ(two->ws.refs.AListTip, FullLoad(*one).AListTip);
}
