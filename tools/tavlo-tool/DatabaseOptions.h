#pragma once
// The database options the commands that reach a server share: --host, --port, --user and
// --password, with the account taken from TAVLO_FB_USER / TAVLO_FB_PASSWORD, or else from
// Firebird's own ISC_USER / ISC_PASSWORD.

#include "storage/FirebirdConnection.h"

#include <QString>

namespace tavlo::tool {

// The local server with the account from the environment; no database path yet.
FbConnectionParams DatabaseDefaults();

// Takes `value` into `params` when `option` is one of the database options.
bool TakeDatabaseOption(const QString& option, const QString& value, FbConnectionParams& params);

// Empty when the account is complete, else the message that says how to give it.
QString MissingAccount(const FbConnectionParams& params);

}  // namespace tavlo::tool
