// Filled documents rendered to PDF and read back with pdftotext: substitution, hidden objects,
// data bands over 0, 1 and many rows, rolls of both widths, pages of A4.
#include "DocTestSupport.h"

#include <QRegularExpression>

using namespace tavlo;
using namespace tavlo::test;

namespace {

// Fills template texts with data, lays them out, renders them to PDF and compares the text read
// back with the data put in. Most tests build a DocumentData, take the shared receipt template or
// a small one of their own, and call RenderedText, which can also hand back the layout it used.
// Text checks show what a reader sees; layout checks cover sizes and positions that extracted text
// can't show. Tests concerned with geometry alone parse and lay out without going through a PDF.
TEST(FillText, SubstitutesVariablesFieldsAndRowNumbers)
{
    DocumentData d;
    d.setVariable(QStringLiteral("Nstol"), QStringLiteral("7"));
    d.dataSets.insert(QStringLiteral("Chek"), Lines(3));
    // The row is zero-based: row 1 of Lines(3) gives "Блюдо 2 x2", and [Chek.#] on row 2 prints 3.
    // A row of -1 goes with texts that use variables only.
    struct Case {
        const char* text;
        int row;
        const char* expected;
    } cases[] = {
        {"Столик № [Nstol]", -1, "Столик № 7"},
        {"[ Nstol ]/[Nstol]", -1, "7/7"},
        {"[Chek.nam_bludo] x[Chek.kol_bludo]", 1, "Блюдо 2 x2"},
        {"[Chek.\"nam_bludo\"]", 2, "Блюдо 3"},
        {"[Chek.#].", 2, "3."},
        {"[Unknown]|[Chek.nofield]|", 0, "||"},
        {"[[Nstol]", -1, "[Nstol]"},
        {"no references", -1, "no references"},
    };
    // Unknown names become empty rather than staying visible, so "[Unknown]|[Chek.nofield]|"
    // leaves "||". A doubled opening bracket is the way to print a bracket: "[[Nstol]" comes out
    // as "[Nstol]" and the variable is not looked up.
    for (const Case& c : cases)
        EXPECT_EQ(FillText(QString::fromUtf8(c.text), d, QStringLiteral("Chek"), c.row), QString::fromUtf8(c.expected)) << c.text;
    // Outside its data band a field shows the first row.
    EXPECT_EQ(FillText(QStringLiteral("[Chek.nam_bludo]"), d), QStringLiteral("Блюдо 1"));
}

// Shared by the receipt tests below, so its wording and names are part of their checks. Footer1,
// Memo18 and Total are the names passed to hide(); "Наименование", "Скидка 10%" and "Спасибо!" are
// the texts counted or searched for.
const char* kReceipt =
    "page roll80\n"
    "band title\n"
    "  text center bold \"[Name_Zavd]\"\n"
    "  text \"Счёт № [Nchet]\"\n"
    "band header\n"
    "  row bold\n"
    "  cell w=75% \"Наименование\"\n"
    "  cell w=25% right \"Кол\"\n"
    "band data Chek\n"
    "  row\n"
    "  cell w=75% \"[Chek.#]. [Chek.nam_bludo]\"\n"
    "  cell w=25% right \"[Chek.kol_bludo]\"\n"
    "band footer name=Footer1\n"
    "  line\n"
    "  text name=Memo18 \"Скидка 10%\"\n"
    "  row\n"
    "  cell w=50% \"К оплате\"\n"
    "  cell w=50% right name=Total \"[obschay_cena]\"\n"
    "  text \"Спасибо!\"\n";

TEST(RenderPdf, CyrillicVariablesAndRowsReadBack)
{
    DocumentData d;
    d.setVariable(QStringLiteral("Name_Zavd"), QStringLiteral("Кафе «Ёлка»"));
    d.setVariable(QStringLiteral("Nchet"), QStringLiteral("1234"));
    d.setVariable(QStringLiteral("obschay_cena"), QStringLiteral("567,89"));
    // Lines adds the row number to the given name, so this single row is called "Щи с ёршиком 1"
    // and has the quantity 1.
    d.dataSets.insert(QStringLiteral("Chek"), Lines(1, QStringLiteral("Щи с ёршиком")));
    const QString text = RenderedText(QString::fromUtf8(kReceipt), d);
    EXPECT_TRUE(text.contains(QStringLiteral("Кафе «Ёлка»"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Счёт № 1234")));
    // The pattern reads row number, name, gap, quantity, end of line. The gap is "one or more
    // spaces" because the two cells stand apart on paper and the number of spaces pdftotext puts
    // between them is not fixed.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("1\\. Щи с ёршиком 1 +1\\n")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("К оплате +567,89")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Скидка 10%")));
    // The template has literal brackets only around references, so a bracket in the output would
    // mean a reference that was not filled.
    EXPECT_FALSE(text.contains(QLatin1Char('[')));
}

TEST(RenderPdf, DataBandOverNoneOneAndManyRows)
{
    struct Case {
        int rows;
    } cases[] = {{0}, {1}, {40}};
    for (const Case& c : cases) {
        DocumentData d;
        // With 0 rows the data set exists but is empty, which is a different case from a data set
        // that was never inserted.
        d.dataSets.insert(QStringLiteral("Chek"), Lines(c.rows));
        LaidOutDocument laid;
        const QString text = RenderedText(QString::fromUtf8(kReceipt), d, &laid);
        EXPECT_EQ(text.count(QStringLiteral("Блюдо ")), c.rows) << c.rows;
        // Both %1 marks take the same number, tying the printed row number to the row's own name.
        // The space after the second one matters: without it "1. Блюдо 1" would also be found
        // inside "11. Блюдо 11".
        for (int i = 1; i <= c.rows; ++i)
            EXPECT_TRUE(text.contains(QStringLiteral("%1. Блюдо %1 ").arg(i))) << i;
        // The header and the footer stand once, even with no rows between them.
        EXPECT_EQ(text.count(QStringLiteral("Наименование")), 1);
        EXPECT_EQ(text.count(QStringLiteral("Спасибо!")), 1);
        // The page count is checked twice, from the extracted text and from the layout, so the two
        // can't drift apart. Forty rows must lengthen the roll, not start a second page.
        EXPECT_EQ(PdfPages(text), 1) << "a roll is one page";
        EXPECT_EQ(laid.pages.size(), 1);
    }
}

TEST(RenderPdf, RollGrowsWithItsContent)
{
    DocumentData few, many;
    few.dataSets.insert(QStringLiteral("Chek"), Lines(2));
    many.dataSets.insert(QStringLiteral("Chek"), Lines(60));
    const Template tpl = MustParse(QString::fromUtf8(kReceipt));
    const LaidOutDocument a = LayOut(tpl, few);
    const LaidOutDocument b = LayOut(tpl, many);
    // The second receipt has 60 − 2 = 58 more rows, and each must add more than 8 points on
    // average, 464 in all. Comparing the heights alone would pass even if rows were squeezed
    // together.
    EXPECT_GT(b.pageSize.height(), a.pageSize.height() + 58 * 8);
    EXPECT_DOUBLE_EQ(a.pageSize.width(), b.pageSize.width());
    // The last text stands on the page.
    EXPECT_LE(b.pages[0].texts.last().rect.bottom(), b.pageSize.height());
}

TEST(RenderPdf, HiddenObjectsAreLeftOutAndUnknownNamesIgnored)
{
    // Hiding works at three levels: one text (Memo18), one cell in a row (Total) and a whole band
    // (Footer1), which takes the discount, the total and the closing text with it. A name absent
    // from the template must not disturb the others in the list.
    struct Case {
        QStringList hidden;
        bool discount, total, footer;
    } cases[] = {
        {{}, true, true, true},
        {{QStringLiteral("Memo18")}, false, true, true},
        {{QStringLiteral("Total"), QStringLiteral("NotInTemplate")}, true, false, true},
        {{QStringLiteral("Footer1")}, false, false, false},
    };
    for (const Case& c : cases) {
        DocumentData d;
        // The total needs a value here; an unset variable prints as nothing, and the cases that
        // expect it to be shown would fail.
        d.setVariable(QStringLiteral("obschay_cena"), QStringLiteral("99,50"));
        for (const QString& h : c.hidden)
            d.hide(h);
        const QString text = RenderedText(QString::fromUtf8(kReceipt), d);
        EXPECT_EQ(text.contains(QStringLiteral("Скидка 10%")), c.discount) << c.hidden.join(',').toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("99,50")), c.total) << c.hidden.join(',').toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("Спасибо!")), c.footer) << c.hidden.join(',').toStdString();
    }
}

TEST(RenderPdf, HiddenRowTakesNoRoom)
{
    DocumentData shown, hidden;
    // Enough rows that the roll is longer than its shortest length.
    shown.dataSets.insert(QStringLiteral("Chek"), Lines(20));
    hidden.dataSets.insert(QStringLiteral("Chek"), Lines(20));
    hidden.hide(QStringLiteral("Memo18"));
    const Template tpl = MustParse(QString::fromUtf8(kReceipt));
    // The comparison is strict, so leaving a blank line where the hidden text stood would fail.
    EXPECT_LT(LayOut(tpl, hidden).pageSize.height(), LayOut(tpl, shown).pageSize.height());
}

TEST(RenderPdf, LongTextsWrapOnNarrowRollAndStayWhole)
{
    // The %1 is replaced by the page kind, so the same text is laid out on both rolls.
    const QString tpl = QStringLiteral("page %1\nband title\n  text \"[Long]\"\n");
    const QString words = QStringLiteral("Салат из свежих овощей с оливковым маслом и зеленью по-домашнему");
    struct Case {
        const char* page;
        double widthMm;
    } cases[] = {{"roll58", 58}, {"roll80", 80}};
    // Starts above any line count expected here, so the first case passes the comparison. The
    // cases must stay ordered from narrow to wide, since each is compared with the one before.
    int previousLines = 1000;
    for (const Case& c : cases) {
        DocumentData d;
        d.setVariable(QStringLiteral("Long"), words);
        LaidOutDocument laid;
        const QString text = RenderedText(tpl.arg(QLatin1String(c.page)), d, &laid);
        // Page sizes are in points, 72 to an inch of 25.4 mm: 58 mm is about 164.41 and 80 mm
        // about 226.77.
        EXPECT_NEAR(laid.pageSize.width(), c.widthMm * 72 / 25.4, 0.01);
        // The template has a single text, so the number of placed texts is the number of lines it
        // was wrapped into.
        const int lines = laid.pages[0].texts.size();
        EXPECT_GT(lines, 1) << c.page;
        EXPECT_LT(lines, previousLines) << "the wider roll needs fewer lines";
        previousLines = lines;
        for (const PlacedText& t : laid.pages[0].texts)
            EXPECT_LE(t.rect.right(), laid.pageSize.width());
        // Line breaks become single spaces, so the result equals the original only if lines break
        // at spaces and no word is lost, repeated or split.
        QString joined = text.simplified();
        EXPECT_EQ(joined, words) << c.page;
    }
}

TEST(RenderPdf, NowrapCellIsCutAtItsEdge)
{
    DocumentData d;
    d.setVariable(QStringLiteral("Long"), QStringLiteral("Очень длинное название блюда без переносов строки"));
    const LaidOutDocument laid = LayOut(
        MustParse(QStringLiteral("page roll58\nband title\n  row\n  cell w=50% nowrap \"[Long]\"\n  cell w=50% right \"99\"\n")), d);
    // One text per cell: a name wrapped onto a second line would make three. Stopping here also
    // protects the indexing below.
    ASSERT_EQ(laid.pages[0].texts.size(), 2);
    const PlacedText& name = laid.pages[0].texts[0];
    // A beginning of the name, cut short; nothing spills into a second line.
    EXPECT_FALSE(name.text.isEmpty());
    // Being a true prefix also rules out an ellipsis or other mark at the cut.
    EXPECT_TRUE(d.variables.value(QStringLiteral("Long")).startsWith(name.text));
    EXPECT_LT(name.text.size(), d.variables.value(QStringLiteral("Long")).size());
    // One line only: the row is as tall as one line.
    EXPECT_DOUBLE_EQ(laid.pages[0].texts[1].rect.top(), name.rect.top());
}

TEST(RenderPdf, A4BreaksPagesAndRepeatsTheHeader)
{
    const QString tpl = QStringLiteral(
        "page a4\n"
        "band title\n  text size=14 \"Отчёт по блюдам\"\n"
        "band header\n  row bold\n  cell w=70% \"Наименование\"\n  cell w=30% right \"Кол.\"\n"
        "band data Rows\n  row\n  cell w=70% \"[Rows.nam_bludo]\"\n  cell w=30% right \"[Rows.kol_bludo]\"\n"
        "band footer\n  text \"Итого строк: [count]\"\n");
    struct Case {
        int rows;
        // A lower bound, so that font metrics may shift the exact count for 200 rows; the 10-row
        // case is held to exactly one page further down.
        int minPages;
    } cases[] = {{10, 1}, {200, 3}};
    for (const Case& c : cases) {
        DocumentData d;
        d.dataSets.insert(QStringLiteral("Rows"), Lines(c.rows, QStringLiteral("Позиция")));
        d.setVariable(QStringLiteral("count"), QString::number(c.rows));
        LaidOutDocument laid;
        const QString text = RenderedText(tpl, d, &laid);
        const int pages = PdfPages(text);
        EXPECT_EQ(pages, laid.pages.size());
        EXPECT_GE(pages, c.minPages);
        if (c.rows == 10) {
            EXPECT_EQ(pages, 1);
        }
        // Every row once, in order; the title once; the header on every page.
        EXPECT_EQ(text.count(QStringLiteral("Позиция ")), c.rows);
        EXPECT_EQ(text.count(QStringLiteral("Отчёт по блюдам")), 1);
        EXPECT_EQ(text.count(QStringLiteral("Наименование")), pages);
        // pdftotext puts a form feed after each page, so splitting on it gives the text page by
        // page.
        const QStringList pageTexts = text.split(QLatin1Char('\f'));
        for (int p = 0; p < pages; ++p)
            EXPECT_TRUE(pageTexts[p].contains(QStringLiteral("Наименование"))) << p;
        // The title stands before the first row, so even that row is found beyond 0. A missing row
        // gives -1 and fails the same comparison.
        int last = 0;
        for (int i = 1; i <= c.rows; ++i) {
            const int at = text.indexOf(QRegularExpression(QStringLiteral("Позиция %1 ").arg(i)));
            EXPECT_GT(at, last) << i;
            last = at;
        }
        EXPECT_TRUE(pageTexts[pages - 1].contains(QStringLiteral("Итого строк: %1").arg(c.rows)));
        for (const LaidOutPage& page : laid.pages)
            for (const PlacedText& t : page.texts)
                EXPECT_LE(t.rect.bottom(), laid.pageSize.height() - 12 * 72 / 25.4 + 0.01);
    }
}

TEST(RenderPdf, ImageAppearsOnlyWhenGiven)
{
    const QString tpl = QStringLiteral("band title\n  image logo h=10 align=center\n  text \"x\"\n");
    DocumentData with, without;
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::black);
    with.images.insert(QStringLiteral("logo"), logo);
    const LaidOutDocument a = LayOut(MustParse(tpl), with);
    const LaidOutDocument b = LayOut(MustParse(tpl), without);
    ASSERT_EQ(a.pages[0].images.size(), 1);
    // The height h=10 is in millimetres, about 28.35 points.
    EXPECT_NEAR(a.pages[0].images[0].rect.height(), 10 * 72 / 25.4, 0.01);
    EXPECT_NEAR(a.pages[0].images[0].rect.center().x(), a.pageSize.width() / 2, 1);
    EXPECT_TRUE(b.pages[0].images.isEmpty());
    // The drawn page is dark where the logo is.
    const QImage page = PageImage(a, 0, 72);
    // The page image is made at 72 pixels per inch, so one pixel is one point and the layout's
    // coordinates can be used on it directly.
    const QPointF c = a.pages[0].images[0].rect.center();
    EXPECT_EQ(page.pixelColor(c.toPoint()), QColor(Qt::black));
}

}  // namespace
