// "server setup": the shared database in one command on the server machine. It makes the
// workstations' own account (never the server administrator's), creates the database from the
// built-in schema as that account (so the account owns it and needs no grants), checks it, opens
// the server to the network where asked, and says what each workstation enters, or writes a
// workstation's folder itself.
#include "DatabaseOptions.h"
#include "ExitCodes.h"
#include "ToolCommand.h"

#include "app/Workstation.h"
#include "platform/Prompts.h"
#include "storage/DatabaseSchema.h"
#include "storage/DbCredentials.h"
#include "storage/FirebirdQuery.h"
#include "storage/SafeFile.h"
#include "storage/SchemaAdditions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUuid>
#include <cstdio>
#include <optional>

namespace {

using namespace tavlo;

constexpr char kDefaultDatabase[] = "/var/lib/firebird/3.0/data/tavlo.fdb";
constexpr char kDefaultUser[] = "TAVLO";
constexpr char kFirebirdConf[] = "/etc/firebird/3.0/firebird.conf";
constexpr char kAdminPasswordFile[] = "/etc/firebird/3.0/SYSDBA.password";

int Fail(const QString& message, int code)
{
    std::fprintf(stderr, "tavlo-tool server setup: %s\n", message.toUtf8().constData());
    return code;
}

struct SetupArgs {
    FbConnectionParams admin;   // the server administrator: makes the account, never used after
    FbConnectionParams account; // the workstations' account and the database
    bool passwordGiven = false;
    QString listen;             // empty: leave the server's bind address; "all" or an address
    QString workstation;        // a program folder to set up for this database
    QString firebirdConf = QString::fromLatin1(kFirebirdConf);
    QString error;
};

// The administrator's account as Debian's package keeps it (ISC_USER=..., ISC_PASSWORD="...").
void TakeDebianAdminFile(FbConnectionParams& admin, const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    static const QRegularExpression line(QStringLiteral("^\\s*(ISC_USER|ISC_PASSWORD)\\s*=\\s*\"?([^\"\\n]*)\"?\\s*$"),
                                         QRegularExpression::MultilineOption);
    const QString text = QString::fromUtf8(f.read(16 * 1024));
    for (auto it = line.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        QString& field = m.captured(1) == QLatin1String("ISC_USER") ? admin.user : admin.password;
        if (field.isEmpty())
            field = m.captured(2);
    }
}

// A password of 20 letters and digits from the system's random source.
QString NewPassword()
{
    static const char alphabet[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString p;
    for (int i = 0; i < 20; ++i)
        p += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(static_cast<int>(sizeof(alphabet) - 1))]);
    return p;
}

SetupArgs Parse(QStringList args)
{
    SetupArgs a;
    a.admin = tool::DatabaseDefaults();
    a.account.host = a.admin.host;
    a.account.user = QString::fromLatin1(kDefaultUser);
    a.account.path = QString::fromLatin1(kDefaultDatabase);
    while (!args.isEmpty() && a.error.isEmpty()) {
        const QString opt = args.takeFirst();
        if (args.isEmpty()) {
            a.error = opt.startsWith(QLatin1String("--")) ? QStringLiteral("%1 needs a value").arg(opt)
                                                          : QStringLiteral("unexpected %1").arg(opt);
            break;
        }
        const QString v = args.takeFirst();
        if (opt == QLatin1String("--db")) {
            a.account.path = v;
        } else if (opt == QLatin1String("--user")) {
            a.account.user = v.toUpper();
        } else if (opt == QLatin1String("--password-file")) {
            const auto secret = tool::ReadSecretLine(v);
            if (!secret || secret->isEmpty()) {
                a.error = QStringLiteral("cannot read a password from %1").arg(v);
            } else {
                a.account.password = *secret;
                a.passwordGiven = true;
            }
        } else if (opt == QLatin1String("--host")) {
            a.admin.host = a.account.host = v;
        } else if (opt == QLatin1String("--port")) {
            a.admin.port = a.account.port = v.toInt();
        } else if (opt == QLatin1String("--admin-user")) {
            a.admin.user = v;
        } else if (opt == QLatin1String("--admin-password-file")) {
            const auto secret = tool::ReadSecretLine(v);
            if (!secret)
                a.error = QStringLiteral("cannot read %1").arg(v);
            else
                a.admin.password = *secret;
        } else if (opt == QLatin1String("--listen")) {
            a.listen = v;
        } else if (opt == QLatin1String("--workstation")) {
            a.workstation = v;
        } else if (opt == QLatin1String("--firebird-conf")) {
            a.firebirdConf = v;
        } else {
            a.error = QStringLiteral("unknown option %1").arg(opt);
        }
    }
    if (!a.error.isEmpty())
        return a;
    if (a.admin.user.isEmpty() || a.admin.password.isEmpty())
        TakeDebianAdminFile(a.admin, QString::fromLatin1(kAdminPasswordFile));
    if (a.admin.user.isEmpty() || a.admin.password.isEmpty())
        a.error = QStringLiteral("the server administrator's account is needed once, to make the workstations' account: "
                                 "TAVLO_FB_USER and TAVLO_FB_PASSWORD, ISC_USER and ISC_PASSWORD, --admin-user and "
                                 "--admin-password-file, or run as root where %1 is readable")
                      .arg(QString::fromLatin1(kAdminPasswordFile));
    else if (QDir::isRelativePath(a.account.path))
        a.error = QStringLiteral("--db needs the full path of the database file on this machine");
    else if (!a.listen.isEmpty() && a.listen != QLatin1String("all") && QHostAddress(a.listen).isNull())
        a.error = QStringLiteral("--listen takes \"all\" or an address of this machine, not %1").arg(a.listen);
    else if (a.account.user.compare(a.admin.user, Qt::CaseInsensitive) == 0)
        a.error = QStringLiteral("the workstations get an account of their own: choose a --user other than %1").arg(a.admin.user);
    else if (!QRegularExpression(QStringLiteral("^[A-Z][A-Z0-9_]{0,30}$")).match(a.account.user).hasMatch())
        a.error = QStringLiteral("--user takes letters, digits and _ (starting with a letter)");
    return a;
}

// Runs `work` as the administrator in a scratch database beside the real one: account management
// needs an attachment, and the real database must be created by the account itself.
template <typename Work>
void AsAdministrator(const SetupArgs& a, Work work)
{
    FbConnectionParams scratch = a.admin;
    scratch.path = QFileInfo(a.account.path).dir().filePath(QStringLiteral(".tavlo-setup-%1.fdb").arg(QUuid::createUuid().toString(QUuid::Id128)));
    FbConnection c;
    c.create(scratch, false);
    try {
        work(c);
    } catch (...) {
        c.dropDatabase();
        throw;
    }
    c.dropDatabase();
}

// Makes the account when the server has none of that name, allowed to create its database. false
// with `error` when it exists and its password was not given (it cannot be read back, and
// changing it would lock out the workstations that use it). `made`: this run made it.
bool EnsureAccount(SetupArgs& a, bool& made, QString& error)
{
    bool exists = false;
    AsAdministrator(a, [&](FbConnection& c) {
        FbQuery q(c, QStringLiteral("select count(*) as N from SEC$USERS where SEC$USER_NAME = :f0"));
        q.bind(0, a.account.user);
        q.open();
        exists = q.asInt(QStringLiteral("N")) > 0;
        if (exists && !a.passwordGiven)
            return;
        if (!exists) {
            if (!a.passwordGiven)
                a.account.password = NewPassword();
            // Account names and passwords cannot be bound parameters in DDL: the name is checked
            // to be a plain identifier, and the password's quotes are doubled.
            QString quoted = a.account.password;
            quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
            c.executeImmediate(QStringLiteral("create user %1 password '%2'").arg(a.account.user, quoted));
            made = true;
        }
        c.executeImmediate(QStringLiteral("grant create database to user %1").arg(a.account.user));
    });
    if (exists && !a.passwordGiven) {
        error = QStringLiteral("the account %1 exists already: give its password with --password-file (or - for standard "
                               "input), or choose another --user")
                    .arg(a.account.user);
        return false;
    }
    if (made)
        std::printf("made the account %s\n", a.account.user.toUtf8().constData());
    return true;
}

// An account made by a run that then failed is taken away again, so the next run starts clean.
void DropMadeAccount(const SetupArgs& a)
{
    try {
        AsAdministrator(a, [&](FbConnection& c) { c.executeImmediate(QStringLiteral("drop user %1").arg(a.account.user)); });
        std::printf("dropped the account %s again\n", a.account.user.toUtf8().constData());
    } catch (const FbError& e) {
        std::fprintf(stderr, "tavlo-tool server setup: the account %s stays: %s\n", a.account.user.toUtf8().constData(),
                     e.message().toUtf8().constData());
    }
}

// RemoteBindAddress of firebird.conf set to `address` (empty: every interface).
bool SetBindAddress(const QString& conf, const QString& address, QString& error)
{
    QFile f(conf);
    if (!f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1: %2").arg(conf, f.errorString());
        return false;
    }
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    f.close();
    const QString setting = QStringLiteral("RemoteBindAddress = %1").arg(address).trimmed();
    static const QRegularExpression active(QStringLiteral("^\\s*RemoteBindAddress\\s*="));
    bool replaced = false;
    for (QString& l : lines) {
        if (active.match(l).hasMatch()) {
            l = setting;
            replaced = true;
        }
    }
    if (!replaced)
        lines.insert(lines.size() - (lines.last().isEmpty() ? 1 : 0), setting);
    return WriteFileSafely(conf, lines.join(QLatin1Char('\n')).toUtf8(), {}, &error);
}

// The addresses of this machine the workstations can reach it on.
QStringList LanAddresses()
{
    QStringList out;
    for (const QHostAddress& a : QNetworkInterface::allAddresses()) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
            out << a.toString();
    }
    return out;
}

// The program folder of a workstation set to server mode on this database with the account.
bool WriteWorkstation(const SetupArgs& a, const QString& server, QString& error)
{
    if (!QDir().mkpath(a.workstation)) {
        error = QStringLiteral("cannot make %1").arg(a.workstation);
        return false;
    }
    ScriptedPrompter prompter;
    Clock clock;
    Workstation ws(a.workstation, prompter, clock);
    const SettingsLoadResult loaded = LoadSettings(ws);
    (void)loaded;  // a folder without settings starts from the defaults
    ws.settings.setInteger(SettingId::RadioBox_Seti, 2);
    ws.settings.setText(SettingId::Edit_IPServer, server);
    ws.settings.setInteger(SettingId::SpinEdit_Portt, a.account.port > 0 ? a.account.port : 3050);
    ws.settings.setText(SettingId::Edit_FileBD, a.account.path);
    // A workstation of a shared hall takes over the others' orders as it works.
    ws.settings.setFlag(SettingId::CheckBox_ObnovDanBO, true);
    DbCredentials login = ReadDbCredentials(a.workstation).value_or(DbCredentials{});
    login.user = a.account.user;
    login.password = a.account.password;
    PutCredentials(ws.settings, login);
    if (!SaveSettings(ws, false)) {
        error = QStringLiteral("cannot write the settings of %1").arg(a.workstation);
        return false;
    }
    return WriteDbCredentials(a.workstation, login, &error);
}

int Setup(const QStringList& args)
{
    SetupArgs a = Parse(args);
    if (!a.error.isEmpty())
        return Fail(a.error, tool::kExitUsage);
    QString error;
    bool made = false;
    try {
        if (!EnsureAccount(a, made, error))
            return Fail(error, tool::kExitUsage);
    } catch (const FbError& e) {
        return Fail(e.message(), tool::kExitDatabase);
    }
    try {
        if (!QFileInfo::exists(a.account.path)) {
            const int establishment = tool::CreateRestaurantDatabase(a.account);
            std::printf("created %s (establishment %d)\n", a.account.path.toUtf8().constData(), establishment);
        }
        FbConnection c;
        c.open(a.account);
        for (const QString& added : AddMissingSchemaAdditions(c))
            std::printf("added %s\n", added.toUtf8().constData());
        const QStringList missing = MissingSchemaItems(c, ParseSchema(BuiltInSchemaScript()));
        for (const QString& m : missing)
            std::printf("missing %s\n", m.toUtf8().constData());
        if (!missing.isEmpty())
            return Fail(QStringLiteral("the database lacks what no upgrade adds; it is not one this program made"),
                        tool::kExitSchemaIncomplete);
        std::printf("schema complete\n");
    } catch (const FbError& e) {
        if (made)
            DropMadeAccount(a);
        return Fail(e.message(), tool::kExitDatabase);
    }

    QString server = a.account.host.isEmpty() ? QStringLiteral("127.0.0.1") : a.account.host;
    if (!a.listen.isEmpty()) {
        const QString address = a.listen == QLatin1String("all") ? QString() : a.listen;
        if (!SetBindAddress(a.firebirdConf, address, error))
            return Fail(error, tool::kExitWriteFailed);
        std::printf("\nWARNING: %s now lets Firebird accept connections from the network (%s): every machine that\n"
                    "reaches this one can try its accounts. Allow port %d only from the workstations in the firewall,\n"
                    "and keep the administrator's password out of the workstations. Restart the server to apply it:\n"
                    "  systemctl restart firebird3.0\n",
                    a.firebirdConf.toUtf8().constData(), address.isEmpty() ? "every interface" : address.toUtf8().constData(),
                    a.account.port > 0 ? a.account.port : 3050);
        const QStringList lan = LanAddresses();
        server = !address.isEmpty() ? address : lan.isEmpty() ? server : lan.first();
    }

    if (!a.workstation.isEmpty()) {
        if (!WriteWorkstation(a, server, error))
            return Fail(error, tool::kExitWriteFailed);
        std::printf("\nThe workstation folder %s is set to this database (the login is in its %s, owner only).\n",
                    a.workstation.toUtf8().constData(), kDbLoginFileName);
        return tool::kExitOk;
    }
    std::printf("\nOn each workstation, in Настройки, page \"База Данных\":\n"
                "  Сервер:       %s\n"
                "  Путь к базе:  %s\n"
                "  Порт:         %d\n"
                "  Пользователь: %s\n"
                "  Пароль:       %s\n"
                "  Отметить:     %s\n",
                server.toUtf8().constData(), a.account.path.toUtf8().constData(), a.account.port > 0 ? a.account.port : 3050,
                a.account.user.toUtf8().constData(),
                a.passwordGiven ? "(the one given)" : a.account.password.toUtf8().constData(),
                Settings::Describe(SettingId::CheckBox_ObnovDanBO).caption);
    if (a.listen.isEmpty() && (server == QLatin1String("127.0.0.1") || server == QLatin1String("localhost")))
        std::printf("Only this machine reaches the server now; for other workstations run again with --listen ADDRESS.\n");
    if (!a.passwordGiven)
        std::printf("Keep the password: it is shown only this once (or set up a folder with --workstation DIR).\n");
    return tool::kExitOk;
}

tool::ToolCommand setup(
    "server setup",
    "server setup [--db PATH] [--user U] [--password-file F|-] [--listen ADDRESS|all] [--workstation DIR]\n"
    "             [--host H] [--port N] [--admin-user A] [--admin-password-file F]\n"
    "                               on the server machine: the workstations' account, the database from the\n"
    "                               schema, checked; what each workstation enters, or a workstation's folder",
    Setup);

}  // namespace
