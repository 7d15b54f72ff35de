#pragma once
// The database account and password, and the settings mode's service code. Posl.tv9 has no place
// for them, so they live in a file of their own in the program folder, readable and writable by
// the owner only. No value is ever logged or shown.

#include "model/Settings.h"

#include <QString>
#include <optional>

namespace tavlo {

inline constexpr char kDbLoginFileName[] = "dblogin.json";

struct DbCredentials {
    QString user;
    QString password;
    QString serviceCode = QStringLiteral("2791804153729");  // Value_ServiceCode
    QString registrarOperator = QStringLiteral("30");       // Value_FisRegOperator
    QString registrarAdministrator = QStringLiteral("30");  // Value_FisRegAdministrator
    QString registrarPassword1 = QStringLiteral("30");      // Value_FisRegPassword1
    bool operator==(const DbCredentials&) const = default;
};

// The values held by the settings (Edit_UserBD, Password_ParolBD, Value_ServiceCode and the
// registrars' passwords).
DbCredentials CredentialsFromSettings(const Settings& s);
void PutCredentials(Settings& s, const DbCredentials& c);

// The stored login of the program folder; nullopt when there is none or it cannot be read
// (the settings' defaults then stand).
std::optional<DbCredentials> ReadDbCredentials(const QString& programFolder);

// Writes the login file (owner-only, replaced whole). false with `error` set on failure.
bool WriteDbCredentials(const QString& programFolder, const DbCredentials& c, QString* error = nullptr);

// Start-up: the stored login replaces the settings' defaults.
void LoadDbCredentials(const QString& programFolder, Settings& s);

// Writes the settings' login when it differs from the stored one (or none is stored yet and it
// differs from the defaults). true when the file is up to date afterwards.
bool SaveDbCredentials(const QString& programFolder, const Settings& s);

}  // namespace tavlo
