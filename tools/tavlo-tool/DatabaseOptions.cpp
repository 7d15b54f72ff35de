/*
 * Builds server connection parameters in layers: the environment and fixed defaults first, then
 * command-line options written over them. A caller starts from DatabaseDefaults, feeds each option
 * and its value to TakeDatabaseOption, and asks MissingAccount last, since an option may fill what
 * the environment left out.
 */
#include "DatabaseOptions.h"

namespace tavlo::tool {

namespace {

// The first of the two variables that is set and not empty.
QString FromEnvironment(const char* own, const char* firebirds)
{
    const QString value = qEnvironmentVariable(own);
    return value.isEmpty() ? qEnvironmentVariable(firebirds) : value;
}

}  // namespace

FbConnectionParams DatabaseDefaults()
{
    FbConnectionParams p;
    p.host = QStringLiteral("127.0.0.1");
    p.user = FromEnvironment("TAVLO_FB_USER", "ISC_USER");
    p.password = FromEnvironment("TAVLO_FB_PASSWORD", "ISC_PASSWORD");
    return p;
}

bool TakeDatabaseOption(const QString& option, const QString& value, FbConnectionParams& params)
{
    if (option == QLatin1String("--host"))
        params.host = value;
    else if (option == QLatin1String("--port"))
        params.port = value.toInt();
    else if (option == QLatin1String("--user"))
        params.user = value;
    else if (option == QLatin1String("--password"))
        params.password = value;
    else
        return false;
    return true;
}

QString MissingAccount(const FbConnectionParams& params)
{
    // Either half missing counts as no account, so a user without a password gets the full
    // message.
    if (!params.user.isEmpty() && !params.password.isEmpty())
        return {};
    return QStringLiteral("database account required: --user and --password, TAVLO_FB_USER and TAVLO_FB_PASSWORD, "
                          "or ISC_USER and ISC_PASSWORD");
}

}  // namespace tavlo::tool
