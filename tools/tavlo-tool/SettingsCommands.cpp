// dump settings / write settings: Posl.tv9 as JSON and back, for support staff. The values are
// shown as stored, before any load correction, so that a dump written back gives the same file.
// Passwords are left out unless --passwords is given.
#include "ExitCodes.h"
#include "ToolCommand.h"

#include "storage/JsonRecords.h"
#include "storage/SafeFile.h"
#include "storage/SettingsFile.h"
#include "storage/SettingsRecords.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {

using namespace tavlo;

// Turns a settings file into JSON on standard output, and a JSON file back into a settings file.
// Dumping runs ReadSettingsFile, ToJson and a print; writing runs a parse, FromJson,
// BuildSettingsContent, PackAnySize and WriteFileSafely. Both directions meet in one
// SettingsFileContent, which holds settings, reserved fields, tables and refs. Single settings are
// matched by their descriptor's name, while lists go through a visitor, so one description serves
// reading and writing. Failures go through Fail, which prints to standard error and hands back the
// exit code for the command to return.
int Fail(const QString& message, int code)
{
    std::fprintf(stderr, "tavlo-tool: %s\n", qUtf8Printable(message));
    return code;
}

// ---- Lists: one field description per record, used in both directions ---------------------------

template <class V>
void Tables(V& v, std::vector<StoredTable>& tables)
{
    v.list("tables", tables, 0, [](V& v, StoredTable& t) {
        v.text("NameStol", t.NameStol, 29);
        v.i32("Left", t.Left);
        v.i32("Top", t.Top);
        v.i32("Width", t.Width);
        v.i32("Height", t.Height);
        // The colour passes through a signed copy, so 0xFF000000 appears in JSON as -16777216.
        // Converting back after the visit restores the same bits; when reading, that assignment is
        // what stores the new value.
        std::int32_t color = static_cast<std::int32_t>(t.Color);
        v.i32("Color", color);
        t.Color = static_cast<std::uint32_t>(color);
        v.text("Naim_OB", t.Naim_OB, 149);
        v.u8("Skidka", t.Skidka);
    });
}

// ---- Settings and reserved fields ----------------------------------------------------------------

QJsonValue FontToJson(const TFon& f)
{
    // Co is unsigned 32-bit and goes out as a double, because values above 2147483647 do not fit
    // an int.
    return QJsonObject{{QStringLiteral("Ch"), int(f.Ch)}, {QStringLiteral("Co"), double(f.Co)},
                       {QStringLiteral("He"), f.He},      {QStringLiteral("Na"), f.Na},
                       {QStringLiteral("Pi"), int(f.Pi)}, {QStringLiteral("Si"), f.Si},
                       {QStringLiteral("St"), int(f.St)}};
}

// Begins with a default TFon and passes each field's current value as the fallback, so a key that
// is missing or of the wrong JSON type leaves that field at its default.
TFon FontFromJson(const QJsonObject& o)
{
    TFon f;
    f.Ch = static_cast<std::uint8_t>(o.value(QStringLiteral("Ch")).toInt(f.Ch));
    f.Co = static_cast<std::uint32_t>(o.value(QStringLiteral("Co")).toDouble(f.Co));
    f.He = o.value(QStringLiteral("He")).toInt(f.He);
    f.Na = o.value(QStringLiteral("Na")).toString(f.Na);
    f.Pi = static_cast<std::uint8_t>(o.value(QStringLiteral("Pi")).toInt(f.Pi));
    f.Si = o.value(QStringLiteral("Si")).toInt(f.Si);
    f.St = static_cast<std::uint8_t>(o.value(QStringLiteral("St")).toInt(f.St));
    return f;
}

bool IsPassword(SettingId id)
{
    return Settings::Describe(id).kind == SettingKind::Password;
}

// The cast to double gives a single QJsonValue constructor to call, whatever the element type of
// the array.
template <class Array>
QJsonArray NumbersToJson(const Array& a)
{
    QJsonArray out;
    for (auto v : a)
        out.append(double(v));
    return out;
}

// Overwrites only as many leading elements as both arrays have: with four elements in a and two in
// the JSON, a[2] and a[3] keep their values. Extra JSON elements are ignored, and a value that is
// not an array counts as empty, so nothing changes.
template <class Array>
void NumbersFromJson(const QJsonValue& v, Array& a)
{
    const QJsonArray arr = v.toArray();
    for (std::size_t i = 0; i < a.size() && i < static_cast<std::size_t>(arr.size()); ++i)
        a[i] = static_cast<typename Array::value_type>(arr[static_cast<qsizetype>(i)].toDouble());
}

// Takes c by non-const reference because the list descriptions are shared with reading and bind to
// modifiable fields.
QJsonObject ToJson(SettingsFileContent& c, bool withPasswords)
{
    QJsonObject o;
    for (SettingId id : StoredSettings()) {
        // The key is left out altogether rather than written empty, so FromJson sees it as absent
        // and does not set it.
        if (IsPassword(id) && !withPasswords)
            continue;
        const QString key = QString::fromLatin1(Settings::Describe(id).name);
        const SettingValue& v = c.settings.value(id);
        // The JSON type follows the alternative the variant holds now, not the descriptor's kind;
        // FromJson chooses by kind instead.
        if (auto p = std::get_if<std::int64_t>(&v))
            o.insert(key, double(*p));
        else if (auto p = std::get_if<double>(&v))
            o.insert(key, *p);
        else if (auto p = std::get_if<QString>(&v))
            o.insert(key, *p);
        else if (auto p = std::get_if<TFon>(&v))
            o.insert(key, FontToJson(*p));
    }
    const auto& r = c.reserved;
    o.insert(QStringLiteral("reserved_93"), NumbersToJson(r.r93));
    o.insert(QStringLiteral("reserved_163"), r.r163);
    o.insert(QStringLiteral("reserved_300"), int(r.r300));
    o.insert(QStringLiteral("reserved_301"), r.r301);
    o.insert(QStringLiteral("reserved_339"), NumbersToJson(r.r339));
    o.insert(QStringLiteral("reserved_341"), NumbersToJson(r.r341));
    o.insert(QStringLiteral("reserved_342"), NumbersToJson(r.r342));
    QJsonArray texts;
    for (const auto& t : r.r343)
        texts.append(t);
    o.insert(QStringLiteral("reserved_343"), texts);

    // The visitor works on o itself, so the lists become further keys beside the settings and
    // reserved fields.
    json::WriteVisitor w(o);
    Tables(w, c.tables);
    records::SettingsLists(w, c.refs, withPasswords, false);
    return o;
}

// Why a JSON value cannot be the value of setting d; empty when it can. Numbers must be of the
// setting's kind and within its range: the file would otherwise carry a value the program never
// produces (a wrapped or zeroed number).
QString RefusedValue(const SettingDescriptor& d, const QJsonValue& v)
{
    switch (d.kind) {
    case SettingKind::Text:
    case SettingKind::Password:
        return v.isString() ? QString() : QStringLiteral("a text is expected");
    case SettingKind::Font:
        return v.isObject() ? QString() : QStringLiteral("a font object is expected");
    default:
        break;
    }
    // The remaining kinds are all carried as numbers; a quoted "5" is refused, not converted.
    if (!v.isDouble())
        return QStringLiteral("a number is expected");
    const double x = v.toDouble();
    // Only Number and Time may have a fraction: 2.5 passes for them, but for other numeric kinds
    // trunc gives 2, which differs, and the value is refused.
    const bool whole = d.kind != SettingKind::Number && d.kind != SettingKind::Time;
    if (!std::isfinite(x) || (whole && std::trunc(x) != x))
        return QStringLiteral("a whole number is expected");
    double lo = d.min, hi = d.max;
    // Without a declared range, min and max are not used. A colour still has to fit 32 unsigned
    // bits, so -1 is reported as outside 0..4294967295; other kinds without a range are accepted
    // here.
    if (!Settings::HasRange(d)) {
        if (d.kind != SettingKind::Colour)
            return {};
        lo = 0;
        hi = 0xFFFFFFFF;
    }
    // Both limits are allowed values. Seventeen significant digits keep a value just past a limit
    // from being printed as equal to it.
    if (x < lo || x > hi)
        return QStringLiteral("%1 is outside %2..%3").arg(x, 0, 'g', 17).arg(lo, 0, 'g', 17).arg(hi, 0, 'g', 17);
    return {};
}

// Returns nullopt with *error set at the first refused setting; otherwise *error is left
// untouched. Absent settings keep what a new SettingsFileContent holds, so a partial JSON is
// accepted.
std::optional<SettingsFileContent> FromJson(const QJsonObject& o, QString* error)
{
    SettingsFileContent c;
    for (SettingId id : StoredSettings()) {
        const QString key = QString::fromLatin1(Settings::Describe(id).name);
        if (!o.contains(key))
            continue;
        const QJsonValue v = o.value(key);
        // The check comes before any setter, so the conversions below can rely on the JSON type,
        // and the integer cast in the default case gets a finite whole number.
        if (const QString why = RefusedValue(Settings::Describe(id), v); !why.isEmpty()) {
            *error = QStringLiteral("%1: %2").arg(key, why);
            return std::nullopt;
        }
        switch (Settings::Describe(id).kind) {
        case SettingKind::Number:
        case SettingKind::Time:
            c.settings.setNumber(id, v.toDouble());
            break;
        case SettingKind::Text:
        case SettingKind::Password:
            c.settings.setText(id, v.toString());
            break;
        case SettingKind::Font:
            c.settings.setFont(id, FontFromJson(v.toObject()));
            break;
        default:
            c.settings.setInteger(id, static_cast<std::int64_t>(v.toDouble()));
            break;
        }
    }
    auto& r = c.reserved;
    // Must follow the settings loop, since the reserved fields are derived from the settings just
    // read. The keys below then replace single fields, and the contains tests keep the derived
    // value where a key is absent.
    r = SettingsFileReserved::ForSave(c.settings);
    if (o.contains(QStringLiteral("reserved_93")))
        NumbersFromJson(o.value(QStringLiteral("reserved_93")), r.r93);
    if (o.contains(QStringLiteral("reserved_163")))
        r.r163 = o.value(QStringLiteral("reserved_163")).toInt();
    if (o.contains(QStringLiteral("reserved_300")))
        r.r300 = static_cast<std::uint8_t>(o.value(QStringLiteral("reserved_300")).toInt());
    if (o.contains(QStringLiteral("reserved_301")))
        r.r301 = o.value(QStringLiteral("reserved_301")).toString();
    if (o.contains(QStringLiteral("reserved_339")))
        NumbersFromJson(o.value(QStringLiteral("reserved_339")), r.r339);
    if (o.contains(QStringLiteral("reserved_341")))
        NumbersFromJson(o.value(QStringLiteral("reserved_341")), r.r341);
    if (o.contains(QStringLiteral("reserved_342")))
        NumbersFromJson(o.value(QStringLiteral("reserved_342")), r.r342);
    if (o.contains(QStringLiteral("reserved_343"))) {
        const QJsonArray texts = o.value(QStringLiteral("reserved_343")).toArray();
        for (std::size_t i = 0; i < r.r343.size() && i < static_cast<std::size_t>(texts.size()); ++i)
            r.r343[i] = texts[static_cast<qsizetype>(i)].toString();
    }

    json::ReadVisitor v(o);
    Tables(v, c.tables);
    // Password handling is always on when reading, whereas ToJson passes on the user's choice.
    records::SettingsLists(v, c.refs, true, false);
    return c;
}

// ---- Commands ------------------------------------------------------------------------------------

int DumpSettings(const QStringList& args)
{
    QStringList files = args;
    // removeAll takes the option out wherever it stands, before or after the file name, and its
    // count tells whether it was given. What remains must be exactly one file.
    const bool withPasswords = files.removeAll(QStringLiteral("--passwords")) > 0;
    if (files.size() != 1)
        return Fail(QStringLiteral("usage: dump settings [--passwords] FILE"), tool::kExitUsage);
    QString error;
    auto content = ReadSettingsFile(files[0], &error);
    if (!content)
        return Fail(error, tool::kExitBadInput);
    const QByteArray out = QJsonDocument(ToJson(*content, withPasswords)).toJson(QJsonDocument::Indented);
    std::fwrite(out.constData(), 1, static_cast<std::size_t>(out.size()), stdout);
    return tool::kExitOk;
}

int WriteSettings(const QStringList& args)
{
    if (args.size() != 2)
        return Fail(QStringLiteral("usage: write settings JSON OUT"), tool::kExitUsage);
    QFile in(args[0]);
    if (!in.open(QIODevice::ReadOnly))
        return Fail(QStringLiteral("cannot read %1: %2").arg(args[0], in.errorString()), tool::kExitBadInput);
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(in.readAll(), &err);
    // One test covers two failures: a syntax error leaves the document null and has a parser
    // message, while valid JSON such as [1] is not null and gets the fixed text.
    if (!doc.isObject())
        return Fail(QStringLiteral("%1: %2").arg(args[0], doc.isNull() ? err.errorString() : QStringLiteral("not a JSON object")),
                    tool::kExitBadInput);
    QString refused;
    // The whole JSON is converted before the output path is touched, so a refused value leaves an
    // existing OUT file as it was.
    std::optional<SettingsFileContent> parsed = FromJson(doc.object(), &refused);
    if (!parsed)
        return Fail(QStringLiteral("%1: %2").arg(args[0], refused), tool::kExitBadInput);
    SettingsFileContent& c = *parsed;
    const QByteArray content = BuildSettingsContent(c.settings, c.tables, c.refs, c.reserved);
    const QByteArray packed = bin::PackAnySize(content);
    QString error;
    // The file holds passwords: owner only.
    if (!WriteFileSafely(args[1], packed, SafeWriteOptions{true}, &error))
        return Fail(QStringLiteral("cannot write %1: %2").arg(args[1], error), tool::kExitWriteFailed);
    return tool::kExitOk;
}

// Constructing these objects registers the commands before main looks them up. The name holds both
// words with one space, the form in which main joins its first two arguments.
tavlo::tool::ToolCommand dumpSettings("dump settings",
                                      "dump settings [--passwords] FILE  print Posl.tv9 as JSON (passwords only when asked)",
                                      DumpSettings);
tavlo::tool::ToolCommand writeSettings("write settings", "write settings JSON OUT      build Posl.tv9 from JSON",
                                       WriteSettings);

}  // namespace
