#pragma once
// Exports of a filled document: PDF (Render.h), HTML, CSV, XLSX and plain text. The table
// formats take the document's rows and cells as laid out, one row per line.

#include "documents/Layout.h"

#include <QByteArray>
#include <QString>

namespace tavlo {

enum class ExportFormat { Pdf, Html, Csv, Xlsx, Text };

// The format a file name asks for by its extension; nullopt for an unknown one.
std::optional<ExportFormat> ExportFormatOf(const QString& path);

QString ToHtml(const LaidOutDocument& doc);
// Semicolon-separated (what spreadsheets of the Russian locale expect), UTF-8 with a byte-order
// mark so they read Cyrillic right; quotes where a cell needs them.
QByteArray ToCsv(const LaidOutDocument& doc);
// Monospaced lines `width` characters wide (0: by the page kind: 32, 48 or 100).
QString ToPlainText(const LaidOutDocument& doc, int width = 0);
// One sheet; cells that are plain numbers are written as numbers.
bool WriteXlsx(const LaidOutDocument& doc, const QString& path, QString* error);

// Writes the document in `format`. False with `error` set when the file cannot be written.
bool ExportDocument(const LaidOutDocument& doc, ExportFormat format, const QString& path, QString* error);

}  // namespace tavlo
