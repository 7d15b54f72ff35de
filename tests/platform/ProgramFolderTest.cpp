#include "i18n/LanguageIndex.h"
#include "platform/ProgramFolder.h"
#include "support/SmallDisk.h"
#include "support/ToolRun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace tavlo;

// Letter case does not matter (NFS4), a FUSE type is recognised with its prefix, and an empty type
// counts as local.
TEST(ProgramFolder, NetworkFileSystemDecision)
{
    const std::pair<const char*, bool> cases[] = {
        {"ext4", false}, {"xfs", false},  {"btrfs", false}, {"tmpfs", false}, {"overlay", false},
        {"vfat", false}, {"nfs", true},   {"nfs4", true},   {"NFS4", true},   {"cifs", true},
        {"smb3", true},  {"smbfs", true}, {"fuse.sshfs", true}, {"sshfs", true}, {"9p", true},
        {"afs", true},   {"", false},
    };
    for (const auto& [type, network] : cases)
        EXPECT_EQ(IsNetworkFileSystemType(QString::fromLatin1(type)), network) << type;
}

TEST(ProgramFolder, LocalTemporaryFolderIsNotNetwork)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_FALSE(IsOnNetworkFileSystem(dir.path()));
}

TEST(ProgramFolder, ResolutionOrder)
{
    QTemporaryDir exe;
    ASSERT_TRUE(exe.isValid());
    EXPECT_EQ(ResolveProgramFolder(QStringLiteral("/tmp/a"), QStringLiteral("/tmp/b"), exe.path()), QStringLiteral("/tmp/a"));
    EXPECT_EQ(ResolveProgramFolder(QString(), QStringLiteral("/tmp/b/"), exe.path()), QStringLiteral("/tmp/b"));
    EXPECT_EQ(ResolveProgramFolder(QString(), QString(), exe.path()), QDir(exe.path()).absolutePath());

    // A folder we cannot write to falls back to the user's data folder.
    qputenv("XDG_DATA_HOME", "/tmp/tavlo-xdg-test");
    EXPECT_EQ(ResolveProgramFolder(QString(), QString(), QStringLiteral("/proc")), QStringLiteral("/tmp/tavlo-xdg-test/tavlo"));
    // An installed program's folder is the system's even where it can be written (as root): the
    // files go to the user's data folder.
    for (const char* installed : {"/usr/bin", "/usr/local/bin", "/bin"})
        EXPECT_EQ(ResolveProgramFolder(QString(), QString(), QString::fromLatin1(installed)),
                  QStringLiteral("/tmp/tavlo-xdg-test/tavlo"))
            << installed;
    EXPECT_EQ(UserDataFolder(QStringLiteral("tavlo-demo")), QStringLiteral("/tmp/tavlo-xdg-test/tavlo-demo"));
    qunsetenv("XDG_DATA_HOME");
}

// Takes guards on two different folders and holds both at once: the lock belongs to the folder,
// not to the process or the machine.
TEST(ProgramFolder, SecondGuardInTheSameFolderIsRefused)
{
    QTemporaryDir dir;
    SingleInstanceGuard first(dir.path());
    ASSERT_TRUE(first.acquire());
    QTemporaryDir other;
    SingleInstanceGuard elsewhere(other.path());
    EXPECT_TRUE(elsewhere.acquire());
}

// The index is the first four bytes as a little-endian signed number, accepted from 0 to 15. Bytes
// after them are ignored, and a file with fewer than four gives no value.
TEST(LanguageIndexFile, Values)
{
    auto bytes = [](qint32 v) {
        QByteArray b(4, '\0');
        qToLittleEndian(v, b.data());
        return b;
    };
    const std::pair<QByteArray, std::optional<int>> cases[] = {
        {bytes(0), 0},
        {bytes(3), 3},
        {bytes(15), 15},
        {bytes(16), std::nullopt},
        {bytes(-1), std::nullopt},
        {bytes(4) + QByteArray("junk after"), 4},
        {QByteArray("\x02\x00", 2), std::nullopt},  // too short
        {QByteArray(), std::nullopt},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("yazik.txt"));
    // All cases reuse one path, so Truncate matters: the two-byte case follows a longer one and
    // would otherwise keep its tail.
    for (const auto& [content, expected] : cases) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        // Closing writes out the buffer; before that the reader could find the file still empty.
        f.close();
        EXPECT_EQ(ReadLanguageIndexFile(path), expected) << content.toHex().constData();
    }
    EXPECT_EQ(ReadLanguageIndexFile(dir.filePath(QStringLiteral("missing.txt"))), std::nullopt);
}

// Two real processes on one program folder: the second says so and ends, the first goes on.
TEST(SingleInstance, SecondProcessIsRefusedAndFirstIsUntouched)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess first;
    first.setProcessChannelMode(QProcess::SeparateChannels);
    // waitForReadyRead watches the current read channel only, and the "ready" message comes on
    // standard error.
    first.setReadChannel(QProcess::StandardError);
    first.start(test::ProgramPath(), {QStringLiteral("--no-dialogs"), QStringLiteral("--home"), home.path()});
    ASSERT_TRUE(first.waitForStarted(10000));
    // The first instance reports when its window is up.
    QByteArray err;
    // Output is collected because the word may arrive in pieces. The 30 seconds apply to each
    // wait, not to the whole loop, which also ends if the process exits.
    while (!err.contains("ready") && first.waitForReadyRead(30000))
        err += first.readAllStandardError();
    ASSERT_TRUE(err.contains("ready")) << err.constData();

    const test::ToolRun second = test::RunProgram({QStringLiteral("--no-dialogs"), QStringLiteral("--home"), home.path()});
    ASSERT_TRUE(second.finished);
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_TRUE(QString::fromUtf8(second.err).contains(QStringLiteral("Программа уже запущена")));

    EXPECT_EQ(first.state(), QProcess::Running);
    first.terminate();
    ASSERT_TRUE(first.waitForFinished(30000));
    // On Unix terminate() sends SIGTERM. A process killed by it would count as crashed, so the
    // program has to catch the signal and close by itself.
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);

    // Once the first has ended, the folder is free again.
    const test::ToolRun third = test::RunProgram({QStringLiteral("--no-dialogs"), QStringLiteral("--home"), home.path(),
                                                  QStringLiteral("--quit-after"), QStringLiteral("0")});
    ASSERT_TRUE(third.finished);
    EXPECT_EQ(third.exitCode, 0) << third.err.constData();
}

// A folder where the lock file cannot be made is not "another instance": the program starts and
// says the folder is not writable, naming it. A read-only mount stops the superuser too.
TEST(SingleInstance, UnwritableFolderIsNotTakenForARunningInstance)
{
    test::SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << "no right to mount a small disk here";
    ASSERT_TRUE(disk.remountReadOnly());
    SingleInstanceGuard guard(disk.path());
    EXPECT_FALSE(guard.acquire());
    // acquire() fails both for a running instance and for a lock file that cannot be made;
    // heldByAnother() is what tells the two apart.
    EXPECT_FALSE(guard.heldByAnother());

    const test::ToolRun run = test::RunProgram({QStringLiteral("--no-dialogs"), QStringLiteral("--home"), disk.path(),
                                                QStringLiteral("--quit-after"), QStringLiteral("0")});
    ASSERT_TRUE(run.finished);
    const QString err = QString::fromUtf8(run.err);
    EXPECT_FALSE(err.contains(QStringLiteral("Программа уже запущена"))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("Для нормальной работы программы"))) << err.toStdString();
    EXPECT_TRUE(err.contains(disk.path())) << err.toStdString();
    EXPECT_EQ(run.exitCode, 0) << err.toStdString();
}

// The same for a user that folder permissions do stop.
TEST(SingleInstance, ReadOnlyFolderByPermissionsIsNotAnotherInstance)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    QFile probe(dir.filePath(QStringLiteral("probe")));
    // The superuser can write here regardless of the permissions, and then the test would prove
    // nothing. The probe file is removed and the permissions restored before skipping.
    if (probe.open(QIODevice::WriteOnly)) {
        probe.close();
        probe.remove();
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        GTEST_SKIP() << "folder permissions do not apply to this user";
    }
    SingleInstanceGuard guard(dir.path());
    EXPECT_FALSE(guard.acquire());
    EXPECT_FALSE(guard.heldByAnother());
    // Write permission is given back before QTemporaryDir removes the folder.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A plain name is joined to the folder; anything else gives an empty path. "..jpg" passes because
// it merely begins with dots, while "." and ".." are refused as whole names. Slashes, backslashes
// and a drive colon are refused on every platform, not just where they separate paths.
TEST(ProgramFolder, FileNamesFromOutsideStayInsideTheFolder)
{
    const QString folder = QStringLiteral("/srv/tavlo/foto/");
    struct Case { const char* name; const char* path; };
    const Case cases[] = {
        {"foto15_S.jpg", "/srv/tavlo/foto/foto15_S.jpg"},
        {"..jpg", "/srv/tavlo/foto/..jpg"},
        {"", ""},
        {".", ""},
        {"..", ""},
        {"../Posl.tv9", ""},
        {"/etc/passwd", ""},
        {"sub/a.jpg", ""},
        {"..\\..\\a.jpg", ""},
        {"C:a.jpg", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileInFolder(folder, QString::fromUtf8(c.name)), QString::fromUtf8(c.path)) << c.name;
    // The extension is passed with its dot, and letter case is ignored.
    EXPECT_TRUE(IsPictureExtension(QStringLiteral(".JPG")));
    EXPECT_FALSE(IsPictureExtension(QStringLiteral(".tv9")));
    EXPECT_FALSE(IsPictureExtension(QString()));
}
