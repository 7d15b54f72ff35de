#pragma once
// The database options the commands that reach a server share: --host, --port, --user,
// --password-file (or --password, which other users of the machine can read in the process list),
// with the account taken from TAVLO_FB_USER / TAVLO_FB_PASSWORD, or else from Firebird's own
// ISC_USER / ISC_PASSWORD.

#include "storage/FirebirdConnection.h"

#include <QString>
#include <optional>

namespace tavlo::tool {

// The local server with the account from the environment; no database path yet.
FbConnectionParams DatabaseDefaults();

// Takes `value` into `params` when `option` is one of the database options (false otherwise).
// `error` is set when the value cannot be used (a password file that cannot be read).
bool TakeDatabaseOption(const QString& option, const QString& value, FbConnectionParams& params, QString& error);

// The first line of FILE, or of standard input for "-"; nullopt when it cannot be read.
std::optional<QString> ReadSecretLine(const QString& file);

// Empty when the account is complete, else the message that says how to give it.
QString MissingAccount(const FbConnectionParams& params);

// Creates the database at params.path from the built-in schema with its first establishment
// (named "Заведение"); the establishment's id. Throws FbError.
int CreateRestaurantDatabase(const FbConnectionParams& params);

}  // namespace tavlo::tool
