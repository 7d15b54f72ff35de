/*
 * Checks that a file is written whole or not at all, and that a bad file is renamed under a time
 * stamp. Each test works in its own temporary folder, which is removed when the test ends.
 * WriteFileSafely creates the files, ReadAll reads them back, and folder listings show whether a
 * stray file stayed behind. MoveAside gets its time as an argument, so the names it makes can be
 * predicted.
 */
#include "storage/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavlo;

namespace {

// A file that cannot be opened gives an empty array, so a comparison with non-empty bytes also
// fails when the file is missing.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(SafeFile, WritesAndReplacesWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Stol.tv9"));
    ASSERT_TRUE(WriteFileSafely(path, QByteArray("first version, long")));
    // The new content is shorter, 6 bytes against 19, so a tail of the old one would show in the
    // comparison.
    ASSERT_TRUE(WriteFileSafely(path, QByteArray("second")));
    EXPECT_EQ(ReadAll(path), QByteArray("second"));
    // Nothing but the target is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Stol.tv9")});
}

TEST(SafeFile, FailedWriteIsReportedAndLeavesNoDebris)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The target is a folder holding a file: the final replace must fail, and what was there stays.
    const QString path = dir.filePath(QStringLiteral("Stol.tv9"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Stol.tv9")));
    ASSERT_TRUE(WriteFileSafely(path + QStringLiteral("/keep"), QByteArray("old")));
    QString error;
    EXPECT_FALSE(WriteFileSafely(path, QByteArray("new"), {}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ReadAll(path + QStringLiteral("/keep")), QByteArray("old"));
    // Folders are listed too, because the target itself is one; a leftover temporary file would be
    // a second entry.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Stol.tv9")});

    // A missing parent folder is not created; the write just returns false.
    EXPECT_FALSE(WriteFileSafely(dir.filePath(QStringLiteral("missing/x.tv9")), QByteArray("x")));
}

TEST(SafeFile, OwnerOnlyPermissions)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Posl.tv9"));
    ASSERT_TRUE(WriteFileSafely(path, QByteArray("secret"), {.ownerOnly = true}));
    const auto perms = QFile::permissions(path);
    EXPECT_TRUE(perms & QFileDevice::ReadOwner);
    EXPECT_FALSE(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                          | QFileDevice::WriteOther));
    // Rewriting an existing world-readable file also tightens it.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    ASSERT_TRUE(WriteFileSafely(path, QByteArray("secret2"), {.ownerOnly = true}));
    EXPECT_FALSE(QFile::permissions(path) & QFileDevice::ReadOther);
}

TEST(SafeFile, MoveAsideNamesByTime)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Istr.tv9"));
    // The stamp is padded with zeros: 7:08:09 on 5 March 2024 becomes 20240305-070809.
    const DateTime now = ToDayCount(QDate(2024, 3, 5), QTime(7, 8, 9));
    EXPECT_TRUE(MoveAside(path, now).isEmpty());  // nothing to move

    ASSERT_TRUE(WriteFileSafely(path, QByteArray("bad 1")));
    const QString first = MoveAside(path, now);
    EXPECT_EQ(first, path + QStringLiteral(".bad-20240305-070809"));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(ReadAll(first), QByteArray("bad 1"));

    // Same second again: the first copy is kept.
    ASSERT_TRUE(WriteFileSafely(path, QByteArray("bad 2")));
    const QString second = MoveAside(path, now);
    EXPECT_EQ(second, first + QStringLiteral("-2"));
    EXPECT_EQ(ReadAll(first), QByteArray("bad 1"));
    EXPECT_EQ(ReadAll(second), QByteArray("bad 2"));
}
