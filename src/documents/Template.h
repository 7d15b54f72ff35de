#pragma once
// A document template: data only, no scripting. Read from our own line-based text format
// (docs/templates.md): page, default font, then bands of rows; texts carry [variable] and
// [DataSet.field] references that are filled in when the document is laid out.

#include "documents/DocumentData.h"

#include <QList>
#include <QMarginsF>
#include <QString>
#include <optional>

namespace tavlo {

enum class Align { Left, Center, Right };

// A width: a share of the row (percent) or millimetres.
struct Length {
    double value = 100;
    bool percent = true;
    double resolve(double whole) const { return percent ? whole * value / 100.0 : value * 72.0 / 25.4; }
};

struct TextStyle {
    QString family;
    double size = 9;  // points
    bool bold = false;
    bool italic = false;
    bool wrap = true;  // long texts break into lines; without it they are cut at the cell's edge
    Align align = Align::Left;
};

struct Cell {
    QString name;  // empty: cannot be hidden
    QString text;
    Length width;
    TextStyle style;
};

enum class RowKind { Text, Line, Space, Image };

struct Row {
    RowKind kind = RowKind::Text;
    QString name;
    int line = 0;          // line of the template file, for messages
    QList<Cell> cells;     // Text
    double height = 0;     // Space, Image: millimetres; Line: thickness in points
    Length width;          // Image
    Align align = Align::Left;  // Image
    QString image;         // Image: the picture's name in the document data
};

enum class BandKind { Title, Header, Data, Footer };

struct Band {
    BandKind kind = BandKind::Title;
    QString name;
    QString dataSet;  // Data bands
    int line = 0;
    QList<Row> rows;
};

struct Template {
    PageKind page = PageKind::Roll80;
    QMarginsF margins;  // millimetres
    TextStyle style;    // the default for every text
    QList<Band> bands;
};

struct TemplateError {
    int line = 0;  // 1-based line of the template text
    QString message;
    // "Строка 12: ..." in the interface language.
    QString text() const;
};

// The template, or nullopt with `error` naming the first faulty line.
std::optional<Template> ParseTemplate(const QString& text, TemplateError* error);

// The template with `notice` printed bold and centred above everything else, one row per line
// (empty: the template as it is). For a mark that must be on every paper whatever its template.
Template WithNotice(Template tpl, const QString& notice);

// Default margins of a page kind, in millimetres.
QMarginsF DefaultMargins(PageKind kind);
// Page width in millimetres (the roll's paper width).
double PageWidthMm(PageKind kind);

}  // namespace tavlo
