// "db create" and "db check": make a database from the built-in schema, or name what an existing
// database lacks. The account comes from --user/--password, else TAVLO_FB_USER/TAVLO_FB_PASSWORD,
// else Firebird's own ISC_USER/ISC_PASSWORD, each part on its own as the server's tools take them;
// there is no built-in password, and the password is never printed.
#include "ExitCodes.h"
#include "ToolCommand.h"

#include "storage/DatabaseSchema.h"
#include "storage/FirebirdConnection.h"

#include <cstdio>
#include <optional>

namespace {

using namespace tavlo;

struct DbArgs {
    FbConnectionParams params;
    QString error;
};

// The first of the two variables that is set and not empty.
QString FromEnvironment(const char* own, const char* firebirds)
{
    const QString value = qEnvironmentVariable(own);
    return value.isEmpty() ? qEnvironmentVariable(firebirds) : value;
}

DbArgs ParseDbArgs(QStringList args)
{
    DbArgs out;
    out.params.host = QStringLiteral("127.0.0.1");
    out.params.user = FromEnvironment("TAVLO_FB_USER", "ISC_USER");
    out.params.password = FromEnvironment("TAVLO_FB_PASSWORD", "ISC_PASSWORD");
    QStringList positional;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        auto value = [&](const QString& opt) -> std::optional<QString> {
            if (args.isEmpty()) {
                out.error = QStringLiteral("%1 needs a value").arg(opt);
                return std::nullopt;
            }
            return args.takeFirst();
        };
        if (a == QLatin1String("--host")) {
            if (auto v = value(a)) out.params.host = *v;
        } else if (a == QLatin1String("--port")) {
            if (auto v = value(a)) out.params.port = v->toInt();
        } else if (a == QLatin1String("--user")) {
            if (auto v = value(a)) out.params.user = *v;
        } else if (a == QLatin1String("--password")) {
            if (auto v = value(a)) out.params.password = *v;
        } else if (a.startsWith(QLatin1String("--"))) {
            out.error = QStringLiteral("unknown option %1").arg(a);
        } else {
            positional << a;
        }
        if (!out.error.isEmpty())
            return out;
    }
    if (positional.size() != 1) {
        out.error = QStringLiteral("give exactly one database PATH (as the server sees it)");
        return out;
    }
    out.params.path = positional.first();
    if (out.params.user.isEmpty() || out.params.password.isEmpty())
        out.error = QStringLiteral("database account required: --user and --password, TAVLO_FB_USER and TAVLO_FB_PASSWORD, "
                                   "or ISC_USER and ISC_PASSWORD");
    return out;
}

int Fail(const QString& message, int code)
{
    std::fprintf(stderr, "tavlo-tool db: %s\n", message.toUtf8().constData());
    return code;
}

int DbCreate(const QStringList& args)
{
    DbArgs a = ParseDbArgs(args);
    if (!a.error.isEmpty())
        return Fail(a.error, tool::kExitUsage);
    const QString script = BuiltInSchemaScript();
    if (script.isEmpty())
        return Fail(QStringLiteral("the built-in schema is missing"), tool::kExitBadInput);
    try {
        FbConnection c;
        CreateDatabaseFromScript(c, a.params, script);
        c.close();
    } catch (const FbError& e) {
        return Fail(e.message(), tool::kExitDatabase);
    }
    std::printf("created %s\n", a.params.path.toUtf8().constData());
    return tool::kExitOk;
}

int DbCheck(const QStringList& args)
{
    DbArgs a = ParseDbArgs(args);
    if (!a.error.isEmpty())
        return Fail(a.error, tool::kExitUsage);
    QStringList missing;
    try {
        FbConnection c;
        c.open(a.params);
        missing = MissingSchemaItems(c, ParseSchema(BuiltInSchemaScript()));
    } catch (const FbError& e) {
        return Fail(e.message(), tool::kExitDatabase);
    }
    for (const QString& m : missing)
        std::printf("missing %s\n", m.toUtf8().constData());
    if (!missing.isEmpty())
        return tool::kExitSchemaIncomplete;
    std::printf("schema complete\n");
    return tool::kExitOk;
}

tavlo::tool::ToolCommand db(
    "db",
    "db create|check [--host H] [--port N] [--user U] [--password P] PATH\n"
    "                               create a database from the built-in schema, or name what it lacks",
    [](const QStringList& args) {
        if (args.isEmpty())
            return Fail(QStringLiteral("say create or check"), tool::kExitUsage);
        const QString sub = args.first();
        if (sub == QLatin1String("create"))
            return DbCreate(args.mid(1));
        if (sub == QLatin1String("check"))
            return DbCheck(args.mid(1));
        return Fail(QStringLiteral("unknown sub-command %1").arg(sub), tool::kExitUsage);
    });

}  // namespace
