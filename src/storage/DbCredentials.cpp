/*
 * Keeps the login and service codes in a JSON file in the program folder and moves them between
 * that file and Settings. DbCredentials is the carrier in both directions: loading goes from
 * ReadDbCredentials to PutCredentials, saving from CredentialsFromSettings to WriteDbCredentials.
 * A file that is absent or unusable reads as nullopt, and the settings then keep what they hold.
 */
#include "storage/DbCredentials.h"

#include "storage/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <utility>

namespace tavlo {

namespace {

QString LoginPath(const QString& programFolder)
{
    return QDir(programFolder).filePath(QString::fromLatin1(kDbLoginFileName));
}

DbCredentials Defaults()
{
    // A newly constructed Settings supplies the defaults, so they need no second list here.
    Settings s;
    return CredentialsFromSettings(s);
}

}  // namespace

DbCredentials CredentialsFromSettings(const Settings& s)
{
    // Filled by position, so this order must follow the fields of DbCredentials. They are all
    // QString, and the compiler would not notice two swapped values.
    return {s.text(SettingId::Edit_UserBD),          s.text(SettingId::Password_ParolBD),
            s.text(SettingId::Value_ServiceCode),    s.text(SettingId::Value_FisRegOperator),
            s.text(SettingId::Value_FisRegAdministrator), s.text(SettingId::Value_FisRegPassword1)};
}

void PutCredentials(Settings& s, const DbCredentials& c)
{
    s.setText(SettingId::Edit_UserBD, c.user);
    s.setText(SettingId::Password_ParolBD, c.password);
    s.setText(SettingId::Value_ServiceCode, c.serviceCode);
    s.setText(SettingId::Value_FisRegOperator, c.registrarOperator);
    s.setText(SettingId::Value_FisRegAdministrator, c.registrarAdministrator);
    s.setText(SettingId::Value_FisRegPassword1, c.registrarPassword1);
}

std::optional<DbCredentials> ReadDbCredentials(const QString& programFolder)
{
    QFile f(LoginPath(programFolder));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QJsonParseError err{};
    // At most 64 KiB is read; a longer file is cut off there, and if the cut JSON does not parse
    // it counts as no stored login.
    const QJsonDocument doc = QJsonDocument::fromJson(f.read(64 * 1024), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    // Both values are required; a missing key fails the test just as a number or null does.
    if (!o.value(QStringLiteral("user")).isString() || !o.value(QStringLiteral("password")).isString())
        return std::nullopt;
    // The members not listed here take their default initializers, which the optional keys below
    // may replace.
    DbCredentials c{o.value(QStringLiteral("user")).toString(), o.value(QStringLiteral("password")).toString()};
    // Files written before the service code was kept here have none: the built-in code stands.
    if (o.value(QStringLiteral("serviceCode")).isString())
        c.serviceCode = o.value(QStringLiteral("serviceCode")).toString();
    // Likewise the registrars' passwords: absent, the built-in ones stand.
    for (auto [key, field] : {std::pair{"registrarOperator", &DbCredentials::registrarOperator},
                              std::pair{"registrarAdministrator", &DbCredentials::registrarAdministrator},
                              std::pair{"registrarPassword1", &DbCredentials::registrarPassword1}}) {
        // Each key is tested by itself, so a file with just one of the three replaces that one and
        // leaves the other two at their defaults.
        if (o.value(QLatin1String(key)).isString())
            c.*field = o.value(QLatin1String(key)).toString();
    }
    return c;
}

bool WriteDbCredentials(const QString& programFolder, const DbCredentials& c, QString* error)
{
    QJsonObject o;
    o.insert(QStringLiteral("user"), c.user);
    o.insert(QStringLiteral("password"), c.password);
    o.insert(QStringLiteral("serviceCode"), c.serviceCode);
    o.insert(QStringLiteral("registrarOperator"), c.registrarOperator);
    o.insert(QStringLiteral("registrarAdministrator"), c.registrarAdministrator);
    o.insert(QStringLiteral("registrarPassword1"), c.registrarPassword1);
    SafeWriteOptions options;
    options.ownerOnly = true;
    return WriteFileSafely(LoginPath(programFolder), QJsonDocument(o).toJson(QJsonDocument::Indented), options, error);
}

void LoadDbCredentials(const QString& programFolder, Settings& s)
{
    // Without a stored login the settings are left untouched.
    if (const auto stored = ReadDbCredentials(programFolder))
        PutCredentials(s, *stored);
}

bool SaveDbCredentials(const QString& programFolder, const Settings& s)
{
    const DbCredentials now = CredentialsFromSettings(s);
    const auto stored = ReadDbCredentials(programFolder);
    // With a stored login the comparison is against it, otherwise against the defaults. An
    // untouched new installation therefore writes no file, while going back to the defaults after
    // a login was stored does rewrite it.
    if (stored ? *stored == now : now == Defaults())
        return true;
    QString error;
    if (WriteDbCredentials(programFolder, now, &error))
        return true;
    // The reason only: the file's content is the secret.
    qWarning("database login not saved: %s", qPrintable(error));
    return false;
}

}  // namespace tavlo
