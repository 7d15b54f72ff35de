#pragma once
// Lays a template out over document data: substitutes the references, drops hidden objects,
// repeats data bands over their rows, breaks lines and A4 pages; a roll page grows to its
// content. Units are points (1/72 inch) from the page's top-left corner.

#include "documents/DocumentData.h"
#include "documents/Template.h"

#include <QFont>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QSizeF>

namespace tavlo {

struct PlacedText {
    QRectF rect;  // one line of text
    QString text;
    QFont font;
    Align align = Align::Left;
};

struct PlacedLine {
    QLineF line;
    double width = 0.5;
};

struct PlacedImage {
    QRectF rect;
    QImage image;
};

struct LaidOutPage {
    QList<PlacedText> texts;
    QList<PlacedLine> lines;
    QList<PlacedImage> images;
};

// The filled document as rows of cells, before geometry: what the table exports write.
struct FlowCell {
    QString text;
    double share = 1;  // part of the row's width
    Align align = Align::Left;
    bool bold = false;
};

struct FlowRow {
    BandKind band = BandKind::Title;
    bool rule = false;  // a drawn line
    QList<FlowCell> cells;
};

struct LaidOutDocument {
    PageKind kind = PageKind::Roll80;
    QSizeF pageSize;  // points; a roll page is as tall as its content
    QList<LaidOutPage> pages;
    QList<FlowRow> flow;
};

// A text with its references filled: [name] a variable, [Set.field] the field of `row` of data
// set `set` (the current row of a data band), [Set.#] that row's number from 1; "[[" gives "[".
// Unknown names give an empty text: a template may ask for more than a caller supplies.
QString FillText(const QString& text, const DocumentData& data, const QString& set = {}, int row = -1);

LaidOutDocument LayOut(const Template& tpl, const DocumentData& data);

// Page size of the page kind in points; `contentHeight` gives a roll its length.
QSizeF PageSizePoints(PageKind kind, double contentHeight);

}  // namespace tavlo
