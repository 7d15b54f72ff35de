// Every named interface text says what its comment says: the text table is line-numbered, and a
// line that slipped (a merge, an insertion) would put the wrong words on every screen after it.

#include "i18n/Texts.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace tavlo;

TEST(TextTable, NamedTextsMatchTheirComments)
{
    const QString path = QStringLiteral(TAVLO_SOURCE_DIR "/src/i18n/TextIds.h");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << path.toStdString();
    const QRegularExpression named(
        QStringLiteral(R"re(^inline constexpr int (\w+) = (kTextTableLines \+ )?(\d+);\s*// "(.*)"\s*$)re"));
    const int base = kTextTableLines;
    int checked = 0;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const auto m = named.match(line);
        if (!m.hasMatch())
            continue;
        const QString expected = m.captured(4);
        // Comments that abbreviate ("…", "...") or describe several texts are not the text itself.
        if (expected.contains(QStringLiteral("…")) || expected.contains(QStringLiteral("...")) ||
            expected.contains(QLatin1Char('"')))
            continue;
        const bool own = !m.captured(2).isEmpty();
        const int n = m.captured(3).toInt() + (own ? base : 0);
        // Lines of the common table that the built-in language leaves empty are not checked.
        if (!own && Tx(n).isEmpty())
            continue;
        EXPECT_EQ(Tx(n).trimmed(), expected.trimmed()) << m.captured(1).toStdString() << " = " << n;
        ++checked;
    }
    EXPECT_GT(checked, 300);
}
