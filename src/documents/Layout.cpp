/*
 * Places a template filled with data on pages measured in points. The constructor derives the
 * content area and opens the first page; run() then walks the bands in order, once per row for
 * data bands, and may be called only once, since it moves the result out. Each row is built with
 * positions relative to its own top, then shifted to the current height, which advances by the
 * row's height. Page breaks happen on A4 only; a roll grows with its content. Text rows and rules
 * are also recorded without positions, as the flow the exports read.
 */
#include "documents/Layout.h"

#include <QFontMetricsF>
#include <QHash>
#include <cmath>

namespace tavlo {

namespace {

// Converts millimetres to points: the 210 mm of an A4 sheet become 595.28.
constexpr double kPointsPerMm = 72.0 / 25.4;

// Text is measured at 72 dots per inch, so one pixel of the metrics is one point.
const QPaintDevice* PointDevice()
{
    // Built on first use and kept, as the font metrics take their resolution from a device. 72
    // dots per inch come to 2835 per metre after rounding.
    static QImage device = [] {
        QImage img(1, 1, QImage::Format_ARGB32);
        img.setDotsPerMeterX(static_cast<int>(std::lround(72 / 0.0254)));
        img.setDotsPerMeterY(static_cast<int>(std::lround(72 / 0.0254)));
        return img;
    }();
    return &device;
}

struct Measured {
    QFont font;
    QFontMetricsF metrics;
};

class FontCache {
public:
    const Measured& get(const TextStyle& s)
    {
        const QString key = s.family + QLatin1Char('|') + QString::number(s.size) + QLatin1Char('|')
                            + QLatin1Char(s.bold ? 'b' : '-') + QLatin1Char(s.italic ? 'i' : '-');
        auto it = cache_.find(key);
        if (it == cache_.end()) {
            QFont f(s.family.isEmpty() ? QStringLiteral("DejaVu Sans") : s.family);
            f.setPointSizeF(s.size);
            f.setBold(s.bold);
            f.setItalic(s.italic);
            // Hinting would make widths depend on the device; the layout must hold on all of them.
            f.setHintingPreference(QFont::PreferNoHinting);
            f.setKerning(false);
            it = cache_.insert(key, Measured{f, QFontMetricsF(f, PointDevice())});
        }
        // The reference points into the hash, and a later insert may move the entry: use it before
        // asking for another style.
        return *it;
    }

private:
    QHash<QString, Measured> cache_;
};

// Breaks a text into lines that fit `width`: at line breaks of the text itself (a carriage
// return counts, the order lines use it), then between words, then inside a word too long.
QStringList BreakLines(const QString& text, const QFontMetricsF& fm, double width, bool wrap)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList out;
    for (const QString& para : t.split(QLatin1Char('\n'))) {
        if (fm.horizontalAdvance(para) <= width) {
            out << para;
            continue;
        }
        if (!wrap) {
            // Cut at the cell's edge rather than run over the next cell.
            QString cut = para;
            while (!cut.isEmpty() && fm.horizontalAdvance(cut) > width)
                cut.chop(1);
            out << cut;
            continue;
        }
        QString current;
        for (const QString& word : para.split(QLatin1Char(' '))) {
            const QString candidate = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
            if (fm.horizontalAdvance(candidate) <= width) {
                current = candidate;
                continue;
            }
            if (!current.isEmpty())
                out << current;
            current = word;
            // A word wider than the cell is cut into pieces, at least one character each, so the
            // loop ends even when a single character is too wide. The last piece stays in current,
            // and the next word may join it.
            while (current.size() > 1 && fm.horizontalAdvance(current) > width) {
                int fit = 1;
                while (fit < current.size() && fm.horizontalAdvance(current.left(fit + 1)) <= width)
                    ++fit;
                out << current.left(fit);
                current = current.mid(fit);
            }
        }
        out << current;
    }
    return out;
}

class Layouter {
public:
    Layouter(const Template& tpl, const DocumentData& data) : tpl_(tpl), data_(data)
    {
        doc_.kind = tpl.page;
        const double widthPt = PageWidthMm(tpl.page) * kPointsPerMm;
        left_ = tpl.margins.left() * kPointsPerMm;
        top_ = tpl.margins.top() * kPointsPerMm;
        bottomMargin_ = tpl.margins.bottom() * kPointsPerMm;
        contentWidth_ = std::max(10.0, widthPt - left_ - tpl.margins.right() * kPointsPerMm);
        paged_ = tpl.page == PageKind::A4;
        // Used for A4 only; a roll's height is not known yet, and the page checks skip it.
        pageHeight_ = PageSizePoints(tpl.page, 0).height();
        doc_.pages.push_back({});
        y_ = top_;
    }

    LaidOutDocument run()
    {
        const Band* header = nullptr;  // the header of the data that follows; repeated on new pages
        for (int b = 0; b < tpl_.bands.size(); ++b) {
            const Band& band = tpl_.bands[b];
            if (!band.name.isEmpty() && data_.hidden.contains(band.name)) {
                // A hidden header also drops the one before it, so the data band that follows does
                // not repeat an earlier header.
                if (band.kind == BandKind::Header)
                    header = nullptr;
                continue;
            }
            switch (band.kind) {
            case BandKind::Title:
            case BandKind::Footer:
                header = nullptr;
                repeatHeader_ = nullptr;
                placeBand(band, {}, -1);
                break;
            case BandKind::Header:
                header = &band;
                repeatHeader_ = nullptr;
                placeBand(band, {}, -1);
                break;
            case BandKind::Data: {
                // Set only while data rows are placed, so a page break among them prints the
                // header again, and one before any other band does not.
                repeatHeader_ = header;
                const auto it = data_.dataSets.constFind(band.dataSet);
                const int rows = it == data_.dataSets.constEnd() ? 0 : it->rowCount();
                for (int r = 0; r < rows; ++r)
                    placeBand(band, band.dataSet, r);
                repeatHeader_ = nullptr;
                header = nullptr;
                break;
            }
            }
        }
        const double contentBottom = y_ + bottomMargin_;
        doc_.pageSize = PageSizePoints(tpl_.page, contentBottom);
        return std::move(doc_);
    }

private:
    struct PendingRow {
        double height = 0;
        QList<PlacedText> texts;  // y relative to the row's top
        QList<PlacedLine> lines;
        QList<PlacedImage> images;
        FlowRow flow;
        bool hasFlow = false;
    };

    // A band instance is kept together on one page; a band taller than a page is split.
    void placeBand(const Band& band, const QString& set, int row)
    {
        QList<PendingRow> rows;
        double height = 0;
        for (const Row& r : band.rows) {
            if (!r.name.isEmpty() && data_.hidden.contains(r.name))
                continue;
            PendingRow p = buildRow(r, band.kind, set, row);
            height += p.height;
            rows.push_back(std::move(p));
        }
        // Move the whole band when it does not fit: with a limit of 813 points, a band of 20 at
        // height 800 goes to the next page. The last condition holds back the break when the page
        // has nothing but its margin and repeated header, since a new page would offer no more
        // room. The 0.01 absorbs rounding.
        if (paged_ && y_ + height > pageHeight_ - bottomMargin_ && y_ > top_ + headerHeight_ + 0.01)
            newPage();
        for (PendingRow& p : rows) {
            // Breaks only inside a band that is taller than the room a fresh page gives.
            if (paged_ && y_ + p.height > pageHeight_ - bottomMargin_ && y_ > top_ + headerHeight_ + 0.01)
                newPage();
            emitRow(p);
        }
    }

    void newPage()
    {
        doc_.pages.push_back({});
        y_ = top_;
        headerHeight_ = 0;
        // Header rows go straight to emitRow() and not through placeBand(), so printing them
        // cannot cause another page break.
        if (repeatHeader_) {
            const Band* h = repeatHeader_;
            const double start = y_;
            for (const Row& r : h->rows) {
                if (!r.name.isEmpty() && data_.hidden.contains(r.name))
                    continue;
                PendingRow p = buildRow(r, BandKind::Header, {}, -1);
                p.hasFlow = false;  // the exports show the header once
                emitRow(p);
            }
            // Kept for the checks in placeBand(), which must tell a page with only a header from
            // one with content.
            headerHeight_ = y_ - start;
        }
    }

    void emitRow(PendingRow& p)
    {
        LaidOutPage& page = doc_.pages.back();
        for (PlacedText t : p.texts) {
            t.rect.translate(0, y_);
            page.texts.push_back(t);
        }
        for (PlacedLine l : p.lines) {
            l.line.translate(0, y_);
            page.lines.push_back(l);
        }
        for (PlacedImage i : p.images) {
            i.rect.translate(0, y_);
            page.images.push_back(i);
        }
        if (p.hasFlow)
            doc_.flow.push_back(std::move(p.flow));
        y_ += p.height;
    }

    PendingRow buildRow(const Row& r, BandKind kind, const QString& set, int rowIndex)
    {
        PendingRow p;
        p.flow.band = kind;
        switch (r.kind) {
        case RowKind::Space:
            p.height = r.height * kPointsPerMm;
            return p;
        case RowKind::Line: {
            const double gap = 2;
            // Two points of space above and below a line whose thickness is in points, not
            // millimetres: thickness 1 gives a row 5 high with the line at 2.5.
            p.height = gap * 2 + r.height;
            p.lines.push_back({QLineF(left_, gap + r.height / 2, left_ + contentWidth_, gap + r.height / 2), r.height});
            p.flow.rule = true;
            p.hasFlow = true;
            return p;
        }
        case RowKind::Image: {
            const auto it = data_.images.constFind(r.image);
            if (it == data_.images.constEnd() || it->isNull())
                return p;  // no picture given: nothing, not even its space
            const double h = r.height * kPointsPerMm;
            // A width of 100 percent stands for the picture's own proportions: 200 by 100 pixels
            // at 30 points high gives 60 wide. Any other width is resolved against the content
            // width, and both are capped at it.
            double w = std::min(r.width.percent && r.width.value == 100 ? h * it->width() / std::max(1, it->height())
                                                                        : r.width.resolve(contentWidth_),
                                contentWidth_);
            double x = left_;
            if (r.align == Align::Center)
                x += (contentWidth_ - w) / 2;
            else if (r.align == Align::Right)
                x += contentWidth_ - w;
            p.images.push_back({QRectF(x, 0, w, h), *it});
            p.height = h;
            return p;
        }
        case RowKind::Text:
            break;
        }
        double x = left_;
        bool anyVisible = false;
        p.hasFlow = true;
        for (const Cell& c : r.cells) {
            // A cell gets at most what is left of the row; one that starts at the edge has no
            // width and is seen only in the flow.
            const double w = std::min(c.width.resolve(contentWidth_), left_ + contentWidth_ - x);
            // A hidden cell keeps its width and place with an empty text, so the cells to its
            // right do not shift.
            const bool hidden = !c.name.isEmpty() && data_.hidden.contains(c.name);
            const QString text = hidden ? QString() : FillText(c.text, data_, set, rowIndex);
            p.flow.cells.push_back({text, c.width.percent ? c.width.value / 100.0 : w / contentWidth_, c.style.align, c.style.bold});
            if (!hidden)
                anyVisible = true;
            if (w <= 0) {
                continue;
            }
            const Measured& m = fonts_.get(c.style);
            const double lineHeight = m.metrics.lineSpacing();
            // An empty text still counts as one line, so a row of blank cells keeps its height.
            const QStringList lines = text.isEmpty() ? QStringList{QString()} : BreakLines(text, m.metrics, w, c.style.wrap);
            double cy = 0;
            for (const QString& line : lines) {
                if (!line.isEmpty())
                    p.texts.push_back({QRectF(x, cy, w, lineHeight), line, m.font, c.style.align});
                cy += lineHeight;
            }
            p.height = std::max(p.height, cy);
            x += w;
        }
        // The cells collected for the flow go as well, so the exports skip the row too. A text row
        // without cells ends here likewise.
        if (!anyVisible) {
            // Every cell hidden: the row takes no room.
            p = PendingRow{};
        }
        return p;
    }

    const Template& tpl_;
    const DocumentData& data_;
    LaidOutDocument doc_;
    FontCache fonts_;
    double left_ = 0, top_ = 0, bottomMargin_ = 0, contentWidth_ = 0, pageHeight_ = 0;
    double y_ = 0;
    double headerHeight_ = 0;
    bool paged_ = false;
    const Band* repeatHeader_ = nullptr;
};

}  // namespace

QSizeF PageSizePoints(PageKind kind, double contentHeight)
{
    if (kind == PageKind::A4)
        return {210 * kPointsPerMm, 297 * kPointsPerMm};
    // A roll page is as long as its content, and never shorter than a few centimetres.
    return {PageWidthMm(kind) * kPointsPerMm, std::max(contentHeight, 30 * kPointsPerMm)};
}

// Replaces each reference in brackets by its value in one pass, so brackets inside an inserted
// value are not read again. With the variable no set to 7, Table [no] gives Table 7, and [[no]
// gives [no].
QString FillText(const QString& text, const DocumentData& data, const QString& set, int row)
{
    if (!text.contains(QLatin1Char('[')))
        return text;
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('[')) {
            out += c;
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == QLatin1Char('[')) {
            out += c;
            ++i;
            continue;
        }
        const int close = text.indexOf(QLatin1Char(']'), i + 1);
        // An opening bracket that is never closed is plain text, and so is everything after it.
        if (close < 0) {
            out += text.mid(i);
            break;
        }
        const QString ref = text.mid(i + 1, close - i - 1).trimmed();
        i = close;
        const int dot = ref.indexOf(QLatin1Char('.'));
        if (dot > 0) {
            const QString setName = ref.left(dot);
            QString field = ref.mid(dot + 1);
            if (field.size() >= 2 && field.startsWith(QLatin1Char('"')) && field.endsWith(QLatin1Char('"')))
                field = field.mid(1, field.size() - 2);
            const auto it = data.dataSets.constFind(setName);
            // A name before the dot that is no data set falls through to the variables with the
            // whole reference, so a variable may have a dot in its name.
            if (it != data.dataSets.constEnd()) {
                // Outside its data band a field shows the set's first row (a title can name it).
                const int r = setName == set ? row : 0;
                // The row number counted from 1: row index 2 prints 3. Outside the range nothing
                // is printed.
                if (field == QLatin1String("#"))
                    out += r >= 0 && r < it->rowCount() ? QString::number(r + 1) : QString();
                else
                    out += it->value(r, field);
                continue;
            }
        }
        // An unknown variable leaves nothing in its place.
        out += data.variables.value(ref);
    }
    return out;
}

LaidOutDocument LayOut(const Template& tpl, const DocumentData& data)
{
    return Layouter(tpl, data).run();
}

}  // namespace tavlo
