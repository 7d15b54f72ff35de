#pragma once
// Draws a laid-out document with Qt's painter: onto any paint device (a printer, a PDF file, a
// preview image), one page at a time.

#include "documents/Layout.h"

#include <QPageLayout>
#include <QPainter>
#include <QPagedPaintDevice>

namespace tavlo {

// Draws page `page` with the painter's origin at the page's top-left corner. The painter's
// device resolution is taken into account; the painter's own transform (zoom) is kept.
void PaintPage(QPainter& painter, const LaidOutDocument& doc, int page);

// The page layout of the document: paper size, no margins (the template has its own).
QPageLayout PageLayoutOf(const LaidOutDocument& doc);

// Draws every page onto `device`, starting a new page between pages.
bool PaintDocument(QPagedPaintDevice& device, const LaidOutDocument& doc);

// Writes the document as a PDF file. False with `error` set when the file cannot be written.
bool WritePdf(const LaidOutDocument& doc, const QString& path, QString* error);

// A page as a picture at `dpi` dots per inch, on white.
QImage PageImage(const LaidOutDocument& doc, int page, double dpi);

}  // namespace tavlo
