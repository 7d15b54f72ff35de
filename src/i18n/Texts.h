#pragma once
// Interface texts: every user-visible text is line n of the active text table. The built-in
// Russian table is a resource; other tables and language files replace it.

#include <QString>
#include <QStringList>

namespace tavlo {

// Lines of a language table; the program's own texts follow them (see TextIds.h).
constexpr int kTextTableLines = 1472;

class TextTable {
public:
    // The built-in Russian table.
    static TextTable Russian();
    // A table from lines (missing lines stay empty, extra lines are dropped).
    static TextTable FromLines(const QStringList& lines);

    QString line(int n) const;
    int size() const { return lines_.size(); }

private:
    QStringList lines_;
};

// The active table: the accessor every caller uses.
const TextTable& ActiveTexts();
void SetActiveTexts(TextTable table);

// Line n of the active table.
inline QString Tx(int n) { return ActiveTexts().line(n); }

}  // namespace tavlo
