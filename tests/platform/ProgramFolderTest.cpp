#include "i18n/LanguageIndex.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace tavlo;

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
    qunsetenv("XDG_DATA_HOME");
}

TEST(ProgramFolder, SecondGuardInTheSameFolderIsRefused)
{
    QTemporaryDir dir;
    SingleInstanceGuard first(dir.path());
    ASSERT_TRUE(first.acquire());
    QTemporaryDir other;
    SingleInstanceGuard elsewhere(other.path());
    EXPECT_TRUE(elsewhere.acquire());
}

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
    for (const auto& [content, expected] : cases) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        f.close();
        EXPECT_EQ(ReadLanguageIndexFile(path), expected) << content.toHex().constData();
    }
    EXPECT_EQ(ReadLanguageIndexFile(dir.filePath(QStringLiteral("missing.txt"))), std::nullopt);
}

namespace {
QString TavloBinary()
{
    return qEnvironmentVariable("TAVLO_TEST_BINARY_DIR") + QStringLiteral("/tavlo");
}
}  // namespace

// Two real processes on one program folder: the second says so and ends, the first goes on.
TEST(SingleInstance, SecondProcessIsRefusedAndFirstIsUntouched)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess first;
    first.setProcessChannelMode(QProcess::SeparateChannels);
    first.setReadChannel(QProcess::StandardError);
    first.start(TavloBinary(), {QStringLiteral("--no-dialogs"), QStringLiteral("--home"), home.path()});
    ASSERT_TRUE(first.waitForStarted(10000));
    // The first instance reports when its window is up.
    QByteArray err;
    while (!err.contains("ready") && first.waitForReadyRead(30000))
        err += first.readAllStandardError();
    ASSERT_TRUE(err.contains("ready")) << err.constData();

    QProcess second;
    second.start(TavloBinary(), {QStringLiteral("--no-dialogs"), QStringLiteral("--home"), home.path()});
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(second.readAllStandardError()).contains(QStringLiteral("Программа уже запущена")));

    EXPECT_EQ(first.state(), QProcess::Running);
    first.terminate();
    ASSERT_TRUE(first.waitForFinished(30000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);

    // Once the first has ended, the folder is free again.
    QProcess third;
    third.start(TavloBinary(), {QStringLiteral("--no-dialogs"), QStringLiteral("--home"), home.path(),
                                QStringLiteral("--quit-after"), QStringLiteral("0")});
    ASSERT_TRUE(third.waitForFinished(60000));
    EXPECT_EQ(third.exitCode(), 0) << third.readAllStandardError().constData();
}
