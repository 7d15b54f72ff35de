/*
 * Reads the first worksheet of an xlsx workbook into simple lookups that tests can compare with.
 * An xlsx file is a zip archive of XML parts, so each part needed is unpacked by an outside
 * `unzip` program and then parsed as a stream. The shared strings are read before the sheet,
 * because its text cells hold only an index into them. The styles are reduced to a font size for
 * each cell style. A part that cannot be unpacked counts as empty, and the result is marked good
 * only if cell values were found.
 */
#include "XlsxReader.h"

#include <QFile>
#include <QProcess>
#include <QXmlStreamReader>

namespace tavlo::test {

namespace {
// One member of the archive, unpacked by the system's unzip (QuaZip cannot share a process with
// the library that wrote the file: both bring their own minizip under the same symbol names).
QByteArray Member(const QString& zip, const QString& name)
{
    QProcess p;
    // With -p the member goes to standard output as bare bytes, without file names or messages.
    // The arguments are passed as a list, so blanks and Cyrillic letters in the path need no
    // quoting.
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, name});
    // This covers a program that cannot be started, one that runs longer than 30 seconds, and a
    // member that is not in the archive.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}
}  // namespace

XlsxSheet ReadXlsx(const QString& path)
{
    XlsxSheet out;
    if (!QFile::exists(path))
        return out;
    const QString& zip = path;
    QStringList shared;
    {
        QXmlStreamReader x(Member(zip, QStringLiteral("xl/sharedStrings.xml")));
        QString current;
        bool inSi = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("si")) {
                inSi = true;
                current.clear();
            } else if (x.isStartElement() && x.name() == QLatin1String("t") && inSi) {
                // Text with mixed formatting is split over several `t` elements within one `si`,
                // so the pieces are appended and not assigned.
                current += x.readElementText();
            } else if (x.isEndElement() && x.name() == QLatin1String("si")) {
                // An empty string is added too, since cells refer to strings by position and a gap
                // would shift all that follow.
                shared << current;
                inSi = false;
            }
        }
    }
    {
        QXmlStreamReader x(Member(zip, QStringLiteral("xl/styles.xml")));
        QList<double> fontSizes;
        // The flags limit the search to the right sections: `xf` also occurs in cellStyleXfs, but
        // a cell's style number counts only the entries of cellXfs. The fonts come earlier in the
        // part, so their sizes are known by then.
        bool inFonts = false, inXfs = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement()) {
                if (x.name() == QLatin1String("fonts")) inFonts = true;
                else if (x.name() == QLatin1String("cellXfs")) inXfs = true;
                else if (inFonts && x.name() == QLatin1String("sz"))
                    fontSizes << x.attributes().value(QStringLiteral("val")).toDouble();
                else if (inXfs && x.name() == QLatin1String("xf"))
                    out.fontSizeOfStyle << fontSizes.value(x.attributes().value(QStringLiteral("fontId")).toInt());
            } else if (x.isEndElement()) {
                if (x.name() == QLatin1String("fonts")) inFonts = false;
                else if (x.name() == QLatin1String("cellXfs")) inXfs = false;
            }
        }
    }
    QXmlStreamReader x(Member(zip, QStringLiteral("xl/worksheets/sheet1.xml")));
    // These outlive the `c` element because the value arrives later, in a `v` element inside it.
    QString ref, type;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        if (x.name() == QLatin1String("c")) {
            ref = x.attributes().value(QStringLiteral("r")).toString();
            type = x.attributes().value(QStringLiteral("t")).toString();
            // A cell without a style attribute gives 0, which is the default style. Cells without
            // a value are recorded here too, but not in `cells`.
            out.styleOf[ref] = x.attributes().value(QStringLiteral("s")).toInt();
        } else if (x.name() == QLatin1String("v")) {
            const QString v = x.readElementText();
            // For type "s" the value is an index, so "3" stands for the fourth shared string.
            // Other values are kept as the text in the file.
            out.cells[ref] = type == QLatin1String("s") ? shared.value(v.toInt()) : v;
        } else if (x.name() == QLatin1String("mergeCell")) {
            out.merges << x.attributes().value(QStringLiteral("ref")).toString();
        } else if (x.name() == QLatin1String("pageMargins")) {
            const auto a = x.attributes();
            out.margins = a.value(QStringLiteral("left")).toString() + QLatin1Char(' ') + a.value(QStringLiteral("right")).toString() +
                          QLatin1Char(' ') + a.value(QStringLiteral("top")).toString() + QLatin1Char(' ') +
                          a.value(QStringLiteral("bottom")).toString();
        }
    }
    // A sheet without a single value therefore looks the same to the caller as a file that could
    // not be read.
    out.ok = !out.cells.isEmpty();
    return out;
}

}  // namespace tavlo::test
