#pragma once
// Reads an .xlsx back for the tests: the first sheet's cells as texts (shared strings resolved,
// numbers as written), its merged ranges, the cells' font sizes and the page margins, parsed with
// QXmlStreamReader, independent of the library that wrote it.
#include <QMap>
#include <QString>
#include <QStringList>

namespace tavlo::test {

struct XlsxSheet {
    bool ok = false;
    QMap<QString, QString> cells;  // "A1" -> text
    QStringList merges;            // "A1:D1"
    QMap<QString, int> styleOf;    // "A1" -> style index
    QList<double> fontSizeOfStyle; // style index -> font size
    QString margins;               // "left right top bottom" as written
    QString value(const QString& ref) const { return cells.value(ref); }
    double fontSize(const QString& ref) const { return fontSizeOfStyle.value(styleOf.value(ref), 0); }
};

XlsxSheet ReadXlsx(const QString& path);

}  // namespace tavlo::test
