// dump settings / write settings: Posl.tv9 as JSON and back, for support staff. The values are
// shown as stored, before any load correction, so that a dump written back gives the same file.
// Passwords are left out unless --passwords is given.
#include "ToolCommand.h"

#include "storage/JsonRecords.h"
#include "storage/SafeFile.h"
#include "storage/SettingsFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

namespace {

using namespace tavlo;

constexpr int kExitFailed = 2;

int Fail(const QString& message)
{
    std::fprintf(stderr, "tavlo-tool: %s\n", qUtf8Printable(message));
    return kExitFailed;
}

// ---- Lists: one field description per record, used in both directions ---------------------------

// Visits a password field only when passwords are wanted.
template <class V>
void Secret(V& v, bool withPasswords, const char* key, QString& value, int limit)
{
    if (withPasswords)
        v.text(key, value, limit);
}

template <class V>
void DishFields(V& v, AListBl& b)
{
    v.i32("ID", b.ID);
    v.f64("DAT_IZM", b.DAT_IZM);
    v.flag("Blud_Isp", b.Blud_Isp);
    v.text("Naim_Bl", b.Naim_Bl, 149);
    if constexpr (V::kReading)
        b.Naim_nBl = b.Naim_Bl;
    v.text("Strih", b.Strih, 59);
    v.f64("Porciy", b.Porciy);
    v.text("Naim_ED", b.Naim_ED, 29);
    v.f64("Cena", b.Cena);
    v.f64("CenaKalk", b.CenaKalk);
    v.f64("KolSL", b.KolSL);
    v.u8("Otvets", b.Otvets);
    v.i32("OtvKuh", b.OtvKuh);
    v.text("Foto", b.Foto, 299);
    v.flag("NotSkid", b.NotSkid);
    v.u8("PostSkid", b.PostSkid);
    v.flag("ObzModif", b.ObzModif);
    v.flag("Beskon", b.Beskon);
}

template <class V>
void Lists(V& v, ReferenceData& d, bool withPasswords)
{
    v.list("AListTip", d.AListTip, 0, [](V& v, AListTip& t) {
        v.i32("ID", t.ID);
        v.f64("DAT_IZM", t.DAT_IZM);
        v.flag("Tip_Isp", t.Tip_Isp);
        v.text("Naim_Tip", t.Naim_Tip, 99);
        v.u8("N_Yarl", t.N_Yarl);
        v.list("AListBl", t.Bludi, 0, [](V& v, AListBl& b) { DishFields(v, b); });
    });
    v.list("AListEdIzm", d.AListEdIzm, 0, [](V& v, AListEdIzm& e) {
        v.i32("ID_ED", e.ID_ED);
        v.text("Naim_ED", e.Naim_ED, 29);
    });
    v.list("AListModif", d.AListModif, 0, [](V& v, AListModif& m) {
        v.i32("ID", m.ID);
        v.text("Modif", m.Modif, 99);
    });
    v.list("AListOB", d.AListOB, 0, [&](V& v, AListOB& o) {
        v.i32("ID", o.ID);
        v.text("Naim_OB", o.Naim_OB, 149);
        v.u8("Otvets", o.Otvets);
        std::int32_t color = static_cast<std::int32_t>(o.Color);
        v.i32("Color", color);
        o.Color = static_cast<std::uint32_t>(color);
        Secret(v, withPasswords, "Parol", o.Parol, 29);
        v.text("Foto", o.Foto, 299);
    });
    v.list("AListKuh", d.AListKuh, 0, [&](V& v, AListKuh& k) {
        v.i32("ID", k.ID);
        v.text("Povar", k.Povar, 99);
        std::int32_t color = static_cast<std::int32_t>(k.Color);
        v.i32("Color", color);
        k.Color = static_cast<std::uint32_t>(color);
        Secret(v, withPasswords, "Parol", k.Parol, 29);
        v.text("Printr", k.Printr, 299);
        v.text("FilChk", k.FilChk, 299);
    });
    v.list("DiscountLevels", d.DiscountLevels, 0, [](V& v, DiscountLevel& l) {
        v.i32("ID", l.ID);
        v.f64("Summa", l.Summa);
        v.u8("Skidka", l.Skidka);
    });
    v.list("AListKlSkid", d.AListKlSkid, 0, [](V& v, AListKlSkid& k) {
        v.i32("ID", k.ID);
        v.f64("DatS", k.DatS);
        v.f64("DAT_IZM", k.DAT_IZM);
        v.text("FIO", k.FIO, 149);
        v.text("Adres", k.Adres, 199);
        v.text("Foto", k.Foto, 299);
        v.text("Tel", k.Tel, 69);
        v.text("Email", k.Email, 99);
        v.text("Kod", k.Kod, 59);
        v.u8("Skidka", k.Skidka);
        v.f64("Avans", k.Avans);
        v.i32("DR", k.DR);
        v.f64("Summa", k.Summa);
        v.f64("UtogSm", k.UtogSm);
        v.i32("DatRas", k.DatRas);
    });
    v.list("AListPrimUdalBl", d.AListPrimUdalBl, 0, [](V& v, AListPrimUdalBl& p) {
        v.i32("ID", p.ID);
        v.text("Prim", p.Prim, 299);
    });
    v.list("AListDost", d.AListDost, 0, [](V& v, AListDost& x) {
        v.i32("ID", x.ID);
        v.i32("ID_KL", x.ID_KL);
        v.text("SpDost", x.SpDost, 99);
        v.text("Prim", x.Prim, 299);
    });
    v.list("AListDostKl", d.AListDostKl, 0, [](V& v, AListDostKl& x) {
        v.i32("ID", x.ID);
        v.text("Tel", x.Tel, 69);
        v.text("FIO", x.FIO, 149);
        v.text("Adr", x.Adr, 199);
    });
    v.list("AListBron", d.AListBron, 0, [](V& v, AListBron& x) {
        v.i32("ID", x.ID);
        v.i32("Stol", x.Stol);
        v.f64("DatVrem", x.DatVrem);
        v.u8("Prodolz", x.Prodolz);
        v.u8("KGost", x.KGost);
        v.text("Prim", x.Prim, 299);
    });
    v.list("AListMYzik", d.AListMYzik, 0, [](V& v, AListMYzik& x) {
        v.i32("ID", x.ID);
        v.text("Name", x.Name, 99);
        v.text("Flag", x.Flag, 299);
        v.text("Chek", x.Chek, 299);
    });
    v.list("AListMYBl", d.AListMYBl, 0, [](V& v, AListMYBl& x) {
        v.i32("ID", x.ID);
        v.text("Name_Bl", x.Name_Bl, 149);
        v.text("Name_MY", x.Name_MY, 149);
    });
}

template <class V>
void Tables(V& v, std::vector<StoredTable>& tables)
{
    v.list("tables", tables, 0, [](V& v, StoredTable& t) {
        v.text("NameStol", t.NameStol, 29);
        v.i32("Left", t.Left);
        v.i32("Top", t.Top);
        v.i32("Width", t.Width);
        v.i32("Height", t.Height);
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
    return QJsonObject{{QStringLiteral("Ch"), int(f.Ch)}, {QStringLiteral("Co"), double(f.Co)},
                       {QStringLiteral("He"), f.He},      {QStringLiteral("Na"), f.Na},
                       {QStringLiteral("Pi"), int(f.Pi)}, {QStringLiteral("Si"), f.Si},
                       {QStringLiteral("St"), int(f.St)}};
}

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

template <class Array>
QJsonArray NumbersToJson(const Array& a)
{
    QJsonArray out;
    for (auto v : a)
        out.append(double(v));
    return out;
}

template <class Array>
void NumbersFromJson(const QJsonValue& v, Array& a)
{
    const QJsonArray arr = v.toArray();
    for (std::size_t i = 0; i < a.size() && i < static_cast<std::size_t>(arr.size()); ++i)
        a[i] = static_cast<typename Array::value_type>(arr[static_cast<qsizetype>(i)].toDouble());
}

QJsonObject ToJson(SettingsFileContent& c, bool withPasswords)
{
    QJsonObject o;
    for (SettingId id : StoredSettings()) {
        if (IsPassword(id) && !withPasswords)
            continue;
        const QString key = QString::fromLatin1(Settings::Describe(id).name);
        const SettingValue& v = c.settings.value(id);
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

    json::WriteVisitor w(o);
    Tables(w, c.tables);
    Lists(w, c.refs, withPasswords);
    return o;
}

SettingsFileContent FromJson(const QJsonObject& o)
{
    SettingsFileContent c;
    for (SettingId id : StoredSettings()) {
        const QString key = QString::fromLatin1(Settings::Describe(id).name);
        if (!o.contains(key))
            continue;
        const QJsonValue v = o.value(key);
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
    Lists(v, c.refs, true);
    return c;
}

// ---- Commands ------------------------------------------------------------------------------------

int DumpSettings(const QStringList& args)
{
    QStringList files = args;
    const bool withPasswords = files.removeAll(QStringLiteral("--passwords")) > 0;
    if (files.size() != 1)
        return Fail(QStringLiteral("usage: dump settings [--passwords] FILE"));
    QString error;
    auto content = ReadSettingsFile(files[0], &error);
    if (!content)
        return Fail(error);
    const QByteArray out = QJsonDocument(ToJson(*content, withPasswords)).toJson(QJsonDocument::Indented);
    std::fwrite(out.constData(), 1, static_cast<std::size_t>(out.size()), stdout);
    return 0;
}

int WriteSettings(const QStringList& args)
{
    if (args.size() != 2)
        return Fail(QStringLiteral("usage: write settings JSON OUT"));
    QFile in(args[0]);
    if (!in.open(QIODevice::ReadOnly))
        return Fail(QStringLiteral("cannot read %1: %2").arg(args[0], in.errorString()));
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(in.readAll(), &err);
    if (!doc.isObject())
        return Fail(QStringLiteral("%1: %2").arg(args[0], doc.isNull() ? err.errorString() : QStringLiteral("not a JSON object")));
    SettingsFileContent c = FromJson(doc.object());
    const QByteArray content = BuildSettingsContent(c.settings, c.tables, c.refs, c.reserved);
    const auto packed = bin::Pack(content);
    if (!packed)
        return Fail(QStringLiteral("the codec refused the content"));
    QString error;
    // The file holds passwords: owner only.
    if (!WriteFileSafely(args[1], *packed, SafeWriteOptions{true}, &error))
        return Fail(QStringLiteral("cannot write %1: %2").arg(args[1], error));
    return 0;
}

tavlo::tool::ToolCommand dumpSettings("dump settings",
                                      "dump settings [--passwords] FILE  print Posl.tv9 as JSON (passwords only when asked)",
                                      DumpSettings);
tavlo::tool::ToolCommand writeSettings("write settings", "write settings JSON OUT      build Posl.tv9 from JSON",
                                       WriteSettings);

}  // namespace
