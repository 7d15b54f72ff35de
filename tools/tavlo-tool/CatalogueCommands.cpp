// "catalogue export" and "catalogue import": the menu (types with their dishes, units, modifiers)
// as JSON, from and to a program folder (its Posl.tv9) or a shared database. Ids, change times
// and photo names belong to one place and are left out, so a menu moves between places as it is.
// Import replaces the menu: in a folder the lists of Posl.tv9 (every other setting stays), in a
// database the establishment's types and dishes are marked deleted and the new ones written
// through the menu's database writer, with the change stamps the workstations reload on.
#include "DatabaseOptions.h"
#include "ExitCodes.h"
#include "ToolCommand.h"

#include "catalogue/CatalogueLoad.h"
#include "catalogue/DatabaseCatalogueWriter.h"
#include "model/Settings.h"
#include "platform/Clock.h"
#include "storage/BinaryIO.h"
#include "storage/CatalogueTables.h"
#include "storage/FirebirdConnection.h"
#include "storage/SafeFile.h"
#include "storage/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

using namespace tavlo;

// One prefix serves export and import. `code` is returned so that the caller can report and leave
// in one statement.
int Fail(const QString& message, int code)
{
    std::fprintf(stderr, "tavlo-tool catalogue: %s\n", qUtf8Printable(message));
    return code;
}

// ---- JSON ------------------------------------------------------------------------------------------

QJsonObject DishToJson(const AListBl& d)
{
    // The name is Naim_nBl, or Naim_Bl when that is empty; DishFromJson puts the one name back
    // into both. The unit travels as its name, because its id means nothing in another place.
    return QJsonObject{{QStringLiteral("name"), d.Naim_nBl.isEmpty() ? d.Naim_Bl : d.Naim_nBl},
                       {QStringLiteral("inUse"), d.Blud_Isp},
                       {QStringLiteral("barcode"), d.Strih},
                       {QStringLiteral("portion"), d.Porciy},
                       {QStringLiteral("unit"), d.Naim_ED},
                       {QStringLiteral("price"), d.Cena},
                       {QStringLiteral("costPrice"), d.CenaKalk},
                       {QStringLiteral("stopListCount"), d.KolSL},
                       {QStringLiteral("role"), int(d.Otvets)},
                       {QStringLiteral("kitchenStation"), d.OtvKuh},
                       {QStringLiteral("noDiscount"), d.NotSkid},
                       {QStringLiteral("permanentDiscount"), int(d.PostSkid)},
                       {QStringLiteral("modifierRequired"), d.ObzModif},
                       {QStringLiteral("unlimited"), d.Beskon}};
}

// A key that is missing or of the wrong type takes the default: a dish given only a name and a
// price is in use, and its other keys read as 0, false or empty text.
AListBl DishFromJson(const QJsonObject& o)
{
    // ClearDish supplies the starting values for the fields that have no key in the JSON.
    AListBl d = ClearDish(true);
    d.Naim_Bl = d.Naim_nBl = o.value(QStringLiteral("name")).toString();
    d.Blud_Isp = o.value(QStringLiteral("inUse")).toBool(true);
    d.Strih = o.value(QStringLiteral("barcode")).toString();
    d.Porciy = o.value(QStringLiteral("portion")).toDouble();
    d.Naim_ED = o.value(QStringLiteral("unit")).toString();
    d.Cena = o.value(QStringLiteral("price")).toDouble();
    d.CenaKalk = o.value(QStringLiteral("costPrice")).toDouble();
    d.KolSL = o.value(QStringLiteral("stopListCount")).toDouble();
    // Clamped before the cast, which would wrap: 260 would become 4 instead of 3, and -1 would
    // become 255 instead of 0.
    d.Otvets = static_cast<std::uint8_t>(std::clamp(o.value(QStringLiteral("role")).toInt(), 0, 3));
    d.OtvKuh = o.value(QStringLiteral("kitchenStation")).toInt();
    d.NotSkid = o.value(QStringLiteral("noDiscount")).toBool();
    // Held to 0..100, so 150 becomes 100. toInt takes whole numbers only: 12.5 gives its default,
    // 0.
    d.PostSkid = static_cast<std::uint8_t>(std::clamp(o.value(QStringLiteral("permanentDiscount")).toInt(), 0, 100));
    d.ObzModif = o.value(QStringLiteral("modifierRequired")).toBool();
    d.Beskon = o.value(QStringLiteral("unlimited")).toBool();
    return d;
}

// The common form between a place and the JSON. Units and modifiers are bare texts; the types are
// whole records that may still carry ids from their source, which MenuToJson does not write.
struct Menu {
    std::vector<AListTip> types;
    std::vector<QString> units;
    std::vector<QString> modifiers;
};

// Array order is menu order: ImportIntoDatabase hands the positions to the writer as numbers, so
// sorting here would rearrange the menu.
QJsonObject MenuToJson(const Menu& m)
{
    QJsonArray types;
    for (const AListTip& t : m.types) {
        QJsonArray dishes;
        for (const AListBl& d : t.Bludi)
            dishes.append(DishToJson(d));
        types.append(QJsonObject{{QStringLiteral("name"), t.Naim_Tip},
                                 {QStringLiteral("inUse"), t.Tip_Isp},
                                 {QStringLiteral("sign"), int(t.N_Yarl)},
                                 {QStringLiteral("dishes"), dishes}});
    }
    QJsonArray units, modifiers;
    for (const QString& u : m.units)
        units.append(u);
    for (const QString& x : m.modifiers)
        modifiers.append(x);
    return QJsonObject{{QStringLiteral("types"), types}, {QStringLiteral("units"), units}, {QStringLiteral("modifiers"), modifiers}};
}

// Only "types" has to be present; missing "units" or "modifiers" give empty lists. The result is
// complete or nullopt, so an import does not start with half a menu.
std::optional<Menu> MenuFromJson(const QJsonObject& o, QString& error)
{
    Menu m;
    if (!o.value(QStringLiteral("types")).isArray()) {
        error = QStringLiteral("no \"types\" list");
        return std::nullopt;
    }
    for (const QJsonValue& tv : o.value(QStringLiteral("types")).toArray()) {
        const QJsonObject to = tv.toObject();
        AListTip t;
        t.Naim_Tip = to.value(QStringLiteral("name")).toString();
        // Trimmed for the test only: a name of blanks is refused, while blanks around a real name
        // are kept. An element that is not an object has no name either and is refused here.
        if (t.Naim_Tip.trimmed().isEmpty()) {
            error = QStringLiteral("a type without a name");
            return std::nullopt;
        }
        t.Tip_Isp = to.value(QStringLiteral("inUse")).toBool(true);
        // Kept within 0..42 before the narrowing cast: 50 becomes 42, and a missing sign becomes
        // 0.
        t.N_Yarl = static_cast<std::uint8_t>(std::clamp(to.value(QStringLiteral("sign")).toInt(), 0, 42));
        t.Tip_Izm = true;
        for (const QJsonValue& dv : to.value(QStringLiteral("dishes")).toArray())
            t.Bludi.push_back(DishFromJson(dv.toObject()));
        m.types.push_back(std::move(t));
    }
    for (const QJsonValue& u : o.value(QStringLiteral("units")).toArray())
        m.units.push_back(u.toString());
    for (const QJsonValue& x : o.value(QStringLiteral("modifiers")).toArray())
        m.modifiers.push_back(x.toString());
    return m;
}

// ---- Places --------------------------------------------------------------------------------------

struct Place {
    QString folder;                 // a program folder, or
    FbConnectionParams database;    // a database (path set)
    // Used for a database only; a program folder is read and written without it.
    int establishment = 1;
    QString file;                   // the JSON file
    // Not empty when the arguments cannot be used. Callers test it before they use another field.
    QString error;
};

// Takes the list by value because it consumes it from the front. The first problem ends the
// parsing and is returned in `error`; printing it and choosing the exit code is left to the
// caller.
Place ParsePlace(QStringList args)
{
    Place p;
    p.database = tool::DatabaseDefaults();
    QStringList positional;
    while (!args.isEmpty() && p.error.isEmpty()) {
        const QString a = args.takeFirst();
        if (a.startsWith(QLatin1String("--"))) {
            if (args.isEmpty()) {
                p.error = QStringLiteral("%1 needs a value").arg(a);
                break;
            }
            const QString v = args.takeFirst();
            if (a == QLatin1String("--folder"))
                p.folder = v;
            else if (a == QLatin1String("--db"))
                p.database.path = v;
            else if (a == QLatin1String("--establishment"))
                p.establishment = v.toInt();
            else if (!tool::TakeDatabaseOption(a, v, p.database, p.error))
                p.error = QStringLiteral("unknown option %1").arg(a);
        } else {
            positional << a;
        }
    }
    if (!p.error.isEmpty())
        return p;
    // The first failing test gives the message, and `file` is set only when all have passed. Equal
    // emptiness of folder and database path means both or neither was given. The account is asked
    // for only with a database.
    if (positional.size() != 1)
        p.error = QStringLiteral("give exactly one JSON FILE");
    else if (p.folder.isEmpty() == p.database.path.isEmpty())
        p.error = QStringLiteral("give either --folder DIR or --db PATH");
    else if (!p.database.path.isEmpty() && !tool::MissingAccount(p.database).isEmpty())
        p.error = tool::MissingAccount(p.database);
    else
        p.file = positional.first();
    return p;
}

QString SettingsPath(const Place& p)
{
    return QDir(p.folder).filePath(QString::fromLatin1(kSettingsFileName));
}

// LoadCatalogue and the writer take a Settings object, but there is no settings file on this
// route. Only the establishment is set; the rest keeps the defaults of Settings.
Settings DatabaseSettings(int establishment)
{
    Settings s;
    s.setInteger(SettingId::Value_IDZav, establishment);
    return s;
}

// Both export routes end here, so a folder and a database give JSON of the same form. The ids of
// units and modifiers are dropped at this step.
Menu MenuOf(const ReferenceData& refs)
{
    Menu m;
    m.types = refs.AListTip;
    for (const AListEdIzm& u : refs.AListEdIzm)
        m.units.push_back(u.Naim_ED);
    for (const AListModif& x : refs.AListModif)
        m.modifiers.push_back(x.Modif);
    return m;
}

// Both routes only fill `menu`, and the file is written after them, so a failed read leaves an
// existing JSON file as it was.
int Export(const QStringList& args)
{
    const Place p = ParsePlace(args);
    if (!p.error.isEmpty())
        return Fail(p.error, tool::kExitUsage);
    Menu menu;
    if (!p.folder.isEmpty()) {
        QString error;
        const auto content = ReadSettingsFile(SettingsPath(p), &error);
        if (!content || !content->versionOk)
            return Fail(content ? QStringLiteral("%1: another version").arg(SettingsPath(p)) : error, tool::kExitBadInput);
        menu = MenuOf(content->refs);
    } else {
        // Opening the connection is inside the try as well, so a refused login and a failed query
        // end with the same exit code. The connection goes out of scope before the JSON is
        // written.
        try {
            FbConnection c;
            c.open(p.database);
            const Settings s = DatabaseSettings(p.establishment);
            Clock clock;
            ReferenceData refs;
            LoadCatalogue(MenuSource{c, s, clock}, refs);
            for (const UnitRow& u : ReadUnits(c))
                refs.AListEdIzm.push_back(AListEdIzm{u.ID, u.NAME});
            for (const ModifierRow& m : ReadModifiers(c))
                refs.AListModif.push_back(AListModif{m.ID, m.MODIF});
            menu = MenuOf(refs);
        } catch (const FbError& e) {
            return Fail(e.message(), tool::kExitDatabase);
        }
    }
    const QByteArray out = QJsonDocument(MenuToJson(menu)).toJson(QJsonDocument::Indented);
    QString error;
    if (!WriteFileSafely(p.file, out, {}, &error))
        return Fail(QStringLiteral("cannot write %1: %2").arg(p.file, error), tool::kExitWriteFailed);
    return tool::kExitOk;
}

// The file-mode ids: dishes and units each take the highest id of their list plus 3.
void GiveLocalIds(ReferenceData& refs)
{
    // Units are numbered first because the dishes look up their ids below. The sum is made before
    // the assignment, so three units get 3, 6 and 9.
    std::int32_t unitId = 0;
    for (AListEdIzm& u : refs.AListEdIzm)
        u.ID_ED = unitId += 3;
    // Declared outside the loop over types, so numbering runs on through the whole menu: with two
    // dishes in the first type (3 and 6), the second type starts at 9. Resetting it per type would
    // give dishes the same id.
    std::int32_t dishId = 0;
    for (AListTip& t : refs.AListTip) {
        t.ID = 0;
        for (AListBl& d : t.Bludi) {
            d.ID = dishId += 3;
            d.ID_ED = 0;
            // The name is the only link between dish and unit after a JSON import. The comparison
            // is exact, a dish whose unit is not in the list keeps 0, and of two units with the
            // same name the later one counts.
            for (const AListEdIzm& u : refs.AListEdIzm)
                if (u.Naim_ED == d.Naim_ED)
                    d.ID_ED = u.ID_ED;
        }
    }
    // Has to come last, as it is worked out from the dish ids just given.
    refs.nextLocalDishId = refs.ComputeNextLocalDishId();
}

int ImportIntoFolder(const Place& p, const Menu& menu)
{
    SettingsFileContent content;
    const QString path = SettingsPath(p);
    // A folder without the file is accepted: the menu goes into default content and a new file is
    // made. A file that exists but cannot be read, or is of another version, is refused, since
    // going on would replace its settings with defaults.
    if (QFileInfo::exists(path)) {
        QString error;
        auto read = ReadSettingsFile(path, &error);
        if (!read || !read->versionOk)
            return Fail(read ? QStringLiteral("%1: another version").arg(path) : error, tool::kExitBadInput);
        content = std::move(*read);
    }
    // From here on only the lists of the menu and the ids that go with them change; the settings,
    // tables and reserved part are written back as they were read.
    content.refs.AListTip = menu.types;
    // The 0 given to each unit lasts only until GiveLocalIds numbers them below.
    content.refs.AListEdIzm.clear();
    for (const QString& u : menu.units)
        content.refs.AListEdIzm.push_back(AListEdIzm{0, u});
    // Modifiers keep the id 0: GiveLocalIds numbers units and dishes only.
    content.refs.AListModif.clear();
    for (const QString& x : menu.modifiers)
        content.refs.AListModif.push_back(AListModif{0, x});
    GiveLocalIds(content.refs);
    const QByteArray packed = bin::PackAnySize(
        BuildSettingsContent(content.settings, content.tables, content.refs, content.reserved));
    QString error;
    // The file holds passwords: owner only.
    if (!WriteFileSafely(path, packed, SafeWriteOptions{true}, &error))
        return Fail(QStringLiteral("cannot write %1: %2").arg(path, error), tool::kExitWriteFailed);
    return tool::kExitOk;
}

// Takes the menu by value because saveType and saveDish work on its records in place.
int ImportIntoDatabase(const Place& p, Menu menu)
{
    try {
        FbConnection c;
        c.open(p.database);
        const Settings s = DatabaseSettings(p.establishment);
        Clock clock;
        DatabaseCatalogueWriter writer(c, s, clock);
        ReferenceData old;
        // The old menu is loaded before anything new is written. Loaded later, it would contain
        // the new types too, and the loop below would delete them.
        LoadCatalogue(MenuSource{c, s, clock}, old);
        for (const AListTip& t : old.AListTip)
            writer.deleteType(t);
        // Goes through the whole list, so units that no dish uses reach the writer as well. The
        // returned ids are not needed here.
        for (const QString& u : menu.units)
            writer.unitId(u);
        for (std::size_t i = 0; i < menu.types.size(); ++i) {
            AListTip& t = menu.types[i];
            // Has to come before the dishes: saveDish is given t.ID, and a type read from JSON
            // brings no id with it. Positions count from 0, for types across the menu and for
            // dishes within their type.
            writer.saveType(t, static_cast<int>(i));
            for (std::size_t j = 0; j < t.Bludi.size(); ++j)
                writer.saveDish(t.Bludi[j], t.ID, static_cast<int>(j));
        }
        std::vector<AListModif> modifiers;
        for (const QString& x : menu.modifiers)
            modifiers.push_back(AListModif{0, x});
        writer.saveModifiers(modifiers);
    } catch (const FbError& e) {
        return Fail(e.message(), tool::kExitDatabase);
    }
    return tool::kExitOk;
}

// Reads and checks the whole JSON before either place is opened, so a malformed file changes
// nothing.
int Import(const QStringList& args)
{
    const Place p = ParsePlace(args);
    if (!p.error.isEmpty())
        return Fail(p.error, tool::kExitUsage);
    QFile in(p.file);
    if (!in.open(QIODevice::ReadOnly))
        return Fail(QStringLiteral("cannot read %1: %2").arg(p.file, in.errorString()), tool::kExitBadInput);
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(in.readAll(), &err);
    // Null means that the text did not parse, and the parser's message is shown. Valid JSON with
    // an array at the top is not null but is no object either, hence the second message.
    if (!doc.isObject())
        return Fail(QStringLiteral("%1: %2").arg(p.file, doc.isNull() ? err.errorString() : QStringLiteral("not a JSON object")),
                    tool::kExitBadInput);
    QString error;
    std::optional<Menu> menu = MenuFromJson(doc.object(), error);
    if (!menu)
        return Fail(QStringLiteral("%1: %2").arg(p.file, error), tool::kExitBadInput);
    // ParsePlace has made sure that exactly one of folder and database is set, so an empty folder
    // means a database.
    return p.folder.isEmpty() ? ImportIntoDatabase(p, std::move(*menu)) : ImportIntoFolder(p, *menu);
}

tavlo::tool::ToolCommand catalogue(
    "catalogue",
    "catalogue export|import (--folder DIR | --db PATH [--host H] [--port N] [--user U] [--password-file F]\n"
    "                               [--establishment N]) FILE.json\n"
    "                               the menu as JSON; import replaces the menu",
    [](const QStringList& args) {
        // The sub-command comes first and is cut off with mid(1), so ParsePlace sees only options
        // and the file name; left in, it would count as a second file.
        if (args.isEmpty())
            return Fail(QStringLiteral("say export or import"), tool::kExitUsage);
        if (args.first() == QLatin1String("export"))
            return Export(args.mid(1));
        if (args.first() == QLatin1String("import"))
            return Import(args.mid(1));
        return Fail(QStringLiteral("unknown sub-command %1").arg(args.first()), tool::kExitUsage);
    });

}  // namespace
