/*
 * Turns texts, lines and images that already have their positions into paint calls, without making
 * any layout decisions. The PDF and the picture paths both end in PaintPage, so they place things
 * alike. WritePdf sets up the PDF writer and PaintDocument walks the pages, while PageImage paints
 * one page onto a bitmap it has sized itself.
 */
#include "documents/Render.h"

#include <QSaveFile>
#include <QPdfWriter>

namespace tavlo {

void PaintPage(QPainter& painter, const LaidOutDocument& doc, int page)
{
    if (page < 0 || page >= doc.pages.size())
        return;
    const LaidOutPage& p = doc.pages[page];
    QPaintDevice* device = painter.device();
    const double dpi = device ? device->logicalDpiY() : 72.0;
    painter.save();
    // Layout units are points; the fonts are sized for the device, so they are scaled back down
    // by the same factor the painter scales everything up.
    const double scale = dpi / 72.0;
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setPen(Qt::black);
    // Images go first, so rules and texts that overlap them stay visible on top.
    for (const PlacedImage& i : p.images)
        painter.drawImage(i.rect, i.image);
    for (const PlacedLine& l : p.lines) {
        QPen pen(Qt::black);
        pen.setWidthF(l.width);
        painter.setPen(pen);
        painter.drawLine(l.line);
    }
    painter.setPen(Qt::black);
    QFont current;
    bool haveFont = false;
    for (const PlacedText& t : p.texts) {
        if (!haveFont || !(t.font == current)) {
            current = t.font;
            haveFont = true;
            QFont f = t.font;
            // At 300 dpi the scale is about 4.17, so a 10 pt font is set as 2.4 pt and the painter
            // enlarges it back to 10.
            f.setPointSizeF(t.font.pointSizeF() / scale);
            painter.setFont(f);
        }
        int flags = Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
        flags |= t.align == Align::Right ? Qt::AlignRight : t.align == Align::Center ? Qt::AlignHCenter : Qt::AlignLeft;
        painter.drawText(t.rect, flags, t.text);
    }
    painter.restore();
}

QPageLayout PageLayoutOf(const LaidOutDocument& doc)
{
    const QPageSize size = doc.kind == PageKind::A4 ? QPageSize(QPageSize::A4)
                                                    : QPageSize(doc.pageSize, QPageSize::Point, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

bool PaintDocument(QPagedPaintDevice& device, const LaidOutDocument& doc)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (int i = 0; i < doc.pages.size(); ++i) {
        // The device starts with its first page open, so calling newPage() for page 0 would put a
        // blank page in front.
        if (i > 0 && !device.newPage())
            return false;
        PaintPage(painter, doc, i);
    }
    return painter.end();
}

bool WritePdf(const LaidOutDocument& doc, const QString& path, QString* error)
{
    // Written beside the target and renamed at the end: a failed write leaves an old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    bool painted = false;
    {
        QPdfWriter writer(&file);
        writer.setCreator(QStringLiteral("Tavlo"));
        writer.setResolution(300);
        writer.setPageLayout(PageLayoutOf(doc));
        painted = PaintDocument(writer, doc);
    }
    // Without commit() the temporary file is discarded when `file` goes out of scope.
    if (!painted || !file.commit()) {
        if (error)
            *error = file.errorString().isEmpty() ? QStringLiteral("PDF not written") : file.errorString();
        return false;
    }
    return true;
}

QImage PageImage(const LaidOutDocument& doc, int page, double dpi)
{
    const QSizeF size = doc.pageSize * dpi / 72.0;
    QImage img(std::max(1, qRound(size.width())), std::max(1, qRound(size.height())), QImage::Format_RGB32);
    // PaintPage takes its scale from the image's resolution, so this must be set before painting.
    // 203 dpi gives 7992 dots per metre.
    const int dpm = qRound(dpi / 0.0254);
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    img.fill(Qt::white);
    QPainter painter(&img);
    PaintPage(painter, doc, page);
    return img;
}

}  // namespace tavlo
