/*
 * Sets up a throwaway Firebird database with a generated menu, prepares station folders that point
 * to it, and reads its orders back for comparison with a station's JSON dump. The constructor
 * creates and fills the database through the tool, then opens conn_, which the later queries
 * share; ready_ becomes true only after every step has passed. openOrders and DumpOrders build the
 * same kind of map, keyed by table and slot with quantities rounded alike, so the two sides can be
 * compared directly.
 */
#include "support/SyncStations.h"

#include "support/ToolRun.h"
#include "integration/FirebirdTestDatabase.h"

#include "app/Workstation.h"
#include "platform/Prompts.h"
#include "storage/DbCredentials.h"
#include "storage/FirebirdQuery.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>
#include <gtest/gtest.h>
#include <cmath>
#include <ostream>

namespace tavlo::test {

namespace {

double Rounded(double q)
{
    return std::round(q * 1000.0) / 1000.0;
}

}  // namespace

// Makes a failed comparison readable: order 7 at table 3, slot 1, with two of dish 12 prints as
// "3.1 id 7: 12x2".
std::ostream& operator<<(std::ostream& os, const OpenOrders& orders)
{
    for (const auto& [place, o] : orders) {
        os << "\n  " << place.first << '.' << place.second << " id " << o.id << ":";
        for (const auto& [dish, qty] : o.lines)
            os << ' ' << dish << 'x' << qty;
    }
    return os;
}

// The random part of the name keeps databases of parallel or repeated runs apart. A failed step
// leaves its reason in error_ and ends the set-up early.
SyncDatabase::SyncDatabase(int dishCount)
    : params_(TestServerParams(QStringLiteral("sync-%1.fdb").arg(QUuid::createUuid().toString(QUuid::Id128))))
{
    const QStringList where{QStringLiteral("--host"), params_.host};
    const ToolRun created = RunTool(QStringList{QStringLiteral("db"), QStringLiteral("create")} + where + QStringList{params_.path});
    if (created.exitCode != 0) {
        error_ = QStringLiteral("db create: ") + QString::fromUtf8(created.err);
        return;
    }
    // The menu: one type of `dishCount` dishes.
    QJsonArray list;
    // Names count from 1 and prices rise by 10: three dishes cost 100, 110 and 120.
    for (int i = 0; i < dishCount; ++i)
        list.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("Блюдо %1").arg(i + 1)},
                                {QStringLiteral("price"), 100 + 10 * i},
                                {QStringLiteral("unit"), QStringLiteral("шт")},
                                {QStringLiteral("unlimited"), true}});
    const QJsonObject menu{{QStringLiteral("types"), QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("Кухня")},
                                                                            {QStringLiteral("dishes"), list}}}},
                           {QStringLiteral("units"), QJsonArray{QStringLiteral("шт")}},
                           {QStringLiteral("modifiers"), QJsonArray{}}};
    const QString menuFile = dir_.filePath(QStringLiteral("menu.json"));
    QFile f(menuFile);
    if (!f.open(QIODevice::WriteOnly) || f.write(QJsonDocument(menu).toJson()) < 0) {
        error_ = QStringLiteral("menu file not written");
        return;
    }
    // Closing flushes the buffered text; the import below runs in another process and must find
    // the whole file.
    f.close();
    const ToolRun imported = RunTool(QStringList{QStringLiteral("catalogue"), QStringLiteral("import"), QStringLiteral("--db"),
                                                 params_.path} + where + QStringList{menuFile});
    if (imported.exitCode != 0) {
        error_ = QStringLiteral("catalogue import: ") + QString::fromUtf8(imported.err);
        return;
    }
    try {
        conn_.open(params_);
        // The establishment the stations work for (Value_IDZav 1): without it they keep their
        // folders' empty menus.
        if (scalarInt(QStringLiteral("select count(*) from ZAVED where ID = 1")) == 0)
            exec(QStringLiteral("insert into ZAVED (ID, PREDPR, ZAVED) values (1, 'Тест', 'Зал')"));
        // ID settles ties in POZ, so the order of dishes_ is well defined.
        FbQuery q(conn_, QStringLiteral("select ID from BLUDO where UDAL_DT is null order by POZ, ID"));
        for (q.open(); !q.eof(); q.next())
            dishes_.push_back(q.asInt(QStringLiteral("ID")));
    } catch (const FbError& e) {
        error_ = e.message();
        return;
    }
    if (static_cast<int>(dishes_.size()) != dishCount) {
        error_ = QStringLiteral("the menu has %1 dishes").arg(dishes_.size());
        return;
    }
    ready_ = true;
}

SyncDatabase::~SyncDatabase()
{
    // This also runs after a constructor that stopped early, hence the open when there is no
    // connection yet. The exception must not leave the destructor, which would end the program, so
    // it becomes a test failure.
    try {
        if (!conn_.isOpen())
            conn_.open(params_);
        // The establishment the stations work for (Value_IDZav 1): without it they keep their
        // folders' empty menus.
        if (scalarInt(QStringLiteral("select count(*) from ZAVED where ID = 1")) == 0)
            exec(QStringLiteral("insert into ZAVED (ID, PREDPR, ZAVED) values (1, 'Тест', 'Зал')"));
        conn_.dropDatabase();
    } catch (const FbError& e) {
        ADD_FAILURE() << "could not drop test database: " << e.what();
    }
}

// Returns the new home folder, or an empty string when a step failed.
QString SyncDatabase::prepareFolder(const QString& name, const StationOptions& options)
{
    using S = SettingId;
    const QString home = dir_.filePath(name);
    if (!QDir().mkpath(home))
        return {};
    {
        // The workstation lives only in this block, so it is gone before the credentials file is
        // written and before the caller can start a station on the folder.
        ScriptedPrompter prompter;
        Clock clock;
        Workstation ws(home, prompter, clock);
        ws.settings.setInteger(S::RadioBox_Seti, 2);
        // A nonzero port sends the station to that port on this machine; zero means the database
        // host itself on port 3050.
        ws.settings.setText(S::Edit_IPServer, options.port ? QStringLiteral("127.0.0.1") : params_.host);
        ws.settings.setInteger(S::SpinEdit_Portt, options.port ? options.port : 3050);
        ws.settings.setText(S::Edit_FileBD, params_.path);
        PutCredentials(ws.settings, {params_.user, params_.password});
        ws.settings.setFlag(S::CheckBox_ObnovDanBO, true);
        ws.settings.setFlag(S::CheckBox_OtmKuh, true);
        ws.settings.setFlag(S::CheckBox_AvtoDobav, options.autoSave);
        ws.settings.setInteger(S::SpinEdit_KolStolik, kTables);
        // Called after the defaults and before saving, so the caller can override any value set
        // above.
        if (options.settings)
            options.settings(ws.settings);
        if (!SaveSettings(ws, false))
            return {};
    }
    if (!WriteDbCredentials(home, {params_.user, params_.password}))
        return {};
    return home;
}

// Works in two passes: the first maps the ids of open orders to their places, the second walks all
// lines and keeps those whose order is in that map.
OpenOrders SyncDatabase::openOrders()
{
    OpenOrders orders;
    std::map<int, std::pair<int, int>> places;
    {
        FbQuery q(conn_, QStringLiteral("select ID, NOM, ZAK from STOL where ID_ZAV = 1 and DAT_OPL is null and "
                                        "UDAL_DT is null and NOM between 0 and %1 and ZAK between 0 and 9")
                             .arg(kTables - 1));
        for (q.open(); !q.eof(); q.next()) {
            // Stored numbers count from 0, the map's from 1: NOM 0 with ZAK 2 becomes table 1,
            // slot 3.
            const std::pair<int, int> place{q.asInt(QStringLiteral("NOM")) + 1, q.asInt(QStringLiteral("ZAK")) + 1};
            places[q.asInt(QStringLiteral("ID"))] = place;
            // Two open rows for one place would share this entry and mix their lines;
            // invariantFaults reports that state.
            orders[place].id = q.asInt(QStringLiteral("ID"));
        }
    }
    // Lines are kept in a sequence, so their order by POZ counts when two maps are compared.
    FbQuery l(conn_, QStringLiteral("select ID_STOL, ID_BL, KOLR from STOLB order by ID_STOL, POZ"));
    for (l.open(); !l.eof(); l.next()) {
        const auto p = places.find(l.asInt(QStringLiteral("ID_STOL")));
        if (p != places.end())
            orders[p->second].lines.emplace_back(l.asInt(QStringLiteral("ID_BL")), Rounded(l.asDouble(QStringLiteral("KOLR"))));
    }
    // The stations list slots with lines only.
    std::erase_if(orders, [](const auto& o) { return o.second.lines.empty(); });
    return orders;
}

double SyncDatabase::openQuantity()
{
    double sum = 0;
    for (const auto& [place, o] : openOrders())
        for (const auto& [dish, qty] : o.lines)
            sum += qty;
    // Adding rounded values brings binary error back: ten times 0.1 sums to slightly under 1, and
    // rounding restores 1.
    return Rounded(sum);
}

// Empty when two rules hold: at most one open row per establishment, table and slot, and line
// positions in each order running 0, 1, 2 without gap or repeat. Unlike openOrders it looks at
// every establishment, and it reports table and slot as stored, counted from 0.
QString SyncDatabase::invariantFaults()
{
    QStringList faults;
    {
        FbQuery q(conn_, QStringLiteral("select ID_ZAV, NOM, ZAK, count(*) as N from STOL where DAT_OPL is null and "
                                        "UDAL_DT is null group by ID_ZAV, NOM, ZAK having count(*) > 1"));
        for (q.open(); !q.eof(); q.next())
            faults << QStringLiteral("%1 open rows for establishment %2 table %3 slot %4")
                          .arg(q.asInt(QStringLiteral("N")))
                          .arg(q.asString(QStringLiteral("ID_ZAV")), q.asString(QStringLiteral("NOM")),
                               q.asString(QStringLiteral("ZAK")));
    }
    FbQuery p(conn_, QStringLiteral("select ID_STOL, POZ from STOLB order by ID_STOL, POZ"));
    int order = -1, expected = 0;
    for (p.open(); !p.eof(); p.next()) {
        const int id = p.asInt(QStringLiteral("ID_STOL"));
        if (id != order) {
            order = id;
            expected = 0;
        }
        const int poz = p.asInt(QStringLiteral("POZ"));
        if (poz != expected)
            faults << QStringLiteral("order %1: position %2 where %3 was due").arg(id).arg(poz).arg(expected);
        // Continues from the position found, so one gap gives one fault: positions 0, 2, 3 report
        // only the 2.
        expected = poz + 1;
    }
    return faults.join(QStringLiteral("; "));
}

double SyncDatabase::stamp(int id)
{
    return scalarDouble(QStringLiteral("select DAT_IZM from STOL where ID = %1").arg(id));
}

void SyncDatabase::exec(const QString& sql)
{
    FbQuery q(conn_, sql);
    q.execute();
}

// Reads the first column of the first row. No row gives 0, which callers cannot tell from a stored
// 0.
int SyncDatabase::scalarInt(const QString& sql)
{
    FbQuery q(conn_, sql);
    q.open();
    return q.eof() ? 0 : q.asInt(q.columns().first());
}

double SyncDatabase::scalarDouble(const QString& sql)
{
    FbQuery q(conn_, sql);
    q.open();
    return q.eof() ? 0 : q.asDouble(q.columns().first());
}

// Missing fields read as 0 or as an empty list. Table and slot are taken as they stand, and orders
// without lines are kept, unlike in openOrders. Places of dirty orders are appended to the
// caller's vector, which is not cleared first.
OpenOrders DumpOrders(const QJsonObject& dump, std::vector<std::pair<int, int>>* dirty)
{
    OpenOrders orders;
    for (const QJsonValue& v : dump.value(QStringLiteral("orders")).toArray()) {
        const QJsonObject o = v.toObject();
        const std::pair<int, int> place{o.value(QStringLiteral("table")).toInt(), o.value(QStringLiteral("slot")).toInt()};
        OpenOrder& order = orders[place];
        order.id = o.value(QStringLiteral("id")).toInt();
        for (const QJsonValue& lv : o.value(QStringLiteral("lines")).toArray()) {
            const QJsonObject l = lv.toObject();
            order.lines.emplace_back(l.value(QStringLiteral("dish")).toInt(), Rounded(l.value(QStringLiteral("qty")).toDouble()));
        }
        if (dirty && o.value(QStringLiteral("dirty")).toBool())
            dirty->push_back(place);
    }
    return orders;
}

// Matches the text around the first %1, whatever was filled in: "Table %1 is busy" finds "Table 7
// is busy". Without %1 the tail is empty, so a notice only has to start with the format. Any
// further placeholder would have to appear literally.
bool HasNotice(const QJsonObject& answer, const QString& format)
{
    const qsizetype at = format.indexOf(QStringLiteral("%1"));
    const QString head = at < 0 ? format : format.left(at);
    const QString tail = at < 0 ? QString() : format.mid(at + 2);
    for (const QJsonValue& n : answer.value(QStringLiteral("notices")).toArray()) {
        const QString text = n.toString();
        if (text.startsWith(head) && text.endsWith(tail))
            return true;
    }
    return false;
}

}  // namespace tavlo::test
