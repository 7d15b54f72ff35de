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

TextTable TextTable::Russian()
{
    QFile f(QStringLiteral(":/texts_ru.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return FromLines({});
    QString all = QString::fromUtf8(f.readAll());
    QStringList lines = all.split(QLatin1Char('\n'));
    return FromLines(lines);
}

QString TextTable::line(int n) const
{
    if (n < 0 || n >= lines_.size())
        return {};
    return lines_.at(n);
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
