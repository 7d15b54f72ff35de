// Exports read back: HTML, CSV and text as files; XLSX unzipped and its sheet XML checked.
#include "DocTestSupport.h"

#include "documents/Export.h"

#include <QFile>
#include <QRegularExpression>

using namespace tavlo;
using namespace tavlo::test;

namespace {

// One template shared by the tests below. Its title, column header and total each give one output
// row and the data band gives one per record, with a ruled line before the total. The 60, 20 and
// 20 percent widths fix the columns of the plain text.
const char* kReport =
    "page a4\n"
    "band title\n  text bold \"Заказы; по блюдам\"\n"
    "band header\n  row bold\n  cell w=60% \"Наименование\"\n  cell w=20% right \"Кол.\"\n  cell w=20% right \"Сумма\"\n"
    "band data Rows\n  row\n  cell w=60% \"[Rows.n]\"\n  cell w=20% right \"[Rows.q]\"\n  cell w=20% right \"[Rows.s]\"\n"
    "band footer\n  line\n  text name=Total \"Итого: [total]\"\n";

LaidOutDocument Report(int rows)
{
    DocumentData d;
    DataSet set;
    set.fields = {QStringLiteral("n"), QStringLiteral("q"), QStringLiteral("s")};
    // Each name tests a different rule: angle brackets and quotes need escaping, the semicolon is
    // the CSV separator, and "007" must not turn into the number 7. They repeat after three rows.
    const QString names[] = {QStringLiteral("Борщ <с> \"сметаной\""), QStringLiteral("Чай; чёрный"), QStringLiteral("Код 007")};
    for (int i = 0; i < rows; ++i)
        set.addRow({names[i % 3], QString::number(i + 1), QStringLiteral("%1,50").arg(100 * (i + 1))});
    d.dataSets.insert(QStringLiteral("Rows"), set);
    d.setVariable(QStringLiteral("total"), QStringLiteral("600,00"));
    return LayOut(MustParse(QString::fromUtf8(kReport)), d);
}

// A file that cannot be opened gives empty bytes, which then fail the content checks of the
// caller.
QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// With -p, unzip writes just the member's bytes to standard output, so nothing is unpacked to
// disk.
QByteArray Unzipped(const QString& zip, const QString& member)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, member});
    EXPECT_TRUE(p.waitForFinished(60000));
    return p.readAllStandardOutput();
}

// The extension alone decides, in upper or lower case; an unknown or absent one gives no format
// instead of a default.
TEST(Export, FormatFromFileName)
{
    struct Case {
        const char* name;
        std::optional<ExportFormat> format;
    } cases[] = {{"a.pdf", ExportFormat::Pdf}, {"a.HTML", ExportFormat::Html}, {"a.htm", ExportFormat::Html},
                 {"a.csv", ExportFormat::Csv}, {"b.xlsx", ExportFormat::Xlsx}, {"c.txt", ExportFormat::Text},
                 {"d.doc", std::nullopt},     {"noext", std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(ExportFormatOf(QString::fromUtf8(c.name)), c.format) << c.name;
}

TEST(Export, CsvQuotesWhatNeedsItAndKeepsCyrillic)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.csv"));
    QString error;
    ASSERT_TRUE(ExportDocument(Report(3), ExportFormat::Csv, path, &error)) << error.toStdString();
    const QByteArray bytes = ReadFile(path);
    // The three bytes are the UTF-8 byte order mark. They are checked here and cut off below, or
    // the first line would not match.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // A field is quoted when it holds a semicolon or a quote, and inner quotes are doubled. The
    // comma in 100,50 needs no quoting, and the ruled line leaves no record.
    const QStringList expected = {
        QStringLiteral("\"Заказы; по блюдам\""),
        QStringLiteral("Наименование;Кол.;Сумма"),
        QStringLiteral("\"Борщ <с> \"\"сметаной\"\"\";1;100,50"),
        QStringLiteral("\"Чай; чёрный\";2;200,50"),
        QStringLiteral("Код 007;3;300,50"),
        QStringLiteral("Итого: 600,00"),
    };
    EXPECT_EQ(lines, expected);
}

TEST(Export, HtmlEscapesAndKeepsRowsInOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.html"));
    QString error;
    ASSERT_TRUE(ExportDocument(Report(3), ExportFormat::Html, path, &error)) << error.toStdString();
    const QString html = QString::fromUtf8(ReadFile(path));
    EXPECT_TRUE(html.contains(QStringLiteral("charset=\"utf-8\"")));
    EXPECT_TRUE(html.contains(QStringLiteral("Борщ &lt;с&gt; &quot;сметаной&quot;"))) << html.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("<с>")));
    // Title, header, three records and total make six table rows; the ruled line is the single hr.
    EXPECT_EQ(html.count(QStringLiteral("<tr>")), 6);
    EXPECT_EQ(html.count(QStringLiteral("<hr>")), 1);
    EXPECT_LT(html.indexOf(QStringLiteral("Наименование")), html.indexOf(QStringLiteral("Чай; чёрный")));
    EXPECT_LT(html.indexOf(QStringLiteral("Код 007")), html.indexOf(QStringLiteral("Итого: 600,00")));
    EXPECT_TRUE(html.contains(QRegularExpression(QStringLiteral("text-align:right[^>]*>200,50<"))));
}

TEST(Export, PlainTextAlignsCellsInColumns)
{
    const QString text = ToPlainText(Report(2), 40);
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 6);
    // 60% of 40 is 24 characters for the name, then two right-aligned columns of 8.
    EXPECT_EQ(lines[1], QStringLiteral("Наименование                Кол.   Сумма"));
    EXPECT_EQ(lines[3], QStringLiteral("Чай; чёрный                    2  200,50"));
    EXPECT_EQ(lines[4], QString(40, QLatin1Char('-')));
    for (const QString& l : lines)
        EXPECT_LE(l.size(), 40) << l.toStdString();
    // A cell too long for its column continues on the next line, nothing is lost.
    DocumentData d;
    d.setVariable(QStringLiteral("v"), QStringLiteral("один два три четыре пять"));
    // Each half of 20 is 10 characters wide. "один два" takes 8, and adding "три" would make 12,
    // so it moves down; "три четыре" fits exactly. The x stands only on the first line, at
    // character 20.
    const QString wrapped = ToPlainText(LayOut(MustParse(QStringLiteral("band title\n row\n cell w=50% \"[v]\"\n cell w=50% right \"x\"\n")), d), 20);
    EXPECT_EQ(wrapped, QStringLiteral("один два           x\nтри четыре\nпять\n"));
}

TEST(Export, XlsxSheetHoldsTextsAndNumbers)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("отчёт.xlsx"));
    QString error;
    ASSERT_TRUE(ExportDocument(Report(3), ExportFormat::Xlsx, path, &error)) << error.toStdString();
    const QString sheet = QString::fromUtf8(Unzipped(path, QStringLiteral("xl/worksheets/sheet1.xml")));
    const QString strings = QString::fromUtf8(Unzipped(path, QStringLiteral("xl/sharedStrings.xml")));
    ASSERT_FALSE(sheet.isEmpty());
    // The ruled line takes no row of its own: title is row 1, header row 2, the records rows 3 to
    // 5 and the total row 6. That is where C3, B5 and A5 below come from.
    EXPECT_EQ(sheet.count(QStringLiteral("<row ")), 6);
    // Amounts and quantities are numbers a spreadsheet can add up; "007" stays a text.
    EXPECT_TRUE(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"C3\"[^>]*><v>100.5</v>")))) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"B5\"[^>]*><v>3</v>"))));
    // t="s" marks a cell that refers to the shared strings, which is why the texts are looked for
    // in that member and not in the sheet.
    EXPECT_TRUE(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"A5\"[^>]*t=\"s\""))));
    for (const char* s : {"Заказы; по блюдам", "Наименование", "Борщ &lt;с&gt; \"сметаной\"", "Код 007", "Итого: 600,00"})
        EXPECT_TRUE(strings.contains(QString::fromUtf8(s))) << s << strings.toStdString();
    // After a successful export no partial file may remain beside the result.
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".part")));
}

TEST(Export, UnwritableTargetIsReportedAndLeavesNothing)
{
    QTemporaryDir dir;
    // The folders on the way do not exist, so each format fails at creating its file, whatever the
    // document holds.
    const QString path = dir.filePath(QStringLiteral("missing/folder/out"));
    for (ExportFormat f : {ExportFormat::Pdf, ExportFormat::Html, ExportFormat::Csv, ExportFormat::Xlsx, ExportFormat::Text}) {
        // Declared inside the loop, so a message from one format cannot pass for the message of
        // the next.
        QString error;
        EXPECT_FALSE(ExportDocument(Report(1), f, path, &error)) << static_cast<int>(f);
        EXPECT_FALSE(error.isEmpty()) << static_cast<int>(f);
    }
}

}  // namespace
