/*
 * Turns the text of a template into a Template, line by line, and can put a notice band in front
 * of a finished one. A line is first split into tokens; its leading bare word picks the statement,
 * and the remaining tokens are read as attributes on top of an inherited style. The parser carries
 * the page-wide style, the current band and the open row from line to line, so the order of
 * statements matters: a style affects what follows it, and objects need a band before them. The
 * first fault ends the reading and is reported with its line number.
 */
#include "documents/Template.h"

#include "i18n/TextIds.h"
#include "i18n/Texts.h"

#include <QStringList>

namespace tavlo {

// The message is filled in last, so a "%1" that it quotes from the template stays as text and is
// not taken for a placeholder.
QString TemplateError::text() const
{
    return Tx(kTextTemplateErrorAt).arg(line).arg(message);
}

// Millimetres in the order of QMarginsF: left, top, right, bottom. A4 therefore has 15 on the left
// and 10 on the right, which leaves 210 - 25 = 185 for content.
QMarginsF DefaultMargins(PageKind kind)
{
    // Roll printers cannot print the outer millimetres of the paper.
    switch (kind) {
    case PageKind::Roll58: return {4, 2, 4, 4};
    case PageKind::Roll80: return {4, 2, 4, 4};
    case PageKind::A4: return {15, 12, 10, 12};
    }
    // Reached just for a value outside the enumeration; the cases above cover its three kinds.
    return {};
}

// Width of the whole paper with the margins included: an 80 mm roll with its default margins has
// 72 mm left for content.
double PageWidthMm(PageKind kind)
{
    switch (kind) {
    case PageKind::Roll58: return 58;
    case PageKind::Roll80: return 80;
    case PageKind::A4: return 210;
    }
    return 80;
}

namespace {

struct Token {
    QString key;    // empty for a bare word or a quoted text
    QString value;
    // Stays false for key="value": there the quotes merely allow spaces in the value, and the
    // token is still a pair.
    bool quoted = false;
};

struct Fault {
    QString message;
};

// Splits one line into words, key=value pairs and quoted texts ("\"" and "\\" inside quotes,
// "\n" for a line break). A '#' outside quotes starts a comment.
bool Tokenize(const QString& line, QList<Token>* out, QString* fault)
{
    // Shared with readQuoted, which moves it past the text it reads.
    int i = 0;
    const int n = line.size();
    while (i < n) {
        if (line[i].isSpace()) {
            ++i;
            continue;
        }
        // Tested where a token would start, so a '#' within a word or an unquoted value belongs to
        // it: name=a#b keeps the value a#b.
        if (line[i] == QLatin1Char('#'))
            break;
        Token t;
        // Expects `i` on the opening quote and leaves it just after the closing one. A backslash
        // makes the next character literal, except that "n" becomes a line break. False means that
        // the line ended first, as a quoted text cannot run on to the next line.
        auto readQuoted = [&](QString* to) {
            ++i;  // opening quote
            while (i < n && line[i] != QLatin1Char('"')) {
                if (line[i] == QLatin1Char('\\') && i + 1 < n) {
                    const QChar c = line[i + 1];
                    *to += c == QLatin1Char('n') ? QChar(QLatin1Char('\n')) : c;
                    i += 2;
                    continue;
                }
                *to += line[i++];
            }
            if (i >= n)
                return false;
            ++i;  // closing quote
            return true;
        };
        if (line[i] == QLatin1Char('"')) {
            t.quoted = true;
            if (!readQuoted(&t.value)) {
                *fault = Tx(kTextTemplateUnclosedQuote);
                return false;
            }
        } else {
            QString word;
            // A quote also ends a word, so text"Hi" gives the word text and then the quoted Hi, as
            // if a space stood between them.
            while (i < n && !line[i].isSpace() && line[i] != QLatin1Char('=') && line[i] != QLatin1Char('"'))
                word += line[i++];
            if (i < n && line[i] == QLatin1Char('=')) {
                ++i;
                t.key = word;
                if (i < n && line[i] == QLatin1Char('"')) {
                    if (!readQuoted(&t.value)) {
                        *fault = Tx(kTextTemplateUnclosedQuote);
                        return false;
                    }
                } else {
                    // Runs to the next white space, so further '=' signs and quotes are part of
                    // the value: name=a=b has the key name and the value a=b.
                    while (i < n && !line[i].isSpace())
                        t.value += line[i++];
                }
            } else {
                t.value = word;
            }
        }
        out->push_back(t);
    }
    return true;
}

// The flag tells percent from millimetres: "30%" gives {30, true}, while "30mm" and "30" both give
// {30, false}. Zero and negative lengths are refused, as are more than 100 percent or 1000 mm. On
// failure `out` is left as it was.
bool ParseLength(const QString& s, Length* out)
{
    bool ok = false;
    if (s.endsWith(QLatin1Char('%'))) {
        const double v = s.chopped(1).toDouble(&ok);
        if (!ok || v <= 0 || v > 100)
            return false;
        *out = {v, true};
        return true;
    }
    QString num = s;
    if (num.endsWith(QLatin1String("mm")))
        num.chop(2);
    const double v = num.toDouble(&ok);
    if (!ok || v <= 0 || v > 1000)
        return false;
    *out = {v, false};
    return true;
}

// Case matters, and `out` keeps its old value when the word is not an alignment.
bool ParseAlign(const QString& s, Align* out)
{
    if (s == QLatin1String("left"))
        *out = Align::Left;
    else if (s == QLatin1String("center"))
        *out = Align::Center;
    else if (s == QLatin1String("right"))
        *out = Align::Right;
    else
        return false;
    return true;
}

// Both bounds are allowed values. A "mm" or "pt" ending is dropped without conversion, so "9mm"
// and "9pt" both give 9 and the unit is whatever the caller's field is measured in.
bool ParseNumber(const QString& s, double lo, double hi, double* out)
{
    bool ok = false;
    QString num = s;
    if (num.endsWith(QLatin1String("mm")) || num.endsWith(QLatin1String("pt")))
        num.chop(2);
    const double v = num.toDouble(&ok);
    if (!ok || v < lo || v > hi)
        return false;
    *out = v;
    return true;
}

// Brackets of a text: every '[' closes on the same text; "[[" is a literal bracket.
bool BracketsBalanced(const QString& text)
{
    // In "[[x] [Sum]" the first two characters are skipped as a literal, the "]" after x is passed
    // over, and the bracket before Sum finds its end. "[Sum" fails. A lone "]" is ordinary text.
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('['))
            continue;
        if (i + 1 < text.size() && text[i + 1] == QLatin1Char('[')) {
            ++i;
            continue;
        }
        const int close = text.indexOf(QLatin1Char(']'), i + 1);
        if (close < 0)
            return false;
        i = close;
    }
    return true;
}

// The attributes of an object: style words and key=value pairs. Unknown ones are faults, so a
// misspelt attribute is found when the template is read, not when the paper looks wrong.
struct Attributes {
    QString name;
    TextStyle style;
    // Left unset when the attribute is absent, so that each statement can apply a default of its
    // own, such as 0.5 for the height of a line and 15 for that of an image.
    std::optional<Length> width;
    std::optional<double> height;
    QString text;
    // Separates an empty text from none: text "" is accepted, text without quotes after it is a
    // fault.
    bool hasText = false;
};

// Starts from a copy of `base` and applies the tokens from index `from` left to right, so the
// later of two conflicting attributes wins. `allowText` says whether the statement may carry a
// quoted text. After false, `out` may be half filled and must not be used.
bool ParseAttributes(const QList<Token>& tokens, int from, const TextStyle& base, bool allowText,
                     Attributes* out, QString* fault)
{
    out->style = base;
    for (int k = from; k < tokens.size(); ++k) {
        const Token& t = tokens[k];
        if (t.quoted) {
            // A second text, or one on a statement that takes none, is reported like an unknown
            // attribute, with the text itself quoted.
            if (!allowText || out->hasText) {
                *fault = Tx(kTextTemplateUnknownAttribute).arg(t.value);
                return false;
            }
            // Checked here because the line number is still known; once the document is being
            // filled it could not be reported against the template.
            if (!BracketsBalanced(t.value)) {
                *fault = Tx(kTextTemplateUnclosedBracket);
                return false;
            }
            out->text = t.value;
            out->hasText = true;
            continue;
        }
        // "regular" clears bold and italic together, which lets one cell step out of a bold row.
        // "bold regular" ends up regular, "regular bold" ends up bold.
        if (t.key.isEmpty()) {
            const QString& w = t.value;
            if (w == QLatin1String("bold"))
                out->style.bold = true;
            else if (w == QLatin1String("italic"))
                out->style.italic = true;
            else if (w == QLatin1String("regular"))
                out->style.bold = out->style.italic = false;
            else if (w == QLatin1String("wrap"))
                out->style.wrap = true;
            else if (w == QLatin1String("nowrap"))
                out->style.wrap = false;
            else if (w == QLatin1String("left") || w == QLatin1String("center") || w == QLatin1String("right"))
                ParseAlign(w, &out->style.align);
            else {
                *fault = Tx(kTextTemplateUnknownAttribute).arg(w);
                return false;
            }
            continue;
        }
        bool ok = true;
        if (t.key == QLatin1String("name"))
            out->name = t.value;
        else if (t.key == QLatin1String("align"))
            ok = ParseAlign(t.value, &out->style.align);
        else if (t.key == QLatin1String("size"))
            ok = ParseNumber(t.value, 3, 96, &out->style.size);
        else if (t.key == QLatin1String("font"))
            out->style.family = t.value;
        else if (t.key == QLatin1String("w")) {
            Length l;
            ok = ParseLength(t.value, &l);
            // Stored even when parsing failed; the check of `ok` below then rejects the whole
            // line.
            out->width = l;
        } else if (t.key == QLatin1String("h")) {
            double h = 0;
            ok = ParseNumber(t.value, 0, 500, &h);
            out->height = h;
        } else {
            *fault = Tx(kTextTemplateUnknownAttribute).arg(t.key);
            return false;
        }
        if (!ok) {
            *fault = Tx(kTextTemplateBadValue).arg(t.key + QLatin1Char('=') + t.value);
            return false;
        }
    }
    return true;
}

}  // namespace

// Returns nullopt at the first fault and describes it in `error`, which may be null. Lines are
// counted from 1.
std::optional<Template> ParseTemplate(const QString& text, TemplateError* error)
{
    Template tpl;
    // Gives a template without a page line the margins of the page kind it starts with.
    tpl.margins = DefaultMargins(tpl.page);
    // Lets the page and margins lines come in either order: margins given explicitly survive a
    // later page line.
    bool marginsSet = false;
    // Points into tpl.bands and is taken anew after each band is added, since growing the list can
    // move its elements.
    Band* band = nullptr;
    Row* openRow = nullptr;  // the row `cell` lines add to
    TextStyle rowStyle;
    const QStringList lines = text.split(QLatin1Char('\n'));
    auto fail = [&](int line, const QString& message) -> std::optional<Template> {
        if (error)
            *error = {line, message};
        return std::nullopt;
    };
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        QList<Token> tokens;
        QString fault;
        QString raw = lines[i];
        if (raw.endsWith(QLatin1Char('\r')))
            raw.chop(1);
        if (!Tokenize(raw, &tokens, &fault))
            return fail(lineNo, fault);
        if (tokens.isEmpty())
            continue;
        const Token& head = tokens.first();
        // Stays empty when the line starts with a quoted text or a pair; such a line matches no
        // statement and falls to the last branch.
        const QString word = head.key.isEmpty() && !head.quoted ? head.value : QString();
        // Any other statement closes the row. This also keeps the pointer valid, because it is
        // cleared before another row can be added and move the list. Blank and comment lines were
        // skipped above, so they may stand between cells.
        if (word != QLatin1String("cell"))
            openRow = nullptr;

        if (word == QLatin1String("page")) {
            if (tokens.size() != 2)
                return fail(lineNo, Tx(kTextTemplateBadValue).arg(raw.trimmed()));
            const QString kind = tokens[1].value;
            if (kind == QLatin1String("roll58"))
                tpl.page = PageKind::Roll58;
            else if (kind == QLatin1String("roll80"))
                tpl.page = PageKind::Roll80;
            else if (kind == QLatin1String("a4"))
                tpl.page = PageKind::A4;
            else
                return fail(lineNo, Tx(kTextTemplateUnknownPage).arg(kind));
            if (!marginsSet)
                tpl.margins = DefaultMargins(tpl.page);
        } else if (word == QLatin1String("margins")) {
            double m[4];
            if (tokens.size() != 5)
                return fail(lineNo, Tx(kTextTemplateBadValue).arg(raw.trimmed()));
            for (int k = 0; k < 4; ++k)
                if (!ParseNumber(tokens[k + 1].value, 0, 100, &m[k]))
                    return fail(lineNo, Tx(kTextTemplateBadValue).arg(tokens[k + 1].value));
            // Same order as in DefaultMargins: "margins 4 2 4 4" is left, top, right, bottom.
            tpl.margins = {m[0], m[1], m[2], m[3]};
            marginsSet = true;
        } else if (word == QLatin1String("font")) {
            Attributes a;
            // Builds on the style in force, so a font line changes just what it names. Cells hold
            // copies of their style, hence rows already read are unaffected.
            if (!ParseAttributes(tokens, 1, tpl.style, true, &a, &fault))
                return fail(lineNo, fault);
            // The quoted form, as in font "Arial" size=9, takes precedence over a font= pair on
            // the same line.
            if (a.hasText)
                a.style.family = a.text;
            tpl.style = a.style;
        } else if (word == QLatin1String("band")) {
            if (tokens.size() < 2 || !tokens[1].key.isEmpty() || tokens[1].quoted)
                return fail(lineNo, Tx(kTextTemplateUnknownBand).arg(QString()));
            Band b;
            b.line = lineNo;
            const QString kind = tokens[1].value;
            // Index of the first token after the fixed words. In "band data Items name=goods" the
            // set takes index 2, so attributes start at 3.
            int from = 2;
            if (kind == QLatin1String("title"))
                b.kind = BandKind::Title;
            else if (kind == QLatin1String("header"))
                b.kind = BandKind::Header;
            else if (kind == QLatin1String("footer"))
                b.kind = BandKind::Footer;
            else if (kind == QLatin1String("data")) {
                b.kind = BandKind::Data;
                if (tokens.size() < 3 || !tokens[2].key.isEmpty() || tokens[2].quoted)
                    return fail(lineNo, Tx(kTextTemplateDataBandWithoutSet));
                b.dataSet = tokens[2].value;
                from = 3;
            } else
                return fail(lineNo, Tx(kTextTemplateUnknownBand).arg(kind));
            for (int k = from; k < tokens.size(); ++k) {
                if (tokens[k].key != QLatin1String("name"))
                    return fail(lineNo, Tx(kTextTemplateUnknownAttribute).arg(tokens[k].key.isEmpty() ? tokens[k].value : tokens[k].key));
                b.name = tokens[k].value;
            }
            tpl.bands.push_back(b);
            band = &tpl.bands.back();
        } else if (word == QLatin1String("text") || word == QLatin1String("row") || word == QLatin1String("cell")
                   || word == QLatin1String("line") || word == QLatin1String("space") || word == QLatin1String("image")) {
            if (!band)
                return fail(lineNo, Tx(kTextTemplateOutsideBand));
            Row row;
            row.line = lineNo;
            Attributes a;
            if (word == QLatin1String("text")) {
                if (!ParseAttributes(tokens, 1, tpl.style, true, &a, &fault))
                    return fail(lineNo, fault);
                if (!a.hasText)
                    return fail(lineNo, Tx(kTextTemplateNoText));
                // A text is a row with a single cell. The name goes to the row and the cell's own
                // name stays empty.
                row.name = a.name;
                row.cells.push_back({QString(), a.text, a.width.value_or(Length{}), a.style});
                band->rows.push_back(row);
            } else if (word == QLatin1String("row")) {
                if (!ParseAttributes(tokens, 1, tpl.style, false, &a, &fault))
                    return fail(lineNo, fault);
                row.name = a.name;
                // Becomes the base style of the cells that follow, so "row bold" makes them bold
                // unless a cell says otherwise.
                rowStyle = a.style;
                band->rows.push_back(row);
                openRow = &band->rows.back();
            } else if (word == QLatin1String("cell")) {
                if (!openRow)
                    return fail(lineNo, Tx(kTextTemplateCellOutsideRow));
                if (!ParseAttributes(tokens, 1, rowStyle, true, &a, &fault))
                    return fail(lineNo, fault);
                if (!a.hasText)
                    return fail(lineNo, Tx(kTextTemplateNoText));
                openRow->cells.push_back({a.name, a.text, a.width.value_or(Length{}), a.style});
            } else if (word == QLatin1String("line")) {
                if (!ParseAttributes(tokens, 1, tpl.style, false, &a, &fault))
                    return fail(lineNo, fault);
                row.kind = RowKind::Line;
                row.name = a.name;
                row.height = a.height.value_or(0.5);
                band->rows.push_back(row);
            } else if (word == QLatin1String("space")) {
                // "space 3": three millimetres of empty paper.
                row.kind = RowKind::Space;
                double h = 0;
                // Exactly one number is taken, so a space has no name or other attributes.
                if (tokens.size() != 2 || !ParseNumber(tokens[1].value, 0, 500, &h))
                    return fail(lineNo, Tx(kTextTemplateBadValue).arg(raw.trimmed()));
                row.height = h;
                band->rows.push_back(row);
            } else {
                // "image logo w=30mm h=15 align=center": the picture the document data names.
                if (tokens.size() < 2 || !tokens[1].key.isEmpty() || tokens[1].quoted)
                    return fail(lineNo, Tx(kTextTemplateBadValue).arg(raw.trimmed()));
                if (!ParseAttributes(tokens, 2, tpl.style, false, &a, &fault))
                    return fail(lineNo, fault);
                row.kind = RowKind::Image;
                row.image = tokens[1].value;
                // Without name= the picture's name also names the object, so "image logo" can be
                // hidden as logo.
                row.name = a.name.isEmpty() ? row.image : a.name;
                row.width = a.width.value_or(Length{});
                row.height = a.height.value_or(15);
                // Of the parsed style an image keeps the alignment alone, which is inherited from
                // the font line when not given.
                row.align = a.style.align;
                band->rows.push_back(row);
            }
        } else {
            return fail(lineNo, Tx(kTextTemplateUnknownStatement).arg(word.isEmpty() ? head.value : word));
        }
    }
    // No particular line is at fault here, so the first is reported. An empty text ends up here
    // too.
    if (tpl.bands.isEmpty())
        return fail(1, Tx(kTextTemplateNoBands));
    return tpl;
}

// Works on its own copy of the template and returns it; a notice that is empty or all white space
// changes nothing. Each line of the notice becomes a row, in the style of the template's last font
// line but bold, wrapped and centred.
Template WithNotice(Template tpl, const QString& notice)
{
    if (notice.trimmed().isEmpty())
        return tpl;
    Band band;
    band.kind = BandKind::Title;
    for (const QString& text : notice.split(QLatin1Char('\n'))) {
        Row row;
        Cell cell;
        // FillText turns "[[" back into "[", so a notice with "[x]" is stored as "[[x]" and comes
        // out as "[x]" instead of being looked up as a variable. The closing bracket needs no
        // doubling.
        cell.text = QString(text).replace(QLatin1Char('['), QStringLiteral("[["));  // printed as it stands
        cell.style = tpl.style;
        cell.style.bold = true;
        cell.style.wrap = true;
        cell.style.align = Align::Center;
        row.cells.push_back(cell);
        band.rows.push_back(row);
    }
    Row space;
    space.kind = RowKind::Space;
    space.height = 2;
    band.rows.push_back(space);
    // Put before the template's own bands, whatever kind the first of them is.
    tpl.bands.prepend(band);
    return tpl;
}

}  // namespace tavlo
