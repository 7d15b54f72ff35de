// "db create", "db check" and "db upgrade": make a database from the built-in schema, name what an
// existing database lacks, or add to it what this system added to the schema later. The account comes from --user/--password, else TAVLO_FB_USER/TAVLO_FB_PASSWORD,
// else Firebird's own ISC_USER/ISC_PASSWORD, each part on its own as the server's tools take them;
// there is no built-in password, and the password is never printed.
#include "DatabaseOptions.h"
#include "ExitCodes.h"
#include "ToolCommand.h"

#include "storage/DatabaseSchema.h"
#include "storage/FirebirdConnection.h"
#include "storage/SchemaAdditions.h"

#include <cstdio>
#include <optional>

namespace {

using namespace tavlo;

// params is ready for use only while error is empty; a failed parse leaves it half filled.
struct DbArgs {
    FbConnectionParams params;
    QString error;
};

// Takes each option together with the word after it and collects the other words as positional.
// With "--host srv /data/a.fdb" the host becomes srv and the path /data/a.fdb. The environment's
// account is put in first, so later options replace it, and the account is checked last, when
// every source has had its turn.
DbArgs ParseDbArgs(QStringList args)
{
    DbArgs out;
    out.params = tool::DatabaseDefaults();
    QStringList positional;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        // Removes the value from args, so the loop does not meet it again as a positional word. An
        // option that ends the list sets out.error instead.
        auto value = [&](const QString& opt) -> std::optional<QString> {
            if (args.isEmpty()) {
                out.error = QStringLiteral("%1 needs a value").arg(opt);
                return std::nullopt;
            }
            return args.takeFirst();
        };
        if (a.startsWith(QLatin1String("--"))) {
            // When the value is missing, the && stops before TakeDatabaseOption, so the "needs a
            // value" message is not overwritten by "unknown option".
            if (auto v = value(a); v && !tool::TakeDatabaseOption(a, *v, out.params, out.error))
                out.error = QStringLiteral("unknown option %1").arg(a);
        } else {
            positional << a;
        }
        // Also catches the error TakeDatabaseOption sets while returning true, as for a password
        // file that cannot be read. The first error ends the parse.
        if (!out.error.isEmpty())
            return out;
    }
    if (positional.size() != 1) {
        out.error = QStringLiteral("give exactly one database PATH (as the server sees it)");
        return out;
    }
    out.params.path = positional.first();
    out.error = tool::MissingAccount(out.params);
    return out;
}

// Hands the code back so that a caller can print the message and leave in one return statement.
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
    // Tested before any connection is made, so a missing schema ends with kExitBadInput and not
    // with a database error.
    if (script.isEmpty())
        return Fail(QStringLiteral("the built-in schema is missing"), tool::kExitBadInput);
    int establishment = 0;
    try {
        establishment = tool::CreateRestaurantDatabase(a.params);
    } catch (const FbError& e) {
        return Fail(e.message(), tool::kExitDatabase);
    }
    std::printf("created %s (establishment %d)\n", a.params.path.toUtf8().constData(), establishment);
    return tool::kExitOk;
}

// Prints what the database lacks; the exit code of the check.
int ReportMissing(FbConnection& c)
{
    // The built-in script is parsed into the list of expected items and compared with the open
    // database, so the check follows the same schema that "db create" runs.
    const QStringList missing = MissingSchemaItems(c, ParseSchema(BuiltInSchemaScript()));
    for (const QString& m : missing)
        std::printf("missing %s\n", m.toUtf8().constData());
    if (!missing.isEmpty())
        return tool::kExitSchemaIncomplete;
    std::printf("schema complete\n");
    return tool::kExitOk;
}

// Serves both check and upgrade: upgrade only puts a step before the same report. An upgrade
// therefore still ends with kExitSchemaIncomplete when something is lacking after the additions.
int DbCheck(const QStringList& args, bool upgrade)
{
    DbArgs a = ParseDbArgs(args);
    if (!a.error.isEmpty())
        return Fail(a.error, tool::kExitUsage);
    try {
        FbConnection c;
        c.open(a.params);
        if (upgrade) {
            for (const QString& added : AddMissingSchemaAdditions(c))
                std::printf("added %s\n", added.toUtf8().constData());
        }
        return ReportMissing(c);
    } catch (const FbError& e) {
        return Fail(e.message(), tool::kExitDatabase);
    }
}

// The handler gets the words after "db": the first picks the sub-command, and mid(1) passes the
// rest on. "db upgrade /data/a.fdb" reaches DbCheck with the path alone and upgrade true.
tavlo::tool::ToolCommand db(
    "db",
    "db create|check|upgrade [--host H] [--port N] [--user U] [--password-file F|-] PATH\n"
    "                               create a database from the built-in schema (with its first\n"
    "                               establishment), name what it lacks, or add what later versions added",
    [](const QStringList& args) {
        if (args.isEmpty())
            return Fail(QStringLiteral("say create, check or upgrade"), tool::kExitUsage);
        const QString sub = args.first();
        if (sub == QLatin1String("create"))
            return DbCreate(args.mid(1));
        if (sub == QLatin1String("check") || sub == QLatin1String("upgrade"))
            return DbCheck(args.mid(1), sub == QLatin1String("upgrade"));
        return Fail(QStringLiteral("unknown sub-command %1").arg(sub), tool::kExitUsage);
    });

}  // namespace
