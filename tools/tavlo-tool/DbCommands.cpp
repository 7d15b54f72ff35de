// "db create" and "db check": make a database from the built-in schema, or name what an existing
// database lacks. The account comes from --user/--password, else TAVLO_FB_USER/TAVLO_FB_PASSWORD,
// else Firebird's own ISC_USER/ISC_PASSWORD, each part on its own as the server's tools take them;
// there is no built-in password, and the password is never printed.
#include "DatabaseOptions.h"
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
    // Empty when params can be used. Otherwise it holds the first problem found, and params may be
    // only partly filled.
    QString error;
};

// Takes the list by value because it eats arguments from the front. Options and the path may come
// in any order: "--port 3051 x.fdb" and "x.fdb --port 3051" give the same result.
DbArgs ParseDbArgs(QStringList args)
{
    DbArgs out;
    out.params = tool::DatabaseDefaults();
    QStringList positional;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        // Takes the argument after an option. At the end of the list it sets the error and returns
        // nothing, which also keeps the caller below from replacing that error with "unknown
        // option".
        auto value = [&](const QString& opt) -> std::optional<QString> {
            if (args.isEmpty()) {
                out.error = QStringLiteral("%1 needs a value").arg(opt);
                return std::nullopt;
            }
            return args.takeFirst();
        };
        if (a.startsWith(QLatin1String("--"))) {
            if (auto v = value(a); v && !tool::TakeDatabaseOption(a, *v, out.params))
                out.error = QStringLiteral("unknown option %1").arg(a);
        } else {
            positional << a;
        }
        // Stops at the first problem, so a later argument cannot overwrite its message.
        if (!out.error.isEmpty())
            return out;
    }
    if (positional.size() != 1) {
        out.error = QStringLiteral("give exactly one database PATH (as the server sees it)");
        return out;
    }
    out.params.path = positional.first();
    // Checked after all options are in, because --user or --password may complete an account the
    // environment gave only in part.
    out.error = tool::MissingAccount(out.params);
    return out;
}

// Returns the code it is given, so a caller can report and leave in one statement. Messages go to
// stderr, which keeps stdout for results.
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
    // Tested before any connection is made, so a missing schema never leads to a database being
    // created.
    if (script.isEmpty())
        return Fail(QStringLiteral("the built-in schema is missing"), tool::kExitBadInput);
    try {
        FbConnection c;
        CreateDatabaseFromScript(c, a.params, script);
        // Closed inside the try, so an FbError raised here is still reported and "created" is not
        // printed.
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
    // Declared outside the try because the list is needed after the connection has gone out of
    // scope.
    QStringList missing;
    try {
        FbConnection c;
        c.open(a.params);
        missing = MissingSchemaItems(c, ParseSchema(BuiltInSchemaScript()));
    } catch (const FbError& e) {
        return Fail(e.message(), tool::kExitDatabase);
    }
    // Missing items are a result, not an error: they go to stdout, one per line, and the exit code
    // tells a script that the list was not empty.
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
        // Must come before args.first(), which needs a list that is not empty.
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
