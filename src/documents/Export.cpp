/*
 * Turns a laid out document into file contents and writes them out. Every format but PDF, which is
 * passed on to its own writer, walks the same list of flow rows. HTML, CSV and plain text are
 * built whole in memory and then saved in one step, while the XLSX library writes its own
 * temporary file. Rule rows become a line in HTML and plain text and are dropped from CSV and
 * XLSX.
 */
#include "documents/Export.h"

#include "documents/Render.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <xlsxwriter.h>

namespace tavlo {

namespace {

bool WriteBytes(const QString& path, const QByteArray& bytes, QString* error)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure
    // before that leaves an existing file as it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

const char* AlignCss(Align a)
{
    return a == Align::Right ? "right" : a == Align::Center ? "center" : "left";
}

// "1234", "-5", "12.50", "12,50": a number a spreadsheet can add up. Texts with leading zeros
// (bill numbers, barcodes) stay texts.
bool AsNumber(const QString& text, double* out)
{
    // 0, -5 and 12,50 match; 007, +5 and 1 200 do not. The limit of fifteen digits before the
    // separator keeps longer codes as text, where a double could lose their last digits.
    static const QRegularExpression kNumber(QStringLiteral("^-?(0|[1-9][0-9]{0,14})([.,][0-9]{1,6})?$"));
    if (!kNumber.match(text).hasMatch())
        return false;
    QString t = text;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    *out = t.toDouble(&ok);
    return ok;
}

}  // namespace

std::optional<ExportFormat> ExportFormatOf(const QString& path)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("pdf"))
        return ExportFormat::Pdf;
    if (ext == QLatin1String("html") || ext == QLatin1String("htm"))
        return ExportFormat::Html;
    if (ext == QLatin1String("csv"))
        return ExportFormat::Csv;
    if (ext == QLatin1String("xlsx"))
        return ExportFormat::Xlsx;
    if (ext == QLatin1String("txt"))
        return ExportFormat::Text;
    return std::nullopt;
}

QString ToHtml(const LaidOutDocument& doc)
{
    QString h;
    h += QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n"
                        "<style>table{border-collapse:collapse;width:100%%}td{padding:1px 4px;vertical-align:top}"
                        "hr{border:0;border-top:1px solid #000}</style></head>\n<body>\n");
    // The literal never goes through arg(), so its doubled percent signs are reduced to single
    // ones here.
    h.replace(QLatin1String("%%"), QLatin1String("%"));
    const int maxWidth = doc.kind == PageKind::A4 ? 800 : doc.kind == PageKind::Roll80 ? 320 : 240;
    h += QStringLiteral("<div style=\"max-width:%1px\">\n").arg(maxWidth);
    for (const FlowRow& row : doc.flow) {
        if (row.rule) {
            h += QStringLiteral("<hr>\n");
            continue;
        }
        h += QStringLiteral("<table><tr>");
        for (const FlowCell& c : row.cells) {
            // Escaping comes before the breaks are put in, or the breaks would be escaped too. The
            // pair of carriage return and line feed is replaced first so that it gives one break,
            // not two.
            QString text = c.text.toHtmlEscaped();
            text.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
            text.replace(QLatin1Char('\r'), QLatin1String("<br>"));
            text.replace(QLatin1Char('\n'), QLatin1String("<br>"));
            // The text is the last argument, so a %1 written in a cell is not taken for a place
            // marker by a later arg().
            h += QStringLiteral("<td style=\"width:%1%;text-align:%2%3\">%4</td>")
                     .arg(qRound(c.share * 100))
                     .arg(QLatin1String(AlignCss(c.align)))
                     .arg(c.bold ? QStringLiteral(";font-weight:bold") : QString())
                     .arg(text);
        }
        h += QStringLiteral("</tr></table>\n");
    }
    h += QStringLiteral("</div>\n</body></html>\n");
    return h;
}

QByteArray ToCsv(const LaidOutDocument& doc)
{
    QByteArray out("\xEF\xBB\xBF");
    for (const FlowRow& row : doc.flow) {
        if (row.rule)
            continue;
        QStringList cells;
        for (const FlowCell& c : row.cells) {
            QString t = c.text;
            if (t.contains(QLatin1Char(';')) || t.contains(QLatin1Char('"')) || t.contains(QLatin1Char('\n'))
                || t.contains(QLatin1Char('\r'))) {
                // Inner quotes are doubled before the outer pair goes round the cell: 5" pipe
                // becomes "5"" pipe".
                t.replace(QLatin1Char('"'), QLatin1String("\"\""));
                t = QLatin1Char('"') + t + QLatin1Char('"');
            }
            cells << t;
        }
        out += cells.join(QLatin1Char(';')).toUtf8();
        out += "\r\n";
    }
    return out;
}

QString ToPlainText(const LaidOutDocument& doc, int width)
{
    if (width <= 0)
        width = doc.kind == PageKind::A4 ? 100 : doc.kind == PageKind::Roll80 ? 48 : 32;
    QString out;
    for (const FlowRow& row : doc.flow) {
        if (row.rule) {
            out += QString(width, QLatin1Char('-')) + QLatin1Char('\n');
            continue;
        }
        // Each cell's lines padded to its share of the width; a cell with more lines makes the
        // row taller.
        QList<QStringList> cellLines;
        QList<int> widths;
        int used = 0;
        for (int i = 0; i < row.cells.size(); ++i) {
            const FlowCell& c = row.cells[i];
            // The last cell takes what rounding left over: three equal shares of 32 columns get
            // 11, 11 and 10. The lower bound of 1 below gives a cell a column even when the
            // earlier ones used up the width, and the loop that breaks the text needs it to
            // advance.
            int w = i + 1 == row.cells.size() ? width - used : qRound(c.share * width);
            w = std::max(1, std::min(w, width - used));
            used += w;
            widths << w;
            QString t = c.text;
            t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
            QStringList lines;
            for (const QString& para : t.split(QLatin1Char('\n'))) {
                QString rest = para;
                // One character more than the width is searched, so a space just past the edge
                // counts: hello world at width 5 breaks into hello and world.
                do {
                    // Break at the last space that fits, else inside the word.
                    int cut = rest.size() <= w ? rest.size() : rest.left(w + 1).lastIndexOf(QLatin1Char(' '));
                    // No usable space, or one at the very start: cut at the full width. An empty
                    // paragraph gives a cut of 0 and still adds its empty line.
                    if (cut <= 0)
                        cut = std::min<int>(w, rest.size());
                    lines << rest.left(cut);
                    rest = rest.mid(cut).trimmed();
                } while (!rest.isEmpty());
            }
            cellLines << lines;
        }
        int height = 0;
        for (const QStringList& l : cellLines)
            height = std::max(height, static_cast<int>(l.size()));
        for (int line = 0; line < height; ++line) {
            QString text;
            for (int i = 0; i < cellLines.size(); ++i) {
                const QString t = line < cellLines[i].size() ? cellLines[i][line] : QString();
                // Not negative, since no line was cut longer than its cell. For centred text an
                // odd remainder goes to the right: 5 spaces split into 2 and 3.
                const int pad = widths[i] - t.size();
                const Align a = row.cells[i].align;
                const int before = a == Align::Right ? pad : a == Align::Center ? pad / 2 : 0;
                text += QString(before, QLatin1Char(' ')) + t + QString(pad - before, QLatin1Char(' '));
            }
            while (text.endsWith(QLatin1Char(' ')))
                text.chop(1);
            out += text + QLatin1Char('\n');
        }
    }
    return out;
}

bool WriteXlsx(const LaidOutDocument& doc, const QString& path, QString* error)
{
    // The library writes the file itself; it is written beside the target and renamed, so a
    // failed export leaves an existing file as it was.
    const QString temp = path + QStringLiteral(".part");
    const QByteArray tempName = QFile::encodeName(temp);
    lxw_workbook* wb = workbook_new(tempName.constData());
    if (!wb) {
        if (error)
            *error = QStringLiteral("cannot create %1").arg(path);
        return false;
    }
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    lxw_format* right = workbook_add_format(wb);
    format_set_align(right, LXW_ALIGN_RIGHT);
    lxw_format* center = workbook_add_format(wb);
    format_set_align(center, LXW_ALIGN_CENTER);
    int widest = 0;
    lxw_row_t r = 0;
    for (const FlowRow& row : doc.flow) {
        if (row.rule)
            continue;
        widest = std::max(widest, static_cast<int>(row.cells.size()));
        for (int c = 0; c < row.cells.size(); ++c) {
            const FlowCell& cell = row.cells[c];
            lxw_format* f = cell.bold ? bold : cell.align == Align::Right ? right : cell.align == Align::Center ? center : nullptr;
            double number = 0;
            // An empty cell is not written but still counts as a column, so the cells after it
            // keep theirs.
            if (cell.text.isEmpty())
                continue;
            if (AsNumber(cell.text, &number))
                worksheet_write_number(ws, r, static_cast<lxw_col_t>(c), number, f);
            else
                worksheet_write_string(ws, r, static_cast<lxw_col_t>(c), cell.text.toUtf8().constData(), f);
        }
        // Counted here and not by the loop, so a skipped rule leaves no empty row in the sheet.
        ++r;
    }
    if (widest > 0)
        worksheet_set_column(ws, 0, static_cast<lxw_col_t>(widest - 1), 24, nullptr);
    // Closing is what writes the file, so write errors surface here. It also frees the workbook
    // with its sheet and formats, none of which may be used afterwards.
    const lxw_error rc = workbook_close(wb);
    if (rc != LXW_NO_ERROR) {
        QFile::remove(temp);
        if (error)
            *error = QString::fromUtf8(lxw_strerror(rc));
        return false;
    }
    // QFile::rename does not replace a file that exists, so the old one is removed first, and only
    // once the new file is complete.
    QFile::remove(path);
    if (!QFile::rename(temp, path)) {
        QFile::remove(temp);
        if (error)
            *error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    return true;
}

bool ExportDocument(const LaidOutDocument& doc, ExportFormat format, const QString& path, QString* error)
{
    switch (format) {
    case ExportFormat::Pdf: return WritePdf(doc, path, error);
    case ExportFormat::Html: return WriteBytes(path, ToHtml(doc).toUtf8(), error);
    case ExportFormat::Csv: return WriteBytes(path, ToCsv(doc), error);
    case ExportFormat::Xlsx: return WriteXlsx(doc, path, error);
    case ExportFormat::Text: return WriteBytes(path, ToPlainText(doc).toUtf8(), error);
    }
    return false;
}

}  // namespace tavlo
