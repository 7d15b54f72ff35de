/*
 * Keeps the interface texts and looks them up by number. The active table is built from the
 * Russian resource on first use, and SetActiveTexts assigns into that same object.
 */
#include "i18n/Texts.h"

#include <QFile>

namespace tavlo {

TextTable TextTable::FromLines(const QStringList& lines)
{
    TextTable t;
    t.lines_ = lines.mid(0, kTextTableLines);
    while (t.lines_.size() < kTextTableLines)
        t.lines_.append(QString());
    return t;
}

namespace {

QStringList BuiltInLines()
{
    QFile f(QStringLiteral(":/texts_ru.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    // A final newline leaves an empty last piece, which is not a text line.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

// The program's own lines of the built-in table, for tables that do not have them.
const QStringList& OwnLines()
{
    // Read once, on the first lookup that needs it.
    static const QStringList own = BuiltInLines().mid(kTextTableLines);
    return own;
}

}  // namespace

TextTable TextTable::Russian()
{
    TextTable t = FromLines(BuiltInLines());
    return t;
}

QString TextTable::line(int n) const
{
    if (n < 0)
        return {};
    if (n < lines_.size())
        return lines_.at(n);
    const int own = n - kTextTableLines;
    if (own >= 0 && own < OwnLines().size())
        return OwnLines().at(own);
    return {};
}

namespace {
TextTable& activeStore()
{
    static TextTable table = TextTable::Russian();
    return table;
}
}  // namespace

const TextTable& ActiveTexts() { return activeStore(); }
void SetActiveTexts(TextTable table) { activeStore() = std::move(table); }

}  // namespace tavlo
