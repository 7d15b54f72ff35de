/*
 * Saves three changed registrar passwords and loads them into a new Settings, then overwrites the
 * same file with one that has just a user and a password and loads that. Both halves share one
 * folder, and the second relies on kDbLoginFileName being the file that loading reads.
 */
#include "storage/DbCredentials.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavlo;

namespace {

using S = SettingId;

// The registrars' passwords live with the database login in the owner-only file, never in
// Posl.tv9; a login file written before they were kept there leaves the built-in ones standing.
TEST(RegistrarPasswords, KeptInTheOwnerOnlyLoginFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Settings s;
    EXPECT_EQ(s.text(S::Value_FisRegOperator), QStringLiteral("30"));
    EXPECT_EQ(s.text(S::Value_FisRegAdministrator), QStringLiteral("30"));
    EXPECT_EQ(s.text(S::Value_FisRegPassword1), QStringLiteral("30"));
    s.setText(S::Value_FisRegOperator, QStringLiteral("1"));
    s.setText(S::Value_FisRegAdministrator, QStringLiteral("29"));
    s.setText(S::Value_FisRegPassword1, QStringLiteral("45"));
    ASSERT_TRUE(SaveDbCredentials(dir.path(), s));

    // Starts from the built-in values, which differ from the saved ones, so a match can only come
    // from the file.
    Settings back;
    LoadDbCredentials(dir.path(), back);
    EXPECT_EQ(back.text(S::Value_FisRegOperator), QStringLiteral("1"));
    EXPECT_EQ(back.text(S::Value_FisRegAdministrator), QStringLiteral("29"));
    EXPECT_EQ(back.text(S::Value_FisRegPassword1), QStringLiteral("45"));

    QFile old(QDir(dir.path()).filePath(QString::fromLatin1(kDbLoginFileName)));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
    old.write("{\"user\": \"kassa\", \"password\": \"x\"}");
    old.close();
    Settings older;
    // Set to something other than the built-in value to show that loading resets a password the
    // file lacks, not just leaves it alone.
    older.setText(S::Value_FisRegPassword1, QStringLiteral("99"));
    LoadDbCredentials(dir.path(), older);
    EXPECT_EQ(older.text(S::Edit_UserBD), QStringLiteral("kassa"));
    EXPECT_EQ(older.text(S::Value_FisRegPassword1), QStringLiteral("30"));
}

}  // namespace
