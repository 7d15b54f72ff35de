// "backup" and "restore": a program folder as one tar archive with a checked list of its files,
// and in server mode the shared database through the server's own gbak. The password reaches gbak
// through its environment, never its command line.
#include "DatabaseOptions.h"
#include "ExitCodes.h"
#include "TarArchive.h"
#include "ToolCommand.h"

#include "model/Settings.h"
#include "platform/ProgramFolder.h"
#include "storage/Database.h"
#include "storage/DbCredentials.h"
#include "storage/SafeFile.h"
#include "storage/SettingsFile.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <cstdio>
#include <map>

namespace {

using namespace tavlo;

// Restore finds the file list under this name: Backup puts it in as the first entry, and
// CheckedArchive refuses an archive that starts with anything else. A change here makes archives
// already written unusable for restore.
constexpr char kManifestName[] = "tavlo-backup.json";
// Default target inside the program folder. Restore also gives this folder to ReadFolder as the
// one to skip, so earlier archives stay in place while the rest is moved aside.
constexpr char kBackupsFolder[] = "backups";
// Upper bound on the rounds of reading while the program runs. Two rounds have to agree, so with a
// value below 2 such a backup could not succeed.
constexpr int kQuietReads = 5;

// Hands `code` back so that a caller can report and leave in one return statement. `command` is a
// parameter because backup and restore share this helper.
int Fail(const char* command, const QString& message, int code)
{
    // The temporary made by toUtf8 lives until the end of the full statement, so its constData
    // pointer is still valid while fprintf uses it.
    std::fprintf(stderr, "tavlo-tool %s: %s\n", command, message.toUtf8().constData());
    return code;
}

// Local time to the second. The largest unit comes first, so file names sort by age, and there is
// no colon, which some file systems refuse.
QString Stamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

// SHA-256 as hex text. CheckedArchive compares this text for equality with what Backup put in the
// list, so both sides have to use this function.
QString Hash(const QByteArray& data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

// The files of the folder (not its backups, nor the lock of the running program), read whole.
std::optional<std::map<QString, QByteArray>> ReadFolder(const QString& folder, const QString& skip, QString& error)
{
    // Keyed by the path relative to the folder. The map is sorted, so two rounds compare equal
    // when they hold the same names with the same bytes, whatever order the directory was listed
    // in.
    std::map<QString, QByteArray> files;
    const QDir root(folder);
    // Hidden files are taken too and symbolic links are left out. Subfolders are walked, but an
    // empty one leaves no trace in the result.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = root.relativeFilePath(path);
        // `skip` is tested both as a path relative to the folder and as an absolute path, since
        // the caller may give either. The added '/' keeps a neighbour such as `backups-old` in
        // when `backups` is skipped. Without this test each archive would take in the earlier ones
        // and grow with every run.
        if (name.startsWith(skip + u'/') || QFileInfo(path).fileName().startsWith(QString::fromLatin1(kInstanceMutexName)) ||
            QFileInfo(path).absoluteFilePath().startsWith(QDir(skip).absolutePath() + u'/'))
            continue;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            // A file replaced between the listing and the read is read at the next round.
            if (!QFileInfo::exists(path))
                continue;
            // A file that exists but cannot be opened ends the whole read; skipping it would give
            // a backup with a gap that looks complete.
            error = QStringLiteral("cannot read %1: %2").arg(path, f.errorString());
            return std::nullopt;
        }
        files[name] = f.readAll();
    }
    return files;
}

// The account and the database of a program folder in server mode; nullopt in local-file mode.
std::optional<FbConnectionParams> FolderDatabase(const QString& folder)
{
    const auto content = ReadSettingsFile(QDir(folder).filePath(QString::fromLatin1(kSettingsFileName)));
    // The value 2 is what counts as server mode here. With any other value Backup ends after the
    // folder's archive.
    if (!content || !content->versionOk || content->settings.integer(SettingId::RadioBox_Seti) != 2)
        return std::nullopt;
    const Settings& s = content->settings;
    // The folder's login file wins; the account in the settings is used only when
    // ReadDbCredentials gives none.
    const DbCredentials login = ReadDbCredentials(folder).value_or(CredentialsFromSettings(s));
    return MakeConnectionParams(s.text(SettingId::Edit_FileBD).trimmed(), s.text(SettingId::Edit_IPServer),
                                static_cast<int>(s.integer(SettingId::SpinEdit_Portt)), folder, login.user, login.password);
}

// gbak with the account in its environment; its own words on failure.
bool RunGbak(const QStringList& args, const FbConnectionParams& p, QString& error)
{
    // Searched on PATH of the machine the tool runs on, so gbak has to be installed here even when
    // the database server is another machine.
    const QString gbak = QStandardPaths::findExecutable(QStringLiteral("gbak"));
    if (gbak.isEmpty()) {
        error = QStringLiteral("gbak is not installed (Debian: apt install firebird3.0-utils)");
        return false;
    }
    QProcess proc;
    // Starts from a copy of the tool's own environment, because setProcessEnvironment replaces the
    // child's whole environment. ISC_USER and ISC_PASSWORD are the variables Firebird's tools read
    // when no account is given as an argument.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ISC_USER"), p.user);
    env.insert(QStringLiteral("ISC_PASSWORD"), p.password);
    proc.setProcessEnvironment(env);
    // Joins both output channels, so the readAll below finds gbak's messages whichever channel
    // they went to.
    proc.setProcessChannelMode(QProcess::MergedChannels);
    proc.start(gbak, args);
    // -1 lifts QProcess's default limit of 30 seconds, which a large database could exceed.
    // Success needs all three: the process ended, it did not crash, and its code is 0.
    if (!proc.waitForFinished(-1) || proc.exitStatus() != QProcess::NormalExit || proc.exitCode() != 0) {
        error = QStringLiteral("gbak: %1").arg(QString::fromLocal8Bit(proc.readAll()).trimmed());
        return false;
    }
    return true;
}

// Reached with --db alone, and for a folder in server mode once its archive is written. `out` has
// to exist already; both routes make it with mkpath first.
int BackupDatabase(const FbConnectionParams& p, const QString& out)
{
    // The time is taken anew here, so the names of a folder's archive and its database backup can
    // differ by the seconds spent in between.
    const QString file = QDir(out).filePath(QStringLiteral("tavlo-db-%1.fbk").arg(Stamp()));
    QString error;
    // -b makes a backup, -g leaves out garbage collection while it runs. The child keeps the
    // tool's working directory, so a relative `file` means the same place to both.
    if (!RunGbak({QStringLiteral("-b"), QStringLiteral("-g"), p.attachString(), file}, p, error))
        return Fail("backup", error, tool::kExitDatabase);
    std::printf("database %s -> %s\n", p.attachString().toUtf8().constData(), file.toUtf8().constData());
    return tool::kExitOk;
}

// Takes one of two routes after parsing: the database alone, or the folder's archive followed by
// its database in server mode. If gbak fails on the second route, the archive stays and the exit
// code is that of the database step.
int Backup(const QStringList& argsIn)
{
    QStringList args = argsIn;
    QString folder, out;
    FbConnectionParams db = tool::DatabaseDefaults();
    QString error;
    // The argument after an option is its value whatever it looks like: `--to --db` sets `out` to
    // `--db`. The loop also stops as soon as TakeDatabaseOption has left a message in `error`.
    while (!args.isEmpty() && error.isEmpty()) {
        const QString a = args.takeFirst();
        if (!a.startsWith(QLatin1String("--"))) {
            if (!folder.isEmpty())
                return Fail("backup", QStringLiteral("give one program folder"), tool::kExitUsage);
            folder = a;
            continue;
        }
        if (args.isEmpty())
            return Fail("backup", QStringLiteral("%1 needs a value").arg(a), tool::kExitUsage);
        const QString v = args.takeFirst();
        if (a == QLatin1String("--to"))
            out = v;
        else if (a == QLatin1String("--db"))
            db.path = v;
        else if (!tool::TakeDatabaseOption(a, v, db, error))
            return Fail("backup", QStringLiteral("unknown option %1").arg(a), tool::kExitUsage);
    }
    if (!error.isEmpty())
        return Fail("backup", error, tool::kExitUsage);
    // Equal means both given or both missing, so exactly one of the two gets past this line.
    if (folder.isEmpty() == db.path.isEmpty())
        return Fail("backup", QStringLiteral("give a program folder DIR, or --db PATH for the database alone"), tool::kExitUsage);

    if (folder.isEmpty()) {
        if (out.isEmpty())
            return Fail("backup", QStringLiteral("--db needs --to FOLDER"), tool::kExitUsage);
        if (const QString m = tool::MissingAccount(db); !m.isEmpty())
            return Fail("backup", m, tool::kExitUsage);
        if (!QDir().mkpath(out))
            return Fail("backup", QStringLiteral("cannot make %1").arg(out), tool::kExitWriteFailed);
        return BackupDatabase(db, out);
    }

    // The settings file is the mark of a program folder. The test comes before mkpath, so a
    // mistyped DIR does not get a backups folder made in it.
    if (!QFileInfo(QDir(folder).filePath(QString::fromLatin1(kSettingsFileName))).isFile())
        return Fail("backup", QStringLiteral("%1 is not a program folder (no %2)").arg(folder, QString::fromLatin1(kSettingsFileName)),
                    tool::kExitBadInput);
    if (out.isEmpty())
        out = QDir(folder).filePath(QString::fromLatin1(kBackupsFolder));
    if (!QDir().mkpath(out))
        return Fail("backup", QStringLiteral("cannot make %1").arg(out), tool::kExitWriteFailed);

    // With the folder's lock nothing writes while it is read. While the program runs, each file
    // is whole (it is replaced in one step); the files are read until two rounds agree, so
    // they are all from one quiet moment.
    SingleInstanceGuard guard(folder);
    // heldByAnother is asked only after acquire has failed. `guard` lives to the end of the
    // function, so a lock taken here also covers the gbak step.
    const bool running = !guard.acquire() && guard.heldByAnother();
    std::optional<std::map<QString, QByteArray>> files;
    for (int round = 0; round < kQuietReads; ++round) {
        auto now = ReadFolder(folder, out, error);
        if (!now)
            return Fail("backup", error, tool::kExitBadInput);
        // Without a running program the first round is enough. With one, `files` is still empty in
        // round 0, so at least two reads happen. If a file changes between rounds 0 and 1 but not
        // between 1 and 2, the loop ends in round 2 with the content those two share.
        if (!running || (files && *files == *now)) {
            files = std::move(now);
            break;
        }
        files = std::move(now);
        // True in round 4, the fifth read, when it still differs from the fourth. Failing here
        // means that the loop never goes on to the archive with files from an unsettled moment.
        if (round + 1 == kQuietReads)
            return Fail("backup", QStringLiteral("the files kept changing while they were read; try again at a quieter moment"),
                        tool::kExitBadInput);
    }

    std::vector<tool::TarEntry> entries;
    QJsonArray list;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // Size and hash come from the bytes in memory that also go into the archive, so the list fits
    // them even if the file changes on disk meanwhile. Only the modification time is read from the
    // disk at this point.
    for (const auto& [name, data] : *files) {
        list.append(QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("size"), data.size()},
                                {QStringLiteral("sha256"), Hash(data)}});
        entries.push_back({name, data, QFileInfo(QDir(folder).filePath(name)).lastModified().toSecsSinceEpoch()});
    }
    const QJsonObject manifest{{QStringLiteral("program"), QStringLiteral("tavlo")},
                               {QStringLiteral("made"), QDateTime::currentDateTime().toString(Qt::ISODate)},
                               {QStringLiteral("files"), list}};
    // Built last, since it needs every hash, but put at the front, where CheckedArchive looks for
    // it. The list does not name itself: it could not contain its own hash.
    entries.insert(entries.begin(), {QString::fromLatin1(kManifestName), QJsonDocument(manifest).toJson(), now});
    const auto archive = tool::WriteTar(entries, &error);
    if (!archive)
        return Fail("backup", error, tool::kExitBadInput);
    const QString file = QDir(out).filePath(QStringLiteral("tavlo-%1.tar").arg(Stamp()));
    // The archive holds the database login: owner only, as the folder keeps it.
    if (!WriteFileSafely(file, *archive, SafeWriteOptions{true}, &error))
        return Fail("backup", QStringLiteral("cannot write %1: %2").arg(file, error), tool::kExitWriteFailed);
    std::printf("folder %s -> %s (%zu files%s)\n", folder.toUtf8().constData(), file.toUtf8().constData(), files->size(),
                running ? ", read while the program ran" : "");
    // Comes after the archive is on disk, so a database server that cannot be reached costs only
    // the database part of the backup.
    if (const auto database = FolderDatabase(folder))
        return BackupDatabase(*database, out);
    return tool::kExitOk;
}

// The archive's files, checked against its list; nullopt with `error` when anything differs.
std::optional<std::vector<tool::TarEntry>> CheckedArchive(const QString& path, QString& error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1: %2").arg(path, f.errorString());
        return std::nullopt;
    }
    // The whole archive is held in memory and checked before the caller gets any of it; Restore
    // has not touched the target folder by then.
    auto entries = tool::ReadTar(f.readAll(), &error);
    if (!entries)
        return std::nullopt;
    if (entries->empty() || entries->front().name != QLatin1String(kManifestName)) {
        error = QStringLiteral("not a backup of this program (no %1 first)").arg(QString::fromLatin1(kManifestName));
        return std::nullopt;
    }
    // A list that does not parse comes out as an empty array rather than an error; an archive that
    // holds files then fails the count below.
    const QJsonArray list = QJsonDocument::fromJson(entries->front().data).object().value(QStringLiteral("files")).toArray();
    std::map<QString, QString> expected;
    for (const QJsonValue& v : list)
        expected[v.toObject().value(QStringLiteral("name")).toString()] = v.toObject().value(QStringLiteral("sha256")).toString();
    // The list does not count itself, so it is taken off before the sizes are compared: 12 listed
    // names go with 13 entries in the archive. Callers therefore get the program's files alone.
    entries->erase(entries->begin());
    if (expected.size() != entries->size()) {
        error = QStringLiteral("the archive does not hold the files its list names");
        return std::nullopt;
    }
    for (const tool::TarEntry& e : *entries) {
        const auto it = expected.find(e.name);
        if (it == expected.end() || it->second != Hash(e.data)) {
            error = QStringLiteral("%1 is damaged or not in the list").arg(e.name);
            return std::nullopt;
        }
    }
    return entries;
}

// With --db the one argument is a gbak file; without it the arguments are an archive and a folder.
// The folder route checks the archive, takes the lock, moves present files aside and then writes.
// In that order a damaged archive leaves the folder as it was.
int Restore(const QStringList& argsIn)
{
    QStringList args = argsIn;
    QStringList positional;
    FbConnectionParams db = tool::DatabaseDefaults();
    QString error;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (!a.startsWith(QLatin1String("--"))) {
            positional << a;
            continue;
        }
        if (args.isEmpty())
            return Fail("restore", QStringLiteral("%1 needs a value").arg(a), tool::kExitUsage);
        const QString v = args.takeFirst();
        if (a == QLatin1String("--db"))
            db.path = v;
        else if (!tool::TakeDatabaseOption(a, v, db, error))
            return Fail("restore", QStringLiteral("unknown option %1").arg(a), tool::kExitUsage);
        if (!error.isEmpty())
            return Fail("restore", error, tool::kExitUsage);
    }

    if (!db.path.isEmpty()) {
        // A database backup into a new database file: never over an existing one.
        if (positional.size() != 1)
            return Fail("restore", QStringLiteral("give one FILE.fbk with --db PATH"), tool::kExitUsage);
        if (const QString m = tool::MissingAccount(db); !m.isEmpty())
            return Fail("restore", m, tool::kExitUsage);
        if (!QFileInfo(positional.first()).isFile())
            return Fail("restore", QStringLiteral("cannot read %1").arg(positional.first()), tool::kExitBadInput);
        // -c creates the database, and gbak refuses when the target already exists. That refusal
        // is what protects an existing database, so a switch that replaces one must not be used
        // here.
        if (!RunGbak({QStringLiteral("-c"), positional.first(), db.attachString()}, db, error))
            return Fail("restore", error, tool::kExitDatabase);
        std::printf("database %s restored from %s\n", db.attachString().toUtf8().constData(), positional.first().toUtf8().constData());
        return tool::kExitOk;
    }

    if (positional.size() != 2)
        return Fail("restore", QStringLiteral("give ARCHIVE.tar DIR, or FILE.fbk --db PATH"), tool::kExitUsage);
    const QString folder = positional[1];
    const auto entries = CheckedArchive(positional[0], error);
    if (!entries)
        return Fail("restore", error, tool::kExitBadInput);
    if (!QDir().mkpath(folder))
        return Fail("restore", QStringLiteral("cannot make %1").arg(folder), tool::kExitWriteFailed);
    SingleInstanceGuard guard(folder);
    // Kept until the function returns. Backup can work beside a running program, restore cannot:
    // the program could write its files between the moves and the writes below.
    if (!guard.acquire())
        return guard.heldByAnother()
                   ? Fail("restore", QStringLiteral("the program or a station runs on %1: close it first").arg(folder), tool::kExitFolderBusy)
                   : Fail("restore", QStringLiteral("cannot lock %1").arg(folder), tool::kExitWriteFailed);

    // What the folder holds now is kept aside, never overwritten.
    QString error2;
    // ReadFolder leaves out the backups folder and the lock file, so both stay where they are. The
    // names are collected before the first move, so the renames do not disturb a directory walk.
    const auto present = ReadFolder(folder, QDir(folder).filePath(QString::fromLatin1(kBackupsFolder)), error2);
    if (present && !present->empty()) {
        const QString aside = QStringLiteral("before-restore-%1").arg(Stamp());
        const QDir root(folder);
        if (!root.mkpath(aside))
            return Fail("restore", QStringLiteral("cannot make %1 in %2").arg(aside, folder), tool::kExitWriteFailed);
        for (const auto& [name, data] : *present) {
            // Folders kept aside by earlier restores stay at the top level instead of being nested
            // one deeper with each restore.
            if (name.startsWith(QStringLiteral("before-restore-")))
                continue;
            // rename does not make missing folders, so the subfolder of a nested file is made
            // first. Source and target lie under the same folder, which keeps this a move rather
            // than a rewrite of the data.
            const QString to = root.filePath(aside + u'/' + name);
            if (!QDir().mkpath(QFileInfo(to).path()) || !QFile::rename(root.filePath(name), to))
                return Fail("restore", QStringLiteral("cannot move %1 aside").arg(name), tool::kExitWriteFailed);
        }
        std::printf("the folder's files are kept in %s\n", QDir(folder).filePath(aside).toUtf8().constData());
    }
    for (const tool::TarEntry& e : *entries) {
        const QString path = QDir(folder).filePath(e.name);
        SafeWriteOptions options;
        // The settings and the login file can hold an account, so they get back the owner-only
        // access; other files are written with the default options.
        options.ownerOnly = e.name == QLatin1String(kSettingsFileName) || e.name == QLatin1String(kDbLoginFileName);
        if (!QDir().mkpath(QFileInfo(path).path()) || !WriteFileSafely(path, e.data, options, &error))
            return Fail("restore", QStringLiteral("cannot write %1: %2").arg(path, error), tool::kExitWriteFailed);
    }
    std::printf("restored %zu files into %s\n", entries->size(), folder.toUtf8().constData());
    return tool::kExitOk;
}

// An object at namespace scope, constructed before main runs. Its usage text is written by hand,
// so an option added to Backup has to be added here too.
tool::ToolCommand backup("backup",
                         "backup DIR [--to FOLDER] | backup --db PATH --to FOLDER [--host H] [--user U] [--password-file F]\n"
                         "                               the program folder as tavlo-DATE.tar (in DIR/backups unless --to), and\n"
                         "                               in server mode its database as tavlo-db-DATE.fbk (gbak)",
                         Backup);
tool::ToolCommand restore("restore",
                          "restore ARCHIVE.tar DIR | restore FILE.fbk --db PATH [--host H] [--user U] [--password-file F]\n"
                          "                               a folder back from its archive (what DIR held is kept aside), or a\n"
                          "                               database backup into a new database file",
                          Restore);

}  // namespace
